/*
 * Manages the life of a scene record: allocation, construction with defaults, clearing between
 * programs and the release of what it owns. sceneConstruct must run on a record before use and may
 * run again on the same one; its `constructed` mark decides whether zero-valued tables have to be
 * rewritten. Clearing works in two steps, a release of resources and then resetSceneBookkeeping,
 * which forgets the pointers, and both are steered by the record's clean flags. Renderer work is
 * reached through sceneHooks, whose entries may be null. Secondary scenes can share effects and
 * probe resources with another scene instead of owning them.
 */
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "device/device_utils.h"
#include "device/draw/draw_selection.h"
#include "foundation/wrap_int.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "mesh/tolerances.h"
#include "scene/objects/object_tables.h"
#include "scene/pack/pack_lightmaps.h"
#include "scene/scene_hooks.h"
#include "scene/scene_run_state.h"

SceneContext mainScene;
SceneContext* currentScene = &mainScene;

namespace {

// Replaces the list head only. sceneConstruct frees the nodes of the object and secondary-scene
// lists before coming here.
template <class T>
void emptyList(LinkedList<T>& list)
{
    list = LinkedList<T>{};
}

void resetLightTables(SceneContext* s)
{
    for (int32_t l = 0; l < SCENE_LIGHTS; ++l) {
        s->lightFalloff[l] = 0.042f;
        s->lightValues[l] = 0;
    }
}

// The range is tested before the cast because converting an out-of-range float to uint8_t is
// undefined. 0.9 gives 229, 1.2 gives 255, and a negative value or NaN gives 0.
uint8_t channel(float value)
{
    const float v = 255.0f * value;
    return v >= 255.0f ? 255 : v > 0 ? uint8_t(v) : 0;  // the integer part, kept to a byte
}

}  // namespace

void sceneFreeLightGeometry(SceneContext* s)
{
    for (MeshBuilder*& g : s->lightGeometry)
        sceneReleaseBuilder(g);
}


// The parentheses matter: they zero the record, and sceneConstruct reads `constructed` to tell a
// new record from a used one. The caller owns the result and has to construct it.
SceneContext* sceneAllocate() { return new SceneContext(); }

void sceneResetPlantThresholds(SceneContext* scene)
{
    // The three tolerances are process-wide, not part of the scene, so constructing any scene
    // resets them for all scenes.
    toleranceFine.store(1e-5f);
    toleranceMedium.store(0.001f);
    toleranceCoarse.store(0.01f);
    scene->finePrecision = 0;
}

void sceneClearEffectRegistry(SceneContext* scene)
{
    // Emptied by a clear, a run start or a load, the table would otherwise be the last to know the
    // script's effects.
    if (sceneHooks.releaseScriptEffects != nullptr)
        sceneHooks.releaseScriptEffects(scene);
    // The pointers are dropped only after the hook has run, since the hook receives the scene and
    // may still need the table. Nothing is released in this loop itself.
    for (EffectBuffer*& effect : scene->registeredEffects)
        effect = nullptr;
    scene->registeredEffectCount = 0;
}

void sceneResetObjectJobs(SceneContext* scene)
{
    // On a record under first construction the flags are still zero, so they are not written and
    // their pages stay untouched.
    if (scene->constructed != 0) {
        for (std::atomic<uint8_t>& flag : scene->objectJobInFlight)
            flag.store(0);
    }
    scene->objectJobCount = 0;
    // One more than the processor count: 8 processors give 9.
    scene->objectJobYieldEvery = devProcessorCount() + 1;
}

namespace {

// `fresh`: the record was never constructed, so its tables still hold their storage's zeros; only
// the non-zero defaults are written, which keeps the pages of an unused scene untouched.
void resetSceneBookkeeping(SceneContext* s, bool fresh)
{
    // Occluder lists are released here, unlike the pointers further down, which are only set to
    // null.
    for (BspList*& list : s->lightOccluders)
        sceneReleaseBspList(list);
    sceneReleaseBspList(s->sunOccluders);
    s->modelSettingA = -1;
    s->modelSettingB = -1;
    s->frameDrawCount = 0;
    // Dropped without a release, so a mesh or buffer the scene still owns has to be freed before
    // this call.
    s->voxelMesh = nullptr;
    s->voxelBuffer = nullptr;
    s->waterVoxelPhysics = nullptr;
    std::fill(std::begin(s->visibilityLevels), std::end(s->visibilityLevels), 15);
    std::fill(std::begin(s->modelSettingALevels), std::end(s->modelSettingALevels), 0.0f);
    std::fill(std::begin(s->scriptSettingLevels), std::end(s->scriptSettingLevels), uint8_t(0));
    s->sceneId = 0;
    if (!fresh)
        std::fill(std::begin(s->objectSphereCache), std::end(s->objectSphereCache), ObjectSphere{});
    // Only what the reset released is forgotten: a flag other than 1 (SceneClean given neither 0 nor 1)
    // keeps its category, as the release did.
    if (s->cleanWorld == 1)
        s->worldCount = 0;
    if (s->cleanAdded == 1)
        s->addedCount = 0;
    s->cloneCount = 0;
    sceneClearEffectRegistry(s);
    // The early return skips the tables that a fresh record already holds as zeros. The
    // added-object flag is the exception, because its default is 6.
    if (fresh) {
        // A fresh record's texture slots were set up by the construction just before.
        for (int32_t i = 0; s->cleanAdded == 1 && i < SCENE_OBJECTS; ++i)
            s->addedObjectFlag[i] = 6;
        return;
    }
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->occlusionRecordsA[i].state = 0;
        s->occlusionRecordsB[i].state = 0;
    }
    std::memset(s->registeredEffectNames, 0, sizeof s->registeredEffectNames);
    std::fill(std::begin(s->materialContexts), std::end(s->materialContexts), nullptr);
    // The slot counters are cleared even when the textures themselves are kept.
    sceneClearSlotStates(s);
    if (s->cleanTextures == 1) {
        for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
            for (TextureSlot* slot : {&s->textureSlots[i], &s->bumpSlots[i]}) {
                // With a swap mode other than 0 the slot keeps its pixel pointer, while the other
                // image pointers are still forgotten.
                if (s->textureSwapMode == 0)
                    slot->pixels = nullptr;
                slot->lowDetail = nullptr;
                slot->encodedPng = nullptr;
                slot->encodedJ2k = nullptr;
                slot->remapped = nullptr;
                slot->preparedNormals = nullptr;
                slot->inUse = 0;
                slot->remapReady = 0;
                slot->fullDetail = 1;
                slot->stateFlags = 0;
            }
            s->textureSlotAux[i] = nullptr;
            s->bumpSlotAux[i] = nullptr;
        }
    }
    // One pass over all object slots, with each group tied to its own clean flag. Impostors and
    // merged lit buffers hang on no flag and are forgotten on every non-fresh reset.
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->propImpostors[i] = nullptr;
        if (s->cleanAdded == 1) {
            for (AddedPlacement*& placement : s->addedPlacements[i])
                placement = nullptr;
            s->addedBuffers[i] = nullptr;
            s->addedEdgeBuffers[i] = nullptr;  // released with the added objects, so forgotten with them
            s->addedMorphBuffers[i] = nullptr;
            s->addedDiffuseBuffers[i] = nullptr;
            s->addedObjects[i] = nullptr;
            s->addedObjectFlag[i] = 6;
        }
        if (s->cleanWorld == 1) {
            s->worldBoneTrees[i] = nullptr;
            s->worldBoneTreeBorrowed[i] = 0;
            s->savedBoneTrees[i] = nullptr;
            s->worldNodes[i] = nullptr;
            s->worldNodeCount[i] = 0;
            s->worldObjects[i] = nullptr;
            s->worldObjectsAltA[i] = nullptr;
            s->worldObjectsAltB[i] = nullptr;
            s->worldEnvPhysics[i] = nullptr;
            s->worldObjPhysics[i] = nullptr;
            s->addedEnvPhysics[i] = nullptr;
            s->worldBuffers[i] = nullptr;
            s->worldShadowBuffers[i] = nullptr;
            s->worldEdgeBuffers[i] = nullptr;
            s->worldBuffers4[i] = nullptr;
            s->worldPointBuffers[i] = nullptr;
        }
        s->mergedLitBuffers[i] = nullptr;
        // Merged buffers and their data follow the vegetation flag, not the world or added one, so
        // they survive a reset that keeps vegetation.
        if (s->cleanVegetation == 1) {
            s->mergedBuffers[i] = nullptr;
            s->mergedData[i] = nullptr;
        }
    }
}

}  // namespace

void sceneResetBookkeeping(SceneContext* scene)
{
    // Passes false so that all tables are rewritten; the shortcut for fresh records is reached
    // only from sceneConstruct.
    resetSceneBookkeeping(scene, false);
}

SceneContext* sceneConstruct(SceneContext* scene)
{
    SceneContext* s = scene;
    // A record never constructed holds only zeros (static storage, or sceneAllocate's
    // value-initialisation): its zero tables are not written again, so the megabytes of per-object
    // tables an empty program never uses stay untouched pages.
    const bool fresh = s->constructed == 0;
    // Nodes are freed while the list heads still point to them; emptying the heads first would
    // lose them.
    listFreeAllNodes(s->objectNodeList);
    listFreeAllNodes(s->secondaryScenes);
    sceneClearEmbeddedFiles(s->embeddedFiles);  // a scene made again (the main one, at each start) keeps none
    emptyList(s->objectNodeList);
    emptyList(s->secondaryScenes);
    emptyList(s->embeddedFiles);
    emptyList(s->occluderEdges);

    // made() tells whether this table has storage yet. Asking first keeps a scene without clones
    // from having its slots set up.
    for (int32_t n = 0; s->cloneSlots.made() && n < SCENE_CLONE_SLOTS; ++n)
        propImpostorInit(&s->cloneSlots[n]);
    clonesResetAll(s);
    std::fill(std::begin(s->effectReplacements), std::end(s->effectReplacements), -1);
    for (int32_t n = 0; !fresh && n < SCENE_OBJECT_LINKS; ++n) {
        s->objectLinks[n].kind = 0;
        s->objectLinks[n].count = 0;
    }
    s->objectLinkCount = 0;
    // In a flat 4x4 matrix the indices 0, 5, 10 and 15 are the diagonal, so this writes the
    // identity.
    for (int32_t k = 0; k < 16; ++k)
        s->baseMatrix[k] = k % 5 == 0 ? 1.0f : 0.0f;
    mat4Identity(s->viewTransform);
    mat4Identity(s->sceneView);
    s->runWord = 2;

    // Defaults other than zero are written for fresh records too. A new per-object field with such
    // a default belongs in this loop.
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->objectFlagsA[i] = 1;
        s->objectFlagsB[i] = 1;
        s->addedAnimMode[i] = 1;
        s->worldAnimMode[i] = 1;
        s->worldObjectLocked[i] = 1;
        s->addedPhysicsEnv[i] = -666;
        s->physicsLink[i] = -1;
        s->envCollisionFunction[i] = -1;
        s->envFollowObject[i] = -1;
        s->objectCollides[i] = 1;
        s->textureCollides[i] = 1;
    }
    // Zero defaults only, skipped for a fresh record. A field added here must have zero as its
    // starting value, or a first construction would leave it wrong.
    for (int32_t i = 0; !fresh && i < SCENE_OBJECTS; ++i) {
        s->occlusionRecordsA[i].state = 0;
        s->occlusionRecordsB[i].state = 0;
        s->worldMethods[i] = nullptr;
        s->addedMethods[i] = nullptr;
        s->worldTags[i] = 0;
        s->addedTags[i] = 0;
        s->propImpostors[i] = nullptr;
        s->objectFlagsC[i] = 0;
        s->objectFlagsD[i] = 0;
        s->mergedData[i] = nullptr;
        s->mergedFlags[i] = 0;
        s->physicsStepA[i] = 0;
        s->physicsStepB[i] = 0;
        s->envCollisionMesh[i] = nullptr;
        s->envStepAccumulator[i] = 0.0f;
        s->envKeyTime[i] = 0.0f;
        s->envThreadedStep[i] = nullptr;
        if (s->envRetiredMeshes.made())
            s->envRetiredMeshes[i] = LinkedList<MeshObject*>{};
        s->addedCollisionSlot[i] = 0;
        s->physicsWideA[i] = 0;
        s->physicsWideB[i] = 0;
    }
    // Both slot tables are initialised even when fresh, and resetSceneBookkeeping relies on that
    // when it returns early.
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        textureSlotInit(s->textureSlots[i]);
        textureSlotInit(s->bumpSlots[i]);
        s->slotAlphaOverride[i] = 100;
        if (!fresh) {
            s->textureSlotAux[i] = nullptr;
            s->bumpSlotAux[i] = nullptr;
            s->slotDecodeInFlight[i] = 0;
            s->slotPendingRequests[i][0] = s->slotPendingRequests[i][1] = 0;
        }
    }

    s->detailFactor = 0.04f;
    std::fill(std::begin(s->visibilityLevels), std::end(s->visibilityLevels), 15);
    const float underwater[4] = {0.35f, 0.35f, 0.8f, 0};
    std::copy(underwater, underwater + 4, s->underwaterColour);
    std::copy(SCENE_DEFAULT_COLOUR, SCENE_DEFAULT_COLOUR + 4, s->sceneColour);
    std::copy(SCENE_DEFAULT_COLOUR, SCENE_DEFAULT_COLOUR + 4, s->sceneColour2);
    s->dayLightColour[0] = 1.0f;
    s->dayLightColour[1] = 1.0f;
    s->dayLightColour[2] = 0.9f;
    s->sunDirection = Vec3{1.2f, 1.0f, -1.3f};
    // The vector above has length about 2.03, so the stored direction is roughly (0.59, 0.49,
    // -0.64).
    vec3Normalize(s->sunDirection);
    s->lightMargin = 12.0f;
    s->boneMarkerSize = 0.3f;
    s->lightmapSize = lightmapSize.load();
    s->targetCodeA = 27;
    s->targetCodeB = 35;
    s->enviroEachDraw = 1;
    s->bumpMapsEnabled = 1;
    // Must be set before resetSceneBookkeeping runs below: it reads these flags, and the zeros of
    // a fresh record would make it skip the added-object defaults.
    s->cleanWorld = s->cleanAdded = s->cleanLights = s->cleanVegetation = s->cleanTextures = 1;
    s->plantShadowMode = 0;
    // Plant shadow textures follow the emittance range (2944 + 448 slots).
    s->plantShadowTextureBase = 3392;
    s->envPrecalcTexture = -1;
    s->cleanEmbeddedFiles = 1;
    s->worldDataFlag = 1;
    s->cameraX = 0;
    s->cameraY = -512;
    s->cameraZoom = 500000.0f;
    s->modelSettingA = s->modelSettingB = -1;
    s->enviroTexture = -1;
    s->environmentTarget = 50038;
    s->environmentTargetTexture = -666;
    // A square-root curve from 0 to 50 that rises fastest at the low end: entry 64 is already
    // about 25, entry 255 is 50.
    for (int32_t i = 0; i < 256; ++i)
        s->heightCurve[i] = 50.0f * std::sqrt(float(i) / 255.0f);
    s->lightDrawMargin = 4.0f;
    s->flatShadowBuffers = 1;
    s->loadBuildsBuffers = 1;
    s->clonePassStage = -1;
    s->zfarDistance = s->zfarShadowDistance = s->zfarThirdDistance = 10000.0f;
    s->particleDrawFar = 10000.0f;
    s->stencilShadowMode = 1;
    s->plantsFlag = 1;
    mat4Identity(s->lightMatrix);
    s->secondaryClassA = s->secondaryClassB = -1;
    // The same default, (0, 10, 0), as the global multiVector has.
    s->multiVector[0] = s->multiVector[2] = 0.0f;
    s->multiVector[1] = 10.0f;
    s->lightmapCounter = 0;
    s->dayLightScale = 1.0f;
    s->isSecondary = 0;
    std::fill(std::begin(s->shadowMapDirty), std::end(s->shadowMapDirty), 1);
    const float water[12] = {0.05f, 0.01f, 0.03f, 0.015f, 8.0f, 1.0f, 5.0f, 5.0f, 3.0f, 2.0f, 1.0f, 10.0f};
    std::copy(water, water + 12, s->waterValues);
    s->dayLightEnabled = 1;
    s->glow = 0;
    s->staticLightingLevel = -1;
    resetLightTables(s);
    s->currentClone = -1;
    s->reflectionOcclusion = 1.0f;
    s->clipping = 1.0f;
    s->sameShaderForLod = 1;
    s->pointCloudSize = 100;
    s->smoothAddedByMaterial = 1;
    // Lights not made yet are in their first state already.
    for (int32_t l = 0; s->sceneLights.made() && l < SCENE_LIGHTS; ++l)
        lightSlotReset(s->sceneLights[l]);

    // A second construction frees the earlier buffer; on a fresh record the pointer is null and
    // delete[] does nothing. The new bytes are not initialised, so they have to be written before
    // they are read.
    delete[] s->lightmapWorkBuffer;
    s->lightmapWorkBuffer = new uint8_t[SCENE_LIGHTMAP_WORK_BYTES];

    if (sceneHooks.effectsClearSlots != nullptr)
        sceneHooks.effectsClearSlots(s);
    if (sceneHooks.devHookTablesInit != nullptr)
        sceneHooks.devHookTablesInit(s);
    sceneResetPlantThresholds(s);
    // Comes after the texture slots and clean flags have been set, since it depends on both.
    resetSceneBookkeeping(s, fresh);
    // A record being constructed holds no effects of its own yet: the table is only emptied.
    std::fill(std::begin(s->registeredEffects), std::end(s->registeredEffects), nullptr);
    s->registeredEffectCount = 0;
    // Still sees the old value of `constructed`, which is why that mark is set only at the end.
    sceneResetObjectJobs(s);
    s->sceneText[0] = 0;
    s->occlusionAggressive = 1;
    s->shadowMapOneSize = s->shadowMapFourtySize = -1;
    s->lightDrawThreshold = 4.9f;
    s->lightPassEnabled = 1;
    s->forcedShadowMapDistance = -1.0f;
    s->shadowMapSurfaceBase = -9;
    s->reflectionEffectMode = 1;
    s->reflectionsWithDynamicLights = 1;
    s->waterAspect = {1.0f, 1.0f, 1.0f};
    s->waterLevel = -666.0f;
    s->renderOptionWord = 1;
    std::fill(std::begin(s->navigationMasks), std::end(s->navigationMasks), 15);
    s->lodDistance = -1.0f;
    s->clonesEnabled = 1;
    s->drawClonesInShadows = s->drawClonesInShadowsFourty = 1;
    s->drawClonesInReflections = s->selfShadowedClones = 0;
    s->drawObject = -1;
    s->shadowMapObject = -1;
    std::fill(std::begin(s->faceMapDirty), std::end(s->faceMapDirty), 1);
    std::fill(std::begin(s->lightFaceMapDirty), std::end(s->lightFaceMapDirty), 1);
    s->fourtyAngle = 135.0f;
    s->fourtyAspect = 1.0f;
    s->shadowOnlyObject = -1;
    s->lightingLevelOverride = -1;
    s->onlyShadowsHonoured = 1;
    s->dynamicLightsOn = 1;
    s->zoneDepth = 2;
    s->waterDetailPair[0] = SCENE_DETAIL_LEVEL1_A;  // the reflection surface's texture and target
    s->waterDetailPair[1] = SCENE_DETAIL_LEVEL1_B;
    // Set last: from here on, another construction rewrites the zero tables as well.
    s->constructed = 1;
    return s;
}

// Empties a constructed scene but leaves settings such as colours, sun and water values as they
// are. What happens to each category depends on the clean flags, which the caller sets beforehand.
void sceneClear(SceneContext* scene)
{
    SceneContext* s = scene;
    s->modelSettingA = s->modelSettingB = -1;
    s->frameDrawCount = 0;
    std::fill(std::begin(s->visibilityLevels), std::end(s->visibilityLevels), 15);
    std::fill(std::begin(s->modelSettingALevels), std::end(s->modelSettingALevels), 0.0f);
    std::fill(std::begin(s->scriptSettingLevels), std::end(s->scriptSettingLevels), uint8_t(0));
    s->sceneId = 0;
    sceneDetachClones(s);
    sceneFreeLightGeometry(s);
    std::free(s->workBuffer);
    // Set to null so that a second clear frees nothing twice.
    s->workBuffer = nullptr;
    std::memset(s->sceneText, 0, sizeof s->sceneText);
    // The release has to precede the bookkeeping, which sets the same pointers to null; in the
    // other order they would be lost before they could be freed.
    sceneResetTables(s);
    sceneResetBookkeeping(s);
    // Locked is the starting state that construction gives each world slot, restored only when the
    // world objects really went.
    if (s->cleanWorld == 1)
        std::fill(std::begin(s->worldObjectLocked), std::end(s->worldObjectLocked), uint8_t(1));
    resetLightTables(s);
    s->isSecondary = 0;
}

void sceneDestroyExtras(SceneContext* scene)
{
    SceneContext* s = scene;
    // Borrowed probe buffers and meshes belong to another scene, so they are not released here;
    // the pointers are still dropped below in both cases.
    if (s->probeBorrowed == 0) {
        for (EffectBuffer*& buffer : s->probeFaceBuffers)
            sceneReleaseBuffer(buffer);
        for (MeshObject*& mesh : s->probeFaceMeshes)
            sceneReleaseMesh(mesh);
        sceneReleaseBuffer(s->probeEffect);
    }
    std::fill(std::begin(s->probeFaceBuffers), std::end(s->probeFaceBuffers), nullptr);
    std::fill(std::begin(s->probeFaceMeshes), std::end(s->probeFaceMeshes), nullptr);
    s->probeEffect = nullptr;
    sceneFreeLightGeometry(s);
    delete[] s->lightmapWorkBuffer;
    s->lightmapWorkBuffer = nullptr;
    // These texts are released with free, whereas the work buffer and draw list use delete[]. Code
    // that fills them has to allocate to match.
    for (char*& text : s->scriptTexts) {
        std::free(text);
        text = nullptr;
    }
    std::free(s->projectImage);
    s->projectImage = nullptr;
    s->projectImageSize = 0;
    // Both pointers may name the same mesh. Dropping one first keeps that mesh from being released
    // twice.
    if (s->waterVoxelPhysics == s->voxelMesh)
        s->waterVoxelPhysics = nullptr;
    sceneReleaseMesh(s->voxelMesh);
    sceneReleaseBuffer(s->voxelBuffer);
    sceneReleaseMesh(s->waterVoxelPhysics);
    sceneFreeRunObjects(s);
    sceneFreeRunExtras(s);
    delete[] s->drawList;
    s->drawList = nullptr;
    // Goes through the whole array, not just mirrorPlaneCount entries, so object lists left in
    // planes beyond the count are freed too.
    for (MirrorPlane& m : s->mirrorPlanes)
        listFreeAllNodes(m.objects);
    s->mirrorPlaneCount = 0;
    // The draw-hook tables the construction made (a secondary scene's go with its record).
    for (DrawHookTable*& table : s->drawHookTables) {
        delete table;
        table = nullptr;
    }
}

void sceneShareBuiltinEffects(SceneContext* destination, const SceneContext* source)
{
    // Only pointers are copied, so both scenes use the same effects. The scene-render and spot-map
    // slots are left out, and the destination keeps what it has there.
    for (int32_t i = 0; i < BUILTIN_EFFECT_SLOTS; ++i)
        if (i != BUILTIN_SLOT_SCENE_RENDER && i != BUILTIN_SLOT_SPOT_MAP)
            destination->builtinEffects[i] = source->builtinEffects[i];
}

void sceneBorrowProbeResources(SceneContext* destination, const SceneContext* source)
{
    // Overwrites the destination's pointers without releasing them, so it should hold no probe
    // resources of its own. The source must outlive this use.
    for (int i = 0; i < 4; ++i) {
        destination->probeFaceBuffers[i] = source->probeFaceBuffers[i];
        destination->probeFaceMeshes[i] = source->probeFaceMeshes[i];
    }
    destination->probeEffect = source->probeEffect;
    // This mark makes sceneDestroyExtras drop the pointers instead of releasing the source's
    // resources.
    destination->probeBorrowed = 1;
}

void sceneReleaseRenderer(SceneContext* scene)
{
    if (sceneHooks.effectsDeleteBuiltIns != nullptr)
        sceneHooks.effectsDeleteBuiltIns(scene);
    // The atlas belongs to the device, so freeing it affects every scene drawn with that device.
    if (scene->device != nullptr)
        devAtlasFree(*scene->device);
}

int32_t sceneCleanKeeping(SceneContext* scene, int32_t world, int32_t added, int32_t vegetation, int32_t textures,
                          int32_t lights)
{
    // Turns "keep" into "clean": 1 becomes 0 and 0 becomes 1. Another value such as 2 gives -1,
    // which the == 1 tests treat as keep. wrapSub is there for extreme script values, where a
    // plain subtraction would overflow.
    scene->cleanWorld = wrapSub(1, world);
    scene->cleanAdded = wrapSub(1, added);
    scene->cleanVegetation = wrapSub(1, vegetation);
    scene->cleanTextures = wrapSub(1, textures);
    scene->cleanLights = wrapSub(1, lights);
    sceneClear(scene);
    scene->sceneLoaded = 0;
    // Back to 1 so that the next plain sceneClear removes everything again. sceneClear reads the
    // flags, so this cannot move above it.
    scene->cleanWorld = scene->cleanAdded = scene->cleanVegetation = scene->cleanTextures = scene->cleanLights = 1;
    return 1;
}

void sceneCreateDefaultLightmaps(SceneContext* scene)
{
    SceneContext* s = scene;
    // Counts the eight default entries made below, and is set even when there is no device to hold
    // them.
    scene->lightmapCounter = 8;
    if (s->device == nullptr)
        return;
    RenderDevice& device = *s->device;
    // At least one texel, so a size of zero or less still gives a map with something to upload. A
    // size of 128 needs 65536 bytes.
    const int32_t n = s->lightmapSize > 0 ? s->lightmapSize : 1;
    std::vector<uint8_t> map(size_t(n) * size_t(n) * 4);
    const char* owner = devTextureOwner(device);
    // Textures made from here on carry no owner; the caller's owner is put back at the end, so
    // this function must not return in between.
    devSetTextureOwner(device, nullptr);
    sceneResetLightmapAtlas(s);
    const float* c = s->sceneColour;
    const float* c2 = s->sceneColour2;
    const float* u = s->underwaterColour;
    // Seven allocations, for entries 1 to 7. Entry 0 is uploaded below without one made here, so
    // it relies on the atlas reset just before.
    for (int k = 1; k < 8; ++k)
        devAtlasAllocUnit(device);
    // Entry 0 is the scene colour, entry 1 that colour multiplied by the underwater colour, entry
    // 3 the second scene colour. The last four are zero in every channel, alpha included.
    const uint8_t entries[8][4] = {
        {channel(c[0]), channel(c[1]), channel(c[2]), 255},
        {channel(c[0] * u[0]), channel(c[1] * u[1]), channel(c[2] * u[2]), 255},
        {127, 127, 0, 255},
        {channel(c2[0]), channel(c2[1]), channel(c2[2]), 255},
        {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    };
    for (int32_t e = 0; e < 8; ++e) {
        // Each map is one flat colour: the same four bytes are repeated for every texel.
        for (size_t t = 0; t < map.size(); t += 4)
            std::memcpy(&map[t], entries[e], 4);
        devAtlasUpload(device, e, map.data());
    }
    devSetTextureOwner(device, owner);
}

void sceneClearSlotStates(SceneContext* scene)
{
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        // The counters are stored one by one rather than wiped as a block of memory, and whatever
        // they held is discarded.
        scene->slotCountersA[i].store(0);
        scene->slotCountersB[i].store(0);
        scene->slotCountersC[i].store(0);
    }
}
