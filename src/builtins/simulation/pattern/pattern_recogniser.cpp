/*
 * Measures a drawing by how often straight probe lines cross it and scores the result against
 * stored histograms. patternRecognize has patternNormalise fill the shared working copy, turns
 * that copy through small angles, and counts the distinct crossings patternSegmentsCross finds for
 * each probe. patternHistogramScore then compares such a histogram with the one stored under a
 * key, where lower is closer. The working copy is a single program-wide buffer, so its content
 * lasts only until the next normalisation.
 */
#include "builtins/simulation/pattern/pattern_recogniser.h"

#include "script/run/run_stop.h"

#include "foundation/maths/table_random.h"
#include "mesh/tolerances.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

PatternHistogram patternHistograms[PATTERN_KEYS] = {};
int16_t patternAffects[PATTERN_KEYS] = {};
int32_t patternProbeCount = 2000;
PatternSegment patternWorkSegments[PATTERN_SEGMENTS] = {};
int32_t patternWorkCount = 0;
// Indexed by the number of crossings: the same difference costs 32 times as much in slot 6 as in
// slot 2.
const int32_t patternScoreWeights[PATTERN_COUNTERS] = {3, 2, 1, 4, 8, 16, 32, 1};
bool patternShapeSetReady = false;
bool patternLetterRuleOn = true;

namespace {

constexpr int32_t ROTATIONS = 11;
constexpr float DEGREE = 0.017453294f;

// A remainder of 0 gives -0.5 and 9999 gives 1.4998, so probe ends may lie outside the normalised
// drawing and a line can pass right through it.
float probeValue(int32_t index) { return float(tableRandomAt(index) % 10000) * 0.0002f - 0.5f; }

}  // namespace

bool patternSegmentsCross(const Vec3& a, const Vec3& b, const Vec3& p1, const Vec3& p2, Vec3* at) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    // The tests are written negated so that NaN coordinates, left by a drawing without extent,
    // fail them as well.
    if (!(ex * ex + ey * ey > 0.0f)) return false;
    const float dx = p2.x - p1.x, dy = p2.y - p1.y;
    const float fA = -dy * (a.x - p1.x) + dx * (a.y - p1.y);
    const float fB = -dy * (b.x - p1.x) + dx * (b.y - p1.y);
    // A zero-length probe makes both side values 0 and ends here.
    if (!(fA * fB < 0.0f)) return false;
    const float eps = tolMedium();
    // The side values change linearly along the segment, so their ratio places the crossing: fA =
    // 1 and fB = -3 give tS = 0.25.
    const float tS = fA / (fA - fB);
    if (!(tS >= eps && tS <= 1.0f - eps)) return false;
    const float g1 = -ey * (p1.x - a.x) + ex * (p1.y - a.y);
    const float g2 = -ey * (p2.x - a.x) + ex * (p2.y - a.y);
    if (!(g1 * g2 < 0.0f)) return false;
    const float tP = g1 / (g1 - g2);
    if (!(tP >= eps && tP <= 1.0f - eps)) return false;
    if (at != nullptr) *at = Vec3{p1.x + tP * dx, p1.y + tP * dy, 0.0f};
    return true;
}

void patternNormalise(const PatternSegment* segments, int32_t count, bool keepAspect, float* cx, float* cy) {
    count = std::clamp(count, 0, PATTERN_SEGMENTS);
    float minX = FLT_MAX, maxX = -FLT_MAX, minY = FLT_MAX, maxY = -FLT_MAX;
    for (int32_t i = 0; i < count; ++i)
        for (const Vec3* p : {&segments[i].start, &segments[i].end}) {
            minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
            minY = std::min(minY, p->y), maxY = std::max(maxY, p->y);
        }
    const float W = maxX - minX, H = maxY - minY;
    float sx, sy;
    if (keepAspect) {
        // One scale for both axes: a drawing 4 wide and 2 high gets 0.25, so cx = 1 and cy = 0.5.
        sx = sy = 1.0f / std::max(W, H);
        *cx = W * sx;
        *cy = H * sy;
    } else {
        sx = 1.0f / W;
        sy = 1.0f / H;
        *cx = *cy = 1.0f;
    }
    for (int32_t i = 0; i < count; ++i) {
        const PatternSegment& s = segments[i];
        patternWorkSegments[i] = {{(s.start.x - minX) * sx, (s.start.y - minY) * sy, s.start.z},
                                  {(s.end.x - minX) * sx, (s.end.y - minY) * sy, s.end.z}};
    }
}

void patternRecognize(PatternHistogram& histogram, const PatternSegment* segments, int32_t count, int32_t probeCount,
                      bool keepAspect) {
    histogram = PatternHistogram{};
    count = std::clamp(count, 0, PATTERN_SEGMENTS);
    patternWorkCount = count;
    float cx = 1.0f, cy = 1.0f;
    patternNormalise(segments, count, keepAspect, &cx, &cy);
    const Vec3 centre{cx * 0.5f, cy * 0.5f, 0.0f};
    // The turned copies are made once, before the probes, so the trigonometry is not repeated for
    // each line.
    std::vector<PatternSegment> rotated(size_t(ROTATIONS) * size_t(count));
    for (int32_t k = 0; k < ROTATIONS; ++k) {
        const float angle = float(k - 5) * DEGREE, c = std::cos(angle), s = std::sin(angle);
        const auto turn = [&](const Vec3& p) {
            const float dx = p.x - centre.x, dy = p.y - centre.y;
            return Vec3{centre.x + dx * c - dy * s, centre.y + dy * c + dx * s, 0.0f};
        };
        for (int32_t j = 0; j < count; ++j)
            rotated[size_t(k) * size_t(count) + size_t(j)] = {turn(patternWorkSegments[j].start), turn(patternWorkSegments[j].end)};
    }
    for (int64_t p = 0; p < int64_t(probeCount); ++p) {
        // The probe count is the script's: a stopped run ends the count here (the histogram is partial).
        if ((p & 1023) == 0 && scriptWorkMustStop()) return;
        // Four table values make one probe. The 64-bit p keeps p * 4 from overflowing before the
        // wrap.
        const int32_t base = int32_t((p * 4) % TABLE_RANDOM_SIZE);
        const Vec3 p1{probeValue(base) * cx, probeValue(base + 1) * cy, 0.0f};
        const Vec3 p2{probeValue(base + 2) * cx, probeValue(base + 3) * cy, 0.0f};
        for (int32_t k = 0; k < ROTATIONS; ++k) {
            Vec3 found[PATTERN_COUNTERS];
            int32_t m = 0;
            for (int32_t j = 0; j < count && m < PATTERN_COUNTERS; ++j) {
                const PatternSegment& seg = rotated[size_t(k) * size_t(count) + size_t(j)];
                Vec3 x;
                if (!patternSegmentsCross(seg.start, seg.end, p1, p2, &x)) continue;
                bool same = false;
                // Segments meeting near one point would otherwise count one crossing of the
                // drawing twice.
                for (int32_t q = 0; q < m && !same; ++q)
                    same = std::hypot(found[q].x - x.x, found[q].y - x.y) < PATTERN_SAME_CROSSING;
                if (!same) found[m++] = x;
            }
            // A probe with 8 distinct crossings has no slot and is dropped. With 2000 probes a
            // slot reaches at most 22000, within int16_t.
            if (m < PATTERN_COUNTERS) histogram.counters[m] = int16_t(uint16_t(histogram.counters[m]) + 1u);
        }
    }
}

float patternHistogramScore(const PatternHistogram& h, int32_t key) {
    if (key < 0 || key >= PATTERN_KEYS) return PATTERN_NO_SCORE;
    const PatternHistogram& H = patternHistograms[key];
    float S = 0.0f;
    for (int16_t c : h.counters) S += float(c);
    if (S == 0.0f) return PATTERN_NO_SCORE;
    float sum = 0.0f;
    for (int32_t k = 0; k < PATTERN_COUNTERS; ++k) {
        // Both histograms are divided by the sample total of h, so they compare fairly only when
        // made with equal probe counts. With S = 22000, a difference of 2200 in slot 0 gives d =
        // 0.1 and adds 30 to the score.
        const float d = std::fabs(float(h.counters[k]) - float(H.counters[k])) / S;
        sum += float(patternScoreWeights[k]) * d * d;
    }
    return 1000.0f * sum;
}
