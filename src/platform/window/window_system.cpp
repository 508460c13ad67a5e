/*
 * Runs a Win32-style message loop on top of SDL windows and events. winPeekMessage hands out
 * posted messages first, then input translated from SDL events, then the quit message; the caller
 * passes each on to winTranslateMessage, which may post a character, and to winDispatchMessage,
 * which calls the window's procedure. The state sits in one Session that is used without a lock,
 * so the calls belong on the one thread that runs SDL video. A window's record outlives its SDL
 * window, and isLive tells the two states apart before a handle is used. A class has to be
 * registered before a window of it can be created.
 */
#include "platform/window/window_system.h"

#include "platform/window/display_metrics.h"
#include "platform/window/key_map.h"
#include "platform/window/sdl_session.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// The record stays in Session::windows after the window closes, with just sdl cleared. Its address
// is therefore not reused for a later window, and an old handle cannot come to mean a new one.
struct WinWindow {
    SDL_Window* sdl;  // null once the window is closed
    WinProc procedure;
    bool fitFrame;    // a framed window whose outer size is still to be matched once shown
    // The place and size asked for, frame included. They serve the first fit in winShowWindow and
    // do not follow later moves or resizes.
    int outerX, outerY, outerWidth, outerHeight;
};

// Owned by the two cursor slots of Session. It has no destructor, so winPlatformShutdown frees the
// SDL cursor by hand.
struct WinCursor {
    SDL_Cursor* sdl;  // null when the video driver has no system cursors
};

namespace {

struct RegisteredClass {
    std::string name;
    WinProc procedure;
};

// A queued message and the key-state change that becomes visible when it is taken.
struct QueuedMessage {
    WinMessage message;
    int stateKey;  // 0: no change; else the side-specific key (VK_LSHIFT ...) or the key itself
    bool stateDown;
};

// How the last press of a key was reported, kept until its release so both get the same kind of
// message; None means the key is up.
enum class PressKind : uint8_t { None, Normal, System };

struct Session {
    std::vector<RegisteredClass> classes;
    std::vector<std::unique_ptr<WinWindow>> windows;
    // Emptied before input is looked at, so a WM_CHAR from winTranslateMessage comes ahead of key
    // messages that already wait.
    std::deque<QueuedMessage> posted;
    std::deque<QueuedMessage> input;
    // A flag and not a queued message, so that WM_QUIT comes out after both queues have run empty.
    bool quitPosted = false;
    int quitCode = 0;
    // Indexed by virtual-key code. Shift, Ctrl and Alt are kept under their side-specific codes;
    // the entries of the generic codes stay false.
    bool keyDown[256] = {};  // as of the last message taken
    // State as events are translated, which runs ahead of keyDown.
    bool leftAltHeld = false;
    bool rightAltHeld = false;
    PressKind pressKind[SDL_NUM_SCANCODES] = {};
    std::unique_ptr<WinCursor> arrowCursor;
    std::unique_ptr<WinCursor> waitCursor;
    // Not owned; null at the start and after a call that hid the pointer.
    WinCursor* currentCursor = nullptr;
    bool textInputStarted = false;
    bool vulkanWindows = false;  // windows carry Vulkan instead of OpenGL
    bool windowMade = false;     // since the session began
};

Session& session() {
    static Session instance;
    return instance;
}

// Compares addresses with the known records before reading through any of them, so a null or
// unknown pointer gives false without being dereferenced.
bool isLive(const WinWindow* window) {
    if (!window) return false;
    for (const auto& owned : session().windows) {
        if (owned.get() == window) return owned->sdl != nullptr;
    }
    return false;
}

// The window an SDL event belongs to; the first open window when the event names none.
WinWindow* eventWindow(uint32_t windowId) {
    SDL_Window* sdl = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    WinWindow* first = nullptr;
    for (const auto& owned : session().windows) {
        // Closed records must be skipped before the comparison: their null sdl would equal the
        // null of an event that names no window.
        if (!owned->sdl) continue;
        if (owned->sdl == sdl) return owned.get();
        if (!first) first = owned.get();
    }
    // Also reached when the id belongs to no open window here; null when no window is open at all.
    return first;
}

void queueInput(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                int stateKey = 0, bool stateDown = false) {
    session().input.push_back({{window, message, wParam, lParam}, stateKey, stateDown});
}

// Each coordinate is cut to 16 bits first, so a negative x cannot spill into y: (-1, 5) gives
// 0x0005FFFF. The reader has to sign-extend each half.
intptr_t pointParam(int x, int y) {
    return intptr_t((uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)));
}

int sideKey(SDL_Scancode scancode, int virtualKey) {
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    default: return virtualKey;
    }
}

void translateKey(const SDL_KeyboardEvent& key) {
    Session& s = session();
    WinWindow* window = eventWindow(key.windowID);
    const SDL_Scancode scancode = key.keysym.scancode;
    // The range check also guards the index into pressKind.
    if (!window || scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
    const KeyCodes codes = keyCodesFromSdl(scancode, key.keysym.sym, (key.keysym.mod & KMOD_NUM) != 0);
    if (codes.virtualKey == 0) return;
    const bool down = key.type == SDL_KEYDOWN;
    const bool altKey = scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT;
    // AltGr types characters; like Alt it never reaches the key table, but it makes no combination.
    const bool altGr = scancode == SDL_SCANCODE_RALT && key.keysym.sym == SDLK_MODE;
    // Read before the flags change below, so the release of a lone Alt still counts as Alt held
    // and carries the context bit.
    const bool altHeld = s.leftAltHeld || s.rightAltHeld;

    // Alt, and keys pressed while Alt is held, are system keys. F10 is an ordinary key here so
    // the player can see it. A release matches its press, so no key is left standing.
    bool system = altKey || altHeld;
    // With F pressed first, then Alt, then F released, Alt is held but the press was Normal, so
    // WM_KEYUP goes out and pairs with the WM_KEYDOWN. With Alt released before F, the release of
    // F stays WM_SYSKEYUP.
    if (!down && s.pressKind[scancode] != PressKind::None) system = s.pressKind[scancode] == PressKind::System;
    s.pressKind[scancode] = down ? (system ? PressKind::System : PressKind::Normal) : PressKind::None;
    // AltGr leaves the flags alone, so text typed with it arrives as WM_CHAR and not as
    // WM_SYSCHAR.
    if (altKey && !altGr) (scancode == SDL_SCANCODE_LALT ? s.leftAltHeld : s.rightAltHeld) = down;

    // The low bits are the repeat count, 1 here because each SDL event gives its own message. A
    // first press of the left arrow (0x4B, extended) gives 0x014B0001.
    intptr_t lParam = 1 | (intptr_t(codes.scanCode & 0xFF) << 16);
    if (codes.extended) lParam |= KEY_EXTENDED_BIT;
    // altHeld was read before this event, so the press of Alt itself needs its own test.
    if (altHeld || (altKey && down && !altGr)) lParam |= KEY_ALT_CONTEXT_BIT;
    if (down && key.repeat) lParam |= KEY_PREVIOUS_DOWN_BIT;
    if (!down) lParam |= KEY_PREVIOUS_DOWN_BIT | KEY_RELEASED_BIT;
    const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // The message carries the generic code and the state change the side-specific one: right Shift
    // sends VK_SHIFT but marks VK_RSHIFT. Letting go of one Shift thus leaves the other one down.
    queueInput(window, message, uintptr_t(codes.virtualKey), lParam, sideKey(scancode, codes.virtualKey), down);
}

void translateText(const SDL_TextInputEvent& text) {
    Session& s = session();
    WinWindow* window = eventWindow(text.windowID);
    if (!window) return;
    // Uses the Alt state as of translation; keyDown may still lag behind by the messages that wait
    // in the queue.
    const uint32_t message = s.leftAltHeld || s.rightAltHeld ? WM_SYSCHAR : WM_CHAR;
    const size_t length = strnlen(text.text, sizeof(text.text));
    size_t at = 0;
    while (at < length) {
        uint32_t codePoint = 0;
        at += utf8Decode(text.text + at, length - at, &codePoint);
        // One message for each code point. lParam is just a repeat count of 1, since a text event
        // names no key.
        queueInput(window, message, charFromCodePoint(codePoint), 1);
    }
}

// The Win32 flags of mouse messages: left 0x0001, right 0x0002, middle 0x0010, so left and middle
// together give 0x0011.
uintptr_t mouseButtonFlags(uint32_t state) {
    return ((state & SDL_BUTTON_LMASK) ? 0x0001 : 0) | ((state & SDL_BUTTON_RMASK) ? 0x0002 : 0) |
           ((state & SDL_BUTTON_MMASK) ? 0x0010 : 0);
}

void translateWindowEvent(const SDL_WindowEvent& event) {
    WinWindow* window = eventWindow(event.windowID);
    if (!window) return;
    switch (event.event) {
    // Just a request: the window stays open until its procedure, or winDefWindowProc for it,
    // destroys it.
    case SDL_WINDOWEVENT_CLOSE: queueInput(window, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL sends this event for sizes set by the program as well, so the fit in winShowWindow
        // can also reach the procedure as WM_SIZE.
        queueInput(window, WM_SIZE, SIZE_RESTORED, pointParam(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The application message comes first on gaining focus and last on losing it, so the two
        // pairs nest.
        queueInput(window, WM_ACTIVATEAPP, 1, 0);
        queueInput(window, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        queueInput(window, WM_ACTIVATE, WA_INACTIVE, 0);
        queueInput(window, WM_ACTIVATEAPP, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED: queueInput(window, WM_PAINT, 0, 0); break;
    default: break;
    }
}

void translateEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: translateKey(event.key); break;
    case SDL_TEXTINPUT: translateText(event.text); break;
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& motion = event.motion;
        if (WinWindow* window = eventWindow(motion.windowID))
            queueInput(window, WM_MOUSEMOVE, mouseButtonFlags(motion.state), pointParam(motion.x, motion.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& button = event.button;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        uint32_t message = 0;
        if (button.button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (button.button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        if (button.button == SDL_BUTTON_MIDDLE) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        WinWindow* window = eventWindow(button.windowID);
        // message is still 0 for buttons other than these three, which are dropped. wParam is 0
        // here; the held buttons are reported with WM_MOUSEMOVE.
        if (message && window) queueInput(window, message, 0, pointParam(button.x, button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& wheel = event.wheel;
        // Positive: turned away from the user, as the wheel delta counts it.
        const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
        // The delta has to fit the signed 16 bits that wParam gives it: one notch towards the user
        // is -120, stored as 0xFF88 in bits 16 to 31.
        const int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
        WinWindow* window = eventWindow(wheel.windowID);
        if (delta != 0 && window)
            queueInput(window, WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(delta))) << 16, 0);
        break;
    }
    case SDL_WINDOWEVENT: translateWindowEvent(event.window); break;
    case SDL_QUIT:
        // The event names no window, so the first open one is asked to close; with none open it is
        // dropped.
        if (WinWindow* window = eventWindow(0)) queueInput(window, WM_CLOSE, 0, 0);
        break;
    default: break;
    }
}

bool takeQueued(std::deque<QueuedMessage>& queue, WinMessage* message) {
    if (queue.empty()) return false;
    const QueuedMessage taken = queue.front();
    queue.pop_front();
    // The key state moves when a message is taken, not when its event is translated, so
    // winGetKeyState answers for the message in hand even if later keys are already queued.
    if (taken.stateKey > 0 && taken.stateKey < 256) session().keyDown[taken.stateKey] = taken.stateDown;
    *message = taken.message;
    return true;
}

void dropMessagesOf(std::deque<QueuedMessage>& queue, const WinWindow* window) {
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [window](const QueuedMessage& queued) { return queued.message.window == window; }),
                queue.end());
}

// The control character a key gives, as the keyboard layer of the desktop would; 0 for none.
uintptr_t controlCharacter(int virtualKey) {
    // Depends on the key state as of the last message taken, so it has to run before the next
    // message is fetched.
    const bool ctrl = winGetKeyState(VK_CONTROL) < 0;
    if (!ctrl) {
        switch (virtualKey) {
        case VK_RETURN: return 13;
        case VK_TAB: return 9;
        case VK_BACK: return 8;
        case VK_ESCAPE: return 27;
        default: return 0;
        }
    }
    // Ctrl+A gives 1 and Ctrl+Z gives 26. Further down, Ctrl+[ gives 27, the same as Escape.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return uintptr_t(virtualKey - 'A' + 1);
    switch (virtualKey) {
    case VK_RETURN: return 10;
    case VK_BACK: return 127;
    case VK_ESCAPE: return 27;
    case VK_OEM_4: return 27;
    case VK_OEM_5: return 28;
    case VK_OEM_6: return 29;
    default: return 0;
    }
}

}  // namespace

// Refuses a name already registered, so a class keeps its first procedure. The name is copied, and
// the caller's string may go away afterwards.
bool winRegisterClass(const WinWindowClass& windowClass) {
    Session& s = session();
    if (!windowClass.className || !windowClass.className[0] || !windowClass.procedure) return false;
    for (const RegisteredClass& known : s.classes) {
        if (known.name == windowClass.className) return false;
    }
    s.classes.push_back({windowClass.className, windowClass.procedure});
    return true;
}

WinWindow* winCreateWindow(const char* className, const char* title, uint32_t style, int x, int y,
                           int width, int height) {
    Session& s = session();
    const RegisteredClass* found = nullptr;
    for (const RegisteredClass& known : s.classes) {
        if (className && known.name == className) found = &known;
    }
    if (!found || !sdlVideoReady()) return nullptr;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    flags |= (style & WS_POPUP) ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
    if (winProcessDpiAware()) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // Zero and negative sizes become 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    Uint32 graphics = SDL_WINDOW_VULKAN;
    if (!s.vulkanWindows) {
        // The graphics layer draws with OpenGL, and can draw straight into a window that has a depth
        // and stencil buffer and an alpha channel as its back buffer has. A desktop may show a window
        // with an alpha channel see-through, so only off-screen windows, which nobody composites, ask
        // for one.
        graphics = SDL_WINDOW_OPENGL;
        // The attributes must be set before the window is created, because SDL picks the window's
        // pixel format from them at that point.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        const char* driver = SDL_GetCurrentVideoDriver();
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, driver && std::strcmp(driver, "offscreen") == 0 ? 8 : 0);
    }
    // A driver without OpenGL or Vulkan still gets a window for input.
    SDL_Window* sdl = SDL_CreateWindow(title ? title : "", x, y, width, height, flags | graphics);
    if (!sdl) sdl = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
    if (!sdl) return nullptr;
    s.windowMade = true;
    const bool framed = (style & WS_POPUP) == 0;
    // The procedure is copied into the record here, before it can run, so found is no longer
    // needed if the procedure registers more classes.
    s.windows.push_back(std::make_unique<WinWindow>(WinWindow{sdl, found->procedure, framed, x, y, width, height}));
    WinWindow* window = s.windows.back().get();
    if (!s.textInputStarted) {
        SDL_StartTextInput();
        s.textInputStarted = true;
    }
    // Runs before the caller has the handle, so the procedure first learns it from this call. The
    // result is not looked at.
    window->procedure(window, WM_CREATE, 0, 0);
    return window;
}

// Command 0 hides the window; other values all show it in the same way.
void winShowWindow(WinWindow* window, int showCommand) {
    if (!isLive(window)) return;
    if (showCommand == 0) {
        SDL_HideWindow(window->sdl);
        return;
    }
    SDL_ShowWindow(window->sdl);
    // The size asked for includes frame and caption; the frame is known once the window is shown.
    int top = 0, left = 0, bottom = 0, right = 0;
    // fitFrame is cleared just when the borders could be read, so a failure is tried again at the
    // next show and a success is not repeated over a size the user has chosen since.
    if (window->fitFrame && SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) == 0) {
        window->fitFrame = false;
        // SDL sizes and places the client area. An outer 800 by 600 with borders of 31 on top and
        // 8 on the other sides gives a client area of 784 by 561, moved 8 right and 31 down.
        SDL_SetWindowSize(window->sdl, std::max(window->outerWidth - left - right, 1),
                          std::max(window->outerHeight - top - bottom, 1));
        SDL_SetWindowPosition(window->sdl, window->outerX + left, window->outerY + top);
    }
}

// Calls the procedure at once, past the queues.
void winUpdateWindow(WinWindow* window) { winSendMessage(window, WM_PAINT, 0, 0); }

bool winDestroyWindow(WinWindow* window) {
    if (!isLive(window)) return false;
    // Sent while the window is still live, so the procedure can use the handle once more.
    window->procedure(window, WM_DESTROY, 0, 0);
    SDL_DestroyWindow(window->sdl);
    window->sdl = nullptr;
    // Dropped after the procedure ran, so messages it posted to this window go too. A quit posted
    // during WM_DESTROY survives, because it is a flag and belongs to no window.
    dropMessagesOf(session().posted, window);
    dropMessagesOf(session().input, window);
    return true;
}

bool winIsWindow(const WinWindow* window) { return isLive(window); }

bool winPeekMessage(WinMessage* message) {
    Session& s = session();
    if (takeQueued(s.posted, message)) return true;
    // SDL is polled just when no translated input waits. An event may give no message, and polling
    // goes on, or several, as a focus change does, and the rest stay queued for later calls.
    if (s.input.empty() && SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event event;
        while (s.input.empty() && SDL_PollEvent(&event)) translateEvent(event);
    }
    if (takeQueued(s.input, message)) return true;
    if (s.quitPosted) {
        // Cleared so that one winPostQuitMessage yields one WM_QUIT.
        s.quitPosted = false;
        *message = {nullptr, WM_QUIT, uintptr_t(s.quitCode), 0};
        return true;
    }
    return false;
}

namespace {

bool isStopKey(SDL_Scancode scancode) { return scancode == SDL_SCANCODE_F12 || scancode == SDL_SCANCODE_ESCAPE; }

// SDL_FilterEvents drops the events this answers 0 for.
int takeStopEvent(void* found, SDL_Event* event) {
    const bool stop = event->type == SDL_QUIT ||
                      (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE) ||
                      (event->type == SDL_KEYDOWN && isStopKey(event->key.keysym.scancode));
    // Set and not cleared, so a stop found earlier in the queues is kept.
    if (stop) *static_cast<bool*>(found) = true;
    return stop ? 0 : 1;
}

bool isStopMessage(const QueuedMessage& queued) {
    const uint32_t message = queued.message.message;
    return message == WM_CLOSE || message == WM_QUIT || message == WM_DESTROY ||
           (message == WM_KEYDOWN && (queued.message.wParam == uintptr_t(VK_F12) || queued.message.wParam == uintptr_t(VK_ESCAPE)));
}

}  // namespace

// Looks for a request to stop without running the message loop or calling a procedure. Queued
// messages and a posted quit are just looked at, so they count again at the next call until
// winPeekMessage takes them; matching SDL events are removed and count once.
bool winTakeStopEvents() {
    Session& s = session();
    bool found = s.quitPosted;
    for (const std::deque<QueuedMessage>* queue : {&s.posted, &s.input}) {
        found = found || std::any_of(queue->begin(), queue->end(), isStopMessage);
    }
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        // The filter sees only what is in SDL's own queue, so new system events have to be
        // gathered first.
        SDL_PumpEvents();
        SDL_FilterEvents(takeStopEvent, &found);
    }
    return found;
}

// Gives control characters only; printable text comes from SDL's text events, and translating it
// here as well would double it. Call it for a message just taken, since the Ctrl test reads the
// current key state.
bool winTranslateMessage(const WinMessage* message) {
    if (!message || message->message != WM_KEYDOWN) return false;
    const uintptr_t character = controlCharacter(int(message->wParam));
    if (character == 0) return false;
    session().posted.push_back({{message->window, WM_CHAR, character, message->lParam}, 0, false});
    return true;
}

intptr_t winDispatchMessage(const WinMessage* message) {
    // A message for a window closed in the meantime is dropped, and so is WM_QUIT with its null
    // window.
    if (!message || !isLive(message->window)) return 0;
    return message->window->procedure(message->window, message->message, message->wParam, message->lParam);
}

intptr_t winSendMessage(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!isLive(window)) return 0;
    return window->procedure(window, message, wParam, lParam);
}

bool winPostMessage(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!isLive(window)) return false;
    session().posted.push_back({{window, message, wParam, lParam}, 0, false});
    return true;
}

// A second call before the quit is taken replaces the exit code and still gives one WM_QUIT.
void winPostQuitMessage(int exitCode) {
    session().quitPosted = true;
    session().quitCode = exitCode;
}

intptr_t winDefWindowProc(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_CLOSE) {
        winDestroyWindow(window);
    } else if (message == WM_SYSKEYDOWN && wParam == uintptr_t(VK_F4) && (lParam & KEY_ALT_CONTEXT_BIT)) {
        // Alt+F4 goes through the window's procedure as WM_CLOSE, so the procedure may refuse; the
        // window is destroyed once that message comes back here.
        winSendMessage(window, WM_CLOSE, 0, 0);
    }
    return 0;
}

int16_t winGetKeyState(int virtualKey) {
    const bool* down = session().keyDown;
    bool isDown = false;
    switch (virtualKey) {
    case VK_SHIFT: isDown = down[VK_LSHIFT] || down[VK_RSHIFT]; break;
    case VK_CONTROL: isDown = down[VK_LCONTROL] || down[VK_RCONTROL]; break;
    case VK_MENU: isDown = down[VK_LMENU] || down[VK_RMENU]; break;
    default: isDown = virtualKey > 0 && virtualKey < 256 && down[virtualKey]; break;
    }
    // The sign bit means down, so callers test for a value below 0. There is no toggle bit: Caps
    // Lock reads as down just while it is held.
    return isDown ? int16_t(-32768) : int16_t(0);
}

WinCursor* winLoadCursor(int cursorId) {
    Session& s = session();
    std::unique_ptr<WinCursor>* slot = nullptr;
    SDL_SystemCursor kind = SDL_SYSTEM_CURSOR_ARROW;
    if (cursorId == IDC_ARROW) {
        slot = &s.arrowCursor;
    } else if (cursorId == IDC_WAIT) {
        slot = &s.waitCursor;
        kind = SDL_SYSTEM_CURSOR_WAIT;
    } else {
        return nullptr;
    }
    // Made once and kept. Without a video driver the handle is still not null, but its sdl is, and
    // later loads return that same record.
    if (!*slot) *slot = std::make_unique<WinCursor>(WinCursor{sdlVideoReady() ? SDL_CreateSystemCursor(kind) : nullptr});
    return slot->get();
}

WinCursor* winSetCursor(WinCursor* cursor) {
    Session& s = session();
    WinCursor* previous = s.currentCursor;
    s.currentCursor = cursor;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // A handle without an SDL cursor keeps the present shape and still makes the pointer
        // visible; null hides it.
        if (cursor && cursor->sdl) SDL_SetCursor(cursor->sdl);
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
    }
    return previous;
}

void* winSdlWindow(WinWindow* window) { return isLive(window) ? window->sdl : nullptr; }

void* winGraphicsWindow(WinWindow* window) {
    if (!isLive(window)) return nullptr;
    // Null for a window that was created without OpenGL, as with Vulkan windows.
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_OPENGL) ? window->sdl : nullptr;
}

bool winUseVulkanWindows() {
    Session& s = session();
    // The choice has to come before the first window. Closing the windows does not open it again;
    // winPlatformShutdown does.
    if (s.windowMade) return false;
    s.vulkanWindows = true;
    return true;
}

void* winVulkanWindow(WinWindow* window) {
    if (!isLive(window)) return nullptr;
    return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_VULKAN) ? window->sdl : nullptr;
}

bool winIsIconic(WinWindow* window) {
    return isLive(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

bool winGetClientRect(WinWindow* window, WinRect* rect) {
    if (!isLive(window)) return false;
    int w = 0, h = 0;
    // In SDL's window units, which can differ from pixels on a high-DPI display.
    SDL_GetWindowSize(window->sdl, &w, &h);
    *rect = {0, 0, w, h};
    return true;
}

bool winGetWindowRect(WinWindow* window, WinRect* rect) {
    if (!isLive(window)) return false;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &w, &h);
    int top = 0, left = 0, bottom = 0, right = 0;
    // SDL's position and size leave out the frame, so the borders are added around them. If they
    // cannot be read, the window counts as frameless.
    if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    *rect = {x - left, y - top, x + w + right, y + h + bottom};
    return true;
}

void winPlatformShutdown() {
    Session& s = session();
    for (const auto& owned : s.windows) {
        // The windows go without a WM_DESTROY, so no procedure runs during shutdown.
        if (owned->sdl) SDL_DestroyWindow(owned->sdl);
        owned->sdl = nullptr;
    }
    for (std::unique_ptr<WinCursor>* slot : {&s.arrowCursor, &s.waitCursor}) {
        // Must come before the session is reset, which deletes the records that hold these
        // pointers.
        if (*slot && (*slot)->sdl) SDL_FreeCursor((*slot)->sdl);
    }
    // Window records stay allocated so stale handles still compare as closed.
    std::vector<std::unique_ptr<WinWindow>> closed = std::move(s.windows);
    // Clears the registered classes, both queues, the key state and the choice of Vulkan as well,
    // so classes have to be registered again before a new window.
    s = Session();
    s.windows = std::move(closed);
    joystickSessionReset();
    sdlSessionShutdown();
}
