/*
 * Plays small program files through playerRun() and WinMain() with a fake script host, and checks
 * the status, the messages and the order of events. The script text in a pack is a command list
 * for that host: the first word names the program in the events, and the rest says what happens in
 * which LOOP pass. foldedEvents() joins repeated passes, so ten of them read "LOOP x10". The
 * player's state lives in globals such as dataFolders, runControl and inputState. A test that
 * plays several times therefore calls resetPlayerState() in between and then installs the fake
 * host again.
 */
#include "player_fixture.h"

#include "player/player_run.h"
#include "player/program_entry.h"
#include "player/run/run_start.h"
#include "../scene/pack_fixtures.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_player_hooks.h"
#include "scene/scene_context.h"

#include <gtest/gtest.h>

using Events = std::vector<std::string>;

TEST_F(PlayerRun, OpenOnceLoopUntilStopCloseOnce) {
    writeConf("game/main.yub");
    std::filesystem::create_directories(folder / "game");
    writePack("game/main.yub", "main loop-stop 10");
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(foldedEvents(), (Events{"compile main", "globals", "OPEN main", "LOOP x10", "CLOSE main", "drop main"}));
    EXPECT_STREQ(dataFolders.programName, "main.yub");
    EXPECT_EQ(std::string(dataFolders.dataFolder), (folder / "game").string() + "/");
    EXPECT_EQ(std::string(dataFolders.currentFolder), (folder / "game").string());
    EXPECT_EQ(runControl.running, 0);
    EXPECT_EQ(runControl.errorCode, 0);
}

// The first run ends by a stop and gives 0, the second fails to compile and gives 1. The pack is
// written over the one just played, while the configuration still names main.yub.
TEST_F(PlayerRun, WinMainReturnsTheRunStatus) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 2");
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(fakeHost.loops, 2);
    resetPlayerState();
    scriptHostOps = fakeScriptHostOps();
    writePack("main.yub", "main error bad");
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 1);
}

// The pass count starts again with each OPEN, and the restart command acts once: the first run
// ends in pass 3, the second goes through its own pass 3 and stops in pass 5. The program is
// compiled and dropped once, so a restart reuses the compiled program and only sets up the globals
// again.
TEST_F(PlayerRun, RestartKeyRunsCloseAndOpenAndResetsGlobals) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-restart 3 loop-stop 5");
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(foldedEvents(), (Events{"compile main", "globals", "OPEN main", "LOOP x3", "CLOSE main", "globals",
                                      "OPEN main", "LOOP x5", "CLOSE main", "drop main"}));
    EXPECT_EQ(inputState.keys[160], 0);
    EXPECT_EQ(inputState.keys[9], 0);
}

namespace {
// Kept at file level because the hook is a plain function pointer and cannot carry a capture. The
// test sets it to 0 before it plays.
int literalResets = 0;
void countLiteralReset() { ++literalResets; }
}  // namespace

TEST_F(PlayerRun, EveryRunStartResetsTheShaderLiterals) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-restart 3 loop-stop 5");
    literalResets = 0;
    // The hook is a global that outlives the test, so the old function is put back. EXPECT_EQ does
    // not leave the test when it fails, so the line that restores it is still reached.
    const RunStartResetFn saved = runStartShaderLiteralsReset;
    runStartShaderLiteralsReset = countLiteralReset;
    EXPECT_EQ(playerRun(), 0);
    runStartShaderLiteralsReset = saved;
    EXPECT_EQ(literalResets, 2);  // the first start and the restart
}

// Same script as in the restart test. With restartEnabled at 0 the key in pass 3 changes nothing
// and the count runs on to 5, with one OPEN and one CLOSE.
TEST_F(PlayerRun, RestartKeyDoesNothingWhenDisabled) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-restart 3 loop-stop 5");
    restartEnabled = 0;
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(foldedEvents(), (Events{"compile main", "globals", "OPEN main", "LOOP x5", "CLOSE main", "drop main"}));
}

// A failed compile leaves a single event: no globals, no OPEN, and no drop, since there is no
// program to drop. The compiler's text has to reach both standard error and the log.
TEST_F(PlayerRun, CompileErrorEndsWithItsMessageAndFailure) {
    writeConf("main.yub");
    writePack("main.yub", "main error unknown name x");
    testing::internal::CaptureStderr();
    EXPECT_EQ(playerRun(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[unknown name x]"), std::string::npos) << err;
    EXPECT_NE(err.find("The program did not compile."), std::string::npos) << err;
    EXPECT_NE(log().find("[unknown name x]"), std::string::npos);
    EXPECT_EQ(foldedEvents(), (Events{"compile-failed main"}));
}

// The kept sizes pick the check that refuses the file. 100 bytes are fewer than the 360 of the
// header, while 370 hold the whole header and 10 bytes more, so reading fails in the script texts.
TEST_F(PlayerRun, UnloadableProgramFilesEndWithAMessage) {
    struct Case {
        const char* name;
        size_t keep;  // bytes of a real pack kept; 0: no file at all
        const char* expect;
    } cases[] = {
        {"missing.yub", 0, "\"missing.yub\" cannot be opened"},
        {"short.yub", 100, "is truncated: the header needs 360 bytes"},
        {"cut.yub", 370, "is truncated: the script texts"},
    };
    for (const Case& c : cases) {
        resetPlayerState();
        scriptHostOps = fakeScriptHostOps();
        writeConf(c.name);
        if (c.keep) {
            writePack(c.name, "main loop-stop 1");
            // Cutting a real pack leaves its first bytes valid, so the length is all that is wrong
            // with it.
            std::filesystem::resize_file(folder / c.name, c.keep);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(playerRun(), 1) << c.name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
        EXPECT_NE(err.find("The project could not be started."), std::string::npos) << err;
        EXPECT_EQ(fakeHost.loops, 0);
    }
}

// The configuration and the pack are both good here, so the failure can only come from the host
// that was swapped in.
TEST_F(PlayerRun, WithoutAScriptHostThePlayerSaysSoAndFails) {
    scriptHostOps = scriptHostOpsUnavailable();
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 1");
    testing::internal::CaptureStderr();
    EXPECT_EQ(playerRun(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(SCRIPT_HOST_UNAVAILABLE_MESSAGE), std::string::npos);
}

// One playerRun() call plays both programs, and its status covers the pair. The first program is
// closed and dropped before the second is compiled. The recorded names are bare file names,
// without the folder "p/".
TEST_F(PlayerRun, ReloadLoadsTheOtherProgramFromTheProjectFolder) {
    std::filesystem::create_directories(folder / "p");
    writeConf("p/first.yub");
    // executeYUB builds the path from the project folder; the fake hands it over as it is.
    writePack("p/first.yub", "first loop-reload 2 p/second.yub");
    writePack("p/second.yub", "second loop-stop 3");
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(foldedEvents(), (Events{"compile first", "globals", "OPEN first", "LOOP x2", "CLOSE first",
                                      "drop first", "compile second", "globals", "OPEN second", "LOOP x3",
                                      "CLOSE second", "drop second"}));
    EXPECT_STREQ(dataFolders.programName, "second.yub");
    EXPECT_STREQ(dataFolders.previousProgramName, "first.yub");
    EXPECT_EQ(baseProgram, 0);
}

// The new file has to be refused before the running program is touched: a teardown first would add
// a CLOSE and a drop to the events. The pass count is not reset either. The reload is asked for in
// pass 1, and the stop still comes in pass 3, which gives "LOOP x3".
TEST_F(PlayerRun, ReloadOfARefusedFileKeepsTheProjectRunning) {
    struct Case {
        const char* name;
        size_t keep;  // bytes of a real pack kept; 0: no file at all
        const char* expect;
    } cases[] = {
        {"nowhere.yub", 0, "nowhere.yub\" cannot be opened"},
        {"cut.yub", 400, "cut.yub\" is truncated"},
    };
    for (const Case& c : cases) {
        resetPlayerState();
        scriptHostOps = fakeScriptHostOps();
        writeConf("main.yub");
        writePack("main.yub", std::string("main loop-reload 1 ") + c.name + " loop-stop 3");
        if (c.keep) {
            writePack(c.name, "other loop-stop 1");
            std::filesystem::resize_file(folder / c.name, c.keep);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(playerRun(), 0) << c.name;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.expect), std::string::npos) << c.name;
        EXPECT_NE(log().find(c.expect), std::string::npos) << c.name;
        // The running project goes on to its own stop: CLOSE() runs once, at the end.
        EXPECT_EQ(foldedEvents(), (Events{"compile main", "globals", "OPEN main", "LOOP x3", "CLOSE main", "drop main"}))
            << c.name;
        EXPECT_STREQ(dataFolders.programName, "main.yub");
    }
}

// Unlike a stop, Escape skips CLOSE. The program is still dropped and the status is still 0.
TEST_F(PlayerRun, EscapeEndsTheLoopWithoutClose) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-escape 4");
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(foldedEvents(), (Events{"compile main", "globals", "OPEN main", "LOOP x4", "drop main"}));
}

// A program whose threads have not ended must not be dropped, because they may still be using it.
// The player keeps it and reports the failure through its status.
TEST_F(PlayerRun, StuckThreadsKeepTheirProgramAndFail) {
    writeConf("main.yub");
    writePack("main.yub", "main stuck-threads loop-stop 2");
    testing::internal::CaptureStderr();
    EXPECT_EQ(playerRun(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Script threads were still running"), std::string::npos);
    EXPECT_EQ(fakeHost.drops, 0);
}

// The host presses the key in each of four passes. The key entry has to be cleared once it is
// handled, or one press would count again in the next pass.
TEST_F(PlayerRun, F5CyclesTheShadowModeInEveryPass) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-press 116 loop-stop 4");
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(shadowMode, 1);  // four presses: 1, 2, 0, 1
    EXPECT_EQ(inputState.keys[116], 0);
}

// The code 777 is set in pass 2 and the loop goes on to pass 5. The run ends by Escape because a
// stop leaves errorCode at 0, as the first test expects, and would hide that 777 was kept.
TEST_F(PlayerRun, OtherErrorCodesStaySetAndAreIgnored) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-code 2 777 loop-escape 5");
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(fakeHost.loops, 5);
    EXPECT_EQ(runControl.errorCode, 777);
}

// Calls playerCompileMain(0) directly, without a run. The fake program is made alive first, so
// that a drop can be told from a call that did nothing; both return true.
TEST_F(PlayerRun, DroppingNeedsAProgramText) {
    std::vector<std::string> unused;
    ASSERT_TRUE(fakeCompile("kept", &unused));
    mainProgramText.clear();
    EXPECT_TRUE(playerCompileMain(0));  // an empty text changes nothing
    EXPECT_TRUE(fakeHost.programAlive);
    mainProgramText = "kept";
    EXPECT_TRUE(playerCompileMain(0));
    EXPECT_FALSE(fakeHost.programAlive);
    EXPECT_EQ(mainProgramCompiled, 0);
}

namespace {
// The test registers recordReset() and does not take it out again. With the flag false the
// function stays silent, so it adds no "reset" to the events of later tests.
bool recordResets = false;
void recordReset() {
    if (recordResets) fakeHost.events.push_back("reset");
}
}  // namespace

// The reset belongs to the start of a run, not to the compile: it comes after "compile main",
// before the globals are set up, and again on the restart, where nothing is compiled.
TEST_F(PlayerRun, RunStartResetsComeBeforeEveryOpen) {
    EXPECT_TRUE(runStartAddReset(recordReset));
    EXPECT_FALSE(runStartAddReset(recordReset));  // once only
    EXPECT_FALSE(runStartAddReset(nullptr));
    writeConf("main.yub");
    writePack("main.yub", "main loop-restart 3 loop-stop 5");
    recordResets = true;
    EXPECT_EQ(playerRun(), 0);
    recordResets = false;
    EXPECT_EQ(foldedEvents(), (Events{"compile main", "reset", "globals", "OPEN main", "LOOP x3", "CLOSE main",
                                      "reset", "globals", "OPEN main", "LOOP x5", "CLOSE main", "drop main"}));
}

TEST_F(PlayerRun, AProgramFileWithASceneLoadsItIntoTheMainScene) {
    writeConf("main.yub");
    ScenePackRecord r = fullRecord(false);
    // The full record's own script is replaced by a command list, since that is what the fake host
    // understands.
    r.project.scriptTexts[0] = "main loop-stop 3";
    ScenePackSaveOptions options;
    options.geometry = true;
    std::string error;
    ASSERT_TRUE(scenePackWriteRecord(r, (folder / "main.yub").c_str(), options, &error)) << error;
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(fakeHost.loops, 3);
    EXPECT_EQ(mainScene.worldCount, 2);
    EXPECT_EQ(mainScene.addedCount, 2);
    EXPECT_EQ(mainScene.lightCount, 2);
    EXPECT_EQ(mainScene.textureSlots[7].inUse, 1);
    ASSERT_NE(mainScene.worldBoneTrees[0], nullptr);
    // The added objects' bounds are relative to their position once the program compiled.
    const MeshObject* crate = mainScene.addedObjects[0];
    // Bounds relative to the position enclose 0. An object at x = 10 that reaches 1 to each side
    // would have 9 to 11 in scene coordinates and fail the first check, but -1 to 1 once they are
    // relative.
    EXPECT_LE(crate->boundsMin.x, 0.0f);
    EXPECT_GE(crate->boundsMax.x, 0.0f);
    sceneStartupClear();  // the scene empty again, as the next test's start expects it
}

namespace {
// Works like recordResets: the release stays registered after the test, and the flag limits its
// events to this run.
bool recordReleases = false;
void recordRelease() {
    if (recordReleases) fakeHost.events.push_back("release");
}
}  // namespace

// A release comes before the drop that follows it, so it runs while the program still exists.
// Between the two programs it runs twice, once on each side of "drop first", so a release function
// has to bear being called again with nothing new to free.
TEST_F(PlayerRun, TeardownReleasesRunWhenAProgramIsReloaded) {
    EXPECT_TRUE(runTeardownAddRelease(recordRelease));
    EXPECT_FALSE(runTeardownAddRelease(recordRelease));  // once only
    EXPECT_FALSE(runTeardownAddRelease(nullptr));
    writeConf("first.yub");
    writePack("first.yub", "first loop-reload 2 second.yub");
    writePack("second.yub", "second loop-stop 1");
    recordReleases = true;
    EXPECT_EQ(playerRun(), 0);
    recordReleases = false;
    // Every teardown: before the first program, after each CLOSE, before the reloaded program, at the end.
    EXPECT_EQ(foldedEvents(), (Events{"release", "compile first", "globals", "OPEN first", "LOOP x2", "CLOSE first",
                                      "release", "drop first", "release", "compile second", "globals",
                                      "OPEN second", "LOOP x1", "CLOSE second", "release", "drop second"}));
}
