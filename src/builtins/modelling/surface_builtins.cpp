// Added objects of a script function's surface: the function of the calling program that leaves
// its field value in NURB for the point (X, Y, Z) is polygonised at a level inside the builder's box
// and the result, turned inside out, becomes a new object or replaces one. An unknown function, a
// surface that makes no mesh or a full table make nothing (-1).

#include "builtins/modelling/surface_builtins.h"

#include "builtins/scene/added_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "modelling/modelling_install.h"
#include "modelling/script_surface.h"
#include "scene/object_buffers.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr float SURFACE_TOLERANCE = 1e-6f;

// The surface of the named function at the level, as a new object turned inside out; null when
// there is none. The builder keeps no reference to the function afterwards.
MeshObject* surfaceMesh(float div, float level, const ScriptVariable& name) {
    CompiledFunction* f = scriptFunctionNamed(name);
    if (f == nullptr) return nullptr;
    if (scriptSurfaceMain == nullptr) modellingStaticSetup();
    ScriptSurfaceBuilder* b = scriptSurfaceMain;
    b->function = f;
    b->cellSize = scriptSurfaceCellSizeOf(div);
    b->level = level;
    b->tolerance = SURFACE_TOLERANCE;
    scriptSurfaceReset(b);
    scriptSurfacePolygonize(b);
    MeshObject* copy = nullptr;
    if (b->meshMade && b->mesh.vertexCount > 0 && b->mesh.faceCount > 0) {
        copy = meshClone(&b->mesh);
        meshInvertOrientation(copy);
        copy->changed = 1;
        copy->sceneId = currentScene->sceneId;
    }
    scriptSurfaceFreeMesh(b);
    b->function = nullptr;
    return copy;
}

int32_t YUB_MSABI newNurbs(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    if (!addedRoomFor(s, 1)) return -1;
    MeshObject* o = surfaceMesh(a[0].floatValue, a[1].floatValue, a[2]);
    if (o == nullptr) return -1;
    const int32_t n = sceneAppendAdded(s, o);
    if (n < 0) meshDelete(o);
    return n;
}

// The old object goes whole (body, buffers, selection) before the surface takes its slot.
int32_t YUB_MSABI modifyNurbs(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    if (addedAt(s, n) == nullptr) return -1;
    MeshObject* o = surfaceMesh(a[1].floatValue, a[2].floatValue, a[3]);
    if (o == nullptr) return -1;
    sceneDropAdded(s, n);
    s->addedObjects[n] = o;
    if (s->buffersActive && s->device != nullptr) sceneBuildAddedBuffers(s, n);
    return n;
}

const BuiltinIntRow intRows[] = {
    {"int newNurbs(float div,float sl,char *_fn)", newNurbs},
    {"int modifyNurbs(int add,float div,float sl,char *_fn)", modifyNurbs},
};

}  // namespace

BuiltinRowList surfaceBuiltinRows() { return {intRows, int32_t(std::size(intRows)), nullptr, 0}; }
