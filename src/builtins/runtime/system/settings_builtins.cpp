// Engine settings scripts change: the physics environments' defaults, the projection's depth
// factor, one reset of a group of engine settings to their start values; and the GPU benchmark.

#include "builtins/runtime/runtime_handlers.h"

#include "builtins/runtime/system/gpu_benchmark.h"
#include "device/render_device.h"
#include "host/main_thread_rows.h"
#include "modelling/brush.h"
#include "physics/physics_settings.h"
#include "player/frame/frame_drive.h"
#include "render/frame/frame_backdrop.h"
#include "render/frame/frame_helpers.h"
#include "render/frame/whole_frame.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <iterator>

namespace {

int32_t YUB_MSABI setIterations(ScriptVariable* args, int32_t*, const char*) {
    physicsSetIterations(args[0].intValue);
    return 0;
}

int32_t YUB_MSABI enableScaleTime(ScriptVariable* args, int32_t*, const char*) {
    physicsEnableScaleTime(args[0].intValue);
    return 0;
}

int32_t YUB_MSABI setScaleTimeParams(ScriptVariable* args, int32_t*, const char*) {
    physicsSetScaleTimeParams(args[0].intValue);
    return 0;
}

constexpr int32_t NO_PROP_ENVIRONMENT = -666;  // as resetTags writes

// Each setting through the variable its own built-in writes, in the order scripts rely on.
int32_t YUB_MSABI resetSettings(ScriptVariable*, int32_t*, const char*) {
    brushResetSettings();  // scale and force, and the brushed object with its working value
    glowSettings.function = nullptr;
    preRenderFunction = postRenderFunction = nullptr;
    physicsIterations.store(10, std::memory_order_relaxed);
    staticMinSpeed.store(0.03f, std::memory_order_relaxed);
    staticMinSpin.store(0.03f, std::memory_order_relaxed);
    physicsMultithreaded.store(1, std::memory_order_relaxed);
    glowSettings.size = -1;
    glowSettings.focus = -1;
    backgroundTexture = -1;
    fogMode = 0;
    if (SceneContext* scene = currentScene) {
        std::fill(std::begin(scene->envKeyTime), std::end(scene->envKeyTime), 0.0f);
        std::fill(std::begin(scene->propEnvironments), std::end(scene->propEnvironments), NO_PROP_ENVIRONMENT);
        std::fill(std::begin(scene->textureCollides), std::end(scene->textureCollides), 1);
    }
    return 0;
}

// Equal planes give the float division's infinity, as scripts expect of it.
float YUB_MSABI getQ(ScriptVariable*, int32_t*, const char*) {
    const RenderDevice& device = renderDevice();
    return device.farPlane / (device.farPlane - device.nearPlane);
}

// Device calls belong to the thread that owns the device: script threads and parallel runs get -1.
int32_t YUB_MSABI getGFLOPS(ScriptVariable*, int32_t*, const char*) {
    if (builtinCallOffMainThread()) return -1;
    return gpuBenchmarkRun(renderDevice());
}

const RuntimeIntRow settingsIntRows[] = {
    {"int setIterations(int N)", setIterations},
    {"int enableScaleTime(int val)", enableScaleTime},
    {"int setScaleTimeParams(int val)", setScaleTimeParams},
    {"int resetSettings()", resetSettings},
    {"int getGFLOPS()", getGFLOPS},
};

const RuntimeFloatRow settingsFloatRows[] = {
    {"float getQ()", getQ},
};

}  // namespace

RuntimeRowList settingsBuiltinRows() {
    return {settingsIntRows, int32_t(std::size(settingsIntRows)), settingsFloatRows, int32_t(std::size(settingsFloatRows))};
}
