#pragma once

// A bare window for programs that have no window layer of their own (the device demo): opened with
// GL enabled, so it can be the OutputWindow of a swap chain. Keeps SDL out of their sources.

// Null when no video driver or window is available; demoWindowError() says why.
void* demoWindowOpen(const char* title, int width, int height);
// Handles pending events; false once the window was asked to close.
bool demoWindowPump(void* window);
void demoWindowClose(void* window);
const char* demoWindowError();
