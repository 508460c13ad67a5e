// Refreshing the world slots of an object's vertices at chosen moments (from its placement, through an
// impostor's placement, from two morph keys, from a posed bone tree), the octant codes of the
// nearest-vertex queries, light reassignment, the surface above a point among the world objects and
// the voxel object as lines. Object, key and bone numbers are checked; a refused call answers -1 and
// changes nothing.

#include "builtins/scene/arg_objects.h"
#include "builtins/scene/collision_results.h"
#include "builtins/scene/objects/vertex_octants.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/device_log.h"
#include "device/draw/draw_selection.h"
#include "device/draw/line_batches.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/view_matrices.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "mesh/mesh_swap.h"
#include "render/drawing/draw_device.h"
#include "scene/bones/bone_tree.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"
#include "scene/scene_housekeeping.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr float HEIGHT_START = 10000.0f;
constexpr float HEIGHTMAP_EYE_DISTANCE = 1000.0f;
constexpr uint8_t CLONE_OF_ADDED = 2;

// The height map: each pixel holds (y - H.x) / H.y of the nearest surface seen from above, packed as
// a 16-bit value over the green (low) and blue (high) channels. The script is written for buffers
// with normals; buffers of vertex colours instead (the plain display's) get the same script on their
// own format, since an input layout must name what the buffer holds.
#define YUB_HEIGHTMAP_BODY                                                                          \
    "[DEFINES]\nMATRIX WORLD;\nMATRIX VIEWPROJ;\nPSVECTOR H;\n"                                      \
    "[TECHNIQUE]\n[PASS0]\n"                                                                          \
    "[POSITION]\npos = iPos *4 WORLD;\noPos = pos *4 VIEWPROJ;\n"                                      \
    "[MAPPING0]\noTexture0.xy = iTexture0.xy;\noTexture0.z = pos.y;\n"                                 \
    "[SHADER]\ntmp = Tex0;\ntmp.x = (tmp.z - H.x) / H.y;\nOut = halfValue16ToRGB(-1.0,tmp.x);\n"       \
    "[RENDER_STATE]\nBlend FALSE\nMip[0] LINEAR\nMag[0] LINEAR\nMin[0] LINEAR\nZBuffer TRUE\nZBufferWrite TRUE\n" \
    "[END]\n"
const char* const HEIGHTMAP_EFFECTS[2] = {
    "[VERTEXFORMAT]\nXYZ NORMAL TEX0\n" YUB_HEIGHTMAP_BODY,
    "[VERTEXFORMAT]\nXYZ DIFFUSE TEX0\n" YUB_HEIGHTMAP_BODY,
};
#undef YUB_HEIGHTMAP_BODY
constexpr int32_t BUFFER_HAS_NORMALS = 0x8;

// Made on first use on the drawing device and kept until released.
EffectBuffer* heightmapEffects[2] = {};
RenderDevice* heightmapDevice = nullptr;
constexpr float VOXEL_HEIGHT_LIMIT = 1000.0f;

Vec3 timesPoint(const Vec3& p, const Mat4& m) {
    const float* M = m.m;
    return {p.x * M[0] + p.y * M[4] + p.z * M[8] + M[12], p.x * M[1] + p.y * M[5] + p.z * M[9] + M[13],
            p.x * M[2] + p.y * M[6] + p.z * M[10] + M[14]};
}

Vec3 timesDirection(const Vec3& p, const Mat4& m) {
    const float* M = m.m;
    return {p.x * M[0] + p.y * M[4] + p.z * M[8], p.x * M[1] + p.y * M[5] + p.z * M[9],
            p.x * M[2] + p.y * M[6] + p.z * M[10]};
}

Vec3 blend(const Vec3& a, const Vec3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Identity, then the Euler rotation in degrees, then the translation.
Mat4 placement(const Vec3& position, const Vec3& rotation) {
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerDeg(m, rotation.x, rotation.y, rotation.z);
    mat4AddTranslation(m, position.x, position.y, position.z);
    return m;
}

Mat4 rotationOf(const Mat4& m) {
    Mat4 r;
    mat4CopyNoTranslation(m, r);
    return r;
}

int32_t YUB_MSABI worldCalculate(Args a, int32_t*, const char*) {
    MeshObject* o = argWorld(a);
    if (!o) return -1;
    meshWakeIfSwapped(o);
    meshUpdateWorldCoords(o);
    meshComputeWorldFaceCentres(o);
    return 0;
}

// An object that shows another's geometry writes the source's world slots, placed where it stands.
int32_t YUB_MSABI addedCalculate(Args a, int32_t*, const char*) {
    MeshObject* o = argAdded(a);
    MeshObject* shape = addedGeometry(currentScene, a[0].intValue);
    if (!o || !shape) return -1;
    meshWakeIfSwapped(shape);
    if (shape == o) {
        meshUpdateWorldCoords(o);
        meshComputeWorldFaceCentres(o);
    } else {
        const Mat4 m = placement(o->position, o->rotation);
        meshUpdateWorldCoordsFromMatrix(shape, m, m);
    }
    return 0;
}

int32_t YUB_MSABI calculateAll(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    if (s != &mainScene) sceneLightTableToBackup(s);
    sceneAssignAllLights(s);
    if (s != &mainScene) sceneLightTableFromBackup();
    return 0;
}

bool keyUsable(const MeshObject* o, int32_t key) { return key >= 0 && key < o->morphKeyCount && o->morphKeys[key]; }

// World slots from two morph keys blended at t and placed by m (normals by m's rotation, not
// normalised; faces untouched); an object without keys gets plain world coordinates from m.
int32_t morphToWorld(MeshObject* o, int32_t key1, int32_t key2, float t, const Mat4& m) {
    meshWakeIfSwapped(o);
    const Mat4 turn = rotationOf(m);
    if (o->morphKeyCount <= 0) {
        meshUpdateWorldCoordsFromMatrix(o, m, turn);
        return 0;
    }
    if (!keyUsable(o, key1) || !keyUsable(o, key2)) return -1;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const MorphKeyEntry& k1 = o->morphKeys[key1][i];
        const MorphKeyEntry& k2 = o->morphKeys[key2][i];
        o->vertices[i].worldPosition = timesPoint(blend(k1.position, k2.position, t), m);
        o->vertices[i].worldNormal = timesDirection(blend(k1.normal, k2.normal, t), turn);
    }
    return 0;
}

// The tree posed between two bone keys, then each vertex by the matrix of its first blend bone and
// by m. A vertex whose bone has no matrix keeps its slots.
int32_t bonesToWorld(MeshObject* o, BoneTree* tree, int32_t key1, int32_t key2, float t, const Mat4& m) {
    if (key1 < 0 || key1 >= BONE_KEY_COUNT || key2 < 0 || key2 >= BONE_KEY_COUNT) return -1;
    meshWakeIfSwapped(o);
    boneTreePoseBetweenKeys(tree, key1, key2, t);
    int32_t count = 0;
    boneTreeCountNodes(tree, tree->root, &count);
    boneTreeComputeMatrices(tree);
    const Mat4 turn = rotationOf(m);
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& v = o->vertices[i];
        const int32_t bone = v.blendIndices[0];
        if (bone < 0 || bone >= tree->matrixCount || !tree->matrices) continue;
        const Mat4& b = tree->matrices[bone];
        v.worldPosition = timesPoint(timesPoint(v.position, b), m);
        v.worldNormal = timesDirection(timesDirection(v.normal, rotationOf(b)), turn);
    }
    return 0;
}

// With Given the placement is the p and r arguments (1 and 2), and the keys and t follow them.
template <bool Given>
bool placementOf(Args a, const MeshObject* o, Mat4& m) {
    if (!Given) {
        m = placement(o->position, o->rotation);
        return true;
    }
    Vec3 p, r;
    if (!argVec3(a[1], p) || !argVec3(a[2], r)) return false;
    m = placement(p, r);
    return true;
}

// The morph of an impostor reads its source's keys and writes the source's slots.
template <bool Given>
int32_t YUB_MSABI addedTreeMorph(Args a, int32_t*, const char*) {
    const MeshObject* o = argAdded(a);
    MeshObject* shape = addedGeometry(currentScene, a[0].intValue);
    Mat4 m;
    if (!o || !shape || !placementOf<Given>(a, o, m)) return -1;
    const int k = Given ? 3 : 1;
    return morphToWorld(shape, a[k].intValue, a[k + 1].intValue, a[k + 2].floatValue, m);
}

template <bool Given>
int32_t YUB_MSABI worldTreeMorph(Args a, int32_t*, const char*) {
    MeshObject* o = argWorld(a);
    Mat4 m;
    if (!o || !placementOf<Given>(a, o, m)) return -1;
    const int k = Given ? 3 : 1;
    BoneTree* tree = currentScene->worldBoneTrees[a[0].intValue];
    if (tree && tree->root) return bonesToWorld(o, tree, a[k].intValue, a[k + 1].intValue, a[k + 2].floatValue, m);
    return morphToWorld(o, a[k].intValue, a[k + 1].intValue, a[k + 2].floatValue, m);
}

template <bool Added, bool FromWorld>
int32_t YUB_MSABI precalc(Args a, int32_t*, const char*) {
    MeshObject* o = Added ? argAdded(a) : argWorld(a);
    if (!o) return -1;
    meshWakeIfSwapped(o);
    setOctantCodes(o, FromWorld);
    return 0;
}

// The surface above v: the segment from testUp above v to testDown below it, against the faces of
// every world object whose box holds v in x and z and reaches above it; the highest hit (smallest y)
// below 10000 goes to the collision results.
int32_t YUB_MSABI heightWorlds(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    SceneContext* s = currentScene;
    const Vec3 start{v.x, v.y - collisionSettings.testUp, v.z};
    const Vec3 end{v.x, v.y + collisionSettings.testDown, v.z};
    const float margin = collisionSettings.collideMargin;
    float best = HEIGHT_START;
    int32_t found = -1;
    for (int32_t i = 0; i < std::min(s->worldCount, SCENE_OBJECTS); ++i) {
        MeshObject* o = s->worldObjects[i];
        if (!o) continue;
        const float* b = o->worldBounds;
        if (!(b[0] < v.x && v.x < b[1] && b[4] < v.z && v.z < b[5] && v.y > b[2])) continue;
        meshWakeIfSwapped(o);
        for (int32_t f = 0; f < o->faceCount; ++f) {
            const MeshFace& face = o->faces[f];
            if (face.texture < 0 || face.texture >= SCENE_OBJECTS || !s->textureCollides[face.texture]) continue;
            if (o->renderFlags0 != 0 ? !(face.worldNormal.y > 0.0f) : !(face.worldNormal.y < 0.0f)) continue;
            const Vec3 c = faceCentre(face);
            const float reach = face.radius + margin;
            if (!(std::fabs(c.x - v.x) < reach && std::fabs(c.y - v.y) < reach && std::fabs(c.z - v.z) < reach))
                continue;
            if (!faceSegmentIntersect(o, start, end, f) || !(o->lastHitPoint.y < best)) continue;
            best = o->lastHitPoint.y;
            found = i;
            collisionResults.point = o->lastHitPoint;
            collisionResults.normal = o->lastHitNormal;
            collisionResults.face = f;
            collisionResults.added = -1;
            collisionResults.world = i;
            collisionResults.result = {0.0f, 0.0f, 0.0f};
            collisionResults.distance = o->lastHitDistance;
        }
    }
    return found;
}

// Faces with a corner in front of the camera (clip-space z from the view-projection's third column)
// and every corner above the height limit, as white lines.
int32_t YUB_MSABI drawStuffsObjects(Args, int32_t*, const char*) {
    MeshObject* o = currentScene->voxelMesh;
    if (!o || o->faceCount <= 0) return 0;
    RenderDevice& device = drawDevice();
    Mat4 vp;
    devViewProjection(device, vp);
    const float* M = vp.m;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        const int32_t corners[3] = {face.v0, face.v1, face.v2};
        Vec3 p[3];
        bool usable = true, inFront = false;
        for (int k = 0; k < 3; ++k) {
            if (corners[k] < 0 || corners[k] >= o->vertexCount) {
                usable = false;
                break;
            }
            p[k] = o->vertices[corners[k]].position;
            if (!(p[k].y < VOXEL_HEIGHT_LIMIT)) usable = false;
            if (p[k].x * M[2] + p[k].y * M[6] + p[k].z * M[10] + M[14] > 0.0f) inFront = true;
        }
        if (!usable || !inFront) continue;
        for (int k = 0; k < 3; ++k) devLine3d(device, &p[k], &p[(k + 1) % 3], 1.0f, 1.0f, 1.0f);
    }
    return 0;
}

EffectBuffer& heightmapEffectFor(RenderDevice& device, const EffectBuffer& geometry) {
    if (heightmapDevice != &device) heightmapEffectRelease();
    heightmapDevice = &device;
    const int k = (geometry.formatFlags & BUFFER_HAS_NORMALS) ? 0 : 1;
    if (!heightmapEffects[k]) {
        EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
        devBufferAttach(*buffer, device);
        if (char* error = devBufferSetEffect(*buffer, HEIGHTMAP_EFFECTS[k])) {
            devLog(error);
            std::free(error);
        }
        heightmapEffects[k] = buffer;
    }
    return *heightmapEffects[k];
}

void drawWithHeights(RenderDevice& device, EffectBuffer* geometry, const float* world, const float* h) {
    if (!geometry) return;
    EffectBuffer& effect = heightmapEffectFor(device, *geometry);
    devBufferSetMatrix(effect, "WORLD", world);
    devBufferSetViewProj(effect, "VIEWPROJ");
    devBufferSetVector3f(effect, "H", h[0], h[1], 0.0f);
    devSetDrawEffect(device, &effect);
    devSetGeometry(device, geometry);
    devDrawBuffer(device);
}

// Seen from 1000 above the centre along +y (down) through an orthographic sx x sz window: every visible
// added object, and with drawclones every clone of an added object, through the height-map effect.
int32_t YUB_MSABI heightmapSceneDraw(Args a, int32_t*, const char*) {
    Vec3 centre;
    if (!argVec3(a[2], centre)) return -1;
    SceneContext* s = currentScene;
    RenderDevice& device = drawDevice();
    const float h[2] = {a[3].floatValue, a[4].floatValue};
    Mat4 view;
    mat4ViewFromDir(view, {centre.x, centre.y - HEIGHTMAP_EYE_DISTANCE, centre.z}, {0.0f, HEIGHTMAP_EYE_DISTANCE, 0.0f},
                    0.0f);
    devSetView(device, view);
    devSetOrtho(device, a[0].floatValue, a[1].floatValue);
    for (int32_t i = 0; i < std::min(s->addedCount, SCENE_OBJECTS); ++i) {
        const MeshObject* o = s->addedObjects[i];
        if (o && s->objectFlagsA[i] != 0) drawWithHeights(device, s->addedBuffers[i], o->worldMatrix.m, h);
    }
    if (a[5].intValue != 0)
        for (int32_t c = 0; c < std::min(s->cloneCount, SCENE_CLONE_SLOTS); ++c) {
            const CloneSlot& clone = s->cloneSlots[c];
            if (clone.sourceKind != CLONE_OF_ADDED || clone.source < 0 || clone.source >= std::min(s->addedCount, SCENE_OBJECTS))
                continue;
            drawWithHeights(device, s->addedBuffers[clone.source], clone.worldMatrix, h);
        }
    devSetDrawEffect(device, nullptr);
    return 0;
}

const BuiltinIntRow worldCoordIntRows[] = {
    {"int worldCalculate(int n)", worldCalculate},
    {"int addedCalculate(int n)", addedCalculate},
    {"int calculateAll()", calculateAll},
    {"int addedCalculateTreeMorph(int wo,int key1,int key2,float t)", addedTreeMorph<false>},
    {"int addedCalculateTreeMorphMatrix(int wo,vector p,vector r,int key1,int key2,float t)", addedTreeMorph<true>},
    {"int worldCalculateTreeMorph(int wo,int key1,int key2,float t)", worldTreeMorph<false>},
    {"int worldCalculateTreeMorphMatrix(int wo,vector p,vector r,int key1,int key2,float t)", worldTreeMorph<true>},
    {"int setAddedPrecalc(int wo)", precalc<true, false>},
    {"int setAddedPrecalcCalc(int wo)", precalc<true, true>},
    {"int setWorldPrecalc(int wo)", precalc<false, false>},
    {"int setWorldPrecalcCalc(int wo)", precalc<false, true>},
    {"int heightmapSceneDraw(float sx,float sz,vector center,float hx,float hy,int drawclones)", heightmapSceneDraw},
    {"int heightWorlds(vector v)", heightWorlds},
    {"int drawStuffsObjects()", drawStuffsObjects},
};

}  // namespace

void heightmapEffectRelease() {
    for (EffectBuffer*& effect : heightmapEffects) {
        devDeferRelease(effect);
        effect = nullptr;
    }
    heightmapDevice = nullptr;
}

BuiltinRowList worldCoordBuiltinRows() {
    return {worldCoordIntRows, int32_t(std::size(worldCoordIntRows)), nullptr, 0};
}
