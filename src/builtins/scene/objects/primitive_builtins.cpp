// New added objects of generated geometry: boxes, grids, spheres and tori turned inside out (the
// scene draws the builders' shapes from within), and plain copies of added objects. A full table, or
// a count the builder refuses, makes nothing (-1); the new object is built by the next frame pass.
// And 3D text from the outline font: into the buffer the immediate draws show, or as a new object.

#include "builtins/scene/drawing/immediate_draw.h"
#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/image_slots.h"

#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "gui/fonts/text3d_font.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "render/drawing/draw_device.h"
#include "scene/objects/object_buffers.h"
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

constexpr int32_t TEXT_BUFFER_FLAGS = 8454285;
constexpr int32_t TEXT_SECONDARY_STATUS = 10;

// The text's mesh as the font builds it with the row's settings: a copy centred on its bounds,
// scaled, every face with texture nt and second texture env; null when the text makes no faces.
MeshObject* textMesh(Args a) {
    Text3DFont& font = text3DFont;
    const int32_t nt = a[1].intValue;
    font3dSetStyle(font, 0, 0, nt);
    if (a[3].intValue == 1) font3dSetStyle(font, 9, 1, 0);
    font3dSetStyle(font, 7, a[4].intValue, 0);
    font3dSetStyle(font, 6, a[5].intValue, 0);
    font3dSetStyle(font, 10, a[6].intValue, 0);
    font3dSetStyle(font, 11, a[7].intValue, 0);
    const char* text = scriptTextOf(a[0]);
    if (text == nullptr) return nullptr;
    font3dBuildTextMesh(font, text);
    if (font.textMesh == nullptr || font.textMesh->faceCount == 0) return nullptr;
    MeshObject* o = meshClone(font.textMesh);
    meshClearFaceAttributes(o);
    meshRecenterOnBounds(o);
    const float scale = a[8].floatValue;
    for (int32_t v = 0; v < o->vertexCount; ++v) {
        Vec3& p = o->vertices[v].position;
        p = {p.x * scale, p.y * scale, p.z * scale};
    }
    for (int32_t f = 0; f < o->faceCount; ++f) {
        o->faces[f].texture = int16_t(nt);
        o->faces[f].texture2 = int16_t(a[2].intValue);
    }
    return o;
}

// The text buffer of the immediate draws: the previous one goes, cached glyphs stay (settings reach
// only characters not built before). The edge buffer is the font's.
int32_t YUB_MSABI gen3DText(Args a, int32_t*, const char*) {
    devDeferRelease(text3DBuffer);
    text3DBuffer = nullptr;
    text3DEdgeBuffer = nullptr;
    MeshObject* o = textMesh(a);
    if (o == nullptr) return 0;
    text3DBuffer = devBuildMeshBuffer(drawDevice(), o, TEXT_BUFFER_FLAGS);
    text3DEdgeBuffer = text3DFont.trailBuffer;
    meshDelete(o);
    return 0;
}

// Every glyph built again with this row's settings; the font's buffers go with them, so the edge
// buffer the immediate draws kept is forgotten.
int32_t YUB_MSABI gen3DTextToAdded(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    if (!addedRoomFor(s, 1)) return -1;
    font3dFreeFont(text3DFont);
    text3DEdgeBuffer = nullptr;
    MeshObject* o = textMesh(a);
    if (o == nullptr) return -1;
    o->sceneWord1 = 1;
    o->renderFlags1 = TEXT_SECONDARY_STATUS;
    o->sceneId = s->sceneId;
    const int32_t n = sceneAppendAdded(s, o);
    if (n < 0) {
        meshDelete(o);
        return -1;
    }
    sceneSetAddedTagByte(s, n, a[1].intValue);
    if (s->buffersActive && s->device != nullptr)
        sceneBuildAddedBuffers(s, n);
    else
        o->changed = 1;
    assignLightsWithSceneLights(s);
    return n;
}

const BuiltinIntRow primitiveIntRows[] = {
    {"int newCube(float x,float y,float z)", newCube},
    {"int newGrid(float x,float y,int def)", newGrid},
    {"int newSphere(float r,int def)", newSphere},
    {"int newTore(float r1,float r2,int def)", newTore},
    {"int newDuplicate(int add)", newDuplicate},
    {"int gen3DText(char * _str,int nt,int env,int border,int frontlen,int bonderlen,int strength,int details,float scale)",
     gen3DText},
    {"int gen3DTextToAdded(char * _str,int nt,int env,int border,int frontlen,int bonderlen,int strength,int details,float scale)",
     gen3DTextToAdded},
};

}  // namespace

BuiltinRowList primitiveBuiltinRows() { return {primitiveIntRows, int32_t(std::size(primitiveIntRows)), nullptr, 0}; }
