/*
 * Creates an OpenGL 4.5 core context, either off screen through EGL or in an SDL window, and keeps
 * track of which one each thread has current. Both creation functions leave the new context
 * current on the calling thread and record its id in a thread-local mark. makeCurrent compares
 * that mark with its own id, so repeated calls cost no driver call. Off-screen contexts share one
 * process-wide EGL display behind a mutex, while window contexts go through SDL.
 */
#include "platform/d3d11/gl_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <atomic>
#include <mutex>

namespace {

// Surfaces are told apart by a number, never by address: a surface destroyed on another thread must
// not look current when a new one takes its place.
thread_local uint64_t currentSurface = 0;
// Ids start at 1 because 0 in currentSurface means that the thread has no surface current.
std::atomic<uint64_t> nextSurfaceId{1};

// One EGL display for the process, initialised by the first off-screen device and never terminated:
// terminating it would unload the driver under objects other devices still hold.
std::mutex displayLock;
EGLDisplay display = EGL_NO_DISPLAY;

// Returns the shared display, initialising it on first use with the lock held so that two threads
// cannot both do so. A failure leaves the global unset, and the next call tries again.
EGLDisplay acquireDisplay(std::string* error) {
    std::lock_guard<std::mutex> hold(displayLock);
    if (display != EGL_NO_DISPLAY) return display;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        *error = "EGL has no eglGetPlatformDisplayEXT";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        *error = "no surfaceless EGL display (is Mesa's libEGL installed?)";
        return EGL_NO_DISPLAY;
    }
    // Stored only after eglInitialize succeeded, so currentDisplay never hands out a display that
    // failed to start.
    display = d;
    return display;
}

EGLDisplay currentDisplay() {
    std::lock_guard<std::mutex> hold(displayLock);
    return display;
}

}  // namespace

GlSurface::GlSurface() : id_(nextSurfaceId.fetch_add(1)) {}

std::unique_ptr<GlSurface> GlSurface::createHeadless(std::string* error) {
    EGLDisplay display = acquireDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    // EGL keeps the bound API per thread, and eglCreateContext makes a context for whichever API
    // is bound, so this has to come first.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        *error = "EGL cannot bind the OpenGL API";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        *error = "EGL offers no OpenGL 4.5 core context";
        return nullptr;
    }
    std::unique_ptr<GlSurface> surface(new GlSurface);
    surface->eglContext_ = context;
    surface->makeCurrent();
    return surface;
}

std::unique_ptr<GlSurface> GlSurface::createForWindow(SDL_Window* window, std::string* error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        *error = std::string("SDL could not make an OpenGL 4.5 core context: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlSurface> surface(new GlSurface);
    surface->window_ = window;
    surface->sdlContext_ = context;
    // SDL_GL_CreateContext has already made the context current, so only the mark needs setting.
    currentSurface = surface->id_;
    return surface;
}

GlSurface::~GlSurface() {
    // Clears the mark of the destroying thread only. Another thread may keep the old id, which no
    // later surface can match.
    if (currentSurface == id_) currentSurface = 0;
    if (eglContext_) {
        EGLDisplay d = currentDisplay();
        if (eglGetCurrentContext() == eglContext_) eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(d, eglContext_);
    }
    if (sdlContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
}

void GlSurface::makeCurrent() {
    if (currentSurface == id_) return;
    if (eglContext_) {
        eglBindAPI(EGL_OPENGL_API);
        eglMakeCurrent(currentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext_);
    } else {
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(sdlContext_));
    }
    currentSurface = id_;
}

void GlSurface::windowSize(int* width, int* height) const {
    *width = *height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, width, height);
}

// Starts from the drawable size and replaces it only if both EGL queries succeed, so width and
// height come from the same source. Without a window the result is 0 x 0.
void GlSurface::bufferSize(int* width, int* height) const {
    windowSize(width, height);
    EGLSurface drawn = eglGetCurrentSurface(EGL_DRAW);
    EGLint w = 0, h = 0;
    if (window_ && drawn != EGL_NO_SURFACE && eglQuerySurface(eglGetCurrentDisplay(), drawn, EGL_WIDTH, &w) &&
        eglQuerySurface(eglGetCurrentDisplay(), drawn, EGL_HEIGHT, &h)) {
        *width = w;
        *height = h;
    }
}

void GlSurface::swap(int interval) {
    if (!window_) return;
    // The interval is passed to SDL only when it differs from the last one; interval_ starts at
    // -1, so a first swap with 0 or 1 sets it.
    if (interval != interval_) {
        SDL_GL_SetSwapInterval(interval);
        interval_ = interval;
    }
    SDL_GL_SwapWindow(window_);
}
