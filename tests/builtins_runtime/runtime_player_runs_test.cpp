// Built-ins in the headless player's own runs: the triangulation, whose work grows with the fifth
// power of its points, runs on 400 points until F12 ends it and the player as F12 ends any busy
// run.

#include "../player/player_fixture.h"

#include "apps/player_setup.h"
#include "platform/window/event_inject.h"
#include "player/player_run.h"
#include "player/run/run_stop_watch.h"
#include "player/run/script_host_adapter.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

class RuntimePlayerRuns : public PlayerRun {
protected:
    void SetUp() override {
        PlayerRun::SetUp();
        playerStaticSetup();
        scriptHostInstall();
        scriptWatchAfterMs.store(50);
        scriptWatchEveryMs.store(10);
    }
    void TearDown() override {
        scriptWatchAfterMs.store(1000);
        scriptWatchEveryMs.store(250);
        scriptRunWatchHook.store(nullptr);
        scriptStopRequest.store(0);
        scriptRunStopped.store(0);
        PlayerRun::TearDown();
    }
};

// The main program's global `name`, read from another thread; null before the program exists.
ScriptVariable* runningGlobal(const char* name) {
    ScriptProgram* program = std::atomic_ref<ScriptProgram*>(mainProgram).load();
    if (!program) return nullptr;
    for (int32_t i = 0; i < program->globalCount; ++i)
        if (std::strcmp(program->globals[i].name, name) == 0) return &program->globals[i];
    return nullptr;
}

int32_t runningInt(const char* name) {
    ScriptVariable* v = runningGlobal(name);
    return v ? std::atomic_ref<int32_t>(v->intValue).load() : 0;
}

bool triangulationStarted() { return runningInt("started") != 0; }

TEST_F(RuntimePlayerRuns, DelaunayOn400PointsEndsOnF12) {
    const char* const script =
        "float p[1200];\nint t[3000];\nint started;\nint n;\n"
        "void OPEN()\n{\n    hasardPositions(\"p\", 400, 19, 19, 0);\n    started = 1;\n"
        "    n = delaunayTrianglesFromPoints(400, \"p\", \"t\");\n    logs(\"DONE\");\n}\n"
        "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    writeConf("main.yub");
    writePack("main.yub", script);
    std::atomic<bool> ended{false};
    std::thread injector([&ended] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!ended.load() && !triangulationStarted() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A fifth of a second into the triangulation, which takes many seconds.
        const auto injectAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (!ended.load() && std::chrono::steady_clock::now() < injectAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!ended.load()) winInjectKey("F12", true);
    });
    testing::internal::CaptureStderr();
    const int status = playerRun();
    ended.store(true);
    injector.join();
    EXPECT_EQ(status, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(SCRIPT_STOPPED_MESSAGE), std::string::npos);
    EXPECT_EQ(log().find("DONE"), std::string::npos) << log();
}

}  // namespace
