/*
 * Calls the platform, display and logging built-ins through their script declarations and compares
 * the answers with state the tests set themselves. The display tests write into the global
 * displayState and then read it back through a built-in, so the fixture keeps a copy and restores
 * it after each test. The render size test changes the render device instead and puts that back
 * itself. The logging switch is tested by running compiled script, because its result is a field
 * of the running program.
 */
#include "../runtime_test_support.h"

#include "device/render_device.h"
#include "device/state_codes.h"
#include "device/textures/render_targets.h"
#include "player/window/display_state.h"

#include <cmath>
#include <limits>

namespace {

class PlatformBuiltins : public RuntimeScript {
protected:
    void SetUp() override { saved = displayState; }
    // The copy goes back before the base class tears down, so values such as a 2560 width don't
    // reach the next test.
    void TearDown() override {
        displayState = saved;
        RuntimeScript::TearDown();
    }
    int32_t callInt(const char* declaration) {
        BuiltinArgs args;
        return callRuntimeInt(declaration, args);
    }
    float callFloat(const char* declaration) {
        BuiltinArgs args;
        return callRuntimeFloat(declaration, args);
    }
    DisplayState saved;
};

TEST_F(PlatformBuiltins, PlatformSwitchesAndLogRows) {
    struct Case {
        const char* declaration;
        int32_t expected;
    };
    const Case cases[] = {
        {"int isWindows()", 1}, {"int isGLES30()", 1}, {"int hasRealKeyboard()", 1}, {"int isRecentPlatform()", 1},
        {"int isLinux()", 0},   {"int isRetina()", 0}, {"int LOGi(int n)", 0},       {"int LOGf(float n)", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(callInt(c.declaration), c.expected) << c.declaration;
    TextBuffer text("anything", 16);
    BuiltinArgs args;
    args.text(0, text.data(), text.size());
    EXPECT_EQ(callRuntimeInt("int LOG(char *_s)", args), 0);
}

// Pins only two widths, 1920 as not high and 2560 as high; where the switch lies between them is
// left open.
TEST_F(PlatformBuiltins, HighResFollowsTheWindowWidth) {
    displayState.width = 1920;
    EXPECT_EQ(callInt("int isHighRes()"), 0);
    displayState.width = 2560;
    EXPECT_EQ(callInt("int isHighRes()"), 1);
}

TEST_F(PlatformBuiltins, ScreenMetricsFromTheDisplayAndWithoutAPhysicalSize) {
    // A 1920 x 1080 screen of 344 x 194 mm.
    const ScreenMetrics m = screenMetricsCompute(96, 96, 96, 1920, 1080, 344, 194);
    displayState.pixelsPerInchX = m.pixelsPerInchX;
    displayState.pixelsPerInchY = m.pixelsPerInchY;
    displayState.screenInches = m.screenInches;
    displayState.desktopScale = m.desktopScale;
    EXPECT_FLOAT_EQ(callFloat("float getScreenDPI()"), m.pixelsPerInchX);
    EXPECT_FLOAT_EQ(callFloat("float getScreenInches()"), m.screenInches);
    // The expected scale is the diagonal of the two densities times the screen inches and two
    // constants, so both axes count, unlike getScreenDPI, which is compared with X alone.
    EXPECT_FLOAT_EQ(callFloat("float getScreenScale()"),
                    std::sqrt(m.pixelsPerInchX * m.pixelsPerInchX + m.pixelsPerInchY * m.pixelsPerInchY) *
                        0.009090909f * m.screenInches * 0.05f);
    EXPECT_FLOAT_EQ(callFloat("float getDesktopScale()"), m.desktopScale);

    // 0 mm: the measured values are infinite; the values before measuring stand.
    const ScreenMetrics none = screenMetricsCompute(96, 96, 96, 1920, 1080, 0, 0);
    displayState.pixelsPerInchX = none.pixelsPerInchX;
    displayState.pixelsPerInchY = none.pixelsPerInchY;
    displayState.screenInches = none.screenInches;
    EXPECT_EQ(callFloat("float getScreenDPI()"), 1.0f);
    EXPECT_EQ(callFloat("float getScreenInches()"), 15.6f);
    // Both densities are 1 here, so the diagonal is sqrt(2) and the whole product comes to about
    // 0.01003.
    EXPECT_FLOAT_EQ(callFloat("float getScreenScale()"), std::sqrt(2.0f) * 0.009090909f * 15.6f * 0.05f);
}

TEST_F(PlatformBuiltins, RenderSizeIsTheCurrentTargets) {
    RenderDevice& device = renderDevice();
    const int32_t savedTarget = device.currentTarget, savedW = device.width, savedH = device.height;
    device.width = 800;
    device.height = 600;
    device.currentTarget = TARGET_BACK_BUFFER;
    for (const char* d : {"int xRender()", "int getScreenX()", "int getScreenWidth()"}) EXPECT_EQ(callInt(d), 800) << d;
    for (const char* d : {"int yRender()", "int getScreenY()", "int getScreenHeight()"}) EXPECT_EQ(callInt(d), 600) << d;
    devSetSecondarySize(device, TARGET_SECONDARY_FIRST + 2, 256, 128);
    // The device still says 800 x 600, so reading 256 x 128 shows that the size follows the
    // selected target.
    device.currentTarget = TARGET_SECONDARY_FIRST + 2;
    EXPECT_EQ(callInt("int getScreenWidth()"), 256);
    EXPECT_EQ(callInt("int yRender()"), 128);
    device.currentTarget = savedTarget;
    device.width = savedW;
    device.height = savedH;
}

TEST_F(PlatformBuiltins, LogScriptSetsTheProgramsSwitchForZeroAndOne) {
    runOpen("", "", "logScript(1);\nlogScript(7);\n");
    ASSERT_NE(mainProgram, nullptr);
    EXPECT_EQ(mainProgram->logFlag, 1);
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    compile("", "", "logScript(0);\nlogScript(-1);\n");
    // Preset to 1 after compiling, so the 0 expected below has to come from the script's
    // logScript(0), and the -1 after it must not disturb it.
    mainProgram->logFlag = 1;
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    EXPECT_EQ(mainProgram->logFlag, 0);
}

}  // namespace
