// The SDL library, opened when the program first calls into it. SDL and the window, input and
// sound libraries it pulls in (some fifty) cost every process about 5 ms and 5 MB to load at its
// start, although a program that opens no window and plays no sound (scriptrun on a program, most
// tools and tests) never calls it. Each SDL function the programs call is defined here and forwards
// to SDL's own, looked up on its first call; a program that calls one not listed fails to link.
// Asking whether a part is running, or shutting parts down, does not open the library.

#include <SDL.h>
#include <SDL_vulkan.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// SDL 2's stable name: the library the programs were built against.
constexpr const char* SDL_LIBRARY_NAME = "libSDL2-2.0.so.0";

// Guards the one attempt to open the library. A failed attempt counts too: it is not repeated, and
// later calls get the same null handle.
std::once_flag sdlOpenOnce;
// Null both before the first attempt and after a failed one. It is atomic because sdlOpened reads
// it without passing through the once flag.
std::atomic<void*> sdlOpenHandle{nullptr};
// Stays empty unless the open fails. SDL_GetError hands out a pointer to it, so it has static
// storage; a longer reason is cut to fit.
char sdlFailure[512] = {};

// Opens the library once, on the first call that needs it; null (and the reason kept) when it
// cannot be opened.
void* sdlHandle()
{
    std::call_once(sdlOpenOnce, [] {
        // RTLD_NOW resolves what the library needs at this point, so a missing dependency shows up
        // as a failed open and not in the middle of a later call. RTLD_LOCAL keeps SDL's names out
        // of the global scope, where the functions of the same names defined below already live.
        void* handle = dlopen(SDL_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            std::snprintf(sdlFailure, sizeof sdlFailure, "%s could not be opened: %s", SDL_LIBRARY_NAME,
                          why != nullptr ? why : "unknown reason");
        }
        // Stored last, after any failure text is written. The release pairs with the acquire
        // loads, so a thread that sees the handle also sees the library fully opened.
        sdlOpenHandle.store(handle, std::memory_order_release);
    });
    return sdlOpenHandle.load(std::memory_order_acquire);
}

// Whether an earlier call opened the library, without opening it.
bool sdlOpened()
{
    // False after a failed open as well, which makes the shutdown calls below do nothing in that
    // case.
    return sdlOpenHandle.load(std::memory_order_acquire) != nullptr;
}

// Opens the library if need be. Null means either that it could not be opened or that it has no
// such symbol; only the first leaves a text in sdlFailure.
void* sdlSymbolOrNull(const char* name)
{
    void* handle = sdlHandle();
    // The search goes through the library's own handle. A search of the global scope could find
    // the forwarding function of the same name in this program, which would then call itself.
    return handle != nullptr ? dlsym(handle, name) : nullptr;
}

// A function that has no failure answer of its own: without the library the program cannot go on.
void* sdlSymbol(const char* name)
{
    void* symbol = sdlSymbolOrNull(name);
    if (symbol == nullptr) {
        // With the library open but the symbol absent there is no failure text, so the name of the
        // function is printed instead.
        std::fprintf(stderr, "%s\n", sdlFailure[0] != '\0' ? sdlFailure : name);
        std::abort();
    }
    return symbol;
}

// Gives the looked-up address the exact pointer type of the function it stands for. Pass required
// as false only where the caller handles a null result itself; otherwise a missing symbol ends the
// program.
template <typename Function>
Function sdlFunction(const char* name, bool required = true)
{
    void* symbol = required ? sdlSymbol(name) : sdlSymbolOrNull(name);
    Function function = nullptr;
    static_assert(sizeof function == sizeof symbol);
    // The bytes are copied because C++ does not promise a cast between an object pointer and a
    // function pointer; the assertion above makes sure that both have the same size.
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

}  // namespace

// Defines one forwarding function. The static local does the lookup on the first call, safely
// between threads, and later calls go straight through the kept pointer. Both params and args
// carry their own parentheses, so a function without parameters is written (void), (). Taking
// decltype of the function itself ties the pointer to the signature declared in SDL's header. The
// return also works for void functions, since C++ lets them return a void expression.
#define SDL_FORWARD(ret, name, params, args)                                   \
    extern "C" ret SDLCALL name params                                         \
    {                                                                          \
        static const auto real = sdlFunction<decltype(&name)>(#name);         \
        return real args;                                                      \
    }

// Starting a part opens the library; without it the start fails as SDL's own failures do.
extern "C" int SDLCALL SDL_Init(Uint32 flags)
{
    // Not required, so a missing library gives null here instead of an abort. The null is kept
    // like any other result, and each later call fails in the same way.
    static const auto real = sdlFunction<decltype(&SDL_Init)>("SDL_Init", false);
    return real != nullptr ? real(flags) : -1;
}

// Can be the first SDL call of a program just as SDL_Init can, so it follows the same rule: -1
// without the library, with the reason left for SDL_GetError.
extern "C" int SDLCALL SDL_InitSubSystem(Uint32 flags)
{
    static const auto real = sdlFunction<decltype(&SDL_InitSubSystem)>("SDL_InitSubSystem", false);
    return real != nullptr ? real(flags) : -1;
}

extern "C" const char* SDLCALL SDL_GetError(void)
{
    // This opens the library too when it is the first call made. It must not abort, because a
    // program calls it to report that SDL_Init has failed.
    static const auto real = sdlFunction<decltype(&SDL_GetError)>("SDL_GetError", false);
    // The kept text answers for SDL when its own function cannot be reached, so the usual "start
    // failed, print SDL_GetError" path still names the cause.
    return real != nullptr ? real() : sdlFailure;
}

// Nothing runs before the library is open.
extern "C" Uint32 SDLCALL SDL_WasInit(Uint32 flags)
{
    // Has to come before the static below: initialising that one would open the library, and would
    // abort where there is none. Returning early leaves the static untouched, so a call made after
    // the library is open still finds the real function.
    if (!sdlOpened()) {
        return 0;
    }
    static const auto real = sdlFunction<decltype(&SDL_WasInit)>("SDL_WasInit");
    return real(flags);
}

// With the library unopened no part can have been started, so there is nothing to shut down. The
// test stands before the lookup for the same reason as in SDL_WasInit.
extern "C" void SDLCALL SDL_QuitSubSystem(Uint32 flags)
{
    if (!sdlOpened()) {
        return;
    }
    static const auto real = sdlFunction<decltype(&SDL_QuitSubSystem)>("SDL_QuitSubSystem");
    real(flags);
}

// Safe to call at exit whether or not SDL was ever used. The library itself is not closed here, so
// the function pointers already kept stay valid and SDL can be started again.
extern "C" void SDLCALL SDL_Quit(void)
{
    if (!sdlOpened()) {
        return;
    }
    static const auto real = sdlFunction<decltype(&SDL_Quit)>("SDL_Quit");
    real();
}

// Each of these looks its function up as required: without the library the call prints the reason
// and aborts. That holds before SDL_Init as well; SDL_SetHint as the very first call opens the
// library by itself. To add a function, copy its return type and parameters from SDL's header,
// since a different signature conflicts with the declaration included above.
SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
SDL_FORWARD(SDL_Cursor *, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id))
SDL_FORWARD(SDL_Window *, SDL_CreateWindow, (const char *title, int x, int y, int w, int h, Uint32 flags),
            (title, x, y, w, h, flags))
SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window))
SDL_FORWARD(void, SDL_FilterEvents, (SDL_EventFilter filter, void *userdata), (filter, userdata))
SDL_FORWARD(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor))
SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int *w, int *h), (window, w, h))
SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval))
SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
SDL_FORWARD(void, SDL_GameControllerClose, (SDL_GameController *gamecontroller), (gamecontroller))
SDL_FORWARD(Sint16, SDL_GameControllerGetAxis, (SDL_GameController *gamecontroller, SDL_GameControllerAxis axis),
            (gamecontroller, axis))
SDL_FORWARD(Uint8, SDL_GameControllerGetButton, (SDL_GameController *gamecontroller, SDL_GameControllerButton button),
            (gamecontroller, button))
SDL_FORWARD(SDL_Joystick *, SDL_GameControllerGetJoystick, (SDL_GameController *gamecontroller), (gamecontroller))
SDL_FORWARD(SDL_GameController *, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
SDL_FORWARD(const char *, SDL_GetCurrentAudioDriver, (void), ())
SDL_FORWARD(const char *, SDL_GetCurrentVideoDriver, (void), ())
SDL_FORWARD(int, SDL_GetDesktopDisplayMode, (int displayIndex, SDL_DisplayMode * mode), (displayIndex, mode))
SDL_FORWARD(int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect * rect), (displayIndex, rect))
SDL_FORWARD(int, SDL_GetDisplayDPI, (int displayIndex, float * ddpi, float * hdpi, float * vdpi),
            (displayIndex, ddpi, hdpi, vdpi))
SDL_FORWARD(const char *, SDL_GetDisplayName, (int displayIndex), (displayIndex))
SDL_FORWARD(Uint32, SDL_GetGlobalMouseState, (int *x, int *y), (x, y))
SDL_FORWARD(SDL_Keycode, SDL_GetKeyFromName, (const char *name), (name))
SDL_FORWARD(SDL_Keycode, SDL_GetKeyFromScancode, (SDL_Scancode scancode), (scancode))
SDL_FORWARD(int, SDL_GetNumVideoDisplays, (void), ())
SDL_FORWARD(SDL_Scancode, SDL_GetScancodeFromName, (const char *name), (name))
SDL_FORWARD(Uint32, SDL_GetTicks, (void), ())
SDL_FORWARD(int, SDL_GetWindowBordersSize, (SDL_Window * window, int *top, int *left, int *bottom, int *right),
            (window, top, left, bottom, right))
SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
SDL_FORWARD(SDL_Window *, SDL_GetWindowFromID, (Uint32 id), (id))
SDL_FORWARD(void, SDL_GetWindowPosition, (SDL_Window * window, int *x, int *y), (window, x, y))
SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int *w, int *h), (window, w, h))
SDL_FORWARD(void, SDL_HideWindow, (SDL_Window * window), (window))
SDL_FORWARD(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
SDL_FORWARD(int, SDL_JoystickAttachVirtual, (SDL_JoystickType type, int naxes, int nbuttons, int nhats),
            (type, naxes, nbuttons, nhats))
SDL_FORWARD(void, SDL_JoystickClose, (SDL_Joystick *joystick), (joystick))
SDL_FORWARD(int, SDL_JoystickDetachVirtual, (int device_index), (device_index))
SDL_FORWARD(SDL_bool, SDL_JoystickGetAttached, (SDL_Joystick *joystick), (joystick))
SDL_FORWARD(Sint16, SDL_JoystickGetAxis, (SDL_Joystick *joystick, int axis), (joystick, axis))
SDL_FORWARD(Uint8, SDL_JoystickGetButton, (SDL_Joystick *joystick, int button), (joystick, button))
SDL_FORWARD(Uint8, SDL_JoystickGetHat, (SDL_Joystick *joystick, int hat), (joystick, hat))
SDL_FORWARD(const char *, SDL_JoystickName, (SDL_Joystick *joystick), (joystick))
SDL_FORWARD(int, SDL_JoystickNumAxes, (SDL_Joystick *joystick), (joystick))
SDL_FORWARD(int, SDL_JoystickNumButtons, (SDL_Joystick *joystick), (joystick))
SDL_FORWARD(int, SDL_JoystickNumHats, (SDL_Joystick *joystick), (joystick))
SDL_FORWARD(SDL_Joystick *, SDL_JoystickOpen, (int device_index), (device_index))
SDL_FORWARD(int, SDL_JoystickSetVirtualAxis, (SDL_Joystick *joystick, int axis, Sint16 value),
            (joystick, axis, value))
SDL_FORWARD(int, SDL_JoystickSetVirtualButton, (SDL_Joystick *joystick, int button, Uint8 value),
            (joystick, button, value))
SDL_FORWARD(int, SDL_JoystickSetVirtualHat, (SDL_Joystick *joystick, int hat, Uint8 value), (joystick, hat, value))
SDL_FORWARD(void, SDL_JoystickUpdate, (void), ())
SDL_FORWARD(int, SDL_NumJoysticks, (void), ())
SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
            (const char *device, int iscapture, const SDL_AudioSpec *desired, SDL_AudioSpec *obtained,
             int allowed_changes),
            (device, iscapture, desired, obtained, allowed_changes))
SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event))
SDL_FORWARD(void, SDL_PumpEvents, (void), ())
SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event))
SDL_FORWARD(int, SDL_SetClipboardText, (const char *text), (text))
SDL_FORWARD(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor))
SDL_FORWARD(SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value))
SDL_FORWARD(void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))
SDL_FORWARD(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
SDL_FORWARD(int, SDL_ShowCursor, (int toggle), (toggle))
SDL_FORWARD(void, SDL_ShowWindow, (SDL_Window * window), (window))
SDL_FORWARD(void, SDL_StartTextInput, (void), ())
SDL_FORWARD(SDL_bool, SDL_Vulkan_CreateSurface, (SDL_Window *window, VkInstance instance, VkSurfaceKHR* surface),
            (window, instance, surface))
SDL_FORWARD(void, SDL_Vulkan_GetDrawableSize, (SDL_Window * window, int *w, int *h), (window, w, h))
SDL_FORWARD(SDL_bool, SDL_Vulkan_GetInstanceExtensions, (SDL_Window *window, unsigned int *pCount, const char **pNames),
            (window, pCount, pNames))
SDL_FORWARD(int, SDL_WarpMouseGlobal, (int x, int y), (x, y))
