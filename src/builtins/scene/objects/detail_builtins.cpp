// The rows by which a script manages memory and detail on the current scene: objects woken, put to
// sleep and packed, the level-of-detail switch, texture detail raised and lowered by object, slot or
// distance, the per-slot test flags of the collision queries, deferred texture uploads, the
// high-quality switch and the environment precalculation texture.

#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/draw/draw_selection.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "render/drawing/draw_device.h"
#include "scene/lighting/emittance.h"
#include "scene/lighting/light_assignment.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/lighting/object_lighting.h"
#include "scene/lighting/precalc.h"
#include "scene/lighting/zone_links.h"
#include "scene/objects/object_buffers.h"
#include "scene/objects/object_jobs.h"
#include "scene/objects/object_tables.h"
#include "scene/objects/property_text.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_build.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/textures/detail_streaming.h"
#include "scene/textures/slot_uploads.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// Operations 1 .. 3 act on added objects, 4 .. 6 on world objects.
template <int32_t Operation>
int32_t YUB_MSABI objectJob(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if ((Operation <= 3 ? addedAt(currentScene, n) : worldAt(currentScene, n)) == nullptr) return -1;
    sceneStartObjectJob(currentScene, n, Operation);
    return 0;
}

int32_t YUB_MSABI activateLOD(Args a, int32_t*, const char*) {
    devEnableLod(drawDevice(), a[0].intValue != 0 ? 1 : 0);
    return 0;
}

int32_t YUB_MSABI hasAddedLOD(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    return o != nullptr && o->lodMesh != nullptr ? 1 : 0;
}

// --- texture detail

bool slotInUse(const SceneContext* s, int32_t nt) {
    return nt >= 0 && nt < SCENE_TEXTURE_SLOTS && s->textureSlots[nt].inUse != 0;
}

int32_t YUB_MSABI setAddedTexturesDetails(Args a, int32_t*, const char*) {
    MeshObject* o = addedAt(currentScene, a[0].intValue);
    return o != nullptr ? sceneStreamObjectTextures(currentScene, o, a[1].intValue) : 0;
}

// Every slot a visible object lists is voted on: near objects raise it, far ones lower it only where
// no near object asked for it.
int32_t YUB_MSABI processAddedTexturesDetails(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    Vec3 p;
    if (!argVec3(a[0], p)) return 0;
    const float r = a[1].floatValue;
    int32_t vote[SCENE_TEXTURE_SLOTS];
    std::fill(std::begin(vote), std::end(vote), -1);
    for (int32_t n = 0; n < s->addedCount && n < SCENE_OBJECTS; ++n) {
        const MeshObject* o = s->addedObjects[n];
        if (o == nullptr || o->detailSlotCount <= 0 || s->objectFlagsA[n] == 0) continue;
        const float dx = o->worldMatrix.m[12] - p.x, dy = o->worldMatrix.m[13] - p.y, dz = o->worldMatrix.m[14] - p.z;
        const bool far = dx * dx + dy * dy + dz * dz >= r * r;
        for (int32_t k = 0; k < o->detailSlotCount && k < MESH_DETAIL_SLOTS; ++k) {
            const int32_t slot = o->detailSlots[k];
            if (slot < 0 || slot >= SCENE_TEXTURE_SLOTS) continue;
            if (!far) vote[slot] = 1;
            else if (vote[slot] < 0) vote[slot] = 0;
        }
    }
    int32_t sum = 0;
    for (int32_t slot = 0; slot < SCENE_TEXTURE_SLOTS; ++slot)
        if (vote[slot] >= 0) sum += sceneStreamTextureDetail(s, slot, vote[slot], 1, 1);
    return sum;
}

// Slots whose full pixels a decode thread finished go up at full detail; only a slot that reached
// it counts as uploaded (a decode that gave nothing leaves the reduced copy).
int32_t YUB_MSABI pollAddedTexturesDetails(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    bool uploaded = false;
    for (int32_t slot = 0; slot < SCENE_TEXTURE_SLOTS; ++slot) {
        if (s->textureSlots[slot].inUse == 0) continue;
        int16_t decoded = DETAIL_DECODED;
        if (s->slotCountersA[slot].compare_exchange_strong(decoded, DETAIL_IDLE, std::memory_order_acq_rel)) {
            const bool before = s->textureSlots[slot].fullDetail != 0;
            sceneUploadSlotDetail(s, slot, 1);
            uploaded |= !before && s->textureSlots[slot].fullDetail != 0;
        }
        decoded = DETAIL_DECODED;
        if (s->slotCountersB[slot].compare_exchange_strong(decoded, DETAIL_IDLE, std::memory_order_acq_rel)) {
            const bool before = s->bumpSlots[slot].fullDetail != 0;
            sceneSetBumpDetail(s, slot, 1);
            uploaded |= !before && s->bumpSlots[slot].fullDetail != 0;
        }
    }
    return uploaded ? 1 : 0;
}

int32_t YUB_MSABI resetAddedTexturesDetails(Args, int32_t*, const char*) {
    sceneCollectAddedTextureUse(currentScene);
    return 0;
}

int32_t YUB_MSABI setTexturesDetails(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue;
    return slotInUse(currentScene, nt) ? sceneStreamTextureDetail(currentScene, nt, a[1].intValue, 1, 1) : 0;
}

int32_t YUB_MSABI setTextureBumpDetails(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue, tex = a[2].intValue, bump = a[3].intValue;
    if (!slotInUse(currentScene, nt)) return 0;
    if (tex != 0) return sceneStreamTextureDetail(currentScene, nt, a[1].intValue, 1, bump != 0 ? 1 : 0);
    if (bump != 0) return sceneStreamTextureDetail(currentScene, nt, a[1].intValue, 0, 1);
    return 0;
}

// Slot numbers 0 .. 8191 only.
int32_t YUB_MSABI setTexturesTest(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue;
    if (nt >= 0 && nt < SCENE_OBJECTS) currentScene->textureCollides[nt] = a[1].intValue;
    return 0;
}

// --- deferring

template <int32_t* Word, int32_t On, int32_t Off>
int32_t YUB_MSABI deferringSwitch(Args a, int32_t*, const char*) {
    const int32_t onoff = a[0].intValue;
    if (onoff == 1) *Word = On;
    else if (onoff == 0) *Word = Off;
    return 0;
}

int32_t YUB_MSABI sceneDeferring(Args, int32_t*, const char*) { return sceneUploadPendingTextures(currentScene) ? 1 : 0; }

int32_t YUB_MSABI fullSceneDeferring(Args, int32_t*, const char*) { return stepDeferredTextureUploads() ? 1 : 0; }

// --- the high-quality switch

// A world object the lighting computes: no bone tree, not excluded, no morph keys.
bool litWorldObject(const SceneContext* s, int32_t i) {
    const MeshObject* m = s->worldObjects[i];
    return m != nullptr && s->worldBoneTrees[i] == nullptr && s->worldNodeCount[i] == 0 && m->morphKeyCount == 0;
}

// Switching on from off: buffers and light maps made afresh, the world's coordinates, bounds, links
// and lights, the occluders and the lighting of the world objects.
void relightScene(SceneContext* s) {
    sceneFreeVegetationBuffers(s);
    sceneFreeMergedBuffers(s);
    if (s->device != nullptr) devAtlasFree(*s->device);
    sceneCreateDefaultLightmaps(s);
    // The lit draws read each slot's bump map, which the load gives the slots that have none; slots a
    // script filled since have none yet.
    sceneFillBumpPlaceholders(s);
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        if (s->worldObjects[i] != nullptr) meshUpdateWorldCoords(s->worldObjects[i]);
    sceneBuildBoundsAndLinks(s);
    sceneAssignAllLights(s);
    if (s->worldCount <= 0) return;
    bool sunVolumes = false;
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        sunVolumes = sunVolumes || (litWorldObject(s, i) && s->worldObjects[i]->renderFlags0 == 2);
    if (sunVolumes) sceneBuildOccluders(s);
    for (int32_t l = 0; l < s->lightCount && l < SCENE_LIGHT_OCCLUDERS; ++l) sceneBuildLightOccludersDefault(s, l);
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        if (litWorldObject(s, i)) sceneLightObjectDirect(s, i);
    // Then, as the load's precalculation does, each object's light-mapped geometry and the buffers
    // the lit renders draw (without them the world objects a script made are not drawn).
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) scenePrecalcObjectBuffers(s, i);
}

// Faces naming a slot without a device texture, past the slots or unused take slot 0; the added
// objects' buffers and property texts made again.
void rebuildAddedObjects(SceneContext* s) {
    for (int32_t n = 0; n < s->addedCount && n < SCENE_OBJECTS; ++n) {
        MeshObject* o = s->addedObjects[n];
        if (o == nullptr) continue;
        for (int32_t f = 0; f < o->faceCount; ++f) {
            MeshFace& face = o->faces[f];
            const int32_t t = face.texture;
            if (t < 0) continue;
            if (t >= SCENE_TEXTURE_SLOTS || s->textureSlots[t].inUse == 0 ||
                (s->device != nullptr && !devTextureExists(*s->device, t)))
                face.texture = 0;
        }
        sceneBuildAddedBuffers(s, n);
        parseAddedObjectProperties(s, n);
    }
}

int32_t YUB_MSABI ToggleSuperRendu(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t toggle = a[0].intValue;
    if (s->highQualityMode == toggle) return -1;
    s->lightingLevel = s->lightingLevelCopyA = s->lightingLevelCopyB = startupQualitySetting;
    if (s->highQualityMode == 0) {
        // Textures the script painted this frame (in OPEN, before any frame ended) go to the device
        // first, as the frame's end would take them: faces whose slot has no device texture lose it.
        sceneApplySlotRequests(s);
        relightScene(s);
        rebuildAddedObjects(s);
        sceneBuildMergedGeometry(s);
        sceneBuildEmittance(s);
    }
    s->highQualityMode = toggle;
    return 1;
}

// A negative number takes the texture the scene's environment draws use now.
int32_t YUB_MSABI setEnviroPrecalc(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue;
    sceneSetEnvPrecalcTexture(currentScene, nt < 0 ? currentScene->environmentTargetTexture : nt);
    return 0;
}

const BuiltinIntRow detailIntRows[] = {
    {"int AddedAwake(int n)", objectJob<1>},
    {"int AddedSleep(int n)", objectJob<2>},
    {"int AddedPack(int n)", objectJob<3>},
    {"int WorldAwake(int n)", objectJob<4>},
    {"int WorldSleep(int n)", objectJob<5>},
    {"int WorldPack(int n)", objectJob<6>},
    {"int activateLOD(int onoff)", activateLOD},
    {"int hasAddedLOD(int add)", hasAddedLOD},
    {"int setAddedTexturesDetails(int wo,int state)", setAddedTexturesDetails},
    {"int processAddedTexturesDetails(vector p,float r)", processAddedTexturesDetails},
    {"int pollAddedTexturesDetails()", pollAddedTexturesDetails},
    {"int resetAddedTexturesDetails()", resetAddedTexturesDetails},
    {"int setTexturesDetails(int nt,int state)", setTexturesDetails},
    {"int setTextureBumpDetails(int nt,int state,int tex,int bump)", setTextureBumpDetails},
    {"int setTexturesTest(int nt,int on)", setTexturesTest},
    {"int sceneLoadActivateDeferring(int onoff)", deferringSwitch<&deferredTextureLoading, 1, 0>},
    {"int sceneLoadDeferringStart(int onoff)", deferringSwitch<&deferredUploadStart, 0, 1>},
    {"int sceneDeferring()", sceneDeferring},
    {"int fullSceneDeferring()", fullSceneDeferring},
    {"int ToggleSuperRendu(int toggle)", ToggleSuperRendu},
    {"int setEnviroPrecalc(int nt)", setEnviroPrecalc},
};

}  // namespace

BuiltinRowList detailBuiltinRows() { return {detailIntRows, int32_t(std::size(detailIntRows)), nullptr, 0}; }
