#pragma once

// A GL 4.5 core context and where it draws: off screen through EGL on Mesa's surfaceless platform,
// or an SDL window. Private to the GL device.

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

class GlSurface {
public:
    static std::unique_ptr<GlSurface> createHeadless(std::string* error);
    static std::unique_ptr<GlSurface> createForWindow(SDL_Window* window, std::string* error);
    ~GlSurface();

    // Makes the context current on the calling thread unless it already is.
    void makeCurrent();
    bool hasWindow() const { return window_ != nullptr; }
    void windowSize(int* width, int* height) const;
    // The size of the buffers GL draws the window in (current surface): an off-screen window's keep
    // the size they were made with when the window is resized.
    void bufferSize(int* width, int* height) const;
    void swap(int interval);

private:
    GlSurface();
    void* eglContext_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* sdlContext_ = nullptr;
    int interval_ = -1;
    uint64_t id_;
};
