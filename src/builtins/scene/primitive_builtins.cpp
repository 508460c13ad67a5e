// New added objects of generated geometry: boxes, grids, spheres and tori turned inside out (the
// scene draws the builders' shapes from within), and plain copies of added objects. A full table, or
// a count the builder refuses, makes nothing (-1); the new object is built by the next frame pass.

#include "builtins/scene/added_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// Appends a new geometry-changed object; null (refused) takes nothing.
int32_t appendNew(MeshObject* o) {
    SceneContext* s = currentScene;
    o->changed = 1;
    o->sceneId = s->sceneId;
    const int32_t n = sceneAppendAdded(s, o);
    if (n < 0) meshDelete(o);
    return n;
}

template <class Build>
int32_t buildInverted(Build build) {
    if (!addedRoomFor(currentScene, 1)) return -1;
    MeshObject* o = meshObjectInit(new MeshObject);
    build(o);
    if (o->vertexCount == 0 || o->faceCount == 0) {
        meshDelete(o);
        return -1;
    }
    meshInvertOrientation(o);
    return appendNew(o);
}

int32_t YUB_MSABI newCube(Args a, int32_t*, const char*) {
    return buildInverted([a](MeshObject* o) { meshBuildCube(o, a[0].floatValue, a[1].floatValue, a[2].floatValue); });
}

int32_t YUB_MSABI newGrid(Args a, int32_t*, const char*) {
    return buildInverted([a](MeshObject* o) { meshBuildGrid(o, a[0].floatValue, a[1].floatValue, a[2].intValue); });
}

int32_t YUB_MSABI newSphere(Args a, int32_t*, const char*) {
    return buildInverted([a](MeshObject* o) { meshBuildSphere(o, a[0].floatValue, a[1].intValue); });
}

int32_t YUB_MSABI newTore(Args a, int32_t*, const char*) {
    return buildInverted([a](MeshObject* o) { meshBuildTorus(o, a[0].floatValue, a[1].floatValue, a[2].intValue); });
}

// A plain deep copy (morph keys too), not turned inside out.
int32_t YUB_MSABI newDuplicate(Args a, int32_t*, const char*) {
    const MeshObject* source = addedAt(currentScene, a[0].intValue);
    if (source == nullptr || !addedRoomFor(currentScene, 1)) return -1;
    return appendNew(meshClone(source));
}

const BuiltinIntRow intRows[] = {
    {"int newCube(float x,float y,float z)", newCube},
    {"int newGrid(float x,float y,int def)", newGrid},
    {"int newSphere(float r,int def)", newSphere},
    {"int newTore(float r1,float r2,int def)", newTore},
    {"int newDuplicate(int add)", newDuplicate},
};

}  // namespace

BuiltinRowList primitiveBuiltinRows() { return {intRows, int32_t(std::size(intRows)), nullptr, 0}; }
