/*
 * Supplies the shared set-up for tests that start the whole player. resetPlayerState returns the
 * player's global records to their starting values, and PlayerRun builds on it: it saves the
 * hooks, folder and environment variables it changes, installs fakes, and restores them in
 * TearDown. A test writes a configuration and a pack into the temporary folder, starts the run,
 * then looks at the recorded events or the log.
 */
#pragma once

// The run function on the headless window, in a temporary folder of its own, with the fake script
// host, the real pack reader, a fake clock (one sixtieth of a second per frame) and no pacing.

#include "fake_script_host.h"
#include "headless_player.h"

#include "platform/timer/perf_counter.h"
#include "player/data_folders.h"
#include "device/device_log.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_present.h"
#include "player/frame/keyframe_store.h"
#include "player/run/main_program.h"
#include "player/player_config.h"
#include "player/load/project_texts.h"
#include "player/run/run_control.h"
#include "player/run/script_restart.h"
#include "scene/pack/scene_pack_writer.h"
#include "host/include_reader.h"
#include "scene/pack/scene_project_reader.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

// Inline, so all sources that include this header share one counter. It is not reset between
// tests, so only differences between readings mean anything.
inline int64_t fakeCounter = 0;
inline int64_t fakeCounterRead() {
    // 1000 counts at 60000 a second is one sixtieth of a second.
    fakeCounter += 1000;  // every read moves time on, as a real clock would
    return fakeCounter;
}
inline int64_t fakeCounterFrequency() { return 60000; }

inline void noPause(int32_t) {}

inline void resetPlayerState() {
    runControlResetAll();
    dataFoldersReset();
    mainProgramText.clear();
    mainProgramCompiled = 0;
    mainSceneTexts = MainSceneTexts{};
    // The hooks go before the store is released, so the release cannot reach a test's objects
    // through them.
    keyframeObjects = keyframeObjectsNone();
    keyframeStoreRelease();
    keyframeStoreReset();
    playerConfig = PlayerConfig{};
    frameInProgress = 0;
    fakeHost = FakeHost{};
    frameCapture = FrameCapture{};
    devLogRestart();
}

class PlayerRun : public HeadlessPlayer {
protected:
    void SetUp() override {
        HeadlessPlayer::SetUp();
        // Runs before the fakes are installed, so they go onto clean records.
        resetPlayerState();
        // The reader and the pause hook are saved before the lines below replace them.
        savedReader = projectFileReader;
        savedPause = restartPauseHook;
        scriptHostOps = fakeScriptHostOps();
        scenePackInstallProjectReader();
        restartPauseHook = noPause;
        perfCounterSetSource(fakeCounterRead, fakeCounterFrequency);
        // Read before the change of folder below, or TearDown would return to the folder it
        // deletes.
        previousFolder = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("player_run_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "data");
        std::filesystem::current_path(folder);
        // The user folders and the swap folder go into the test's folder.
        for (int i = 0; i < 2; ++i) {
            const char* value = std::getenv(FOLDER_VARIABLES[i]);
            // Keeps a copy, because setenv may invalidate the pointer from getenv. An unset
            // variable becomes nullopt, which differs from one set to empty text and is unset
            // again later.
            savedFolderVariables[i] = value ? std::optional<std::string>(value) : std::nullopt;
            setenv(FOLDER_VARIABLES[i], folder.c_str(), 1);
        }
    }
    void TearDown() override {
        // Leaves the temporary folder before it is removed.
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
        for (int i = 0; i < 2; ++i) {
            if (savedFolderVariables[i])
                setenv(FOLDER_VARIABLES[i], savedFolderVariables[i]->c_str(), 1);
            else
                unsetenv(FOLDER_VARIABLES[i]);
        }
        perfCounterSetSource(nullptr, nullptr);
        scriptHostOps = scriptHostOpsUnavailable();
        projectFileReader = savedReader;
        projectFilesTaker = nullptr;
        projectSceneLoader = nullptr;
        projectSceneFinish = nullptr;
        embeddedFileFinder = nullptr;
        restartPauseHook = savedPause;
        // The player's state is reset while the window still exists; the base class shuts the
        // window layer down last.
        resetPlayerState();
        HeadlessPlayer::TearDown();
    }

    void writeConf(const std::string& programPath) {
        // Three lines: the program path, an empty second line and the display mode.
        std::ofstream(folder / "data" / "player.conf") << programPath << "\n\nwindow\n";
    }
    void writePack(const std::string& name, const std::string& script) {
        ScenePackSaveOptions options;
        options.flags = SCENE_PACK_PROGRAM_FLAGS;
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test goes on, already marked as
        // failed.
        ASSERT_TRUE(scenePackWriteRecord(scenePackProgramRecord(script), (folder / name).c_str(), options, &error))
            << error;
    }
    std::string log() {
        // If there is no log file, the stream reads nothing and the result is an empty string.
        std::ifstream in(folder / DEVICE_LOG_PATH);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static constexpr const char* FOLDER_VARIABLES[2] = {"XDG_DATA_HOME", "TMPDIR"};
    std::optional<std::string> savedFolderVariables[2];
    ProjectFileReader savedReader = nullptr;
    RestartPauseFn savedPause = nullptr;
    std::filesystem::path previousFolder;
    std::filesystem::path folder;
};
