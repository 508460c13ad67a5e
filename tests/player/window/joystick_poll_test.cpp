/*
 * Drives a virtual joystick and checks what a message pump makes of it: arrow keys from the first
 * stick and the hat, mouse movement from the second stick, and key presses from the buttons. A
 * test sets an axis, hat or button, calls pumpMessages(), which polls the device, and then reads
 * inputState and displayState. Much of the behaviour depends on earlier pumps, so the order of the
 * calls and the number of pumps are part of what is tested.
 */
#include "../headless_player.h"

#include "platform/window/event_inject.h"
#include "player/window/message_pump.h"

namespace {

// Axis positions and the steps they give on a 0..65535 axis.
constexpr uint32_t FULL_LOW = 0;         // -5
constexpr uint32_t STEP_MINUS_3 = 10000;
constexpr uint32_t STEP_MINUS_2 = 16384;
constexpr uint32_t CENTRE = 32768;       // 0
constexpr uint32_t STEP_PLUS_2 = 49152;
constexpr uint32_t STEP_PLUS_3 = 55705;
constexpr uint32_t FULL_HIGH = 65535;    // 5

constexpr int AXIS_X = 0, AXIS_Y = 1, AXIS_R = 3, AXIS_U = 4;

class JoystickPoll : public HeadlessPlayer {
protected:
    void SetUp() override {
        HeadlessPlayer::SetUp();
        // Attached after the base set-up; the tests below use axes up to index 4, buttons 0 to 7
        // and hat 0.
        ASSERT_TRUE(joyVirtualAttach(6, 8, 1));
    }
    int32_t* keys = inputState.keys;
};

}  // namespace

TEST(JoyAxisStep, StepsOfAnAxis) {
    struct Case {
        uint32_t minimum, maximum, position;
        int32_t step;
    };
    // The rows with a non-empty range fit 10 * position / (maximum - minimum) - 5, cut toward
    // zero: 16384 gives 2.5 - 5 = -2.5, so -2, and 55705 gives 3.5, so 3. For 1000..66535 the
    // position 1000 gives 0.15 - 5, so -4; subtracting the minimum first would give -5. The last
    // row would overflow and is held at INT32_MAX.
    const Case cases[] = {
        {0, 65535, FULL_LOW, -5},     {0, 65535, FULL_HIGH, 5},       {0, 65535, CENTRE, 0},
        {0, 65535, STEP_MINUS_3, -3}, {0, 65535, STEP_MINUS_2, -2},   {0, 65535, STEP_PLUS_2, 2},
        {0, 65535, STEP_PLUS_3, 3},   {0, 65535, 26000, -1},          {0, 0, 12345, 0},
        {1000, 66535, 1000, -4},  // the minimum is not taken off the position
        {500, 500, 100, 0},       // an empty range
        {0, 1, 0xFFFFFFFF, INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joyAxisStep(c.minimum, c.maximum, c.position), c.step) << c.minimum << " " << c.maximum << " " << c.position;
}

TEST_F(JoystickPoll, FirstStickDrivesTheArrowKeysWithHysteresis) {
    struct Case {
        uint32_t position;
        int32_t left, right;
    };
    // The rows are one sequence, not separate cases. Step -2 does not press Left, -3 does, and
    // going back to -2 keeps it down until the stick is centred. Going straight from one end to
    // the other passes no centre, so both keys are down.
    const Case cases[] = {
        {CENTRE, 0, 0},        {STEP_MINUS_2, 0, 0}, {STEP_MINUS_3, 1, 0}, {STEP_MINUS_2, 1, 0},
        {FULL_LOW, 1, 0},      {CENTRE, 0, 0},       {STEP_PLUS_2, 0, 0},  {STEP_PLUS_3, 0, 1},
        {CENTRE, 0, 0},        {FULL_LOW, 1, 0},     {FULL_HIGH, 1, 1},  // thrown across: Left stays down
        {CENTRE, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        joyVirtualSetAxis(AXIS_X, cases[i].position);
        ASSERT_TRUE(pumpMessages());
        // Keys 37 to 40 are the Windows virtual key codes for Left, Up, Right and Down.
        EXPECT_EQ(keys[37], cases[i].left) << i;
        EXPECT_EQ(keys[39], cases[i].right) << i;
    }
    // The stick is centred by now, so these flags outlast the movement that set them.
    EXPECT_EQ(displayState.joystickState, 1);
    EXPECT_EQ(inputState.padUsed, 1);
    EXPECT_EQ(inputState.padButtons[PAD_STICK_ARROWS], 1);
    EXPECT_EQ(inputState.joystickArrows, 1);

    joyVirtualSetAxis(AXIS_Y, FULL_LOW);
    pumpMessages();
    EXPECT_EQ(keys[38], 1);
    joyVirtualSetAxis(AXIS_Y, FULL_HIGH);
    pumpMessages();
    EXPECT_EQ(keys[40], 1);
}

TEST_F(JoystickPoll, SecondStickMovesTheVirtualMouse) {
    joyVirtualSetAxis(AXIS_U, FULL_HIGH);
    joyVirtualSetAxis(AXIS_R, FULL_LOW);
    pumpMessages();
    pumpMessages();
    // Full deflection is step 5 and moves the offset by 2.5 per pump at frameDt 1, so two pumps
    // give 5.
    EXPECT_FLOAT_EQ(inputState.virtualMouseX, 5.0f);  // 2.5 x frameDt per pump
    EXPECT_FLOAT_EQ(inputState.virtualMouseY, -5.0f);
    EXPECT_EQ(inputState.padUsed, 1);
    EXPECT_EQ(inputState.lastStepU, 5);

    displayState.frameDt = 2.0f;
    pumpMessages();
    // One pump at frameDt 2 adds 2.5 * 2 = 5.
    EXPECT_FLOAT_EQ(inputState.virtualMouseX, 10.0f);

    // Within 12 pumps of a re-centring the stick moves faster and its release keeps the offset.
    inputState.mouseRecentred = 1;
    inputState.recentreAge = 0;
    displayState.frameDt = 1.0f;
    pumpMessages();
    // This pump adds 4.25 instead of 2.5, which is 1.7 times the normal speed.
    EXPECT_FLOAT_EQ(inputState.virtualMouseX, 14.25f);
    joyVirtualSetAxis(AXIS_U, CENTRE);
    pumpMessages();
    EXPECT_FLOAT_EQ(inputState.virtualMouseX, 14.25f);
    for (int i = 0; i < 11; ++i) pumpMessages();
    EXPECT_EQ(inputState.mouseRecentred, 0);  // 13 pumps since the re-centring
    // With the re-centring period over, a centred stick no longer keeps its offset, which falls
    // back to 0.
    EXPECT_EQ(inputState.virtualMouseX, 0.0f);

    // The R axis was at full deflection until here, so a Y of 0 shows that the dead band clears
    // the offset as well as adding nothing.
    joyVirtualSetAxis(AXIS_R, STEP_MINUS_2);  // inside the dead band
    pumpMessages();
    EXPECT_EQ(inputState.virtualMouseY, 0.0f);
}

TEST_F(JoystickPoll, HatGivesArrowCombinations) {
    struct Case {
        uint32_t pov;
        int32_t left, up, right, down;
    };
    // Hat positions are hundredths of a degree clockwise from up: 4500 is 45 degrees and presses
    // Up and Right together.
    const Case cases[] = {
        {0, 0, 1, 0, 0},     {4500, 0, 1, 1, 0},  {9000, 0, 0, 1, 0},  {13500, 0, 0, 1, 1},
        {18000, 0, 0, 0, 1}, {22500, 1, 0, 0, 1}, {27000, 1, 0, 0, 0}, {31500, 1, 1, 0, 0},
        {JOY_POVCENTERED, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        joyVirtualSetPov(0, c.pov);
        pumpMessages();
        EXPECT_EQ(keys[37], c.left) << c.pov;
        EXPECT_EQ(keys[38], c.up) << c.pov;
        EXPECT_EQ(keys[39], c.right) << c.pov;
        EXPECT_EQ(keys[40], c.down) << c.pov;
        EXPECT_EQ(inputState.joystickArrows, 1);
        EXPECT_EQ(inputState.padButtons[PAD_STICK_ARROWS], 0);
    }
    EXPECT_EQ(inputState.padUsed, 0);  // the hat does not count as pad use

    // A centred hat leaves arrows the stick set.
    joyVirtualSetAxis(AXIS_X, FULL_LOW);
    pumpMessages();
    // The first pump lets the stick press Left; the second polls the centred hat with Left already
    // down.
    pumpMessages();
    EXPECT_EQ(keys[37], 1);
}

TEST_F(JoystickPoll, ButtonsPressKeys) {
    struct Case {
        int button;
        int key;
        int padEntry;
    };
    // The keys are Windows virtual key codes: Space, Enter, right and left Shift, left and right
    // Ctrl, Tab and Escape.
    const Case cases[] = {{0, 32, 0}, {1, 13, 1}, {2, 161, 4}, {3, 160, 5}, {4, 162, 7}, {5, 163, 8}, {6, 9, 11}, {7, 27, 12}};
    for (const Case& c : cases) {
        joyVirtualSetButton(c.button, true);
        ASSERT_TRUE(pumpMessages());
        EXPECT_EQ(keys[c.key], 1) << c.button;
        EXPECT_EQ(inputState.padButtons[c.padEntry], 1) << c.button;
        // The entry holds the button's bit and not 1: button 3 gives 8.
        EXPECT_EQ(inputState.lastButtons[c.button], 1 << c.button);
        joyVirtualSetButton(c.button, false);
        pumpMessages();
        EXPECT_EQ(keys[c.key], 0) << c.button;
        EXPECT_EQ(inputState.padButtons[c.padEntry], 0) << c.button;
    }
    EXPECT_EQ(inputState.padUsed, 1);
    joyVirtualSetButton(0, true);
    pumpMessages();
    // Button 0 acts as the left mouse button as well as Space.
    EXPECT_EQ(inputState.leftButton, 1);

    // A key the button set is not released by a keyboard message, only by the button.
    keys[32] = 0;
    pumpMessages();
    EXPECT_EQ(keys[32], 0);
}

TEST_F(JoystickPoll, PumpThatEndsDoesNotPoll) {
    pumpMessages();
    joyVirtualSetButton(7, true);
    winInjectQuit();
    // The quit message ends the pump before the joystick is polled, so button 7 never reaches
    // Escape.
    EXPECT_FALSE(pumpMessages());
    EXPECT_EQ(keys[27], 0);
}

TEST_F(JoystickPoll, FailedReadResetsOnlyTheJoystickFlags) {
    joyVirtualSetAxis(AXIS_X, FULL_LOW);
    joyVirtualSetAxis(AXIS_U, FULL_HIGH);
    pumpMessages();
    ASSERT_EQ(keys[37], 1);
    inputState.mouseRecentred = 1;
    inputState.recentreAge = 0;
    joyVirtualDetach();
    EXPECT_TRUE(pumpMessages());
    // Left was pressed by the stick and stays down: the failed read resets the flags and last
    // steps but releases no key.
    EXPECT_EQ(keys[37], 1);
    EXPECT_EQ(inputState.padUsed, 0);
    EXPECT_EQ(inputState.padButtons[PAD_STICK_ARROWS], 0);
    EXPECT_EQ(inputState.joystickArrows, 0);
    EXPECT_EQ(inputState.mouseRecentred, 0);
    EXPECT_EQ(inputState.lastStepX, 0);
    EXPECT_EQ(inputState.lastStepU, 0);
    EXPECT_EQ(displayState.joystickState, 1);
}

// No virtual joystick is attached here, yet the state is 1 and the axis range is filled in, so
// neither shows that a pad is present; padUsed stays 0.
TEST_F(HeadlessPlayer, DriverWithoutJoystickKeepsPadUnused) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pumpMessages());
    EXPECT_EQ(displayState.joystickState, 1);
    EXPECT_EQ(inputState.joystickCaps.wXmax, 65535u);
    EXPECT_EQ(inputState.padUsed, 0);
}
