// The lit scenes with shadows at lighting levels 1 to 3 against level 0 (stencil volumes). S: the
// pixels the sun does not fully light (40 or more below the sunlit floor: the shadows with their
// penumbrae, the faces turned from the sun) cover the same places, IoU 0.9 or more. S and R: at most
// 100 pixels 5 or more pixels away from every level-0 shadow are 60 or more darker than at level 0
// (no shadow where level 0 has none). And the pack written again after its load and precalculation
// gives the frame of the pack as written (levels 0 and 2).

#include "scene_expect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace scene_matrix;

namespace {

using Mask = std::vector<bool>;

// Grey pixels (the background is bluer) 40 or more below the sunlit floor's red.
Mask notFullySunlit(const Frame& f) {
    const int lit = level8(S_SCENE_COLOUR + SUN_COLOUR.x * normalised(SUN_ALONG).y);
    Mask mask(size_t(f.width) * f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Rgb p = pixel(f, x, y);
            mask[size_t(y) * f.width + x] = p.r <= lit - 40 && std::abs(p.r - p.g) <= 2 && p.b <= p.r + 2;
        }
    return mask;
}

// The pixels 30 or more darker in `shadowed` than in `plain`: the shadows cast.
Mask castShadows(const Frame& shadowed, const Frame& plain) {
    Mask mask(size_t(shadowed.width) * shadowed.height);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = shadowed.rgb[i * 3] + 30 <= plain.rgb[i * 3];
    return mask;
}

double iou(const Mask& a, const Mask& b) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either == 0 ? 1.0 : double(both) / double(either);
}

// The pixels 5 or more pixels (a square) from every pixel of `shadow` that are 60 or more darker in
// `f` than in `base` (the frame without shadows, or level 0's).
size_t darkenedAwayFrom(const Mask& shadow, const Frame& base, const Frame& f) {
    const int w = base.width, h = base.height, r = 5;
    // Rows, then columns: whether a shadow pixel lies within r.
    Mask rows(shadow.size()), near(shadow.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0, last = -1000; x < w; ++x) {
            if (shadow[size_t(y) * w + x]) last = x;
            rows[size_t(y) * w + x] = x - last < r;
        }
    for (int y = 0; y < h; ++y)
        for (int x = w - 1, last = 100000; x >= 0; --x) {
            if (shadow[size_t(y) * w + x]) last = x;
            if (last - x < r) rows[size_t(y) * w + x] = true;
        }
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            bool hit = false;
            for (int d = -r + 1; d < r && !hit; ++d) hit = y + d >= 0 && y + d < h && rows[size_t(y + d) * w + x];
            near[size_t(y) * w + x] = hit;
        }
    size_t n = 0;
    for (size_t i = 0; i < near.size(); ++i) n += !near[i] && f.rgb[i * 3] + 60 <= base.rgb[i * 3];
    return n;
}

Frame play(const std::string& options) {
    std::string log;
    Frame f = playScene(options, &log);
    EXPECT_FALSE(f.empty()) << options << ": " << log;
    return f;
}

}  // namespace

TEST(SceneCrossLevels, ShadowsCoverTheSamePlacesAtEveryLevel) {
    const Frame base = play("--scene S --level 0 --shadows 1");
    ASSERT_FALSE(base.empty());
    const Mask level0 = notFullySunlit(base);
    size_t unlit = 0;
    for (bool b : level0) unlit += b;
    EXPECT_GT(unlit, 2000u) << "level 0 shows almost no shadow";
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("S, level " + std::to_string(level));
        const Frame f = play("--scene S --level " + std::to_string(level) + " --shadows 1");
        ASSERT_FALSE(f.empty());
        EXPECT_GE(iou(notFullySunlit(f), level0), 0.9);
        EXPECT_LE(darkenedAwayFrom(level0, base, f), 100u);
    }
}

TEST(SceneCrossLevels, NoShadowOfTheLightWhereLevel0HasNone) {
    const Frame base = play("--scene R --level 0 --shadows 1"), plain = play("--scene R --level 0 --shadows 0");
    ASSERT_FALSE(base.empty());
    ASSERT_FALSE(plain.empty());
    const Mask shadow = castShadows(base, plain);
    size_t cast = 0;
    for (bool b : shadow) cast += b;
    EXPECT_GT(cast, 2000u) << "level 0 casts almost no shadow";
    // Against the same level without shadows: the objects' outlines on the floor, where the depths
    // meet, may fall a pixel apart between levels.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("R, level " + std::to_string(level));
        const std::string options = "--scene R --level " + std::to_string(level);
        const Frame f = play(options + " --shadows 1"), unshadowed = play(options + " --shadows 0");
        ASSERT_FALSE(f.empty());
        ASSERT_FALSE(unshadowed.empty());
        EXPECT_LE(darkenedAwayFrom(shadow, unshadowed, f), 100u);
    }
}

// Level 0's volumes close over the corners a mesh splits (the room's cylinder, box and sphere keep
// copies of their corners for their faces' normals and uvs): no pixel inside a cast shadow, all 24 of
// its neighbours within two pixels shadowed, is lit. Volumes whose sides lay over each other left 16
// such specks in this frame.
TEST(SceneCrossLevels, Level0ShadowsHoldNoLitSpecks) {
    const Frame shadowed = play("--scene R --level 0 --shadows 1"), plain = play("--scene R --level 0 --shadows 0");
    ASSERT_FALSE(shadowed.empty());
    ASSERT_FALSE(plain.empty());
    const Mask shadow = castShadows(shadowed, plain);
    const int w = shadowed.width, h = shadowed.height;
    size_t cast = 0, specks = 0;
    std::string first;
    for (bool b : shadow) cast += b;
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            if (shadow[size_t(y) * w + x]) continue;
            bool surrounded = true;
            for (int dy = -2; dy <= 2 && surrounded; ++dy)
                for (int dx = -2; dx <= 2 && surrounded; ++dx)
                    if (dx != 0 || dy != 0) surrounded = shadow[size_t(y + dy) * w + x + dx];
            if (surrounded && specks++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
        }
    EXPECT_GT(cast, 2000u) << "level 0 casts almost no shadow";
    EXPECT_EQ(specks, 0u) << "lit pixels inside the shadows, the first at (" << first << ")";
}

// A pack loaded, saved and loaded again draws the frame of the pack as written, within 2 per channel:
// saved through the scene writer after the project load's precalculation, and by packinfo. The sunlit
// floor, the lit room (its 64 x 64 checker in a pack whose texture setting is 0) and the room
// light-mapped, each at levels 0 and 2.
TEST(SceneRoundtrip, AResavedPackDrawsTheFrameOfThePackAsWritten) {
    const std::string packinfo = YUB_PACKINFO;
    for (const char* scene : {"--scene S", "--scene R", "--scene R --light-mapped"})
        for (int level : {0, 2}) {
            const std::string options = std::string(scene) + " --shadows 1 --level " + std::to_string(level);
            const Frame written = play(options);
            ASSERT_FALSE(written.empty()) << options;
            for (const std::string& route : {std::string(" --resave"), " --resave-through " + packinfo}) {
                SCOPED_TRACE(options + route);
                const Frame resaved = play(options + route);
                ASSERT_FALSE(resaved.empty());
                ASSERT_EQ(written.rgb.size(), resaved.rgb.size());
                size_t differ = 0;
                for (size_t i = 0; i < written.rgb.size(); ++i) differ += std::abs(written.rgb[i] - resaved.rgb[i]) > 2;
                EXPECT_EQ(differ, 0u) << "channels that differ by more than 2";
            }
        }
}
