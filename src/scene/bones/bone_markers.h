#pragma once

// What the renders show and measure of a skinned object's bones: a screen circle at every joint, the
// list of joint-to-child segments behind it, and the volume each bone's vertices fill.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct BoneNode;
struct BoneTree;
struct MeshObject;
struct SceneContext;

// Collects the tree's segments and draws a yellow marker at each joint; returns 0. The matrix is
// passed on and not used: markers follow the bone matrices and the device's world matrix.
int32_t sceneDrawBoneMarkers(SceneContext* scene, BoneTree* tree, const Mat4* matrix);
// Fills the scene's segment list from the bone down (callers pass the root and nested 0); the list
// stops at its 2048 records.
void sceneCollectBoneSegments(SceneContext* scene, BoneTree* tree, BoneNode* bone, const Mat4* matrix, int32_t nested);
// A circle of 2D lines around a point, outlined in black one pixel around; nothing behind the camera.
void sceneDrawScreenCircle(SceneContext* scene, const Vec3* point, float radius, float red, float green, float blue,
                           float depthOffset);
// The volume fields of every bone of the tree from the vertices bound to it.
void sceneComputeBoneVolumes(SceneContext* scene, BoneTree* tree, const Mat4* objectMatrix, MeshObject* mesh,
                             float scale);
