// The secondary-scene rows: the loaders on empty and occupied slots, classes, duplicates, running,
// drawing with the scene's stores, switches, registration, placement, the current scene and stack,
// and empty slots answered without change.

#include "scene_fixtures.h"
#include "../scene_object_fixture.h"
#include "../scene_test_support.h"
#include "device_test_support.h"

#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/scene_handlers.h"
#include "device/render_device.h"
#include "device/textures/texture_store.h"
#include "host/builtin_table.h"
#include "host/running_program.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/data_folders.h"
#include "player/frame/keyframe_store.h"
#include "player/run/run_control.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/light_settings.h"
#include "scene/objects/object_tables.h"
#include "scene/pack/embedded_files.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/pack/scene_pack_writer.h"
#include "scene/render_hooks.h"
#include "scene/secondary/secondary_build.h"
#include "scene/secondary/secondary_program.h"
#include "scene/secondary/secondary_scene.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Args = BuiltinArgs;

// Stands in for the pack loader: parses the pack, keeps its path and program text and gives the
// scene one added object "A".
int32_t packLoads = 0;
// packLoads goes up before the parse, so a refused pack counts as well. Tests compare the counter
// to tell a real load from a slot that only had its program compiled again.
bool fakePackLoad(SceneContext* scene, const char* path, int32_t, std::string* refusal) {
    ++packLoads;
    ScenePackRecord record;
    if (!scenePackParse(path, &record, refusal)) return false;
    std::snprintf(scene->scenePath, sizeof scene->scenePath, "%s", path);
    std::free(scene->scriptTexts[0]);
    // strdup gives the scene its own malloc block, because record and its strings end with this
    // call. The block that stood in the slot is freed just before, or it would leak.
    scene->scriptTexts[0] = strdup(record.project.scriptTexts[0].c_str());
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, 3, 0);
    std::strcpy(o->name, "A");
    scene->addedObjects[scene->addedCount++] = o;
    return true;
}

// A program counting its OPEN, LOOP and CLOSE calls in globals opens, loops, closes; `tag` is its
// first global's value, to tell programs apart.
std::string counting(int tag, const std::string& openBody = "") {
    // actual, index, depth and top start at 77, so another number in them proves that openBody
    // assigned it. The three counters start at zero and openBody runs after the count, so opens is
    // already 1 when openBody calls back into the scene rows. counting(3) gives a program whose
    // tag reads 3.
    return "int tag = " + std::to_string(tag) +
           ";\nint opens;\nint loops;\nint closes;\nint actual = 77;\nint index = 77;\nint depth = 77;\nint top = 77;\n"
           "void OPEN()\n{\nopens = opens + 1;\n" + openBody + "}\n"
           "void LOOP()\n{\nloops = loops + 1;\n}\n"
           "void CLOSE()\n{\ncloses = closes + 1;\n}\n";
}

// Reads a global by name straight out of the compiled program. The answer -99999 covers a null
// record, a record with no program and an unknown name, so secondarySceneAt can be passed in
// unchecked. Compiling again starts the values over, so a count covers the present program and not
// the slot's whole life.
int32_t global(const SecondaryScene* r, const char* name) {
    if (r == nullptr || r->program == nullptr) return -99999;
    for (int32_t i = 0; i < r->program->globalCount; ++i)
        if (r->program->globals[i].name && std::strcmp(r->program->globals[i].name, name) == 0)
            return r->program->globals[i].intValue;
    return -99999;
}

// Text arguments kept alive for the call.
struct Texts {
    // Each text is a vector of its own. When the outer vector grows it moves the inner ones
    // without moving their characters, so pointers already given to an Args stay good until the
    // fixture ends.
    std::vector<std::vector<char>> keep;
    Args& put(Args& a, int k, const std::string& s) {
        keep.emplace_back(s.begin(), s.end());
        // The terminator is part of the size handed on: "one.yub" is passed with 8 characters.
        keep.back().push_back(0);
        return a.text(k, keep.back().data(), int32_t(keep.back().size()));
    }
};

// These texts are lookup keys and must match the table letter for letter, spacing included: LOAD
// has "char * name" while AS_CLASS has "char *fname". Tests also search them for words such as
// "Class" to decide what to expect.
const char* const LOAD = "int secondarySceneLoad(int scn,char * name)";
const char* const LOAD_FROM_STRING = "int secondarySceneLoadFromString(int scn,char * fname,char * script)";
const char* const LOAD_FROM_SCRIPT = "int secondarySceneLoadFromScript(int scn,char * fname,int script)";
const char* const SHARED = "int secondarySceneLoadSharedTextures(int scn,char * name)";
const char* const SHARED_OBJECTS = "int secondarySceneLoadSharedTexturesAndObjects(int scn,char * name)";
const char* const SHARED_FROM_STRING = "int secondarySceneLoadSharedTexturesFromString(int scn,char * fname,char * script)";
const char* const SHARED_FROM_SCRIPT = "int secondarySceneLoadSharedTexturesFromScript(int scn,char * fname,int script)";
const char* const FROM_STRING = "int secondarySceneFromString(int scn,char * script)";
const char* const FROM_SCRIPT = "int secondarySceneFromScript(int scn,int script)";
const char* const AS_CLASS = "int secondarySceneLoadAsClass(int scn,char *fname)";
const char* const CLASS_FROM_STRING = "int secondarySceneClassFromString(int scn,char * script)";
const char* const CLASS_FROM_SCRIPT = "int secondarySceneClassFromScript(int scn,int script)";

// Runs the rows against the real global state (mainScene, the hook sets, the scene stack) on a
// recorded device. SetUp aims all of it at the test's own device and data, and TearDown must undo
// it, since those globals live on into the next test. Tests that change further globals put them
// back themselves.
class SecondaryRows : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        // The operations module, the draw module and mainScene each keep their own device pointer.
        // All three have to name the same device, or the store checks would look at a different
        // one from the rows.
        mainSceneStores = {};
        sceneSetOperationsDevice(dev.get());
        drawDeviceUse(dev.get());
        mainScene.device = dev.get();
        currentScene = &mainScene;
        // All three hook sets are copied before packLoad is replaced. Some tests overwrite the
        // light and draw hooks as well, and TearDown puts the whole structs back without knowing
        // which members were changed.
        savedHooks = secondarySceneHooks;
        keptRenderHooks = sceneRenderHooks;
        keptLightHooks = lightPassHooks;
        secondarySceneHooks.packLoad = fakePackLoad;
        packLoads = 0;
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder, which TearDown removes with all its contents.
        folder = fs::temp_directory_path() / ("secondary_rows_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        folderTextSet(dataFolders.projectFolder, folder.c_str());
        // The two packs differ in their tag, 1 against 2, so reading tag tells which one a slot
        // holds.
        embed("one.yub", counting(1));
        embed("two.yub", counting(2));
        // Script texts 0 to 3 carry the tags 10 to 13. A row given script number 2 must therefore
        // produce a program whose tag is 12, which cannot be confused with the packs' 1 and 2.
        for (int k = 0; k < 4; ++k) {
            std::free(mainScene.scriptTexts[k]);
            mainScene.scriptTexts[k] = strdup(counting(10 + k).c_str());
        }
    }
    void TearDown() override {
        // The slots are released first, while the device, the hooks and the main scene's
        // registered list are all still in place.
        for (int32_t i = 0; i < SECONDARY_SCENE_SLOTS; ++i) secondarySceneRelease(i);
        listFreeAllNodes(mainScene.secondaryScenes);
        // A fresh list also resets the head and the cursor, so nothing in mainScene refers to the
        // nodes just freed.
        mainScene.secondaryScenes = LinkedList<SecondaryScene*>{};
        for (char*& t : mainScene.scriptTexts) {
            std::free(t);
            // The null matters because the next SetUp frees these slots again before filling them;
            // free ignores null but not a pointer it has already freed.
            t = nullptr;
        }
        // Only objects below addedCount are dropped, so a test that puts an object into mainScene
        // must raise the count too.
        for (int32_t i = 0; i < mainScene.addedCount; ++i) sceneDropAdded(&mainScene, i);
        mainScene.addedCount = 0;
        sceneClearEmbeddedFiles(mainScene.embeddedFiles);
        secondarySceneHooks = savedHooks;
        sceneRenderHooks = keptRenderHooks;
        lightPassHooks = keptLightHooks;
        threadedCompileSwitch = 0;
        secondarySceneStack.depth = 0;
        parentSwitchScene = nullptr;
        currentScene = &mainScene;
        // mainScene and the two modules outlive this fixture's device, so their pointers are
        // cleared before the base class takes its turn.
        mainScene.device = nullptr;
        sceneSetOperationsDevice(nullptr);
        drawDeviceUse(nullptr);
        mainSceneStores = {};
        fs::remove_all(folder);
        RecordedDevice::TearDown();
    }
    // Builds the pack in memory and files it with the main scene under `name`, where a loader can
    // find it without a file on disk. ASSERT_TRUE returns from this helper alone: the test is
    // marked as failed, but SetUp carries on with the next pack.
    void embed(const char* name, const std::string& script) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(scenePackRecordBytes(scenePackProgramRecord(script), ScenePackSaveOptions{}, &bytes, &error)) << error;
        sceneAddEmbeddedFile(&mainScene, name, bytes.data(), int32_t(bytes.size()));
    }
    // The three device pointers that change while a secondary scene is being worked on. Tests call
    // this after a row to prove that the row gave the main scene's stores back on its way out.
    void expectMainStores() {
        EXPECT_EQ(dev->currentStore, dev->mainStore);
        EXPECT_EQ(dev->currentAtlasStore, dev->atlasStore);
        EXPECT_EQ(dev->atlasList, &dev->atlasEntries);
    }
    int32_t load(const char* row, int32_t scn, const char* name) {
        Args a;
        a.i(0, scn);
        texts.put(a, 1, name);
        return callInt(row, a);
    }
    // The script follows the name if there is one: with a name the arguments are 0 slot, 1 name, 2
    // script; without one the script moves up to argument 1. A null name selects the short form.
    int32_t withText(const char* row, int32_t scn, const char* name, const std::string& script) {
        Args a;
        a.i(0, scn);
        int k = 1;
        if (name != nullptr) texts.put(a, k++, name);
        texts.put(a, k, script);
        return callInt(row, a);
    }
    // Same argument shift as withText, with the script given as an index into the current scene's
    // script texts instead of the text itself.
    int32_t withNumber(const char* row, int32_t scn, const char* name, int32_t script) {
        Args a;
        a.i(0, scn);
        int k = 1;
        if (name != nullptr) texts.put(a, k++, name);
        a.i(k, script);
        return callInt(row, a);
    }
    // Passes its number as argument 0 whatever that argument means, so it also serves rows whose
    // single argument is a switch or a stack index.
    static int32_t on(const char* row, int32_t scn) { return callInt(row, Args().i(0, scn)); }

    SecondarySceneHooks savedHooks{};
    SceneRenderHooks keptRenderHooks{};
    LightPassHooks keptLightHooks{};
    fs::path folder;
    Texts texts;
};

// Walks the four row lists and checks each declaration against the complete table, so a row that
// was listed but never given a handler fails with its own text in the message.
TEST_F(SecondaryRows, EveryRowIsRegisteredAndSharedRowsShareOneHandler) {
    for (const BuiltinRowList& list : {secondaryLoadBuiltinRows(), secondaryRunBuiltinRows(), secondaryExchangeBuiltinRows(),
                                       secondaryObjectBuiltinRows()}) {
        for (int32_t i = 0; i < list.intCount; ++i) expectRowsRegistered(list.intRows[i].declaration);
        for (int32_t i = 0; i < list.floatCount; ++i) expectRowsRegistered(list.floatRows[i].declaration);
    }
    // With one handler for both names, Delete takes a scene off the registered list and leaves it
    // loaded; it does not free the slot.
    EXPECT_EQ(builtinRowOf("int secondarySceneUnregister(int scn)")->intHandler,
              builtinRowOf("int secondarySceneDelete(int scn)")->intHandler);
    // The table holds this declaration twice. A lookup by text finds just one of the two, so both
    // must carry the same handler for a script to get the same behaviour from either.
    int32_t classRows = 0;
    for (int32_t r = 0; r < BUILTIN_FUNCTION_ROWS; ++r) {
        const BuiltinRow* row = builtinFunctionRow(r);
        if (row->text && std::strcmp(row->text, CLASS_FROM_SCRIPT) == 0) {
            ++classRows;
            EXPECT_EQ(row->intHandler, builtinRowOf(CLASS_FROM_SCRIPT)->intHandler);
        }
    }
    EXPECT_EQ(classRows, 2);
}

TEST_F(SecondaryRows, EachLoaderFillsAnEmptySlotAsItsRowSays) {
    // An added object in the main scene makes sharing visible: a scene that copied the table holds
    // this very pointer, while one loaded from a pack holds its own object "A".
    mainScene.addedObjects[0] = meshObjectInit(new MeshObject);
    mainScene.addedCount = 1;
    // One loader row with the arguments it takes and the record it must leave behind. kind picks
    // the helper that makes the call and also says whether the program came from the pack (0) or
    // from an argument (1 to 4).
    struct Case {
        const char* row;
        int kind;  // 0 file, 1 file + string, 2 file + script text, 3 string, 4 script text
        bool sharedTextures, sharedObjects;
        int32_t scriptNumber;
        std::string program;  // the text compiled
    };
    const std::string text = counting(99);
    // The two script-text families differ in what they remember: FROM_SCRIPT keeps number 2 in the
    // record, while CLASS_FROM_SCRIPT leaves -1 although it compiled the same text 2. Both must
    // still end up with the program tagged 12.
    const Case cases[] = {
        {LOAD, 0, false, false, -1, counting(1)},
        {LOAD_FROM_STRING, 1, false, false, -1, text},
        {LOAD_FROM_SCRIPT, 2, false, false, 2, counting(12)},
        {SHARED, 0, true, false, -1, counting(1)},
        {SHARED_OBJECTS, 0, true, true, -1, counting(1)},
        {SHARED_FROM_STRING, 1, true, false, -1, text},
        {SHARED_FROM_SCRIPT, 2, true, false, 2, counting(12)},
        {FROM_STRING, 3, true, true, -1, text},
        {FROM_SCRIPT, 4, true, true, 2, counting(12)},
        {AS_CLASS, 0, false, false, -1, counting(1)},
        {CLASS_FROM_STRING, 3, true, true, -1, text},
        {CLASS_FROM_SCRIPT, 4, true, true, -1, counting(12)},
    };
    // Each case gets a slot of its own, counted up from 100, so every loader meets an empty slot.
    // The checks after the loop rely on the order of the table: 101 is LOAD_FROM_STRING and 109 is
    // AS_CLASS.
    int32_t scn = 100;
    for (const Case& c : cases) {
        const int32_t result = c.kind == 0   ? load(c.row, scn, "one.yub")
                               : c.kind == 1 ? withText(c.row, scn, "one.yub", text)
                               : c.kind == 2 ? withNumber(c.row, scn, "one.yub", 2)
                               : c.kind == 3 ? withText(c.row, scn, nullptr, text)
                                             : withNumber(c.row, scn, nullptr, 2);
        EXPECT_EQ(result, 0) << c.row;
        SecondaryScene* r = secondarySceneAt(scn);
        ASSERT_NE(r, nullptr) << c.row;
        EXPECT_EQ(r->sharedTextures != 0, c.sharedTextures) << c.row;
        EXPECT_EQ(r->sharedObjects != 0, c.sharedObjects) << c.row;
        EXPECT_EQ(r->scriptNumber, c.scriptNumber) << c.row;
        EXPECT_EQ(r->scriptFromText != 0, c.kind != 0) << c.row;
        ASSERT_NE(r->scriptText, nullptr) << c.row;
        EXPECT_EQ(std::string(r->scriptText), c.program) << c.row;
        EXPECT_NE(r->program, nullptr) << c.row;
        // The rows that take the current scene's objects see its added object, the others their own.
        const bool copied = c.sharedObjects && std::strstr(c.row, "Class") == nullptr;
        // sharedObjects alone does not decide this. The two class rows without a file set the flag
        // too, yet their table does not hold the main scene's object at this point, hence the
        // extra condition on the name.
        EXPECT_EQ(r->scene->addedObjects[0] == mainScene.addedObjects[0], copied) << c.row;
        if (std::strstr(c.row, "Class") == nullptr) { EXPECT_EQ(r->scene->runByte, 1) << c.row; }
        expectMainStores();
        EXPECT_EQ(currentScene, &mainScene);
        ++scn;
    }
    // Eight of the twelve rows name a file: kinds 0, 1 and 2. The four that work from script text
    // alone must not reach the pack loader.
    EXPECT_EQ(packLoads, 8);
    // The two class rows without a file and LoadAsClass opened and registered their scenes.
    EXPECT_EQ(mainScene.secondaryScenes.count, 3);
    // Loading as a class runs OPEN as part of the call, while a plain loader compiles the program
    // and leaves OPEN to the script.
    EXPECT_EQ(global(secondarySceneAt(109), "opens"), 1);
    EXPECT_EQ(global(secondarySceneAt(101), "opens"), 0);
}

TEST_F(SecondaryRows, OccupiedSlotsRecompileRenewOrReleaseAsTheirRowSays) {
    ASSERT_EQ(load(LOAD, 1, "one.yub"), 0);
    // Keeping the raw pointer lets the next check tell a kept scene from an equal one built anew.
    // On an occupied slot -1 means that the scene stayed, not that the call failed.
    SceneContext* first = secondarySceneAt(1)->scene;
    // The same name: no second load, the scene kept, -1.
    EXPECT_EQ(load(LOAD, 1, "one.yub"), -1);
    EXPECT_EQ(packLoads, 1);
    EXPECT_EQ(secondarySceneAt(1)->scene, first);
    // Another name: the old scene goes first.
    EXPECT_EQ(load(LOAD, 1, "two.yub"), 0);
    EXPECT_EQ(packLoads, 2);
    EXPECT_EQ(global(secondarySceneAt(1), "tag"), 2);

    // The string rows never read the name: none is given, the program is renewed, the tables reset.
    SecondaryScene* r = secondarySceneAt(1);
    // A value planted in the tables. It reads -666 after the call, so renewing the program also
    // puts the object tables back to their starting values, even though the scene itself stays.
    r->scene->addedTags[0] = 5;
    Args a;
    a.i(0, 1);
    texts.put(a, 2, counting(3));
    EXPECT_EQ(callInt(LOAD_FROM_STRING, a), -1);
    EXPECT_EQ(packLoads, 2);
    EXPECT_EQ(secondarySceneAt(1), r);
    EXPECT_EQ(global(r, "tag"), 3);
    EXPECT_EQ(r->scene->addedTags[0], -666);
    // No pack called "none.yub" was embedded, yet the call gets as far as renewing the program.
    // Script 3 gives tag 13, and this time the number is remembered in the record.
    EXPECT_EQ(withNumber(SHARED_FROM_SCRIPT, 1, "none.yub", 3), -1);
    EXPECT_EQ(global(r, "tag"), 13);
    EXPECT_EQ(r->scriptNumber, 3);

    // FromString on a loaded scene that shares nothing: -1 and nothing changes.
    EXPECT_EQ(withText(FROM_STRING, 1, nullptr, counting(4)), -1);
    EXPECT_EQ(global(r, "tag"), 13);
    // On a sharing scene: the tables are copied again and the program renewed.
    ASSERT_EQ(withText(FROM_STRING, 2, nullptr, counting(5)), 0);
    SecondaryScene* sharing = secondarySceneAt(2);
    // The main scene has no added objects yet, so the copied table is empty. The object added next
    // shows up here only because the second call copies the tables again.
    EXPECT_EQ(sharing->scene->addedCount, 0);
    mainScene.addedObjects[0] = meshObjectInit(new MeshObject);
    mainScene.addedCount = 1;
    EXPECT_EQ(withText(FROM_STRING, 2, nullptr, counting(6)), -1);
    EXPECT_EQ(sharing->scene->addedCount, 1);
    EXPECT_EQ(sharing->scene->addedObjects[0], mainScene.addedObjects[0]);
    EXPECT_EQ(global(sharing, "tag"), 6);
    expectMainStores();

    // A class over an occupied slot releases the old scene (once: the sanitizers watch) first.
    EXPECT_EQ(withText(CLASS_FROM_STRING, 1, nullptr, counting(7)), 0);
    // The record is looked up anew from here on, because r pointed at the one the class call
    // released.
    EXPECT_EQ(global(secondarySceneAt(1), "tag"), 7);
    EXPECT_EQ(global(secondarySceneAt(1), "opens"), 1);
    // Class over class: the first class scene is released and a new one opened in the same slot.
    // Script 1 gives tag 11.
    EXPECT_EQ(withNumber(CLASS_FROM_SCRIPT, 1, nullptr, 1), 0);
    EXPECT_EQ(global(secondarySceneAt(1), "tag"), 11);
    // The released class scene left the registered list with its record.
    EXPECT_EQ(mainScene.secondaryScenes.count, 1);
    EXPECT_EQ(mainScene.secondaryScenes.first->value, secondarySceneAt(1));
}

TEST_F(SecondaryRows, AClassOpensAndRegistersEachTimeWithAZeroBasePlacement) {
    ASSERT_EQ(load(AS_CLASS, 4, "one.yub"), 0);
    SecondaryScene* r = secondarySceneAt(4);
    EXPECT_EQ(global(r, "opens"), 1);
    // A placement other than zero is set on purpose, so that the zeros found after the second load
    // prove that loading as a class resets it.
    callInt("int secondarySceneSetTranslation(int scn,float x,float y,float z)", Args().i(0, 4).f(1, 1).f(2, 2).f(3, 3));
    callInt("int secondarySceneSetRotation(int scn,float rx,float ry,float rz)", Args().i(0, 4).f(1, 9).f(2, 9).f(3, 9));
    EXPECT_EQ(load(AS_CLASS, 4, "one.yub"), 0);  // not reloaded, opened and registered again
    EXPECT_EQ(packLoads, 1);
    EXPECT_EQ(secondarySceneAt(4), r);
    EXPECT_EQ(global(r, "opens"), 1);  // the program compiled again: its globals start over
    // One record now stands on the list twice, because each class load registers it again without
    // looking for an earlier entry.
    EXPECT_EQ(mainScene.secondaryScenes.count, 2);
    EXPECT_EQ(r->baseTranslation.x, 0.0f);
    EXPECT_EQ(r->baseRotation.y, 0.0f);
    EXPECT_EQ(viewCamera.target.x, 0.0f);

    EXPECT_EQ(load(AS_CLASS, 5, "missing.yub"), -1);  // no such pack
    EXPECT_EQ(secondarySceneAt(5), nullptr);
    // Unloading a class runs CLOSE and takes one of the two registrations away. The scene remains
    // in its slot, and freeing it then removes the entry that is left.
    EXPECT_EQ(on("int secondarySceneUnloadClass(int scn)", 4), 0);
    EXPECT_EQ(global(r, "closes"), 1);
    EXPECT_EQ(mainScene.secondaryScenes.count, 1);
    EXPECT_NE(secondarySceneAt(4), nullptr);  // still loaded
    EXPECT_EQ(on("int secondarySceneFree(int scn)", 4), 0);
    EXPECT_EQ(secondarySceneAt(4), nullptr);
    EXPECT_EQ(mainScene.secondaryScenes.count, 0);  // a freed record is never drawn
    // Freeing a slot that is already empty also answers 0, so scripts may free twice.
    EXPECT_EQ(on("int secondarySceneFree(int scn)", 4), 0);
    expectMainStores();
}

// A class whose OPEN loads over or frees its own slot would be freed under its own program: the
// call is refused and the scene stays; another slot still loads.
TEST_F(SecondaryRows, AScenesOwnProgramCannotReplaceOrFreeIt) {
    // Each call is compiled into the OPEN of the class in slot 0, and its answer is stored in
    // `actual`. Five of them aim at slot 0 itself and must get -1; the last one loads slot 1 and
    // succeeds with 0.
    const struct {
        const char* call;
        int32_t result;
    } cases[] = {
        {"secondarySceneClassFromScript(0, 0)", -1},
        {"secondarySceneClassFromString(0, \"int x;\")", -1},
        {"secondarySceneFromScript(0, 1)", -1},
        {"secondarySceneLoad(0, \"two.yub\")", -1},
        {"secondarySceneFree(0)", -1},
        {"secondarySceneLoad(1, \"two.yub\")", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        std::free(mainScene.scriptTexts[0]);
        mainScene.scriptTexts[0] = strdup(counting(30, std::string("actual = ") + c.call + ";\n").c_str());
        // OPEN, and with it the call under test, runs inside this row, before it has returned. The
        // row itself must still answer 0.
        ASSERT_EQ(withNumber(CLASS_FROM_SCRIPT, 0, nullptr, 0), 0);
        SecondaryScene* r = secondarySceneAt(0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(global(r, "actual"), c.result);
        EXPECT_EQ(global(r, "opens"), 1);
        // A turn of LOOP after the refused call shows that the program and its scene are still
        // whole. Reading the counters alone would not run any of the script's code.
        EXPECT_EQ(on("int secondarySceneLOOP(int scn)", 0), 0);
        EXPECT_EQ(global(r, "loops"), 1);
        // Still one entry in the last case too, since loading slot 1 the plain way does not
        // register it.
        EXPECT_EQ(mainScene.secondaryScenes.count, 1);
        EXPECT_EQ(currentScene, &mainScene);
        EXPECT_EQ(runningProgram, nullptr);
        expectMainStores();
        // From the main program the same slot is free to go.
        EXPECT_EQ(on("int secondarySceneFree(int scn)", 0), 0);
        EXPECT_EQ(secondarySceneAt(0), nullptr);
        // Just the last case fills slot 1. For the others this releases an empty slot, as TearDown
        // does as well.
        secondarySceneRelease(1);
        EXPECT_EQ(mainScene.secondaryScenes.count, 0);
    }
}

TEST_F(SecondaryRows, EitherOfTwoDuplicatesFreedLeavesTheOtherWorking) {
    const char* const DUPLICATE = "int secondarySceneDuplicate(int new,int scn)";
    // The first pass frees the original and keeps the copy, the second does it the other way
    // round. Both must leave the same result, so neither scene may depend on data that goes away
    // with the other.
    for (bool freeOriginal : {true, false}) {
        ASSERT_EQ(load(LOAD, 10, "one.yub"), 0);
        // The new slot comes first and the source second: this copies 10 into 11.
        EXPECT_EQ(callInt(DUPLICATE, Args().i(0, 11).i(1, 10)), 0);
        EXPECT_EQ(callInt(DUPLICATE, Args().i(0, 11).i(1, 10)), -1);  // occupied
        EXPECT_EQ(callInt(DUPLICATE, Args().i(0, 12).i(1, 13)), -1);  // nothing to duplicate
        EXPECT_EQ(callInt(DUPLICATE, Args().i(0, 12).i(1, 9000)), -1);
        EXPECT_EQ(secondarySceneAt(12), nullptr);
        // Duplicating sets perInstanceClones on both records, the source included. The switch that
        // follows then clears it on slot 11.
        EXPECT_EQ(secondarySceneAt(10)->perInstanceClones, 1);
        EXPECT_EQ(secondarySceneAt(11)->perInstanceClones, 1);
        EXPECT_EQ(callInt("int secondarySceneDuplicateClones(int scn,int onoff)", Args().i(0, 11).i(1, 0)), 0);
        EXPECT_EQ(secondarySceneAt(11)->perInstanceClones, 0);
        on("int secondarySceneRegister(int scn)", 10);
        on("int secondarySceneRegister(int scn)", 11);
        const int32_t gone = freeOriginal ? 10 : 11, kept = freeOriginal ? 11 : 10;
        EXPECT_EQ(on("int secondarySceneFree(int scn)", gone), 0);
        SecondaryScene* r = secondarySceneAt(kept);
        ASSERT_NE(r, nullptr);
        // When the original goes, the copy's link has to be cut, or it would go on naming a freed
        // slot. The original reads -1 as well when the copy is the one freed.
        EXPECT_EQ(r->duplicateOf, -1);
        EXPECT_EQ(mainScene.secondaryScenes.count, 1);
        // Running the survivor proves that its program and scene outlived the freed partner.
        EXPECT_EQ(on("int secondarySceneOPEN(int scn)", kept), 0);
        EXPECT_EQ(on("int secondarySceneLOOP(int scn)", kept), 0);
        EXPECT_EQ(global(r, "opens"), 1);
        EXPECT_EQ(global(r, "loops"), 1);
        // Both slots must be empty again before the next pass, whose load into slot 10 expects 0
        // as its answer.
        on("int secondarySceneFree(int scn)", kept);
        EXPECT_EQ(mainScene.secondaryScenes.count, 0);
    }
}

TEST_F(SecondaryRows, RunningRowsDriveTheProgramAndLoopAnswersTheLastKey) {
    ASSERT_EQ(load(LOAD, 7, "one.yub"), 0);
    SecondaryScene* r = secondarySceneAt(7);
    EXPECT_EQ(on("int secondarySceneOPEN(int scn)", 7), 0);
    for (const char* row : {"int secondarySceneLOOP(int scn)", "int secondarySceneLOOPNoCamera(int scn)",
                            "int secondarySceneLOOPNoCameraNoAnim(int scn)"})
        EXPECT_EQ(on(row, 7), 0) << row;
    EXPECT_EQ(on("int secondarySceneCLOSE(int scn)", 7), 0);
    EXPECT_EQ(global(r, "opens"), 1);
    EXPECT_EQ(global(r, "loops"), 3);
    EXPECT_EQ(global(r, "closes"), 1);
    expectMainStores();
    EXPECT_EQ(currentScene, &mainScene);

    // A play-once animation: 1 on the frame that passes the last key; never without the animation step.
    KeyframeStore& k = *r->keyframes;
    // These settings let a single frame decide: starting from 0.985, the first LOOP stays short of
    // the last key at 1 and answers 0, and the second passes it and answers 1.
    k.active = 1;
    k.lastKey = 1;
    k.speed = 10;
    timeDt() = 1.0f;
    playerParamSet(PARAM_SINGLE, 1);
    for (const char* row : {"int secondarySceneLOOP(int scn)", "int secondarySceneLOOPNoCamera(int scn)"}) {
        // The time is set back for each row, because the row before left it past the last key.
        r->scene->animationTime = 0.985f;
        EXPECT_EQ(on(row, 7), 0) << row;
        EXPECT_EQ(on(row, 7), 1) << row;
    }
    r->scene->animationTime = 0.985f;
    // Three frames from the same start, one more than the other rows needed, and still 0: this row
    // leaves the animation where it is.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(on("int secondarySceneLOOPNoCameraNoAnim(int scn)", 7), 0);
    // PARAM_SINGLE and playbackTime are global and not covered by TearDown, so they are put back
    // here.
    playerParamSet(PARAM_SINGLE, 0);
    k.active = 0;
    playbackTime = 0.0f;
}

// A placement lives in two places: the record (r) and the scene (s). The Set rows write the
// record, Pop copies the record into the scene and Push copies the scene into the record. The
// GetActual rows read the current scene, while the rows that take a slot number read the record.
TEST_F(SecondaryRows, PlacementReachesACurrentSceneOnlyAtTheNextApply) {
    ASSERT_EQ(load(LOAD, 3, "one.yub"), 0);
    SecondaryScene* r = secondarySceneAt(3);
    SceneContext* s = r->scene;
    // Made current so that the GetActual rows answer from this scene. Setting a translation must
    // not move it even so.
    sceneMakeCurrent(s);
    EXPECT_EQ(callInt("int secondarySceneSetTranslation(int scn,float x,float y,float z)", Args().i(0, 3).f(1, 1).f(2, 2).f(3, 3)), 0);
    EXPECT_EQ(s->baseTranslation.x, 0.0f);
    float v[3] = {};
    callInt("int secondarySceneGetActualBaseTranslation(vector coo)", Args().vec(0, v));
    EXPECT_EQ(v[0], 0.0f);
    callInt("int secondarySceneGetBaseTranslation(int scn,vector pos)", Args().i(0, 3).vec(1, v));
    EXPECT_EQ(v[2], 3.0f);
    EXPECT_EQ(on("int secondaryScenePop(int scn)", 3), 0);
    EXPECT_EQ(s->baseTranslation.y, 2.0f);
    // Written straight into the scene, past the rows, so that Push has something to carry back
    // that the record does not know yet.
    s->baseRotation = {4, 5, 6};
    EXPECT_EQ(on("int secondaryScenePush(int scn)", 3), 0);
    EXPECT_EQ(r->baseRotation.z, 6.0f);
    callInt("int secondarySceneGetActualBaseRotation(vector rot)", Args().vec(0, v));
    EXPECT_EQ(v[1], 5.0f);

    // The matrix is kept as the engine's (the script's transposed) and handed back as it was given.
    float m[16], back[16] = {}, actual[16] = {};
    // The values 1 to 16 are all different, so a transposed copy cannot pass for a straight one.
    for (int i = 0; i < 16; ++i) m[i] = float(i + 1);
    EXPECT_EQ(callInt("int secondarySceneSetMatrix(int scn,matrix m)", Args().i(0, 3).vec(1, m)), 0);
    // With these values baseMatrix[1] is m[4], which is 5, and baseMatrix[12] is m[3], which is 4.
    // Both getters transpose once more, so the script reads back what it wrote.
    EXPECT_EQ(r->baseMatrix[1], m[4]);
    EXPECT_EQ(r->baseMatrix[12], m[3]);
    callInt("int secondarySceneGetBaseMatrix(int scn,matrix m)", Args().i(0, 3).vec(1, back));
    on("int secondaryScenePop(int scn)", 3);
    callInt("int secondarySceneGetActualBaseMatrix(matrix m)", Args().vec(0, actual));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(back[i], m[i]) << i;
        EXPECT_EQ(actual[i], m[i]) << i;
    }

    // The camera row takes the view camera as it stands now and stores it in the scene, so eye and
    // target are filled in first.
    viewCamera.eye = {1, 2, 3};
    viewCamera.target = {4, 5, 6};
    EXPECT_EQ(on("int secondarySceneCamera(int scn)", 3), 0);
    EXPECT_EQ(s->cameraEye.z, 3.0f);
    EXPECT_EQ(s->cameraTarget.x, 4.0f);
    sceneMakeCurrent(&mainScene);
    viewCamera.eye = viewCamera.target = Vec3{};
}

TEST_F(SecondaryRows, CurrentSceneStackAndParentSwitches) {
    // With the main scene current there is no slot to name, and both rows agree on -1. They differ
    // further down, for a scene that is neither the main one nor held by a slot.
    EXPECT_EQ(callInt("int secondarySceneActual()"), -1);
    EXPECT_EQ(callInt("int secondaryGetSceneIndex()"), -1);
    EXPECT_EQ(callInt("int nbStackSecondaryScene()"), 0);
    EXPECT_EQ(on("int stackSecondaryScene(int n)", 0), -1);
    // Inside a secondary program the rows answer its slot and the stack holds it.
    const std::string body = "actual = secondarySceneActual();\nindex = secondaryGetSceneIndex();\n"
                             "depth = nbStackSecondaryScene();\ntop = stackSecondaryScene(0);\n";
    ASSERT_EQ(withText(FROM_STRING, 42, nullptr, counting(1, body)), 0);
    SecondaryScene* r = secondarySceneAt(42);
    // The body asks from inside the scene's own OPEN: slot 42 is then current and also the single
    // entry on the stack, so depth reads 1. Once OPEN returns, the stack is empty again.
    on("int secondarySceneOPEN(int scn)", 42);
    EXPECT_EQ(global(r, "actual"), 42);
    EXPECT_EQ(global(r, "index"), 42);
    EXPECT_EQ(global(r, "depth"), 1);
    EXPECT_EQ(global(r, "top"), 42);
    EXPECT_EQ(callInt("int nbStackSecondaryScene()"), 0);

    // A current scene no slot holds.
    ScenePtr stray = makeScene();
    currentScene = stray.get();
    EXPECT_EQ(callInt("int secondarySceneActual()"), -1);
    EXPECT_EQ(callInt("int secondaryGetSceneIndex()"), -666);

    // Switches exchange the current scene only; a second SwitchBack keeps it.
    currentScene = r->scene;
    // Kept to show that the switches leave the mode word alone; they exchange the current scene
    // pointer and nothing more.
    const int32_t mode = sceneModeWord;
    EXPECT_EQ(callInt("int secondarySceneSwitchParent()"), 0);
    EXPECT_EQ(currentScene, &mainScene);
    EXPECT_EQ(callInt("int secondarySceneSwitchBack()"), 0);
    EXPECT_EQ(currentScene, r->scene);
    // The first SwitchBack used up the remembered scene. With another scene current the second one
    // finds nothing to go back to and leaves it in place, while still answering 0.
    currentScene = stray.get();
    EXPECT_EQ(callInt("int secondarySceneSwitchBack()"), 0);
    EXPECT_EQ(currentScene, stray.get());
    EXPECT_EQ(sceneModeWord, mode);

    // The texture stores of the current scene's record, or the main ones.
    ASSERT_EQ(load(LOAD, 43, "one.yub"), 0);
    currentScene = secondarySceneAt(43)->scene;
    // The argument here is the switch, not a slot number: 1 puts the stores of the current scene's
    // record on the device and 0 puts the main ones back.
    EXPECT_EQ(on("int secondarySceneActualTextures(int onoff)", 1), 0);
    EXPECT_EQ(dev->currentStore, secondarySceneAt(43)->textureStore);
    EXPECT_EQ(on("int secondarySceneActualTextures(int onoff)", 0), 0);
    expectMainStores();
    currentScene = &mainScene;
}

TEST_F(SecondaryRows, RegistrationMarksAndUnregisterAllKeepsTheScenes) {
    ASSERT_EQ(load(LOAD, 20, "one.yub"), 0);
    ASSERT_EQ(load(LOAD, 21, "two.yub"), 0);
    SceneContext* s = secondarySceneAt(20)->scene;
    EXPECT_EQ(on("int secondarySceneRegisterAsMain(int scn)", 20), 0);
    // Registering as main clears the scene's secondary mark for as long as it is registered that
    // way, and unregistering as main sets it again. A plain Register adds to the same list.
    EXPECT_EQ(s->isSecondary, 0);
    EXPECT_EQ(on("int secondarySceneRegister(int scn)", 21), 0);
    EXPECT_EQ(mainScene.secondaryScenes.count, 2);
    EXPECT_EQ(on("int secondarySceneUnregisterAsMain(int scn)", 20), 0);
    EXPECT_EQ(s->isSecondary, 1);
    EXPECT_EQ(mainScene.secondaryScenes.count, 1);
    on("int secondarySceneRegister(int scn)", 20);
    EXPECT_EQ(on("int secondarySceneDelete(int scn)", 21), 0);
    EXPECT_EQ(mainScene.secondaryScenes.count, 1);
    on("int secondarySceneRegister(int scn)", 21);
    EXPECT_EQ(callInt("int secondarySceneUnregisterAll()"), 0);
    EXPECT_EQ(mainScene.secondaryScenes.count, 0);
    EXPECT_EQ(mainScene.secondaryScenes.first, nullptr);
    // The list is reset as a whole, cursor included, while the scenes stay in their slots and
    // could be registered again.
    EXPECT_EQ(mainScene.secondaryScenes.cursorIndex, -1);
    EXPECT_NE(secondarySceneAt(20), nullptr);
    EXPECT_NE(secondarySceneAt(21), nullptr);

    // Switches of the scene and of the record.
    struct Switch {
        const char* row;
        // Points at the byte a row is expected to change, which for some rows lies in the scene
        // and for others in the record.
        uint8_t* field;
    };
    SecondaryScene* r = secondarySceneAt(20);
    for (const Switch& w : {Switch{"int secondarySceneDrawClones(int scn,int onoff)", &s->clonesEnabled},
                            Switch{"int secondarySceneVirtualize(int scn,int onoff)", &s->virtualized},
                            Switch{"int secondarySceneToggleLights(int scn,int onoff)", &r->lightsToggle},
                            Switch{"int secondarySceneForceDynamicLights(int scn,int onoff)", &r->forceDynamicLights}}) {
        // The rows store a yes or no: the 5 passed in must arrive as 1.
        EXPECT_EQ(callInt(w.row, Args().i(0, 20).i(1, 5)), 0);
        EXPECT_EQ(*w.field, 1) << w.row;
        callInt(w.row, Args().i(0, 20).i(1, 0));
        EXPECT_EQ(*w.field, 0) << w.row;
    }
    // Only the value 1 means drawing after. 2 ends up as 0, so this row compares with 1 where the
    // switches above accept a number like 5.
    for (auto [after, want] : {std::pair{1, 1}, {2, 0}, {0, 0}}) {
        callInt("int secondarySceneDrawTime(int scn,int after)", Args().i(0, 20).i(1, after));
        EXPECT_EQ(r->drawAfter, want) << after;
    }
    callInt("int secondarySceneClipping(int scn,float clip)", Args().i(0, 20).f(1, 0.25f));
    EXPECT_EQ(s->clipping, 0.25f);
    mainScene.addedObjects[0] = meshObjectInit(new MeshObject);
    mainScene.addedCount = 1;
    // Unlike the switches, this row stores the number as given, so 7 stays 7. Index 1 is refused
    // because the main scene has one added object.
    EXPECT_EQ(callInt("int setAddedSecondary(int add,int status)", Args().i(0, 0).i(1, 7)), 0);
    EXPECT_EQ(mainScene.addedObjects[0]->renderFlags1, 7);
    EXPECT_EQ(callInt("int setAddedSecondary(int add,int status)", Args().i(0, 1).i(1, 7)), -1);
}

// The light passes see the scene's stores and a borrowed slot; the count stays.
SceneContext* passScene = nullptr;
// What the last light pass was given. The tests put passScene back to null before a call that must
// not draw, so a null afterwards means that no pass ran.
TextureStore* passStore = nullptr;
int32_t passLight = -1, passTexture = -1;
bool passShadows = false;
void recordPointPass(SceneContext* s, int32_t light, int32_t shadows) {
    passScene = s;
    // The store has to be read here, during the pass. By the time the row returns the main stores
    // are on the device again and the test could no longer see which one was used.
    passStore = drawDevice().currentStore;
    passLight = light;
    passShadows = shadows != 0;
}
void recordSpotMapPass(SceneContext* s, int32_t light, const Vec3&, bool shadows, int32_t texture) {
    passScene = s;
    passStore = drawDevice().currentStore;
    passLight = light;
    passShadows = shadows;
    passTexture = texture;
}

TEST_F(SecondaryRows, DrawingRowsUseTheScenesStoresAndGiveTheMainOnesBack) {
    ASSERT_EQ(load(LOAD, 30, "one.yub"), 0);
    SecondaryScene* r = secondarySceneAt(30);
    // Raised beforehand so that the 0 after the draw shows that the row lowers the flag itself.
    r->scene->reflectionPlaneFlag = 1;
    EXPECT_EQ(on("int secondarySceneDraw(int scn)", 30), 0);
    EXPECT_EQ(r->scene->reflectionPlaneFlag, 0);
    expectMainStores();

    sceneRenderHooks.renderPointLightPass = recordPointPass;
    lightPassHooks.renderSpotMapPass = recordSpotMapPass;
    r->scene->highQualityMode = 1;  // the light passes draw over the lighting renders only
    float p[3] = {1, 2, 3}, c[3] = {1, 1, 1}, d[3] = {0, -1, 0};
    // With three lights in use the pass must be given slot 3, the first one free. The count is 3
    // again afterwards, so the borrowed slot is not kept.
    dev->lightCounter = 3;
    EXPECT_EQ(callInt("int secondarySceneDrawLight(int scn,vector position,vector color,float att,int shadows)",
                      Args().i(0, 30).vec(1, p).vec(2, c).f(3, 0.5f).i(4, 1)),
              0);
    EXPECT_EQ(passScene, r->scene);
    EXPECT_EQ(passStore, r->textureStore);
    EXPECT_EQ(passLight, 3);
    EXPECT_TRUE(passShadows);
    EXPECT_EQ(dev->lightCounter, 3);
    expectMainStores();
    EXPECT_EQ(callInt("int secondarySceneDrawSpotMap(int scn,vector position,vector color,vector dir,float att,int nt,int shadows)",
                      Args().i(0, 30).vec(1, p).vec(2, c).vec(3, d).f(4, 0.5f).i(5, 17).i(6, 0)),
              0);
    EXPECT_EQ(passTexture, 17);
    EXPECT_FALSE(passShadows);
    expectMainStores();
    // A full light table draws nothing.
    passScene = nullptr;
    // At 1024 there is no slot left to borrow, so the pass hook must not be called at all.
    dev->lightCounter = 1024;
    callInt("int secondarySceneDrawLight(int scn,vector position,vector color,float att,int shadows)",
            Args().i(0, 30).vec(1, p).vec(2, c).f(3, 0.5f).i(4, 1));
    EXPECT_EQ(passScene, nullptr);
    dev->lightCounter = 0;

    EXPECT_EQ(on("int secondarySceneDeferring(int scn)", 30), 0);  // nothing pending
    expectMainStores();
}

// renderDrawScene: the main scene drawn as it is, full only for on = 1; a secondary scene's with its
// stores on the device during the draw; another scene's with its own lights. What the device had
// comes back each time (the visit's stores included).
struct SceneDraw {
    // A picture of the device and the current scene taken inside the draw hook. It is needed
    // because renderDrawScene puts everything back before it returns.
    SceneContext* scene;
    bool full;
    TextureStore* store;
    LinkedList<AtlasEntry>* atlasList;
    int32_t lights;
};
std::vector<SceneDraw> sceneDraws;

TEST_F(SecondaryRows, RenderDrawSceneDrawsTheCurrentSceneWithItsStoresOrLights) {
    const char* const DRAW = "int renderDrawScene(int on)";
    sceneDraws.clear();
    lightPassHooks.renderCurrentScene = [](bool full) {
        // Reads through drawDevice(), the device the draw code itself uses, so the snapshot holds
        // what a real draw would see at that moment.
        const RenderDevice& d = drawDevice();
        sceneDraws.push_back({currentScene, full, d.currentStore, d.atlasList, d.lightCounter});
    };
    ASSERT_EQ(load(LOAD, 30, "one.yub"), 0);
    SecondaryScene* r = secondarySceneAt(30);
    // If the two stores were the same, the comparisons below would hold even when nothing had been
    // exchanged, so the test stops here in that case.
    ASSERT_NE(r->textureStore, dev->mainStore);
    dev->lightCounter = 2;
    EXPECT_EQ(on(DRAW, 1), 0);
    // Just 1 asks for a full draw; 2 draws as well, but the hook receives false.
    EXPECT_EQ(on(DRAW, 2), 0);
    ASSERT_EQ(sceneDraws.size(), 2u);
    EXPECT_EQ(sceneDraws[0].scene, &mainScene);
    EXPECT_TRUE(sceneDraws[0].full);
    EXPECT_FALSE(sceneDraws[1].full);
    EXPECT_EQ(sceneDraws[1].store, dev->mainStore);

    // Current but not visited: its stores for the draw only.
    currentScene = r->scene;
    EXPECT_EQ(on(DRAW, 1), 0);
    currentScene = &mainScene;
    ASSERT_EQ(sceneDraws.size(), 3u);
    EXPECT_EQ(sceneDraws[2].store, r->textureStore);
    EXPECT_EQ(sceneDraws[2].atlasList, &r->atlasEntries);
    EXPECT_EQ(sceneDraws[2].lights, 2);  // the device's lights stay
    expectMainStores();
    {
        // The visit puts the scene's stores on the device until the block ends. A draw inside it
        // must hand back those stores and not the main ones, or the rest of the visit would work
        // with the wrong textures.
        SecondarySceneVisit visit(r);
        EXPECT_EQ(on(DRAW, 1), 0);
        EXPECT_EQ(dev->currentStore, r->textureStore);  // still the visit's
        EXPECT_EQ(dev->atlasList, &r->atlasEntries);
    }
    expectMainStores();

    // A scene no record holds: its own lights for the draw, the device's after.
    ScenePtr other = makeScene();
    // Five lights against the two on the device, so the snapshot tells whose count was in force
    // during the draw.
    other->lightCount = 5;
    currentScene = other.get();
    EXPECT_EQ(on(DRAW, 0), 0);
    currentScene = &mainScene;
    // The draw inside the visit was the fourth, so this one is the fifth and is found at index 4.
    ASSERT_EQ(sceneDraws.size(), 5u);
    EXPECT_EQ(sceneDraws[4].scene, other.get());
    EXPECT_FALSE(sceneDraws[4].full);
    EXPECT_EQ(sceneDraws[4].lights, 5);
    EXPECT_EQ(sceneDraws[4].store, dev->mainStore);
    EXPECT_EQ(dev->lightCounter, 2);
}

// Rows given an empty slot or a number outside the table answer 0 (the loaders -1) and change nothing.
TEST_F(SecondaryRows, EmptySlotsAndBadNumbersChangeNothing) {
    // Targets for rows that hand back vectors or matrices. They start as zeros and must still be
    // zeros after each slot number.
    float buffers[16][16] = {};
    // 77 is a valid but empty slot, while -1 and 8192 lie just outside the table on either side.
    for (int32_t scn : {77, -1, 8192}) {
        for (const BuiltinRowList& list : {secondaryLoadBuiltinRows(), secondaryRunBuiltinRows()})
            for (int32_t i = 0; i < list.intCount; ++i) {
                const char* d = list.intRows[i].declaration;
                if (std::strstr(d, "(int scn") == nullptr) continue;
                // The search minds capitals: "Load" does not match secondarySceneUnloadClass,
                // which is therefore held to the rule for ordinary rows and must answer 0.
                const bool loader = std::strstr(d, "Load") != nullptr || std::strstr(d, "From") != nullptr;
                Args a;
                a.i(0, scn);
                // Every further argument first gets a buffer, and text or number then replaces it
                // where the declaration asks for one. With a file name present the script is
                // argument 2; without one it is argument 1 and replaces "missing.yub".
                for (int k = 1; k < 8; ++k) a.vec(k, buffers[k]);
                texts.put(a, 1, "missing.yub");
                if (std::strstr(d, "char * script") != nullptr) texts.put(a, std::strstr(d, "fname") ? 2 : 1, "int x;");
                if (std::strstr(d, "int script") != nullptr) a.i(std::strstr(d, "fname") ? 2 : 1, 0);
                const int32_t result = callInt(d, a);
                // Loaders have no fixed answer for slot 77, because those that work from script
                // text may well fill an empty slot. Outside the table each of them must refuse
                // with -1.
                if (loader && scn != 77) { EXPECT_EQ(result, -1) << d << " " << scn; }
                if (!loader) { EXPECT_EQ(result, 0) << d << " " << scn; }
                // Emptied at once, so that the next row in the list meets an empty slot again.
                if (scn == 77 && loader && secondarySceneAt(77) != nullptr) secondarySceneRelease(77);
                if (scn == 77 && !loader) { EXPECT_EQ(secondarySceneAt(77), nullptr) << d; }
            }
        EXPECT_EQ(mainScene.secondaryScenes.count, 0);
        expectMainStores();
        for (const auto& b : buffers)
            for (float x : b) EXPECT_EQ(x, 0.0f);
    }
}

}  // namespace

namespace {

// With threaded compiles on, the loaders that may thread hand the compile to a thread and OPEN waits
// for it; the ones that compile at once never do.
TEST_F(SecondaryRows, ThreadedCompilesAreWaitedForByOpen) {
    threadedCompileSwitch = 1;
    ASSERT_EQ(load(LOAD, 8, "one.yub"), 0);
    ASSERT_EQ(load(SHARED, 9, "two.yub"), 0);
    // The shared-texture loader compiles at once, so its program is finished as soon as the call
    // returns. Slot 8 gets no such check, since its compile may still be running when OPEN is
    // called.
    EXPECT_EQ(secondarySceneAt(9)->program->compileState.load(), COMPILE_STATE_FINISHED);
    for (int32_t scn : {8, 9}) {
        on("int secondarySceneOPEN(int scn)", scn);
        on("int secondarySceneLOOP(int scn)", scn);
        on("int secondarySceneCLOSE(int scn)", scn);
        SecondaryScene* r = secondarySceneAt(scn);
        EXPECT_EQ(global(r, "tag"), scn == 8 ? 1 : 2);
        // One call of each makes 3. A LOOP or CLOSE that ran before the program was ready would
        // leave the sum short.
        EXPECT_EQ(global(r, "opens") + global(r, "loops") + global(r, "closes"), 3);
    }
    expectMainStores();
}

}  // namespace

#include "host/main_program.h"
#include "script/run/executor.h"

namespace {

// The registers and calls of the main program into a class scene in slot 6.
class SecondaryCalls : public SecondaryRows {
protected:
    // Runs `body` as the main program's OPEN with the globals `float out[64];` and `vector v;`;
    // answers out (empty when it does not compile).
    std::vector<float> runMain(const std::string& body) {
        mainProgramText = "float out[64];\nvector v;\nvoid OPEN()\n{\n" + body + "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        std::vector<float> out;
        if (!compileMainProgram(1)) {
            ADD_FAILURE() << (mainProgramErrors.empty() ? "compile error" : mainProgramErrors[0]);
            mainProgramText.clear();
            return out;
        }
        // OPEN is started directly through runScriptFunction here, so the running program is named
        // by hand for the time of the call and cleared right after it.
        runningProgram = mainProgram;
        runScriptFunction(mainProgram->openFn, nullptr, nullptr);
        runningProgram = nullptr;
        for (int32_t i = 0; i < mainProgram->globalCount; ++i) {
            const ScriptVariable& g = mainProgram->globals[i];
            // The values are copied out before dropMainProgram takes the globals away. 64 is the
            // size declared in the script text above.
            if (g.name && std::strcmp(g.name, "out") == 0 && g.floatData) out.assign(g.floatData, g.floatData + 64);
        }
        dropMainProgram();
        mainProgramText.clear();
        return out;
    }
    void SetUp() override {
        SecondaryRows::SetUp();
        // depthNow reports the stack depth its caller caused. dive calls itself through slot 6
        // until a call is refused and passes the greatest depth up. LOOP makes the same kind of
        // call from inside the scene and leaves the result in register 5, where the test can read
        // it.
        const std::string program =
            "int addTwo(int a)\n{\nreturn a + 2;\n}\n"
            "float half(float x)\n{\nreturn x / 2.0;\n}\n"
            "int bump(vector w)\n{\nw.x = w.x + 10.0;\nreturn 1;\n}\n"
            "int depthNow()\n{\nreturn nbStackSecondaryScene();\n}\n"
            "int dive()\n{\nint d = nbStackSecondaryScene();\nint got = secondarySceneExecuteMethod(6, \"dive\");\n"
            "if (got > d) return got;\nreturn d;\n}\n"
            "int ownDepth;\n"
            "void OPEN()\n{\n}\n"
            "void LOOP()\n{\nownDepth = secondarySceneExecuteMethod(6, \"depthNow\");\nsecondarySceneSetInt(5, ownDepth);\n}\n"
            "void CLOSE()\n{\n}\n";
        // Loaded as a class, so the slot is compiled, opened and registered before the test body
        // starts.
        ASSERT_EQ(withText(CLASS_FROM_STRING, 6, nullptr, program), 0);
    }
};

TEST_F(SecondaryCalls, RegistersHoldWhatWasWrittenAndRefuseBadNumbers) {
    float m[16], back[16] = {}, w[3] = {1, 2, 3}, wb[3] = {};
    for (int i = 0; i < 16; ++i) m[i] = float(i * 3 + 1);
    EXPECT_EQ(callFloat("float secondarySceneGetFloat(int n)", Args().i(0, 1000)), 0.0f);  // never set
    EXPECT_EQ(callInt("int secondarySceneSetMatrix(int n,matrix value)", Args().i(0, 9).vec(1, m)), 0);
    EXPECT_EQ(callInt("int secondarySceneGetMatrix(int n,matrix value)", Args().i(0, 9).vec(1, back)), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], m[i]) << i;
    // 1023 is the last valid register; the refused numbers further down, -1 and 1024, are the
    // first ones outside the range.
    EXPECT_EQ(callInt("int secondarySceneSetVector(int n,vector value)", Args().i(0, 1023).vec(1, w)), 0);
    callInt("int secondarySceneGetVector(int n,vector value)", Args().i(0, 1023).vec(1, wb));
    EXPECT_EQ(wb[2], 3.0f);
    // Number 4 is used for an int and then for a float, and both values survive: each kind has
    // registers of its own.
    callInt("int secondarySceneSetInt(int n,int value)", Args().i(0, 4).i(1, 44));
    callInt("int secondarySceneSetFloat(int n,float value)", Args().i(0, 4).f(1, 4.5f));
    EXPECT_EQ(callInt("int secondarySceneGetInt(int n)", Args().i(0, 4)), 44);
    EXPECT_EQ(callFloat("float secondarySceneGetFloat(int n)", Args().i(0, 4)), 4.5f);
    // The base-matrix row of the same name is another handler.
    EXPECT_NE(builtinRowOf("int secondarySceneSetMatrix(int n,matrix value)")->intHandler,
              builtinRowOf("int secondarySceneSetMatrix(int scn,matrix m)")->intHandler);
    for (int32_t n : {-1, 1024}) {
        // Filled with 77 and not with zeros, so a refused Get that cleared its target would be
        // noticed.
        Floats out;
        EXPECT_EQ(callInt("int secondarySceneSetInt(int n,int value)", Args().i(0, n).i(1, 1)), -1);
        EXPECT_EQ(callInt("int secondarySceneSetFloat(int n,float value)", Args().i(0, n).f(1, 1)), -1);
        EXPECT_EQ(callInt("int secondarySceneSetVector(int n,vector value)", Args().i(0, n).vec(1, w)), -1);
        EXPECT_EQ(callInt("int secondarySceneSetMatrix(int n,matrix value)", Args().i(0, n).vec(1, m)), -1);
        EXPECT_EQ(callInt("int secondarySceneGetInt(int n)", Args().i(0, n)), 0);
        EXPECT_EQ(callFloat("float secondarySceneGetFloat(int n)", Args().i(0, n)), 0.0f);
        callInt("int secondarySceneGetVector(int n,vector value)", Args().i(0, n).vec(1, out.f));
        callInt("int secondarySceneGetMatrix(int n,matrix value)", Args().i(0, n).vec(1, out.f));
        EXPECT_TRUE(out.untouched()) << n;
    }
}

TEST_F(SecondaryCalls, MethodCallsBindArgumentsAndReturnTheCalleesResult) {
    const std::vector<float> out = runMain(
        "out[0] = secondarySceneExecuteMethod(6, \"addTwo\", 5);\n"
        "out[1] = secondarySceneExecuteMethodFloat(6, \"half\", 3.0);\n"
        "v.x = 1.0;\nout[2] = secondarySceneExecuteMethod(6, \"bump\", v);\nout[3] = v.x;\n"
        "out[4] = secondarySceneExecuteMethod(6, \"addTwo\");\n"             // fewer arguments: zero
        "out[5] = secondarySceneExecuteMethod(6, \"bump\", 2.5);\n"          // a float for a vector
        "out[6] = secondarySceneGetMethod(6, \"addTwo\");\n"
        "out[7] = secondarySceneExecuteMethodPtr(6, secondarySceneGetMethod(6, \"addTwo\"), 40);\n"
        "out[8] = secondarySceneExecuteMethodFloatPtr(6, secondarySceneGetMethod(6, \"half\"), 9.0);\n"
        "out[9] = secondarySceneExecuteMethod(6, \"nothing\", 1);\n"
        "out[10] = secondarySceneGetMethod(6, \"nothing\");\n"
        "out[11] = secondarySceneExecuteMethodPtr(6, -1, 1);\n"
        "out[12] = secondarySceneExecuteMethod(7, \"addTwo\", 1);\n"         // an empty slot
        "out[13] = secondarySceneExecute(6, \"addTwo\");\n"
        "out[14] = secondarySceneExecuteMethod(6, \"depthNow\");\n"
        "out[15] = nbStackSecondaryScene();\n"
        "out[16] = secondarySceneExecuteMethod(6, \"dive\");\n");
    // runMain answers an empty vector when the program does not compile, and indexing that would
    // be out of bounds, so the test stops here.
    ASSERT_EQ(out.size(), 64u);
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(out[1], 1.5f);
    EXPECT_EQ(out[2], 1.0f);
    EXPECT_EQ(out[3], 11.0f);  // the callee changed the caller's vector
    EXPECT_EQ(out[4], 2.0f);
    EXPECT_EQ(out[5], 1.0f);   // the callee got no storage of another kind
    // A method is handed to scripts as a number from 0 up, with -1 for an unknown name. The Ptr
    // rows accept that -1 and answer 0.
    EXPECT_GE(out[6], 0.0f);
    EXPECT_EQ(out[7], 42.0f);
    EXPECT_EQ(out[8], 4.5f);
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_EQ(out[10], -1.0f);
    EXPECT_EQ(out[11], 0.0f);
    EXPECT_EQ(out[12], 0.0f);
    // addTwo does return a value, but secondarySceneExecute does not pass it on; it answers 0 for
    // the call itself.
    EXPECT_EQ(out[13], 0.0f);
    EXPECT_EQ(out[14], 1.0f);
    EXPECT_EQ(out[15], 0.0f);
    // The first dive sees depth 1 and the eighth sees 8. The call the eighth makes is refused and
    // answers 0, which is not above 8, so it returns its own depth. Each level above then finds 8
    // greater than its own depth and hands it up.
    EXPECT_EQ(out[16], 8.0f);  // the ninth nested call is refused
    expectMainStores();
    EXPECT_EQ(currentScene, &mainScene);
    EXPECT_EQ(runningProgram, nullptr);
}

TEST_F(SecondaryCalls, ACallFromTheScenesOwnLoopPushesItsNumberTwice) {
    SecondaryScene* r = secondarySceneAt(6);
    // Two different mode words, 31 in the scene and 5 in the global, so a word carried across by
    // mistake would show in either place.
    r->scene->modeWord = 31;
    sceneModeWord = 5;
    float t[3] = {7, 8, 9};
    callInt("int secondarySceneSetTranslation(int scn,float x,float y,float z)", Args().i(0, 6).f(1, t[0]).f(2, t[1]).f(3, t[2]));
    EXPECT_EQ(on("int secondarySceneLOOP(int scn)", 6), 0);
    // LOOP itself put slot 6 on the stack, and the call it makes into slot 6 puts it there a
    // second time. From the main program the same method reports 1.
    EXPECT_EQ(global(r, "ownDepth"), 2);
    EXPECT_EQ(callInt("int secondarySceneGetInt(int n)", Args().i(0, 5)), 2);
    // A call from the main scene applies the placement and leaves the mode words as they were.
    Args a;
    a.i(0, 6);
    texts.put(a, 1, "depthNow");
    EXPECT_EQ(callInt("int secondarySceneExecute(int scn,char *sfn)", a), 0);
    EXPECT_EQ(r->scene->baseTranslation.y, 8.0f);
    EXPECT_EQ(sceneModeWord, 5);
    EXPECT_EQ(r->scene->modeWord, 31);
    EXPECT_EQ(currentScene, &mainScene);
    expectMainStores();
    // The mode word is global and TearDown leaves it alone.
    sceneModeWord = 0;
}

}  // namespace

#include "builtins/scene/effects/script_effects.h"
#include "mesh/primitives/primitives.h"
#include "physics/physics_environment.h"
#include "physics/physics_world.h"
#include "player/frame/frame_drive.h"

namespace {

using SecondaryObjects = SecondaryRows;

TEST_F(SecondaryObjects, DrawStateNamesTheObjectAndTakesItsTransformFromTheScene) {
    ImmediateDrawState& st = immediateDrawState;
    // The draw state is one global, so a copy is taken here and put back at the end of the test.
    const ImmediateDrawState kept = st;
    // Two modes are switched on first, so that the zero sum below proves that the row cleared them
    // and did not merely find them off.
    st.worldMode = st.diffuseMode = 1;
    // An empty slot: the state is set all the same, with nothing to take the transform from.
    EXPECT_EQ(callInt("int drawSecondaryAddedSetWO(int scn,int wo)", Args().i(0, 60).i(1, 2)), 0);
    EXPECT_EQ(st.sceneSelector, 60);
    EXPECT_EQ(st.objectIndex, 2);
    EXPECT_EQ(st.effectIndex, -1);
    EXPECT_EQ(st.worldMode + st.diffuseMode + st.edgesMode + st.cloneMode, 0);

    ASSERT_EQ(load(LOAD, 60, "one.yub"), 0);
    SecondaryScene* r = secondarySceneAt(60);
    r->scene->addedObjects[0]->position = {1, 2, 3};
    r->scene->addedObjects[0]->rotation = {0, 90, 0};
    // Put into the record only. Finding 5 in the scene afterwards shows that the row applies the
    // placement before it reads the object.
    r->baseTranslation = {5, 0, 0};
    EXPECT_EQ(callInt("int drawSecondaryAddedEdgesSetWO(int scn,int wo)", Args().i(0, 60).i(1, 0)), 0);
    EXPECT_EQ(st.edgesMode, 1);
    EXPECT_EQ(st.position.z, 3.0f);
    EXPECT_EQ(st.rotation.y, 90.0f);
    EXPECT_EQ(st.scale.x, 1.0f);
    EXPECT_EQ(r->scene->baseTranslation.x, 5.0f);  // the placement applied
    EXPECT_EQ(currentScene, &mainScene);
    // Clone rows take the transform from a clone slot of the scene instead of an added object.
    // Position x and scale y are set so that both parts are seen to arrive.
    CloneSlot& c = r->scene->cloneSlots[4];
    c.position[0] = 7;
    c.scale[1] = 2;
    EXPECT_EQ(callInt("int drawSecondaryCloneEdgesSetWO(int scn,int wo)", Args().i(0, 60).i(1, 4)), 0);
    EXPECT_EQ(st.cloneEdgesMode, 1);
    EXPECT_EQ(st.cloneMode, 0);
    EXPECT_EQ(st.position.x, 7.0f);
    EXPECT_EQ(st.scale.y, 2.0f);
    // 16384 is past the last clone slot, and here the row refuses with -1; a missing scene, by
    // contrast, was answered with 0.
    EXPECT_EQ(callInt("int drawSecondaryCloneSetWO(int scn,int wo)", Args().i(0, 60).i(1, 16384)), -1);

    // (scale, rotation, position) x the engine form of m: m carrying a translation moves the result.
    st.scale = {2, 2, 2};
    st.rotation = {};
    st.position = {1, 0, 0};
    float m[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};  // the script's form
    EXPECT_EQ(callInt("int drawAddedCalculateMatrixSecondary(matrix m)", Args().vec(0, m)), 0);
    // Worked through: the scale gives 2 on the diagonal. The object's position 1 and the matrix's
    // translation 10 add up to 11 in x, and z is 0 + 30. The translation in m is not doubled,
    // because the scale is applied before it.
    EXPECT_EQ(st.matrix.m[0], 2.0f);
    EXPECT_EQ(st.matrix.m[12], 11.0f);
    EXPECT_EQ(st.matrix.m[14], 30.0f);
    st = kept;
}

TEST_F(SecondaryObjects, AnAddedObjectBecomesAStaticMeshAndItsSlotsOldCopyIsKeptForTheWorld) {
    const char* const ADD = "int addSecondaryAddedToEnvPhysic(int wo,int scn,int as,int add)";
    ASSERT_EQ(load(LOAD, 61, "one.yub"), 0);
    SceneContext* s = secondarySceneAt(61)->scene;
    MeshObject* cube = new MeshObject;
    meshBuildCube(cube, 2, 2, 2);
    cube->position = {1, 2, 3};
    s->addedObjects[1] = cube;
    s->addedCount = 2;
    // Arguments are the environment, the secondary scene, the slot for the copy and the added
    // object. Without a world in environment 3 the row answers 0 and makes no copy.
    EXPECT_EQ(callInt(ADD, Args().i(0, 3).i(1, 61).i(2, 7).i(3, 1)), 0);  // no world: nothing
    EXPECT_EQ(mainScene.addedEnvPhysics[7], nullptr);
    PhysicsWorld* w = physicsCreateWorld();
    mainScene.physicsWorlds[3] = w;
    EXPECT_EQ(callInt(ADD, Args().i(0, 3).i(1, 61).i(2, 7).i(3, 1)), 0);
    MeshObject* first = mainScene.addedEnvPhysics[7];
    ASSERT_NE(first, nullptr);
    // The world gets a copy, not the scene's own object, so the secondary scene can be freed or
    // changed without pulling a mesh from under the physics.
    EXPECT_NE(first, cube);
    EXPECT_EQ(first->position.y, 2.0f);
    EXPECT_EQ(w->staticMeshCount, 1);
    // This holds the mesh's index in the world's static list, so it moves from 0 to 1 when the
    // second copy is added.
    EXPECT_EQ(mainScene.addedCollisionSlot[7], 0);
    // The same slot again: a new copy; the world still lists the first, which stays alive with it.
    cube->transformMode = 512;
    mat4Identity(cube->worldMatrix);
    mat4AddTranslation(cube->worldMatrix, 4, 5, 6);
    cube->rotation = {0, 45, 0};
    EXPECT_EQ(callInt(ADD, Args().i(0, 3).i(1, 61).i(2, 7).i(3, 1)), 0);
    MeshObject* second = mainScene.addedEnvPhysics[7];
    EXPECT_NE(second, first);
    EXPECT_EQ(second->position.z, 6.0f);
    EXPECT_EQ(second->rotation.y, 0.0f);
    EXPECT_EQ(w->staticMeshCount, 2);
    EXPECT_EQ(mainScene.addedCollisionSlot[7], 1);
    EXPECT_EQ(w->staticMeshes[0].mesh, first);
    // One bad number at a time: an empty scene slot 62, an object 9 that does not exist, a target
    // slot past the table and a negative environment. None of them may replace the copy already in
    // slot 7.
    for (auto [env, scn, slot, add] : {std::array{3, 62, 7, 1}, {3, 61, 7, 9}, {3, 61, 8192, 1}, {-1, 61, 7, 1}})
        EXPECT_EQ(callInt(ADD, Args().i(0, env).i(1, scn).i(2, slot).i(3, add)), -1) << scn << " " << slot << " " << add;
    EXPECT_EQ(mainScene.addedEnvPhysics[7], second);
    // The world goes first, because its static list still refers to the copies. The mesh left in
    // the scene's table is released after that.
    physicsDestroyEnvironment(&mainScene, 3);
    mainScene.physicsWorlds[3] = nullptr;
    sceneReleaseMesh(mainScene.addedEnvPhysics[7]);
}

TEST_F(SecondaryObjects, SurfaceRowsCheckTheirCodesAndTheQualityBankPicksTheSurface) {
    // Both targets are global and the calls below change them, so they are kept here and put back
    // at the end.
    const int32_t keptCode = currentTargetCode, keptActive = secondaryTargetActive;
    for (int32_t code : {50040, 50062}) {
        Args a;
        a.i(0, code);
        texts.put(a, 1, "nothing");  // no variable of that name
        EXPECT_EQ(callInt("int getDataSecondary(int ns,char * _buffer)", a), 0) << code;
    }
    watchStates(true);
    EXPECT_EQ(callInt("int setSecondaryFourty(int NS,int quality,int scale)", Args().i(0, 2).i(1, 1).i(2, 0)), 0);
    // Taken before the watch goes off, since watchStates(false) clears the record as well.
    const std::string states = takeStates();
    watchStates(false);
    EXPECT_EQ(currentTargetCode, 50053);  // SECONDARY16
    // The log holds "kind,value" words, so this finds the state that carried the new target code
    // to the device.
    EXPECT_NE(states.find("9,50053"), std::string::npos) << states;
    EXPECT_NE(states.find("8,37"), std::string::npos) << states;
    // For surface 0 at scale 1, quality 2 has a bank of its own, while an unknown quality such as
    // 7 lands on the same surface as quality 0. The surface number gets no such fallback: 4 is
    // refused with -1.
    for (auto [quality, want] : {std::pair{2, 50047}, {0, 50055}, {7, 50055}}) {
        callInt("int setSecondaryFourty(int NS,int quality,int scale)", Args().i(0, 0).i(1, quality).i(2, 1));
        EXPECT_EQ(currentTargetCode, want) << quality;
    }
    EXPECT_EQ(callInt("int setSecondaryFourty(int NS,int quality,int scale)", Args().i(0, 4).i(1, 2).i(2, 1)), -1);
    currentTargetCode = keptCode;
    secondaryTargetActive = keptActive;
}

}  // namespace
