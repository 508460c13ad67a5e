/*
 * Reads handwriting by comparing groups of segments with the built-in alphabet. The alphabet's
 * descriptors are built on the first match, and again whenever the ready flag has been cleared. A
 * match cuts the drawing into symbols by pen lifts and horizontal gaps, describes each symbol as
 * the alphabet was described, and keeps the lowest-scoring candidate that passes the shape, class,
 * letter and axis tests. Text grows from left to right in drawing order, and the letter rule looks
 * back at what has been read so far.
 */
#include "builtins/simulation/pattern/pattern_matcher.h"

#include "builtins/simulation/pattern/pattern_alphabet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

PatternSymbolDescriptor patternSymbolDescriptors[PATTERN_KEYS] = {};

namespace {

constexpr float STROKE_GAP = 0.025f;
// Applied to both the group and the stroke, so a gap has to exceed 10 units to separate them.
constexpr float GROUP_MARGIN = 5.0f;
constexpr float AXIS_AGREEMENT = 0.666f;
// Stands in for the candidate at the first symbol so that the letter rule lets it through; it is
// not one of the alphabet's characters.
constexpr char FIRST_CHARACTER = '@';

// Consonant pairs found in words; the first letter comes before the second. Two pairs stand twice.
constexpr const char* LETTER_PAIRS[] = {
    "BL", "BB", "BR", "BS", "BL", "BV", "CQ", "CH", "CL", "CR", "CC", "CN", "CS", "FS", "LS", "DD", "DR", "DN", "DT", "ND",
    "SD", "LD", "RD", "FF", "FL", "FR", "GL", "GN", "GR", "GG", "KH", "KR", "LL", "LT", "LP", "MM", "MP", "MS", "MB", "NN",
    "NS", "NT", "NG", "NC", "NQ", "NK", "PP", "PL", "PS", "PT", "PD", "DS", "PR", "PH", "PN", "RR", "RC", "RS", "RM", "RN",
    "RT", "RV", "RD", "RG", "RH", "SS", "SP", "SH", "SC", "ST", "SM", "TT", "TS", "TR", "TL", "TH", "VN", "WH"};

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// strchr also finds the terminator, so without the test for 0 a missing previous letter would
// count as a vowel. Y is a vowel here and is absent from the consonants.
bool isVowel(char c) { return c != 0 && std::strchr("AEIOUY", upper(c)) != nullptr; }
bool isConsonant(char c) { return c != 0 && std::strchr("BCDFGHJKLMNPQRSTVWXZ", upper(c)) != nullptr; }

bool inPairList(char prev, char c) {
    const char p = upper(prev), q = upper(c);
    for (const char* pair : LETTER_PAIRS)
        if (pair[0] == p && pair[1] == q) return true;
    return false;
}

// Enabled symbol positions of a class word: [0, first) plus [second, third).
struct ClassMask {
    int32_t capitalsAndSmall;  // positions 0 .. this - 1
    int32_t digitsFrom, digitsTo;
};

// Positions run capitals 0..25, small letters 26..51, digits 52..61, then signs. AZ09 needs the
// second range because the small letters lie between its two parts. A null or unknown word enables
// nothing, and each symbol then reads as PATTERN_NO_MATCH.
ClassMask classMask(const char* word) {
    if (word == nullptr) return {0, 0, 0};
    if (std::strcmp(word, "AZ") == 0) return {26, 0, 0};
    if (std::strcmp(word, "AZ09") == 0) return {26, 52, 62};
    if (std::strcmp(word, "AZaz") == 0) return {52, 0, 0};
    if (std::strcmp(word, "AZaz09") == 0) return {62, 0, 0};
    if (std::strcmp(word, "full") == 0) return {PATTERN_SYMBOL_POSITIONS, 0, 0};
    return {0, 0, 0};
}

bool enabled(const ClassMask& m, int32_t position) {
    return position < m.capitalsAndSmall || (position >= m.digitsFrom && position < m.digitsTo);
}

struct Descriptor {
    Vec3 axis1, axis2;
    PatternHistogram histogram;
    PatternFeatures features;
};

// Used for the alphabet and for the drawing alike, with the same probe count and settings, which
// is what makes their descriptors comparable.
Descriptor describe(const PatternSegment* segments, int32_t count) {
    count = std::clamp(count, 0, PATTERN_SEGMENTS);
    Descriptor d;
    patternPrincipalAxes(segments, count, d.axis1, d.axis2);
    patternRecognize(d.histogram, segments, count, patternProbeCount, true);
    d.features = patternShapeFeatures(segments, count);
    return d;
}

float patternMatcherDot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

// Writes keys 0 to 948 (13 x 73 symbols) of patternHistograms, the array that also holds the
// script's fingerprints, so those stored under these keys are replaced.
void patternBuildShapeSet() {
    PatternSegment symbol[32];
    for (int32_t g = 0; g < PATTERN_SHAPE_SYMBOLS; ++g) {
        // The cap matches the size of the symbol buffer above.
        const int32_t first = patternShapeFirstSegment(g), count = std::min(patternShapeSegmentCounts[g], 32);
        for (int32_t i = 0; i < count; ++i) {
            const float* row = patternShapeSegments[first + i];
            symbol[i] = {{row[0], row[1], 0.0f}, {row[2], row[3], 0.0f}};
        }
        const Descriptor d = describe(symbol, count);
        patternSymbolDescriptors[g] = {d.axis1, d.axis2, d.features};
        patternHistograms[g] = d.histogram;
    }
    patternShapeSetReady = true;
}

std::vector<PatternGroup> patternSplitSymbols(const PatternSegment* segments, int32_t count) {
    count = std::max(count, 0);
    // Pen strokes: segment 1 never opens one; from segment 2 on, a start away from the last end does.
    std::vector<int32_t> strokeStarts{0};
    // Once the break limit is reached the scan stops and the remaining segments belong to the last
    // stroke.
    for (int32_t j = 2; j < count && int32_t(strokeStarts.size()) <= PATTERN_MAX_BREAKS; ++j) {
        const float dx = segments[j].start.x - segments[j - 1].end.x, dy = segments[j].start.y - segments[j - 1].end.y;
        // A jump of (0.03, 0) opens a stroke; one of (0.01, 0.02) is about 0.022 long and does
        // not.
        if (std::sqrt(dx * dx + dy * dy) > STROKE_GAP) strokeStarts.push_back(j);
    }
    std::vector<PatternGroup> groups;
    int32_t groupFirst = 0;
    float gMin = 10000.0f, gMax = -10000.0f;
    for (size_t s = 0; s < strokeStarts.size(); ++s) {
        const int32_t from = strokeStarts[s], to = s + 1 < strokeStarts.size() ? strokeStarts[s + 1] : count;
        float sMin = 10000.0f, sMax = -10000.0f;
        for (int32_t i = from; i < to; ++i)
            for (const Vec3* p : {&segments[i].start, &segments[i].end}) sMin = std::min(sMin, p->x), sMax = std::max(sMax, p->x);
        // Compares x extents only, on either side of the whole group. With gMax = 20, a stroke
        // starting at 31 is apart (25 < 26), one starting at 30 is not (25 < 25).
        const bool apart = gMax + GROUP_MARGIN < sMin - GROUP_MARGIN || gMin - GROUP_MARGIN > sMax + GROUP_MARGIN;
        // The inverted starting extents make the first stroke look apart, and from > groupFirst
        // keeps that from producing an empty group. At the group limit, later strokes join the
        // last group.
        if (apart && from > groupFirst && int32_t(groups.size()) + 1 < PATTERN_MAX_GROUPS) {
            groups.push_back({groupFirst, from});
            groupFirst = from;
            gMin = 10000.0f, gMax = -10000.0f;
        }
        gMin = std::min(gMin, sMin), gMax = std::max(gMax, sMax);
    }
    // There is always at least one group, and the groups cover 0..count without holes.
    groups.push_back({groupFirst, count});
    return groups;
}

bool patternIsPlausibleNextLetter(const std::string& text, char c) {
    if (!patternLetterRuleOn || c == FIRST_CHARACTER || isDigit(c)) return true;
    const char prev = text.empty() ? 0 : text.back();
    if (isDigit(prev)) return true;
    // After a letter, any mix with a vowel passes; what follows deals mainly with two consonants
    // in a row.
    if ((isConsonant(prev) && isVowel(c)) || (isVowel(prev) && isConsonant(c)) || (isVowel(prev) && isVowel(c)))
        return true;
    const bool lastResort = upper(c) == 'S';
    if (text.size() == 1) return inPairList(prev, c) || lastResort;
    const char prev2 = text.size() >= 2 ? text[text.size() - 2] : 0;
    if (isVowel(prev2)) return inPairList(prev, c) || lastResort;
    // After M or N a listed pair passes unless it doubles a letter: N, P, L is accepted through
    // PL, while N, T, T is refused although TT is listed.
    if (upper(prev2) == 'M' || upper(prev2) == 'N') return (inPairList(prev, c) && upper(prev) != upper(c)) || lastResort;
    return lastResort;
}

int32_t patternMatchAlphaNum(const PatternSegment* segments, int32_t count, const char* classWord, std::string& text) {
    if (!patternShapeSetReady) patternBuildShapeSet();
    text.clear();
    if (count <= 0) return 0;  // nothing drawn, nothing read
    const ClassMask mask = classMask(classWord);
    const std::vector<PatternGroup> groups = patternSplitSymbols(segments, count);
    for (size_t n = 0; n < groups.size(); ++n) {
        const Descriptor d = describe(segments + groups[n].first, groups[n].end - groups[n].first);
        char result = 0;
        float best = PATTERN_NO_SCORE;
        for (int32_t set = 0; set < PATTERN_SHAPE_SETS; ++set)
            for (int32_t position = 0; position < PATTERN_SYMBOL_POSITIONS; ++position) {
                const int32_t g = set * PATTERN_SYMBOL_POSITIONS + position;
                const PatternSymbolDescriptor& s = patternSymbolDescriptors[g];
                const char c = patternSymbolChars[position];
                // The integer comparisons come first and spare most of the work of scoring. The
                // stroke code must agree exactly, one of line and corner code must agree, and the
                // loop codes may differ by 1.
                if (s.features.strokeCode != d.features.strokeCode) continue;
                if (s.features.lineCode != d.features.lineCode && s.features.cornerCode != d.features.cornerCode) continue;
                if (std::abs(s.features.loopCode - d.features.loopCode) > 1) continue;
                if (!enabled(mask, position)) continue;
                if (!patternIsPlausibleNextLetter(text, n == 0 ? FIRST_CHARACTER : c)) continue;
                const float score = patternHistogramScore(d.histogram, g);
                if (!(score < best)) continue;
                // The dot products are signed, so an axis pointing the opposite way fails as well.
                if (!(patternMatcherDot(d.axis1, s.axis1) > AXIS_AGREEMENT && patternMatcherDot(d.axis2, s.axis2) > AXIS_AGREEMENT)) continue;
                result = c;
                // Dropping the fraction makes later candidates win by more than a fraction: after
                // 12.7 the mark is 12, so 12.3 is refused and 11.9 accepted. Near ties go to the
                // earlier set and position.
                best = std::trunc(score);
            }
        // A symbol without a candidate still adds a character, so text index n stays in step with
        // group n.
        text.push_back(result != 0 ? result : PATTERN_NO_MATCH);
    }
    return int32_t(static_cast<unsigned char>(text.back()));
}
