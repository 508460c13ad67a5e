/*
 * Presents SDL's first joystick through multimedia-style calls. joyGetDevCapsA and joyGetPosEx
 * both reach the device through firstJoystick, which polls SDL, drops a device that has gone and
 * opens the one now first, so callers need no plug or unplug handling. The opened handles are
 * shared state; openedController decides whether a device is read through SDL's gamepad mapping or
 * by raw position.
 */
#include "platform/window/joystick.h"

#include "platform/window/sdl_session.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// With joystick support running, slots 1 to 15 read as unplugged in joyGetPosEx, while ids from 16
// up are refused as bad parameters.
constexpr uint32_t DRIVER_SLOTS = 16;
constexpr int AXIS_COUNT = 6;
constexpr int CONTROLLER_BUTTON_COUNT = 10;

// Shifts SDL's signed range up: -32768 becomes 0, 0 becomes 32768 and 32767 becomes 65535. A
// missing axis gets 32767, next to the middle.
uint32_t axisPosition(SDL_Joystick* joystick, int axis) {
    if (axis >= SDL_JoystickNumAxes(joystick)) return JOY_AXIS_MAX / 2;
    return uint32_t(int32_t(SDL_JoystickGetAxis(joystick, axis)) + 32768);
}

uint32_t povFromHat(uint8_t hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // Centred, and also combinations that name no direction, such as up with down from a d-pad.
    default: return JOY_POVCENTERED;
    }
}

// SDL's first joystick while it stays attached; a recognised game controller is read through its
// mapping, so its sticks, triggers and buttons land where the desktop's gamepad driver puts them.
SDL_Joystick* opened = nullptr;
// Non-null only while `opened` is the joystick inside this controller.
SDL_GameController* openedController = nullptr;

void closeOpened() {
    // Closing the controller also closes its joystick, so closing `opened` as well would release
    // it twice.
    if (openedController)
        SDL_GameControllerClose(openedController);
    else if (opened)
        SDL_JoystickClose(opened);
    opened = nullptr;
    openedController = nullptr;
}

SDL_Joystick* firstJoystick() {
    if (!sdlJoystickReady()) return nullptr;
    SDL_JoystickUpdate();  // also notices devices that came or went
    // Must come before the open below, so that a replacement device is picked up in the same call.
    if (opened && !SDL_JoystickGetAttached(opened)) closeOpened();
    if (!opened && SDL_NumJoysticks() > 0) {
        if (SDL_IsGameController(0)) openedController = SDL_GameControllerOpen(0);
        opened = openedController ? SDL_GameControllerGetJoystick(openedController) : SDL_JoystickOpen(0);
    }
    return opened;
}

uint32_t stickPosition(Sint16 value) { return uint32_t(int32_t(value) + 32768); }

// Gamepad layout of the multimedia calls: X, Y the left stick, Z both triggers (left up, right
// down), R the right stick's vertical, U its horizontal; buttons A, B, X, Y, left and right
// shoulder, Back, Start, left and right stick; the d-pad is the point of view.
void readController(SDL_GameController* controller, JoyInfoEx* info) {
    const uint32_t flags = info->dwFlags;
    auto axis = [controller](SDL_GameControllerAxis which) { return SDL_GameControllerGetAxis(controller, which); };
    if (flags & JOY_RETURNX) info->dwXpos = stickPosition(axis(SDL_CONTROLLER_AXIS_LEFTX));
    if (flags & JOY_RETURNY) info->dwYpos = stickPosition(axis(SDL_CONTROLLER_AXIS_LEFTY));
    if (flags & JOY_RETURNZ) {
        // Triggers run from 0 to 32767, so at rest Z is 32768, the left alone fully pressed gives
        // 65535 and the right alone gives 1; both pressed cancel out.
        const int32_t z = 32768 + axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        info->dwZpos = uint32_t(std::clamp<int32_t>(z, 0, int32_t(JOY_AXIS_MAX)));
    }
    if (flags & JOY_RETURNR) info->dwRpos = stickPosition(axis(SDL_CONTROLLER_AXIS_RIGHTY));
    if (flags & JOY_RETURNU) info->dwUpos = stickPosition(axis(SDL_CONTROLLER_AXIS_RIGHTX));
    // The mapping fills five axes, as joyGetDevCapsA reports, so V is held at the middle.
    if (flags & JOY_RETURNV) info->dwVpos = JOY_AXIS_MAX / 2;
    if (flags & JOY_RETURNPOV) {
        // Rebuilds a hat value from the four d-pad buttons so that povFromHat serves both kinds of
        // device; up with right gives 4500.
        uint8_t hat = SDL_HAT_CENTERED;
        auto pressed = [controller](SDL_GameControllerButton which) { return SDL_GameControllerGetButton(controller, which) != 0; };
        if (pressed(SDL_CONTROLLER_BUTTON_DPAD_UP)) hat |= SDL_HAT_UP;
        if (pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) hat |= SDL_HAT_RIGHT;
        if (pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) hat |= SDL_HAT_DOWN;
        if (pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) hat |= SDL_HAT_LEFT;
        info->dwPOV = povFromHat(hat);
    }
    if (flags & JOY_RETURNBUTTONS) {
        static constexpr SDL_GameControllerButton BUTTONS[CONTROLLER_BUTTON_COUNT] = {
            SDL_CONTROLLER_BUTTON_A,           SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y,           SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_BACK,        SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_LEFTSTICK,
            SDL_CONTROLLER_BUTTON_RIGHTSTICK};
        info->dwButtons = 0;
        info->dwButtonNumber = 0;
        for (int i = 0; i < CONTROLLER_BUTTON_COUNT; ++i) {
            if (SDL_GameControllerGetButton(controller, BUTTONS[i])) {
                // The table's order fixes the bit: A and Start held give bits 0 and 7, so
                // dwButtons is 0x81 and dwButtonNumber 2.
                info->dwButtons |= uint32_t(1) << i;
                ++info->dwButtonNumber;
            }
        }
    }
}

}  // namespace

void joystickSessionReset() {
    // Handles can be closed only while SDL's controller support is running; after it has shut down
    // they are merely forgotten.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) closeOpened();
    opened = nullptr;
    openedController = nullptr;
}

uint32_t joyGetNumDevs() { return sdlJoystickReady() ? DRIVER_SLOTS : 0; }

uint32_t joyGetDevCapsA(uint32_t joystickId, JoyCaps* caps, uint32_t size) {
    if (!caps || size < sizeof(JoyCaps) || joystickId >= DRIVER_SLOTS) return JOYERR_PARMS;
    if (!sdlJoystickReady()) return MMSYSERR_NODRIVER;
    // Zeroing also sets the axis minimums, and leaves an empty slot with no name, buttons or axes.
    std::memset(caps, 0, sizeof(JoyCaps));
    caps->wXmax = caps->wYmax = caps->wZmax = JOY_AXIS_MAX;
    caps->wRmax = caps->wUmax = caps->wVmax = JOY_AXIS_MAX;
    caps->wPeriodMin = 1;
    caps->wPeriodMax = 1000;
    caps->wMaxAxes = AXIS_COUNT;
    caps->wMaxButtons = 32;
    if (SDL_Joystick* joystick = joystickId == JOYSTICKID1 ? firstJoystick() : nullptr) {
        std::snprintf(caps->szPname, sizeof(caps->szPname), "%s", SDL_JoystickName(joystick) ? SDL_JoystickName(joystick) : "");
        if (openedController) {
            caps->wNumButtons = CONTROLLER_BUTTON_COUNT;
            caps->wNumAxes = 5;
        } else {
            caps->wNumButtons = uint32_t(std::clamp(SDL_JoystickNumButtons(joystick), 0, 32));
            caps->wNumAxes = uint32_t(std::clamp(SDL_JoystickNumAxes(joystick), 0, AXIS_COUNT));
        }
    }
    return JOYERR_NOERROR;
}

uint32_t joyGetPosEx(uint32_t joystickId, JoyInfoEx* info) {
    // The caller sets dwSize and dwFlags before the call; on an error return the structure is
    // untouched.
    if (!info || info->dwSize < sizeof(JoyInfoEx) || joystickId >= DRIVER_SLOTS) return JOYERR_PARMS;
    if (!sdlJoystickReady()) return MMSYSERR_NODRIVER;
    SDL_Joystick* joystick = joystickId == JOYSTICKID1 ? firstJoystick() : nullptr;
    if (!joystick) return JOYERR_UNPLUGGED;
    if (openedController) {
        readController(openedController, info);
        return JOYERR_NOERROR;
    }
    const uint32_t flags = info->dwFlags;
    uint32_t* axes[AXIS_COUNT] = {&info->dwXpos, &info->dwYpos, &info->dwZpos,
                                  &info->dwRpos, &info->dwUpos, &info->dwVpos};
    for (int axis = 0; axis < AXIS_COUNT; ++axis) {
        // The flag bits run in the same order as `axes`: axis 3 shifts 0x01 to 0x08, which is
        // JOY_RETURNR.
        if (flags & (JOY_RETURNX << axis)) *axes[axis] = axisPosition(joystick, axis);
    }
    if ((flags & JOY_RETURNPOV) && SDL_JoystickNumHats(joystick) > 0)
        info->dwPOV = povFromHat(SDL_JoystickGetHat(joystick, 0));
    if (flags & JOY_RETURNBUTTONS) {
        // dwButtons has 32 bits, so further buttons are left out.
        const int buttons = std::min(SDL_JoystickNumButtons(joystick), 32);
        info->dwButtons = 0;
        info->dwButtonNumber = 0;
        for (int button = 0; button < buttons; ++button) {
            if (SDL_JoystickGetButton(joystick, button)) {
                info->dwButtons |= uint32_t(1) << button;
                ++info->dwButtonNumber;
            }
        }
    }
    return JOYERR_NOERROR;
}

uint32_t joySetCapture(WinWindow*, uint32_t joystickId, uint32_t, int) {
    if (joystickId >= DRIVER_SLOTS) return JOYERR_PARMS;
    return sdlJoystickReady() ? JOYERR_NOERROR : MMSYSERR_NODRIVER;
}
