/*
 * Passes a running function's progress fraction to the bar display or to a recorded script
 * function. The displays, the function and the last fraction are atomics; each pointer is loaded
 * once into a local, tested and used from there, and a null one is skipped.
 */
#include "script/progress_hooks.h"

#include "script/run/executor.h"
#include "script/script_records.h"

std::atomic<ProgressBarDisplay> progressBarDisplay{nullptr};
std::atomic<const CustomProgressFrame*> customProgressFrame{nullptr};

namespace {

constexpr float PRESENT_LIMIT = 0.94f;
constexpr float CUSTOM_STEP = 0.1f;

std::atomic<CompiledFunction*> customFunction{nullptr};
// -1 so that a first report of 0.05 acts.
std::atomic<float> lastShown{-1.0f};

void showBar(float fraction)
{
    if (ProgressBarDisplay display = progressBarDisplay.load()) {
        display(fraction, fraction < PRESENT_LIMIT);
    }
}

}  // namespace

void bwDrawLoadingProgress(float fraction)
{
    showBar(fraction);
}

void bwRunProgressCallback(float fraction)
{
    // The negated test also drops a NaN fraction. After 0.3 was shown, 0.35 is dropped and 0.45
    // acts.
    if (!(fraction > lastShown.load() + CUSTOM_STEP)) {
        return;
    }
    // Stored before the function runs, so the same fraction reported from inside it stops at the
    // test above.
    lastShown.store(fraction);
    const CustomProgressFrame* frame = customProgressFrame.load();
    if (frame != nullptr) frame->begin();
    if (CompiledFunction* function = customFunction.load()) {
        function->params[0].floatValue = fraction;
        runScriptFunction(function, nullptr, nullptr);
    } else if (frame != nullptr) {
        frame->bar(fraction);
    } else {
        showBar(fraction);
    }
    if (frame != nullptr) frame->end(fraction < PRESENT_LIMIT);
}

void setCustomProgressFunction(CompiledFunction* function)
{
    customFunction.store(function);
    lastShown.store(-1.0f);
}

CompiledFunction* customProgressFunction()
{
    return customFunction.load();
}
