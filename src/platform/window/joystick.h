#pragma once

// The multimedia joystick calls over SDL joysticks. Joystick 1 (JOYSTICKID1) is SDL's first
// joystick. Axes are reported from 0 to 65535, the point of view in hundredths of a degree.
// A device SDL knows as a game controller reads as a desktop gamepad driver reports it: X and Y
// the left stick, Z the triggers, R the right stick's vertical, U its horizontal; buttons 1 to 10
// A, B, X, Y, left and right shoulder, Back, Start, left and right stick; the d-pad as the point
// of view. Any other joystick reads by position: SDL's axes 0 to 5 are X, Y, Z, R (the fourth),
// U (the fifth) and V, its buttons in order, its first hat the point of view.

#include "platform/window/win_types.h"

#include <cstddef>

struct JoyCaps {  // 404 bytes
    uint16_t wMid, wPid;
    char szPname[32];
    uint32_t wXmin, wXmax, wYmin, wYmax, wZmin, wZmax;
    uint32_t wNumButtons, wPeriodMin, wPeriodMax;
    uint32_t wRmin, wRmax, wUmin, wUmax, wVmin, wVmax;
    uint32_t wCaps, wMaxAxes, wNumAxes, wMaxButtons;
    char szRegKey[32];
    char szOEMVxD[260];
};
static_assert(sizeof(JoyCaps) == 404);
static_assert(offsetof(JoyCaps, wXmin) == 36);
static_assert(offsetof(JoyCaps, wRmin) == 72);
static_assert(offsetof(JoyCaps, szRegKey) == 112);

struct JoyInfoEx {  // 52 bytes
    uint32_t dwSize, dwFlags;
    uint32_t dwXpos, dwYpos, dwZpos, dwRpos, dwUpos, dwVpos;
    uint32_t dwButtons, dwButtonNumber, dwPOV;
    uint32_t dwReserved1, dwReserved2;
};
static_assert(sizeof(JoyInfoEx) == 52);

constexpr uint32_t JOYSTICKID1 = 0;
constexpr uint32_t JOYERR_NOERROR = 0;
constexpr uint32_t JOYERR_PARMS = 165;
constexpr uint32_t JOYERR_UNPLUGGED = 167;
constexpr uint32_t MMSYSERR_NODRIVER = 6;

constexpr uint32_t JOY_RETURNX = 0x01;
constexpr uint32_t JOY_RETURNY = 0x02;
constexpr uint32_t JOY_RETURNZ = 0x04;
constexpr uint32_t JOY_RETURNR = 0x08;
constexpr uint32_t JOY_RETURNU = 0x10;
constexpr uint32_t JOY_RETURNV = 0x20;
constexpr uint32_t JOY_RETURNPOV = 0x40;
constexpr uint32_t JOY_RETURNBUTTONS = 0x80;
constexpr uint32_t JOY_RETURNALL = 0xFF;
constexpr uint32_t JOY_POVCENTERED = 65535;
constexpr uint32_t JOY_AXIS_MAX = 65535;

// The joystick slots the driver offers: 16 when SDL's joystick support starts, else 0.
uint32_t joyGetNumDevs();
// Axis ranges 0..65535 on all six axes; name, buttons and axes of the device when one is there.
uint32_t joyGetDevCapsA(uint32_t joystickId, JoyCaps* caps, uint32_t size);
// Reads the fields that dwFlags asks for. An axis the device lacks reads as centred; the point
// of view is left as the caller set it when the device has no hat. JOYERR_UNPLUGGED when no
// device answers.
uint32_t joyGetPosEx(uint32_t joystickId, JoyInfoEx* info);
// SDL reports joysticks by polling; capture has nothing to set up.
uint32_t joySetCapture(WinWindow* window, uint32_t joystickId, uint32_t periodMs, int changed);
