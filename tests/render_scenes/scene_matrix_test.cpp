// The lit scenes at every lighting level, shadows on and off, from the pack as written and from the
// pack loaded, precalculated and written again. S: the floor in the sun takes the scene colour plus
// the sun's term, in the objects' shadow (shadows on) the scene colour alone. R: the room takes the
// scene colour times its texture plus the light's per-pixel term (doubled, over the distance after
// the range fall-off), in the objects' shadow the scene colour alone.

#include "scene_expect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

using namespace scene_matrix;

namespace {

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The floor points of a half-unit grid that the eye sees uncovered, with their colour; points near
// a shadow's edge are left out.
std::vector<Sample> floorSamples(const Camera& cam, int level, bool shadows, int* shadowed) {
    std::vector<Sample> out;
    *shadowed = 0;
    for (int ix = -36; ix <= 36; ++ix)
        for (int iz = -36; iz <= 36; ++iz) {
            const float x = ix * 0.5f, z = iz * 0.5f;
            const Vec3 p{x, 0, z};
            const Vec3 d{p.x - S_EYE.x, p.y - S_EYE.y, p.z - S_EYE.z};
            const float len = std::sqrt(dot(d, d));
            const std::optional<float> covered = hitObjects(S_EYE, normalised(d), 0.5f);
            if (covered && *covered < len) continue;
            const std::optional<bool> shade = inSunShadow(p, shadowEdgeMargin(level));
            if (!shade) continue;
            const bool dark = shadows && *shade;
            *shadowed += dark;
            out.push_back(sunFloor("floor (" + std::to_string(ix) + ", 0, " + std::to_string(iz) + ") / 2", project(cam, p), dark));
        }
    return out;
}

// The room's checker cell centres on the floor, the ceiling and the walls that the eye sees
// uncovered, with the light's colour (each cell of either checker colour); points near a shadow's
// edge are left out.
std::vector<Sample> roomSamples(const Camera& cam, int level, bool shadows, int* shadowed,
                                const RoomLight& light = PACK_LIGHT, float reach = 0, std::vector<bool>* darkFlags = nullptr,
                                std::vector<FacePoint>* points = nullptr) {
    std::vector<Sample> out;
    *shadowed = 0;
    const float h = ROOM_W / 2;
    const auto add = [&](const std::string& what, const Vec3& p, const Vec3& n) {
        const Pixel at = project(cam, p);
        if (at.x < 2 || at.y < 2 || at.x >= FRAME_W - 2 || at.y >= FRAME_H - 2) return;
        const Vec3 d{p.x - R_EYE.x, p.y - R_EYE.y, p.z - R_EYE.z};
        if (dot(d, n) >= 0) return;  // behind the eye's side of the surface
        const std::optional<float> covered = hitObjects(R_EYE, normalised(d), 0.5f);
        if (covered && *covered < std::sqrt(dot(d, d))) return;
        const std::optional<bool> shade = inLightShadow(p, shadowEdgeMargin(level), -1, light.at, reach);
        if (!shade) return;
        const bool dark = shadows && *shade;
        *shadowed += dark;
        if (darkFlags != nullptr) darkFlags->push_back(dark);
        if (points != nullptr) points->push_back({what, p, n});
        out.push_back(roomPoint(what, at, p, n, dark, light));
    };
    const auto name = [](const char* what, float a, float b) {
        return std::string(what) + " (" + std::to_string(int(std::lround(a * 10))) + ", " + std::to_string(int(std::lround(b * 10))) + ") / 10";
    };
    // On the floor three points a cell each way (1 unit or more from the cell's edges, where the
    // texture is one colour), so that the objects' shadows hold some.
    for (float u = -h + 2.5f; u < h; u += 5)
        for (float v = -h + 2.5f; v < h; v += 5) {
            for (float du : {-1.5f, 0.0f, 1.5f})
                for (float dv : {-1.5f, 0.0f, 1.5f}) add(name("floor", u + du, v + dv), {u + du, 0, v + dv}, {0, -1, 0});
            add(name("ceiling", u, v), {u, -ROOM_H, v}, {0, 1, 0});
        }
    // Cell centres up the walls: the cells start at the floor, 5 units high.
    for (float u = -h + 2.5f; u < h; u += 5)
        for (float y = -2.5f; y > -ROOM_H; y -= 5) {
            add(name("far wall", u, y), {u, y, h}, {0, 0, -1});
            add(name("left wall", y, u), {-h, y, u}, {1, 0, 0});
            add(name("right wall", y, u), {h, y, u}, {-1, 0, 0});
        }
    return out;
}

// The pixels of one face of the room (its plane: coordinate `axis` (0 x, 1 y) at `at`) that the eye
// sees clear of the objects, whose point the light reaches clear of them, yet drawn 25 or more darker
// than the pixels above and below it and those two to its left and right (a speck one or two pixels
// wide, which no lit gradient, checker edge or shadow edge 0.5 units away makes): shadow acne, map
// texels shadowing the face that they were drawn from.
int litFaceDarkSpecks(const Frame& f, const Camera& cam, int axis, float at) {
    const auto component = [axis](const Vec3& v) { return axis == 0 ? v.x : v.y; };
    int specks = 0;
    for (int y = 1; y + 1 < f.height; ++y)
        for (int x = 2; x + 2 < f.width; ++x) {
            const int c = pixel(f, x, y).r + 25;
            if (c > pixel(f, x, y - 1).r || c > pixel(f, x, y + 1).r || c > pixel(f, x - 2, y).r || c > pixel(f, x + 2, y).r)
                continue;
            const Vec3 d = ray(cam, float(x), float(y));
            if (std::fabs(component(d)) < 1e-4f) continue;
            const float t = (at - component(R_EYE)) / component(d);
            if (t <= 0) continue;
            const Vec3 p{R_EYE.x + d.x * t, R_EYE.y + d.y * t, R_EYE.z + d.z * t};
            // Half a unit or more inside the face's edges.
            const float h = ROOM_W / 2 - 0.5f;
            if (std::fabs(p.z) > h || (axis == 0 ? (p.y > -0.5f || p.y < -ROOM_H + 0.5f) : std::fabs(p.x) > h)) continue;
            const std::optional<float> covered = hitObjects(R_EYE, d, 0.3f);
            if (covered && *covered < t) continue;
            specks += inLightShadow(p, 0.5f) == false;
        }
    return specks;
}

// One pack per scene, lighting level, shadow switch and form (as written or resaved), played once.
// The points of the box's faces that the eye sees at 17 degrees or more (a face seen edge-on is a few
// pixels wide), with `expect` giving each point's sample.
template <class Expect>
std::vector<Sample> boxSamples(const Camera& cam, const Vec3& eye, Expect expect) {
    std::vector<Sample> out;
    for (const FacePoint& f : boxFacePoints()) {
        const Vec3 d{f.p.x - eye.x, f.p.y - eye.y, f.p.z - eye.z};
        if (dot(normalised(d), f.n) >= -0.3f) continue;
        // Covered by something nearer than the box itself (grown by 0.3, met within 1 unit of the face).
        const std::optional<float> covered = hitObjects(eye, normalised(d), 0.3f);
        if (covered && *covered < std::sqrt(dot(d, d)) - 1.0f) continue;
        out.push_back(expect(f, project(cam, f.p)));
    }
    return out;
}

// Each clone the eye sees whole and within the frame: the brightest pixel within its outline must lie
// in the range `lit` gives for clone k (the light's term where the clone faces the light squarely),
// none to leave the clone out.
template <class Lit>
std::vector<Sample> cloneSamples(const Frame& f, const Camera& cam, const Vec3& eye, Lit lit) {
    std::vector<Sample> out;
    for (int k = 0; k < CLONE_COUNT; ++k) {
        const Vec3 c = cloneCentre(k);
        const Vec3 d{c.x - eye.x, c.y - eye.y, c.z - eye.z};
        const float len = std::sqrt(dot(d, d));
        const std::optional<float> covered = hitObjects(eye, normalised(d), 0.1f, k);
        if (covered && *covered < len) continue;
        const auto want = lit(k);
        if (!want) continue;
        // The outline's radius in pixels, a pixel inside it.
        const Pixel at = project(cam, c);
        const int radius = int(FRAME_W * 0.4f * CLONE_R / len) - 1;
        if (at.x - radius < 0 || at.y - radius < 0 || at.x + radius >= f.width || at.y + radius >= f.height) continue;
        Pixel best = at;
        int bestSum = -1;
        for (int y = at.y - radius; y <= at.y + radius; ++y)
            for (int x = at.x - radius; x <= at.x + radius; ++x) {
                if ((x - at.x) * (x - at.x) + (y - at.y) * (y - at.y) > radius * radius) continue;
                const Rgb p = pixel(f, x, y);
                if (p.r + p.g + p.b > bestSum) {
                    bestSum = p.r + p.g + p.b;
                    best = {x, y};
                }
            }
        out.push_back({"clone " + std::to_string(k) + " brightest", best, want->first, 4, want->second});
    }
    return out;
}

// The skinned bar's face points the eye sees clear of other objects and, with shadows, lit by the
// light (sun or point light) along an unblocked ray, with their samples.
std::vector<Sample> skinnedSamples(const Camera& cam, const Vec3& eye, char scene, int level, bool shadows) {
    std::vector<Sample> out;
    for (const FacePoint& f : skinnedBarPoints()) {
        const Vec3 d{f.p.x - eye.x, f.p.y - eye.y, f.p.z - eye.z};
        if (dot(normalised(d), f.n) >= -0.3f) continue;
        const std::optional<float> covered = hitObjects(eye, normalised(d), 0.3f);
        if (covered && *covered < std::sqrt(dot(d, d)) - 1.0f) continue;
        if (shadows) {
            const float margin = shadowEdgeMargin(level), off = margin + 0.1f;
            const Vec3 q{f.p.x + f.n.x * off, f.p.y + f.n.y * off, f.p.z + f.n.z * off};
            if ((scene == 'S' ? inSunShadow(q, margin) : inLightShadow(q, margin)) != false) continue;
        }
        out.push_back(skinnedBarPoint(f, project(cam, f.p), scene));
    }
    return out;
}

// The four sorts side by side: world objects (floor or room), added objects, clones of the sphere
// and the skinned bar, a world object on a two-bone tree at rest.
class SceneMatrix : public ::testing::TestWithParam<std::tuple<int, int, bool>> {
protected:
    void SetUp() override { includeSkinnedBar(true); }
    void TearDown() override { includeSkinnedBar(false); }
    int level() const { return std::get<0>(GetParam()); }
    bool shadows() const { return std::get<1>(GetParam()) != 0; }
    // The scene's frame (empty when the run failed, with the failure added); *options names the pack.
    Frame play(char scene, std::string* options, const std::string& extra = "", const std::string& name = "") const {
        const auto [lv, sh, resaved] = GetParam();
        *options = std::string("--clones --skinned --scene ") + scene + " --level " + std::to_string(lv) + " --shadows " +
                   std::to_string(sh) + (resaved ? " --resave" : "") + extra;
        std::string log;
        Frame f = playScene(*options, &log);
        EXPECT_FALSE(f.empty()) << log;
        keepFrame(f, std::string(1, scene) + name + "_level" + std::to_string(lv) + "_shadows" + std::to_string(sh) +
                         (resaved ? "_resaved" : ""));
        return f;
    }
};

}  // namespace

TEST_P(SceneMatrix, SunLitFloorAndObjects) {
    std::string options;
    const Frame f = play('S', &options);
    if (f.empty()) return;
    int shadowed = 0;
    std::vector<Sample> samples = floorSamples(camera(S_EYE, S_TARGET), level(), shadows(), &shadowed);
    if (shadows()) {
        EXPECT_GE(shadowed, 8) << "the grid holds too few shadowed floor points";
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
    // The added box (status 2) takes the sun's term on its faces.
    const std::vector<Sample> box = boxSamples(camera(S_EYE, S_TARGET), S_EYE, [](const FacePoint& p, Pixel at) {
        return sunFace(p.what, at, p.n);
    });
    EXPECT_GE(box.size(), 18u);
    EXPECT_EQ(checkSamples(f, box), "") << options;
    // The clones of the sphere (status 2) take the sun's term as it does: where a clone faces the sun
    // squarely, the scene colour plus the sun's colour (the objects' shadows fall elsewhere).
    const Rgb sunny = sunFace("", {0, 0}, normalised({-SUN_ALONG.x, -SUN_ALONG.y, -SUN_ALONG.z})).want;
    const std::vector<Sample> clones =
        cloneSamples(f, camera(S_EYE, S_TARGET), S_EYE, [&](int) { return std::optional<std::pair<Rgb, Rgb>>({sunny, sunny}); });
    EXPECT_GE(clones.size(), 40u);
    EXPECT_EQ(checkSamples(f, clones), "") << options;
    const std::vector<Sample> skinned = skinnedSamples(camera(S_EYE, S_TARGET), S_EYE, 'S', level(), shadows());
    EXPECT_GE(skinned.size(), 10u);
    EXPECT_EQ(checkSamples(f, skinned), "") << options;
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneMatrix,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(0, 1), ::testing::Bool()),
                         [](const auto& info) {
                             return "level" + std::to_string(std::get<0>(info.param)) + "_shadows" +
                                    std::to_string(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) ? "_resaved" : "");
                         });

TEST_P(SceneMatrix, PointLitRoom) {
    std::string options;
    const Frame f = play('R', &options);
    if (f.empty()) return;
    int shadowed = 0;
    const std::vector<Sample> samples = roomSamples(camera(R_EYE, R_TARGET), level(), shadows(), &shadowed);
    EXPECT_GE(samples.size(), 130u);
    if (shadows()) {
        EXPECT_GE(shadowed, 5) << "the grid holds too few shadowed room points";
    }
    EXPECT_EQ(checkSamples(f, samples), "") << options;
    // The ceiling, 4 units above the light, meets its rays at grazing angles: lit without a speck.
    EXPECT_EQ(litFaceDarkSpecks(f, camera(R_EYE, R_TARGET), 1, -ROOM_H), 0) << options;
    // The added box (status 0, white) takes the scene colour plus the light's term on its lit faces.
    const std::vector<Sample> box = boxSamples(camera(R_EYE, R_TARGET), R_EYE, [](const FacePoint& p, Pixel at) {
        const int v = level8(R_SCENE_COLOUR + addedPointLightTerm(p.p, p.n));
        return Sample{p.what, at, {v, v, v}, 4};
    });
    EXPECT_GE(box.size(), 18u);
    EXPECT_EQ(checkSamples(f, box), "") << options;
    // The clones of the sphere take the light's term as it does (its added-object member): where a
    // clone faces the light squarely, the scene colour plus the colour over the distance; with
    // shadows, clones the objects shadow are left out.
    const std::vector<Sample> clones = cloneSamples(f, camera(R_EYE, R_TARGET), R_EYE, [&](int k) {
        const Vec3 c = cloneCentre(k);
        const Vec3 toLight = normalised({LIGHT.x - c.x, LIGHT.y - c.y, LIGHT.z - c.z});
        const Vec3 facing{c.x + toLight.x * CLONE_R, c.y + toLight.y * CLONE_R, c.z + toLight.z * CLONE_R};
        // The light stands high over the clones: none shadows another's lit side.
        if (shadows() && inLightShadow(facing, shadowEdgeMargin(level()), ALL_CLONES) != false)
            return std::optional<std::pair<Rgb, Rgb>>();
        // The sphere's 24 segments: its per-vertex direction reaches a cosine of 0.94 or more there.
        const int lo = level8(R_SCENE_COLOUR + 0.94f * addedPointLightTerm(facing, toLight)),
                  hi = level8(R_SCENE_COLOUR + addedPointLightTerm(facing, toLight));
        return std::optional<std::pair<Rgb, Rgb>>({Rgb{lo, lo, lo}, Rgb{hi, hi, hi}});
    });
    EXPECT_GE(clones.size(), 20u);
    EXPECT_EQ(checkSamples(f, clones), "") << options;
    const std::vector<Sample> skinned = skinnedSamples(camera(R_EYE, R_TARGET), R_EYE, 'R', level(), shadows());
    EXPECT_GE(skinned.size(), 10u);
    EXPECT_EQ(checkSamples(f, skinned), "") << options;
}

// Level 3's soft spot test on a point of the spot's shadow: the centre (weight 1) and two rings of
// four taps, diagonal at 0.001 and axial at 0.004 times the spread, weighted 1 and 2 of 13, the spread
// 100 x (depth - stored distance) x the map coordinate's w (its depth along the spot's axis), the
// depths times MULTI.x 0.00125 less MULTI.z 0.00025. The spot map's view (135 degrees, aspect 4 / 3)
// turns a map offset o into 2 o x 3.22 (across) or 2 o x 2.41 (down) per unit of depth. A ring whose
// taps pass the blocker still inside it counts shadowed (told only for reaches under a clone's radius,
// which shrink no caster to nothing); the point then shows at most the light's term times
// 1 - counted / 13, at least the ambient colour: a sample over that range. Near the sphere (4 units
// past it along the rays, the spread about 20) the rings reach 2 and 6.6 units: the shadow lightens.
namespace {

Sample softSpotShadowSample(const FacePoint& f, Pixel at) {
    const Vec3 axis = normalised(SPOT_ALONG);
    const Vec3 along{f.p.x - SPOT_AT.x, f.p.y - SPOT_AT.y, f.p.z - SPOT_AT.z};
    const float depth = std::sqrt(dot(along, along));
    const float blocker = hitObjects(SPOT_AT, normalised(along), 0).value_or(depth);
    const float spread = 100 * (0.00125f * (depth - blocker) - 0.00025f) * dot(along, axis);
    const float blockerDepth = blocker * dot(normalised(along), axis);
    const auto inside = [&](float reach) {
        const float margin = reach * blockerDepth;
        return margin < CLONE_R && inLightShadow(f.p, margin, -1, SPOT_AT, 0.5f * SPOT_RANGE) == true;
    };
    const float diagonal = 0.001f * spread * 2 * std::sqrt(3.22f * 3.22f + 2.41f * 2.41f), axial = 0.004f * spread * 2 * 3.22f;
    const float counted = 1 + (inside(diagonal) ? 4 : 0) + (inside(axial) ? 8 : 0);
    const RoomLight spot{SPOT_AT, LIGHT_COLOUR, SPOT_ATTENUATION, SPOT_RANGE};
    const auto value = [&](int texel, float lit) {
        const float t = texel / 255.0f;
        const int v = level8(t * R_SCENE_COLOUR + lit * pointLightTerm(f.p, f.n, t, spot));
        return Rgb{v, v, v};
    };
    return {f.what + " (soft)", at, value(CHECKER_DARK, 0), 4, value(CHECKER_LIGHT, 1 - counted / 13)};
}

}  // namespace

// R without its pack light, lit by a spot light drawn in LOOP. Without a spot map nothing bounds a
// spot's light (the shadow test discards, the map's bounds zero): the room takes the spot's term as a
// point light's, with the objects' shadows along its rays when shadows are on.
TEST_P(SceneMatrix, SpotLitRoom) {
    std::string options;
    const Frame f = play('R', &options, " --spot --no-light", "_spot");
    if (f.empty()) return;
    int shadowed = 0;
    const RoomLight spot{SPOT_AT, LIGHT_COLOUR, SPOT_ATTENUATION, SPOT_RANGE};
    // At levels 1 to 3 the spot's shadows come from its map, which only objects within half its range
    // (their radius added) reach: the cylinder casts none.
    const float reach = level() >= 1 ? 0.5f * SPOT_RANGE : 0.0f;
    std::vector<bool> dark;
    std::vector<FacePoint> points;
    std::vector<Sample> samples =
        roomSamples(camera(R_EYE, R_TARGET), level(), shadows(), &shadowed, spot, reach, &dark, &points);
    EXPECT_GE(samples.size(), 130u);
    if (shadows()) {
        // Level 3 keeps points 1 unit from a shadow's edge: three of them lie in the spot's shadows.
        EXPECT_GE(shadowed, level() == 3 ? 3 : 5) << "the grid holds too few shadowed room points";
    }
    if (shadows() && level() == 3)
        for (size_t k = 0; k < samples.size(); ++k)
            if (dark[k]) samples[k] = softSpotShadowSample(points[k], samples[k].at);
    EXPECT_EQ(checkSamples(f, samples), "") << options;
}

// R without its pack light, lit by the same light drawn in LOOP (drawLightWithRange, shadows on), at
// each level, with the added objects casting and, as the control, marked as casting nothing. Floor
// points on a quarter-unit grid that the eye sees clear of every shape: those the clones' shadows
// hold (a margin inside them) show the scene colour alone whatever the added objects cast; those the
// objects' shadows alone hold are dark only while the objects cast; the rest take the light's term.
namespace {

class SceneCloneShadows : public ::testing::TestWithParam<std::tuple<int, int>> {};

// Whether the segment from p to the light passes `margin` or more inside one of the clones (true),
// `margin` or more clear of all of them (false), or neither.
std::optional<bool> inCloneShadow(const Vec3& p, float margin) {
    const Vec3 d{LIGHT.x - p.x, LIGHT.y - p.y, LIGHT.z - p.z};
    const float len = std::sqrt(dot(d, d));
    const Vec3 u = normalised(d);
    float nearest = 1e9f;
    for (int k = 0; k < CLONE_COUNT; ++k) {
        const Vec3 c = cloneCentre(k), q{c.x - p.x, c.y - p.y, c.z - p.z};
        const float t = std::clamp(dot(q, u), 0.0f, len);
        const Vec3 off{q.x - u.x * t, q.y - u.y * t, q.z - u.z * t};
        nearest = std::min(nearest, std::sqrt(dot(off, off)) - CLONE_R);
    }
    if (nearest <= -margin) return true;
    if (nearest >= margin) return false;
    return std::nullopt;
}

}  // namespace

TEST_P(SceneCloneShadows, ClonesCastUnderAScriptLightWhateverTheAddedObjectsCast) {
    const auto [level, casters] = GetParam();
    const std::string options = "--clones --scene R --no-light --lit-loop --shadows 1 --level " + std::to_string(level) +
                                " --casters " + std::to_string(casters);
    std::string log;
    const Frame f = playScene(options, &log);
    ASSERT_FALSE(f.empty()) << log;
    keepFrame(f, "R_clone_shadows_level" + std::to_string(level) + "_casters" + std::to_string(casters));
    const Camera cam = camera(R_EYE, R_TARGET);
    // Level 3's soft tests lighten a clone's small shadow towards its edge: its core only.
    const float margin = level == 3 ? 0.3f : 0.15f;
    int inClones = 0, inObjects = 0;
    std::vector<Sample> samples;
    for (float x = -13; x <= 13; x += 0.25f)
        for (float z = -13; z <= 0; z += 0.25f) {
            const Vec3 p{x, 0, z};
            const Pixel at = project(cam, p);
            if (fromCellEdge(x) < 0.4f || fromCellEdge(z) < 0.4f || at.x < 2 || at.y < 2 || at.x >= FRAME_W - 2 ||
                at.y >= FRAME_H - 2)
                continue;
            const Vec3 d{p.x - R_EYE.x, p.y - R_EYE.y, p.z - R_EYE.z};
            const std::optional<float> covered = hitObjects(R_EYE, normalised(d), 0.1f);
            if (covered && *covered < std::sqrt(dot(d, d))) continue;
            const std::optional<bool> clone = inCloneShadow(p, margin), object = inLightShadow(p, shadowEdgeMargin(level), ALL_CLONES);
            if (!clone || !object) continue;
            const bool dark = *clone || (casters != 0 && *object);
            inClones += *clone;
            inObjects += !*clone && *object;
            samples.push_back(roomPoint(std::string(*clone ? "clone-shadowed" : *object ? "object-shadowed" : "lit") +
                                            " floor (" + std::to_string(x) + ", " + std::to_string(z) + ")",
                                        at, p, {0, -1, 0}, dark));
        }
    EXPECT_GE(inClones, 25) << "too few floor points in the clones' shadows";
    EXPECT_GE(inObjects, 5) << "too few floor points in the objects' shadows";
    EXPECT_EQ(checkSamples(f, samples), "") << options;
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneCloneShadows, ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(0, 1)),
                         [](const auto& info) {
                             return "level" + std::to_string(std::get<0>(info.param)) + "_casters" +
                                    std::to_string(std::get<1>(info.param));
                         });

// render_demo's passes against the lighting worked out for the scenes and against the player's frame
// of the same pack. Point pass on R (its pack light, shadows on) at each level: the room's points take
// the scene colour times the texture plus the light's term, those in the objects' shadows the scene
// colour alone, without ":shadows" (the control) the same points lit; the box's lit faces the scene
// colour plus the light's term. Sun pass on S (shadows off): the added objects alone, the box's faces
// at the scene colour plus the sun's term (the faces turned from the sun at the scene colour), the
// floor not drawn; the whole frame (--pass frame) the floor at the scene colour plus the sun's term.
// Each frame is the player's within 2: every pixel clear of the objects for the point pass (at level
// 0 the tip of the cylinder's stencil shadow on the right wall may reach a few pixels further),
// every pixel the sun pass draws, every pixel of the whole frame.
namespace {

class SceneRenderDemo : public ::testing::TestWithParam<int> {};

// Pixels where `a` is not `b` within 2 (those `skip` leaves out aside), with the first of them.
template <class Skip>
int framesDiffer(const Frame& a, const Frame& b, Skip skip, int* compared, std::string* first) {
    int differing = 0;
    *compared = 0;
    for (int y = 0; y < FRAME_H; ++y)
        for (int x = 0; x < FRAME_W; ++x) {
            if (skip(x, y)) continue;
            ++*compared;
            const Rgb p = pixel(a, x, y), q = pixel(b, x, y);
            if (std::abs(p.r - q.r) <= 2 && std::abs(p.g - q.g) <= 2 && std::abs(p.b - q.b) <= 2) continue;
            if (differing++ == 0)
                *first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): (" + std::to_string(p.r) + ", " +
                         std::to_string(p.g) + ", " + std::to_string(p.b) + ") against the player's (" +
                         std::to_string(q.r) + ", " + std::to_string(q.g) + ", " + std::to_string(q.b) + ")";
        }
    return differing;
}

}  // namespace

TEST_P(SceneRenderDemo, PointPassLightsAndShadowsTheRoomAsThePlayerDoes) {
    const int level = GetParam();
    const std::string pack = "--scene R --shadows 1 --level " + std::to_string(level);
    const std::string view = " --eye 0,-10,-16 --target 0,-2,0 --pass point:0";
    std::string log;
    const Frame shadowed = renderDemoScene(pack, view + ":shadows", &log);
    ASSERT_FALSE(shadowed.empty()) << log;
    const Frame unshadowed = renderDemoScene(pack, view, &log);
    ASSERT_FALSE(unshadowed.empty()) << log;
    const Frame player = playScene(pack, &log);
    ASSERT_FALSE(player.empty()) << log;
    keepFrame(shadowed, "R_render_demo_point_level" + std::to_string(level));
    const Camera cam = camera(R_EYE, R_TARGET);
    for (bool shadows : {true, false}) {
        int dark = 0;
        const std::vector<Sample> samples = roomSamples(cam, level, shadows, &dark);
        EXPECT_GE(samples.size(), 130u);
        if (shadows) {
            EXPECT_GE(dark, 5) << "the grid holds too few shadowed room points";
        }
        EXPECT_EQ(checkSamples(shadows ? shadowed : unshadowed, samples), "") << (shadows ? ":shadows" : "no shadows");
    }
    const std::vector<Sample> box = boxSamples(cam, R_EYE, [](const FacePoint& p, Pixel at) {
        const int v = level8(R_SCENE_COLOUR + addedPointLightTerm(p.p, p.n));
        return Sample{p.what, at, {v, v, v}, 4};
    });
    EXPECT_GE(box.size(), 18u);
    EXPECT_EQ(checkSamples(shadowed, box), "");
    int compared = 0;
    std::string first;
    const int differing = framesDiffer(shadowed, player, [&](int x, int y) {
        return hitObjects(R_EYE, ray(cam, float(x), float(y)), 0.3f).has_value();
    }, &compared, &first);
    EXPECT_GE(compared, 450000);
    EXPECT_LE(differing, level == 0 ? 40 : 0) << "of " << compared << " room pixels, first " << first;
}

TEST_P(SceneRenderDemo, SunPassAndWholeFrameLightTheSunlitSceneAsThePlayerDoes) {
    const int level = GetParam();
    const std::string pack = "--scene S --shadows 0 --level " + std::to_string(level);
    const std::string view = " --eye 0,-22,-30 --target 0,-2,0 --pass ";
    std::string log;
    const Frame sun = renderDemoScene(pack, view + "sun", &log);
    ASSERT_FALSE(sun.empty()) << log;
    const Frame whole = renderDemoScene(pack, view + "frame", &log);
    ASSERT_FALSE(whole.empty()) << log;
    const Frame player = playScene(pack, &log);
    ASSERT_FALSE(player.empty()) << log;
    keepFrame(sun, "S_render_demo_sun_level" + std::to_string(level));
    const Camera cam = camera(S_EYE, S_TARGET);
    const std::vector<Sample> box = boxSamples(cam, S_EYE, [](const FacePoint& p, Pixel at) {
        return sunFace(p.what, at, p.n);
    });
    EXPECT_GE(box.size(), 18u);
    EXPECT_EQ(checkSamples(sun, box), "") << "--pass sun";
    EXPECT_EQ(checkSamples(whole, box), "") << "--pass frame";
    // The floor: the cleared colour under the sun pass, lit in the whole frame.
    std::vector<Sample> cleared, floor;
    for (float x = -16; x <= 16; x += 4) {
        const Pixel at = project(cam, {x, 0, -14});
        cleared.push_back({"floor (" + std::to_string(x) + ", 0, -14)", at, {51, 51, 64}, 1});
        floor.push_back(sunFloor("floor (" + std::to_string(x) + ", 0, -14)", at, false));
    }
    EXPECT_EQ(checkSamples(sun, cleared), "") << "--pass sun";
    EXPECT_EQ(checkSamples(whole, floor), "") << "--pass frame";
    int compared = 0;
    std::string first;
    int differing = framesDiffer(sun, player, [&](int x, int y) {
        const Rgb p = pixel(sun, x, y);
        return p.r == 51 && p.g == 51 && p.b == 64;
    }, &compared, &first);
    EXPECT_GE(compared, 8000);
    EXPECT_EQ(differing, 0) << "of " << compared << " pixels the sun pass draws, first " << first;
    differing = framesDiffer(whole, player, [](int, int) { return false; }, &compared, &first);
    EXPECT_EQ(differing, 0) << "of the whole frame's pixels, first " << first;
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneRenderDemo, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// A cube made by newCube in OPEN (high-quality mode) is drawn from the next frame with the buffers the
// load builds: its front face, turned from the light, shows the scene colour where the lit floor
// showed before.
TEST(SceneMatrixItems, ACubeMadeInOpenIsDrawnFromTheNextFrame) {
    std::string log;
    const Frame f = playScene("--scene R --level 2 --shadows 1 --cube", &log);
    ASSERT_FALSE(f.empty()) << log;
    keepFrame(f, "R_cube");
    const Camera cam = camera(R_EYE, R_TARGET);
    const int v = level8(R_SCENE_COLOUR);
    std::vector<Sample> samples;
    for (float x : {-0.75f, 0.0f, 0.75f})
        for (float y : {-2.25f, -1.5f, -0.75f})
            samples.push_back({"cube front (" + std::to_string(x) + ", " + std::to_string(y) + ")",
                               project(cam, {x, y, -9.5f}), {v, v, v}, 4});
    EXPECT_EQ(checkSamples(f, samples), "");
}

// Clones bound as a morphing world object's (setCloneWOAsMorph) of a white world box without morph
// keys are drawn by the plain twins of the morph effects: the ambient colour plus the per-pixel light
// (doubled; its cosine, taken at the pixel, lies between the face corners' cosines), at levels 0 and
// 2. Control: with the clones unbound the same points show the room and the objects behind them.
TEST(SceneMatrixItems, AWorldObjectWithoutMorphKeysClonedAsMorphIsDrawnLit) {
    const Camera cam = camera(R_EYE, R_TARGET);
    std::vector<Sample> samples;
    for (int k = 0; k < MORPH_CLONE_COUNT; ++k) {
        const Vec3 c = morphCloneAt(k);
        const float h = MORPH_CLONE_SIDE / 2;
        const Vec3 n{0, 0, -1};
        // The light's cosine at the front face's corners, the attenuation at the point.
        float lo = 1e9f, hi = -1e9f;
        for (float cx : {-h, h})
            for (float cy : {-h, h}) {
                const Vec3 corner{c.x + cx, c.y + cy, c.z - h};
                const Vec3 to = normalised({LIGHT.x - corner.x, LIGHT.y - corner.y, LIGHT.z - corner.z});
                lo = std::min(lo, dot(n, to));
                hi = std::max(hi, dot(n, to));
            }
        for (float a : {-0.5f, 0.0f, 0.5f})
            for (float b : {-0.5f, 0.0f, 0.5f}) {
                const Vec3 p{c.x + a, c.y + b, c.z - h};
                const Vec3 d{LIGHT.x - p.x, LIGHT.y - p.y, LIGHT.z - p.z};
                const float att = (1 / LIGHT_ATTENUATION) / std::sqrt(dot(d, d));  // well inside the range
                const auto value = [&](float cosine) {
                    const int v = level8(R_SCENE_COLOUR + std::min(LIGHT_COLOUR * std::max(2 * cosine * att, 0.0f), 1.0f));
                    return Rgb{v, v, v};
                };
                samples.push_back({"clone " + std::to_string(k) + " front (" + std::to_string(a) + ", " +
                                       std::to_string(b) + ")",
                                   project(cam, p), value(lo), 4, value(hi)});
            }
    }
    for (int level : {0, 2}) {
        std::string log;
        const std::string options = "--scene R --shadows 0 --morph-clones --level " + std::to_string(level);
        const Frame f = playScene(options, &log);
        ASSERT_FALSE(f.empty()) << log;
        keepFrame(f, "R_morph_clones_level" + std::to_string(level));
        EXPECT_EQ(checkSamples(f, samples), "") << options;
    }
    std::string log;
    const Frame unbound = playScene("--scene R --shadows 0 --morph-source --level 2", &log);
    ASSERT_FALSE(unbound.empty()) << log;
    const std::string differ = checkSamples(unbound, samples);
    EXPECT_NE(differ.find(std::to_string(samples.size()) + " samples differ"), std::string::npos)
        << "the points do not tell the clones from what lies behind them:\n" << differ;
}

// R with its room light-mapped at level 2: the room shows its map, and with shadows on the light's
// pass lays texture x the second ambient colour over it where the light's four maps shadow the
// point. Control: the same pack with shadows off. Room points in the objects' shadow show that
// colour (without shadows, the brighter map); the others show the map as without shadows.
TEST(SceneMatrixItems, ALightMappedRoomShowsTheAmbientColourInTheLightsShadows) {
    std::string log;
    const std::string options = "--scene R --level 2 --light-mapped --shadows ";
    const Frame on = playScene(options + "1", &log), off = playScene(options + "0", &log);
    ASSERT_FALSE(on.empty() || off.empty()) << log;
    keepFrame(on, "R_light_mapped_level2_shadows1");
    int shadowed = 0;
    std::vector<bool> flags;
    const std::vector<Sample> all = roomSamples(camera(R_EYE, R_TARGET), 2, true, &shadowed, PACK_LIGHT, 0, &flags);
    std::vector<Sample> dark, lit;
    for (size_t k = 0; k < all.size(); ++k) {
        if (flags[k]) {
            dark.push_back(all[k]);
        } else {
            const Rgb p = pixel(off, all[k].at.x, all[k].at.y);
            lit.push_back({all[k].what + " (its map)", all[k].at, p, 2});
        }
    }
    EXPECT_GE(dark.size(), 5u);
    EXPECT_GE(lit.size(), 100u);
    EXPECT_EQ(checkSamples(on, dark), "") << options << "1";
    EXPECT_EQ(checkSamples(on, lit), "") << options << "1";
    // Without shadows most shadowed points show their map, brighter than their shadow (where the
    // map's dot is low a darker texel's map comes near the lighter texel's shadow).
    size_t brighter = 0;
    for (const Sample& d : dark) brighter += pixel(off, d.at.x, d.at.y).r > pixel(on, d.at.x, d.at.y).r + 8;
    EXPECT_GE(brighter * 4, dark.size() * 3) << "without shadows the shadowed points show the same colour";
}

// R with a world bar near the light (--bar): the load clips the room by the bar's volume for the
// light and the clip merges the room's coplanar cells into a few large triangles. The room still
// takes the light's per-pixel term at every point, its direction taken at the pixel, with shadows off
// and on (the bar then shadows the room too). Control: the pack without the bar, the same points.
TEST(SceneMatrixItems, ARoomClippedByAWorldBarTakesTheLightPerPixel) {
    includeWorldBar(true);
    for (int shadows : {0, 1}) {
        const std::string options = "--scene R --level 2 --bar --shadows " + std::to_string(shadows);
        std::string log;
        const Frame f = playScene(options, &log);
        ASSERT_FALSE(f.empty()) << log;
        keepFrame(f, "R_bar_level2_shadows" + std::to_string(shadows));
        int shadowed = 0;
        const std::vector<Sample> samples = roomSamples(camera(R_EYE, R_TARGET), 2, shadows != 0, &shadowed);
        EXPECT_GE(samples.size(), 130u);
        EXPECT_EQ(checkSamples(f, samples), "") << options;
        // The left wall, its triangles merged large, is lit without a speck wherever the light reaches it.
        EXPECT_EQ(litFaceDarkSpecks(f, camera(R_EYE, R_TARGET), 0, -ROOM_W / 2), 0) << options;
    }
    std::string log;
    const Frame without = playScene("--scene R --level 2 --shadows 0", &log);
    includeWorldBar(false);
    ASSERT_FALSE(without.empty()) << log;
    int shadowed = 0;
    EXPECT_EQ(checkSamples(without, roomSamples(camera(R_EYE, R_TARGET), 2, false, &shadowed)), "") << "without the bar";
}

namespace {

class SceneScripted : public ::testing::TestWithParam<int> {};

}  // namespace

// S as a script builds it (RedUvizuz exterior floor, newSphere, the sun and ambient set in OPEN,
// ToggleSuperRendu(1)). The floor, a RedUvizuz box of kind 2, is seen from outside and
// takes the sun's term of its light map, one colour all over. The sphere's brightest pixel takes the
// sun's term where it faces the sun (once or twice, as on S's objects); its side turned away shows the
// ambient colour.
TEST_P(SceneScripted, TheScriptMadeFloorAndSphereAreSunLit) {
    const int level = GetParam() % 10, shadows = GetParam() / 10;
    const std::string options =
        "--scripted --shadows " + std::to_string(shadows) + " --level " + std::to_string(level);
    std::string log;
    const Frame f = playScene(options, &log);
    ASSERT_FALSE(f.empty()) << log;
    keepFrame(f, "S_scripted_level" + std::to_string(level) + "_shadows" + std::to_string(shadows));
    const Camera cam = camera(S_EYE, S_TARGET);
    const auto term = [&](float cosine, float k) { return level8(S_SCENE_COLOUR + k * SCRIPTED_SUN * cosine); };
    const auto grey = [](int v) { return Rgb{v, v, v}; };
    // The floor in front of the sphere (the eye's rays there pass clear of it).
    const int ambient = level8(S_SCENE_COLOUR);
    // The script-made floor is light-mapped: its map holds ambient + sun x cosine (the top faces up,
    // the sun goes down), and the light-map bump family draws texture x map x 2 x dotbx2(bump,
    // direction map), a dot of 0.9 to 1 for the flat bump and a texel that faces the sun.
    const float map = S_SCENE_COLOUR + SCRIPTED_SUN * normalised(SUN_ALONG).y;
    std::set<std::tuple<int, int, int>> floor;
    std::vector<Sample> samples;
    for (float x = -16; x <= 16; x += 4)
        for (float z = -16; z <= -8; z += 4) {
            const Pixel at = project(cam, {x, SCRIPTED_FLOOR_TOP, z});
            const Rgb p = pixel(f, at.x, at.y);
            floor.insert({p.r, p.g, p.b});
            samples.push_back({"floor (" + std::to_string(int(x)) + ", " + std::to_string(int(z)) + ")", at,
                               grey(level8(1.8f * map)), 3, grey(level8(2 * map))});
        }
    EXPECT_EQ(floor.size(), 1u) << options << ": the floor is not one colour";
    // Floor points on a half-unit grid around the sphere that the eye sees clear of it: 0.5 units or
    // more outside the sphere's shadow along the sun, the map; 0.5 units or more inside it with shadows
    // on, the ambient colour alone at levels 2 and 3 (the sun's pass lays texture x ambient over the
    // map, which holds the sun everywhere) and at levels 0 and 1 the map of no light (ambient only),
    // drawn under the stencil by the same family.
    const Vec3 sun = normalised(SUN_ALONG);
    int shadowed = 0;
    for (float x = -4; x <= 6; x += 0.5f)
        for (float z = -4; z <= 6; z += 0.5f) {
            const Vec3 p{x, SCRIPTED_FLOOR_TOP, z};
            const auto offAxis = [&](const Vec3& from, const Vec3& along) {
                const Vec3 c{SCRIPTED_SPHERE.x - from.x, SCRIPTED_SPHERE.y - from.y, SCRIPTED_SPHERE.z - from.z};
                const float t = dot(c, along);
                return t <= 0 ? 1e9f : std::sqrt(std::max(dot(c, c) - t * t, 0.0f));
            };
            const Vec3 toEye = normalised({S_EYE.x - p.x, S_EYE.y - p.y, S_EYE.z - p.z});
            if (offAxis(p, toEye) < SPHERE_R + 0.5f) continue;
            const float miss = offAxis(p, {-sun.x, -sun.y, -sun.z});
            if (std::fabs(miss - SPHERE_R) < 0.5f) continue;
            const bool dark = shadows != 0 && miss < SPHERE_R;
            shadowed += dark;
            const std::string what = std::string(dark ? "shadowed" : "sunlit") + " floor (" + std::to_string(x) + ", " +
                                     std::to_string(z) + ")";
            if (dark && level >= 2)
                samples.push_back({what, project(cam, p), grey(ambient), 3});
            else if (dark)
                samples.push_back({what, project(cam, p), grey(level8(1.8f * S_SCENE_COLOUR)), 3,
                                   grey(level8(2 * S_SCENE_COLOUR))});
            else
                samples.push_back({what, project(cam, p), grey(level8(1.8f * map)), 3, grey(level8(2 * map))});
        }
    if (shadows != 0) {
        EXPECT_GE(shadowed, 8) << "too few floor points in the sphere's shadow";
    }
    // The sphere's brightest pixel within its outline, and a point turned from the sun that the eye sees.
    const Pixel centre = project(cam, SCRIPTED_SPHERE);
    const Vec3 d{SCRIPTED_SPHERE.x - S_EYE.x, SCRIPTED_SPHERE.y - S_EYE.y, SCRIPTED_SPHERE.z - S_EYE.z};
    const int radius = int(FRAME_W * 0.4f * SPHERE_R / std::sqrt(dot(d, d))) - 2;
    Pixel best = centre;
    int bestSum = -1;
    for (int y = centre.y - radius; y <= centre.y + radius; ++y)
        for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
            if ((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) > radius * radius) continue;
            const Rgb p = pixel(f, x, y);
            if (p.r + p.g + p.b > bestSum) {
                bestSum = p.r + p.g + p.b;
                best = {x, y};
            }
        }
    // The sphere's 24 segments: the facing point's per-vertex cosine is 0.94 or more.
    samples.push_back({"sphere brightest", best, grey(term(0.94f, 1)), 4, grey(term(1, 2))});
    const Vec3 away = normalised({0.6f, 0.5f, -0.62f});
    const Vec3 onAway{SCRIPTED_SPHERE.x + away.x * SPHERE_R, SCRIPTED_SPHERE.y + away.y * SPHERE_R,
                      SCRIPTED_SPHERE.z + away.z * SPHERE_R};
    samples.push_back({"sphere turned from the sun", project(cam, onAway), grey(ambient), 4});
    EXPECT_EQ(checkSamples(f, samples), "") << options;
}

// The parameter is level + 10 x shadows.
INSTANTIATE_TEST_SUITE_P(Levels, SceneScripted, ::testing::Values(0, 1, 2, 3, 10, 11, 12, 13), [](const auto& info) {
    return "level" + std::to_string(info.param % 10) + (info.param >= 10 ? "_shadows" : "");
});

// The lighting renders switched on in OPEN draw the script's scene as when the switch comes on the
// second frame: the frames agree within 2 per channel at every level, and the cube keeps the texture
// the script painted in OPEN (its faces the painted hue, not white).
namespace {

class SceneScriptedSwitch : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(SceneScriptedSwitch, TheLightingRendersSwitchedOnInOpenDrawAsFromTheSecondFrame) {
    const int level = GetParam();
    const std::string options = "--scripted --painted --shadows 1 --level " + std::to_string(level);
    std::string log;
    const Frame open = playScene(options, &log);
    ASSERT_FALSE(open.empty()) << log;
    const Frame later = playScene(options + " --toggle-later", &log);
    ASSERT_FALSE(later.empty()) << log;
    keepFrame(open, "S_scripted_painted_level" + std::to_string(level));
    keepFrame(later, "S_scripted_painted_later_level" + std::to_string(level));
    ASSERT_EQ(open.rgb.size(), later.rgb.size());
    int differ = 0;
    for (size_t k = 0; k < open.rgb.size(); ++k) differ += std::abs(int(open.rgb[k]) - int(later.rgb[k])) > 2;
    EXPECT_EQ(differ, 0) << options << ": channels that differ by more than 2";
    // The cube's face towards the eye (-z), its centre.
    const Pixel at = project(camera(S_EYE, S_TARGET), {PAINTED_CUBE.x, PAINTED_CUBE.y, PAINTED_CUBE.z - PAINTED_SIDE / 2});
    for (const Frame* f : {&open, &later}) {
        const Rgb p = pixel(*f, at.x, at.y);
        EXPECT_TRUE(p.r > 20 && p.r >= 3 * p.b && p.r > p.g + 10)
            << options << ": the painted cube shows (" << p.r << ", " << p.g << ", " << p.b << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneScriptedSwitch, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// A program-only pack whose script never sets its ambient carries a new scene's colours (0.1): the
// sphere's side turned from the sun shows that colour, not white, once the lighting renders are on.
TEST(SceneMatrixItems, AProgramOnlyPackShowsANewScenesColourWhereNoLightFalls) {
    std::string log;
    const Frame f = playScene("--scripted --no-ambient --shadows 1 --level 2", &log);
    ASSERT_FALSE(f.empty()) << log;
    keepFrame(f, "S_scripted_no_ambient");
    const Vec3 away = normalised({0.6f, 0.5f, -0.62f});
    const Vec3 onAway{SCRIPTED_SPHERE.x + away.x * SPHERE_R, SCRIPTED_SPHERE.y + away.y * SPHERE_R,
                      SCRIPTED_SPHERE.z + away.z * SPHERE_R};
    const int v = level8(0.1f);
    EXPECT_EQ(checkSamples(f, {{"sphere turned from the sun", project(camera(S_EYE, S_TARGET), onAway), {v, v, v}, 4}}), "");
}

// S's scripted floor made by MERGE of a room-kind half (ADD CUBE) and an exterior half: the merged
// exterior is solid throughout, so both halves show their top to the eye, light-mapped with the sun
// as the single exterior floor is, one colour all over. A half turned inside out would show its
// inner bottom face, turned from the sun.
TEST(SceneScriptedMerged, BothHalvesOfTheMergedFloorTakeTheSunOnTop) {
    const std::string options = "--merged-floor --shadows 0 --level 2";
    std::string log;
    const Frame f = playScene(options, &log);
    ASSERT_FALSE(f.empty()) << log;
    keepFrame(f, "S_merged_floor");
    const Camera cam = camera(S_EYE, S_TARGET);
    const auto grey = [](int v) { return Rgb{v, v, v}; };
    const float map = S_SCENE_COLOUR + SCRIPTED_SUN * normalised(SUN_ALONG).y;
    std::set<std::tuple<int, int, int>> floor;
    std::vector<Sample> samples;
    for (float x = -16; x <= 16; x += 4)
        for (float z = -16; z <= -8; z += 4) {
            const Pixel at = project(cam, {x, SCRIPTED_FLOOR_TOP, z});
            const Rgb p = pixel(f, at.x, at.y);
            floor.insert({p.r, p.g, p.b});
            samples.push_back({"floor (" + std::to_string(int(x)) + ", " + std::to_string(int(z)) + ")", at,
                               grey(level8(1.8f * map)), 3, grey(level8(2 * map))});
        }
    EXPECT_EQ(floor.size(), 1u) << "the merged floor is not one colour";
    EXPECT_EQ(checkSamples(f, samples), "");
}
