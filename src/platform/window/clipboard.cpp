/*
 * Refuses null text first, then lets the test seam answer before SDL's video state is even
 * consulted.
 */
#include "platform/window/clipboard.h"

#include "platform/window/sdl_session.h"

#include <SDL.h>

WinClipboardWriteFn winClipboardWriteSeam = nullptr;

bool winSetClipboardText(const char* text) {
    if (text == nullptr) return false;
    if (winClipboardWriteSeam != nullptr) return winClipboardWriteSeam(text);
    if (!sdlVideoReady()) return false;
    return SDL_SetClipboardText(text) == 0;
}
