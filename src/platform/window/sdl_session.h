#pragma once

// SDL start-up shared by the window layer's files. SDL is started on first use: the video
// subsystem when a window or display is needed, the joystick subsystem at the first joystick call.

struct WinWindow;

bool sdlVideoReady();     // starts video; false when no video driver can be started
bool sdlJoystickReady();  // starts joysticks; false when they cannot be started
void sdlSessionShutdown();

// Forgets the opened joystick; called before SDL stops.
void joystickSessionReset();

// The SDL_Window behind a window of the layer (as void*, so this header stays free of SDL), for
// the graphics layer that draws into it. Null for a closed window.
void* winSdlWindow(WinWindow* window);
