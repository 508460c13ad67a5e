/*
 * Moves and reads the cursor through SDL, or through an in-memory recorder while recording is on.
 * Both cursor calls check the recorder first, so a recording works without SDL video; the window
 * conversion asks SDL either way.
 */
#include "platform/window/cursor_position.h"

#include "platform/window/sdl_session.h"

#include <SDL.h>

#include <vector>

namespace {

struct CursorRecorder {
    bool on = false;
    WinPoint cursor{0, 0};
    std::vector<WinPoint> moves;
};

CursorRecorder& recorder() {
    static CursorRecorder instance;
    return instance;
}

}  // namespace

bool winSetCursorPos(int32_t x, int32_t y) {
    CursorRecorder& r = recorder();
    if (r.on) {
        r.cursor = {x, y};
        r.moves.push_back(r.cursor);
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_WarpMouseGlobal(x, y) == 0;
}

bool winGetCursorPos(WinPoint* point) {
    CursorRecorder& r = recorder();
    if (r.on) {
        *point = r.cursor;
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *point = {x, y};
    return true;
}

// SDL places a window by its client area, so the client origin is the window's position.
bool winScreenToClient(WinWindow* window, WinPoint* point) {
    SDL_Window* sdl = static_cast<SDL_Window*>(winSdlWindow(window));
    if (!sdl) return false;
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    // A window at (100, 50) turns the screen point (130, 70) into (30, 20); points left of or
    // above it become negative.
    point->x -= x;
    point->y -= y;
    return true;
}

void winCursorRecordStart(int32_t x, int32_t y) {
    CursorRecorder& r = recorder();
    r.on = true;
    r.cursor = {x, y};
    r.moves.clear();
}

// Drops the recorded moves, so read them before stopping.
void winCursorRecordStop() {
    CursorRecorder& r = recorder();
    r.on = false;
    r.moves.clear();
}

int32_t winCursorRecordedMoves() { return int32_t(recorder().moves.size()); }

bool winCursorRecordedMove(int32_t index, WinPoint* point) {
    const std::vector<WinPoint>& moves = recorder().moves;
    // After two moves, indexes 0 and 1 succeed; 2 and -1 return false with the point untouched.
    if (index < 0 || size_t(index) >= moves.size()) return false;
    *point = moves[size_t(index)];
    return true;
}
