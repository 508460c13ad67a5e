#include "scene/pack/scene_pack_load.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "device/lights/atlas_grid.h"
#include "device/textures/texture_slots.h"
#include "mesh/mesh_swap.h"
#include "../pack_fixtures.h"
#include "player/frame/keyframe_store.h"
#include "scene/bones/bone_tree.h"
#include "scene/pack/embedded_files.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/pack/scene_pack_write.h"
#include "scene/scene_image_hooks.h"
#include "scene/secondary/secondary_build.h"
#include "scene/textures/slot_uploads.h"
#include "../scene_fixtures.h"

namespace {

std::vector<uint8_t> packBytes(const ScenePackRecord& r, int32_t flags, bool geometry)
{
    ScenePackSaveOptions options;
    options.flags = flags;
    options.geometry = geometry;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(scenePackRecordBytes(r, options, &bytes, &error)) << error;
    return bytes;
}

class PackLoad : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        // The loads build real buffers: the device frees what they hold.
        sceneHooks.devBufferFree = nullptr;
        dir = std::filesystem::temp_directory_path() /
              ("pack_load_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        lightmapSize = 16;
        DeviceSceneTest::TearDown();
    }
    std::string file(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    int32_t atlasEntries() const
    {
        int32_t n = 0;
        for (ListNode<AtlasEntry>* e = device->atlasList->first; e != nullptr; e = e->next)
            ++n;
        return n;
    }
    int32_t worldBuffers() const
    {
        int32_t n = 0;
        for (EffectBuffer* b : scene->worldBuffers)
            n += b != nullptr;
        return n;
    }
    std::filesystem::path dir;
};

TEST_F(PackLoad, FullPackIsAppliedBlockByBlock)
{
    ScenePackRecord r = fullRecord(false);
    const std::string path = file("full.yub", packBytes(r, 0, true));
    std::string refusal = "unset";
    EXPECT_TRUE(scenePackLoad(scene.get(), path.c_str(), 0, &refusal));
    EXPECT_EQ(refusal, "");
    SceneContext& s = *scene;
    EXPECT_STREQ(s.scenePath, path.c_str());
    EXPECT_STREQ(s.sceneText, "scene text");
    EXPECT_STREQ(s.scriptTexts[2], "third");
    ASSERT_EQ(s.worldCount, 2);
    ASSERT_EQ(s.addedCount, 2);
    EXPECT_STREQ(s.worldObjects[0]->name, "wall");
    EXPECT_EQ(s.worldObjects[0]->secondTexture, 5);
    EXPECT_EQ(s.worldObjects[0]->renderFlags0, 2);
    EXPECT_EQ(s.worldObjects[0]->hidden, 0);  // shown once loaded
    EXPECT_EQ(s.worldObjects[0]->visited, 1);
    EXPECT_STREQ(s.addedObjects[0]->text, "glow=1");
    EXPECT_EQ(s.addedObjects[0]->envMapped, 1);
    ASSERT_NE(s.addedPlacements[0][2], nullptr);
    EXPECT_FLOAT_EQ(s.addedPlacements[0][2]->scaling.z, 9.0f);
    ASSERT_NE(s.addedObjects[0]->extraMesh, nullptr);
    EXPECT_EQ(s.addedObjects[0]->extraMesh->objectStatus, 1);
    EXPECT_EQ(s.addedObjects[1]->morphKeyCount, 2);
    EXPECT_EQ(s.worldObjects[0]->morphKeyCount, 2);
    EXPECT_FLOAT_EQ(s.worldObjects[0]->vertices[0].position.x, 0.25f);  // key 0 is the shape
    ASSERT_NE(s.worldBoneTrees[0], nullptr);
    EXPECT_EQ(s.worldObjects[0]->boneSetting1, 11);
    ASSERT_EQ(s.worldNodeCount[0], 2);
    EXPECT_EQ(s.worldNodes[0][0]->childCount, 1);
    EXPECT_EQ(s.worldNodes[0][0]->children[0], s.worldNodes[0][1]);
    EXPECT_EQ(s.worldObjects[0]->vertices[2].blendIndices[0], 2);
    EXPECT_FLOAT_EQ(s.worldObjects[0]->vertices[2].colour.y, 0.25f);
    EXPECT_EQ(s.sceneId, 77);
    EXPECT_EQ(s.plantCount, 1);
    EXPECT_EQ(s.plantRecords[0].buildValue, 99);
    // Lights: the device's slots, disabled for the nearest-light search, and the scene's copy.
    EXPECT_EQ(s.lightCount, 2);
    EXPECT_EQ(device->lightCounter, 2);
    EXPECT_FLOAT_EQ(device->lights[1].position.x, 8.0f);
    EXPECT_EQ(device->lights[1].inUse, 0);
    EXPECT_EQ(s.sceneLights[1].flag, 1);
    EXPECT_FLOAT_EQ(s.lightFalloff[1], 0.5f);
    EXPECT_EQ(s.lightValues[0], 3);
    // The raw texture went up at once, its bump with it; other slots got no placeholder.
    EXPECT_EQ(s.textureSlots[7].inUse, 1);
    EXPECT_TRUE(devTextureExists(*device, 7));
    EXPECT_EQ(s.bumpSlots[7].inUse, 1);
    ASSERT_NE(sceneFindEmbeddedFile(&s, "data.bin"), nullptr);
    EXPECT_EQ(sceneFindEmbeddedFile(&s, "data.bin")->size, 3000);
    // Point data replaced the cloud's normals and colours.
    EXPECT_FLOAT_EQ(s.worldObjects[1]->vertices[1].colour.w, 13.0f / 4);
    EXPECT_EQ(s.highQualityMode, 1);
    EXPECT_EQ(s.animSettings[4], 2.0f);
    EXPECT_EQ(s.keyframes->lastKey, 1);
}

TEST_F(PackLoad, MissingOrRefusedPackChangesNothing)
{
    ScenePackRecord r = fullRecord(false);
    const std::vector<uint8_t> good = packBytes(r, 0, true);
    const std::string path = file("good.yub", good);
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), 0));
    const int32_t atlas = atlasEntries();
    std::vector<uint8_t> lights(sizeof device->lights);
    std::memcpy(lights.data(), device->lights, lights.size());
    const MeshObject* wall = scene->worldObjects[0];
    ScenePackRecord parsed;
    std::string error;
    ASSERT_TRUE(scenePackParseMemory(good.data(), good.size(), "good.yub", &parsed, &error));

    std::vector<std::string> bad = {(dir / "missing.yub").string()};
    // Cut inside every block that has a length: the parse refuses each before anything changes.
    for (const PackBlockSpan& block : parsed.blocks)
        if (block.bytes > 8 && block.number < 25)
            bad.push_back(file(("cut" + std::to_string(block.number) + ".yub").c_str(),
                               std::vector<uint8_t>(good.begin(), good.begin() + int64_t(block.offset + block.bytes / 2))));
    // A count far beyond the data: the world-object count of the per-object form.
    for (const PackBlockSpan& block : parsed.blocks)
        if (block.number == 12) {
            std::vector<uint8_t> big = good;
            const int32_t count = 1 << 20;
            std::memcpy(&big[block.offset], &count, 4);
            bad.push_back(file("count.yub", big));
        }
    for (const std::string& p : bad) {
        std::string refusal;
        EXPECT_FALSE(scenePackLoad(scene.get(), p.c_str(), 0, &refusal)) << p;
        EXPECT_NE(refusal, "") << p;
        EXPECT_STREQ(scene->scenePath, path.c_str());
        EXPECT_EQ(scene->worldCount, 2);
        EXPECT_EQ(scene->worldObjects[0], wall);
        EXPECT_EQ(scene->textureSlots[7].inUse, 1);
        EXPECT_TRUE(devTextureExists(*device, 7));
        EXPECT_EQ(atlasEntries(), atlas);
        EXPECT_EQ(std::memcmp(lights.data(), device->lights, lights.size()), 0) << p;
    }
}

TEST_F(PackLoad, WithoutGeometryTheResultIsFalseAndNothingIsBuilt)
{
    ScenePackRecord r = fullRecord(false);
    r.bumps.clear();  // slot 7's texture has no bump of its own
    const std::string path = file("plain.yub", packBytes(r, 0, false));
    std::string refusal;
    EXPECT_FALSE(scenePackLoad(scene.get(), path.c_str(), 0, &refusal));
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(scene->worldCount, 2);
    EXPECT_EQ(worldBuffers(), 0);
    EXPECT_EQ(scene->worldShadowBuffers[1], nullptr);
    EXPECT_EQ(scene->buffersActive, 0);
    EXPECT_EQ(scene->highQualityMode, 0);
    // An empty light-map block: false too, and the header copy forgets both versions.
    r.lightmaps.clear();
    const std::string empty = file("empty_maps.yub", packBytes(r, 0, true));
    EXPECT_FALSE(scenePackLoad(scene.get(), empty.c_str(), 0, &refusal));
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(scene->packHeader.geometryVersion, 0);
    EXPECT_EQ(scene->packHeader.lightmapsVersion, 0);
    EXPECT_EQ(worldBuffers(), 0);
    // No placeholder bump for the texture without one.
    int32_t bumps = 0;
    for (const TextureSlot& bump : scene->bumpSlots)
        bumps += bump.inUse != 0;
    EXPECT_EQ(bumps, 0);
}

TEST_F(PackLoad, PrecalculatedObjectsGetTheirBuffers)
{
    ScenePackRecord r = fullRecord(false);
    r.boneTrees.clear();
    r.nodeLists.clear();
    r.worldMorphKeys.clear();
    r.boneWeights.clear();
    r.bumps.clear();
    const std::string path = file("b.yub", packBytes(r, 0, true));
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), 0));
    ASSERT_NE(scene->worldBuffers[0], nullptr);
    // Objects added from now on get their buffers at once.
    EXPECT_EQ(scene->buffersActive, 1);
    // The object has a plane with faces above it: the edge slot holds that part's own buffer.
    EXPECT_NE(scene->worldEdgeBuffers[0], nullptr);
    EXPECT_NE(scene->worldEdgeBuffers[0], scene->worldBuffers[0]);
    EXPECT_NE(scene->worldShadowBuffers[0], nullptr);
    // The texture without a bump got the flat placeholder.
    EXPECT_EQ(scene->bumpSlots[7].inUse, 1);
    EXPECT_EQ(scene->bumpSlots[7].width, 16);
}

TEST_F(PackLoad, OptionsKeepWhatTheySay)
{
    ScenePackRecord r = fullRecord(false);
    r.sun.sceneColour[0] = 0.5f;
    const std::string path = file("o.yub", packBytes(r, 0, true));
    // Kept lights: the scene's lights and the device's slots stay, the block is dropped.
    scene->lightCount = 1;
    device->lightCounter = 1;
    device->lights[0].position = Vec3{7, 7, 7};
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), SCENE_LOAD_KEEP_LIGHTS));
    EXPECT_EQ(scene->lightCount, 1);
    EXPECT_EQ(device->lightCounter, 1);
    EXPECT_FLOAT_EQ(device->lights[0].position.x, 7.0f);
    EXPECT_EQ(scene->keepLightsOnce, 0);  // once only
    // A secondary scene: lights in its own table only; kept colours; no textures read.
    scene->sceneColour[0] = 0.25f;
    device->lightCounter = 0;
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(),
                              SCENE_LOAD_SECONDARY | SCENE_LOAD_KEEP_AMBIENT | SCENE_LOAD_NO_TEXTURES));
    EXPECT_EQ(scene->isSecondary, 1);
    EXPECT_EQ(scene->lightCount, 2);
    EXPECT_FLOAT_EQ(scene->sceneLights[1].position.x, 8.0f);
    EXPECT_EQ(device->lightCounter, 0);
    EXPECT_FLOAT_EQ(scene->sceneColour[0], 0.25f);
    EXPECT_EQ(scene->textureSlots[7].inUse, 0);
    // Lighting level 2 asked for; the header's otherwise.
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), SCENE_LOAD_LIGHTING_LEVEL_2));
    EXPECT_EQ(scene->lightingLevel, 2);
    EXPECT_EQ(scene->lightingLevelCopyB, 2);
    EXPECT_FLOAT_EQ(scene->sceneColour[0], 0.5f);
    // Data only: the load ends after the bump maps, without embedded files or buffers.
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), SCENE_LOAD_DATA_ONLY));
    EXPECT_EQ(sceneFindEmbeddedFile(scene.get(), "inc.h"), nullptr);
    EXPECT_EQ(worldBuffers(), 0);
}

TEST_F(PackLoad, WithoutLightMapsTheWorldIsLitDuringTheLoad)
{
    ScenePackRecord r = fullRecord(false);
    r.boneTrees.clear();
    r.nodeLists.clear();
    r.worldMorphKeys.clear();
    r.boneWeights.clear();
    r.worldObjectLocked.assign(8192, 0);
    const std::string path = file("lit.yub", packBytes(r, SCENE_PACK_SAVE_NO_LIGHTMAPS, true));
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), 0));
    EXPECT_EQ(scene->lightmapSize, 16);
    // The wall's patches took light maps after the eight defaults, and they went up to the atlas.
    EXPECT_GT(scene->lightmapCounter, 8);
    EXPECT_EQ(atlasEntries(), scene->lightmapCounter);
    EXPECT_EQ(scene->worldObjects[0]->lightmaps.count, 0);
}

TEST_F(PackLoad, ProgressTextsInOrder)
{
    static std::vector<std::string> seen;
    seen.clear();
    scene->loadProgress = [](const char* text, float) { seen.push_back(text); };
    const std::string path = file("p.yub", packBytes(fullRecord(false), 0, true));
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), 0));
    const std::vector<std::string> want = {"keyframes...", "vegetals...", "world precalc...", "lightmaps...",
                                           "world objects...", "objects added...", "misc stuffs...", "textures...",
                                           "bump maps...", "...", "...", "post...", "compile needed shaders...",
                                           "ligthing and shadows...", "bounds, links...", "bump map void...",
                                           "vertex buffer creations...", "settings..."};
    EXPECT_EQ(seen, want);
}

// Plants whose descriptions are equal share the latest earlier match; generated ones step the level
// offset by 3.
struct PlantLog {
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> l;
        return l;
    }
};

TEST_F(PackLoad, EqualPlantsShareTheLatestMatch)
{
    ScenePackRecord r = fullRecord(false);
    r.plants.clear();
    for (int32_t kind : {1, 2, 1, 1}) {
        PackPlant p;
        p.kind = kind;
        r.plants.push_back(p);
    }
    const std::string path = file("plants.yub", packBytes(r, 0, true));
    PlantLog::lines().clear();
    static int32_t made = 0;
    made = 0;
    scenePlantBuildHooks.create = [](SceneContext*, const PackPlant&, bool) {
        return reinterpret_cast<VegetalModel*>(intptr_t(++made));
    };
    scenePlantBuildHooks.paramsEqual = [](VegetalModel*, const PackPlant& a, VegetalModel*, const PackPlant& b) {
        return a.kind == b.kind;
    };
    scenePlantBuildHooks.share = [](VegetalModel* m, const PackPlant&, VegetalModel* other) {
        PlantLog::lines().push_back("share " + std::to_string(intptr_t(m)) + "<" + std::to_string(intptr_t(other)));
    };
    scenePlantBuildHooks.generate = [](VegetalModel* m, const PackPlant&, int32_t offset, int32_t set) {
        PlantLog::lines().push_back("gen " + std::to_string(intptr_t(m)) + " " + std::to_string(offset) + " " +
                                    std::to_string(set));
    };
    scenePackLoad(scene.get(), path.c_str(), 0);
    scenePlantBuildHooks = ScenePlantBuildHooks{};
    // The test's models are not real: forget them before the scene frees its plants.
    for (auto& pair : scene->plantModels)
        pair[0] = pair[1] = nullptr;
    const std::vector<std::string> want = {"gen 1 0 0",  "gen 2 0 1",  "gen 3 3 0", "gen 4 3 1",
                                           "share 5<1", "share 6<2", "share 7<5", "share 8<6"};
    EXPECT_EQ(PlantLog::lines(), want);
    EXPECT_EQ(scene->plantCount, 4);
}

// The deferred-start word: 0, the load makes the first upload step (the decodes of both slots are
// under way); 1, it leaves them waiting for the frames.
TEST_F(PackLoad, DeferredTexturesShowTheirAverageColourFirst)
{
    ScenePackRecord r = fullRecord(true);  // PNG and JPEG 2000 copies (no decoder: average colours)
    const std::string path = file("deferred.yub", packBytes(r, 0, true));
    const int32_t keptStart = deferredUploadStart;
    for (int32_t start : {0, 1}) {
        SCOPED_TRACE(start);
        deferredUploadStart = start;
        ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), SCENE_LOAD_DEFERRED_TEXTURES));
        // The placeholders are up and the decodes pending (the slots themselves belong to the decode
        // threads until the uploads have run).
        EXPECT_EQ(scene->deferredTextures, 1);
        for (int32_t slot : {2, 7}) {
            EXPECT_TRUE(devTextureExists(*device, slot)) << slot;
            const int32_t state = scene->textureDecodeJobs[slot].state.load();
            if (start == 0)
                EXPECT_NE(state, 0) << slot;
            else
                EXPECT_EQ(state, 0) << slot;
        }
        for (int i = 0; i < 10000 && scene->deferredTextures != 0; ++i) {  // 10 s at least
            sceneUploadPendingTextures(scene.get());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(scene->deferredTextures, 0);
        // Without a decoder they stay 16 x 16 images of their average colour.
        for (int32_t slot : {2, 7}) {
            EXPECT_EQ(scene->textureSlots[slot].width, 16) << slot;
            EXPECT_EQ(scene->textureSlots[slot].height, 16) << slot;
        }
    }
    deferredUploadStart = keptStart;
}

// A decoder that gives a grey image of the size the copy's first byte picks: 2048 x 2048 for the
// PNG, 1024 x 2048 for the JPEG 2000 copy.
uint8_t* fakeDecode(int32_t w, int32_t h, int32_t* width, int32_t* height, uint8_t* hasAlpha)
{
    *width = w;
    *height = h;
    *hasAlpha = 0;
    auto* pixels = static_cast<uint8_t*>(std::malloc(size_t(w) * size_t(h) * 4));
    std::memset(pixels, 0x80, size_t(w) * size_t(h) * 4);
    return pixels;
}

TEST_F(PackLoad, DetailStreamingNeedsBothSidesOver1024)
{
    ScenePackRecord r = fullRecord(true);  // slot 7 a PNG copy, slot 2 a JPEG 2000 copy
    r.addedObjects[0].text = "TEXTURE COMPRESSED";
    r.addedObjects[0].mesh->faces[0].texture = 7;
    r.addedObjects[0].mesh->faces[1].texture = 2;
    r.bumps.clear();
    for (PackTexture& t : r.textures)
        t.remapMode = 0;  // no companion remap of the big image
    const std::string path = file("stream.yub", packBytes(r, 0, true));
    sceneImageHooks.decodePng = [](const uint8_t*, int32_t, int32_t, int32_t, int32_t* w, int32_t* h, uint8_t* a) {
        return fakeDecode(2048, 2048, w, h, a);
    };
    sceneImageHooks.decodeJ2k = [](const uint8_t*, int32_t, int32_t, int32_t, int32_t* w, int32_t* h, uint8_t* a) {
        return fakeDecode(1024, 2048, w, h, a);
    };
    const bool loaded = scenePackLoad(scene.get(), path.c_str(), 0);
    sceneImageHooks = SceneImageHooks{};
    ASSERT_TRUE(loaded);
    const TextureSlot& streamed = scene->textureSlots[7];
    EXPECT_EQ(streamed.stateFlags & 1, 1);
    EXPECT_EQ(streamed.fullDetail, 0);
    EXPECT_NE(streamed.lowDetail, nullptr);  // the 512 x 512 copy that went up
    const TextureSlot& whole = scene->textureSlots[2];
    EXPECT_EQ(whole.stateFlags & 1, 0);
    EXPECT_EQ(whole.fullDetail, 1);
    EXPECT_EQ(whole.width, 1024);
    EXPECT_EQ(whole.height, 2048);
}

TEST_F(PackLoad, LiveSceneWritesBackAndLoadsAgain)
{
    ScenePackRecord r = fullRecord(false);
    const std::string path = file("src.yub", packBytes(r, 0, true));
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), 0));
    const std::string out = (dir / "out.yub").string();
    ScenePackSaveRequest request;
    request.flags = SCENE_PACK_SAVE_PACK;
    std::string error;
    // A path that cannot be written: reported, nothing moved.
    EXPECT_FALSE(scenePackWrite(scene.get(), (dir / "no" / "such.yub").c_str(), request, &error));
    EXPECT_NE(error, "");
    // World object 0 posed by a saved tree other than its own is written at its saved placement.
    scene->savedBoneTrees[0] = makeTree({-1, 0}).release();
    scene->savedPositions[0] = Vec3{5, 6, 7};
    const Vec3 placed = scene->worldObjects[0]->position;
    ASSERT_TRUE(scenePackWrite(scene.get(), out.c_str(), request, &error)) << error;
    EXPECT_FLOAT_EQ(scene->worldObjects[0]->position.x, placed.x);
    scene->worldObjects[0]->position = Vec3{5, 6, 7};  // what the file holds, for the comparison below
    scene->worldObjects[0]->rotation = scene->savedRotations[0];
    ScenePackRecord back;
    ASSERT_TRUE(scenePackParse(out.c_str(), &back, &error)) << error;
    EXPECT_EQ(back.project.header.packMode, 3);
    ASSERT_EQ(back.worldObjects.size(), 2u);
    ASSERT_EQ(back.addedObjects.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const MeshObject& want = *scene->worldObjects[i];
        const MeshObject& got = *back.worldObjects[i].mesh;
        EXPECT_STREQ(got.name, want.name);
        EXPECT_EQ(got.vertexCount, want.vertexCount);
        EXPECT_EQ(got.faceCount, want.faceCount);
        EXPECT_FLOAT_EQ(got.position.x, want.position.x);
        EXPECT_FLOAT_EQ(got.rotation.y, want.rotation.y);
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (int32_t v = 0; v < want.vertexCount; ++v)
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], (&want.vertices[v].position.x)[c]);
                hi[c] = std::max(hi[c], (&want.vertices[v].position.x)[c]);
            }
        for (int32_t v = 0; v < want.vertexCount; ++v)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR((&got.vertices[v].position.x)[c], (&want.vertices[v].position.x)[c],
                            (hi[c] - lo[c]) / 65535 + 1e-6f);
        for (int32_t f = 0; f < want.faceCount; ++f) {
            EXPECT_EQ(got.faces[f].v0, want.faces[f].v0);
            EXPECT_EQ(got.faces[f].texture, want.faces[f].texture);
        }
    }
    EXPECT_EQ(back.addedObjects[0].text, "glow=1");
    EXPECT_EQ(back.lights.size(), 2u);
    EXPECT_EQ(back.boneTrees.size(), 1u);
    EXPECT_EQ(back.embeddedFiles.size(), 2u);
    EXPECT_EQ(back.extraMeshes.size(), 1u);
    EXPECT_EQ(back.worldMorphKeys.size(), 1u);
    // The faceless world object travels in the point data; the texture (raw in the scene) goes raw.
    ASSERT_EQ(back.pointData.size(), 1u);
    EXPECT_EQ(back.pointData[0].worldIndex, 1);
    EXPECT_EQ(back.project.header.rawTextures, 1);
    // And the written file loads into a scene again.
    EXPECT_FALSE(scenePackLoad(scene.get(), out.c_str(), 0));  // written without its geometry
    EXPECT_EQ(scene->worldCount, 2);
}

TEST_F(PackLoad, SaveJ2kEncodesTexturesWithoutACopy)
{
    ScenePackRecord r = fullRecord(false);
    r.project.header.textureSettings = 1;  // the pixels stay with the slot after the upload
    const std::string path = file("j.yub", packBytes(r, 0, true));
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), 0));
    ASSERT_NE(scene->textureSlots[7].pixels, nullptr);
    sceneImageHooks.encodeJ2k = [](const uint8_t*, int32_t w, int32_t h, int32_t channels, int32_t compression,
                                   int32_t* length) {
        *length = 4;
        auto* out = static_cast<uint8_t*>(std::malloc(4));
        const uint8_t bytes[4] = {uint8_t(w), uint8_t(h), uint8_t(channels), uint8_t(compression)};
        std::memcpy(out, bytes, 4);
        return out;
    };
    ScenePackSaveRequest request;
    request.j2k = 1;
    std::string error;
    const std::string out = (dir / "j_out.yub").string();
    const bool written = scenePackWrite(scene.get(), out.c_str(), request, &error);
    sceneImageHooks = SceneImageHooks{};
    ASSERT_TRUE(written) << error;
    ScenePackRecord back;
    ASSERT_TRUE(scenePackParse(out.c_str(), &back, &error)) << error;
    ASSERT_EQ(back.textures.size(), 1u);
    EXPECT_EQ(back.textures[0].form, PackImageForm::J2k);
    EXPECT_EQ(back.textures[0].data, (std::vector<uint8_t>{4, 2, 4, 50}));
    EXPECT_EQ(back.project.header.texturesJ2k, 1);
}

TEST_F(PackLoad, SceneWithoutTexturesWritesGreySlotColours)
{
    ScenePackRecord r = fullRecord(false);
    r.textures.clear();
    r.bumps.clear();
    const std::string path = file("nt.yub", packBytes(r, 0, true));
    ASSERT_TRUE(scenePackLoad(scene.get(), path.c_str(), 0));
    const std::string out = (dir / "nt_out.yub").string();
    std::string error;
    ASSERT_TRUE(scenePackWrite(scene.get(), out.c_str(), ScenePackSaveRequest{}, &error)) << error;
    ScenePackRecord back;
    ASSERT_TRUE(scenePackParse(out.c_str(), &back, &error)) << error;
    EXPECT_EQ(back.project.header.texturesVersion, 0);
    EXPECT_TRUE(back.textures.empty());
    ASSERT_EQ(back.slotColours.size(), 448u);
    for (uint32_t c : back.slotColours)
        EXPECT_EQ(c, 0xff707070u);
}

}  // namespace
