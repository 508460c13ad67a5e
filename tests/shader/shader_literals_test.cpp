#include "shader/shader_literals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <string>
#include <thread>

namespace {

std::string sharpness() {
    char text[32];
    shtReadSharpnessLiteral(text);
    return text;
}

std::string bumpy() {
    char text[32];
    shtReadBumpyLiteral(text);
    return text;
}

// Each test runs in a process of its own, so this one sees the literals as the program starts.
TEST(ShaderLiterals, StartEmptyAndTranslationsTakeTheDefaults) {
    EXPECT_EQ(sharpness(), "");
    EXPECT_EQ(bumpy(), "");
    ShaderLiterals taken;
    shtTakeLiterals(taken);
    EXPECT_STREQ(taken.sharpness, "0.0025f");
    EXPECT_STREQ(taken.bumpy, "0.2");
}

TEST(ShaderLiterals, Formatting) {
    struct Case {
        float value;
        const char* sharpness;
        const char* bumpy;
    };
    const Case cases[] = {
        {555.0f, "555.00000000f", "555.00000000"},
        {555.5f, "0.0025f", "0.2"},
        {0.2f, "0.20000000f", "0.20000000"},
        {0.0f, "0.00000000f", "0.00000000"},
        {1.5f, "1.50000000f", "1.50000000"},
        {1000.0f, "0.0025f", "0.2"},
        {-2.0f, "-2.00000000f", "-2.00000000"},
        {-1e30f, "0.0025f", "0.2"},              // its text would not fit 31 characters
        {-1e20f, "0.0025f", "-100000002004087734272.00000000"}, // 32 and 31 characters
        {-1e13f, "-9999999827968.00000000f", "-9999999827968.00000000"},
        {NAN, "0.0025f", "0.2"},
        {-INFINITY, "0.0025f", "0.2"},
    };
    for (const Case& c : cases) {
        shtFormatSharpnessLiteral(c.value);
        shtFormatBumpyLiteral(c.value);
        EXPECT_EQ(sharpness(), c.sharpness) << c.value;
        EXPECT_EQ(bumpy(), c.bumpy) << c.value;
        EXPECT_LE(sharpness().size(), 31u);
    }
}

TEST(ShaderLiterals, RunStartHookRestoresBoth) {
    void (*hook)() = nullptr;
    shtInstallRunStartReset(hook);
    ASSERT_NE(hook, nullptr);
    shtFormatSharpnessLiteral(0.5f);
    shtFormatBumpyLiteral(3.0f);
    hook();
    EXPECT_EQ(sharpness(), "0.0025f");
    EXPECT_EQ(bumpy(), "0.2");
}

// A setter racing translations never lets one read a mixed text (run under ThreadSanitizer by
// `make tsan`).
TEST(ShaderLiterals, SetterRacingSnapshotsGivesWholeTexts) {
    std::atomic<bool> done{false};
    std::thread setter([&] {
        for (int i = 0; i < 20000; ++i) {
            const float value = i % 3 == 0 ? 1000.0f : (i % 3 == 1 ? 0.25f : 123.125f);
            shtFormatSharpnessLiteral(value);
            shtFormatBumpyLiteral(value);
        }
        done = true;
    });
    const std::set<std::string> sharpnessTexts = {"0.0025f", "0.25000000f", "123.12500000f"};
    const std::set<std::string> bumpyTexts = {"0.2", "0.25000000", "123.12500000"};
    int bad = 0;
    while (!done) {
        ShaderLiterals taken;
        shtTakeLiterals(taken);
        bad += sharpnessTexts.count(taken.sharpness) == 0;
        bad += bumpyTexts.count(taken.bumpy) == 0;
    }
    setter.join();
    EXPECT_EQ(bad, 0);
    shtResetLiterals();  // the texts are process-wide: later tests start from the defaults
}

} // namespace
