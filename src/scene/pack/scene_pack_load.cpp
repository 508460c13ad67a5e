/*
 * Parses a scene pack into a ScenePackRecord, then moves or copies the record's blocks into a live
 * SceneContext. Both load entry points go through loadPack, which parses first, so a pack that
 * fails to parse leaves the scene as it was. scenePackApply then frees the old objects and runs
 * its steps in a fixed order, because later steps find objects by the index under which earlier
 * ones stored them. Meshes and bone trees are released from the record into the scene's tables, so
 * a record can be applied once. Bounds, lighting, an optional save and the device buffers follow
 * the data steps.
 */
#include "scene/pack/scene_pack_load.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "device/buffers/mesh_to_buffer.h"
#include "device/device_log.h"
#include "device/device_utils.h"
#include "device/lights/device_lights.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "player/frame/keyframe_store.h"
#include "scene/bones/bone_tree.h"
#include "scene/lighting/light_assignment.h"
#include "scene/lighting/object_lighting.h"
#include "scene/lighting/zone_links.h"
#include "scene/objects/location_queries.h"
#include "scene/objects/object_tables.h"
#include "scene/objects/property_text.h"
#include "scene/pack/embedded_files.h"
#include "scene/pack/pack_lightmaps.h"
#include "scene/pack/scene_load_steps.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/pack/scene_pack_write.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/scene_pools.h"
#include "scene/secondary/secondary_build.h"
#include "scene/textures/slot_uploads.h"
#include "scene/textures/texture_images.h"

// While create is null, applyPlants still stores the plant records and their count but builds no
// models, and scenePlantBuild returns at once. The other hooks are tested for null one by one, so
// a host may set just some of them.
ScenePlantBuildHooks scenePlantBuildHooks;

namespace {

// One load at a time: the curve tables, the pools, the memory cursor and the static key-frame store
// are process-wide.
std::recursive_mutex loadMutex;

// Runs the scene's optional callback on the loading thread with loadMutex held, so a slow callback
// also delays other loads.
void progress(SceneContext* s, const char* text, float fraction)
{
    if (s->loadProgress != nullptr)
        s->loadProgress(text, fraction);
}

// Cuts the text to fit and adds the terminating zero: an 8-byte buffer takes 7 characters. size
// must be at least 1, since size - 1 is unsigned and would wrap.
void copyText(char* to, size_t size, const std::string& text)
{
    const size_t n = std::min(size - 1, text.size());
    std::memcpy(to, text.data(), n);
    to[n] = 0;
}

// The match is case-sensitive and may start at any place in the name: "POOL_UNDERWATER_2" matches
// "UNDERWATER", "Underwater" does not.
bool nameContains(const MeshObject* m, const char* what) { return std::strstr(m->name, what) != nullptr; }

// Precalculated copies and world objects pass through here once their vertices are in place. Added
// objects are relinked later, in postStage.
void finishMesh(MeshObject* m)
{
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
}

// Morph keys as the object's key arrays: each key's normals are those of the object in that shape;
// key 0 is the current shape.
void setMorphKeys(MeshObject* m, const std::vector<std::vector<float>>& keys)
{
    const size_t nv = size_t(m->vertexCount);
    int32_t count = 0;
    for (const std::vector<float>& key : keys) {
        // Stops at the first key that does not fit instead of skipping it, so the stored keys stay
        // an unbroken run from 0. A mesh of 100 vertices needs exactly 300 floats in a key.
        if (count >= MESH_MAX_MORPH_KEYS || key.size() != nv * 3)
            break;
        // Puts the mesh itself into the key's shape, so that the normals call below works on that
        // shape and the entry can take both values from the vertices.
        for (size_t v = 0; v < nv; ++v)
            std::memcpy(&m->vertices[v].position, key.data() + v * 3, 12);
        meshCalculateNormals(m, -1);
        MorphKeyEntry* entries = new MorphKeyEntry[nv > 0 ? nv : 1];
        for (size_t v = 0; v < nv; ++v)
            entries[v] = MorphKeyEntry{m->vertices[v].position, m->vertices[v].normal};
        m->morphKeys[count++] = entries;
    }
    m->morphKeyCount = count;
    // With no key accepted the vertices were never touched, so the mesh keeps its own shape and
    // normals.
    if (count == 0)
        return;
    // The loop above leaves the vertices in the shape of the last key. They go back to key 0 and
    // the normals are computed again, so that mesh and key 0 agree.
    for (size_t v = 0; v < nv; ++v)
        m->vertices[v].position = m->morphKeys[0][v].position;
    meshCalculateNormals(m, -1);
}

// Step 3: the values every applied load starts from.
void resetForLoad(SceneContext* s, int32_t options)
{
    s->frameDrawCount = 0;
    s->shadowMapPrecision = 0;
    s->secondaryClassA = s->secondaryClassB = -1;
    std::memset(s->slotUploadRequests, 0, sizeof s->slotUploadRequests);
    if ((options & SCENE_LOAD_SECONDARY) != 0)
        s->isSecondary = 1;
    listFreeAllNodes(s->secondaryScenes);
    sceneClearSlotRequests(s);
    // Kept lights keep their falloff too. applyLights returns early under the same option, so
    // nothing would set the values again after a reset.
    if ((options & SCENE_LOAD_KEEP_LIGHTS) == 0)
        std::fill(std::begin(s->lightFalloff), std::end(s->lightFalloff), 0.042f);
    mat4Identity(s->lightMatrix);
    s->sceneVectorA = s->sceneVectorB = Vec3{0, 0, 0};
    s->sceneId = 0;
    // Defaults for a pack without a settings block; applySettingsAndSun overwrites these three
    // level tables when the block is there.
    std::fill(std::begin(s->visibilityLevels), std::end(s->visibilityLevels), 15);
    std::fill(std::begin(s->modelSettingALevels), std::end(s->modelSettingALevels), 0.0f);
    std::fill(std::begin(s->scriptSettingLevels), std::end(s->scriptSettingLevels), uint8_t(0));
    // Goes through the whole table and not just the used part, because the number of objects in
    // the new scene is not known yet.
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->objectFlagsA[i] = 1;
        s->objectFlagsB[i] = 1;
        s->objectFlagsC[i] = 0;
        s->objectFlagsD[i] = 0;
        s->addedAnimMode[i] = 1;
        s->occlusionRecordsA[i].state = 0;
        s->occlusionRecordsB[i].state = 0;
    }
}

// The scene owns malloc'ed copies of the image and the script texts, so the old ones are freed
// before new ones go in. An empty block leaves a null pointer, and for the image a size of 0, so
// nothing of the previous scene shows through.
void applyProjectBlocks(SceneContext* s, const ScenePackRecord& r)
{
    const ScenePackProjectBlocks& p = r.project;
    copyText(s->sceneText, sizeof s->sceneText, p.sceneText);
    std::free(s->projectImage);
    s->projectImage = nullptr;
    s->projectImageSize = 0;
    if (!p.image.empty()) {
        s->projectImage = static_cast<uint8_t*>(std::malloc(p.image.size()));
        std::memcpy(s->projectImage, p.image.data(), p.image.size());
        s->projectImageSize = int32_t(p.image.size());
    }
    for (int32_t i = 0; i < SCENE_SCRIPT_TEXT_COUNT; ++i) {
        std::free(s->scriptTexts[i]);
        s->scriptTexts[i] = nullptr;
        if (!p.scriptTexts[i].empty()) {
            // The extra byte takes the terminating zero of c_str(); no length is stored beside the
            // text.
            s->scriptTexts[i] = static_cast<char*>(std::malloc(p.scriptTexts[i].size() + 1));
            std::memcpy(s->scriptTexts[i], p.scriptTexts[i].c_str(), p.scriptTexts[i].size() + 1);
        }
    }
    std::copy(std::begin(p.scriptValues), std::end(p.scriptValues), s->scriptValues);
    const size_t locked = std::min(r.worldObjectLocked.size(), size_t(SCENE_OBJECTS));
    std::copy_n(r.worldObjectLocked.begin(), locked, s->worldObjectLocked);
    s->objectLinkCount = 0;
    // Links beyond SCENE_OBJECT_LINKS are dropped, and so are targets beyond SCENE_LINK_TARGETS
    // within a link.
    for (const PackObjectLink& link : r.links) {
        if (s->objectLinkCount >= SCENE_OBJECT_LINKS)
            break;
        ObjectLink& to = s->objectLinks[s->objectLinkCount++];
        to.owner = int16_t(link.owner);
        to.kind = link.kind;
        to.count = int16_t(std::min<size_t>(link.targets.size(), SCENE_LINK_TARGETS));
        for (int32_t k = 0; k < to.count; ++k) {
            to.targets[k] = link.targets[size_t(k)];
            // The pack may hold fewer than three point values per target; missing ones become 0.
            // With two targets and 5 values, the second target gets values 3 and 4 and a 0 as its
            // third component.
            for (int32_t c = 0; c < 3; ++c)
                to.points[k][c] = size_t(k) * 3 + size_t(c) < link.points.size() ? link.points[size_t(k) * 3 + size_t(c)] : 0;
        }
    }
}

// A pack without an animation block changes nothing here. Otherwise the key arrays are sized from
// the key count and filled as far as the pack's data reaches, so short data leaves default keys at
// the end and not short arrays.
void applyAnimation(SceneContext* s, const ScenePackRecord& r)
{
    if (!r.hasAnimation)
        return;
    // A scene without a store is attached to the process-wide one, emptied first. A scene that
    // already has a store keeps it, and its rows are overwritten below; postStage empties the rows
    // beyond the new object counts.
    if (s->keyframes == nullptr) {
        s->keyframes = &mainKeyframeStore;
        keyframeStoreEmpty();
    }
    KeyframeStore& k = *s->keyframes;
    const PackAnimation& a = r.animation;
    s->placementRestoreMark = 1;
    // Cleared first, so that a flag list shorter than KEYFRAME_CUT_FLAGS leaves the remaining
    // flags at 0.
    std::fill(std::begin(k.cut), std::end(k.cut), uint8_t(0));
    std::copy_n(a.cutFlags.begin(), std::min(a.cutFlags.size(), size_t(KEYFRAME_CUT_FLAGS)), k.cut);
    k.active = a.hasAnimation;
    k.currentKey = a.currentKey;
    k.loopCount = a.loopCount;
    k.lastKey = a.keyCount;
    k.speed = a.playSpeed;
    std::copy(std::begin(a.settings), std::end(a.settings), s->animSettings);
    // keyCount is the index of the last key, so the arrays need one entry more: a keyCount of 20
    // gives lastKey 20 and 21 entries, keys 0 to 20.
    const size_t n = size_t(a.keyCount) + 1;
    k.extraWord = int32_t(n);
    k.zoomKeys.assign(n, 0.0f);
    k.cameraKeys.assign(n, Vec3{});
    k.targetKeys.assign(n, Vec3{});
    k.targetOffsetKeys.assign(n, Vec3{});
    // Ten floats make a key: camera, target, target offset, then zoom. The test asks for a
    // complete group, so 25 floats fill keys 0 and 1 and leave the rest at zero.
    for (size_t key = 0; key < n && key * 10 + 10 <= a.cameraKeys.size(); ++key) {
        const float* c = a.cameraKeys.data() + key * 10;
        k.cameraKeys[key] = Vec3{c[0], c[1], c[2]};
        k.targetKeys[key] = Vec3{c[3], c[4], c[5]};
        k.targetOffsetKeys[key] = Vec3{c[6], c[7], c[8]};
        k.zoomKeys[key] = c[9];
    }
    for (size_t i = 0; i < a.world.size() && i < size_t(KEYFRAME_SLOTS); ++i) {
        const PackAnimation::Row& row = a.world[i];
        k.worldBasePosition[i] = Vec3{row.base[0], row.base[1], row.base[2]};
        k.worldBaseRotation[i] = Vec3{row.base[3], row.base[4], row.base[5]};
        std::vector<Vec3>& position = k.keyArrays.worldPosition[i];
        std::vector<Vec3>& rotation = k.keyArrays.worldRotation[i];
        std::vector<float>& boneKey = k.keyArrays.worldBoneKey[i];
        position.assign(n, Vec3{});
        rotation.assign(n, Vec3{});
        boneKey.assign(n, 0.0f);
        // Seven floats make a key here: position, rotation and the bone key. An incomplete last
        // group is ignored.
        for (size_t key = 0; key < n && key * 7 + 7 <= row.keys.size(); ++key) {
            const float* f = row.keys.data() + key * 7;
            position[key] = Vec3{f[0], f[1], f[2]};
            rotation[key] = Vec3{f[3], f[4], f[5]};
            boneKey[key] = f[6];
        }
    }
    for (size_t j = 0; j < a.added.size() && j < size_t(KEYFRAME_SLOTS); ++j) {
        const PackAnimation::Row& row = a.added[j];
        k.addedBasePosition[j] = Vec3{row.base[0], row.base[1], row.base[2]};
        k.addedBaseRotation[j] = Vec3{row.base[3], row.base[4], row.base[5]};
        std::vector<Vec3>& position = k.keyArrays.addedPosition[j];
        std::vector<Vec3>& rotation = k.keyArrays.addedRotation[j];
        std::vector<Quat>& orientation = k.keyArrays.addedOrientation[j];
        std::vector<float>& morphKey = k.keyArrays.addedMorphKey[j];
        position.assign(n, Vec3{});
        rotation.assign(n, Vec3{});
        // Quat takes the scalar part first, so this is the identity rotation, and a key missing
        // from the pack leaves the object unturned.
        orientation.assign(n, Quat{1, 0, 0, 0});
        morphKey.assign(n, 0.0f);
        for (size_t key = 0; key < n && key * 11 + 11 <= row.keys.size(); ++key) {
            const float* f = row.keys.data() + key * 11;
            position[key] = Vec3{f[0], f[1], f[2]};
            rotation[key] = Vec3{f[3], f[4], f[5]};
            // The row holds the vector part in f[6] to f[8] and the scalar part last, in f[9],
            // while Quat wants the scalar first. Copying the four floats straight through would
            // give a different rotation.
            orientation[key] = Quat{f[9], f[6], f[7], f[8]};
            morphKey[key] = f[10];
        }
    }
}

// Within the settings block, values with a has-flag are optional and leave the scene's own value
// in place when absent; the others are overwritten. The keep options protect the scene colours and
// the sun direction separately.
void applySettingsAndSun(SceneContext* s, const ScenePackRecord& r, int32_t options)
{
    if (r.hasSettings) {
        const PackSettings& p = r.settings;
        s->plantsFlag = p.plantsFlag ? 1 : 0;
        s->modelSettingA = p.modelSettingA;
        s->modelSettingB = p.modelSettingB;
        s->highQualityMode = p.highQualityMode;
        s->storedSettingA = p.storedSettingA;
        s->modelSettingC = p.modelSettingC;
        if (p.hasCameraX)
            s->cameraX = p.cameraX;
        if (p.hasCameraY)
            s->cameraY = p.cameraY;
        if (p.hasCameraZoom)
            s->cameraZoom = p.cameraZoom;
        if (p.hasStoredSettingB)
            s->storedSettingB = p.storedSettingB;
        s->scriptSetting = p.scriptSetting;
        std::copy(std::begin(p.modelSettingALevels), std::end(p.modelSettingALevels), s->modelSettingALevels);
        std::copy(std::begin(p.scriptSettingLevels), std::end(p.scriptSettingLevels), s->scriptSettingLevels);
        std::copy(std::begin(p.visibilityLevels), std::end(p.visibilityLevels), s->visibilityLevels);
        s->sceneId = p.sceneId;
        if (p.hasTargetCodes) {
            s->targetCodeA = p.targetCodeA;
            s->targetCodeB = p.targetCodeB;
        }
    }
    if (r.hasSun) {
        const PackSunAndSky& p = r.sun;
        if ((options & SCENE_LOAD_KEEP_AMBIENT) == 0) {
            std::copy(std::begin(p.sceneColour), std::end(p.sceneColour), s->sceneColour);
            std::copy(std::begin(p.sceneColour2), std::end(p.sceneColour2), s->sceneColour2);
        }
        std::copy(std::begin(p.dayLightColour), std::end(p.dayLightColour), s->dayLightColour);
        s->sunSpare = p.sunSpare;
        std::copy(std::begin(p.sunSpareGroup), std::end(p.sunSpareGroup), s->sunSpareGroup);
        if ((options & SCENE_LOAD_KEEP_SUN_DIRECTION) == 0)
            s->sunDirection = Vec3{p.sunDirection[0], p.sunDirection[1], p.sunDirection[2]};
        std::copy(std::begin(p.multiVector), std::end(p.multiVector), s->multiVector);
    }
    // Outside the sun test on purpose of order: the device takes the scene's ambient colour even
    // when the pack has no sun block, and must do so after the colours above are in.
    if ((options & SCENE_LOAD_KEEP_AMBIENT) == 0 && s->device != nullptr)
        devSetAmbient(*s->device, s->sceneColour[0], s->sceneColour[1], s->sceneColour[2]);
}

void applyPlants(SceneContext* s, const ScenePackRecord& r, int32_t options)
{
    const int32_t count = int32_t(std::min(r.plants.size(), size_t(SCENE_OBJECTS)));
    delete[] s->plantRecords;
    // The scene needs its own array because scenePlantBuild reads plants by index from
    // plantRecords and compares a plant with those before it.
    s->plantRecords = count > 0 ? new PackPlant[size_t(count)] : nullptr;
    std::copy_n(r.plants.begin(), count, s->plantRecords);
    s->plantRecordCount = count;
    s->plantCount = count;
    const ScenePlantBuildHooks& h = scenePlantBuildHooks;
    // A secondary scene stops here, with records and counts set but no models built.
    if ((options & SCENE_LOAD_SECONDARY) != 0 || h.create == nullptr)
        return;
    // Carried from call to call: it counts the plants that were not shared with an earlier one,
    // and scenePlantBuild derives the generator's number from it.
    int32_t generated = 0;
    for (int32_t i = 0; i < count; ++i)
        scenePlantBuild(s, i, generated);
}

// Step 14: the precalculated copies.
void applyGeometry(SceneContext* s, ScenePackRecord& r)
{
    const int32_t n = int32_t(std::min(r.geometry.size(), size_t(SCENE_OBJECTS)));
    for (int32_t i = 0; i < n; ++i) {
        // Ownership passes from the record to the table. The index ties the copy to the world
        // object with the same number, which is how applyWorldObjects and buildBuffers find it.
        MeshObject* m = r.geometry[size_t(i)].release();
        finishMesh(m);
        s->worldObjectsAltA[i] = m;
        if (s->vertexFormatExtra != 0) {
            // Whitened before the clone, so that both copies carry white vertices.
            for (int32_t v = 0; v < m->vertexCount; ++v)
                m->vertices[v].colour = Vec4{1, 1, 1, 1};
            s->worldObjectsAltB[i] = meshClone(m);
        }
    }
}

void applyWorldObjects(SceneContext* s, ScenePackRecord& r, bool hasGeometry)
{
    s->worldCount = 0;
    for (PackWorldObject& o : r.worldObjects) {
        if (s->worldCount >= SCENE_OBJECTS)
            break;
        const int32_t i = s->worldCount++;
        MeshObject* m = o.mesh.release();
        m->secondTexture = o.secondTexture;
        m->smoothByTexture = int16_t(o.smoothByTexture);
        m->extraValue = o.extraValue;
        m->hasClippedBuffer = o.hasClippedBuffer;
        m->renderFlags0 = o.kind;
        m->hidden = o.hidden;
        std::copy(std::begin(o.reflectionSteps), std::end(o.reflectionSteps), m->reflectionSteps);
        std::copy(std::begin(o.reflectionStepSizes), std::end(o.reflectionStepSizes), m->reflectionStepSizes);
        // Works on the precalculated copy with the same index, so applyGeometry must have run
        // before. Without a geometry block there is no copy to mark.
        if (hasGeometry && nameContains(m, "UNDERWATER"))
            scenePackMarkUnderwater(m->name, s->worldObjectsAltA[i]);
        finishMesh(m);
        m->boundingRadius = meshGetRadius(m);
        s->worldObjects[i] = m;
    }
}

void applyAddedObjects(SceneContext* s, ScenePackRecord& r, int32_t options)
{
    // Cleared before the objects are read, because applyTextures and applyBumps copy these options
    // into the state flags of deferred slots, and those of the previous scene must not get there.
    std::fill(std::begin(s->textureSlotOptions), std::end(s->textureSlotOptions), 0);
    std::fill(std::begin(s->bumpSlotOptions), std::end(s->bumpSlotOptions), 0);
    s->addedCount = 0;
    for (PackAddedObject& o : r.addedObjects) {
        if (s->addedCount >= SCENE_OBJECTS)
            break;
        const int32_t i = s->addedCount++;
        MeshObject* m = o.mesh.release();
        m->objectStatus = o.objectStatus;
        m->secondTexture = o.secondTexture;
        m->renderFlags0 = o.kind;
        m->envMapped = o.envMapped ? 1 : 0;
        m->hidden = 0;
        // The mesh may arrive with a text of its own. Freeing it first avoids a leak, and an empty
        // text in the record ends as a null pointer.
        std::free(m->text);
        m->text = nullptr;
        if (!o.text.empty()) {
            m->text = static_cast<char*>(std::malloc(o.text.size() + 1));
            std::memcpy(m->text, o.text.c_str(), o.text.size() + 1);
        }
        for (int32_t k = 0; k < 4; ++k) {
            if (!o.hasPlacement[k])
                continue;
            // The reference points into the scene's table, so a block allocated here is stored
            // there at once, and one that already exists is reused and overwritten.
            AddedPlacement*& p = s->addedPlacements[i][k];
            if (p == nullptr)
                p = static_cast<AddedPlacement*>(std::malloc(sizeof(AddedPlacement)));
            const float* f = o.placements[k];
            *p = AddedPlacement{{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}};
        }
        if (!o.morphKeys.empty())
            setMorphKeys(m, o.morphKeys);
        s->addedObjects[i] = m;
    }
    // The flags are read in object index order, so the first object that names a slot decides.
    if ((options & SCENE_LOAD_DATA_ONLY) == 0)
        for (int32_t i = 0; i < s->addedCount; ++i)
            sceneReadTextureFlags(s, s->addedObjects[i]);
    const size_t flags = std::min(r.addedFlags.size(), size_t(SCENE_OBJECTS));
    std::copy_n(r.addedFlags.begin(), flags, s->addedObjectFlag);
}

void applyLights(SceneContext* s, const ScenePackRecord& r, int32_t options)
{
    // Kept lights: the block is dropped (the free step already kept the scene's lights).
    if ((options & SCENE_LOAD_KEEP_LIGHTS) != 0)
        return;
    // A secondary scene fills its own light tables but leaves the device's lights and its light
    // counter alone.
    const bool secondary = (options & SCENE_LOAD_SECONDARY) != 0;
    const int32_t count = int32_t(std::min(r.lights.size(), size_t(SCENE_LIGHTS)));
    for (int32_t l = 0; l < count; ++l) {
        const PackLight& p = r.lights[size_t(l)];
        LightSlot& slot = s->sceneLights[l];
        // Reset first, so that fields the pack does not supply have a defined value; castsShadows
        // is one of them and is copied to the device below.
        lightSlotReset(slot);
        // The slot's floats are position (0 to 2), colour (3 to 5), attenuation (6) and range (7).
        slot.position = Vec3{p.slot[0], p.slot[1], p.slot[2]};
        std::copy(p.slot + 3, p.slot + 6, slot.colour);
        slot.attenuation = p.slot[6];
        slot.range = p.slot[7];
        slot.flag = p.sceneSwitch;
        s->lightFalloff[l] = p.falloff;
        s->lightValues[l] = p.values;
        if (secondary || s->device == nullptr)
            continue;
        RenderDevice& d = *s->device;
        devSetLight(d, l, slot.position, slot.colour[0], slot.colour[1], slot.colour[2], slot.attenuation, slot.range);
        d.lights[l].flag = p.sceneSwitch;
        d.lights[l].castsShadows = slot.castsShadows;
        // Pack lights are not found by the device's nearest-light search: the scene assigns them.
        devLightDisable(d, l);
    }
    s->lightCount = count;
    if (!secondary && s->device != nullptr)
        s->device->lightCounter = count;
}

// Entries name their objects by index, so the world and added objects must be in their tables
// already. Trees and nodes are checked against the table size; morph keys, extra meshes and
// weights also need an existing object and are skipped without one.
void applyBones(SceneContext* s, ScenePackRecord& r)
{
    for (PackBoneTree& entry : r.boneTrees) {
        const int32_t i = entry.worldIndex;
        if (i < 0 || i >= SCENE_OBJECTS || !entry.tree)
            continue;
        boneTreeDelete(s->worldBoneTrees[i]);
        s->worldBoneTrees[i] = entry.tree.release();
        s->worldBoneTrees[i]->enabled = entry.enabled;
        if (s->worldObjects[i] != nullptr) {
            s->worldObjects[i]->boneSetting1 = entry.boneSetting1;
            s->worldObjects[i]->boneSetting2 = entry.boneSetting2;
        }
    }
    for (const PackNodeList& list : r.nodeLists) {
        const int32_t i = list.worldIndex;
        if (i < 0 || i >= SCENE_OBJECTS)
            continue;
        const int32_t n = int32_t(std::min(list.nodes.size(), size_t(SCENE_NODES_PER_OBJECT)));
        // The trailing () sets the pointers to null, so the delete in the loop below does nothing
        // for an entry that was never filled.
        if (s->worldNodes[i] == nullptr)
            s->worldNodes[i] = new BoneNode*[SCENE_NODES_PER_OBJECT]();
        BoneNode** nodes = s->worldNodes[i];
        for (int32_t k = 0; k < n; ++k) {
            delete nodes[k];
            nodes[k] = new BoneNode;
            boneNodeInit(nodes[k], nullptr, k);
            const float* p = list.nodes[size_t(k)].pivot;
            nodes[k]->pivot = Vec3{p[0], p[1], p[2]};
        }
        // Children are linked in a second pass because a node may name a child with a higher
        // index, which does not exist until the first pass has ended.
        for (int32_t k = 0; k < n; ++k) {
            BoneNode* node = nodes[k];
            for (int32_t child : list.nodes[size_t(k)].children) {
                // A child index outside the list is ignored, and so are children beyond
                // BONE_MAX_CHILDREN.
                if (child < 0 || child >= n || node->childCount >= BONE_MAX_CHILDREN)
                    continue;
                BoneNode* c = nodes[child];
                // A child named twice by the same node is linked once; otherwise a walk over the
                // children would reach it twice.
                if (std::find(node->children, node->children + node->childCount, c) == node->children + node->childCount)
                    node->children[node->childCount++] = c;
            }
        }
        s->worldNodeCount[i] = int16_t(n);
    }
    for (const PackMorphKeys& entry : r.worldMorphKeys) {
        const int32_t i = entry.worldIndex;
        // Only for an object that has no keys yet: setMorphKeys overwrites the array pointers
        // without freeing what they pointed to.
        if (i >= 0 && i < s->worldCount && s->worldObjects[i] != nullptr && s->worldObjects[i]->morphKeyCount == 0)
            setMorphKeys(s->worldObjects[i], entry.keys);
    }
    for (PackExtraMesh& entry : r.extraMeshes) {
        const int32_t i = entry.addedIndex;
        if (i < 0 || i >= s->addedCount || s->addedObjects[i] == nullptr || !entry.mesh)
            continue;
        MeshObject* owner = s->addedObjects[i];
        sceneReleaseMesh(owner->extraMesh);
        owner->extraMesh = entry.mesh.release();
        // The extra mesh takes its owner's status. It also gets its own relink here, because
        // postStage relinks the owner and not the extra mesh.
        owner->extraMesh->objectStatus = owner->objectStatus;
        meshRelinkFaceVertices(owner->extraMesh);
    }
    for (const PackBoneWeights& entry : r.boneWeights) {
        const int32_t i = entry.worldIndex;
        MeshObject* m = i >= 0 && i < s->worldCount ? s->worldObjects[i] : nullptr;
        if (m == nullptr)
            continue;
        // The shortest of the three lists decides. With 100 vertices, 400 indices and 396 weights,
        // 99 vertices are filled and the last one keeps its values.
        const size_t nv = std::min({size_t(m->vertexCount), entry.indices.size() / 4, entry.weights.size() / 4});
        for (size_t v = 0; v < nv; ++v) {
            for (int32_t k = 0; k < 4; ++k)
                m->vertices[v].blendIndices[k] = entry.indices[v * 4 + size_t(k)];
            const float* w = entry.weights.data() + v * 4;
            // The vertex colour carries the four bone weights. Filling it with white later would
            // destroy them, which is why buildBuffers leaves objects with a bone tree before its
            // white fills.
            m->vertices[v].colour = Vec4{w[0], w[1], w[2], w[3]};
        }
    }
}

// The companion of texture i sits at i + SLOT_COMPANION. When the remap returns no pixels, that
// slot becomes an alias of the original, so it still leads to a texture. The caller keeps
// ownership of pixels.
void setCompanion(SceneContext* s, int32_t i, const uint8_t* pixels, int32_t w, int32_t h)
{
    const TextureSlot& slot = s->textureSlots[i];
    uint8_t* remapped = imageRemapColours(pixels, w, h, slot.remapParam, slot.remapMode);
    if (remapped != nullptr)
        devTextureSet(*s->device, i + SLOT_COMPANION, w, h, remapped, w, h, 1);
    else
        devTextureAlias(*s->device, i + SLOT_COMPANION, i);
    std::free(remapped);
}

uint8_t* copyBytes(const std::vector<uint8_t>& data)
{
    // At least one byte is requested, because malloc(0) may return null and an empty block would
    // then look like a missing one. The result is released with std::free.
    auto* out = static_cast<uint8_t*>(std::malloc(data.empty() ? 1 : data.size()));
    if (!data.empty())
        std::memcpy(out, data.data(), data.size());
    return out;
}

// The decode bodies the texture pool runs for the loader.
void decodeTextureJob(const TexturePoolArgs& args, int32_t slot)
{
    textureSlotDecode(args.scene, slot, int32_t(args.options), args.scene->companionTextures);
}
void decodeBumpJob(const TexturePoolArgs& args, int32_t slot) { bumpSlotDecode(args.scene, slot, int32_t(args.options)); }

// The callers read the decoded slots as soon as this returns, and the job pointers are cleared
// then, so it relies on texturePoolRun coming back after the last decode. The pointers are
// process-wide, one reason why loads must not overlap.
void runDecodes(SceneContext* s, TextureWorker worker, const std::vector<int32_t>& slots, int32_t options)
{
    if (slots.empty())
        return;
    TexturePoolArgs common;
    common.packHeader = &s->packHeader;
    common.scene = s;
    common.device = s->device;
    // The workers see just the texture mode bits and the data-only bit; the other load options are
    // masked out.
    common.options = uint32_t(options & (SCENE_LOAD_TEXTURE_MODES | SCENE_LOAD_DATA_ONLY));
    textureDecodeJob = decodeTextureJob;
    bumpDecodeJob = decodeBumpJob;
    texturePoolRun(common, worker, slots);
    textureDecodeJob = nullptr;
    bumpDecodeJob = nullptr;
}

void applyTextures(SceneContext* s, ScenePackRecord& r, int32_t options)
{
    if (s->device == nullptr)
        return;
    devSetState(*s->device, 7, 15);
    if ((options & SCENE_LOAD_NO_TEXTURES) != 0)
        return;
    const bool deferred = (options & SCENE_LOAD_DEFERRED_TEXTURES) != 0;
    // The upload releases pixels by the pack's texture settings: all of them when it has none.
    const int32_t keep = s->keepTexturePixels;
    // Any nonzero setting counts as keep during this step, while setTextureSettings later looks at
    // the low four bits. A setting of 0x10 keeps pixels here and ends with keepTexturePixels at 0.
    s->keepTexturePixels = s->packHeader.textureSettings != 0 ? 1 : 0;
    std::vector<int32_t> encoded;
    for (PackTexture& t : r.textures) {
        const int32_t i = t.slot;
        if (i < 0 || i >= SCENE_TEXTURE_SLOTS)
            continue;
        TextureSlot& slot = s->textureSlots[i];
        // Empties the slot before it is filled, so when two textures name the same slot the later
        // one replaces the earlier without leaking its copy.
        sceneFreeTextureSlot(s, i);
        slot.inUse = 1;
        slot.slotTag = t.slotTag;
        slot.alphaPercent = t.alphaPercent;
        slot.remapMode = t.remapMode;
        slot.remapParam = t.remapParam;
        // Raw pixels need no decoding, so they go to the device at once, even in a deferred load.
        if (t.form == PackImageForm::Raw) {
            slot.width = t.width;
            slot.height = t.height;
            slot.hasAlpha = 1;
            slot.pixels = copyBytes(t.data);
            devTextureSet(*s->device, i, t.width, t.height, slot.pixels, t.width, t.height, 1);
            if (s->companionTextures != 0)
                setCompanion(s, i, slot.pixels, t.width, t.height);
            // Must come after the upload and the companion, which both read the pixels. The value
            // 2 in stateFlags is set together with the release.
            if (s->keepTexturePixels == 0 || (slot.stateFlags & 2) != 0) {
                slot.stateFlags = int16_t(slot.stateFlags | 2);
                std::free(slot.pixels);
                slot.pixels = nullptr;
            }
            continue;
        }
        // A neutral grey while the image is still encoded; applyTrailing replaces it when the pack
        // has slot colours.
        slot.avgColour = 0xff707070u;
        // copy refers to the pointer inside the slot, so assigning to it stores the data there.
        // Any encoded form other than J2k goes to the PNG fields, with an encodedKind of 1.
        uint8_t*& copy = t.form == PackImageForm::J2k ? slot.encodedJ2k : slot.encodedPng;
        copy = copyBytes(t.data);
        (t.form == PackImageForm::J2k ? slot.encodedJ2kLength : slot.encodedPngLength) = int32_t(t.data.size());
        slot.encodedKind = t.form == PackImageForm::J2k ? 2 : 1;
        encoded.push_back(i);
    }
    // A slot named by two textures is in the list twice. Sorting and removing duplicates makes
    // sure it is decoded once, so two workers never write the same slot.
    std::sort(encoded.begin(), encoded.end());
    encoded.erase(std::unique(encoded.begin(), encoded.end()), encoded.end());
    if (deferred) {
        // Nothing is decoded yet. The slots keep their encoded copies and take their options as
        // state flags, ready for scenePackApply to begin the deferred uploads near its end.
        for (int32_t i : encoded)
            s->textureSlots[i].stateFlags = int16_t(s->textureSlotOptions[i]);
    } else {
        runDecodes(s, sceneTextureDecodeWorker, encoded, options);
        for (int32_t i : encoded)
            sceneUploadDecodedSlot(s, i, options);
    }
    // The changed value was meant for this step alone; setTextureSettings sets the final one
    // further on.
    s->keepTexturePixels = keep;
}

// Follows the same course as applyTextures, except that a raw bump in a deferred load is not
// uploaded here and keeps its pixels in the slot, and that the size is taken from the pack for
// encoded bumps too.
void applyBumps(SceneContext* s, ScenePackRecord& r, int32_t options)
{
    if ((options & SCENE_LOAD_NO_TEXTURES) != 0 || s->device == nullptr)
        return;
    const bool deferred = (options & SCENE_LOAD_DEFERRED_TEXTURES) != 0;
    const int32_t keep = s->keepTexturePixels;
    s->keepTexturePixels = s->packHeader.textureSettings != 0 ? 1 : 0;
    std::vector<int32_t> encoded;
    for (PackBump& b : r.bumps) {
        const int32_t i = b.slot;
        if (i < 0 || i >= SCENE_TEXTURE_SLOTS)
            continue;
        TextureSlot& bump = s->bumpSlots[i];
        sceneFreeBumpSlot(s, i);
        bump.inUse = 1;
        bump.width = b.width;
        bump.height = b.height;
        if (b.form == PackImageForm::Raw) {
            bump.pixels = copyBytes(b.data);
            if (!deferred)
                sceneUploadDecodedBump(s, i);
            continue;
        }
        uint8_t*& copy = b.form == PackImageForm::J2k ? bump.encodedJ2k : bump.encodedPng;
        copy = copyBytes(b.data);
        (b.form == PackImageForm::J2k ? bump.encodedJ2kLength : bump.encodedPngLength) = int32_t(b.data.size());
        encoded.push_back(i);
    }
    std::sort(encoded.begin(), encoded.end());
    encoded.erase(std::unique(encoded.begin(), encoded.end()), encoded.end());
    if (deferred) {
        for (int32_t i : encoded)
            s->bumpSlots[i].stateFlags = int16_t(s->bumpSlotOptions[i]);
    } else {
        runDecodes(s, sceneBumpDecodeWorker, encoded, options);
        for (int32_t i : encoded)
            sceneUploadDecodedBump(s, i);
    }
    s->keepTexturePixels = keep;
}

// Has to follow the textures and world objects: slot colours replace those set by applyTextures,
// and point data replaces the normals computed by finishMesh.
void applyTrailing(SceneContext* s, ScenePackRecord& r)
{
    if (!r.legacyBlock.empty()) {
        std::free(s->workBuffer);
        s->workBuffer = copyBytes(r.legacyBlock);
    }
    for (PackEmbeddedFile& file : r.embeddedFiles)
        sceneAddEmbeddedFile(s, file.name.c_str(), file.bytes.data(), int32_t(file.bytes.size()));
    if (r.hasSlotColours)
        for (size_t i = 0; i < r.slotColours.size() && i < size_t(SCENE_TEXTURE_SLOTS); ++i)
            s->textureSlots[i].avgColour = r.slotColours[i];
    if (r.hasPointData) {
        s->pointCloudSize = r.pointCloudSize;
        for (const PackPointData& entry : r.pointData) {
            MeshObject* m = entry.worldIndex >= 0 && entry.worldIndex < s->worldCount ? s->worldObjects[entry.worldIndex]
                                                                                      : nullptr;
            if (m == nullptr)
                continue;
            // Seven floats belong to a vertex, three for the normal and four for the colour. An
            // object with 100 vertices and 490 values gets its first 70 vertices filled.
            const size_t nv = std::min(size_t(m->vertexCount), entry.values.size() / 7);
            for (size_t v = 0; v < nv; ++v) {
                const float* f = entry.values.data() + v * 7;
                m->vertices[v].normal = Vec3{f[0], f[1], f[2]};
                m->vertices[v].colour = Vec4{f[3], f[4], f[5], f[6]};
            }
        }
    }
}

// Step 32: the dynamic-light settings, world bounds from the placed vertices, the added objects'
// holders, and the key arrays of rows the load did not fill.
void postStage(SceneContext* s)
{
    s->zonesOff = 0;
    s->zoneDepth = 2;
    for (int32_t i = 0; i < s->worldCount; ++i) {
        MeshObject* m = s->worldObjects[i];
        if (m == nullptr)
            continue;
        meshUpdateWorldCoords(m);
        float* b = m->worldBounds;
        // The box is stored as min and max for x, y and z in turn and starts at the object's
        // position, so it always contains that point. With the position at x = 5 and vertices from
        // 7 to 9, x runs from 5 to 9; a mesh without vertices gets a box of zero size.
        b[0] = b[1] = m->position.x;
        b[2] = b[3] = m->position.y;
        b[4] = b[5] = m->position.z;
        for (int32_t v = 0; v < m->vertexCount; ++v) {
            const Vec3& p = m->vertices[v].worldPosition;
            b[0] = std::min(b[0], p.x), b[1] = std::max(b[1], p.x);
            b[2] = std::min(b[2], p.y), b[3] = std::max(b[3], p.y);
            b[4] = std::min(b[4], p.z), b[5] = std::max(b[5], p.z);
        }
        meshRelinkFaceVertices(m);
    }
    {
        // The added objects come after the world loop, so they are looked up against world objects
        // whose placed vertices are up to date. The braces end the lookup scope with this loop.
        const SceneWorldLookupScope lookups(s);
        for (int32_t j = 0; j < s->addedCount; ++j) {
            MeshObject* m = s->addedObjects[j];
            if (m == nullptr)
                continue;
            meshRelinkFaceVertices(m);
            m->worldUnder = sceneFindWorldObjectAt(s, m->position);
        }
    }
    if (s->keyframes != nullptr) {
        KeyframeStore& k = *s->keyframes;
        KeyframeKeyArrays& a = k.keyArrays;
        // Rows beyond the loaded objects may still hold keys of an earlier scene, so they are
        // emptied.
        for (int32_t i = s->worldCount; i < KEYFRAME_SLOTS; ++i) {
            a.worldPosition[i] = {};
            a.worldRotation[i] = {};
            a.worldBoneKey[i] = {};
        }
        for (int32_t j = s->addedCount; j < KEYFRAME_SLOTS; ++j) {
            a.addedPosition[j] = {};
            a.addedRotation[j] = {};
            a.addedOrientation[j] = {};
            a.addedMorphKey[j] = {};
        }
    }
}

// Light maps are computed for a fixed shape, so a bone tree, nodes or morph keys rule an object
// out.
bool takesPartInLighting(SceneContext* s, int32_t i)
{
    const MeshObject* m = s->worldObjects[i];
    return m != nullptr && s->worldBoneTrees[i] == nullptr && s->worldNodeCount[i] == 0 && m->morphKeyCount == 0;
}

// Step 37: light maps computed now, one world object per lighting worker.
void lightAtLoad(SceneContext* s)
{
    // The size is held both behind lightmapSizeSet and in the scene, and the two must agree before
    // the default light maps are created.
    lightmapSizeSet(16);
    s->lightmapSize = 16;
    sceneCreateDefaultLightmaps(s);
    std::vector<int32_t> objects;
    bool sunVolumes = false;
    for (int32_t i = 0; i < s->worldCount; ++i) {
        if (!takesPartInLighting(s, i))
            continue;
        objects.push_back(i);
        sunVolumes = sunVolumes || s->worldObjects[i]->renderFlags0 == 2;
    }
    // The sun's occluders are built only when at least one object taking part has renderFlags0
    // equal to 2.
    if (sunVolumes)
        sceneBuildOccluders(s);
    const int32_t lights = s->device != nullptr ? std::min(s->device->lightCounter, SCENE_LIGHT_OCCLUDERS) : 0;
    for (int32_t l = 0; l < lights; ++l)
        sceneBuildLightOccluders(s, l, 1.0f, 1.0f);
    // Goes between building the occluders and starting the pool, because the lists made here take
    // their trees from the ones just built.
    sceneCopyOccludersForWorkers(s);
    // Preparation is finished for all the objects on the loading thread before any worker starts.
    for (int32_t i : objects)
        sceneLightPrepareObject(s, i);
    lightingPoolJob = sceneLightObject;
    lightingPoolRun(s, objects);
    lightingPoolJob = nullptr;
    sceneUploadObjectLightmaps(s);
    sceneFreeLightingCopies(s);
}

// Step 40: the world objects' buffers from their precalculated copies, then the added objects'.
void buildBuffers(SceneContext* s, int32_t options)
{
    for (int32_t i = 0; i < s->worldCount; ++i) {
        MeshObject* o = s->worldObjects[i];
        MeshObject* c = s->worldObjectsAltA[i];
        if (o != nullptr && c != nullptr) {
            // The clipped buffers below are built from the copy, so it needs the object's planes.
            std::memcpy(c->planes, o->planes, sizeof c->planes);
            c->planeCount = o->planeCount;
        }
    }
    if ((options & SCENE_LOAD_NO_BUILTIN_EFFECTS) == 0 && sceneHooks.effectsCreateBuiltIns != nullptr)
        sceneHooks.effectsCreateBuiltIns(s);
    // The planes and built-in effects are done by now; without a device, or with loadBuildsBuffers
    // at 0, no buffer is made and buffersActive stays as it is.
    if (s->loadBuildsBuffers == 0 || s->device == nullptr)
        return;
    RenderDevice& d = *s->device;
    const int32_t v = s->vertexFormatExtra != 0 ? 1 : 0;
    for (int32_t i = 0; i < s->worldCount; ++i) {
        MeshObject* o = s->worldObjects[i];
        if (o == nullptr)
            continue;
        // An object with a bone tree is built by its own function and skips the rest, so its
        // vertex colours, which carry the bone weights, are not whitened.
        if (s->worldBoneTrees[i] != nullptr) {
            sceneBuildWorldObjectBuffers(s, i);
            continue;
        }
        // A world object without a precalculated copy builds from a copy of itself.
        if (s->worldObjectsAltA[i] == nullptr)
            s->worldObjectsAltA[i] = meshClone(o);
        MeshObject* c = s->worldObjectsAltA[i];
        // The flat mesh is a throwaway clone: white vertices and zeroed face fields, so that faces
        // do not differ by them. It is inverted unless renderFlags0 is 0, and deleted as soon as
        // its buffer exists.
        if (s->flatShadowBuffers != 0 && o->morphKeyCount == 0) {
            MeshObject* flat = o->renderFlags0 == 0 ? meshClone(o) : meshCloneInverted(o);
            for (int32_t k = 0; k < flat->vertexCount; ++k)
                flat->vertices[k].colour = Vec4{1, 1, 1, 1};
            for (int32_t f = 0; f < flat->faceCount; ++f) {
                flat->faces[f].faceByte = 0;
                flat->faces[f].tag = 0;
            }
            sceneReleaseBuffer(s->worldShadowBuffers[i]);
            s->worldShadowBuffers[i] = devBuildMeshBuffer(d, flat, 0xa0008d);
            meshDelete(flat);
        }
        if (o->morphKeyCount > 0)
            sceneBuildMorphBuffers(s, i);
        for (int32_t k = 0; k < c->vertexCount; ++k)
            c->vertices[k].colour = Vec4{1, 1, 1, 1};
        // A morphing object has its buffers from sceneBuildMorphBuffers and gets no static ones.
        if (o->morphKeyCount > 0)
            continue;
        // The edge buffer may be the same buffer as the main one. Comparing first keeps it from
        // being released twice, and the comparison must come before worldBuffers is released.
        if (s->worldEdgeBuffers[i] != s->worldBuffers[i])
            sceneReleaseBuffer(s->worldEdgeBuffers[i]);
        s->worldEdgeBuffers[i] = nullptr;
        sceneReleaseBuffer(s->worldBuffers[i]);
        if (s->worldObjectLocked[i] != 0) {
            // Pack values: wrapping sums (only the low three bits survive the grouping below).
            for (int32_t f = 0; f < c->faceCount; ++f)
                c->faces[f].tag = int32_t(uint32_t(c->faces[f].tag) + 8u * uint32_t(c->faces[f].origin0));
            meshCalculateNormals(c, -1);
            for (int32_t f = 0; f < c->faceCount; ++f)
                c->faces[f].tag &= 7;
            // Built after the tags are masked back, since the mesh passed in must carry the
            // grouping tags and not the widened ones.
            s->worldBuffers[i] = devBuildMeshBuffer(d, c, 0x20008d);
            s->worldEdgeBuffers[i] = sceneBuildPlaneClippedBufferLocked(s, c, s->worldBuffers[i]);
        } else {
            // The extra vertex format adds two bits to the flags: 0x200687 becomes 0x24068f when v
            // is 1.
            s->worldBuffers[i] = devBuildMeshBuffer(d, c, 0x200687 + 8 * v + 0x40000 * v);
            s->worldEdgeBuffers[i] = sceneBuildPlaneClippedBuffer(s, c, s->worldBuffers[i]);
        }
    }
    // A separate pass after the buffers are built, because the builders above may still need the
    // face origins. Both copies and the object itself are cleared, and a missing mesh is passed
    // over.
    for (int32_t i = 0; i < s->worldCount; ++i) {
        if (s->worldBoneTrees[i] == nullptr)
            continue;
        for (MeshObject* m : {s->worldObjectsAltA[i], s->worldObjectsAltB[i], s->worldObjects[i]})
            for (int32_t f = 0; m != nullptr && f < m->faceCount; ++f)
                m->faces[f].origin0 = m->faces[f].origin1 = 0;
    }
    // Off just while the added objects are built here; it is switched on again right after.
    s->smoothAddedByMaterial = 0;
    {
        const SceneWorldLookupScope lookups(s);
        for (int32_t j = 0; j < s->addedCount; ++j)
            sceneBuildAddedBuffersEx(s, j, 0);
    }
    s->smoothAddedByMaterial = 1;
    s->buffersActive = 1;
}

// Must follow buildBuffers, since it drops the precalculated copies from which the buffers are
// made. It also unhides the world objects, whatever hidden value the pack gave them.
void settingsStage(SceneContext* s, int32_t options)
{
    for (int32_t i = 0; i < s->worldCount; ++i)
        if (s->worldObjects[i] != nullptr)
            s->worldObjects[i]->hidden = 0;
    if (s->packHeader.textureSettings != 0) {
        for (int32_t i = 0; i < s->worldCount; ++i) {
            if (s->worldObjects[i] != nullptr)
                s->worldObjects[i]->underwater = nameContains(s->worldObjects[i], "UNDERWATER") ? 1 : 0;
            sceneReleaseMesh(s->worldObjectsAltA[i]);
        }
    } else if ((options & SCENE_LOAD_DEFERRED_TEXTURES) == 0) {
        // Reached when the texture settings are 0 and the load is not deferred. In a deferred load
        // the slots are still waiting for their uploads, so nothing is released or marked.
        sceneReleaseLoadCopies(s);
        for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
            if (s->textureSlots[i].inUse != 0)
                s->textureSlots[i].stateFlags = int16_t(s->textureSlots[i].stateFlags | 2);
            if (s->bumpSlots[i].inUse != 0)
                s->bumpSlots[i].stateFlags = int16_t(s->bumpSlots[i].stateFlags | 2);
        }
    }
}

void setTextureSettings(SceneContext* s)
{
    // One byte holds two values, the low four bits and the high four: 0x21 gives keepTexturePixels
    // 1 and bumpSamplerMode 2.
    s->keepTexturePixels = s->packHeader.textureSettings & 15;
    s->bumpSamplerMode = s->packHeader.textureSettings >> 4;
}

}  // namespace

// Gives each occluder level its own list objects for the sun and for the first lights, up to
// SCENE_LIGHT_OCCLUDERS. Existing lists are released first, so a second call replaces them. A
// missing source list is simply skipped.
void sceneCopyOccludersForWorkers(SceneContext* s)
{
    const int32_t lights = s->device != nullptr ? std::min(s->device->lightCounter, SCENE_LIGHT_OCCLUDERS) : 0;
    for (int32_t w = 0; w < SCENE_OCCLUDER_LEVELS; ++w) {
        sceneReleaseBspList(s->occluderSets[w]);
        if (s->sunOccluders != nullptr) {
            s->occluderSets[w] = new BspList;
            bspListBorrowTrees(s->occluderSets[w], s->sunOccluders);
        }
        for (int32_t l = 0; l < lights; ++l) {
            sceneReleaseBspList(s->levelOccluders[w][l]);
            if (s->lightOccluders[l] == nullptr)
                continue;
            s->levelOccluders[w][l] = new BspList;
            bspListBorrowTrees(s->levelOccluders[w][l], s->lightOccluders[l]);
        }
    }
}

// Undoes sceneCopyOccludersForWorkers after the pool has finished. It walks the full light table
// of a level and not the current light count, so lists from a run with more lights are released
// too.
void sceneFreeLightingCopies(SceneContext* s)
{
    sceneFreeLightGeometry(s);
    for (int32_t w = 0; w < SCENE_OCCLUDER_LEVELS; ++w) {
        sceneReleaseBspList(s->occluderSets[w]);
        for (BspList*& list : s->levelOccluders[w])
            sceneReleaseBspList(list);
    }
}

void sceneReleaseEncodedCopies(SceneContext* s)
{
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        for (TextureSlot* slot : {&s->textureSlots[i], &s->bumpSlots[i]}) {
            if (slot->inUse == 0)
                continue;
            // A streamed slot keeps its encoded data. For the others the pointers and lengths are
            // cleared along with the free, so a later free of the slot finds null.
            if ((slot->stateFlags & TEXTURE_OPTION_STREAM) == 0) {
                std::free(slot->encodedPng);
                std::free(slot->encodedJ2k);
                slot->encodedPng = slot->encodedJ2k = nullptr;
                slot->encodedPngLength = slot->encodedJ2kLength = 0;
            }
            if (s->textureSwapMode == 0 && (slot->stateFlags & TEXTURE_OPTION_RELEASE) != 0) {
                std::free(slot->pixels);
                slot->pixels = nullptr;
            }
        }
        s->textureSlotAux[i] = s->bumpSlotAux[i] = nullptr;
        if (s->textureSwapMode == 555 && s->bumpSlots[i].inUse != 0)
            s->bumpSlots[i].inUse = 0;
    }
}

// Returns true in a data-only load, and otherwise when the pack has the geometry block and its
// light maps could be applied. A false result does not mean an unchanged scene: the old objects
// are gone and the new ones are in place, but without computed light maps, save or buffers.
bool scenePackApply(SceneContext* scene, ScenePackRecord& r, const char* path, int32_t options)
{
    std::lock_guard<std::recursive_mutex> lock(loadMutex);
    SceneContext* s = scene;
    sceneResetObjectJobs(s);
    copyText(s->scenePath, sizeof s->scenePath, path != nullptr ? path : "");
    // Decode threads of an earlier deferred load still own their slots.
    for (bool busy = true; busy;) {
        // Polls until no slot is marked as decoding. Freeing or refilling a slot earlier would
        // pull memory away from a running thread; atomic_ref is needed because those threads
        // change the marks.
        busy = false;
        for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS && !busy; ++i)
            busy = std::atomic_ref<int32_t>(s->slotDecodeInFlight[i]).load() != 0;
        if (busy)
            devSleep(5);
    }
    resetForLoad(s, options);
    imageRemapCurvesInit();

    s->packHeader = r.project.header;
    // A reference into the scene, so the header must be stored before it is used, and later
    // changes to packHeader show through h.
    const ScenePackHeader& h = s->packHeader;
    s->textureFlagsSwitch = h.textureSettings == 0 ? 1 : 0;
    const int32_t level = (options & SCENE_LOAD_LIGHTING_LEVEL_2) != 0 ? 2 : h.lightingLevel;
    s->lightingLevel = s->lightingLevelCopyA = s->lightingLevelCopyB = level;
    s->companionTextures = h.companionTextures;
    s->spareSetting = h.spareSetting;
    // Set before sceneFreeObjects, because that is the call that has to leave the lights in place.
    s->keepLightsOnce = (options & SCENE_LOAD_KEEP_LIGHTS) != 0 ? 1 : 0;
    sceneFreeObjects(s, h.texturesVersion != 0 ? 1 : 0);
    s->vertexFormatExtra = (options & SCENE_LOAD_VERTEX_FORMAT_EXTRA) != 0 ? 1 : h.vertexFormatExtra;
    // A scene whose mode is neither 0 nor 1 keeps it; the pack cannot change it then.
    if (s->plantShadowMode == 0 || s->plantShadowMode == 1)
        s->plantShadowMode = h.plantShadowMode;

    applyProjectBlocks(s, r);
    progress(s, "keyframes...", 0.0f);
    applyAnimation(s, r);
    applySettingsAndSun(s, r, options);
    progress(s, "vegetals...", 0.05f);
    applyPlants(s, r, options);
    progress(s, "world precalc...", 0.1f);
    // Reading the precalculated-geometry block (block 10) makes the result true.
    const bool hasGeometry = std::any_of(r.blocks.begin(), r.blocks.end(), [](const PackBlockSpan& b) { return b.number == 10; });
    bool result = hasGeometry;
    applyGeometry(s, r);
    progress(s, "lightmaps...", 0.15f);
    // The light maps are applied with the precalculated copies, so this follows applyGeometry. A
    // failure ends in a false result, but the remaining data is still loaded.
    if (!scenePackApplyLightmaps(s, r, s->worldObjectsAltA, int32_t(std::min(r.geometry.size(), size_t(SCENE_OBJECTS)))))
        result = false;
    progress(s, "world objects...", 0.2f);
    applyWorldObjects(s, r, hasGeometry);
    progress(s, "objects added...", 0.25f);
    applyAddedObjects(s, r, options);
    progress(s, "misc stuffs...", 0.3f);
    applyLights(s, r, options);
    applyBones(s, r);
    progress(s, "textures...", 0.35f);
    applyTextures(s, r, options);
    progress(s, "bump maps...", 0.5f);
    applyBumps(s, r, options);
    progress(s, "...", 0.65f);
    progress(s, "...", 0.65f);
    // A data-only load ends here: no trailing blocks, bounds, lighting, save or buffers. It
    // reports true even if the geometry block is missing.
    if ((options & SCENE_LOAD_DATA_ONLY) != 0) {
        setTextureSettings(s);
        return true;
    }
    applyTrailing(s, r);

    progress(s, "post...", 0.65f);
    postStage(s);
    progress(s, "compile needed shaders...", 0.7f);
    if ((options & SCENE_LOAD_NO_BUILTIN_EFFECTS) == 0 && sceneHooks.effectsCreateBuiltIns != nullptr)
        sceneHooks.effectsCreateBuiltIns(s);
    progress(s, "ligthing and shadows...", 0.75f);
    const bool deferred = (options & SCENE_LOAD_DEFERRED_TEXTURES) != 0;
    // Deferred slots still need their encoded data for the uploads to come, so it is kept for
    // them.
    if (!deferred && h.textureSettings != 0)
        sceneReleaseEncodedCopies(s);
    setTextureSettings(s);
    if (s->deferredTextures == 0) {
        const bool rawTextures = h.rawTextures != 0;
        // The pending uploads start at the end of the load: their decode threads own the slots
        // they decode, and the bump placeholders below still write the bump slots.
        if (deferred && (options & SCENE_LOAD_NO_TEXTURES) == 0 && !rawTextures)
            sceneBeginDeferredTextures(s, options, true);
        else
            s->deferredTextures = 0;
    }
    progress(s, "bounds, links...", 0.7f);
    // World coordinates come first, then bounds and links, then the light assignment, in that
    // order.
    for (int32_t i = 0; i < s->worldCount; ++i)
        if (s->worldObjects[i] != nullptr)
            meshUpdateWorldCoords(s->worldObjects[i]);
    sceneBuildBoundsAndLinks(s);
    sceneAssignLights(s, -1);
    if (result) {
        s->highQualityMode = 1;
        if (s->modelSettingA < 0)
            s->modelSettingA = 0;
        // Only for a pack whose header has no light map version; otherwise the maps applied above
        // stand.
        if (h.lightmapsVersion == 0)
            lightAtLoad(s);
        progress(s, "bump map void...", 0.8f);
        sceneFillBumpPlaceholders(s);
        // The save comes after the lighting, so computed maps exist by then, and before
        // settingsStage drops the precalculated copies. A failed write is logged and does not
        // change the result.
        if (s->savePath != nullptr) {
            ScenePackSaveRequest request;
            request.geometry = s->saveGeometry != 0;
            request.j2k = s->saveJ2k;
            request.packLightmaps = s->savePackLightmaps != 0;
            request.flags = s->saveFlags;
            std::string error;
            if (!scenePackWrite(s, s->savePath, request, &error))
                devLog(error.c_str());
            // The atlas pixels are dropped only after the write has had its chance to read them.
            if (s->device != nullptr)
                devAtlasFreePixels(*s->device);
        }
        progress(s, "vertex buffer creations...", 0.9f);
        buildBuffers(s, options);
    }
    progress(s, "settings...", 1.0f);
    settingsStage(s, options);
    setTextureSettings(s);
    for (int32_t i = 0; i < s->worldCount; ++i)
        if (s->worldObjects[i] != nullptr)
            s->worldObjects[i]->visited = 1;
    for (int32_t j = 0; j < s->addedCount; ++j)
        if (s->addedObjects[j] != nullptr)
            s->addedObjects[j]->visited = 1;
    // Word 1 leaves the first step to the frames.
    if (s->deferredTextures != 0 && deferredUploadStart == 0)
        sceneUploadPendingTextures(s);
    return result;
}

namespace {

// The parse and apply of scenePackLoad; `toSave` keeps the texture copies through the load.
bool loadPack(SceneContext* scene, const char* path, int32_t options, std::string* refusal, bool toSave)
{
    // Held over the parse as well, which may read from the process-wide memory source.
    // scenePackApply locks it again on the same thread, hence the recursive mutex.
    std::lock_guard<std::recursive_mutex> lock(loadMutex);
    ScenePackRecord record;
    std::string error;
    const bool parsed = scenePackParse(path, &record, &error);
    // Cleared whether or not the parse succeeded, so the next load does not read this one's memory
    // block.
    scenePackSetMemorySource(nullptr, 0);
    // Filled by the parse alone. When the apply step returns false, the text is empty although the
    // load failed.
    if (refusal != nullptr)
        *refusal = parsed ? std::string() : error;
    if (!parsed) {
        devLog(error.c_str());
        return false;
    }
    const uint8_t setting = record.project.header.textureSettings;
    // Sets the lowest bit for the time of the load, so that steps testing textureSettings see a
    // nonzero value: 0x20 becomes 0x21. The high four bits, and with them bumpSamplerMode, do not
    // change.
    if (toSave) record.project.header.textureSettings = uint8_t(setting | 1);
    const bool applied = scenePackApply(scene, record, path, options);
    // Puts the pack's own setting back, even after a failed apply, so a later save writes the
    // original value and not the forced bit.
    if (toSave) {
        scene->packHeader.textureSettings = setting;
        scene->keepTexturePixels = setting & 15;
    }
    if (applied) scene->sceneLoaded = 1;
    return applied;
}

}  // namespace

bool scenePackLoad(SceneContext* scene, const char* path, int32_t options, std::string* refusal)
{
    return loadPack(scene, path, options, refusal, false);
}

bool scenePackLoadToSave(SceneContext* scene, const char* path, int32_t options, std::string* refusal)
{
    return loadPack(scene, path, options, refusal, true);
}

// Builds both models of plant i, then either shares the result of an equal earlier plant or
// generates a new one. Plants must be built in rising order, since a plant is compared with the
// models of those before it.
void scenePlantBuild(SceneContext* s, int32_t i, int32_t& generated)
{
    const ScenePlantBuildHooks& h = scenePlantBuildHooks;
    if (h.create == nullptr || s->plantRecords == nullptr || i < 0 || i >= s->plantRecordCount || i >= SCENE_OBJECTS)
        return;
    const PackPlant& plant = s->plantRecords[i];
    VegetalModel*(&models)[2] = s->plantModels[i];
    for (VegetalModel*& model : models)
        model = h.create(s, plant, s->plantsFlag != 0);
    int32_t match = -1;
    // The loop does not stop at a match, so the last equal plant wins: if plant 3 equals plants 0
    // and 2, it shares with 2.
    for (int32_t j = 0; j < i && h.paramsEqual != nullptr; ++j)
        if (h.paramsEqual(models[0], plant, s->plantModels[j][0], s->plantRecords[j]))
            match = j;
    if (match >= 0 && h.share != nullptr) {
        h.share(models[0], plant, s->plantModels[match][0]);
        h.share(models[1], plant, s->plantModels[match][1]);
        return;
    }
    if (h.generate != nullptr) {
        // Both models get the same number and differ in the last argument. The first three
        // generated plants get 0, 3 and 6; a plant that shares returns above and uses up no
        // number.
        h.generate(models[0], plant, 3 * generated, 0);
        h.generate(models[1], plant, 3 * generated, 1);
    }
    ++generated;
}
