// Engine settings scripts change: the physics environments' defaults and the projection's depth
// factor; and the GPU benchmark.

#include "builtins/runtime/runtime_handlers.h"

#include "builtins/runtime/gpu_benchmark.h"
#include "device/d3d11/render_device.h"
#include "host/script_threads.h"
#include "physics/physics_settings.h"
#include "script/parallel_functions.h"
#include "script/script_records.h"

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

// Equal planes give the float division's infinity, as scripts expect of it.
float YUB_MSABI getQ(ScriptVariable*, int32_t*, const char*) {
    const RenderDevice& device = renderDevice();
    return device.farPlane / (device.farPlane - device.nearPlane);
}

// Device calls belong to the thread that owns the device: script threads and parallel runs get -1.
int32_t YUB_MSABI getGFLOPS(ScriptVariable*, int32_t*, const char*) {
    if (onScriptThread() || parallelRunOfThisThread() != nullptr) return -1;
    return gpuBenchmarkRun(renderDevice());
}

const RuntimeIntRow intRows[] = {
    {"int setIterations(int N)", setIterations},
    {"int enableScaleTime(int val)", enableScaleTime},
    {"int setScaleTimeParams(int val)", setScaleTimeParams},
    {"int getGFLOPS()", getGFLOPS},
};

const RuntimeFloatRow floatRows[] = {
    {"float getQ()", getQ},
};

}  // namespace

RuntimeRowList settingsBuiltinRows() {
    return {intRows, int32_t(std::size(intRows)), floatRows, int32_t(std::size(floatRows))};
}
