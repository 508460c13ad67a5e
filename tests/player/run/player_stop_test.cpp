// Scripts that go wrong do not lock the player or go unseen. Endless scripts end the player: the
// window's quit, F12 and Escape, injected while a run is busy, and SIGINT or SIGTERM, stop OPEN,
// LOOP, parallel functions and script threads, and the player ends as F12 ends it (status 0,
// "script stopped while running" in the log). A run-time error is written once per line.

#include "../player_fixture.h"

#include "apps/player_setup.h"
#include "host/include_reader.h"
#include "host/main_program.h"
#include "host/script_host_log.h"
#include "platform/window/event_inject.h"
#include "player/player_run.h"
#include "player/run/run_stop_watch.h"
#include "player/run/script_host_adapter.h"
#include "script/run/parallel_functions.h"
#include "script/run/run_stop.h"
#include "script/run/runtime_error.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/load/project_load.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/pack/scene_pack_writer.h"
#include "scene/scene_player_hooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

// What the injection waits for: OPEN or LOOP running on the window's thread, or the program's
// global "n" counting (an endless run on another thread).
enum class Entry { Open, Loop, Counting };

bool under(ScriptProgram* program, Entry entry) {
    if (entry == Entry::Counting) {
        for (int32_t i = 0; i < program->globalCount; ++i) {
            ScriptVariable& v = program->globals[i];
            if (std::strcmp(v.name, "n") == 0) return std::atomic_ref<int32_t>(v.intValue).load() > 0;
        }
        return false;
    }
    CompiledFunction* running = std::atomic_ref<CompiledFunction*>(program->runningFn).load();
    return running != nullptr && running == (entry == Entry::Open ? program->openFn : program->loopFn);
}

// Waits (at most 120 s: a sanitized start on a loaded machine is slow; and not after the run ended)
// until the main program is where `entry` says.
bool waitFor(Entry entry, const std::atomic<bool>& ended) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!ended.load() && std::chrono::steady_clock::now() < deadline) {
        ScriptProgram* program = std::atomic_ref<ScriptProgram*>(mainProgram).load();
        if (program != nullptr && under(program, entry)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

class PlayerStop : public PlayerRun {
protected:
    void SetUp() override {
        PlayerRun::SetUp();
        playerStaticSetup();
        scriptHostInstall();
        // Looks at the window soon after a run starts, so the tests stay short.
        scriptWatchAfterMs.store(50);
        scriptWatchEveryMs.store(10);
    }
    void TearDown() override {
        if (injector.joinable()) injector.join();
        scriptWatchAfterMs.store(1000);
        scriptWatchEveryMs.store(250);
        scriptRunWatchHook.store(nullptr);
        scriptStopRequest.store(0);
        scriptRunStopped.store(0);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        scriptHostLogHook = nullptr;
        parallelLogHook.store(nullptr);
        runtimeErrorHook.store(nullptr);
        PlayerRun::TearDown();
    }

    // Plays `script` while `inject` runs on another thread once `entry` is under way (the program
    // is looked at only until then: the run must last until the injection). No injection: no thread.
    int play(const char* script, Entry entry = Entry::Loop, std::function<void()> inject = nullptr) {
        writeConf("main.yub");
        writePack("main.yub", script);
        if (!inject) return playerRun();
        ended.store(false);
        injector = std::thread([this, entry, inject] {
            if (waitFor(entry, ended)) {
                inject();
            } else if (!ended.load()) {
                // Never reached: the endless script would run on with nobody to stop it.
                ADD_FAILURE() << "the run did not reach the point of injection";
                scriptRequestStop(STOP_USER_QUIT);
            }
        });
        const int status = playerRun();
        ended.store(true);
        injector.join();
        return status;
    }

    std::thread injector;
    std::atomic<bool> ended{false};
};

const char* const ENDLESS_OPEN =
    "void OPEN()\n{\n    logs(\"OPEN\");\n    while (1)\n    {\n    }\n}\n"
    "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
const char* const ENDLESS_LOOP =
    "int n;\nvoid OPEN()\n{\n}\n"
    "void LOOP()\n{\n    logs(\"LOOP\");\n    for (n = 0; n < 10; n++)\n    {\n        n = 0;\n    }\n}\n"
    "void CLOSE()\n{\n}\n";

TEST_F(PlayerStop, WindowEventsStopAnEndlessOpenOrLoop) {
    struct Case {
        const char* name;
        const char* script;
        Entry entry;
        std::function<void()> inject;
    };
    const Case cases[] = {
        {"F12 in OPEN", ENDLESS_OPEN, Entry::Open, [] { winInjectKey("F12", true); }},
        {"Escape in LOOP", ENDLESS_LOOP, Entry::Loop, [] { winInjectKey("Escape", true); }},
        {"close in LOOP", ENDLESS_LOOP, Entry::Loop, [] { winInjectClose(); }},
        {"quit in OPEN", ENDLESS_OPEN, Entry::Open, [] { winInjectQuit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devLogRestart();
        testing::internal::CaptureStderr();
        EXPECT_EQ(play(c.script, c.entry, c.inject), 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(SCRIPT_STOPPED_MESSAGE), std::string::npos);
        EXPECT_NE(log().find(SCRIPT_STOPPED_MESSAGE), std::string::npos) << log();
        EXPECT_EQ(mainProgram, nullptr);
    }
}

TEST_F(PlayerStop, SignalsStopAnEndlessOpen) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        testing::internal::CaptureStderr();
        EXPECT_EQ(play(ENDLESS_OPEN, Entry::Open, [signal] { std::raise(signal); }), 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(SCRIPT_STOPPED_MESSAGE), std::string::npos);
    }
}

// A pack whose load takes a while: world objects of 7 x 7 grids side by side, each in a section of
// its own.
void writeSlowPack(const std::filesystem::path& path, const char* script) {
    ScenePackRecord r = scenePackProgramRecord(script);
    constexpr int32_t objects = 6000, side = 80, cells = 7, n = cells + 1;
    r.worldObjects.resize(objects);
    for (int32_t i = 0; i < objects; ++i) {
        PackMesh m(meshObjectInit(new MeshObject));
        std::snprintf(m->name, sizeof(m->name), "object%d", i);
        meshAllocArrays(m.get(), n * n, 2 * cells * cells);
        for (int32_t k = 0; k < n * n; ++k) m->vertices[k].position = Vec3{float(k % n), 0, float(k / n)};
        int32_t f = 0;
        for (int32_t z = 0; z < cells; ++z)
            for (int32_t x = 0; x < cells; ++x) {
                const int32_t a = z * n + x;
                faceSetVertexIndices(m->faces[f++], a, a + 1, a + n + 1);
                faceSetVertexIndices(m->faces[f++], a, a + n + 1, a + n);
            }
        meshRelinkFaceVertices(m.get());
        m->position = Vec3{float(i % side) * cells, 0, float(i / side) * cells};
        r.worldObjects[size_t(i)].mesh = std::move(m);
    }
    r.worldObjectLocked.assign(8192, 0);
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_SAVE_NO_LIGHTMAPS;
    std::string error;
    ASSERT_TRUE(scenePackWriteRecord(r, path.c_str(), options, &error)) << error;
}

// SIGTERM and F12 during the load of a large pack end the load (the reader, the load's long steps
// and the loading screen's look at the window check the request) and the player as F12 ends it:
// status 0, OPEN never runs.
TEST_F(PlayerStop, SignalsAndKeysEndALoad) {
    writeConf("slow.yub");
    writeSlowPack(folder / "slow.yub", "void OPEN()\n{\n    logs(\"OPEN\");\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n");
    const auto savedLoadProgress = frameHooks.sceneSetLoadProgress;
    frameHooks.sceneSetLoadProgress = sceneSetLoadingScreen;
    struct Case {
        const char* name;
        std::function<void()> inject;
    };
    const Case cases[] = {
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"F12", [] { winInjectKey("F12", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devLogRestart();
        testing::internal::CaptureStderr();
        ended.store(false);
        injector = std::thread([this, &c] {
            while (!ended.load() && std::atomic_ref<int32_t>(projectLoading).load() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!ended.load()) c.inject();
        });
        EXPECT_EQ(playerRun(), 0);
        ended.store(true);
        injector.join();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(SCENE_PACK_STOPPED), std::string::npos) << err;
        EXPECT_EQ(log().find("OPEN"), std::string::npos) << log();
    }
    sceneSetLoadingScreen(nullptr);
    frameHooks.sceneSetLoadProgress = savedLoadProgress;
}

// The window's thread is free here: the player's own loop sees the event, and its teardown stops
// the endless run on the other thread instead of waiting for it.
TEST_F(PlayerStop, EndlessParallelFunctionsAndThreadsEndWithThePlayer) {
    const char* const parallelScript =
        "int n;\nparallel spin()\n{\n    while (1)\n    {\n        n = n + 1;\n    }\n}\n"
        "void OPEN()\n{\n    spin();\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    const char* const threadScript =
        "int n;\nvoid spin()\n{\n    while (1)\n    {\n        n = n + 1;\n    }\n}\n"
        "void OPEN()\n{\n    createThread(\"spin\");\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    struct Case {
        const char* name;
        const char* script;
        std::function<void()> inject;
    };
    const Case cases[] = {
        {"parallel, F12", parallelScript, [] { winInjectKey("F12", true); }},
        {"thread, SIGTERM", threadScript, [] { std::raise(SIGTERM); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devLogRestart();
        testing::internal::CaptureStderr();
        EXPECT_EQ(play(c.script, Entry::Counting, c.inject), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("still run"), std::string::npos) << err;
        EXPECT_EQ(log().find("still run"), std::string::npos) << log();
        EXPECT_EQ(mainProgram, nullptr);
    }
}

// A stop of the player's own waits (a restart) is withdrawn after them: CLOSE() runs.
TEST_F(PlayerStop, StopYubEndsAnEndlessParallelFunctionAndStillRunsClose) {
    const char* const script =
        "int n;\nparallel spin()\n{\n    while (1)\n    {\n        n = n + 1;\n    }\n}\n"
        "void OPEN()\n{\n    spin();\n}\nvoid LOOP()\n{\n    stopYUB();\n}\nvoid CLOSE()\n{\n    logs(\"CLOSE\");\n}\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(play(script), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("still running"), std::string::npos) << err;
    EXPECT_NE(log().find("CLOSE"), std::string::npos) << log();
}

TEST_F(PlayerStop, EachRunTimeErrorIsWrittenOncePerLine) {
    const char* const script =
        "int a[2];\nint n;\nvoid OPEN()\n{\n    a[5] = 1;\n}\n"
        "void LOOP()\n{\n    a[7] = 2;\n    n = n + 1;\n    if (n == 3)\n    {\n        a[9] = 3;\n        stopYUB();\n    }\n}\n"
        "void CLOSE()\n{\n}\n";
    clearRuntimeError();
    testing::internal::CaptureStderr();
    EXPECT_EQ(play(script), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string text = log();
    auto count = [](const std::string& in, const std::string& what) {
        size_t n = 0;
        for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(text, INDEX_OUT_OF_BOUNDS_MESSAGE), 3u) << text;
    EXPECT_EQ(count(err, INDEX_OUT_OF_BOUNDS_MESSAGE), 3u) << err;
    // Each names the program file and its line counted from 1, in the log and on standard error.
    for (const std::string* where : {&text, &err}) {
        EXPECT_EQ(count(*where, "main.yub:5: In function OPEN: "), 1u) << *where;
        EXPECT_EQ(count(*where, "main.yub:9: In function LOOP: "), 1u) << *where;
        EXPECT_EQ(count(*where, "main.yub:13: In function LOOP: "), 1u) << *where;
    }
    clearRuntimeError();
}

}  // namespace
