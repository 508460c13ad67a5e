// A key or button pressed and released between two frames (both events in one pump) counts as
// down for the frame that follows, and up from the next pump on: no quick tap is lost.

#include "../player_fixture.h"

#include "platform/window/event_inject.h"
#include "player/player_run.h"
#include "player/window/message_pump.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Events = std::vector<std::string>;

struct Tap {
    const char* name;
    std::function<void(bool down)> inject;
    std::function<int32_t()> cell;
};

}  // namespace

TEST(escape_tap, ATapInOnePumpIsDownForOneFrame) {
    const Tap taps[] = {
        {"Escape", [](bool d) { winInjectKey("Escape", d); }, [] { return inputState.keys[27]; }},
        {"letter", [](bool d) { winInjectKey("G", d); }, [] { return inputState.keys['G']; }},
        {"left Shift side", [](bool d) { winInjectKey("Left Shift", d); }, [] { return inputState.keys[160]; }},
        {"W position", [](bool d) { winInjectKey("W", d, "Z"); }, [] { return inputState.keyW; }},
        {"left button", [](bool d) { winInjectMouseButton(1, d); }, [] { return inputState.leftButton; }},
        {"right button", [](bool d) { winInjectMouseButton(3, d); }, [] { return inputState.rightButton; }},
    };
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.name);
        ASSERT_NE(startHeadlessWindow(), nullptr);
        tap.inject(true);
        tap.inject(false);
        EXPECT_TRUE(pumpMessages());
        EXPECT_EQ(tap.cell(), 1);  // the frame after this pump sees the press
        EXPECT_TRUE(pumpMessages());
        EXPECT_EQ(tap.cell(), 0);  // and the next one the release
        // Held over two pumps, the release counts at once, as before.
        tap.inject(true);
        pumpMessages();
        tap.inject(false);
        pumpMessages();
        EXPECT_EQ(tap.cell(), 0);
        // Released and pressed again in one pump: still down.
        tap.inject(true);
        pumpMessages();
        tap.inject(false);
        tap.inject(true);
        pumpMessages();
        pumpMessages();
        EXPECT_EQ(tap.cell(), 1);
        stopHeadless();
    }
}

// The run loop's Escape test sees a tap: the loop ends after the frame in which it came, without
// CLOSE(), as a held Escape ends it.
TEST_F(PlayerRun, escape_tap_EndsTheLoop) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 10");
    fakeHost.draw = [](ScriptEntry entry, int n) {
        if (entry == SCRIPT_ENTRY_LOOP && n == 3) {
            winInjectKey("Escape", true);
            winInjectKey("Escape", false);
        }
    };
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(foldedEvents(), (Events{"compile main", "globals", "OPEN main", "LOOP x3", "drop main"}));
}
