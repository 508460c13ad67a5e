/*
 * Opens, polls and destroys one SDL window behind a void pointer, with the video subsystem started
 * and stopped alongside it.
 */
#include "platform/d3d11/demo_window.h"

#include <SDL.h>

void* demoWindowOpen(const char* title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
}

bool demoWindowPump(void* window) {
    SDL_Event event;
    bool open = window != nullptr;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) open = false;
    }
    return open;
}

void demoWindowClose(void* window) {
    if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    // SDL counts subsystem starts, so this is needed even for the null window a failed
    // SDL_CreateWindow leaves.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* demoWindowError() { return SDL_GetError(); }
