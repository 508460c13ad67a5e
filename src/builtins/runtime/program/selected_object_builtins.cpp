// Fields of the selected object (selectObject, selectWorldObject): blend indexes, face reference
// bytes, its name, status word and placement. Without a selection every row answers -1.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "builtins/scene/scene_access.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr int32_t BLEND_INDEXES = 4;

// Blend index i of vertex nv of the selection; null when either lies outside.
int16_t* blendIndex(int32_t nv, int32_t i) {
    MeshObject* o = selectedObject;
    if (!o || !o->vertices || nv < 0 || nv >= o->vertexCount) return nullptr;
    if (i < 0 || i >= BLEND_INDEXES) return nullptr;
    return &o->vertices[nv].blendIndices[i];
}

// Indexes are stored times 4 in 16 bits.
int32_t YUB_MSABI getIndex(Args a, int32_t*, const char*) {
    const int16_t* stored = blendIndex(a[0].intValue, a[1].intValue);
    return stored ? int32_t(uint16_t(*stored) >> 2) : -1;
}

int32_t YUB_MSABI setIndex(Args a, int32_t*, const char*) {
    int16_t* stored = blendIndex(a[0].intValue, a[1].intValue);
    if (!stored) return -1;
    *stored = int16_t(uint16_t(uint32_t(a[2].intValue) * 4u));
    return 0;
}

int32_t YUB_MSABI getRef(Args a, int32_t*, const char*) {
    const MeshObject* o = selectedObject;
    const int32_t n = a[0].intValue;
    if (!o || !o->faces || n < 0 || n >= o->faceCount) return -1;
    return o->faces[n].ref;
}

// A longer name is cut to the field.
int32_t YUB_MSABI setName(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    const RuntimeText s = runtimeText(&a[0]);
    if (!o || !s.present()) return -1;
    const size_t length = std::min<size_t>(size_t(s.length()), MESH_NAME_SIZE - 1);
    std::memmove(o->name, s.text, length);
    o->name[length] = '\0';
    return 0;
}

// Declared without parameters: the status word gets what its unsupplied first argument holds, 0.
int32_t YUB_MSABI setStatus(Args, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    if (!o) return -1;
    o->flags = 0;
    return 0;
}

int32_t YUB_MSABI resetSelected(Args, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    if (!o) return -1;
    o->position = Vec3{0.0f, 0.0f, 0.0f};
    o->rotation = Vec3{0.0f, 0.0f, 0.0f};
    meshClearFaceAttributes(o);
    o->changed = 1;
    return 0;
}

const RuntimeIntRow selectedObjectIntRows[] = {
    {"int getIndex(int nv,int i)", getIndex},
    {"int setIndex(int nv,int i,int value)", setIndex},
    {"int getRef(int n)", getRef},
    {"int setName(char *s)", setName},
    {"int setStatus()", setStatus},
    {"int default()", resetSelected},
};

}  // namespace

RuntimeRowList selectedObjectBuiltinRows() {
    return {selectedObjectIntRows, int32_t(std::size(selectedObjectIntRows)), nullptr, 0};
}
