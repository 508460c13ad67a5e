#include "builtins/scene/scene_access.h"

#include "builtins/runtime/script_matrix.h"

#include "mesh/mesh_record.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

MeshObject* selectedObject = nullptr;
int32_t selectedAddedIndex = -1;
int32_t selectedWorldIndex = -1;

namespace {

MeshObject* slotAt(MeshObject* const* table, int32_t count, int32_t n) {
    if (n < 0 || n >= count || n >= SCENE_OBJECTS) return nullptr;
    return table[n];
}

float* structFloats(const ScriptVariable& arg, int32_t floats) { return scriptStructFloats(arg, floats); }

}  // namespace

MeshObject* worldAt(SceneContext* scene, int32_t n) {
    return scene ? slotAt(scene->worldObjects, scene->worldCount, n) : nullptr;
}

MeshObject* addedAt(SceneContext* scene, int32_t n) {
    return scene ? slotAt(scene->addedObjects, scene->addedCount, n) : nullptr;
}

MeshObject* addedGeometry(SceneContext* scene, int32_t n) {
    MeshObject* o = addedAt(scene, n);
    if (!o || o->impostorSourceIndex < 0) return o;
    return addedAt(scene, o->impostorSourceIndex);
}

bool argVec3(const ScriptVariable& arg, Vec3& out) {
    const float* f = structFloats(arg, 3);
    if (!f) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool setArgVec3(ScriptVariable& arg, const Vec3& v) {
    float* f = structFloats(arg, 3);
    if (!f) return false;
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
    return true;
}

bool argScriptMatrix(const ScriptVariable& arg, Mat4& out) {
    const float* f = structFloats(arg, 16);
    if (!f) return false;
    scriptMatrixToMat4(f, out);
    return true;
}

bool setArgScriptMatrix(ScriptVariable& arg, const Mat4& m) {
    float* f = structFloats(arg, 16);
    if (!f) return false;
    mat4ToScriptMatrix(m, f);
    return true;
}
