#pragma once

// Pieces shared by the render tests: mesh objects placed in the main scene for the length of a test,
// with the scene fields and camera globals the tests touch put back afterwards.

#include "foundation/maths/vec.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

struct MeshObject;

struct MeshDeleter {
    void operator()(MeshObject* o) const;
};
using MeshPtr = std::unique_ptr<MeshObject, MeshDeleter>;

// An object at `position` with the given vertex positions (object space).
MeshPtr makeObject(const Vec3& position, const std::vector<Vec3>& vertices = {});

// Keeps the main scene's object tables, counts, selection, camera fields and the camera globals
// (viewCamera, cameraPlacement, the zoom inertia, the wheel, the run switches, the editing state)
// and puts them back when it goes.
class SceneCameraGuard {
public:
    SceneCameraGuard();
    ~SceneCameraGuard();
private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

// The main scene's world or added table becomes these objects (not owned; at most 8, as the guard
// keeps).
void setWorldObjects(std::initializer_list<MeshObject*> objects);
void setAddedObjects(std::initializer_list<MeshObject*> objects);
