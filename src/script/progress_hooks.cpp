#include "script/progress_hooks.h"

#include "script/executor.h"
#include "script/script_records.h"

std::atomic<ProgressBarDisplay> progressBarDisplay{nullptr};

namespace {

constexpr float PRESENT_LIMIT = 0.94f;
constexpr float CUSTOM_STEP = 0.1f;

std::atomic<CompiledFunction*> customFunction{nullptr};
std::atomic<float> lastShown{0.0f};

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
    if (!(fraction > lastShown.load() + CUSTOM_STEP)) {
        return;
    }
    lastShown.store(fraction);
    if (CompiledFunction* function = customFunction.load()) {
        function->params[0].floatValue = fraction;
        runScriptFunction(function, nullptr, nullptr);
        return;
    }
    showBar(fraction);
}

void setCustomProgressFunction(CompiledFunction* function)
{
    customFunction.store(function);
    lastShown.store(0.0f);
}

CompiledFunction* customProgressFunction()
{
    return customFunction.load();
}
