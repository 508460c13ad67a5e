/*
 * Holds the steps the shadow passes share: choosing and opening a map surface, sending constants
 * to the effects, drawing objects into the map or as receivers, and switching to a secondary scene
 * and back. The order matters. selectSurface only records the choice and beginMap makes it the
 * target; the view must be selected before the constants are sent, because VIEWPROJ is taken from
 * the device at that moment. The draws then rely on those constants staying in the built-in
 * effects. Most helpers pass over a missing object or effect silently.
 */
#include "render/passes/shadows/shadow_pass_support.h"

#include <cmath>
#include <cstring>

#include "device/buffers/effect_buffer.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/object_status.h"
#include "render/pass_shared.h"
#include "render/passes/broadcasts.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/shadows/shadow_map_draws.h"
#include "scene/builtin_effects.h"
#include "scene/frame/point_clouds.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/vec_ops.h"


// Indexed by face. The first three lean towards negative y with horizontal parts 1/3 long and 120
// degrees apart (1/6 squared plus 0.28867513 squared is 1/9), and the fourth points along positive
// y. The four add up to zero, so together they look out evenly around the light. They are not unit
// vectors: their lengths are about 0.356 and 0.375.
const Vec3 FACE_MAP_DIRECTIONS[4] = {
    {-1.0f / 6.0f, -1.0f / 8.0f, 0.28867513f},
    {-1.0f / 6.0f, -1.0f / 8.0f, -0.28867513f},
    {1.0f / 3.0f, -1.0f / 8.0f, 0.0f},
    {0.0f, 3.0f / 8.0f, 0.0f},
};

namespace shadowpass {

namespace {

// Runs parallel to RECEIVERS: index k stands for plain, morph and tree effects in both.
// receiverPairConstants pairs them by k, so the two orders must change together.
constexpr int32_t DEPTH[3] = {SHADOWZBUFFER, SHADOWZBUFFER_MORPH, SHADOWZBUFFER_TREE};
constexpr int32_t RECEIVERS[3] = {ROLE_RECEIVER_EFFECT, ROLE_RECEIVER_MORPH_EFFECT, ROLE_RECEIVER_TREE_EFFECT};

}  // namespace

Vec3 position(const MeshObject* o) { return sv::translation(o->worldMatrix); }

// Null stands for an index outside the table as well as for an empty slot, so callers need a
// single test.
MeshObject* world(const SceneContext* s, int32_t i) { return inObjectTable(i) ? s->worldObjects[i] : nullptr; }

MeshObject* added(const SceneContext* s, int32_t i) { return inObjectTable(i) ? s->addedObjects[i] : nullptr; }

// Reads the flag only. A set flag does not promise that world() gives an object, so the pointer
// still needs its own test. addedPresent works alike on the other flag array.
bool worldPresent(const SceneContext* s, int32_t i) { return inObjectTable(i) && s->objectFlagsB[i] != 0; }

bool addedPresent(const SceneContext* s, int32_t i) { return inObjectTable(i) && s->objectFlagsA[i] != 0; }

bool noShadow(const MeshObject* o) { return objectStatusNoShadow(o); }

bool sunLit(const MeshObject* o) { return objectStatusSunLit(o); }

// The object must not be null. All three conditions have to hold, so without water reflections
// nothing is excluded.
bool waterExcluded(const SceneContext* s, const MeshObject* o)
{
    return sceneWaterReflections(s) && o->renderFlags0 == 2 && o->planeCount > 0;
}

// worldUnder is an index into the world objects of holderScene, which need not be the scene that
// owns the object. A negative value means there is no holder.
MeshObject* holder(const SceneContext* holderScene, const MeshObject* o)
{
    return o->worldUnder < 0 ? nullptr : world(holderScene, o->worldUnder);
}

// Gives the width alone, or -1 without a device or for a code outside the secondary surfaces. The
// first surface has the code SURFACE_BASE_CODE and index 0.
int32_t surfaceSide(const SceneContext* s, int32_t code)
{
    const int32_t i = code - SURFACE_BASE_CODE;
    if (s->device == nullptr || i < 0 || i >= SECONDARY_SURFACE_COUNT) return -1;
    return s->device->secondaryWidth[i];
}

// Changes the scene's records, not the device's target. size becomes -1 when the code names no
// secondary surface, so it needs a test before it is used in arithmetic.
void selectSurface(SceneContext* s, int32_t code, int32_t* size)
{
    s->shadowRenderTarget = code;
    s->shadowMapTarget = devSecondaryIndex(code);
    *size = surfaceSide(s, code);
}

void beginMap(SceneContext* s, int32_t code, bool viewport)
{
    RenderDevice& d = *s->device;
    devSetHookTable(d, nullptr);
    devSetState(d, 9, code);
    devSetState(d, 9, 20);
    // Measured after the target change above, since the size wanted is that of the map and not of
    // the previous target.
    if (viewport) devSetViewport(d, 0, 0, devTargetWidth(d), devTargetHeight(d));
    devSetState(d, 1, 1);
}

void cullBack(SceneContext* s) { devSetState(*s->device, 4, s->reflectionPlaneFlag == 0 ? 5 : 4); }

// Sends the object's own matrix to the effect, so unlike the draws through drawOne it does not
// depend on the device's world matrix. It also leaves shadowMapDirty alone and draws without
// material groups.
void drawWorldWith(SceneContext* s, int32_t i, EffectBuffer* e)
{
    MeshObject* o = world(s, i);
    if (o == nullptr || e == nullptr) return;
    RenderDevice& d = *s->device;
    devBufferSetMatrix(*e, "WORLD", o->worldMatrix.m);
    const bool clone = s->currentClone >= 0;
    devBufferSetVector4(*e, "VSParams", clone ? s->cloneVSParams : &o->vsParams.x);
    devBufferSetVector4(*e, "PSParams", clone ? s->clonePSParams : &o->psParams.x);
    devSetDrawEffect(d, e);
    devSetHookTable(d, nullptr);
    // A lock value of exactly 1 selects the main buffer; any other value selects the separate
    // shadow buffer.
    devSetGeometry(d, s->worldObjectLocked[i] == 1 ? s->worldBuffers[i] : s->worldShadowBuffers[i]);
    devDrawBuffer(d);
    devSetDrawEffect(d, nullptr);
}

void drawWorldIntoMap(SceneContext* s, int32_t i)
{
    MeshObject* o = world(s, i);
    if (o == nullptr) return;
    EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_ZBUFFER);
    drawWorldWith(s, i, e != nullptr ? e : sceneBuiltinEffect(s, SHADOWZBUFFER));
}

void drawWorldReceiver(SceneContext* s, int32_t i)
{
    MeshObject* o = world(s, i);
    if (o == nullptr) return;
    EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_ZBUFFER_MAPPING);
    // An object's own effect is not among the slots receiverPairConstants serves, so its VIEWPROJ
    // is sent here.
    if (e != nullptr)
        devBufferSetViewProj(*e, "VIEWPROJ");
    else
        e = sceneBuiltinEffect(s, ROLE_RECEIVER_EFFECT);
    drawWorldWith(s, i, e);
}

// s supplies the device, the effects and the level-of-detail settings, while os owns the object,
// its buffer and its keys. They differ when a secondary scene's object is drawn into the frame's
// map.
void drawAddedIntoMap(SceneContext* s, SceneContext* os, int32_t j, int32_t light)
{
    MeshObject* o = added(os, j);
    if (o == nullptr) return;
    // Must come first: the draw sends WORLD from the device, and the level-of-detail distance is
    // measured from the same matrix.
    devSetWorld(*s->device, o->worldMatrix);
    if (countObjectMorphKeys(os, j) > 0) {
        renderSetMorphKeys(os, j);
        renderMorphObjectIntoShadowMap(s, os->addedBuffers[j], o, light);
    } else {
        renderObjectIntoShadowMap(s, os->addedBuffers[j], o, light);
    }
}

void drawAddedReceiver(SceneContext* s, SceneContext* os, int32_t j)
{
    MeshObject* o = added(os, j);
    if (o == nullptr) return;
    devSetWorld(*s->device, o->worldMatrix);
    renderSetMorphKeys(os, j);
    if (countObjectMorphKeys(os, j) > 0)
        renderMorphObjectShadowReceiver(s, os->addedBuffers[j], o);
    else
        renderObjectShadowReceiver(s, os->addedBuffers[j], o);
}

// Call it after the map's view is selected and again whenever the view or origin changes, as the
// effects keep the old values. Empty slots are passed over.
void depthEffectConstants(SceneContext* s, const Vec3& origin)
{
    for (int32_t slot : DEPTH)
        if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) {
            devBufferSetVector(*e, "MULTI", multiVector);
            devBufferSetViewProj(*e, "VIEWPROJ");
            devBufferSetVector(*e, "LIGHTPOS", origin);
        }
}

void receiverPairConstants(SceneContext* s, const char* matrix, Mat4* copy, const Vec3& origin)
{
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t slot : {DEPTH[k], RECEIVERS[k]})
            if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) devBufferSetVector(*e, "MULTI", multiVector);
    for (int32_t k = 0; k < 3; ++k) {
        if (EffectBuffer* e = sceneBuiltinEffect(s, DEPTH[k])) devBufferSetViewProj(*e, "VIEWPROJ");
        if (EffectBuffer* r = sceneBuiltinEffect(s, RECEIVERS[k])) {
            if (matrix != nullptr) devBufferSetViewProj(*r, matrix);
            // Copies the matrix from the plain receiver only. With a null matrix name it picks up
            // what the effect held before, and without that effect the copy stays unchanged.
            if (k == 0 && copy != nullptr) std::memcpy(copy->m, r->viewProj, sizeof copy->m);
        }
    }
    // The receivers take the map's texel width too, for their bias.
    const float texel = shadowMapTexelWidth(*s->device);
    for (int32_t k = 0; k < 3; ++k) {
        if (EffectBuffer* e = sceneBuiltinEffect(s, DEPTH[k])) devBufferSetVector(*e, "LIGHTPOS", origin);
        if (EffectBuffer* r = sceneBuiltinEffect(s, RECEIVERS[k]))
            devBufferSetVector4f(*r, "LIGHTPOS", origin.x, origin.y, origin.z, texel);
    }
}

// A null matrix or sampler name skips just that constant. LIGHTPOS goes out without the texel
// width the mesh receivers get.
void pointCloudConstants(SceneContext* s, int32_t mappingSlot, const char* matrix, const char* sampler,
                         int32_t texture, const Vec3& origin)
{
    if (s->hasPointClouds == 0) return;
    if (EffectBuffer* e = sceneBuiltinEffect(s, EFFECT_SCRIPT_SHADER_POINTCLOUD_SHADOWS)) {
        devBufferSetVector(*e, "MULTI", multiVector);
        devBufferSetViewProj(*e, "VIEWPROJ");
        devBufferSetVector(*e, "LIGHTPOS", origin);
    }
    if (EffectBuffer* e = sceneBuiltinEffect(s, mappingSlot)) {
        devBufferSetVector(*e, "MULTI", multiVector);
        if (matrix != nullptr) devBufferSetViewProj(*e, matrix);
        devBufferSetVector(*e, "LIGHTPOS", origin);
        if (sampler != nullptr) devBufferSetTexture(*e, sampler, texture);
    }
}

// An object without faces counts as a point cloud. The sphere test uses the shadow origin,
// direction and view now selected, so those must be the ones of the map being drawn. Returns 1
// when at least one cloud was drawn.
int32_t drawPointClouds(SceneContext* s)
{
    int32_t result = 0;
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->faceCount != 0 || !sphereInShadowView(s, position(o), o->boundingRadius)) continue;
        s->shadowMapDirty[0] = 1;
        sceneDrawObjectPoints(s, i);
        result = 1;
    }
    return result;
}

// Hands over the shadow direction, then selects the stores, then applies the view. Pair it with
// leaveSecondary, or later draws go on using the secondary scene's stores.
void enterSecondary(SceneContext* s, SecondaryScene* q)
{
    q->scene->shadowDirection = s->shadowDirection;
    if (q->textureStore != nullptr) secondarySceneSelectStores(q);
    secondarySceneApplyView(q);
}

// Only the stores are put back; what secondarySceneApplyView set is not undone here.
void leaveSecondary(SceneContext* s) { useFrameStores(*s->device, s); }

// A null store leaves the current selection in place.
void useFrameStores(RenderDevice& d, const SceneContext* s)
{
    if (s->frameTextureStore != nullptr) devUseTextureStore(d, s->frameTextureStore);
    if (s->frameAtlasStore != nullptr) devUseAtlasStore(d, s->frameAtlasStore);
}

void restoreSavedPlacement(SecondaryScene* q, int32_t i, bool addedObject)
{
    float** saved = addedObject ? q->addedObjectMatrices : q->worldObjectMatrices;
    MeshObject* o = addedObject ? added(q->scene, i) : world(q->scene, i);
    // The object is tested first because it is null for an index outside the table, which keeps
    // saved[i] from being read out of range. Each saved entry must hold a full matrix.
    if (o == nullptr || saved == nullptr || saved[i] == nullptr) return;
    std::memcpy(o->worldMatrix.m, saved[i], sizeof o->worldMatrix.m);
}

}  // namespace shadowpass
