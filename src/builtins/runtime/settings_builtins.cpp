// Engine settings scripts change: the physics environments' defaults and the projection's depth
// factor.

#include "builtins/runtime/runtime_handlers.h"

#include "device/d3d11/render_device.h"
#include "physics/physics_settings.h"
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

const RuntimeIntRow intRows[] = {
    {"int setIterations(int N)", setIterations},
    {"int enableScaleTime(int val)", enableScaleTime},
    {"int setScaleTimeParams(int val)", setScaleTimeParams},
};

const RuntimeFloatRow floatRows[] = {
    {"float getQ()", getQ},
};

}  // namespace

RuntimeRowList settingsBuiltinRows() {
    return {intRows, int32_t(std::size(intRows)), floatRows, int32_t(std::size(floatRows))};
}
