#pragma once

// Which world object holds a point. Boxes are the objects' world bounds; inside means strictly
// between the bounds. y points down, so the smallest y is a box's top. Kind 2 marks open ground.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshFace;
struct SceneContext;

// Among the objects without morph keys, with faces and without a bone tree: the room that holds the
// point (boxes shifted down by 5 % of their height, the lowest-reaching wins), weighed against the
// nearest ground object by segment tests; -1 when none.
int32_t sceneFindWorldObjectAt(SceneContext* scene, const Vec3& point);
// While a scope lives, sceneFindWorldObjectAt looks only at the objects of a grid cell over x and z
// (the same answer as looking at all of them), for load steps that ask once per added object. The
// world objects, their bounds and their parts must not change meanwhile; scopes nest, the outermost
// index serves.
class SceneWorldLookupScope {
public:
    explicit SceneWorldLookupScope(SceneContext* scene);
    ~SceneWorldLookupScope();
    SceneWorldLookupScope(const SceneWorldLookupScope&) = delete;
    SceneWorldLookupScope& operator=(const SceneWorldLookupScope&) = delete;

private:
    SceneContext* scene_;
};

// The cheaper look-up: a box that holds the point, ground within 4 units below it, a box the point
// stands in the column of, else the nearest object; -1 only without world objects.
int32_t sceneFindClosestWorldObject(SceneContext* scene, const Vec3& point);

// Whether the segment crosses the face (world positions and world normal); the crossing point goes
// to the scene's segmentHitPoint only on a hit.
bool sceneSegmentHitsFace(SceneContext* scene, const Vec3& start, const Vec3& end, const MeshFace& face);
