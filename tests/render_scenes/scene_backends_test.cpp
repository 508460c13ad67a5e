// The lit room R with the light's shadows at lighting level 2, from player-d3d12-x64 against
// player-d3d11-x64: the two frames agree, and every floor pixel of the Direct3D 12 frame takes the
// light's term or, in the objects' shadow, the scene colour alone. The shadow map holds a distance
// packed over four 8-bit channels: a filtered read of it finds the light shadowed in thin rings
// across the lit floor, which a look at every floor pixel (not a grid of points) catches.

#include "scene_expect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scene_matrix;

#ifdef YUB_PLAYER_D3D12

namespace {

Vec3 along(const Vec3& o, const Vec3& d, float t) { return {o.x + d.x * t, o.y + d.y * t, o.z + d.z * t}; }

// Every pixel whose ray meets the floor uncovered (the pack has no clones), 0.3 units or more from a cell edge and from the
// walls, and clear of the shadows' edges, where the texture's footprint is under a fifth of a unit.
std::vector<Sample> floorPixels(int level) {
    const Camera cam = camera(R_EYE, R_TARGET);
    const float h = ROOM_W / 2, margin = 0.3f;
    std::vector<Sample> out;
    for (int y = 0; y < FRAME_H; ++y)
        for (int x = 0; x < FRAME_W; ++x) {
            const Vec3 d = ray(cam, float(x), float(y)), below = ray(cam, float(x), float(y + 1));
            if (below.y <= 0 || d.y <= 0) continue;
            const float t = -R_EYE.y / d.y;
            const Vec3 p = along(R_EYE, d, t), q = along(R_EYE, below, -R_EYE.y / below.y);
            if (std::hypot(q.x - p.x, q.z - p.z) > 0.2f) continue;
            if (std::fabs(p.x) > h - margin || std::fabs(p.z) > h - margin || fromCellEdge(p.x) < margin ||
                fromCellEdge(p.z) < margin)
                continue;
            const std::optional<float> covered = hitObjects(R_EYE, d, 0.5f, ALL_CLONES);
            if (covered && *covered < t) continue;
            const std::optional<bool> shade = inLightShadow(p, shadowEdgeMargin(level), ALL_CLONES);
            if (!shade) continue;
            out.push_back(roomPoint("floor (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")", {x, y}, p,
                                    {0, -1, 0}, *shade));
        }
    return out;
}

}  // namespace

TEST(SceneBackends, TheShadowedLitRoomOfDirect3D12IsDirect3D11sAndItsFloorTakesTheLightEverywhere) {
    const int level = 2;
    const std::string options = "--scene R --shadows 1 --level " + std::to_string(level);
    std::string log12, log11;
    const Frame f = playScene(options, &log12, YUB_PLAYER_D3D12);
    ASSERT_FALSE(f.empty()) << log12;
    keepFrame(f, "R_d3d12_level2_shadows1");
    const Frame reference = playScene(options, &log11);
    ASSERT_FALSE(reference.empty()) << log11;
    ASSERT_EQ(f.rgb.size(), reference.rgb.size());

    size_t close = 0;
    int worst = 0;
    for (size_t i = 0; i < f.rgb.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(f.rgb[i + c] - reference.rgb[i + c]));
        close += d <= 3;
        worst = std::max(worst, d);
    }
    const size_t pixels = f.rgb.size() / 3;
    EXPECT_GE(double(close), 0.995 * double(pixels)) << close << " of " << pixels << " pixels within 3";
    EXPECT_LE(worst, 48);

    const std::vector<Sample> floor = floorPixels(level);
    EXPECT_GE(floor.size(), 100000u);
    EXPECT_EQ(checkSamples(f, floor), "") << options;
}

#endif
