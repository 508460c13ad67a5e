/*
 * Looks objects up by number in a scene's world and added tables through one shared range check,
 * holds the process-wide selection, and forwards vector and matrix arguments to the script record
 * readers and writers.
 */
#include "builtins/scene/scene_access.h"

#include "builtins/runtime/maths/script_matrix.h"

#include "mesh/mesh_record.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

MeshObject* selectedObject = nullptr;
int32_t selectedAddedIndex = -1;
int32_t selectedWorldIndex = -1;

namespace {

MeshObject* slotAt(MeshObject* const* table, int32_t count, int32_t n) {
    // An index at or past SCENE_OBJECTS is refused even when count is larger.
    if (n < 0 || n >= count || n >= SCENE_OBJECTS) return nullptr;
    return table[n];
}

}  // namespace

MeshObject* worldAt(SceneContext* scene, int32_t n) {
    return scene ? slotAt(scene->worldObjects, scene->worldCount, n) : nullptr;
}

MeshObject* addedAt(SceneContext* scene, int32_t n) {
    return scene ? slotAt(scene->addedObjects, scene->addedCount, n) : nullptr;
}

MeshObject* addedGeometry(SceneContext* scene, int32_t n) {
    MeshObject* o = addedAt(scene, n);
    // Source 0 is valid, so only a negative index means own geometry. One step is followed: the
    // source's own impostorSourceIndex is ignored, and an empty source slot gives null, not object
    // n.
    if (!o || o->impostorSourceIndex < 0) return o;
    return addedAt(scene, o->impostorSourceIndex);
}

bool argVec3(const ScriptVariable& arg, Vec3& out) { return scriptReadVec3(arg, out); }

bool setArgVec3(ScriptVariable& arg, const Vec3& v) { return scriptWriteVec3(arg, v); }

bool argScriptMatrix(const ScriptVariable& arg, Mat4& out) { return scriptReadMatrix(arg, out); }

bool setArgScriptMatrix(ScriptVariable& arg, const Mat4& m) { return scriptWriteMatrix(arg, m); }
