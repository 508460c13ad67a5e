// Added objects of a script function's surface: the function of the calling program that leaves
// its field value in NURB for the point (X, Y, Z) is polygonised at a level inside the builder's box
// and the result, turned inside out, becomes a new object or replaces one. An unknown function, a
// surface that makes no mesh or a full table make nothing (-1). The formula surface does the same
// with an expression of x, y and z compiled into a builder of its own.

#include "builtins/modelling/surface_builtins.h"

#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/topology/vertex_weld.h"
#include "host/script_host_log.h"
#include "modelling/surface_builder.h"
#include "modelling/modelling_install.h"
#include "modelling/script_surface.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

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

// The formula's surface welded into a new object turned inside out; null (the compile errors logged)
// when the text does not compile or the surface makes no faces. The builder goes either way.
MeshObject* formulaSurface(float cellSize, float level, const char* formula, const char* declarations) {
    SurfaceBuilder* b = surfaceCreate();
    std::vector<std::string> errors;
    MeshObject* made = nullptr;
    if (surfaceCompileFormula(b, formula, declarations, &errors) == 1) {
        b->cellSize = cellSize;
        surfaceSetLevel(b, level, SURFACE_TOLERANCE * 100.0f);  // the builder keeps 1 % of it
        surfacePolygonize(b);
        if (b->meshMade && b->mesh.vertexCount > 0 && b->mesh.faceCount > 0) made = meshWeldDefault(&b->mesh);
    }
    for (const std::string& e : errors) scriptHostLog(("createSurfaceAdded: " + e).c_str());
    surfaceRelease(b);
    surfaceDelete(b);
    return made;
}

// Object add is replaced, or appended when add is the count; beyond the count, or past a full
// table, nothing is made.
int32_t YUB_MSABI createSurfaceAdded(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t add = a[0].intValue;
    if (add < 0 || add > s->addedCount || (add == s->addedCount && !addedRoomFor(s, 1))) return -1;
    const char* formula = scriptTextOf(a[5]);
    const char* declarations = scriptTextOf(a[6]);
    if (formula == nullptr || declarations == nullptr) return -1;
    const float cell = std::max(0.5f, float(a[1].intValue) * 0.075f + 0.5f);
    MeshObject* o = formulaSurface(cell, float(a[2].intValue) * 0.01f, formula, declarations);
    if (o == nullptr) return -1;
    meshInvertOrientation(o);
    meshClearFaceAttributes(o);
    o->rotation = {0, 0, 0};
    o->flags = 2;
    const int32_t nt = a[3].intValue, ntenv = a[4].intValue;
    o->envMapped = ntenv > 0 ? 1 : 0;
    for (int32_t f = 0; f < o->faceCount; ++f) o->faces[f].texture = int16_t(nt), o->faces[f].texture2 = int16_t(ntenv);
    o->sceneId = s->genCurrentLayer;
    o->changed = 1;
    if (add == s->addedCount) {
        if (sceneAppendAdded(s, o) < 0) {
            meshDelete(o);
            return -1;
        }
    } else {
        sceneDropAdded(s, add);
        s->addedObjects[add] = o;
    }
    if (s->buffersActive && s->device != nullptr) sceneBuildAddedBuffers(s, add);
    return 0;
}

const BuiltinIntRow surfaceIntRows[] = {
    {"int newNurbs(float div,float sl,char *_fn)", newNurbs},
    {"int modifyNurbs(int add,float div,float sl,char *_fn)", modifyNurbs},
    {"int createSurfaceAdded(int add,int coef1,int coef2,int nt,int ntenv,char *scriptfn,char *scriptmisc)",
     createSurfaceAdded},
};

}  // namespace

BuiltinRowList surfaceBuiltinRows() { return {surfaceIntRows, int32_t(std::size(surfaceIntRows)), nullptr, 0}; }
