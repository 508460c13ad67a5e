#pragma once

// Per-frame visibility: conservative view tests of a sphere's cube or an object's box against the
// camera and the screen rectangle, the shadow-distance test, the inside-a-box test, the marking of the
// world objects near a zone, and the draw-list sort.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct DrawListEntry;
struct MeshObject;
struct SceneContext;

// The object's position strictly inside the box object's bounds widened by margin; never itself.
bool sceneIsInsideObjectBox(SceneContext* scene, const MeshObject* object, const MeshObject* box, float margin);
bool sceneTestSphereVisible(SceneContext* scene, const Vec3& centre, float radius);
bool sceneTestSphereVisibleNoFar(SceneContext* scene, const Vec3& centre, float radius);
bool sceneTestSphereVisibleShadow(SceneContext* scene, const Vec3& centre, float radius);
bool sceneTestSphereVisibleTwoMargins(SceneContext* scene, const Vec3& centre, float radius, float eyeMargin);
bool sceneTestSphereVisibleTwoMarginsNoFar(SceneContext* scene, const Vec3& centre, float radius, float eyeMargin);
bool sceneTestAddedVisible(SceneContext* scene, int32_t index);
bool sceneTestObjectBoxVisible(SceneContext* scene, const MeshObject* object);
// Mode 666 uses reflectionOcclusion as the screen half-extent.
bool sceneTestWorldVisible(SceneContext* scene, int32_t index, int32_t mode);
bool sceneIsWithinDrawDistance(SceneContext* scene, const Vec3& point, const Mat4& matrix);
// The caller clears every neighbourMark first; marks 1 + the depth at which the walk reached each.
void sceneMarkNeighbourZones(SceneContext* scene, int32_t previous, int32_t object, int32_t depth, int32_t maxDepth);
// Entries first to last by key, largest first; NaN keys of entries 0 to last become 0 first.
void sceneSortDrawList(SceneContext* scene, DrawListEntry* pairs, int32_t first, int32_t last);
