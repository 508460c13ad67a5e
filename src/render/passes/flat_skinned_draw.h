#pragma once

// The unlit draw of an added object (EFFECT_SCRIPT_FLAT, or its morphing twin), and the processor
// skinning of a world object whose tree has more bones than the skinning palette holds.

#include <cstdint>

struct SceneContext;

// Added object `index` drawn flat when present and in view; drawLast non-zero draws only the objects
// drawn last (drawOrder 1), zero only the others. Always 0.
int32_t renderObjectFlat(SceneContext* scene, int32_t index, uint8_t drawLast);
// World object `index`'s vertices skinned by its tree's current matrices into its vertex buffer.
void renderUpdateSkinnedVertices(SceneContext* scene, int32_t index);
