/*
 * Calls WinMain() with the run itself replaced through playerRunHook, to check what the entry does
 * around it: reading data/player.conf, opening the window, measuring the screen, clearing the keys
 * and posting the close. The configuration path is relative, so each test works in a temporary
 * current folder of its own. SDL's dummy video driver stands in for a display. The replacement run
 * notes what it sees in runSeen, which the tests read after WinMain() returns.
 */
#include "headless_player.h"

#include "platform/window/display_metrics.h"
#include "platform/window/event_inject.h"
#include "player/player_config.h"
#include "player/player_run.h"
#include "player/program_entry.h"
#include "player/window/message_pump.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// The state as it was when the run began. It is copied at that moment because the window and the
// input may have changed by the time WinMain() returns.
struct RunSeen {
    int calls;
    int32_t clearedKey;
    int32_t leftButton;
    bool windowOpen;
};
RunSeen runSeen;

// Takes the snapshot, then injects a quit and pumps until pumpMessages() returns false, so the
// quit is used up inside the run as in a real one.
int recordThenQuit() {
    ++runSeen.calls;
    runSeen.clearedKey = inputState.keys[5];
    runSeen.leftButton = inputState.leftButton;
    runSeen.windowOpen = winIsWindow(displayState.windowHandle);
    winInjectQuit();
    while (pumpMessages()) {
    }
    return 0;
}

// Pumps nothing, so a message that WinMain() posts after the run stays in the queue for the test
// to find.
int recordOnly() {
    ++runSeen.calls;
    return 0;
}

class ProgramEntry : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before SDL opens its video driver; the last argument replaces a value that
        // is already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        resetPlayerRecords();
        playerConfig = PlayerConfig{};
        runSeen = RunSeen{};
        playerRunHook = recordThenQuit;
        previousFolder = std::filesystem::current_path();
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("program_entry_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        // The old folder becomes current again first, so that the temporary one is not in use when
        // it is removed.
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
        playerRunHook = playerRun;
        stopHeadless();
        playerConfig = PlayerConfig{};
    }

    void writeConf(const std::string& text) {
        std::filesystem::create_directories("data");
        // Binary mode writes the text byte for byte, which the cases with "\r\n" line ends depend
        // on.
        FILE* file = std::fopen("data/player.conf", "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    int runEntry() { return WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL); }

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
};

}  // namespace

// The third line decides, and only an exact match selects full screen. A capital letter, a
// trailing space or an underscore gives a window, as does an empty or absent line. A "\r" before
// the line end is not part of the word.
TEST_F(ProgramEntry, DisplayModeLineChoosesFullScreenOrWindow) {
    struct Case {
        const char* conf;
        int32_t fullscreen;
        int32_t lowResolution;
    };
    const Case cases[] = {
        {"p/main.yub\n\nfullscreen\n", 1, 0},
        {"p/main.yub\r\n\r\nfullscreen\r\n", 1, 0},
        {"p/main.yub\n\nfullscreenlowres\n", 1, 1},
        {"p/main.yub\n\nwindow\n", 0, 0},
        {"p/main.yub\n\nFullscreen\n", 0, 0},
        {"p/main.yub\n\nfullscreen \n", 0, 0},
        {"p/main.yub\n\nfull_screen\n", 0, 0},
        {"p/main.yub\n\n\n", 0, 0},
        {"p/main.yub\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conf);
        resetPlayerRecords();
        runSeen = RunSeen{};
        writeConf(c.conf);
        EXPECT_EQ(runEntry(), 0);
        EXPECT_EQ(runSeen.calls, 1);
        EXPECT_TRUE(runSeen.windowOpen);
        EXPECT_EQ(displayState.fullscreen, c.fullscreen);
        EXPECT_EQ(displayState.lowResolution, c.lowResolution);
        EXPECT_STREQ(playerConfig.programPath, "p/main.yub");
        stopHeadless();
    }
}

TEST_F(ProgramEntry, MeasuresTheScreenAndClearsTheKeyTableBeforeTheRun) {
    writeConf("p/main.yub\nsecond\nwindow\n");
    // Stale input is planted before the start: the key has to be gone when the run begins, the
    // mouse button has to remain.
    inputState.keys[5] = 1;
    inputState.leftButton = 1;
    EXPECT_EQ(runEntry(), 0);
    EXPECT_EQ(runSeen.clearedKey, 0);
    EXPECT_EQ(runSeen.leftButton, 1);  // the mouse fields are left alone
    EXPECT_STREQ(playerConfig.secondLine, "second");
    EXPECT_EQ(displayState.dpiX, 96u);  // the dummy display does not know its DPI
    WinRect desktop{};
    ASSERT_TRUE(winGetDesktopClientRect(&desktop));
    EXPECT_EQ(displayState.width, desktop.right);
    EXPECT_EQ(displayState.height, desktop.bottom);
    EXPECT_GT(displayState.screenInches, 0.0f);  // its pixels at 96 DPI
    EXPECT_NE(displayState.arrowCursor, nullptr);
    EXPECT_NE(displayState.waitCursor, nullptr);
}

TEST_F(ProgramEntry, PostsCloseToTheWindowAfterTheRun) {
    writeConf("p/main.yub\n\nwindow\n");
    playerRunHook = recordOnly;
    EXPECT_EQ(runEntry(), 0);
    WinMessage message;
    bool closePosted = false;
    // Reads the queue to its end, because other messages may stand before or after the close.
    while (winPeekMessage(&message)) {
        if (message.message == WM_CLOSE && message.window == displayState.windowHandle) closePosted = true;
    }
    EXPECT_TRUE(closePosted);
    EXPECT_TRUE(winIsWindow(displayState.windowHandle));  // nothing pumps it
}

// The fresh folder has no configuration at first. Then the first line gets 1024 characters, one
// more than the limit of 1023. Both failures have to come before the run is called.
TEST_F(ProgramEntry, MissingOrBadConfigurationEndsThePlayer) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(runEntry(), 1);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("data/player.conf"), std::string::npos) << message;
    EXPECT_EQ(runSeen.calls, 0);
    EXPECT_EQ(displayState.windowHandle, nullptr);

    writeConf(std::string(1024, 'x') + "\n\nfullscreen\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(runEntry(), 1);
    message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("longer than 1023 characters"), std::string::npos) << message;
    EXPECT_EQ(runSeen.calls, 0);
}

// Each event is injected before the call, since playerRunUntilQuit() holds the only thread until
// something ends it. Escape leaves the window in place, so the same window can then take the
// close, which destroys it.
TEST_F(ProgramEntry, PlaceholderRunEndsOnCloseOrEscapeAndWithoutAWindow) {
    displayState.windowHandle = nullptr;
    playerRunUntilQuit();  // returns at once: nothing could end it

    ASSERT_NE(startHeadlessWindow(), nullptr);
    winInjectKey("Escape", true);
    playerRunUntilQuit();
    EXPECT_EQ(inputState.keys[27], 1);

    winInjectClose();
    playerRunUntilQuit();
    EXPECT_FALSE(winIsWindow(displayState.windowHandle));
}
