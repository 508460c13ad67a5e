/*
 * Takes 3D points to the screen on the CPU and draws lines and circles there, with shifted copies
 * around the main stroke as a halo. Points go to view space first, because the test for being in
 * front of the camera needs the view depth, and only then through the projection and the screen
 * map. The pick circle also compares the mouse with its projected centre, so one call both draws
 * and reports a hit.
 */
#include "render/drawing/projected_lines.h"

#include "device/draw/line_batches.h"
#include "device/render_device.h"
#include "player/window/input_state.h"
#include "render/drawing/draw_device.h"

#include <cmath>

namespace {

constexpr float STANDARD_EPSILON = 1e-5f;  // the halo's depth offset behind the main line
constexpr double TWO_PI = 6.28318530717958647692;

void toScreen(const RenderDevice& device, float q[4]) {
    projectStage(q, device.mainProjection);
    projectStage(q, device.screenMap);
}

// In front of the camera: a view depth above 0 (NaN is not).
bool inFront(const Vec3& view) { return view.z > 0.0f; }

// The segment count of a circle of screen radius rs: 16 + trunc(32 sqrt(rs / width)), at most 32;
// 0 (none) when that is not a positive number (a negative radius).
int32_t circleSegments(float rs, int32_t width) {
    // A radius of 10 on a width of 640 gives t = 4 and so 20 segments.
    const float t = 32.0f * std::sqrt(rs / float(width));
    if (!(t >= 0.0f)) return 0;
    // Tested before the cast, so a huge or infinite t never reaches the conversion to int32_t.
    if (t >= float(PICK_CIRCLE_MAX_SEGMENTS - 16)) return PICK_CIRCLE_MAX_SEGMENTS;
    return 16 + int32_t(t);
}

}  // namespace

// Multiplies q as a row vector by m and divides by the resulting w, leaving w at 1 so that stages
// can be chained. The separate out array is needed because every component reads all four old
// values.
void projectStage(float q[4], const Mat4& m) {
    float out[4];
    for (int32_t c = 0; c < 4; ++c) out[c] = q[0] * m.m[c] + q[1] * m.m[4 + c] + q[2] * m.m[8 + c] + q[3] * m.m[12 + c];
    q[0] = out[0] / out[3];
    q[1] = out[1] / out[3];
    q[2] = out[2] / out[3];
    q[3] = 1.0f;
}

Vec3 projectToView(const RenderDevice& device, const Vec3& p) {
    float q[4] = {p.x, p.y, p.z, 1.0f};
    projectStage(q, device.objectMatrix);
    projectStage(q, device.cameraView);
    return Vec3{q[0], q[1], q[2]};
}

Vec3 projectToScreen(const RenderDevice& device, const Vec3& p) {
    const Vec3 v = projectToView(device, p);
    float q[4] = {v.x, v.y, v.z, 1.0f};
    toScreen(device, q);
    return Vec3{q[0], q[1], q[2]};
}

void drawProjectedLine(const Vec3& a, const Vec3& b, float red, float green, float blue) {
    RenderDevice& device = drawDevice();
    const Vec3 va = projectToView(device, a);
    // A line with either end at or behind the camera is dropped whole; it is not clipped.
    if (!inFront(va)) return;
    const Vec3 vb = projectToView(device, b);
    if (!inFront(vb)) return;
    float p[4] = {va.x, va.y, va.z, 1.0f}, q[4] = {vb.x, vb.y, vb.z, 1.0f};
    toScreen(device, p);
    toScreen(device, q);
    // The halo has half the line's colour, so yellow (1, 1, 0) gets (0.5, 0.5, 0), in four copies
    // shifted by one unit in x or y.
    const float e = STANDARD_EPSILON, hr = red / 2, hg = green / 2, hb = blue / 2;
    static constexpr float shifts[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : shifts)
        devLine2dDepth(device, p[0] + s[0], p[1] + s[1], p[2] + e, 1.0f, q[0] + s[0], q[1] + s[1], q[2] + e, 1.0f, hr,
                       hg, hb);
    devLine2dDepth(device, p[0], p[1], p[2], 1.0f, q[0], q[1], q[2], 1.0f, red, green, blue);
}

float drawScreenPickCircle(const Vec3& p, float radius, float red, float green, float blue, float depthPull) {
    RenderDevice& device = drawDevice();
    const Vec3 v = projectToView(device, p);
    if (!inFront(v)) return PICK_MISSED;
    float centre[4] = {v.x, v.y, v.z, 1.0f};
    toScreen(device, centre);
    const float X = centre[0], Y = centre[1];
    // The depth is above 0 here, so the division holds. Radius 0.3, focal 800 and depth 4 give a
    // screen radius of 60.
    const float rs = radius * device.focal / v.z;
    float result = PICK_MISSED;
    const float dx = X - float(inputState.mouseX), dy = Y - float(inputState.mouseY);
    // Reports the true view depth, without the pull applied below. The comparison is strict, so a
    // mouse exactly on the rim misses.
    if (std::sqrt(dx * dx + dy * dy) < rs) result = v.z;
    // Only the depth is taken from the pulled point; X and Y stay those of the real centre, so the
    // pull does not shift the circle on screen.
    float pulled[4] = {v.x, v.y, v.z - depthPull, 1.0f};
    toScreen(device, pulled);
    const float Z = pulled[2];

    const int32_t n = circleSegments(rs, device.width);
    if (n <= 0) return result;
    // The rim points once: both passes run over the same segments.
    float rx[PICK_CIRCLE_MAX_SEGMENTS + 1], ry[PICK_CIRCLE_MAX_SEGMENTS + 1];
    // Runs to n inclusive: the last point repeats the first, so segment k to k + 1 closes the
    // circle without wrapping the index.
    for (int32_t k = 0; k <= n; ++k) {
        const double angle = TWO_PI * k / n;
        rx[k] = X + rs * float(std::cos(angle));
        ry[k] = Y + rs * float(std::sin(angle));
    }
    static constexpr float shifts[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // The whole black halo is submitted before any coloured segment, so no halo piece follows a
    // neighbour's coloured stroke.
    for (int32_t k = 0; k < n; ++k)
        for (const auto& s : shifts)
            devLine2dDepth(device, rx[k] + s[0], ry[k] + s[1], Z + STANDARD_EPSILON, 1.0f, rx[k + 1] + s[0],
                           ry[k + 1] + s[1], Z, 1.0f, 0, 0, 0);
    for (int32_t k = 0; k < n; ++k)
        devLine2dDepth(device, rx[k], ry[k], Z, 1.0f, rx[k + 1], ry[k + 1], Z, 1.0f, red, green, blue);
    return result;
}

void drawGlowLine2d(float x1, float y1, float x2, float y2) {
    RenderDevice& device = drawDevice();
    // Submitted from the outside in: blue at 2 units above and below, cyan at 1, and the white
    // centre last.
    devLine2d(device, x1 + 2, y1 - 2, x2 - 2, y2 - 2, 0, 0, 1);
    devLine2d(device, x1 + 2, y1 + 2, x2 - 2, y2 + 2, 0, 0, 1);
    devLine2d(device, x1 + 1, y1 - 1, x2 - 1, y2 - 1, 0, 1, 1);
    devLine2d(device, x1 + 1, y1 + 1, x2 - 1, y2 + 1, 0, 1, 1);
    devLine2d(device, x1, y1, x2, y2, 1, 1, 1);
}
