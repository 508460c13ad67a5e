// Render features in the lit room R. The mirror: a 16 x 0.2 x 12 world slab at (0, -0.1, -8) whose
// mirror plane is its top (y = -0.2, facing up). Where the slab is seen, the frame shows the room
// mirrored about that plane: the colour of the room point the eye's ray reaches after the plane
// reflects it, lit as the room is lit, and not the slab's own ambient draw. The glow and the fog: see
// their tests.

#include "scene_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace scene_matrix;

namespace {

constexpr float SLAB_TOP = -0.2f;
constexpr float SLAB_X0 = -8, SLAB_X1 = 8, SLAB_Z0 = -14, SLAB_Z1 = -2;

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 along(const Vec3& o, const Vec3& d, float t) { return {o.x + d.x * t, o.y + d.y * t, o.z + d.z * t}; }

// How far a height lies from the nearest checker cell edge up the walls: cells of 5 units from the
// floor.
float fromHeightEdge(float y) {
    const float u = std::fmod(-y, 5.0f);
    return std::min(u, 5.0f - u);
}

struct RoomHit {
    Vec3 p, n;
};

// Where a ray from inside the room meets the ceiling or a wall, with the surface's normal into the
// room; none when it meets the floor first or lands within `margin` of a cell edge or a corner.
std::optional<RoomHit> roomExit(const Vec3& o, const Vec3& d, float margin) {
    const float h = ROOM_W / 2;
    float best = 1e9f;
    RoomHit hit{};
    const auto consider = [&](float t, const Vec3& n) {
        if (t > 1e-4f && t < best) {
            best = t;
            hit = {along(o, d, t), n};
        }
    };
    if (d.y < 0) consider((-ROOM_H - o.y) / d.y, {0, 1, 0});
    if (d.y > 0) consider(-o.y / d.y, {0, -1, 0});
    if (d.x > 0) consider((h - o.x) / d.x, {-1, 0, 0});
    if (d.x < 0) consider((-h - o.x) / d.x, {1, 0, 0});
    if (d.z > 0) consider((h - o.z) / d.z, {0, 0, -1});
    if (d.z < 0) consider((-h - o.z) / d.z, {0, 0, 1});
    if (best > 1e8f || hit.n.y < 0) return std::nullopt;
    const Vec3& q = hit.p;
    const bool clear =
        hit.n.y != 0 ? fromCellEdge(q.x) >= margin && fromCellEdge(q.z) >= margin && std::fabs(q.x) <= h - margin &&
                           std::fabs(q.z) <= h - margin
                     : fromCellEdge(hit.n.x != 0 ? q.z : q.x) >= margin && fromHeightEdge(q.y) >= margin &&
                           -q.y <= ROOM_H - margin && std::fabs(hit.n.x != 0 ? q.z : q.x) <= h - margin;
    return clear ? std::optional<RoomHit>(hit) : std::nullopt;
}

// The slab's top on a half-unit grid, where the eye sees it uncovered: each point's colour is the
// room's at the point its mirrored ray reaches, when that ray meets no object and the point is clear
// of cell edges and shadow edges.
std::vector<Sample> mirrorSamples(int level, bool shadows) {
    const Camera cam = camera(R_EYE, R_TARGET);
    const Vec3 mirroredEye{R_EYE.x, 2 * SLAB_TOP - R_EYE.y, R_EYE.z};
    std::vector<Sample> out;
    for (float x = SLAB_X0 + 0.5f; x < SLAB_X1; x += 0.5f)
        for (float z = SLAB_Z0 + 0.5f; z < SLAB_Z1; z += 0.5f) {
            const Vec3 p{x, SLAB_TOP, z};
            const Vec3 toP{p.x - R_EYE.x, p.y - R_EYE.y, p.z - R_EYE.z};
            const std::optional<float> covered = hitObjects(R_EYE, normalised(toP), 0.5f, ALL_CLONES);
            if (covered && *covered < std::sqrt(dot(toP, toP))) continue;
            // The reflected ray leaves p as the ray from the mirrored eye through p goes on.
            const Vec3 d = normalised({p.x - mirroredEye.x, p.y - mirroredEye.y, p.z - mirroredEye.z});
            if (hitObjects(p, d, 0.5f, ALL_CLONES)) continue;
            const std::optional<RoomHit> q = roomExit(p, d, 0.8f);
            if (!q) continue;
            const std::optional<bool> shade = inLightShadow(q->p, shadowEdgeMargin(level), ALL_CLONES);
            if (!shade) continue;
            const Pixel at = project(cam, p);
            if (at.x < 2 || at.y < 2 || at.x >= FRAME_W - 2 || at.y >= FRAME_H - 2) continue;
            char what[96];
            std::snprintf(what, sizeof what, "slab (%.1f, %.1f) mirrors (%.1f, %.1f, %.1f)", x, z, q->p.x, q->p.y, q->p.z);
            // The image is read back from the reflection target through a filtered sampler: two
            // more levels of tolerance than the room's own points.
            Sample sample = roomPoint(what, at, q->p, q->n, shadows && *shade);
            sample.tolerance += 2;
            out.push_back(sample);
        }
    return out;
}

int whiteShare(const Frame& f) {
    int white = 0;
    for (size_t i = 0; i + 2 < f.rgb.size(); i += 3) white += f.rgb[i] == 255 && f.rgb[i + 1] == 255 && f.rgb[i + 2] == 255;
    return int(100.0 * white / (double(f.width) * f.height) + 0.5);
}

class SceneFeatures : public ::testing::TestWithParam<int> {
protected:
    int level() const { return GetParam(); }
    Frame play(const std::string& extra, const std::string& name) const {
        const std::string options = "--scene R --shadows 1 --level " + std::to_string(level()) + " " + extra;
        std::string log;
        Frame f = playScene(options, &log);
        EXPECT_FALSE(f.empty()) << options << ": " << log;
        keepFrame(f, "R_" + name + "_level" + std::to_string(level()));
        return f;
    }
};

}  // namespace

// The slab as a mirror, and with the water effect on, which changes nothing for a mirror of kind 0
// (the water draws are those of kind-2 surfaces).
TEST_P(SceneFeatures, TheMirrorShowsTheRoomMirroredAboutItsPlane) {
    const std::vector<Sample> samples = mirrorSamples(level(), true);
    EXPECT_GE(samples.size(), 60u);
    for (const std::string extra : {"--slab", "--slab --water"}) {
        const Frame f = play(extra, extra == "--slab" ? "mirror" : "water");
        if (f.empty()) continue;
        EXPECT_EQ(checkSamples(f, samples), "") << extra;
    }
}

// setGlow(g, 8): the frame takes 1.8 times the blurred glow frame on top of itself outside the
// spot of texture 1022, g setting only the blur's step ((1 / 48) / g). So the glow brightens the
// room whatever g is: most of the frame saturates for g = 4 and g = 64 alike, and no pixel turns
// darker than without the glow.
TEST_P(SceneFeatures, TheGlowAddsToTheFrameWhateverItsValue) {
    const Frame plain = play("", "plain");
    if (plain.empty()) return;
    const int plainWhite = whiteShare(plain);
    EXPECT_LT(plainWhite, 50);
    for (int g : {4, 64}) {
        const Frame f = play("--glow " + std::to_string(g), "glow" + std::to_string(g));
        if (f.empty()) continue;
        const int white = whiteShare(f);
        std::printf("level %d glow %d: %d %% white, %d %% without the glow\n", level(), g, white, plainWhite);
        EXPECT_GE(white, 80) << "glow " << g << "; without the glow " << plainWhite << " %";
        int darker = 0;
        for (size_t i = 0; i < f.rgb.size(); ++i) darker += f.rgb[i] + 4 < plain.rgb[i];
        EXPECT_EQ(darker, 0) << "glow " << g;
    }
}

// The fog: 20 layers of the white texture in blue (0, 0, 1) at alpha 0.15, at the view depths
// near + (far - near) x n / 20, n = 1 .. 20, each laid over what lies behind it. A room point of grey
// v at view depth D, behind k layers, keeps v x 0.85^k of itself and takes the rest in blue. Points
// within 0.4 of a layer's depth, of a cell edge or of a shadow edge are left out.
TEST_P(SceneFeatures, TheFogLayersCoverTheRoomByItsDepth) {
    const Frame f = play("--fog", "fog");
    if (f.empty()) return;
    const Camera cam = camera(R_EYE, R_TARGET);
    const Vec3 forward = normalised({R_TARGET.x - R_EYE.x, R_TARGET.y - R_EYE.y, R_TARGET.z - R_EYE.z});
    std::vector<Sample> samples;
    const auto add = [&](const std::string& what, const Vec3& p, const Vec3& n) {
        const Pixel at = project(cam, p);
        if (at.x < 2 || at.y < 2 || at.x >= FRAME_W - 2 || at.y >= FRAME_H - 2) return;
        const Vec3 d{p.x - R_EYE.x, p.y - R_EYE.y, p.z - R_EYE.z};
        if (dot(d, n) >= 0) return;
        const std::optional<float> covered = hitObjects(R_EYE, normalised(d), 0.5f, ALL_CLONES);
        if (covered && *covered < std::sqrt(dot(d, d))) return;
        const std::optional<bool> shade = inLightShadow(p, shadowEdgeMargin(level()), ALL_CLONES);
        if (!shade) return;
        const float depth = dot(d, forward);
        int k = 0;
        for (int layer = 1; layer <= 20; ++layer) {
            const float z = FOG_NEAR + (FOG_FAR - FOG_NEAR) * layer / 20.0f;
            if (std::fabs(depth - z) < 0.4f) return;
            k += z < depth;
        }
        const float keep = std::pow(0.85f, float(k));
        const auto fogged = [&](const Rgb& c) {
            const int v = int(std::lround(c.r * keep)), b = int(std::lround(c.b * keep + 255 * (1 - keep)));
            return Rgb{v, v, b};
        };
        Sample s = roomPoint(what, at, p, n, *shade);
        s.want = fogged(s.want);
        s.orWant = fogged(*s.orWant);
        s.tolerance += k / 2;  // each layer's blend rounds to 8 bits
        samples.push_back(s);
    };
    const float h = ROOM_W / 2;
    for (float u = -h + 2.5f; u < h; u += 5)
        for (float v = -h + 2.5f; v < h; v += 5) {
            add("floor (" + std::to_string(u) + ", " + std::to_string(v) + ")", {u, 0, v}, {0, -1, 0});
            add("ceiling (" + std::to_string(u) + ", " + std::to_string(v) + ")", {u, -ROOM_H, v}, {0, 1, 0});
        }
    for (float u = -h + 2.5f; u < h; u += 5)
        for (float y = -2.5f; y > -ROOM_H; y -= 5) {
            add("far wall (" + std::to_string(u) + ", " + std::to_string(y) + ")", {u, y, h}, {0, 0, -1});
            add("left wall (" + std::to_string(y) + ", " + std::to_string(u) + ")", {-h, y, u}, {1, 0, 0});
            add("right wall (" + std::to_string(y) + ", " + std::to_string(u) + ")", {h, y, u}, {-1, 0, 0});
        }
    EXPECT_GE(samples.size(), 40u);
    EXPECT_EQ(checkSamples(f, samples), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneFeatures, ::testing::Values(0, 2),
                         [](const auto& info) { return "level" + std::to_string(info.param); });
