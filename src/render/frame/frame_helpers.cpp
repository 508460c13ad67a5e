/*
 * Holds the fog settings and the hook table, and makes several draws that use them or the main
 * scene. Fog is drawn as a screen quad at a single depth, its texture slid sideways by the
 * camera's yaw. Morph keys are blended on the CPU into the object's own vertices and then copied
 * to its plain buffer. Plants and deformable bones go through renderLaterHooks, so they do nothing
 * until the hooks are filled.
 */
#include "render/frame/frame_helpers.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "player/frame/scene_objects.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/projected_lines.h"
#include "render/drawing/render_states.h"
#include "render/pass_shared.h"
#include "scene/bones/bone_tree.h"
#include "scene/frame/point_clouds.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>

int32_t fogMode = 0;
int32_t fogTexture = 0;
float fogNear = 0.0f;
float fogFar = 50.0f;
int32_t fogLayers = 20;
int32_t fogColour[3] = {100, 100, 100};
float fogAlpha = 1.0f;

// Filled by position, so the order of these lambdas must follow the struct's members. Callers read
// the answers as absence: false skips a plant, -1 matches neither particle kind, and a null mesh
// ends the metaball rebuild.
RenderLaterHooks renderLaterHooks = {
    [](SceneContext*, int32_t, Vec3*) { return false; },
    [](SceneContext*, int32_t, bool, const Vec3&, const Vec3&) {},
    [](int32_t, SceneContext*, int32_t) {},
    [] { return int32_t(0); },
    [](SceneContext*, void (*)(const Vec3&)) {},
    [](int32_t) { return int32_t(-1); },
    [](int32_t, float, float, const Vec3&, float) {},
    [] {},
    [](const Vec3&, float, const Vec3&, float, bool) {},
    [](const Vec3&, float, bool) {},
    [](float, float, float, int32_t) { return static_cast<MeshObject*>(nullptr); },
};

namespace {

constexpr uint32_t NO_DEFORMABLE = 0xFFFFFF;


// Overwrites the object's vertices with the blend, then copies colours and positions to the buffer
// and draws it; without a buffer only the vertices change. Both keys must hold at least
// vertexCount entries. t is not clamped: coordinates 2 and 6 give 3 at t = 0.25 and 10 at t = 2.
void morphBlendDraw(MeshObject* o, EffectBuffer* buffer, int32_t keyA, int32_t keyB, float t, int32_t cull) {
    if (!o || o->morphKeyCount <= 0) return;
    if (keyA < 0 || keyB < 0 || keyA >= o->morphKeyCount || keyB >= o->morphKeyCount) return;
    const MorphKeyEntry* a = o->morphKeys[keyA];
    const MorphKeyEntry* b = o->morphKeys[keyB];
    if (!a || !b) return;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& v = o->vertices[i];
        v.position = {a[i].position.x + (b[i].position.x - a[i].position.x) * t,
                      a[i].position.y + (b[i].position.y - a[i].position.y) * t,
                      a[i].position.z + (b[i].position.z - a[i].position.z) * t};
        Vec3 n{a[i].normal.x + (b[i].normal.x - a[i].normal.x) * t, a[i].normal.y + (b[i].normal.y - a[i].normal.y) * t,
               a[i].normal.z + (b[i].normal.z - a[i].normal.z) * t};
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Opposite normals cancel out at t = 0.5; the zero vector is then kept rather than divided
        // by its zero length.
        if (len > 0.0f) n = Vec3{n.x / len, n.y / len, n.z / len};
        v.normal = n;
        // The stored world normal, which this blend does not update, lights the vertex.
        const Vec3& wn = v.worldNormal;
        // A world normal along +y gives 0.3, along +z 0.5, and along +x 1.0, which is cut to 0.8.
        const float s = std::clamp(wn.x + 0.3f * wn.y + 0.5f * wn.z, 0.3f, 0.8f);
        v.colour = {s, s, s, 1.0f};
    }
    if (!buffer) return;
    RenderDevice& d = drawDevice();
    devBufferMap(*buffer);
    // The buffer and the mesh may differ in vertex count; the smaller one keeps both accesses in
    // bounds.
    const int32_t n = std::min(buffer->vertexCount, o->vertexCount);
    for (int32_t i = 0; i < n; ++i) {
        const MeshVertex& v = o->vertices[i];
        devBufferSetColour(*buffer, i, v.colour.x, v.colour.y, v.colour.z);
        devBufferSetPosition(*buffer, i, v.position.x, v.position.y, v.position.z);
    }
    devBufferUnmap(*buffer);
    renderState(d, 4, cull);
    renderState(d, 21, 264);
    renderState(d, 21, 16);
    renderState(d, 21, 257);
    devSetGeometry(d, buffer);
    devDrawBuffer(d);
    renderState(d, 21, 265);
}

void drawPlants(SceneContext* scene, bool main) {
    RenderDevice& d = drawDevice();
    const Vec3 eye = viewCamera.eye;
    for (int32_t k = 0; k < scene->plantCount; ++k) {
        Vec3 p;
        if (!renderLaterHooks.plantPosition(scene, k, &p)) continue;
        renderState(d, 37, 334);
        Mat4 m;
        mat4Identity(m);
        mat4AddTranslationVec(m, p);
        // Nothing here puts the world matrix back after the last plant, so a caller must set its
        // own afterwards.
        devSetWorld(d, m);
        const float dx = eye.x - p.x, dy = eye.y - p.y, dz = eye.z - p.z;
        const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (main) renderState(d, 4, 5);
        // The far model takes over at exactly 40 units from the eye.
        renderLaterHooks.plantDraw(scene, k, l >= 40.0f, eye, scene->sunDirection);
        renderState(d, 37, 334);
    }
    renderState(d, 37, 334);
    if (!scene->highQualityMode) return;
    // The scene's two layers over its merged world geometry: the sun-shifted plant light, then the
    // biased light-map layer.
    if (renderLaterHooks.shadowSetting() != 0) sceneDrawPlantLightLayer(scene);
    sceneDrawLightmapLayer(scene);
}

}  // namespace

float fogYawOffset(float dx, float dz) {
    if (std::isnan(dz)) dz = 1.0f;
    double a;
    if (std::isnan(dx) || dx == 0.0f) a = dz >= 0.0f ? PI / 2 : -PI / 2;
    else if (dx > 0.0f) a = std::atan(double(dz) / dx);
    else a = std::atan(double(dz) / dx) + PI;
    while (a > PI) a -= 2 * PI;
    while (a < -PI) a += 2 * PI;
    // The result goes from 0 to 1 around the circle: a view along +x has yaw 0 and gives 0.5,
    // along +z it gives 0.25 and along -z 0.75.
    return float((PI - a) / (2 * PI));
}

void fogBandDraw(float width, float height, float distance, const Mat4& projection, int32_t texture,
                 const float* rgba) {
    RenderDevice& d = drawDevice();
    float dx = viewCamera.target.x - viewCamera.eye.x, dy = viewCamera.target.y - viewCamera.eye.y,
          dz = viewCamera.target.z - viewCamera.eye.z;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The yaw depends only on the ratio of dx to dz. If eye and target coincide both become NaN,
    // which fogYawOffset treats as a view along +z.
    dx /= len;
    dz /= len;
    (void)dy;
    const float q = fogYawOffset(dx, dz);
    // A point straight ahead at the given distance supplies the one depth used for the whole quad.
    float p[4] = {0.0f, 0.0f, distance, 1.0f};
    projectStage(p, projection);
    projectStage(p, d.screenMap);
    // The vertical texture span grows with distance: height 768, focal 768 and distance 50 give
    // 768 / 153.6 = 5, so v runs from -5 to 5. The horizontal span stays at two texture widths.
    const float v = height / (d.focal * 10.0f / distance);
    const int32_t shift = d.sceneTextureBase;
    d.sceneTextureBase = 0;
    devBindStage0(d, texture);
    devQuadDepth(d, p[2], 1.0f, 0, 0, width, height, q - 1.0f, -v, q + 1.0f, v, rgba[0], rgba[1], rgba[2], rgba[3]);
    d.sceneTextureBase = shift;
}

void fogLayerDraw(float width, float height, float distance) {
    // The colour is in percent, so 100 becomes 1.0. A fogAlpha of 1.0 gives 0.15 for one layer,
    // and drawFogLayers stacks fogLayers of them.
    const float rgba[4] = {float(fogColour[0]) / 100.0f, float(fogColour[1]) / 100.0f, float(fogColour[2]) / 100.0f,
                           fogAlpha * 0.15f};
    fogBandDraw(width, height, distance, drawDevice().mainProjection, fogTexture, rgba);
}

void morphBlendDrawWorld(int32_t i, int32_t keyA, int32_t keyB, float t) {
    if (i < 0 || i >= std::clamp(mainScene.worldCount, 0, SCENE_OBJECTS)) return;
    MeshObject* o = mainScene.worldObjects[i];
    EffectBuffer* buffer = sceneObjects.worldPlainBuffers ? sceneObjects.worldPlainBuffers[i] : nullptr;
    morphBlendDraw(o, buffer, keyA, keyB, t, o && o->renderFlags0 == 0 ? 5 : 4);
}

void morphBlendDrawAdded(int32_t i, int32_t keyA, int32_t keyB, float t) {
    if (i < 0 || i >= std::clamp(mainScene.addedCount, 0, SCENE_OBJECTS)) return;
    EffectBuffer* buffer = sceneObjects.addedBuffers ? sceneObjects.addedBuffers[i] : nullptr;
    morphBlendDraw(mainScene.addedObjects[i], buffer, keyA, keyB, t, 5);
}

void plantsDraw(SceneContext* scene) {
    if (scene) drawPlants(scene, false);
}
void plantsDrawMain() { drawPlants(&mainScene, true); }

void worldBoneTreeDeform(int32_t i) {
    SceneContext* scene = currentScene ? currentScene : &mainScene;
    if (i < 0 || i >= std::clamp(scene->worldCount, 0, SCENE_OBJECTS)) return;
    // A scene whose object i has no tree is skipped rather than borrowing the main scene's.
    BoneTree* tree = scene->worldBoneTrees[i];
    // A negative index and 0xFFFFFF both mean that the tree has no deformable.
    if (!tree || !tree->root || tree->deformableIndex < 0 || uint32_t(tree->deformableIndex) == NO_DEFORMABLE) return;
    renderLaterHooks.deformableComputeMatrices(tree->deformableIndex, scene, i);
}
