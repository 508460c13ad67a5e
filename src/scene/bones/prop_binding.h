#pragma once

// Binding a prop (a world object with a one-bone tree, such as clothing) to another world object's bone
// tree: every prop vertex takes the bone indices and blend weights of the nearest suitable vertex of
// the tree object, and the prop shares that tree from then on. `full` makes every tree-object vertex a
// candidate (otherwise only those inside the prop's box); `noNorm` skips the side test.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

void bonesAttachPropToTree(SceneContext* scene, int32_t prop, int32_t treeObject, bool full, bool noNorm);
// The prop placed first: rotated by the Euler angles (degrees), then moved to the position.
void bonesAttachPlacedPropToTree(SceneContext* scene, int32_t prop, int32_t treeObject, const Vec3& position,
                                 const Vec3& rotation, bool full, bool noNorm);
