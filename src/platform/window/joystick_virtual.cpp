/*
 * Feeds a software joystick to SDL so that joystick reads can be driven without hardware. One
 * device exists at a time: joyVirtualAttach creates and opens it, the setters write through
 * virtualHandle and do nothing without it, and joyVirtualDetach makes room for another. Written
 * values reach readers at the next SDL_JoystickUpdate.
 */
#include "platform/window/joystick_virtual.h"

#include "platform/window/joystick.h"
#include "platform/window/sdl_session.h"

#include <SDL.h>

#include <algorithm>

namespace {

int virtualIndex = -1;
SDL_Joystick* virtualHandle = nullptr;

uint8_t hatFromPov(uint32_t pov) {
    switch (pov) {
    case 0: return SDL_HAT_UP;
    case 4500: return SDL_HAT_RIGHTUP;
    case 9000: return SDL_HAT_RIGHT;
    case 13500: return SDL_HAT_RIGHTDOWN;
    case 18000: return SDL_HAT_DOWN;
    case 22500: return SDL_HAT_LEFTDOWN;
    case 27000: return SDL_HAT_LEFT;
    case 31500: return SDL_HAT_LEFTUP;
    // Angles between the eight steps are not rounded; 4000 centres the hat.
    default: return SDL_HAT_CENTERED;
    }
}

}  // namespace

bool joyVirtualAttach(int axes, int buttons, int hats, bool gameController) {
    if (virtualIndex >= 0 || !sdlJoystickReady()) return false;
    virtualIndex = SDL_JoystickAttachVirtual(gameController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN,
                                             axes, buttons, hats);
    if (virtualIndex < 0) return false;
    virtualHandle = SDL_JoystickOpen(virtualIndex);
    if (!virtualHandle) {
        SDL_JoystickDetachVirtual(virtualIndex);
        // Left set, the index would make later attach calls fail.
        virtualIndex = -1;
        return false;
    }
    return true;
}

void joyVirtualDetach() {
    if (virtualIndex < 0) return;
    // Once the joystick subsystem has stopped, the handle and index are only forgotten.
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
        SDL_JoystickClose(virtualHandle);
        SDL_JoystickDetachVirtual(virtualIndex);
    }
    virtualHandle = nullptr;
    virtualIndex = -1;
}

void joyVirtualSetAxis(int axis, uint32_t position) {
    if (!virtualHandle) return;
    // 0 becomes -32768, 32768 becomes 0, and 65535 or more becomes 32767.
    const int value = std::clamp(int(std::min<uint32_t>(position, JOY_AXIS_MAX)) - 32768, -32768, 32767);
    SDL_JoystickSetVirtualAxis(virtualHandle, axis, Sint16(value));
}

void joyVirtualSetButton(int button, bool down) {
    if (virtualHandle) SDL_JoystickSetVirtualButton(virtualHandle, button, down ? 1 : 0);
}

void joyVirtualSetPov(int hat, uint32_t pov) {
    if (virtualHandle) SDL_JoystickSetVirtualHat(virtualHandle, hat, hatFromPov(pov));
}
