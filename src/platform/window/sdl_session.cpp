#include "platform/window/sdl_session.h"

#include <SDL.h>
#include <cstdio>

namespace {

enum class Start { NotTried, Ready, Failed };
Start videoStart = Start::NotTried;
Start joystickStart = Start::NotTried;

}  // namespace

bool sdlVideoReady() {
    if (videoStart == Start::NotTried) {
        // Closing the window reports a window event; SDL_QUIT then only comes from signals.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // SIGINT and SIGTERM stay with the program, which stops its script runs on them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            videoStart = Start::Ready;
        } else {
            std::fprintf(stderr, "No video driver: %s\n", SDL_GetError());
            videoStart = Start::Failed;
        }
    }
    return videoStart == Start::Ready;
}

bool sdlJoystickReady() {
    if (joystickStart == Start::NotTried) {
        // The joystick is read whenever it is polled, as the multimedia calls do, focus or not.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        joystickStart = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? Start::Ready : Start::Failed;
    }
    return joystickStart == Start::Ready;
}

void sdlSessionShutdown() {
    SDL_Quit();
    videoStart = Start::NotTried;
    joystickStart = Start::NotTried;
}
