#pragma once

// The input record that the window procedure and the joystick polling write and every consumer
// polls (main thread writes; script threads read without locks).

#include "platform/window/joystick.h"

#include <cstddef>
#include <cstdint>

constexpr int INPUT_KEY_COUNT = 1024;
constexpr int INPUT_KEY_LEFT_BUTTON = 1024;   // key codes that read the mouse buttons
constexpr int INPUT_KEY_RIGHT_BUTTON = 1025;
constexpr int PAD_STICK_ARROWS = 20;          // padButtons entry that is the stick-arrows flag

struct InputState {
    int32_t keys[INPUT_KEY_COUNT];  // by virtual-key code, 1 down; 160..163 the Shift and Ctrl sides
    int32_t leftButton;             // directly after the key table: key code 1024
    int32_t rightButton;            // key code 1025
    int32_t mouseY;                 // client coordinates
    int32_t mouseX;
    int32_t scroll;       // -1 wheel away or Up key, +1 wheel toward or Down key, else 0
    int32_t charCode;     // the last character message
    uint8_t charPending;  // 1 until a consumer takes the character
    int32_t keyW, keyS, keyA, keyD;  // by scan code (key position), whatever the layout prints
    int32_t joystickArrows;  // 1 while the joystick drove the arrow keys last
    int32_t padUsed;         // 1 once a stick or button (not the hat) gave input
    int32_t padButtons[24];  // per joystick button; entry 20 is the stick-arrows flag
    float virtualMouseX, virtualMouseY;  // offsets the second stick accumulates
    uint8_t mouseRecentred;  // set by the script's mouse centring, cleared after 12 pumps
    int32_t recentreAge;     // pumps since the last centring
    int32_t lastStepX, lastStepY, lastStepU, lastStepR;  // axis steps last handled
    int32_t lastButtons[8];  // masked button bits of the last read
    JoyCaps joystickCaps;    // read at the first poll
};
static_assert(offsetof(InputState, leftButton) == 4096);
static_assert(offsetof(InputState, rightButton) == 4100);
static_assert(offsetof(InputState, mouseY) == 4104);
static_assert(offsetof(InputState, mouseX) == 4108);

extern InputState inputState;

// The cell a key code reads: 0..1023 the key table, 1024 and 1025 the mouse buttons; null for
// any other code.
int32_t* inputKeyCell(int32_t keyCode);
