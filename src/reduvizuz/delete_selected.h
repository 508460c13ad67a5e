#pragma once

// Taking the focused object out of the main scene, as the replication patterns do with a source they
// copied from the selection. The table stays dense: later objects move down one slot with every
// entry the scene keeps beside them (buffers, flag bytes, collision and alternate copies, bone trees
// and node tables, per-light rows, link references, clone sources), and the focus moves to the
// object nearest to the removed one.

struct SceneContext;

// The added object at the focus; nothing when the focus is not a valid added index. Removing the last
// added object switches the addressing back to world objects.
void genDeleteSelectedAdded(SceneContext* scene);
// The world object at the focus. The focus pair is clamped to the new count - 1 in every case.
void genDeleteSelectedWorld(SceneContext* scene);
