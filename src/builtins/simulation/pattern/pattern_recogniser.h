#pragma once

// The stroke-pattern recogniser: a drawing of straight segments becomes a histogram of how many
// times random probe lines cross it, over eleven small rotations, independent of where the drawing
// lies and how large it is. Fingerprints are kept under keys 0..2047 with the value each stands for.
// The records are program-wide and survive restarts.

#include "foundation/maths/vec.h"

#include <cstdint>

inline constexpr int32_t PATTERN_KEYS = 2048;
inline constexpr int32_t PATTERN_SEGMENTS = 256;  // the working copy; longer drawings use their first 256
inline constexpr int32_t PATTERN_COUNTERS = 8;
inline constexpr float PATTERN_SAME_CROSSING = 0.006666667f;
// The score of a histogram without samples: no candidate.
inline constexpr float PATTERN_NO_SCORE = 100000.0f;

struct PatternHistogram {
    int16_t counters[PATTERN_COUNTERS];
};

struct PatternSegment {
    Vec3 start, end;
};

extern PatternHistogram patternHistograms[PATTERN_KEYS];
extern int16_t patternAffects[PATTERN_KEYS];
extern int32_t patternProbeCount;  // 2000
extern PatternSegment patternWorkSegments[PATTERN_SEGMENTS];
extern int32_t patternWorkCount;
extern const int32_t patternScoreWeights[PATTERN_COUNTERS];
// Read by the character matcher: the built-in shape set is built, the letter rule is on.
extern bool patternShapeSetReady;
extern bool patternLetterRuleOn;

// The crossing test of a segment A-B and a line P1-P2: neither may be of zero length, A and B lie
// strictly on opposite sides of P1-P2 and P1, P2 of A-B, and both parameters within [eps, 1 - eps]
// (eps the medium tolerance, read at each test). The crossing point goes to `at` (may be null).
bool patternSegmentsCross(const Vec3& a, const Vec3& b, const Vec3& p1, const Vec3& p2, Vec3* at);

// The segments normalised into the working copy: per axis to 0..1 (keepAspect false) or with the
// longer side 1 (true); the normalised extents into cx, cy. A drawing without extent on an axis it
// divides by gives coordinates that cross nothing.
void patternNormalise(const PatternSegment* segments, int32_t count, bool keepAspect, float* cx, float* cy);

// Fills the histogram from the first 256 segments with probeCount probe lines; the working copy keeps
// the normalised, unrotated drawing and its count.
void patternRecognize(PatternHistogram& histogram, const PatternSegment* segments, int32_t count, int32_t probeCount,
                      bool keepAspect);
// 1000 x sum of w[k] (|h[k] - H[k]| / S)^2 against key's histogram H, S the sample total of h; no
// samples: PATTERN_NO_SCORE. Key outside 0..2047: PATTERN_NO_SCORE.
float patternHistogramScore(const PatternHistogram& histogram, int32_t key);
