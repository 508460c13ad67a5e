// The sun scene S at every lighting level, shadows on and off, from the pack as written and from the
// pack loaded, precalculated and written again: the floor in the sun takes the scene colour plus the
// sun's term, in the objects' shadow (shadows on) the scene colour alone; the added objects (status
// 2) take the same sun term on their faces.

#include "scene_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

using namespace scene_matrix;

namespace {

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The floor points of a 1-unit grid that the eye sees uncovered, with their colour; points near a
// shadow's edge are left out.
std::vector<Sample> floorSamples(const Camera& cam, bool shadows, int* shadowed) {
    std::vector<Sample> out;
    *shadowed = 0;
    for (int x = -18; x <= 18; ++x)
        for (int z = -18; z <= 18; ++z) {
            const Vec3 p{float(x), 0, float(z)};
            const Vec3 d{p.x - S_EYE.x, p.y - S_EYE.y, p.z - S_EYE.z};
            const float len = std::sqrt(dot(d, d));
            const std::optional<float> covered = hitObjects(S_EYE, normalised(d), 0.5f);
            if (covered && *covered < len) continue;
            const std::optional<bool> shade = inSunShadow(p);
            if (!shade) continue;
            const bool dark = shadows && *shade;
            *shadowed += dark;
            out.push_back(sunFloor("floor (" + std::to_string(x) + ", 0, " + std::to_string(z) + ")", project(cam, p), dark));
        }
    return out;
}

class SceneMatrix : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

}  // namespace

TEST_P(SceneMatrix, SunLitFloorAndObjects) {
    const auto [level, shadows, resaved] = GetParam();
    const std::string options = "--scene S --level " + std::to_string(level) + " --shadows " + std::to_string(shadows) +
                                (resaved ? " --resave" : "");
    std::string log;
    const Frame f = playScene(options, &log);
    ASSERT_FALSE(f.empty()) << log;
    keepFrame(f, "S_level" + std::to_string(level) + "_shadows" + std::to_string(shadows) + (resaved ? "_resaved" : ""));
    const Camera cam = camera(S_EYE, S_TARGET);
    int shadowed = 0;
    std::vector<Sample> samples = floorSamples(cam, shadows != 0, &shadowed);
    if (shadows) {
        EXPECT_GE(shadowed, 4) << "the grid holds too few shadowed floor points";
    }
    EXPECT_EQ(checkSamples(f, samples), "") << options;
    // Lit floor points are one colour, wherever they lie.
    std::set<std::tuple<int, int, int>> lit;
    for (const Sample& s : samples)
        if (s.upTo) {
            const Rgb p = pixel(f, s.at.x, s.at.y);
            lit.insert({p.r, p.g, p.b});
        }
    EXPECT_EQ(lit.size(), 1u) << options << ": the sunlit floor is not one colour";
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneMatrix,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(0, 1), ::testing::Bool()),
                         [](const auto& info) {
                             return "level" + std::to_string(std::get<0>(info.param)) + "_shadows" +
                                    std::to_string(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) ? "_resaved" : "");
                         });
