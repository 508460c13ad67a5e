/*
 * Builds zeroed SDL events and hands them to push, which stamps them and puts them into SDL's
 * queue. Pushing changes only the queue: SDL's own keyboard and mouse state stay as they were, and
 * fields not set here, such as the window ID, remain 0.
 */
#include "platform/window/event_inject.h"

#include <SDL.h>

#include <cstring>

namespace {

bool push(SDL_Event& event) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    event.common.timestamp = SDL_GetTicks();
    // SDL copies the event, so the callers' locals may go out of scope; 0 (dropped by an event
    // filter) and negative errors both count as failure.
    return SDL_PushEvent(&event) == 1;
}

bool pushWindowEvent(Uint8 kind, int data1, int data2) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return push(event);
}

}  // namespace

bool winInjectKey(const char* scancodeName, bool down, const char* keyName, bool repeat) {
    const SDL_Scancode scancode = SDL_GetScancodeFromName(scancodeName);
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    // Position "Q" with key name "A" gives the key as a French layout has it. An unknown key name
    // fails rather than falling back to the current layout.
    const SDL_Keycode keycode = keyName ? SDL_GetKeyFromName(keyName) : SDL_GetKeyFromScancode(scancode);
    if (keycode == SDLK_UNKNOWN) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    return push(event);
}

bool winInjectText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Counts bytes, not characters: 15 two-byte letters fit, 16 do not.
    if (std::strlen(utf8) >= sizeof(event.text.text)) return false;
    std::strcpy(event.text.text, utf8);
    return push(event);
}

bool winInjectMouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return push(event);
}

bool winInjectMouseButton(int button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = Uint8(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    return push(event);
}

bool winInjectWheel(int notches, bool flipped) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // Two flipped notches go out as -2 marked flipped, so a reader that undoes the flip gets 2.
    event.wheel.y = flipped ? -notches : notches;
    event.wheel.preciseY = float(event.wheel.y);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return push(event);
}

bool winInjectResize(int width, int height) { return pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height); }

bool winInjectFocus(bool gained) {
    return pushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST, 0, 0);
}

bool winInjectClose() { return pushWindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0); }

bool winInjectQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return push(event);
}
