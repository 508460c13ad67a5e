#pragma once

// The unlit draw of an added object (EFFECT_SCRIPT_FLAT, or its morphing twin), the skinned draw of a
// world object with a bone tree, and the processor skinning of a world object whose tree has more
// bones than the skinning palette holds.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct SceneContext;

// Added object `index` drawn flat when present and in view; drawLast non-zero draws only the objects
// drawn last (drawOrder 1), zero only the others. Always 0.
int32_t renderObjectFlat(SceneContext* scene, int32_t index, uint8_t drawLast);
// World object `index`'s vertices skinned by its tree's current matrices into its vertex buffer.
void renderUpdateSkinnedVertices(SceneContext* scene, int32_t index);

// The processor path's palette: every entry the base matrix.
inline constexpr int32_t SKIN_PALETTE_BASE_ENTRIES = 52;
// The skinning palette of world object `index` (its tree present, with a root), the bone count
// counted once and cached in the tree. Base: mode 0 poses the tree and takes the device's world
// matrix (identity while physics drives the tree), 2 the device's world matrix as posed, others the
// identity. Up to 192 bones palette[i] = bone i x base; beyond, the vertices are skinned on the
// processor and the palette is 52 copies of the base. Returns the entries written (at most 192).
int32_t renderSkinPalette(SceneContext* scene, int32_t index, int32_t matrixMode, Mat4* palette);

// World object `index` with a bone tree drawn through the skinned effect of the pass (the bump2 role
// slot, or the object's shader contexts): draw kind LIT_DRAW (0) the ambient and light draws by the
// light scene's lightPassMode, LIT_LIGHT_PASS (-1) one light, LIT_VOLUME_OWN_LIGHT (1) and
// LIT_VOLUME_GIVEN_LIGHT (2) the shadow volume at lighting level 0. Light: a device slot, -666 the sun
// (placed for the call in the slot lightCounter names), -1 none. holder: the world object holding it,
// -1 none. Matrix mode 0 poses the tree and skins by the device's world matrix, 2 skins the tree as
// posed by that matrix, others by the identity. 1 when a shadow volume's light counts, else 0.
int32_t renderSkinnedObject(SceneContext* scene, int32_t light, int32_t index, int32_t holder,
                            const Vec3& position, int32_t drawKind, int32_t matrixMode, SceneContext* lightScene);
