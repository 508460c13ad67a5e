// Render features in the lit room R. The mirror: a 16 x 0.2 x 12 world slab at (0, -0.1, -8) whose
// mirror plane is its top (y = -0.2, facing up). Where the slab is seen, the frame shows the room
// mirrored about that plane: the colour of the room point the eye's ray reaches after the plane
// reflects it, lit as the room is lit, and not the slab's own ambient draw.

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

// How far v lies from the nearest checker cell edge: cells of 5 units from the room's corners across
// the floor and ceiling, from the floor up the walls.
float fromCellEdge(float v) {
    const float u = std::fmod(v + ROOM_W / 2 + 100.0f, 5.0f);
    return std::min(u, 5.0f - u);
}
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

class SceneFeatures : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(SceneFeatures, TheMirrorShowsTheRoomMirroredAboutItsPlane) {
    const int level = GetParam();
    const std::string options = "--scene R --slab --shadows 1 --level " + std::to_string(level);
    std::string log;
    const Frame f = playScene(options, &log);
    ASSERT_FALSE(f.empty()) << log;
    keepFrame(f, "R_mirror_level" + std::to_string(level));
    const std::vector<Sample> samples = mirrorSamples(level, true);
    EXPECT_GE(samples.size(), 60u);
    EXPECT_EQ(checkSamples(f, samples), "") << options;
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneFeatures, ::testing::Values(0, 2),
                         [](const auto& info) { return "level" + std::to_string(info.param); });
