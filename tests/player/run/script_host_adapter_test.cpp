// The player's script host on real programs: compile, entries, globals reset and the bounded wait.

#include "host/include_reader.h"
#include "host/main_program.h"
#include "host/script_threads.h"
#include "host/script_host_log.h"
#include "player/data_folders.h"
#include "player/load/project_load.h"
#include "player/load/project_texts.h"
#include "player/run/script_host_adapter.h"
#include "scene/pack/embedded_files.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_writer.h"
#include "scene/pack/scene_project_reader.h"
#include "script/compile/top_level_compile.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test drives the script host through its table of operations and then looks at the globals,
// entries and slots this leaves in mainProgram. PROGRAM is the shared script: OPEN and CLOSE add
// different amounts to n, and LOOP overwrites the two initialised globals and one array element,
// so every entry leaves its own trace. The include tests put a line in front of PROGRAM and go
// through the installed hooks instead of the fixture's table. Those hooks are process-wide, so
// such a test copies them first and puts them back when it finishes.
const char* const PROGRAM =
    "int g = 7;\n"
    "float f = 2.5;\n"
    "int n;\n"
    "int a[2];\n"
    "void OPEN()\n{\n    n = n + 1;\n}\n"
    "void LOOP()\n{\n    g = 99;\n    f = 9.0;\n    a[1] = 5;\n}\n"
    "void CLOSE()\n{\n    n = n + 100;\n}\n";

// The destructor also runs when an ASSERT leaves a test early, so a compiled program and its text
// do not carry over into the next test.
struct AdapterTest : ::testing::Test {
    ScriptHostOps ops = scriptHostOpsCompiled();
    ~AdapterTest() override {
        ops.dropMain();
        mainProgramText.clear();
    }
    // Searches by name and returns a pointer into the program's own globals, or null for an
    // unknown name. mainProgram must be set when this is called, and the pointer must not be read
    // after dropMain.
    ScriptVariable* global(const char* name) {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i) {
            if (std::strcmp(mainProgram->globals[i].name, name) == 0) return &mainProgram->globals[i];
        }
        return nullptr;
    }
};

TEST_F(AdapterTest, EntriesRunAndGlobalsReturnToTheirDeclaredValues) {
    std::vector<std::string> errors;
    ASSERT_TRUE(ops.compileMain(PROGRAM, &errors));
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(ops.hasEntry(SCRIPT_ENTRY_OPEN) && ops.hasEntry(SCRIPT_ENTRY_LOOP) && ops.hasEntry(SCRIPT_ENTRY_CLOSE));
    ScriptVariable* g = global("g");
    ScriptVariable* f = global("f");
    ScriptVariable* n = global("n");
    ScriptVariable* a = global("a");
    ASSERT_TRUE(g && f && n && a);

    ops.resetRunState();
    ops.runEntry(SCRIPT_ENTRY_OPEN);
    ops.runEntry(SCRIPT_ENTRY_LOOP);
    ops.runEntry(SCRIPT_ENTRY_CLOSE);
    // n starts at 0, OPEN adds 1 and CLOSE adds 100, so 101 shows that each of them ran exactly
    // once.
    EXPECT_EQ(n->intValue, 101);
    EXPECT_EQ(g->intValue, 99);
    EXPECT_EQ(f->floatValue, 9.0f);

    ops.resetGlobals();
    // Reading through the pointers taken before the reset also shows that the reset writes in
    // place and does not move the globals.
    EXPECT_EQ(g->intValue, 7);
    EXPECT_EQ(f->floatValue, 2.5f);
    // n has no initialiser in the script, so its declared value is 0.
    EXPECT_EQ(n->intValue, 0);
    EXPECT_EQ(a->intData[1], 5);  // arrays keep their contents

    ops.dropMain();
    EXPECT_FALSE(ops.hasEntry(SCRIPT_ENTRY_LOOP));
    ops.runEntry(SCRIPT_ENTRY_LOOP);  // nothing to run
}

TEST_F(AdapterTest, FailedCompileLeavesNoProgram) {
    std::vector<std::string> errors;
    // Only LOOP holds the syntax error. OPEN is well formed, so its absence afterwards shows that
    // the whole program is discarded, not just the broken entry.
    EXPECT_FALSE(ops.compileMain("void OPEN()\n{\n}\nvoid LOOP()\n{\n    x = ;\n}\nvoid CLOSE()\n{\n}\n", &errors));
    EXPECT_EQ(mainProgram, nullptr);
    EXPECT_EQ(mainProgramCompiled, 0);
    EXPECT_FALSE(ops.hasEntry(SCRIPT_ENTRY_OPEN));
    EXPECT_FALSE(ops.hasEntry(SCRIPT_ENTRY_LOOP));
}

TEST_F(AdapterTest, ParallelWaitIsBounded) {
    std::vector<std::string> errors;
    ASSERT_TRUE(ops.compileMain(PROGRAM, &errors));
    EXPECT_TRUE(ops.waitParallelIdle(10));
    // Marks the slot busy by hand with no thread behind it. Nothing will clear it, so the wait can
    // end only by running out of time.
    mainProgram->parallelSlots[0].store(1);
    EXPECT_FALSE(ops.waitParallelIdle(10));
    ops.resetRunState();  // a busy slot is left to its run
    EXPECT_FALSE(ops.waitParallelIdle(10));
    mainProgram->parallelSlots[0].store(0);
    EXPECT_TRUE(ops.waitParallelIdle(10));
    EXPECT_TRUE(ops.stopThreads(10));
}

TEST_F(AdapterTest, ThreadStopEndsRunningScriptThreadsAndRunStartFreesTheSlots) {
    ops.initThreads();
    ASSERT_EQ(scriptThreadStart(nullptr, true, 60000), 0);
    // The thread was started with 60000 and the stop waits at most 2000, so success means the
    // pause did not run its full length.
    EXPECT_TRUE(ops.stopThreads(2000));  // a long pause is cut short by the stop
    EXPECT_FALSE(scriptThreadsBusy());
    // Plants a value that only a fresh initThreads would clear; the id check then shows that slot
    // 3 has its own index again.
    scriptThreadSlots[3].periodMs = 77;
    ops.initThreads();
    EXPECT_EQ(scriptThreadSlots[3].periodMs, 0);
    EXPECT_EQ(scriptThreadSlots[3].id, 3);
}

TEST_F(AdapterTest, IncludesAreReadUnderThePlayersCurrentFolder) {
    const ScriptHostOps savedOps = scriptHostOps;
    const IncludeReaderHook savedReader = includeReaderHook;
    const ScriptHostLogHook savedLog = scriptHostLogHook;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("adapter_include_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the header is completely
    // written before the compile reads it.
    std::ofstream(folder / "values.h") << "int included = 42;\n";
    folderTextSet(dataFolders.currentFolder, folder.c_str());
    scriptHostInstall();
    std::vector<std::string> errors;
    const std::string program = std::string("#include \"values.h\"\n") + PROGRAM;
    // Uses the global table that scriptHostInstall filled, not the fixture's ops. The compiled
    // program still lands in mainProgram, where global() finds it.
    ASSERT_TRUE(scriptHostOps.compileMain(program.c_str(), &errors));
    ASSERT_NE(global("included"), nullptr);
    EXPECT_EQ(global("included")->intValue, 42);
    scriptHostOps = savedOps;
    includeReaderHook = savedReader;
    scriptHostLogHook = savedLog;
    includeFolderSource = nullptr;
    dataFoldersReset();
    std::filesystem::remove_all(folder);
}

TEST_F(AdapterTest, ProgramPackIncludesTheFilesItCarries) {
    const ScriptHostOps savedOps = scriptHostOps;
    const IncludeReaderHook savedReader = includeReaderHook;
    const ScriptHostLogHook savedLog = scriptHostLogHook;
    const ProjectFileReader savedFileReader = projectFileReader;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("adapter_pack_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    // values.h exists only inside the pack.
    ScenePackRecord record = scenePackProgramRecord(std::string("#include \"values.h\"\n") + PROGRAM);
    // The entry is added empty and its bytes are filled in below. The folder on disk receives only
    // main.yub, so the include cannot be satisfied from there.
    record.embeddedFiles.push_back({"values.h", {}});
    const std::string header = "int included = 42;\n";
    record.embeddedFiles[0].bytes.assign(header.begin(), header.end());
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_PROGRAM_FLAGS;
    std::string error;
    const std::string path = (folder / "main.yub").string();
    ASSERT_TRUE(scenePackWriteRecord(record, path.c_str(), options, &error)) << error;
    folderTextSet(dataFolders.currentFolder, folder.c_str());
    // Both installs come before projectLoad, because the load reads the pack and compiles its
    // program through these hooks.
    scenePackInstallProjectReader();
    scriptHostInstall();
    EXPECT_TRUE(projectLoad(path.c_str(), 0));
    ASSERT_NE(mainProgram, nullptr);
    ASSERT_NE(global("included"), nullptr);
    EXPECT_EQ(global("included")->intValue, 42);
    EXPECT_NE(sceneFindEmbeddedFile(&mainScene, "values.h"), nullptr);

    // Undoes the load step by step: program, embedded files and texts first, then the hooks. The
    // fixture's destructor calls dropMain once more after this.
    ops.dropMain();
    sceneClearEmbeddedFiles(mainScene.embeddedFiles);
    mainSceneTexts = MainSceneTexts{};
    scriptHostOps = savedOps;
    includeReaderHook = savedReader;
    scriptHostLogHook = savedLog;
    projectFileReader = savedFileReader;
    projectFilesTaker = nullptr;
    embeddedFileFinder = nullptr;
    includeFolderSource = nullptr;
    dataFoldersReset();
    std::filesystem::remove_all(folder);
}

}  // namespace
