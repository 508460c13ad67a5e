#pragma once

// The progress displays a running function reports to through its progressHook. The drawing
// itself belongs to the GUI: until it installs a bar display, showing a bar does nothing visible.

#include <atomic>

struct CompiledFunction;

// Draws the progress bar filled to `fraction` of the window width; `present` asks for the frame
// to be presented.
using ProgressBarDisplay = void (*)(float fraction, bool present);
extern std::atomic<ProgressBarDisplay> progressBarDisplay;

// The custom display's frame, given by the GUI: `begin` prepares the target before the script
// function or the bar draws, `bar` draws the bar alone, `end` presents when told to (no message
// pumping). Without it the custom display runs the function or shows the bar as it is.
struct CustomProgressFrame {
    void (*begin)();
    void (*bar)(float fraction);
    void (*end)(bool present);
};
extern std::atomic<const CustomProgressFrame*> customProgressFrame;

// The built-in display: the bar, presented unless the fraction is 0.94 or more.
void bwDrawLoadingProgress(float fraction);

// The custom display: acts only when the fraction exceeds the last one shown by more than 0.1;
// then runs the recorded script function with the fraction in its first parameter's float
// value, or without one draws the bar (presented unless the fraction is 0.94 or more).
void bwRunProgressCallback(float fraction);

// Records the script function the custom display runs (null for none) and forgets the last
// fraction shown (the next report above -0.9 acts). A program that is cleared records null first.
void setCustomProgressFunction(CompiledFunction* function);
CompiledFunction* customProgressFunction();
