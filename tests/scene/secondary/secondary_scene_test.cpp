#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "apps/player_setup.h"
#include "device/device_log.h"
#include "device/render_device.h"
#include "device/textures/texture_store.h"
#include "host/running_program.h"
#include "device/buffers/effect_buffer.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_hooks.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "physics/collision/obb_tree.h"
#include "physics/bodies/physics_props.h"
#include "physics/physics_world.h"
#include "player/data_folders.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "player/frame/keyframe_store.h"
#include "player/run/run_control.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "scene/objects/clone_slots.h"
#include "scene/pack/embedded_files.h"
#include "scene/objects/object_tables.h"
#include "scene/render_hooks.h"
#include "scene/scene_hooks.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/pack/scene_pack_writer.h"
#include "scene/secondary/secondary_build.h"
#include "scene/secondary/secondary_program.h"
#include "scene/secondary/secondary_scene.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "../scene_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the pack loader: parses the pack (from the memory image when one is set) and takes
// its program text; every scene it loads gets an added object "A" and one named "NAV1".
int32_t packLoads = 0;
bool fakePackLoad(SceneContext* scene, const char* path, int32_t options, std::string* refusal)
{
    ++packLoads;
    EXPECT_EQ(options & 0x2404, 0x2404);
    ScenePackRecord record;
    if (!scenePackParse(path, &record, refusal))
        return false;
    scene->scriptTexts[0] = strdup(record.project.scriptTexts[0].c_str());
    for (const char* name : {"A", "NAV1"}) {
        MeshObject* o = meshObjectInit(new MeshObject);
        meshAllocArrays(o, 3, 0);
        std::strcpy(o->name, name);
        o->position = {1, 2, 3};
        scene->addedObjects[scene->addedCount++] = o;
    }
    return true;
}

std::string program(const std::string& name)
{
    return "int g = 5;\n"
           "void OPEN()\n{\nlogs(\"" + name + " open\");\ng = 7;\n}\n"
           "void LOOP()\n{\nlogs(\"" + name + " loop\");\n}\n"
           "void CLOSE()\n{\nlogs(\"" + name + " close\");\n}\n";
}

std::vector<uint8_t> packBytes(const std::string& script)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(scenePackRecordBytes(scenePackProgramRecord(script), ScenePackSaveOptions{}, &bytes, &error))
        << error;
    return bytes;
}

class SecondaryScenes : public DeviceSceneTest {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        sceneSetOperationsDevice(device.get());
        savedHooks = secondarySceneHooks;
        secondarySceneHooks.packLoad = fakePackLoad;
        packLoads = 0;
        home = fs::current_path();
        folder = fs::temp_directory_path() / ("secondary_scenes_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::current_path(folder);  // the log file is written here
        folderTextSet(dataFolders.projectFolder, folder.c_str());
        devLogRestart();
        mainScene.device = device.get();
    }
    void TearDown() override
    {
        for (int32_t i = 0; i < SECONDARY_SCENE_SLOTS; ++i)
            secondarySceneRelease(i);
        sceneClearEmbeddedFiles(mainScene.embeddedFiles);
        secondarySceneHooks = savedHooks;
        threadedCompileSwitch = 0;
        secondarySceneStack.depth = 0;
        currentScene = &mainScene;
        mainScene.device = nullptr;
        sceneSetOperationsDevice(nullptr);
        fs::current_path(home);
        fs::remove_all(folder);
        DeviceSceneTest::TearDown();
    }
    std::string logText()
    {
        std::ifstream in(folder / DEVICE_LOG_PATH);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void expectMainStores()
    {
        EXPECT_EQ(device->currentStore, device->mainStore);
        EXPECT_EQ(device->currentAtlasStore, device->atlasStore);
        EXPECT_EQ(device->atlasList, &device->atlasEntries);
        EXPECT_EQ(currentScene, &mainScene);
    }
    // Builds, loads and finishes slot number from the named pack.
    SecondaryScene* load(int32_t number, const char* name, bool synchronous, bool ownTextures = true)
    {
        SecondaryScene* r = secondarySceneBuild(number, ownTextures, false);
        if (!r || !secondarySceneLoadPack(r, name, true))
            return nullptr;
        secondarySceneFinishLoad(r, {nullptr, -1, synchronous});
        return r;
    }
    fs::path home, folder;
    SecondarySceneHooks savedHooks{};
};

TEST_F(SecondaryScenes, ProgramsRunInsideTheirScenesFromAFileAndFromAnEmbeddedPack)
{
    {
        const std::vector<uint8_t> bytes = packBytes(program("outer"));
        std::ofstream(folder / "outer.yub", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const std::vector<uint8_t> inner = packBytes(program("inner"));
    sceneAddEmbeddedFile(&mainScene, "inner.yub", inner.data(), int32_t(inner.size()));

    SecondaryScene* outer = load(3, "outer.yub", true);
    ASSERT_NE(outer, nullptr);
    expectMainStores();
    threadedCompileSwitch = 1;
    SecondaryScene* embedded = load(4, "inner.yub", false);  // compiled on a thread
    ASSERT_NE(embedded, nullptr);
    expectMainStores();
    EXPECT_NE(outer->textureStore, device->mainStore);
    // The built-in textures live in the scene's own store.
    EXPECT_NE(devTextureGet(*outer->textureStore, 1023), nullptr);

    for (SecondaryScene* r : {outer, embedded}) {
        viewCamera.target = {5, 5, 5};
        secondarySceneRunOpen(r);
        EXPECT_FLOAT_EQ(viewCamera.target.x, 0.0f);
        expectMainStores();
        EXPECT_EQ(r->program->globals[0].intValue, 7);
        EXPECT_EQ(secondarySceneRunLoop(r->slotNumber, false, false, true), 0);
        expectMainStores();
        secondarySceneRunClose(r);
        expectMainStores();
    }
    // OPEN hid the NAV object.
    EXPECT_EQ(outer->scene->objectFlagsA[0], 1);
    EXPECT_EQ(outer->scene->objectFlagsA[1], 0);
    const std::string log = logText();
    size_t at = 0;
    for (const char* line : {"outer open", "outer loop", "outer close", "inner open", "inner loop", "inner close"}) {
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in\n" << log;
        at = found == std::string::npos ? at : found;
    }
}

TEST_F(SecondaryScenes, ARefusedPackLeavesTheSlotEmptyAndFreesNothingShared)
{
    std::ofstream(folder / "broken.yub") << "not a pack";
    MeshObject* shared = meshObjectInit(new MeshObject);
    mainScene.addedObjects[0] = shared;
    mainScene.addedCount = 1;
    SecondaryScene* r = secondarySceneBuild(9, false, true);
    ASSERT_NE(r, nullptr);
    secondarySceneShareObjects(r);
    EXPECT_EQ(r->scene->addedObjects[0], shared);
    EXPECT_FALSE(secondarySceneLoadPack(r, "broken.yub", false));
    EXPECT_EQ(secondarySceneTable[9], nullptr);
    expectMainStores();
    EXPECT_EQ(mainScene.addedObjects[0], shared);
    EXPECT_EQ(shared->vertexCount, 0);  // still a live object
    EXPECT_EQ(load(10, "missing.yub", true), nullptr);
    EXPECT_EQ(secondarySceneTable[10], nullptr);
    EXPECT_EQ(packLoads, 2);
    mainScene.addedObjects[0] = nullptr;
    mainScene.addedCount = 0;
    meshDelete(shared);
}

// The real loader reads a pack of a program alone but finds no scene in it: the refusal says so,
// in the result and in the log, where an unreadable file gives the reader's reason (the control).
TEST_F(SecondaryScenes, APackOfAProgramAloneIsRefusedWithItsReason)
{
    secondarySceneHooks.packLoad = savedHooks.packLoad;
    const std::vector<uint8_t> bytes = packBytes(program("alone"));
    std::ofstream(folder / "alone.yub", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream(folder / "broken.yub") << "not a pack";
    std::string alone, broken;
    SecondaryScene* r = secondarySceneBuild(5, true, false);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(secondarySceneLoadPack(r, "alone.yub", false, &alone));
    EXPECT_NE(alone.find("no precalculated geometry"), std::string::npos) << alone;
    r = secondarySceneBuild(6, true, false);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(secondarySceneLoadPack(r, "broken.yub", false, &broken));
    EXPECT_FALSE(broken.empty());
    EXPECT_EQ(broken.find("no precalculated geometry"), std::string::npos) << broken;
    EXPECT_EQ(secondarySceneTable[5], nullptr);
    expectMainStores();
    EXPECT_NE(logText().find("alone.yub: " + alone), std::string::npos) << logText();
}

TEST_F(SecondaryScenes, ReleasingASceneWithTwoDuplicatesHandsItOver)
{
    const std::vector<uint8_t> bytes = packBytes(program("dup"));
    sceneAddEmbeddedFile(&mainScene, "dup.yub", bytes.data(), int32_t(bytes.size()));
    SecondaryScene* original = load(20, "dup.yub", true);
    ASSERT_NE(original, nullptr);
    SceneContext* scene = original->scene;
    ScriptProgram* program = original->program;
    ASSERT_TRUE(secondarySceneDuplicate(30, 20));
    ASSERT_TRUE(secondarySceneDuplicate(25, 20));
    EXPECT_FALSE(secondarySceneDuplicate(25, 20));  // taken
    EXPECT_FALSE(secondarySceneDuplicate(26, 21));  // nothing to duplicate
    EXPECT_EQ(original->perInstanceClones, 1);

    secondarySceneRelease(20);
    EXPECT_EQ(secondarySceneTable[20], nullptr);
    ASSERT_NE(secondarySceneTable[25], nullptr);
    EXPECT_EQ(secondarySceneTable[25]->duplicateOf, -1);  // the lower number owns the scene now
    EXPECT_EQ(secondarySceneTable[30]->duplicateOf, 25);
    EXPECT_EQ(secondarySceneTable[25]->scene, scene);
    EXPECT_EQ(secondarySceneTable[25]->program, program);
    expectMainStores();

    secondarySceneRelease(30);  // a duplicate: only its record goes
    EXPECT_EQ(secondarySceneTable[30], nullptr);
    secondarySceneRunOpen(secondarySceneTable[25]);  // the scene still works
    EXPECT_EQ(secondarySceneTable[25]->program->globals[0].intValue, 7);
    secondarySceneRelease(25);  // frees the scene once
    secondarySceneRelease(25);  // an empty slot: nothing
    EXPECT_EQ(secondarySceneTable[25], nullptr);
    expectMainStores();
}

TEST_F(SecondaryScenes, SameTextResetsGlobalsAndNinthNestedCallIsRefused)
{
    auto* r = secondarySceneBuild(1, false, false);
    ASSERT_NE(r, nullptr);
    const std::string text = program("same");
    secondarySceneCompileScript(r, text.c_str(), 0, 1);
    ScriptProgram* first = r->program;
    ASSERT_NE(first, nullptr);
    {
        SecondarySceneVisit visit(r);
        secondarySceneCallFunction(r, first->openFn);
        EXPECT_EQ(runningProgram, nullptr);  // back after the call
    }
    EXPECT_EQ(first->globals[0].intValue, 7);
    secondarySceneCompileScript(r, text.c_str(), 0, 1);
    EXPECT_EQ(r->program, first);  // not rebuilt
    EXPECT_EQ(first->globals[0].intValue, 5);
    EXPECT_EQ(std::string(r->scriptText), text);
    EXPECT_EQ(wrapProgramText("x"), "{\nx\n}\n");

    for (int32_t i = 0; i < SECONDARY_SCENE_STACK; ++i)
        ASSERT_TRUE(secondarySceneStackPush(100 + i));
    secondarySceneCallFunction(r, first->openFn);  // a ninth call
    EXPECT_EQ(first->globals[0].intValue, 5);
    EXPECT_EQ(secondarySceneStack.depth, SECONDARY_SCENE_STACK);
    EXPECT_NE(logText().find("nested calls"), std::string::npos);
    secondarySceneStack.depth = 0;

    secondarySceneCompileScript(r, "int h = 1;\n", 0, 1);  // another text: a new program
    EXPECT_EQ(r->program->globalCount, 1);
    secondarySceneCompileScript(r, nullptr, 0, 1);
    EXPECT_EQ(r->program, nullptr);
}

TEST_F(SecondaryScenes, MethodsReceiveIndexPositionAndRotationCopies)
{
    auto* r = secondarySceneBuild(2, false, false);
    ASSERT_NE(r, nullptr);
    secondarySceneCompileScript(r,
                                "int gi = -1;\nfloat gx = 0;\nfloat gz = 0;\nint calls = 0;\n"
                                "void m(int i, vector p, vector r)\n{\ngi = i;\ngx = p.x;\ngz = r.z;\np.x = 99;\n"
                                "calls = calls + 1;\n}\nvoid none()\n{\ncalls = calls + 10;\n}\n",
                                0, 1);
    ScriptProgram* p = r->program;
    ASSERT_NE(p, nullptr);
    CompiledFunction* m = nullptr;
    CompiledFunction* none = nullptr;
    for (int32_t i = 0; i < p->functionIndexCount; ++i) {
        CompiledFunction* f = p->functionIndex[i];
        if (f && std::strcmp(f->name, "m") == 0) m = f;
        if (f && std::strcmp(f->name, "none") == 0) none = f;
    }
    ASSERT_NE(m, nullptr);
    ASSERT_NE(none, nullptr);
    SceneContext* s = r->scene;
    MeshObject* o = meshObjectInit(new MeshObject);
    o->position = {4, 5, 6};
    o->rotation = {0, 0, 30};
    s->addedObjects[3] = o;
    s->addedCount = 4;
    MethodRef method{m}, plain{none};
    s->addedMethods[3] = &method;
    s->addedMethodsSwitch = 1;
    s->objectFlagsA[3] = 1;
    s->worldObjects[0] = meshObjectInit(new MeshObject);
    s->worldCount = 1;
    s->worldMethods[0] = &plain;
    s->worldMethodsSwitch = 258;
    {
        SecondarySceneVisit visit(r);
        sceneRunObjectMethods(s);
    }
    EXPECT_EQ(p->globals[0].intValue, 3);
    EXPECT_FLOAT_EQ(p->globals[1].floatValue, 4.0f);
    EXPECT_FLOAT_EQ(p->globals[2].floatValue, 30.0f);
    EXPECT_EQ(p->globals[3].intValue, 11);  // both methods ran
    EXPECT_FLOAT_EQ(o->position.x, 4.0f);   // a copy was written
    EXPECT_EQ(methodKind, -1);
    s->addedMethods[3] = nullptr;
    s->worldMethods[0] = nullptr;
}

TEST_F(SecondaryScenes, ViewsClonesRegistrationAndVisits)
{
    auto* r = secondarySceneBuild(5, false, false);
    ASSERT_NE(r, nullptr);
    SceneContext* s = r->scene;
    r->perInstanceClones = 1;
    s->cloneCount = 2;
    s->cloneSlots[0].source = 4;
    s->cloneSlots[0].position[0] = 8.0f;
    secondarySceneApplyView(r);  // the first time only makes the table
    ASSERT_NE(r->savedClones, nullptr);
    EXPECT_EQ(s->cloneCount, 2);
    EXPECT_FLOAT_EQ(s->cloneSlots[0].position[0], 8.0f);
    secondarySceneSaveView(r);
    EXPECT_EQ(r->savedCloneCount, 2);
    s->cloneCount = 7;
    s->cloneSlots[0].position[0] = -1.0f;
    s->cloneSlots[1].source = 3;
    r->baseTranslation = {1, 2, 3};
    secondarySceneApplyView(r);
    EXPECT_EQ(s->cloneCount, 2);
    EXPECT_FLOAT_EQ(s->cloneSlots[0].position[0], 8.0f);
    EXPECT_EQ(s->cloneSlots[1].source, -1);  // not saved in use: freed
    EXPECT_FLOAT_EQ(s->baseTranslation.y, 2.0f);
    s->cloneCount = 0;
    secondarySceneSaveView(r);
    EXPECT_EQ(r->savedCloneCount, 0);

    sceneRegisterSecondary(&mainScene, r);
    sceneRegisterSecondary(&mainScene, r);
    EXPECT_EQ(mainScene.secondaryScenes.count, 2);
    sceneUnregisterSecondary(&mainScene, r);
    EXPECT_EQ(mainScene.secondaryScenes.count, 1);
    sceneUnregisterSecondary(&mainScene, r);
    sceneUnregisterSecondary(&mainScene, r);  // not held: nothing
    EXPECT_EQ(mainScene.secondaryScenes.count, 0);
    EXPECT_EQ(mainScene.secondaryScenes.first, nullptr);
    EXPECT_EQ(mainScene.secondaryScenes.last, nullptr);

    // A visit from inside another visit still ends on the main stores; the mode word follows the scene.
    auto* other = secondarySceneBuild(6, true, false);
    ASSERT_NE(other, nullptr);
    sceneModeWord = 11;
    {
        SecondarySceneVisit outer(other);
        EXPECT_EQ(currentScene, other->scene);
        EXPECT_EQ(device->currentStore, other->textureStore);
        sceneModeWord = 12;
        {
            SecondarySceneVisit inner(r, true);
            EXPECT_EQ(currentScene, s);
            sceneModeWord = 13;
        }
        EXPECT_EQ(s->modeWord, 13);
        EXPECT_EQ(sceneModeWord, 12);
        EXPECT_EQ(currentScene, other->scene);
        EXPECT_EQ(device->currentStore, device->mainStore);  // main stores even inside another visit
    }
    EXPECT_EQ(sceneModeWord, 11);
    expectMainStores();
}

// A frame's key-frame step plays the scene's own store at the scene's own time; a play-once
// animation past its last key reports the end without placing anything.
TEST_F(SecondaryScenes, FrameAnimationStepPlaysTheScenesOwnStore)
{
    auto* r = secondarySceneBuild(7, false, false);
    ASSERT_NE(r, nullptr);
    SceneContext* s = r->scene;
    KeyframeStore& k = *r->keyframes;
    k.active = 1;
    k.lastKey = 1;
    k.speed = 10;
    k.keyArrays.addedPosition[0] = {{0, 0, 0}, {100, 0, 0}};
    k.keyArrays.addedRotation[0] = {{0, 0, 0}, {0, 0, 0}};
    k.keyArrays.addedOrientation[0] = {{1, 0, 0, 0}, {1, 0, 0, 0}};
    MeshObject* o = meshObjectInit(new MeshObject);
    s->addedObjects[0] = o;
    s->addedCount = 1;
    s->addedAnimMode[0] = 1;
    s->addedTags[0] = -666;
    timeDt() = 1.0f;
    playbackTime = 42.0f;  // the main scene's time stays aside
    s->animationTime = 0.5f;
    playerParamSet(PARAM_SINGLE, 0);
    EXPECT_EQ(secondarySceneRunLoop(7, false, false, true), 0);
    EXPECT_NEAR(s->animationTime, 0.51f, 1e-5);
    EXPECT_NEAR(o->position.x, 51.0f, 1e-3);
    EXPECT_EQ(o->transformMode, 512);
    EXPECT_FLOAT_EQ(playbackTime, 42.0f);
    expectMainStores();

    s->animationTime = 2.5f;  // past the end: wraps and counts a loop
    EXPECT_EQ(secondarySceneRunLoop(7, false, false, true), 0);
    EXPECT_EQ(k.loopCount, 1);
    playerParamSet(PARAM_SINGLE, 1);
    s->animationTime = 1.995f;
    o->position.x = -5.0f;
    EXPECT_EQ(secondarySceneRunLoop(7, false, false, true), 1);
    EXPECT_FLOAT_EQ(o->position.x, -5.0f);
    EXPECT_EQ(secondarySceneRunLoop(7, false, false, false), 0);  // no animation step asked
    playerParamSet(PARAM_SINGLE, 0);
    playbackTime = 0.0f;
}

MeshObject* namedCube(const char* name, Vec3 position = {0, 0, 0})
{
    MeshObject* o = new MeshObject;
    meshBuildCube(o, 2, 2, 2);
    std::strcpy(o->name, name);
    o->position = position;
    return o;
}

// Records which buffers the render layer was asked to give their own effect back.
std::vector<EffectBuffer*> restoredBuffers;
void recordRestore(EffectBuffer* b) { restoredBuffers.push_back(b); }

Vec3 updatedMulti{0, 0, 0};
void fakeUpdateMulti(SceneContext*, int32_t light)
{
    EXPECT_EQ(light, -1);
    multiVector = updatedMulti;
}

// The open sequence links each object to its navigation mesh, snapshots the settings block and
// starts the run from known settings with no run-time objects; the close sequence restores the
// block, gives replaced effects back and leaves nothing of the run behind (checked under ASan).
TEST_F(SecondaryScenes, OpenAndCloseStartAndEndARunCleanly)
{
    auto* r = secondarySceneBuild(11, false, false);
    ASSERT_NE(r, nullptr);
    secondarySceneCompileScript(r, "void OPEN()\n{\n}\nvoid CLOSE()\n{\n}\n", 0, 1);
    ASSERT_NE(r->program, nullptr);
    SceneContext* s = r->scene;
    s->worldObjects[0] = namedCube("W");
    s->worldObjects[1] = namedCube("W1");
    s->worldCount = 2;
    for (const char* name : {"A", "NAV0", "NAVADD0", "NAV3"})
        s->addedObjects[s->addedCount++] = namedCube(name);
    EffectBuffer* buffer = new EffectBuffer;
    buffer->lodAlternate = new EffectBuffer;
    s->addedBuffers[0] = buffer;

    for (int32_t k = 0; k < SCENE_SETTINGS_BLOCK_BYTES; ++k)
        s->settingsBlock[k] = uint8_t(k + 1);
    s->runSettings = SceneRunSettings{{7, 7}, {1, 2, 3, 4, 5, 6}};
    s->runObjects[0] = namedCube("RUN");
    s->runObjects[SCENE_RUN_OBJECTS - 1] = namedCube("RUN");
    s->dynamicLightVarsSwitch = 1;
    auto savedRender = sceneRenderHooks;
    const Vec3 keptMulti = multiVector;
    sceneRenderHooks.effectsUpdateMulti = fakeUpdateMulti;
    updatedMulti = {0.00125f, 3.0f, 0.00025f};
    inputState.virtualMouseX = inputState.virtualMouseY = 3.0f;
    r->program->parallelSlots[3].store(1);  // left busy by an earlier run

    secondarySceneRunOpen(r);
    EXPECT_FLOAT_EQ(inputState.virtualMouseX, 0.0f);
    EXPECT_FLOAT_EQ(inputState.virtualMouseY, 0.0f);
    EXPECT_EQ(r->program->parallelSlots[3].load(), 0);
    // World object i is walked on "NAV<i>", added object i on "NAVADD<i>"; absent names give -1.
    const struct {
        MeshObject* object;
        int32_t nav;
    } links[] = {{s->worldObjects[0], 1}, {s->worldObjects[1], -1}, {s->addedObjects[0], 2},
                 {s->addedObjects[1], -1}, {s->addedObjects[2], -1}, {s->addedObjects[3], -1}};
    for (const auto& link : links)
        EXPECT_EQ(link.object->navObject, link.nav) << link.object->name;
    // An object walked on a navigation mesh keeps no face centres; the others get them.
    EXPECT_EQ(s->addedObjects[0]->faces[0].radius, 0.0f);
    EXPECT_GT(s->addedObjects[1]->faces[0].radius, 0.0f);
    EXPECT_GT(s->worldObjects[0]->faces[0].radius, 0.0f);
    // Every object's draw radius is its radius from the open on.
    for (const MeshObject* o : {s->worldObjects[0], s->addedObjects[1]})
        EXPECT_FLOAT_EQ(o->drawRadius, o->boundingRadius) << o->name;
    EXPECT_GT(s->addedObjects[1]->drawRadius, 0.0f);
    EXPECT_EQ(std::memcmp(r->settingsSnapshot, s->settingsBlock, SCENE_SETTINGS_BLOCK_BYTES), 0);
    EXPECT_EQ(s->runObjects[0], nullptr);
    EXPECT_EQ(s->runObjects[SCENE_RUN_OBJECTS - 1], nullptr);
    EXPECT_EQ(s->dynamicLightVarsSwitch, 0);
    EXPECT_FLOAT_EQ(s->multiVector[0], 0.00125f);
    EXPECT_FLOAT_EQ(s->multiVector[1], 3.0f);
    EXPECT_FLOAT_EQ(s->multiVector[2], 0.00025f);
    const int32_t pairs[] = {s->waterDetailPair[0], s->waterDetailPair[1], s->reflectionDetailPair[0],
                             s->reflectionDetailPair[1]};
    const int32_t expectedPairs[] = {-6, 50043, -6, 50043};
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(pairs[k], expectedPairs[k]) << k;
    auto expectRunSettingsReset = [&] {
        const SceneRunSettings& run = s->runSettings;
        EXPECT_EQ(run.bytes[0], 0);
        EXPECT_EQ(run.bytes[1], 0);
        const float values[] = {10000.0f, -1.0f, 10000.0f, -666.0f, 0.0f, 0.0f};
        for (int32_t k = 0; k < 6; ++k)
            EXPECT_FLOAT_EQ(run.values[k], values[k]) << k;
    };
    expectRunSettingsReset();
    multiVector = keptMulti;
    sceneRenderHooks = savedRender;

    // What the run leaves: changed settings, run-time objects, the two extra run objects.
    std::memset(s->settingsBlock, 0xEE, SCENE_SETTINGS_BLOCK_BYTES);
    s->runSettings = SceneRunSettings{{1, 1}, {0, 0, 0, 0, 0, 0}};
    s->runObjects[17] = namedCube("RUN");
    s->runExtraMesh = namedCube("EXTRA");
    s->runExtraBuffer = new EffectBuffer;
    restoredBuffers.clear();
    secondarySceneHooks.restoreBufferEffect = recordRestore;
    secondarySceneRunClose(r);
    for (int32_t k = 0; k < SCENE_SETTINGS_BLOCK_BYTES; ++k)
        ASSERT_EQ(s->settingsBlock[k], uint8_t(k + 1)) << k;
    EXPECT_EQ(s->runObjects[17], nullptr);
    EXPECT_EQ(s->runExtraMesh, nullptr);
    EXPECT_EQ(s->runExtraBuffer, nullptr);
    expectRunSettingsReset();
    ASSERT_EQ(restoredBuffers.size(), 2u);
    EXPECT_EQ(restoredBuffers[0], buffer);
    EXPECT_EQ(restoredBuffers[1], buffer->lodAlternate);
    expectMainStores();

    // A run left unclosed: releasing the scene frees its run-time objects too.
    s->runObjects[5] = namedCube("RUN");
    s->runExtraMesh = namedCube("EXTRA");
}

// Closing a scene that never opened puts back the settings it was built with (copied from the
// current scene), and a duplicate starts from its original's.
TEST_F(SecondaryScenes, CloseBeforeOpenKeepsTheBuiltSettings)
{
    std::memset(mainScene.settingsBlock, 0x5A, SCENE_SETTINGS_BLOCK_BYTES);
    auto* r = secondarySceneBuild(12, false, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->scene->settingsBlock[0], 0x5A);
    ASSERT_TRUE(secondarySceneDuplicate(13, 12));
    std::memset(r->scene->settingsBlock, 0x11, SCENE_SETTINGS_BLOCK_BYTES);
    secondarySceneRunClose(secondarySceneTable[13]);
    EXPECT_EQ(r->scene->settingsBlock[SCENE_SETTINGS_BLOCK_BYTES - 1], 0x5A);
    std::memset(mainScene.settingsBlock, 0, SCENE_SETTINGS_BLOCK_BYTES);
}

// A frame with the scene camera re-targets without the orbit: followed object, focus object, clone
// target, focus point and tracking, or the scene's own camera; numbers outside the added count are
// ignored. The result becomes the scene's camera and the view (no view adjustment).
TEST_F(SecondaryScenes, FrameWithTheSceneCameraPlacesItAndBuildsTheView)
{
    auto* r = secondarySceneBuild(14, false, false);
    ASSERT_NE(r, nullptr);
    SceneContext* s = r->scene;
    for (Vec3 p : {Vec3{1, 0, 0}, Vec3{0, 2, 0}, Vec3{0, 0, 3}})
        s->addedObjects[s->addedCount++] = namedCube("O", p);
    s->cloneSlots[4].position[0] = 7.0f;
    const CameraPlacement keptPlacement = cameraPlacement;
    const ViewCamera keptCamera = viewCamera;
    const Mat4 keptView = viewMatrix;
    // The scene's own placement, without the render library's camera steps the set-up installs.
    const SecondarySceneHooks keptHooks = secondarySceneHooks;
    secondarySceneHooks.cameraComputeDirection = nullptr;
    secondarySceneHooks.cameraFollowTarget = nullptr;
    struct Row {
        int32_t mode, follow, selected, target, point;
        Vec3 eye, at;
    };
    const Vec3 startEye{9, 9, 9}, startTarget{-9, -9, -9}, offset{0, 5, 0}, point{4, 4, 4};
    const Row rows[] = {
        {0, -1, -1, -1, 0, startEye, startTarget},           // nothing named: both stay
        {0, 1, 2, -1, 0, {0, 2, 0}, {0, 0, 3}},              // followed object, focus object
        {0, 3, 3, 3, 0, startEye, startTarget},              // 3 is the added count: ignored
        {0, -1, 2, 0, 0, startEye, {1, 0, 0}},               // the target object wins over the focus
        {0, -1, -1, -2 - 4, 0, {7, 5, 0}, {7, 0, 0}},        // clone 4, eye at the offset
        {0, 1, 2, -1, 1, {4, 9, 4}, point},                  // a focus point
        {CAMERA_MODE_FOLLOW, -1, 2, -1, 0, {0, 5, 3}, {0, 0, 3}},
        {CAMERA_MODE_SCENE, 1, 2, 0, 1, {1, 1, 1}, {2, 2, 2}},  // the scene's own camera
    };
    for (const Row& row : rows) {
        cameraPlacement = cameraPlacementDefaults();
        cameraPlacement.cameraMode = row.mode;
        cameraPlacement.cameraObject = row.follow;
        cameraPlacement.focusObject = row.target;
        cameraPlacement.focusPointSet = row.point;
        cameraPlacement.focusPoint = point;
        cameraPlacement.followOffset = offset;
        cameraPlacement.cameraRoll = 30.0f;
        s->selectedObject = row.selected;
        s->cameraEye = {1, 1, 1};
        s->cameraTarget = {2, 2, 2};
        viewCamera.eye = startEye;
        viewCamera.target = startTarget;
        const int32_t line = int32_t(&row - rows);
        secondarySceneRunLoop(14, true, false, false);
        for (const Vec3* v : {&viewCamera.eye, &s->cameraEye, &cameraPlacement.cameraEyeCopy}) {
            EXPECT_FLOAT_EQ(v->x, row.eye.x) << line;
            EXPECT_FLOAT_EQ(v->y, row.eye.y) << line;
            EXPECT_FLOAT_EQ(v->z, row.eye.z) << line;
        }
        for (const Vec3* v : {&viewCamera.target, &s->cameraTarget, &cameraPlacement.cameraTargetCopy}) {
            EXPECT_FLOAT_EQ(v->x, row.at.x) << line;
            EXPECT_FLOAT_EQ(v->y, row.at.y) << line;
            EXPECT_FLOAT_EQ(v->z, row.at.z) << line;
        }
        Mat4 view;
        mat4ViewFromDir(view, row.eye, Vec3{row.at.x - row.eye.x, row.at.y - row.eye.y, row.at.z - row.eye.z}, 30.0f);
        for (int32_t k = 0; k < 16; ++k)
            EXPECT_FLOAT_EQ(viewMatrix.m[k], view.m[k]) << line << " " << k;
    }
    // Without the scene camera nothing is placed.
    viewCamera.eye = startEye;
    s->cameraEye = {1, 1, 1};
    secondarySceneRunLoop(14, false, false, false);
    EXPECT_FLOAT_EQ(viewCamera.eye.x, 9.0f);
    EXPECT_FLOAT_EQ(s->cameraEye.x, 1.0f);
    cameraPlacement = keptPlacement;
    viewCamera = keptCamera;
    viewMatrix = keptView;
    secondarySceneHooks = keptHooks;
    expectMainStores();
}

// Releasing a scene frees its prop bodies and physics environments (through physics) and its meshes
// made for physics; ASan's leak check sees the rest. Releasing a scene that shares the current
// scene's objects touches none of them, not even their effect slots.
TEST_F(SecondaryScenes, ReleaseFreesPhysicsAndLeavesSharedObjectsAlone)
{
    const SceneHooks keptSceneHooks = sceneHooks;
    const MeshHooks keptMeshHooks = meshHooks;
    physicsRegisterMeshHooks();
    sceneHooks.physicsReleaseScene = physicsReleaseSceneProps;
    sceneHooks.physicsForgetBody = physicsForgetSceneBody;
    sceneHooks.physicsReleaseSceneWorlds = physicsReleaseSceneWorlds;

    auto* r = secondarySceneBuild(15, false, false);
    ASSERT_NE(r, nullptr);
    SceneContext* s = r->scene;
    s->addedObjects[0] = namedCube("PROP", {0, 1, 0});
    s->addedCount = 1;
    PhysicsWorld* world = physicsCreateWorld();
    s->physicsWorlds[2] = world;
    s->physicsWorlds[SCENE_OBJECTS - 1] = physicsCreateWorld();
    ASSERT_TRUE(physicsCreatePropBody(s, 2, 0));
    ASSERT_NE(s->propBodies[0], nullptr);
    EXPECT_EQ(world->bodyCount, 1);
    MeshObject* copy = namedCube("COPY");
    s->addedEnvPhysics[3] = copy;
    s->worldEnvPhysics[8191] = namedCube("COPY");
    secondarySceneRelease(15);
    EXPECT_EQ(secondarySceneTable[15], nullptr);

    MeshObject* shared = namedCube("SHARED");
    int32_t marker = 0;
    shared->shaderContexts[0] = &marker;
    mainScene.addedObjects[0] = shared;
    mainScene.addedCount = 1;
    auto* sharing = secondarySceneBuild(16, false, true);
    ASSERT_NE(sharing, nullptr);
    secondarySceneShareObjects(sharing);
    secondarySceneRelease(16);
    EXPECT_EQ(shared->shaderContexts[0], &marker);
    EXPECT_EQ(mainScene.addedObjects[0], shared);
    shared->shaderContexts[0] = nullptr;
    mainScene.addedObjects[0] = nullptr;
    mainScene.addedCount = 0;
    meshDelete(shared);
    sceneHooks = keptSceneHooks;
    meshHooks = keptMeshHooks;
}

// Before a reload frees the main scene's objects, the scenes that share them go, duplicates too;
// a scene of its own, and one that shares none of them, stay.
TEST_F(SecondaryScenes, AReloadReleasesOnlyTheScenesSharingTheMainObjects)
{
    MeshObject* shared = namedCube("SHARED");
    mainScene.addedObjects[0] = shared;
    mainScene.addedCount = 1;
    auto* sharing = secondarySceneBuild(21, false, true);
    ASSERT_NE(sharing, nullptr);
    secondarySceneShareObjects(sharing);
    ASSERT_TRUE(secondarySceneDuplicate(20, 21));
    auto* own = secondarySceneBuild(22, true, false);
    ASSERT_NE(own, nullptr);
    secondaryScenesReleaseSharingMain();
    EXPECT_EQ(secondarySceneTable[20], nullptr);
    EXPECT_EQ(secondarySceneTable[21], nullptr);
    EXPECT_EQ(secondarySceneTable[22], own);
    EXPECT_EQ(mainScene.addedObjects[0], shared);
    secondarySceneRelease(22);
    mainScene.addedObjects[0] = nullptr;
    mainScene.addedCount = 0;
    meshDelete(shared);
}

} // namespace
