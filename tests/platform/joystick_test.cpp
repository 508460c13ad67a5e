/*
 * Drives the joystick calls against a virtual SDL device: a case attaches one, sets its axes,
 * buttons and hat, and reads the result back through joyGetPosEx. The device has to be attached
 * before its inputs are set. The cases cover a slot with no device, a plain joystick, one with
 * missing inputs, and a game controller whose inputs are rearranged.
 */
#include "platform/window/joystick.h"
#include "platform/window/joystick_virtual.h"
#include "platform/window/window_system.h"

#include <gtest/gtest.h>

namespace {

class Joystick : public ::testing::Test {
protected:
    // Device and platform state outlive a fixture object, so both are dropped here; otherwise the
    // next case could start with a device attached.
    void TearDown() override {
        joyVirtualDetach();
        winPlatformShutdown();
    }

    JoyInfoEx read(uint32_t expectedResult = JOYERR_NOERROR) {
        JoyInfoEx info{};
        info.dwSize = sizeof(info);
        info.dwFlags = JOY_RETURNALL;
        // A recognisable preset that is no real hat angle: if it is still there after the call,
        // the call did not write the hat field.
        info.dwPOV = 22222;
        EXPECT_EQ(joyGetPosEx(JOYSTICKID1, &info), expectedResult);
        return info;
    }
};

}  // namespace

TEST_F(Joystick, DriverWithoutDevice) {
    // This counts the slots the driver offers, not the devices present, so it is 16 with nothing
    // attached.
    EXPECT_EQ(joyGetNumDevs(), 16u);
    JoyCaps caps{};
    EXPECT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof(caps)), JOYERR_NOERROR);
    EXPECT_EQ(caps.wXmax, 65535u);
    EXPECT_EQ(caps.wUmax, 65535u);
    EXPECT_EQ(caps.wNumButtons, 0u);
    read(JOYERR_UNPLUGGED);
    // A size of 10 is too small for the structure and is refused.
    EXPECT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, 10), JOYERR_PARMS);
    EXPECT_EQ(joySetCapture(nullptr, JOYSTICKID1, 5, 1), JOYERR_NOERROR);
}

TEST_F(Joystick, AxesHatAndButtonsOfAVirtualDevice) {
    ASSERT_TRUE(joyVirtualAttach(6, 8, 1));
    JoyCaps caps{};
    ASSERT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof(caps)), JOYERR_NOERROR);
    EXPECT_EQ(caps.wNumButtons, 8u);
    EXPECT_EQ(caps.wNumAxes, 6u);

    // SDL's axes 0..5 are X, Y, Z, R, U, V.
    const uint32_t positions[6] = {0, 65535, 100, 1000, 40000, 32768};
    for (int axis = 0; axis < 6; ++axis) joyVirtualSetAxis(axis, positions[axis]);
    joyVirtualSetButton(0, true);
    joyVirtualSetButton(7, true);
    joyVirtualSetPov(0, 13500);
    JoyInfoEx info = read();
    EXPECT_EQ(info.dwXpos, 0u);
    EXPECT_EQ(info.dwYpos, 65535u);
    EXPECT_EQ(info.dwZpos, 100u);
    EXPECT_EQ(info.dwRpos, 1000u);
    EXPECT_EQ(info.dwUpos, 40000u);
    EXPECT_EQ(info.dwVpos, 32768u);
    // Buttons 0 and 7 set bits 0 and 7: 0x01 + 0x80 = 0x81. The field checked next is how many
    // buttons are held, 2, not the number of one.
    EXPECT_EQ(info.dwButtons, 0x81u);
    EXPECT_EQ(info.dwButtonNumber, 2u);
    EXPECT_EQ(info.dwPOV, 13500u);

    // The eight hat directions in hundredths of a degree, 4500 apart, then 65535 for a centred
    // hat.
    const uint32_t povs[] = {0, 4500, 9000, 13500, 18000, 22500, 27000, 31500, 65535};
    for (uint32_t pov : povs) {
        joyVirtualSetPov(0, pov);
        EXPECT_EQ(read().dwPOV, pov);
    }

    joyVirtualDetach();
    read(JOYERR_UNPLUGGED);
}

TEST_F(Joystick, MissingAxesReadCentredAndMissingHatKeepsThePreset) {
    ASSERT_TRUE(joyVirtualAttach(2, 4, 0));
    // Axis 0 goes to its low end so that an axis that exists reads differently from the absent
    // ones, which give the middle, 32767.
    joyVirtualSetAxis(0, 0);
    const JoyInfoEx info = read();
    EXPECT_EQ(info.dwXpos, 0u);
    EXPECT_EQ(info.dwUpos, 32767u);
    EXPECT_EQ(info.dwRpos, 32767u);
    EXPECT_EQ(info.dwPOV, 22222u);
}

TEST_F(Joystick, GameControllerReadsAsADesktopGamepad) {
    ASSERT_TRUE(joyVirtualAttach(6, 15, 0, true));
    JoyCaps caps{};
    ASSERT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof(caps)), JOYERR_NOERROR);
    // Of the 15 buttons attached 10 are reported; the d-pad ones arrive as the hat instead.
    EXPECT_EQ(caps.wNumButtons, 10u);

    // SDL's standard mapping: axes left x, left y, right x, right y, triggers.
    joyVirtualSetAxis(0, 1000);
    joyVirtualSetAxis(1, 2000);
    joyVirtualSetAxis(2, 40000);
    joyVirtualSetAxis(3, 50000);
    joyVirtualSetButton(6, true);   // Start
    joyVirtualSetButton(9, true);   // left shoulder
    joyVirtualSetButton(11, true);  // d-pad up
    joyVirtualSetButton(14, true);  // d-pad right
    JoyInfoEx info = read();
    EXPECT_EQ(info.dwXpos, 1000u);
    EXPECT_EQ(info.dwYpos, 2000u);
    // The right stick is crossed over: its x, SDL axis 2, is read as U, and its y, SDL axis 3, as
    // R.
    EXPECT_EQ(info.dwUpos, 40000u);
    EXPECT_EQ(info.dwRpos, 50000u);
    EXPECT_EQ(info.dwZpos, 32768u);  // released triggers
    EXPECT_EQ(info.dwButtons, 0x80u | 0x10u);  // button 8 Start, button 5 left shoulder
    // Up (0) and right (9000) held together give the diagonal between them, 4500.
    EXPECT_EQ(info.dwPOV, 4500u);

    joyVirtualSetButton(11, false);
    joyVirtualSetButton(14, false);
    EXPECT_EQ(read().dwPOV, JOY_POVCENTERED);
}
