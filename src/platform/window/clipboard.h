#pragma once

// The system clipboard, written as text. Tests replace the write through the seam below, since a
// headless run has no clipboard another program could read.

// Puts the NUL-terminated text on the clipboard; false, with the clipboard unchanged, when it cannot
// be written (no video, the platform refused).
bool winSetClipboardText(const char* text);

// While set, winSetClipboardText calls this instead of the platform and returns its answer.
using WinClipboardWriteFn = bool (*)(const char* text);
extern WinClipboardWriteFn winClipboardWriteSeam;
