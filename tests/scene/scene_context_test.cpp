/*
 * Checks the life of a scene record: what construction sets, how embedded files are found, how
 * fallback lightmaps are made, how a second scene shares resources and what cleaning releases.
 * Scenes are held by owning pointers, and freed effect buffers are recorded by address, so a test
 * can count the releases. A scene may point at things the test itself owns, such as a device or
 * effects on the stack; those pointers are cleared before the scene goes.
 */
#include "scene/scene_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "device/device_utils.h"
#include "device/lights/atlas_grid.h"
#include "device/lights/light_map_atlas.h"
#include "device/textures/texture_slots.h"
#include "mesh/mesh_swap.h"
#include "scene/pack/embedded_files.h"
#include "scene_fixtures.h"

namespace {

// Texture slots are checked one by one, while the large tables are sampled, often at their last
// entry (8191, 16383, 1023), so that a fill which stops short is noticed. ASSERT inside the loop
// ends the test at the first bad slot instead of reporting the same failure for each one.
TEST_F(SceneTest, ConstructionDefaults)
{
    ScenePtr scene = makeScene();
    SceneContext& s = *scene;
    EXPECT_EQ(s.worldCount, 0);
    EXPECT_EQ(s.addedCount, 0);
    EXPECT_EQ(s.lightCount, 0);
    for (int i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        ASSERT_EQ(s.textureSlots[i].inUse, 0);
        ASSERT_EQ(s.bumpSlots[i].alphaPercent, 100);
        ASSERT_EQ(s.textureSlots[i].fullDetail, 1);
        ASSERT_EQ(s.slotAlphaOverride[i], 100);
    }
    EXPECT_NEAR(vec3Length(s.sunDirection), 1.0f, 1e-6);
    EXPECT_EQ(s.sceneText[0], 0);
    EXPECT_FLOAT_EQ(s.sceneColour2[0], 0.1f);
    EXPECT_FLOAT_EQ(s.heightCurve[255], 50.0f);
    EXPECT_FLOAT_EQ(s.lightFalloff[1023], 0.042f);
    // One sum covers the five keep-or-clean flags: with flags of 0 or 1 it reaches 5 only when all
    // of them are set.
    EXPECT_EQ(s.cleanWorld + s.cleanAdded + s.cleanLights + s.cleanVegetation + s.cleanTextures, 5);
    EXPECT_EQ(s.plantShadowMode, 0);
    EXPECT_EQ(s.objectFlagsC[100], 0);
    EXPECT_EQ(s.worldAnimMode[100], 1);
    EXPECT_EQ(s.addedAnimMode[100], 1);
    EXPECT_EQ(s.worldObjectLocked[8191], 1);
    EXPECT_EQ(s.addedPhysicsEnv[7], -666);
    EXPECT_EQ(s.cloneSlots[16383].source, -1);
    EXPECT_EQ(s.cloneSlots[0].visible, 1);
    EXPECT_FLOAT_EQ(s.cloneSlots[0].height, 1.5f);
    // Element 15 is the last on the diagonal of a 4 x 4 matrix, so 1 here tells an identity matrix
    // from one that was merely zeroed.
    EXPECT_FLOAT_EQ(s.cloneSlots[0].worldMatrix[15], 1.0f);
    EXPECT_EQ(s.cloneCount, 0);
    EXPECT_EQ(s.modelSettingA, -1);
    EXPECT_EQ(s.visibilityLevels[3], 15);
    EXPECT_NE(s.lightmapWorkBuffer, nullptr);
    // The expected value depends on the machine, so it is computed from the processor count and
    // not written as a number.
    EXPECT_EQ(s.objectJobYieldEvery, devProcessorCount() + 1);
    EXPECT_EQ(s.embeddedFiles.first, nullptr);
    EXPECT_FLOAT_EQ(s.cameraZoom, 500000.0f);
    EXPECT_FLOAT_EQ(s.waterValues[11], 10.0f);
    EXPECT_EQ(s.sceneLights[1023].flag, 1);
    EXPECT_EQ(s.sceneLights[0].castsShadows, 1);
    EXPECT_EQ(s.addedObjectFlag[8191], 6);
    EXPECT_EQ(s.objectCollides[5], 1);
    EXPECT_EQ(s.envCollisionFunction[5], -1);
}

// A fresh record keeps its zero tables as they are; one constructed again must still get them all
// back, whatever the run before left in them.
TEST_F(SceneTest, ConstructingAUsedRecordAgainRestoresEveryDefault)
{
    ScenePtr scene = makeScene();
    SceneContext& s = *scene;
    // The scene's own address serves as a non-null pointer of the right type; the test compares it
    // and does not follow it.
    auto* stale = reinterpret_cast<MethodRef*>(&s);
    // First, inner and last index, so a reset that covers just part of a table fails. The values
    // written differ from the defaults, for example 0 in objectFlagsA, whose default is 1. The
    // loop after construction must visit the same indices.
    for (int i : {0, 4000, SCENE_OBJECTS - 1}) {
        s.worldMethods[i] = stale;
        s.worldTags[i] = 9;
        s.objectFlagsA[i] = 0;
        s.objectFlagsC[i] = 9;
        s.occlusionRecordsA[i].state = 3;
        s.physicsWideB[i] = 9;
        s.envFollowObject[i] = 12;
        s.addedObjectFlag[i] = 2;
        s.objectSphereCache[2 * i].computed = 1;
    }
    s.sceneLights[700].flag = 0;
    s.sceneLights[700].inUse = 1;
    s.objectLinks[SCENE_OBJECT_LINKS - 1].count = 5;
    // This points into the scene record and not at a heap block of its own, so construction has to
    // overwrite the entry without freeing it.
    s.textureSlotAux[SCENE_TEXTURE_SLOTS - 1] = reinterpret_cast<uint8_t*>(&s);
    s.slotPendingRequests[3][1] = 4;
    s.objectJobInFlight[SCENE_OBJECT_JOBS - 1].store(1);
    s.envRetiredMeshes[8].count = 0;
    s.envRetiredMeshes[8].cursorIndex = 4;
    // Constructs in place, on memory that scene still owns, so the reference s stays valid for the
    // checks below.
    sceneConstruct(&s);
    for (int i : {0, 4000, SCENE_OBJECTS - 1}) {
        EXPECT_EQ(s.worldMethods[i], nullptr) << i;
        EXPECT_EQ(s.worldTags[i], 0) << i;
        EXPECT_EQ(s.objectFlagsA[i], 1) << i;
        EXPECT_EQ(s.objectFlagsC[i], 0) << i;
        EXPECT_EQ(s.occlusionRecordsA[i].state, 0) << i;
        EXPECT_EQ(s.physicsWideB[i], 0) << i;
        EXPECT_EQ(s.envFollowObject[i], -1) << i;
        EXPECT_EQ(s.addedObjectFlag[i], 6) << i;
        EXPECT_EQ(s.objectSphereCache[2 * i].computed, 0) << i;
    }
    EXPECT_EQ(s.sceneLights[700].flag, 1);
    EXPECT_EQ(s.sceneLights[700].inUse, 0);
    EXPECT_EQ(s.objectLinks[SCENE_OBJECT_LINKS - 1].count, 0);
    EXPECT_EQ(s.textureSlotAux[SCENE_TEXTURE_SLOTS - 1], nullptr);
    EXPECT_EQ(s.slotPendingRequests[3][1], 0);
    EXPECT_EQ(s.objectJobInFlight[SCENE_OBJECT_JOBS - 1].load(), 0);
    EXPECT_EQ(s.envRetiredMeshes[8].cursorIndex, -1);
}

// A stored path is reduced to the part after its last slash or backslash, but a separator in first
// place stays: "a/b\c.txt" is found as "c.txt", "\x" only as "\x". The searched name is not
// reduced, so "dir/inc.h" finds nothing. Case and full length must match, and an empty name finds
// nothing.
TEST_F(SceneTest, EmbeddedFilesAreFoundByBaseName)
{
    ScenePtr scene = makeScene();
    const uint8_t byte = 1;
    EmbeddedFile* c = sceneAddEmbeddedFile(scene.get(), "a/b\\c.txt", &byte, 1);
    EmbeddedFile* x = sceneAddEmbeddedFile(scene.get(), "\\x", &byte, 1);
    EmbeddedFile* inc = sceneAddEmbeddedFile(scene.get(), "dir/inc.h", &byte, 1);
    // Shares the base name c.txt with the first file; the search must return the one added first.
    EmbeddedFile* again = sceneAddEmbeddedFile(scene.get(), "other/c.txt", &byte, 1);
    (void)again;
    struct Case {
        const char* name;
        EmbeddedFile* want;
    };
    const Case cases[] = {
        {"c.txt", c},       {"\\x", x},       {"x", nullptr},      {"inc.h", inc},
        {"dir/inc.h", nullptr}, {"C.TXT", nullptr}, {"c.tx", nullptr}, {"", nullptr},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(sceneFindEmbeddedFile(scene.get(), k.name), k.want) << k.name;
        // A search also moves the list's cursor to the node it found. A miss must reset it to
        // null: the search for "x" follows a hit, so a cursor left over from that hit would show.
        if (k.want != nullptr)
            EXPECT_EQ(scene->embeddedFiles.cursorNode->value, k.want) << k.name;
        else
            EXPECT_EQ(scene->embeddedFiles.cursorNode, nullptr) << k.name;
    }
    EXPECT_STREQ(pathBaseName("dir/"), "");
    EXPECT_STREQ(pathBaseName("/file"), "/file");
    sceneClearEmbeddedFiles(scene->embeddedFiles);
    EXPECT_EQ(sceneFindEmbeddedFile(scene.get(), "c.txt"), nullptr);
    EXPECT_EQ(scene->embeddedFiles.count, 0);
}

// The device is made after the base set-up and dropped before the base tear-down, so it lives
// entirely within the base fixture's state.
class DefaultLightmaps : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        device = makeRecordedDevice();
    }
    void TearDown() override
    {
        lightmapSize = 16;
        dropRecordedDevice(device);
        SceneTest::TearDown();
    }
    std::unique_ptr<RenderDevice> device;
};

TEST_F(DefaultLightmaps, EightFallbackEntriesOnTheAtlas)
{
    ScenePtr scene = makeScene();
    scene->device = device.get();
    scene->lightmapSize = 16;
    const float colour[4] = {0.5f, 0.25f, 1.0f, 1.0f};
    std::memcpy(scene->sceneColour, colour, sizeof colour);
    // Only the first component is raised, so entry 3 must begin with 255 while its next two stay
    // at 25. Components are scaled by 255 and lose their fraction: 0.5 gives 127 and 0.25 gives
    // 63.
    scene->sceneColour2[0] = 1.0f;
    static const char owner[] = "project";
    devSetTextureOwner(*device, owner);
    devAtlasAllocUnit(*device);  // an entry of an earlier set goes
    sceneCreateDefaultLightmaps(scene.get());
    EXPECT_EQ(scene->lightmapCounter, 8);
    // The owner set before the call must be in force again afterwards, whatever owner the call
    // uses for its own entries.
    EXPECT_EQ(devTextureOwner(*device), owner);
    ASSERT_EQ(device->atlasList->count, 8);
    // Entry 0 from sceneColour, 1 under water, 2 fixed, 3 from sceneColour2, 4 to 7 transparent.
    const uint8_t want[8][4] = {{127, 63, 255, 255}, {44, 22, 204, 255}, {127, 127, 0, 255}, {255, 25, 25, 255},
                                {0, 0, 0, 0},        {0, 0, 0, 0},       {0, 0, 0, 0},       {0, 0, 0, 0}};
    for (int32_t e = 0; e < 8; ++e) {
        const AtlasEntry* entry = devAtlasEntry(*device->atlasList, e);
        ASSERT_NE(entry->pixels, nullptr) << e;
        // Cell sizes count quarters of the 16 texel edge: a 4 x 4 cell has 16 * 16 = 256 texels, a
        // 2 x 4 cell 128. Multiplying before dividing matters, because 1 / 4 in integers would be
        // 0.
        const int32_t texels = 16 * entry->cellWidth / 4 * 16 * entry->cellHeight / 4;
        for (int32_t t = 0; t < texels; ++t)
            ASSERT_EQ(std::memcmp(entry->pixels + 4 * t, want[e], 4), 0) << "entry " << e << " texel " << t;
    }
    // The fixture owns the device and drops it in TearDown; the scene, released at the end of this
    // body, must not still point at it.
    scene->device = nullptr;
}

// Borrowing copies the pointers and sets probeBorrowed. Destroying the borrower's extras then just
// clears its pointers, while destroying the owner's frees each buffer exactly once.
TEST_F(SceneTest, BorrowedProbeResourcesStayWithTheirOwner)
{
    ScenePtr main = makeScene();
    EffectBuffer* face = new EffectBuffer;
    EffectBuffer* probe = new EffectBuffer;
    MeshObject* faceMesh = mesh();
    main->probeFaceBuffers[2] = face;
    main->probeEffect = probe;
    main->probeFaceMeshes[1] = faceMesh;
    {
        // The inner block makes the secondary scene's own release happen before the checks on
        // freed buffers, so that release is tested too.
        ScenePtr secondary = makeScene();
        sceneBorrowProbeResources(secondary.get(), main.get());
        EXPECT_EQ(secondary->probeBorrowed, 1);
        EXPECT_EQ(secondary->probeFaceMeshes[1], faceMesh);
        sceneDestroyExtras(secondary.get());
        EXPECT_EQ(secondary->probeEffect, nullptr);
        EXPECT_EQ(secondary->probeFaceBuffers[2], nullptr);
    }
    EXPECT_TRUE(freedBuffers().empty());
    EXPECT_EQ(main->probeFaceBuffers[2], face);
    EXPECT_EQ(main->probeFaceMeshes[1], faceMesh);
    sceneDestroyExtras(main.get());
    EXPECT_EQ(freedCount(face), 1);
    EXPECT_EQ(freedCount(probe), 1);
    EXPECT_EQ(main->probeFaceMeshes[1], nullptr);
}

TEST_F(SceneTest, SharingBuiltinEffectsLeavesEachScenesOwnSlots)
{
    ScenePtr main = makeScene(), secondary = makeScene();
    EffectBuffer effects[BUILTIN_EFFECT_SLOTS];
    EffectBuffer own[2];
    for (int32_t i = 0; i < BUILTIN_EFFECT_SLOTS; ++i) main->builtinEffects[i] = &effects[i];
    secondary->builtinEffects[BUILTIN_SLOT_SCENE_RENDER] = &own[0];
    secondary->builtinEffects[BUILTIN_SLOT_SPOT_MAP] = &own[1];
    sceneShareBuiltinEffects(secondary.get(), main.get());
    for (int32_t i = 0; i < BUILTIN_EFFECT_SLOTS; ++i) {
        if (i == BUILTIN_SLOT_SCENE_RENDER || i == BUILTIN_SLOT_SPOT_MAP) continue;
        ASSERT_EQ(secondary->builtinEffects[i], &effects[i]) << i;
    }
    EXPECT_EQ(secondary->builtinEffects[BUILTIN_SLOT_SCENE_RENDER], &own[0]);
    EXPECT_EQ(secondary->builtinEffects[BUILTIN_SLOT_SPOT_MAP], &own[1]);
    // The effects are stack objects declared after the scenes, so they are destroyed first.
    // Without clearing both tables the scenes would be released while still pointing at dead
    // effects.
    std::memset(main->builtinEffects, 0, sizeof main->builtinEffects);
    std::memset(secondary->builtinEffects, 0, sizeof secondary->builtinEffects);
}

// Runs the four combinations of keeping world and added objects. Keeping just the world, {1, 0},
// must leave worldCount at 1 with its buffer unfreed and bring addedCount to 0. The scene text is
// emptied in each case.
TEST_F(SceneTest, SceneCleanKeepsWhatItIsToldAndRestoresTheFlags)
{
    struct Case {
        int32_t world, added;
    };
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{1, 1}, Case{0, 0}}) {
        freedBuffers().clear();  // the previous scene's release may have used this address
        ScenePtr scene = makeScene();
        MeshObject* world = mesh();
        MeshObject* added = mesh();
        EffectBuffer* buffer = new EffectBuffer;
        scene->worldObjects[0] = world;
        scene->worldBuffers[0] = buffer;
        scene->worldCount = 1;
        scene->addedObjects[0] = added;
        scene->addedCount = 1;
        scene->lightCount = 3;
        std::strcpy(scene->sceneText, "text");
        sceneCleanKeeping(scene.get(), c.world, c.added, 0, 0, 1);
        EXPECT_EQ(scene->worldObjects[0] == world, c.world == 1);
        // Each scene starts with one object of either kind, so the keep flag is also the count
        // expected afterwards.
        EXPECT_EQ(scene->worldCount, c.world);
        EXPECT_EQ(freedCount(buffer), c.world == 1 ? 0 : 1);
        EXPECT_EQ(scene->addedObjects[0] == added, c.added == 1);
        EXPECT_EQ(scene->addedCount, c.added);
        EXPECT_EQ(scene->lightCount, 3);  // lights kept
        EXPECT_EQ(scene->sceneText[0], 0);
        // The flags must be back at their default of 1 each, or the next clean would inherit this
        // call's choices.
        EXPECT_EQ(scene->cleanWorld + scene->cleanAdded + scene->cleanVegetation + scene->cleanTextures +
                      scene->cleanLights,
                  5);
    }
}

TEST_F(SceneTest, ClearEmptiesTexturesWithPixelsEvenWhileSwapping)
{
    ScenePtr scene = makeScene();
    scene->textureSwapMode = 1;
    // The references are read again after the clear, which works because the slots stay in place
    // and just their contents are reset. The buffers belong to the scene from here on; the test
    // does not free them.
    TextureSlot& slot = scene->textureSlots[5];
    slot.inUse = 1;
    slot.pixels = static_cast<uint8_t*>(std::malloc(64));
    slot.encodedPng = static_cast<uint8_t*>(std::malloc(8));
    TextureSlot& bump = scene->bumpSlots[5];
    bump.inUse = 1;
    bump.encodedPng = static_cast<uint8_t*>(std::malloc(8));
    sceneClear(scene.get());
    EXPECT_EQ(slot.inUse, 0);
    EXPECT_EQ(slot.pixels, nullptr);  // freed: leak checks would report otherwise
    EXPECT_EQ(bump.encodedPng, nullptr);
}

}  // namespace
