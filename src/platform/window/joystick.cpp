#include "platform/window/joystick.h"

#include "platform/window/sdl_session.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t DRIVER_SLOTS = 16;
constexpr int AXIS_COUNT = 6;

SDL_Joystick* opened = nullptr;  // SDL's first joystick while it stays attached

SDL_Joystick* firstJoystick() {
    if (!sdlJoystickReady()) return nullptr;
    SDL_JoystickUpdate();  // also notices devices that came or went
    if (opened && !SDL_JoystickGetAttached(opened)) {
        SDL_JoystickClose(opened);
        opened = nullptr;
    }
    if (!opened && SDL_NumJoysticks() > 0) opened = SDL_JoystickOpen(0);
    return opened;
}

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
    default: return JOY_POVCENTERED;
    }
}

}  // namespace

void joystickSessionReset() {
    if (opened && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(opened);
    opened = nullptr;
}

uint32_t joyGetNumDevs() { return sdlJoystickReady() ? DRIVER_SLOTS : 0; }

uint32_t joyGetDevCapsA(uint32_t joystickId, JoyCaps* caps, uint32_t size) {
    if (!caps || size < sizeof(JoyCaps) || joystickId >= DRIVER_SLOTS) return JOYERR_PARMS;
    if (!sdlJoystickReady()) return MMSYSERR_NODRIVER;
    std::memset(caps, 0, sizeof(JoyCaps));
    caps->wXmax = caps->wYmax = caps->wZmax = JOY_AXIS_MAX;
    caps->wRmax = caps->wUmax = caps->wVmax = JOY_AXIS_MAX;
    caps->wPeriodMin = 1;
    caps->wPeriodMax = 1000;
    caps->wMaxAxes = AXIS_COUNT;
    caps->wMaxButtons = 32;
    if (SDL_Joystick* joystick = joystickId == JOYSTICKID1 ? firstJoystick() : nullptr) {
        std::snprintf(caps->szPname, sizeof(caps->szPname), "%s", SDL_JoystickName(joystick) ? SDL_JoystickName(joystick) : "");
        caps->wNumButtons = uint32_t(std::clamp(SDL_JoystickNumButtons(joystick), 0, 32));
        caps->wNumAxes = uint32_t(std::clamp(SDL_JoystickNumAxes(joystick), 0, AXIS_COUNT));
    }
    return JOYERR_NOERROR;
}

uint32_t joyGetPosEx(uint32_t joystickId, JoyInfoEx* info) {
    if (!info || info->dwSize < sizeof(JoyInfoEx) || joystickId >= DRIVER_SLOTS) return JOYERR_PARMS;
    if (!sdlJoystickReady()) return MMSYSERR_NODRIVER;
    SDL_Joystick* joystick = joystickId == JOYSTICKID1 ? firstJoystick() : nullptr;
    if (!joystick) return JOYERR_UNPLUGGED;
    const uint32_t flags = info->dwFlags;
    uint32_t* axes[AXIS_COUNT] = {&info->dwXpos, &info->dwYpos, &info->dwZpos,
                                  &info->dwRpos, &info->dwUpos, &info->dwVpos};
    for (int axis = 0; axis < AXIS_COUNT; ++axis) {
        if (flags & (JOY_RETURNX << axis)) *axes[axis] = axisPosition(joystick, axis);
    }
    if ((flags & JOY_RETURNPOV) && SDL_JoystickNumHats(joystick) > 0)
        info->dwPOV = povFromHat(SDL_JoystickGetHat(joystick, 0));
    if (flags & JOY_RETURNBUTTONS) {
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
