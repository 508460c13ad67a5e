/*
 * Describes a drawing by the main directions of its points and by four packed integer codes.
 * patternPrincipalAxes works on the raw points, while patternShapeFeatures first has
 * patternNormalise overwrite the shared working copy and then measures that, going back to the raw
 * extents for the tall bit alone. Loops, pen lifts and stroke ends depend on the order of the
 * segments, since neighbours in the array are taken as successive pieces of a stroke. Larger y
 * counts as lower throughout.
 */
#include "builtins/simulation/pattern/pattern_shapes.h"

#include "foundation/maths/eigen.h"
#include "foundation/maths/mat4.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float GAP = 0.3f;            // squared distance that ends a loop walk
// Loop box limits, in units of the drawing's longer side.
constexpr float LOOP_SMALLEST = 0.05f;
constexpr float LOOP_LARGEST = 0.75f;
// Dot product of unit directions: below -0.7 the stroke has turned by more than about 134 degrees.
constexpr float REVERSAL = -0.7f;
// At 0.7 or above in magnitude two segments lie within about 46 degrees of parallel, and their
// crossing is ignored.
constexpr float PARALLEL = 0.7f;
constexpr float MERGE = 0.05f;
constexpr float LIFT = 0.05f;

// A zero-length segment yields the zero vector, whose dot product with anything is 0, so it never
// counts as a reversal.
Vec3 unitDirection(const PatternSegment& s) {
    Vec3 d{s.end.x - s.start.x, s.end.y - s.start.y, s.end.z - s.start.z};
    const float l = vec3Length(d);
    return l > 0.0f ? Vec3{d.x / l, d.y / l, d.z / l} : Vec3{};
}

float patternShapesDot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 unit(const Vec3& v) {
    const float l = vec3Length(v);
    return l > 0.0f ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{};
}

}  // namespace

void patternPrincipalAxes(const PatternSegment* segments, int32_t count, Vec3& axis1, Vec3& axis2) {
    Mat4 V;
    // V starts as the identity, so an empty drawing falls through to the x and y axes.
    mat4Identity(V);
    if (count > 0) {
        // Each segment contributes two points, and a joint shared by two segments is therefore
        // weighted twice.
        const double n = 2.0 * double(count);
        double m[3] = {};
        for (int32_t i = 0; i < count; ++i)
            for (const Vec3* p : {&segments[i].start, &segments[i].end}) m[0] += p->x, m[1] += p->y, m[2] += p->z;
        for (double& c : m) c /= n;
        double C[3][3] = {};
        for (int32_t i = 0; i < count; ++i)
            for (const Vec3* p : {&segments[i].start, &segments[i].end}) {
                const double d[3] = {p->x - m[0], p->y - m[1], p->z - m[2]};
                for (int32_t a = 0; a < 3; ++a)
                    for (int32_t b = 0; b < 3; ++b) C[a][b] += d[a] * d[b];
            }
        Mat4 A;
        mat4Identity(A);
        for (int32_t a = 0; a < 3; ++a)
            for (int32_t b = 0; b < 3; ++b) A.m[4 * a + b] = float(C[a][b] / n);
        mat3JacobiEigen(V, A);
    }
    // The axes are read from the first two rows of V, four floats apart, the same layout in which
    // A is filled.
    axis1 = unit({V.m[0], V.m[1], V.m[2]});
    axis2 = unit({V.m[4], V.m[5], V.m[6]});
}

PatternFeatures patternShapeFeatures(const PatternSegment* input, int32_t count) {
    count = std::clamp(count, 0, PATTERN_SEGMENTS);
    float W1 = 0.0f, H1 = 0.0f;  // the normalised extents
    patternNormalise(input, count, true, &W1, &H1);
    const PatternSegment* s = patternWorkSegments;
    PatternFeatures out{};
    if (count == 0) return out;
    // The extents before normalising, for the tall bit.
    float minX = input[0].start.x, maxX = minX, minY = input[0].start.y, maxY = minY;
    for (int32_t i = 0; i < count; ++i)
        for (const Vec3* p : {&input[i].start, &input[i].end}) {
            minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
            minY = std::min(minY, p->y), maxY = std::max(maxY, p->y);
        }
    // A drawing without extent has no usable coordinates: its lines and regions are empty.
    if (!std::isfinite(W1) || !std::isfinite(H1)) W1 = H1 = 0.0f;

    // Test lines at 0.8 of the height and 0.4 of the width. With both extents set to 0 they shrink
    // to points, which cross nothing.
    const Vec3 h1{0.0f, 0.8f * H1, 0.0f}, h2{W1, 0.8f * H1, 0.0f};
    const Vec3 v1{0.4f * W1, 0.0f, 0.0f}, v2{0.4f * W1, H1, 0.0f};
    int32_t horizontal = 0, vertical = 0;
    for (int32_t i = 0; i < count; ++i) {
        horizontal += patternSegmentsCross(s[i].start, s[i].end, h1, h2, nullptr) ? 1 : 0;
        vertical += patternSegmentsCross(s[i].start, s[i].end, v1, v2, nullptr) ? 1 : 0;
    }
    // Two horizontal crossings and one vertical give 2 + 32 = 34.
    out.lineCode = horizontal + 32 * vertical;

    std::vector<uint8_t> used(size_t(count), 0);
    std::vector<Vec3> crossings;
    int32_t loops = 0, loopTop = 0, loopBottom = 0, selfCrossings = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i >= 1) {
            Vec3 lo{1000.0f, 1000.0f, 0.0f}, hi{-1000.0f, -1000.0f, 0.0f};
            const auto extend = [&](const PatternSegment& g) {
                for (const Vec3* p : {&g.start, &g.end}) {
                    lo.x = std::min(lo.x, p->x), lo.y = std::min(lo.y, p->y);
                    hi.x = std::max(hi.x, p->x), hi.y = std::max(hi.y, p->y);
                }
            };
            extend(s[i]);
            const Vec3 di = unitDirection(s[i]);
            // Walks back from segment i, growing the box over the segments passed. A large jump
            // between neighbours or a segment used by an earlier loop ends the walk.
            for (int32_t k = i - 1; k >= 0; --k) {
                const float gx = s[k].end.x - s[k + 1].start.x, gy = s[k].end.y - s[k + 1].start.y;
                if (used[size_t(k)] || gx * gx + gy * gy >= GAP) break;
                extend(s[k]);
                const float ex = hi.x - lo.x, ey = hi.y - lo.y;
                // A loop is recognised by a box of moderate size and a reversed direction; the
                // ends need not meet.
                if ((ex > LOOP_SMALLEST || ey > LOOP_SMALLEST) && ex < LOOP_LARGEST && ey < LOOP_LARGEST &&
                    patternShapesDot(di, unitDirection(s[k])) < REVERSAL) {
                    // Everything before i is spent, so the next loop can reach back no further
                    // than segment i.
                    for (int32_t u = 0; u < i; ++u) used[size_t(u)] = 1;
                    ++loops;
                    for (int32_t u = k; u < i; ++u)
                        for (const Vec3* p : {&s[u].start, &s[u].end}) {
                            if (p->y > 0.7f * H1) loopBottom = 1;
                            if (p->y < 0.3f * H1) loopTop = 1;
                        }
                    break;
                }
            }
        }
        const Vec3 di = unitDirection(s[i]);
        for (int32_t j = i + 1; j < count; ++j) {
            Vec3 x;
            // The crossing point on segment i: segment j is the probe.
            if (!patternSegmentsCross(s[j].start, s[j].end, s[i].start, s[i].end, &x)) continue;
            if (std::fabs(patternShapesDot(di, unitDirection(s[j]))) >= PARALLEL) continue;
            bool near = false;
            for (const Vec3& c : crossings) near = near || std::hypot(c.x - x.x, c.y - x.y) < MERGE;
            // Crossings close to a recorded one are merged, so a stroke passing through a joint
            // counts once.
            if (near || int32_t(crossings.size()) >= PATTERN_SELF_CROSSINGS) continue;
            crossings.push_back(x);
            ++selfCrossings;
        }
    }
    // One loop and two self-crossings give 18.
    out.loopCode = 16 * loops + selfCrossings;

    int32_t penLifts = 0;
    // Collects the start of each stroke, as separated by pen lifts, and the end of the last one.
    std::vector<Vec3> ends{s[0].start};
    for (int32_t k = 0; k + 1 < count; ++k)
        if (std::hypot(s[k].end.x - s[k + 1].start.x, s[k].end.y - s[k + 1].start.y) > LIFT) {
            ++penLifts;
            ends.push_back(s[k + 1].start);
        }
    ends.push_back(s[count - 1].end);
    for (const Vec3& p : ends) {
        const bool low = p.y > 0.83f * H1, high = p.y < 0.17f * H1;
        const bool left = p.x < 0.17f * W1, right = p.x > 0.83f * W1;
        if (low && left) out.cornerCode |= 1;
        if (high && left) out.cornerCode |= 2;
        if (high && right) out.cornerCode |= 4;
        if (low && right) out.cornerCode |= 8;
        if (p.y > 0.35f * H1 && p.y < 0.65f * H1 && right) out.cornerCode |= 16;
    }
    // Tall means the width is under three quarters of the height: 2 wide and 4 high sets the bit,
    // as 3 > 2.
    if (0.75f * (maxY - minY) > maxX - minX) out.cornerCode |= 32;
    out.strokeCode = 256 * loopTop + 16 * loopBottom + penLifts;
    return out;
}
