// The noise table's shuffle and the physics and BSP settings.

#include "scene_object_fixture.h"

#include "mesh/bsp/bsp_environment.h"
#include "physics/physics_settings.h"
#include "player/builtin_textures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using EngineSettings = SceneObjects;

// Calls the setting rows by their declaration text and checks the globals they change. The shuffle
// test fills the noise table with known values first, and both tests put back the shared state
// they alter, since other tests read the same globals.
TEST_F(EngineSettings, RandomShake) {
    std::vector<uint8_t> saved(noisePixels, noisePixels + NOISE_BYTES);
    // With 256 cells a row, uint8_t(i) is the column number, so cell 5 holds 5 and expected
    // results can be read off the index.
    for (int32_t i = 0; i < NOISE_SIDE * NOISE_SIDE; ++i) noisePixels[i * 4] = uint8_t(i), noisePixels[i * 4 + 1] = 0;
    // 0: only the copy of byte 0 into byte 1 of the cell 19 rows and 41 columns on.
    EXPECT_EQ(callInt("int randomShake(int N)", BuiltinArgs().i(0, 0)), 0);
    EXPECT_EQ(noisePixels[5 * 4], 5);
    EXPECT_EQ(noisePixels[((19 * 256) + 41 + 5) * 4 + 1], 5);
    EXPECT_EQ(noisePixels[(255 * 256 + 255) * 4 + 1], noisePixels[(236 * 256 + 214) * 4]);
    // Values 0, 1, 2 through the permutation once, then twice.
    EXPECT_EQ(callInt("int randomShake(int N)", BuiltinArgs().i(0, 1)), 0);
    // The previous call made no pass, so 0 is looked up once here and gives 151.
    EXPECT_EQ(noisePixels[0], 151);
    EXPECT_EQ(noisePixels[4], 160);
    EXPECT_EQ(noisePixels[(19 * 256 + 41) * 4 + 1], 151);
    // A negative count makes no pass, so 151 stays.
    EXPECT_EQ(callInt("int randomShake(int N)", BuiltinArgs().i(0, -3)), 0);
    EXPECT_EQ(noisePixels[0], 151);
    std::memcpy(noisePixels, saved.data(), saved.size());
}

TEST_F(EngineSettings, ThresholdsAndBspOptions) {
    const float speed = staticMinSpeed.load(), spin = staticMinSpin.load(), limit = orthoLimit.load();
    const uint8_t ortho = orthoDimension2D.load();
    EXPECT_EQ(callInt("int setStaticMinValues(float s1,float s2)", BuiltinArgs().f(0, 0.5f).f(1, 0.25f)), 0);
    EXPECT_EQ(staticMinSpeed.load(), 0.5f);
    EXPECT_EQ(staticMinSpin.load(), 0.25f);
    EXPECT_EQ(callInt("int setOrthoDimension2D(int on)", BuiltinArgs().i(0, 7)), 0);
    // Any non-zero switch is expected as 1, here from 7.
    EXPECT_EQ(orthoDimension2D.load(), 1);
    EXPECT_EQ(callInt("int setOrthoLimit(float value)", BuiltinArgs().f(0, 2)), 0);
    EXPECT_EQ(orthoLimit.load(), 2.0f);
    staticMinSpeed = speed, staticMinSpin = spin, orthoLimit = limit, orthoDimension2D = ortho;
}

}  // namespace
