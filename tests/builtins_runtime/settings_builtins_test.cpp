/*
 * Calls the physics setting built-ins and getQ through their handlers and checks the physics
 * globals they write and the value computed from the render device's planes. Both live outside the
 * fixture, so the physics settings are reset around each test and the planes are put back by the
 * test that changes them.
 */
#include "runtime_test_support.h"

#include "device/d3d11/render_device.h"
#include "physics/physics_settings.h"

#include <cmath>

namespace {

class SettingsBuiltins : public RuntimeScript {
protected:
    void SetUp() override { physicsResetSettings(); }
    void TearDown() override {
        physicsResetSettings();
        RuntimeScript::TearDown();
    }
    int32_t callInt(const char* declaration, int32_t value) {
        BuiltinArgs args;
        args.i(0, value);
        return callRuntimeInt(declaration, args);
    }
};

TEST_F(SettingsBuiltins, EnvironmentDefaults) {
    struct Case {
        const char* declaration;
        int32_t value;
        const std::atomic<int32_t>* setting;
        int32_t expected;
    };
    // The iteration count is stored one higher than given, so 9 becomes 10 and 0 becomes 1. Time
    // scaling is switched on by 1, while 2 stores 0.
    const Case cases[] = {
        {"int setIterations(int N)", 9, &physicsIterations, 10},
        {"int setIterations(int N)", 0, &physicsIterations, 1},
        {"int enableScaleTime(int val)", 1, &physicsTimeScaling, 1},
        {"int enableScaleTime(int val)", 2, &physicsTimeScaling, 0},
        {"int setScaleTimeParams(int val)", 5, &physicsTimeScale, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(callInt(c.declaration, c.value), 0) << c.declaration;
        EXPECT_EQ(c.setting->load(), c.expected) << c.declaration << " " << c.value;
    }
}

TEST_F(SettingsBuiltins, GetQIsBackOverDepthRange) {
    RenderDevice& device = renderDevice();
    // The expectations below do not end the test when they fail, so the planes are restored either
    // way.
    const float nearPlane = device.nearPlane, farPlane = device.farPlane;
    BuiltinArgs args;
    device.nearPlane = 1.0f;
    device.farPlane = 1001.0f;
    // 1001 / (1001 - 1) = 1.001; with both planes at 5 the divisor is 0 and the result infinite.
    EXPECT_FLOAT_EQ(callRuntimeFloat("float getQ()", args), 1.001f);
    device.nearPlane = 5.0f;
    device.farPlane = 5.0f;
    EXPECT_TRUE(std::isinf(callRuntimeFloat("float getQ()", args)));
    device.nearPlane = nearPlane;
    device.farPlane = farPlane;
}

}  // namespace
