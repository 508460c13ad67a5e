// SCENEDISPLACE and FULLSCENESCALING.

#include "reduvizuz/bodies/scene_transform.h"

#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "player/frame/keyframe_store.h"
#include "reduvizuz/families.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_vec.h"
#include "scene/lighting/zone_links.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"

#include <algorithm>
#include <cstring>

// State kept between calls: rzFullSceneScaling stores its words here and genFullSceneScaling reads
// them, so code calling the latter directly must set them first.
Vec3 genSceneScale = {1.0f, 1.0f, 1.0f};
int32_t genSceneKeepAdded = 0;
int32_t genSceneKeepPlants = 0;

namespace {

// Keeps loops inside fixed-size tables: a negative count gives 0, one above the cap gives the cap.
int32_t clamped(int32_t count, int32_t cap) { return count < 0 ? 0 : count > cap ? cap : count; }

// Each device light slot of the scene moved by f, then set again with its stored values.
template <class Fn>
void moveLights(SceneContext* s, Fn f)
{
    if (s->device == nullptr)
        return;
    RenderDevice& d = *s->device;
    for (int32_t n = 0; n < clamped(s->lightCount, SCENE_LIGHTS); ++n) {
        // A copy, so the values passed on do not refer to the slot that is being set.
        const LightSlot light = d.lights[n];
        devSetLight(d, n, f(light.position), light.colour[0], light.colour[1], light.colour[2], light.attenuation,
                    light.range);
    }
}

// Runs over the placement lists of the first slots added objects and stores what f returns; null
// entries are skipped.
template <class Fn>
void forPlacements(SceneContext* s, int32_t slots, Fn f)
{
    for (int32_t i = 0; i < slots; ++i)
        for (AddedPlacement* p : s->addedPlacements[i])
            if (p != nullptr)
                p->position = f(p->position);
}

// Scales keys 0 to keys inclusive: a last key of 10 changes 11 entries, and a shorter track ends
// at its own size. Entries past the last key keep their old values.
void scaleTrack(std::vector<Vec3>& track, int32_t keys, const Vec3& k)
{
    for (size_t i = 0; i < track.size() && i <= size_t(keys); ++i)
        track[i] = rzMul(track[i], k);
}

void scaleAnimation(KeyframeStore* store, const Vec3& k, float m, float baseM)
{
    // Without a key past 0 nothing is scaled, and that includes the base positions and the
    // reference camera below.
    if (store == nullptr || store->lastKey <= 0)
        return;
    const int32_t keys = store->lastKey;
    scaleTrack(store->cameraKeys, keys, k);
    scaleTrack(store->targetKeys, keys, k);
    scaleTrack(store->targetOffsetKeys, keys, k);
    // Zoom is a single number, so it takes the mean factor in place of the three per-axis ones.
    for (size_t i = 0; i < store->zoomKeys.size() && i <= size_t(keys); ++i)
        store->zoomKeys[i] *= m;
    // Covers every slot, whether or not an object uses it now.
    for (int32_t i = 0; i < KEYFRAME_SLOTS; ++i) {
        scaleTrack(store->keyArrays.worldPosition[i], keys, k);
        scaleTrack(store->keyArrays.addedPosition[i], keys, k);
        store->worldBasePosition[i] = rzMul(store->worldBasePosition[i], k);
        store->addedBasePosition[i] = rzMul(store->addedBasePosition[i], k);
    }
    KeyframeCamera& base = store->referenceCamera;
    base.eye = rzMul(base.eye, k);
    base.target = rzMul(base.target, k);
    base.targetOffset = rzMul(base.targetOffset, k);
    base.zoom *= baseM;
}

// The placement baked, the vertices scaled, the origin moved to the vertex centroid.
void scaleObject(MeshObject* o, const Vec3& k)
{
    // Baking first makes the factors act along the world axes. An object turned 90 degrees about Y
    // and scaled by (2, 1, 1) grows along world X, not along its own.
    meshBakeTransform(o);
    for (int32_t v = 0; v < o->vertexCount; ++v)
        o->vertices[v].position = rzMul(o->vertices[v].position, k);
    // Read before recentring, which moves the vertices around the origin; the position then puts
    // them back. Baked vertices centred on x = 10 and scaled by 2 give a position of x = 20. The
    // rotation is zeroed because it is already in the vertices.
    const Vec3 c = meshGetCentroid(o);
    meshRecenterOnCentroid(o);
    o->position = c;
    o->rotation = {0.0f, 0.0f, 0.0f};
}

// Asks the hook first, then the plant's record, and falls back to the origin when neither has an
// answer.
Vec3 plantPosition(SceneContext* s, int32_t i)
{
    Vec3 at{0, 0, 0};
    if (scenePlantHooks.position != nullptr && scenePlantHooks.position(s, i, &at))
        return at;
    if (s->plantRecords != nullptr && i < s->plantRecordCount) {
        const float* p = s->plantRecords[i].position;
        return {p[0], p[1], p[2]};
    }
    return at;
}

void scalePlants(SceneContext* s, const Vec3& k, float m, float s0)
{
    const int32_t count = clamped(s->plantCount, SCENE_OBJECTS);
    if (count == 0)
        return;
    // Keeping plants moves them through the hook only; their models, sizes and records stay as
    // they are.
    if (genSceneKeepPlants != 0) {
        if (scenePlantHooks.setPosition != nullptr)
            for (int32_t i = 0; i < count; ++i)
                scenePlantHooks.setPosition(s, i, rzMul(plantPosition(s, i), k));
        return;
    }
    int32_t generated = 0;
    // Rebuilding needs a record, so plants beyond the record count are neither rebuilt nor moved
    // on this path.
    const int32_t records = s->plantRecords != nullptr ? std::min(count, s->plantRecordCount) : 0;
    for (int32_t i = 0; i < records; ++i) {
        // Read before the record is rewritten, because plantPosition may take it from there and
        // the old position must be scaled exactly once.
        const Vec3 at = rzMul(plantPosition(s, i), k);
        if (sceneHooks.vegetalModelFree != nullptr)
            sceneHooks.vegetalModelFree(s->plantModels[i][0], s->plantModels[i][1]);
        // The freed models must not stay reachable through the table while the plant is rebuilt.
        s->plantModels[i][0] = s->plantModels[i][1] = nullptr;
        // The record's fifth, sixth and tenth values (after its kind: parameters 4, 5 and 9, the size).
        PackPlant& plant = s->plantRecords[i];
        // Sizes take the mean factor, and the last of the three also s0: with k = (2, 2, 2) and s0
        // = 0.5 the first two double while the third is multiplied by 1. All this must be in the
        // record before scenePlantBuild runs.
        plant.parameters[3] *= m;
        plant.parameters[4] *= m;
        plant.parameters[8] *= m * s0;
        plant.position[0] = at.x;
        plant.position[1] = at.y;
        plant.position[2] = at.z;
        scenePlantBuild(s, i, generated);
        if (scenePlantHooks.setPosition != nullptr)
            scenePlantHooks.setPosition(s, i, at);
    }
}

} // namespace

void genSceneDisplace(SceneContext* s, const Vec3& d, int32_t mode, int32_t keepLights)
{
    if (s == nullptr)
        return;
    auto move = [&](const Vec3& p) { return rzAdd(p, d); };
    // Mode 1 skips straight to the lights, so keepLights has no effect there.
    if (mode != 1) {
        for (int32_t i = 0; i < clamped(s->worldCount, SCENE_OBJECTS); ++i)
            if (MeshObject* o = s->worldObjects[i])
                o->position = move(o->position);
        const int32_t added = clamped(s->addedCount, SCENE_OBJECTS);
        for (int32_t i = 0; i < added; ++i)
            if (MeshObject* o = s->addedObjects[i])
                o->position = move(o->position);
        // Stops at the added count, whereas the scaling below goes through all slots.
        forPlacements(s, added, move);
        if (keepLights != 0)
            return;
    }
    moveLights(s, move);
}

void genFullSceneScaling(SceneContext* s)
{
    if (s == nullptr)
        return;
    const Vec3 k = genSceneScale;
    // The mean of the three factors, for values without an axis: (1, 2, 3) gives 2. baseM is the
    // same mean summed in another order, so the two can differ in the last bits.
    const float m = (k.x + k.y + k.z) * 0.33333334f;
    const float baseM = k.x / 3.0f + k.y / 3.0f + k.z / 3.0f;
    auto scale = [&](const Vec3& p) { return rzMul(p, k); };
    scaleAnimation(s->keyframes, k, m, baseM);
    for (int32_t i = 0; i < clamped(s->worldCount, SCENE_OBJECTS); ++i)
        if (MeshObject* o = s->worldObjects[i]) {
            o->changed = 1;
            scaleObject(o, k);
        }
    for (int32_t i = 0; i < clamped(s->addedCount, SCENE_OBJECTS); ++i) {
        MeshObject* o = s->addedObjects[i];
        if (o == nullptr)
            continue;
        // Kept objects and those named TAG move with the scene but hold their size, rotation and
        // vertices.
        if (genSceneKeepAdded != 0 || std::strcmp(o->name, "TAG") == 0) {
            o->position = scale(o->position);
        } else {
            const uint8_t changed = o->changed;
            scaleObject(o, k);
            o->changed = changed;  // added objects keep their flag
        }
    }
    forPlacements(s, SCENE_OBJECTS, scale);
    scalePlants(s, k, m, genFullSceneScale);
    moveLights(s, scale);
}

bool rzSceneDisplace(RzLine& line)
{
    // Zeros to start with, so a word the reader leaves alone means no movement on that axis.
    // Unlike the scaling factors, these values do not outlive the call.
    Vec3 d{0, 0, 0};
    genReadFloat(line.word(1), d.x);
    genReadFloat(line.word(2), d.y);
    genReadFloat(line.word(3), d.z);
    int32_t mode = 0, keepLights = 0;
    genReadInt(line.word(4), mode);
    genReadInt(line.word(5), keepLights);
    genSceneDisplace(line.scene, d, mode, keepLights);
    return true;
}

bool rzFullSceneScaling(RzLine& line)
{
    // Words 1 and 6 are not read. The values go into the globals before the call, which takes its
    // factors from them.
    genReadFloat(line.word(2), genFullSceneScale);
    genReadFloat(line.word(3), genSceneScale.x);
    genReadFloat(line.word(4), genSceneScale.y);
    genReadFloat(line.word(5), genSceneScale.z);
    genReadInt(line.word(7), genSceneKeepAdded);
    genReadInt(line.word(8), genSceneKeepPlants);
    genFullSceneScaling(line.scene);
    return true;
}
