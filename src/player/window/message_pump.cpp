/*
 * Gathers one pass of input into the shared inputState. pumpMessages first applies the releases
 * held back from the previous pump, then dispatches the queued messages, ages the mouse centring
 * and polls the joystick, which it probes on the first pump that gets that far. The poll turns
 * axis positions into small steps and writes the same key cells as the keyboard, so the remembered
 * steps, button bits and the two arrow flags decide which source may change a key.
 */
#include "player/window/message_pump.h"

#include "platform/window/joystick.h"
#include "platform/window/window_system.h"
#include "player/window/display_state.h"
#include "player/window/input_state.h"
#include "player/window/window_proc.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr int32_t RECENTRE_PUMPS = 12;
constexpr uint32_t HAT_PRESET = 22222;  // left in place by a joystick without a hat

// One stick axis onto a pair of arrow keys, handled only when the step moved by more than 2 since
// the last handled one.
void stickToArrows(int32_t step, int32_t& lastStep, int lowKey, int highKey) {
    InputState& in = inputState;
    // lastStep moves only when a step is handled, so slow drift still adds up: from 0, steps 1 and
    // 2 are ignored and 3 is taken.
    if (std::abs(step - lastStep) <= 2) return;
    // A full deflection is 5 on a 0..65535 axis, so a step beyond 7 is no usable reading and lets
    // go of both keys.
    if (std::abs(step) > 7) {
        in.keys[lowKey] = in.keys[highKey] = 0;
    } else if (step <= -2 || step >= 2) {
        in.keys[step <= -2 ? lowKey : highKey] = 1;
        in.padUsed = 1;
        in.padButtons[PAD_STICK_ARROWS] = 1;
        in.joystickArrows = 1;
    } else {
        in.keys[lowKey] = in.keys[highKey] = 0;
    }
    lastStep = step;
}

// One axis of the second stick onto a virtual mouse offset.
void stickToVirtualMouse(int32_t step, int32_t& lastStep, float& offset, float speed) {
    InputState& in = inputState;
    // Steps -2..2 are the dead zone, where the offset snaps back to 0 unless the script has just
    // recentred the mouse. Outside it the offset grows on every poll for as long as the stick is
    // held.
    if (std::abs(step) <= 7) {
        if (step <= -3) {
            offset -= speed;
            in.padUsed = 1;
        } else if (step >= 3) {
            offset += speed;
            in.padUsed = 1;
        } else if (!in.mouseRecentred) {
            offset = 0.0f;
        }
        lastStep = step;
    } else if (!in.mouseRecentred) {
        offset = 0.0f;
    }
}

void hatToArrows(uint32_t pov) {
    InputState& in = inputState;
    int32_t* keys = in.keys;
    // A centred hat lets go of the arrows only if the hat pressed them last. The flag in entry 20
    // marks arrows held by the stick, and a key press clears joystickArrows, so neither of those
    // is cut short here.
    if (in.padButtons[PAD_STICK_ARROWS] == 0 && in.joystickArrows == 1 && pov == JOY_POVCENTERED) {
        keys[37] = keys[38] = keys[39] = keys[40] = 0;
        return;
    }
    struct Direction {
        uint32_t pov;
        int32_t left, up, right, down;
    };
    static constexpr Direction DIRECTIONS[] = {
        {0, 0, 1, 0, 0},     {4500, 0, 1, 1, 0},  {9000, 0, 0, 1, 0},  {13500, 0, 0, 1, 1},
        {18000, 0, 0, 0, 1}, {22500, 1, 0, 0, 1}, {27000, 1, 0, 0, 0}, {31500, 1, 1, 0, 0},
    };
    // A position outside the table, HAT_PRESET included, matches nothing and leaves the arrows as
    // they are.
    for (const Direction& direction : DIRECTIONS) {
        if (direction.pov != pov) continue;
        keys[37] = direction.left;
        keys[38] = direction.up;
        keys[39] = direction.right;
        keys[40] = direction.down;
        in.padButtons[PAD_STICK_ARROWS] = 0;
        in.joystickArrows = 1;
        return;
    }
}

void buttonsToKeys(uint32_t buttons) {
    struct ButtonKeys {
        int key;
        int padEntry;
    };
    // Button 1 also presses the left mouse button.
    static constexpr ButtonKeys BUTTONS[8] = {{32, 0}, {13, 1}, {161, 4}, {160, 5},
                                              {162, 7}, {163, 8}, {9, 11},  {27, 12}};
    InputState& in = inputState;
    for (int i = 0; i < 8; ++i) {
        const int32_t masked = int32_t(buttons & (uint32_t(1) << i));
        // Only a change is written, so an idle button does not clear a key held on the keyboard at
        // every poll.
        if (masked == in.lastButtons[i]) continue;
        const int32_t value = masked ? 1 : 0;
        in.keys[BUTTONS[i].key] = value;
        if (i == 0) in.leftButton = value;
        in.padButtons[BUTTONS[i].padEntry] = value;
        if (value) in.padUsed = 1;
        in.lastButtons[i] = masked;
    }
}

void joystickPoll() {
    InputState& in = inputState;
    JoyInfoEx info{};
    info.dwSize = sizeof(JoyInfoEx);
    info.dwFlags = JOY_RETURNALL;
    info.dwPOV = HAT_PRESET;
    if (joyGetPosEx(JOYSTICKID1, &info) != JOYERR_NOERROR) {
        in.mouseRecentred = 0;
        in.padUsed = 0;
        in.padButtons[PAD_STICK_ARROWS] = 0;
        in.joystickArrows = 0;
        // The next successful read is then compared with a centred stick.
        in.lastStepX = in.lastStepY = in.lastStepU = in.lastStepR = 0;
        return;
    }
    const JoyCaps& caps = in.joystickCaps;
    const int32_t stepX = joyAxisStep(caps.wXmin, caps.wXmax, info.dwXpos);
    const int32_t stepY = joyAxisStep(caps.wYmin, caps.wYmax, info.dwYpos);
    const int32_t stepU = joyAxisStep(caps.wUmin, caps.wUmax, info.dwUpos);
    const int32_t stepR = joyAxisStep(caps.wRmin, caps.wRmax, info.dwRpos);

    stickToArrows(stepX, in.lastStepX, 37, 39);
    stickToArrows(stepY, in.lastStepY, 38, 40);

    // At a time step of 1.0 this is 2.5 per poll, or 4.25 while the mouse counts as recentred.
    float speed = displayState.frameDt * 2.5f;
    if (in.mouseRecentred) speed *= 1.7f;
    stickToVirtualMouse(stepU, in.lastStepU, in.virtualMouseX, speed);
    stickToVirtualMouse(stepR, in.lastStepR, in.virtualMouseY, speed);

    hatToArrows(info.dwPOV);
    buttonsToKeys(info.dwButtons);
}

}  // namespace

bool pumpMessages() {
    InputState& in = inputState;
    in.scroll = 0;
    // Must precede the first message: run later, it would clear the marks that keep this pump's
    // quick taps visible to the frame.
    windowInputPumpStart();
    WinMessage message;
    while (winPeekMessage(&message)) {
        winTranslateMessage(&message);
        winDispatchMessage(&message);
        if (message.message == WM_CLOSE || message.message == WM_QUIT) return false;
    }
    // Stops at the maximum, since one more increment would overflow a signed integer.
    if (in.recentreAge < INT32_MAX) ++in.recentreAge;
    if (in.recentreAge > RECENTRE_PUMPS) in.mouseRecentred = 0;

    // The negative start value makes this run once; a result of 0 turns polling off for later
    // pumps too.
    if (displayState.joystickState < 0) {
        if (joyGetNumDevs() >= 1) {
            joyGetDevCapsA(JOYSTICKID1, &in.joystickCaps, sizeof(JoyCaps));
            displayState.joystickState = 1;
        } else {
            displayState.joystickState = 0;
        }
        joySetCapture(displayState.windowHandle, JOYSTICKID1, 5, 1);
    }
    if (displayState.joystickState <= 0) return true;
    joystickPoll();
    return true;
}

int32_t joyAxisStep(uint32_t minimum, uint32_t maximum, uint32_t position) {
    const uint32_t range = maximum - minimum;
    // An empty range (both 0, or equal ends from a bad driver) has no steps.
    if (range == 0) return 0;
    // For a range of 65535, position 0 gives -5, and 49151 gives just under 2.5, which truncates
    // to 2.
    const float value = (float(position) / float(range) * 100.0f - 50.0f) * 0.1f;
    // A tiny range with a huge position can exceed int32, where the cast would be undefined.
    if (value >= 2147483647.0f) return INT32_MAX;
    return int32_t(value);
}
