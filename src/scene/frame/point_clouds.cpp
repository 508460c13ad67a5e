/*
 * Draws world objects without faces as sprites, and draws two extra layers from the merged world
 * buffers. Both sprite draws go through cloud(), which vets the index and supplies the sprite
 * buffer; they then pick an effect, send its constants and finish in draw(). The layer draws walk
 * worldObjects and the merged buffers by one shared index and start from layerStates(). Device
 * states and sceneTextureBase outlive a draw, so each layer resets state 11 and the texture base
 * at its end.
 */
#include "scene/frame/point_clouds.h"

#include "device/draw/draw_selection.h"
#include "device/effects/effect_params.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/object_draw.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/builtin_effects.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

// The point cloud at index and its sprite buffer (made on first use); null for an object with faces.
MeshObject* cloud(SceneContext* s, int32_t index, EffectBuffer** sprites)
{
    // The sprites pointer is written only on success, so callers must test the returned object
    // before they use the buffer.
    if (s->device == nullptr || index < 0 || index >= SCENE_OBJECTS) return nullptr;
    MeshObject* o = s->worldObjects[index];
    if (o == nullptr || o->faceCount != 0) return nullptr;
    // A filled slot is reused as it stands; nothing here rebuilds it when the object's points
    // change.
    if (s->worldPointBuffers[index] == nullptr) s->worldPointBuffers[index] = devBufferFromPoints(*s->device, o);
    *sprites = s->worldPointBuffers[index];
    return o;
}

// The constants must already be on the effect, because binding and drawing happen together here.
// The closing null unbinds the effect so that later draws do not run with it.
void draw(RenderDevice& d, EffectBuffer* effect, EffectBuffer* geometry)
{
    devSetDrawEffect(d, effect);
    devSetGeometry(d, geometry);
    devDrawBuffer(d);
    devSetDrawEffect(d, nullptr);
}

// Sends x, 70 percent of x and the reciprocal of the gap between them: x = 10 gives (10, 7,
// 0.333).
void setRange(EffectBuffer& e, float x) { devBufferSetVector3f(e, "Range", x, 0.7f * x, 1.0f / (x - 0.7f * x)); }

// Reads the device's current world matrix, not an object's, so the result depends on which world
// was set last.
void setWorldView(RenderDevice& d, EffectBuffer& e)
{
    const Mat4 wv = sv::multiply(d.world, d.cameraView);
    devBufferSetMatrix(e, "WORLDVIEW", wv.m);
}

bool anyPointCloud(const SceneContext* s)
{
    // The scan ends at SCENE_OBJECTS even if worldCount is larger, and empty slots are passed
    // over.
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        if (s->worldObjects[i] != nullptr && s->worldObjects[i]->faceCount == 0) return true;
    return false;
}

// The pairs are sent in list order, and kind 1 appears twice, with 1 and then 17.
void layerStates(RenderDevice& d)
{
    for (auto [kind, value] : {std::pair{1, 1}, {1, 17}, {4, 5}, {6, 0}}) devSetState(d, kind, value);
}

}  // namespace

void sceneDrawObjectPoints(SceneContext* s, int32_t index)
{
    EffectBuffer* sprites = nullptr;
    MeshObject* o = cloud(s, index, &sprites);
    if (o == nullptr) return;
    RenderDevice& d = *s->device;
    devSetWorld(d, o->worldMatrix);
    devSetState(d, 1, 1);
    devSetState(d, 4, 1);
    devSetState(d, 4, 5);
    // The object's own effect takes precedence over the built-in one; with neither, nothing is
    // drawn.
    EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_ZBUFFER);
    if (e == nullptr) e = sceneBuiltinEffect(s, EFFECT_SCRIPT_SHADER_POINTCLOUD_SHADOWS);
    if (e == nullptr) return;
    devSetDrawEffect(d, e);
    // A pointCloudSize of 1000 gives 0.11 for both sprite axes; unlike the lit draw, there is no
    // correction for the aspect of the target.
    const float size = float(s->pointCloudSize) * 0.00011f;
    devBufferSetViewProj(*e, "VIEWPROJ");
    devBufferSetVector3f(*e, "PSIZE", size, size, 0.0f);
    devBufferSetWorld(*e, "WORLD");
    devBufferSetWorldViewProj(*e, "MODEL");
    devBufferSetTexture(*e, "Tex", s->pointCloudTexture);
    draw(d, e, sprites);
}

// The effect depends on the light code and on shadowed. A shadowed sun and a shadowed device slot
// each have their own effect and constants; every unshadowed term shares one effect and differs
// only in Color. The device world matrix is not set here, so WORLDVIEW follows the world the
// caller left current, while WORLD ends up as the object's own matrix.
void sceneDrawObjectPointsLit(SceneContext* s, int32_t index, int32_t light, uint8_t shadowed)
{
    EffectBuffer* sprites = nullptr;
    MeshObject* o = cloud(s, index, &sprites);
    if (o == nullptr) return;
    RenderDevice& d = *s->device;
    const float size = float(s->pointCloudSize) * 0.00082944f;
    // The x size is scaled by height over width so that sprites stay square on screen:
    // pointCloudSize 1000 at 1920 x 1080 gives y = 0.829 and x = 0.467.
    const Vec3 psize{float(d.height) * size / float(d.width), size, 0.0f};
    devSetState(d, 1, 1);
    devSetState(d, 4, 0);
    EffectBuffer* e = nullptr;
    const Vec3 sunColour{s->dayLightColour[0], s->dayLightColour[1], s->dayLightColour[2]};
    // The ambient and sun codes are negative, so they leave slot null and never index the light
    // array.
    const LightSlot* slot = light >= 0 && light < LIGHT_SLOT_COUNT ? &d.lights[light] : nullptr;
    if (shadowed && light == LIGHT_CODE_SUN) {
        e = objectEffect(o, OBJECT_EFFECT_LIGHT_SHADOW_ONE);
        if (e == nullptr) e = sceneBuiltinEffect(s, EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1);
        if (e == nullptr) return;
        devBufferSetViewProj(*e, "VIEWPROJ");
        devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
        devBufferSetVector(*e, "Color", sv::scale(sunColour, 0.7f));
        devSetDrawEffect(d, e);
        devBufferSetVector(*e, "PSIZE", psize);
        devBufferSetWorld(*e, "WORLD");
        devBufferSetTexture(*e, "Tex", s->pointCloudTexture);
        // The sun has a direction but no position, so a point is placed daylightDistance from the
        // object against that direction. The range below is twice that distance, which keeps the
        // object well inside it.
        devBufferSetPoint(*e, "Light", sv::sub(o->position, sv::scale(s->sunDirection, daylightDistance)));
        devBufferSetFloat(*e, "Attenuation", daylightDistance * 100.0f);
        setRange(*e, 2.0f * daylightDistance);
    } else if (shadowed && slot != nullptr) {
        e = objectEffect(o, OBJECT_EFFECT_LIGHT_SHADOW_FOURTY);
        if (e == nullptr) e = sceneBuiltinEffect(s, EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4);
        if (e == nullptr) return;
        devBufferSetViewProj(*e, "VIEWPROJ");
        devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
        devBufferSetPoint(*e, "Light", slot->position);
        // The effect takes the reciprocal of the slot's attenuation: a slot value of 4 is sent as
        // 0.25.
        devBufferSetFloat(*e, "Attenuation", 1.0f / slot->attenuation);
        setRange(*e, slot->range);
        devBufferSetVector3f(*e, "Color", slot->colour[0] * 0.7f, slot->colour[1] * 0.7f, slot->colour[2] * 0.7f);
        devBufferSetVector(*e, "PSIZE", psize);
        devBufferSetWorld(*e, "WORLD");
        devBufferSetTexture(*e, "Tex", s->pointCloudTexture);
    }
    // A non-null effect means that one of the shadowed branches has prepared it. WORLD is sent
    // again here, this time straight from the object's matrix.
    if (e != nullptr) {
        setWorldView(d, *e);
        devBufferSetViewProj(*e, "VIEWPROJ");
        devBufferSetMatrix(*e, "WORLD", o->worldMatrix.m);
    } else {
        if (shadowed) return;  // a shadowed draw for a light that is no device slot
        e = objectEffect(o, OBJECT_EFFECT_LIGHT_AND_AMBIENT);
        if (e == nullptr) e = sceneBuiltinEffect(s, EFFECT_SCRIPT_SHADER_POINTCLOUD);
        if (e == nullptr) return;
        devBufferSetViewProj(*e, "VIEWPROJ");
        devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
        // A light number that is neither a code nor a device slot passes all three tests, and
        // Color then keeps the value the effect already holds.
        if (light == LIGHT_CODE_AMBIENT) {
            // An unlit cloud under daylight takes a brighter ambient.
            if (o->zoneLights[0] < 0 && s->dayLightEnabled)
                devBufferSetVector(*e, "Color",
                                   sv::scale({s->sceneColour[0], s->sceneColour[1], s->sceneColour[2]}, 2.6f));
            else
                devBufferSetVector4(*e, "Color", s->sceneColour2);
        } else if (light == LIGHT_CODE_SUN) {
            devBufferSetVector(*e, "Color", sunColour);
        } else if (slot != nullptr) {
            devBufferSetVector3f(*e, "Color", slot->colour[0], slot->colour[1], slot->colour[2]);
        }
        devBufferSetVector(*e, "PSIZE", psize);
        setWorldView(d, *e);
        devBufferSetMatrix(*e, "WORLD", o->worldMatrix.m);
        devBufferSetViewProj(*e, "VIEWPROJ");
        devBufferSetTexture(*e, "Tex", s->pointCloudTexture);
    }
    draw(d, e, sprites);
    devSetState(d, 4, 1);
    devSetState(d, 4, s->reflectionPlaneFlag == 0 ? 5 : 4);
}

// One identity world serves all the merged buffers, so their vertices are drawn without any
// per-object transform.
void sceneDrawLightmapLayer(SceneContext* s)
{
    if (s->device == nullptr) return;
    RenderDevice& d = *s->device;
    devSetWorld(d, sv::identity());
    layerStates(d);
    d.sceneTextureBase = 0;
    devSetState(d, 11, 12);
    EffectBuffer* e = sceneBuiltinEffect(s, EFFECT_SCRIPT_LIGHTMAPS);
    if (e != nullptr) {
        devSetDrawEffect(d, e);
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
            const MeshObject* o = s->worldObjects[i];
            // Objects with zoneMark 0 are left out, as are slots without a lit merged buffer.
            if (s->mergedLitBuffers[i] == nullptr || o == nullptr || o->zoneMark == 0) continue;
            devBufferSetViewProj(*e, "VIEWPROJ");
            devBufferSetWorld(*e, "WORLD");
            devSetGeometry(d, s->mergedLitBuffers[i]);
            devDrawBuffer(d);
        }
        devSetDrawEffect(d, nullptr);
    }
    // This lies outside the effect test, so state 11 goes back to 0 even when the effect is
    // missing and nothing was drawn.
    devSetState(d, 11, 0);
    d.sceneTextureBase = 0;
}

void sceneDrawPlantLightLayer(SceneContext* s)
{
    if (s->device == nullptr || s->plantCount == 0) return;
    RenderDevice& d = *s->device;
    Mat4 world = sv::identity();
    // Moves the whole layer 0.05 units against the sun direction, off the surfaces it was merged
    // from: a sun direction of (0, -1, 0) raises it by 0.05.
    const Vec3 shift = sv::scale(s->sunDirection, -0.05f);
    mat4AddTranslation(world, shift.x, shift.y, shift.z);
    devSetWorld(d, world);
    layerStates(d);
    for (int32_t value : {264, 128, 257}) devSetState(d, 21, value);
    // Every face draws the plant-light texture of its slot.
    if (s->bumpMapsEnabled != 0) d.sceneTextureBase = 2944;
    devSetState(d, 11, 8);
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (s->mergedBuffers[i] == nullptr || o == nullptr || o->zoneMark == 0) continue;
        devSetGeometry(d, s->mergedBuffers[i]);
        devDrawBuffer(d);
    }
    // Undoes the layer's state 11 and texture base and leaves state 21 at 265, so that later draws
    // do not pick up the plant-light textures.
    devSetState(d, 11, 0);
    devSetState(d, 21, 265);
    d.sceneTextureBase = 0;
}

void sceneFlagPointClouds(SceneContext* s)
{
    // The scene's own answer is written first because the walk below can only raise it to 1, never
    // clear it. The order in which scenes are visited therefore does not matter.
    s->hasPointClouds = anyPointCloud(s) ? 1 : 0;
    if (s->isSecondary) return;
    forEachRegisteredScene(s, [s](SceneContext* other) {
        other->hasPointClouds = anyPointCloud(other) ? 1 : 0;
        if (other->hasPointClouds) s->hasPointClouds = 1;
    });
}
