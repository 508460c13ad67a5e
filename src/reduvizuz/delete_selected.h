#pragma once

// Taking the focused object out of the main scene, as the replication patterns do with a source they
// copied from the selection. The table stays dense: later objects move down one slot with every
// entry the scene keeps beside them (buffers, flag bytes, collision and alternate copies, bone trees
// and node tables, per-light rows, link references, clone sources), and the focus moves to the
// object nearest to the removed one.

#include <cstdint>

struct SceneContext;

// The added object at the focus; nothing when the focus is not a valid added index. Removing the last
// added object switches the addressing back to world objects.
void genDeleteSelectedAdded(SceneContext* scene);
// The world object at the focus. The focus pair is clamped to the new count - 1 in every case.
void genDeleteSelectedWorld(SceneContext* scene);

// Clones of added object `removed` take a copy of its geometry and morph keys and stand alone (the
// buffers they drew with were its own); clones of added object `from` are renumbered to show `to`
// (-1: no clone is renumbered).
void genSettleAddedClones(SceneContext* scene, int32_t removed, int32_t from, int32_t to);
// Added object index is released (buffers, links, placements; its clones settled) and the last added
// object moves into its slot with its side entries and its selection mark; the prop shape codes stay
// with their slots. The count drops by one.
void genRemoveAddedMovingLast(SceneContext* scene, int32_t index);
// Every added object moves up one slot with its side entries and tag byte (slot 0 keeps its old tag
// byte), clone sources following; mesh takes slot 0. The table must have room.
void genInsertAddedFirst(SceneContext* scene, struct MeshObject* mesh);
