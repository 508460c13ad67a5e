// The stroke-pattern recogniser, the shape descriptors, the pattern built-ins over a script's two
// vector arrays, the header files and the built-in digit drawings.

#include "apps/player_setup.h"
#include "builtins/simulation/pattern/pattern_digits.h"
#include "builtins/simulation/pattern/pattern_headers.h"
#include "builtins/simulation/pattern/pattern_recogniser.h"
#include "builtins/simulation/pattern/pattern_shapes.h"
#include "host/main_program.h"
#include "player/data_folders.h"
#include "script/script_records.h"
#include "../host/builtin_call_args.h"
#include "sim_stroke_arrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Segs = std::vector<PatternSegment>;

// A polyline as segments.
Segs polyline(std::initializer_list<std::pair<float, float>> points) {
    Segs out;
    const std::vector<std::pair<float, float>> p(points);
    // Testing i + 1 keeps an empty list safe from the unsigned wrap that size() - 1 would bring.
    // Five points give four segments, while one point or none gives an empty drawing.
    for (size_t i = 0; i + 1 < p.size(); ++i) out.push_back({{p[i].first, p[i].second, 0}, {p[i + 1].first, p[i + 1].second, 0}});
    return out;
}

// Scales about the origin first and then shifts, so x = 0.5 with sx = 4 and dx = 300 becomes 302.
// The z of both ends is set to 0, not carried over.
Segs mapped(const Segs& s, float sx, float sy, float dx, float dy) {
    Segs out = s;
    for (PatternSegment& g : out)
        for (Vec3* p : {&g.start, &g.end}) *p = {p->x * sx + dx, p->y * sy + dy, 0};
    return out;
}

// Besides returning the fingerprint, a call changes the recogniser's global working copy, whose
// patternWorkCount is read by the first test below.
PatternHistogram recognise(const Segs& s, bool keepAspect, int32_t probes = 400) {
    PatternHistogram h;
    patternRecognize(h, s.data(), int32_t(s.size()), probes, keepAspect);
    return h;
}

// Sum of absolute counter differences. A sample that moves from one counter to another is counted
// twice, once where it is missing and once where it is added.
int32_t difference(const PatternHistogram& a, const PatternHistogram& b) {
    int32_t d = 0;
    for (int32_t k = 0; k < PATTERN_COUNTERS; ++k) d += std::abs(a.counters[k] - b.counters[k]);
    return d;
}

// Five points, four segments. The last stroke runs back across the first two, so probes can meet
// the drawing at several points. Its box is exactly 1 x 1.
const Segs ZIGZAG = polyline({{0, 0}, {1, 0.3f}, {0.2f, 0.6f}, {0.9f, 1}, {0.5f, 0.1f}});

}  // namespace

TEST(SimStrokes, FingerprintsDoNotDependOnPlaceAndSize) {
    const PatternHistogram h = recognise(ZIGZAG, true);
    // Moved and scaled by a power of two: the normalised drawing is the same to the bit.
    EXPECT_EQ(difference(h, recognise(mapped(ZIGZAG, 4, 4, 300, -20), true)), 0);
    // Stretched along one axis, per-axis normalisation gives it back (rounding may move a sample).
    const PatternHistogram p = recognise(ZIGZAG, false);
    // With 2 per moved sample, a limit of 8 tolerates four of the 4400 samples landing in a
    // neighbouring counter.
    EXPECT_LE(difference(p, recognise(mapped(ZIGZAG, 3.3f, 0.7f, 10, 5), false)), 8);
    int32_t total = 0;
    for (int16_t c : h.counters) total += c;
    // Each of the 400 probes contributes 11 samples, and the counters together account for all of
    // them, whatever the number of crossings.
    EXPECT_EQ(total, 400 * 11);
    // Reads what the latest recognise call left behind. The stretched copy has the same four
    // segments as ZIGZAG.
    EXPECT_EQ(patternWorkCount, int32_t(ZIGZAG.size()));
}

TEST(SimStrokes, SharedEndsAndNearCrossingsCountOnce) {
    // A line through the common end of two segments crosses neither.
    const Vec3 a{0, 0, 0}, b{1, 1, 0}, c{2, 0, 0};
    // The line x + y = 2 passes exactly through b = (1, 1). A hit on an end does not count, so
    // neither neighbour reports it. The last argument may be null when the crossing point is not
    // wanted.
    EXPECT_FALSE(patternSegmentsCross(a, b, {0.5f, 1.5f, 0}, {1.5f, 0.5f, 0}, nullptr));
    EXPECT_FALSE(patternSegmentsCross(b, c, {0.5f, 1.5f, 0}, {1.5f, 0.5f, 0}, nullptr));
    Vec3 x;
    ASSERT_TRUE(patternSegmentsCross(a, b, {0, 1, 0}, {1, 0, 0}, &x));
    EXPECT_FLOAT_EQ(x.x, 0.5f);
    // A stroke drawn back over itself crosses every probe at one point: the same fingerprint.
    const Segs once = polyline({{0, 0}, {1, 1}});
    const Segs back = polyline({{0, 0}, {1, 1}, {0, 0}});
    EXPECT_EQ(difference(recognise(once, true), recognise(back, true)), 0);
}

TEST(SimStrokes, CollinearDrawingsNoProbesAndSelfScores) {
    const PatternHistogram line = recognise(polyline({{0, 0}, {0.3f, 0.3f}, {0.7f, 0.7f}, {1, 1}}), true);
    // A probe can meet a straight drawing at one point at most, even where the inner joints at 0.3
    // and 0.7 lie, so everything from counter 2 up has to stay 0.
    for (int32_t k = 2; k < PATTERN_COUNTERS; ++k) EXPECT_EQ(line.counters[k], 0) << k;
    EXPECT_GT(line.counters[1], 0);
    const PatternHistogram none = recognise(ZIGZAG, false, 0);
    for (int16_t c : none.counters) EXPECT_EQ(c, 0);
    // Stored straight into the table, so the scoring is tested without a script program or bound
    // arrays.
    patternHistograms[9] = recognise(ZIGZAG, false);
    EXPECT_EQ(patternHistogramScore(patternHistograms[9], 9), 0.0f);
    EXPECT_GT(patternHistogramScore(recognise(polyline({{0, 0}, {1, 1}}), false), 9), 0.0f);
    // A fingerprint without samples gets the special no-score value, so it cannot pass for a
    // perfect match of 0.
    EXPECT_EQ(patternHistogramScore(none, 9), PATTERN_NO_SCORE);
}

namespace {

PatternFeatures codes(const Segs& s) { return patternShapeFeatures(s.data(), int32_t(s.size())); }

}  // namespace

TEST(SimShapeCodes, LinesDiagonalsAndCrossings) {
    PatternFeatures f = codes(polyline({{0, 0}, {1, 0}}));
    // Or-ing the codes checks in one comparison that every one of them is 0.
    EXPECT_EQ(f.strokeCode | f.lineCode | f.cornerCode | f.loopCode, 0);
    f = codes(polyline({{0, 0}, {0, 1}}));
    EXPECT_EQ(f.strokeCode | f.lineCode | f.loopCode, 0);
    EXPECT_EQ(f.cornerCode, 32);
    Segs cross = polyline({{0, 0}, {1, 1}});
    cross.push_back({{1, 0, 0}, {0, 1, 0}});
    f = codes(cross);
    EXPECT_EQ(f.strokeCode, 1);
    EXPECT_EQ(f.loopCode, 1);
    EXPECT_EQ(f.lineCode, 66);
    EXPECT_EQ(f.cornerCode, 7);
    // A shallow crossing (|dot| 0.835) adds none.
    Segs shallow = polyline({{0, 0}, {1, 0.3f}});
    // The directions (1, 0.3) and (1, -0.3) give (1 - 0.09) / 1.09 = 0.835, where the
    // perpendicular cross above gives 0.
    shallow.push_back({{0, 0.3f, 0}, {1, 0, 0}});
    EXPECT_EQ(codes(shallow).loopCode, 0);
    // Two crossings on the horizontal 0.02 apart count once, 0.1 apart twice.
    for (auto [second, expected] : {std::pair{0.52f, 1}, {0.6f, 2}}) {
        // The two verticals are parallel and do not cross each other, so the count comes from the
        // horizontal alone.
        Segs three = polyline({{0, 0.5f}, {1, 0.5f}});
        three.push_back({{0.5f, 0, 0}, {0.5f, 1, 0}});
        three.push_back({{second, 0, 0}, {second, 1, 0}});
        EXPECT_EQ(codes(three).loopCode, expected) << second;
    }
}

TEST(SimShapeCodes, SpikesLoopInsideTheBoxRingsDoNot) {
    for (auto [reach, loops] : {std::pair{0.74f, 1}, {0.76f, 0}}) {
        Segs s = polyline({{0, 0}, {0, 1}, {reach, 1}, {0, 1}});
        // This separate stroke at x = 1 holds the box width at 1, which makes reach a fraction of
        // the width. Without it the spike itself would set the width and both cases would look
        // alike.
        s.push_back({{1, 0, 0}, {1, 0.5f, 0}});
        // Dividing by 16 drops the low four bits, where the crossing counts of the previous test
        // showed up, and leaves the loop part.
        EXPECT_EQ(codes(s).loopCode / 16, loops) << reach;
    }
    EXPECT_EQ(codes(polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})).loopCode / 16, 0);
    Vec3 axis1, axis2;
    const Segs diagonal = polyline({{0, 0}, {1, 1}});
    patternPrincipalAxes(diagonal.data(), 1, axis1, axis2);
    // One axis along the stroke, the other across it (the rows are not sorted by eigenvalue).
    const float along = std::max(std::fabs(axis1.x + axis1.y), std::fabs(axis2.x + axis2.y)) / std::sqrt(2.0f);
    // (x + y) / sqrt(2) is the projection on the diagonal. The absolute value accepts an axis
    // pointing either way, and the maximum accepts either order of the two.
    EXPECT_NEAR(along, 1.0f, 1e-5f);
    EXPECT_NEAR(axis1.x * axis2.x + axis1.y * axis2.y, 0.0f, 1e-5f);
    EXPECT_NEAR(axis1.z, 0.0f, 1e-6f);
    // Without segments there is no direction to find, and the result falls back to the x and y
    // unit axes.
    patternPrincipalAxes(diagonal.data(), 0, axis1, axis2);
    EXPECT_EQ(axis1.x, 1.0f);
    EXPECT_EQ(axis2.y, 1.0f);
}

namespace {

// The main program with two global vector arrays bound as the stroke arrays.
class SimPatternBuiltins : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(playerStaticSetup());
        // The process id in the name keeps test processes running at the same time out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() / ("pattern_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The folder path and the probe count are globals shared with other tests, so both are
        // saved before being overwritten and TearDown puts them back.
        std::memcpy(keptFolder, dataFolders.programFilesFolder, sizeof keptFolder);
        std::snprintf(dataFolders.programFilesFolder, sizeof dataFolders.programFilesFolder, "%s", folder.c_str());
        keptProbes = patternProbeCount;
        patternProbeCount = 400;
    }
    void TearDown() override {
        dropMainProgram();
        mainProgramText.clear();
        std::filesystem::remove_all(folder);
        std::memcpy(dataFolders.programFilesFolder, keptFolder, sizeof keptFolder);
        patternProbeCount = keptProbes;
    }
    // The two pointers lead into the globals of the compiled program, so they must be fetched
    // again by another bind after the program is dropped or recompiled.
    void bind() {
        arrays.bind(32);
        starts = arrays.starts;
        ends = arrays.ends;
    }
    void draw(const Segs& s) { arrays.draw(s); }
    static int32_t call(const char* declaration, BuiltinArgs args) { return callPatternRow(declaration, args); }
    // A result of 0 has two meanings: the drawing matches the key exactly, or no arrays are bound.
    // A test that expects 0 needs another check to tell them apart.
    static int32_t compare(int32_t key, int32_t nb) {
        return call("int patternCompare(int num,int nb)", BuiltinArgs().i(0, key).i(1, nb));
    }
    // Binary mode keeps tabs and line ends as written for the byte comparison. A file that does
    // not exist reads as empty text.
    std::string file(const char* name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder;
    char keptFolder[sizeof dataFolders.programFilesFolder];
    int32_t keptProbes = 0;
    StrokeArrays arrays;
    ScriptVariable* starts = nullptr;
    ScriptVariable* ends = nullptr;
};

}  // namespace

TEST_F(SimPatternBuiltins, KeysScoresAndAffects) {
    // Starts from no program, so bindings left from earlier cannot answer the first comparison.
    dropMainProgram();
    EXPECT_EQ(compare(3, 4), 0);  // nothing bound
    bind();
    draw(ZIGZAG);
    EXPECT_EQ(call("int patternCalculate(int num,int nb)", BuiltinArgs().i(0, 3).i(1, 4)), 0);
    EXPECT_EQ(compare(3, 4), 0);
    // Taking just two of the four segments changes the fingerprint. The positive score shows that
    // the 0 above was a real match and not the answer for unbound arrays.
    EXPECT_GT(compare(3, 2), 0);
    EXPECT_EQ(compare(2048, 4), -1);
    char text[64] = {};
    call("int patternGet(int num,char *s)", BuiltinArgs().i(0, 3).text(1, text, sizeof text));
    const int16_t* c = patternHistograms[3].counters;
    // The text is the first five counters with single spaces between them and none at the end.
    EXPECT_EQ(std::string(text), std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + " " +
                                     std::to_string(c[3]) + " " + std::to_string(c[4]));
    call("int patternSetAffect(int n,int val)", BuiltinArgs().i(0, 5).i(1, 70000));
    // Values are kept in 16 bits: 70000 - 65536 = 4464. The -1 below survives unchanged, so they
    // are signed.
    EXPECT_EQ(call("int patternGetAffect(int n)", BuiltinArgs().i(0, 5)), 4464);
    call("int patternSetAffect(int n,int val)", BuiltinArgs().i(0, 5).i(1, -1));
    EXPECT_EQ(call("int patternGetAffect(int n)", BuiltinArgs().i(0, 5)), -1);
    EXPECT_EQ(call("int patternSetAffect(int n,int val)", BuiltinArgs().i(0, -1).i(1, 1)), -1);
    // Three segments through one point: three crossing pairs.
    draw({{{0, 0.5f, 0}, {1, 0.5f, 0}}, {{0.5f, 0, 0}, {0.5f, 1, 0}}, {{0, 0, 0}, {1, 1, 0}}});
    // draw zeroes the other 29 entries of both arrays, so the larger request below adds just
    // zero-length segments at the origin and the count stays 3.
    EXPECT_EQ(call("int patternHasIntersections(int nb)", BuiltinArgs().i(0, 3)), 3);
    EXPECT_EQ(call("int patternHasIntersections(int nb)", BuiltinArgs().i(0, 0)), 0);
    // More segments than the arrays hold: the arrays' 32.
    EXPECT_EQ(call("int patternHasIntersections(int nb)", BuiltinArgs().i(0, 100000)), 3);
    // Raised by hand so that the check below passes only if patternSetting lowers it.
    patternShapeSetReady = true;
    call("int patternSetting(int val)", BuiltinArgs().i(0, 400));
    EXPECT_FALSE(patternShapeSetReady);
    // Compiling again drops the bindings.
    ASSERT_TRUE(compileMainProgram(1));
    EXPECT_EQ(compare(3, 4), 0);
}

TEST_F(SimPatternBuiltins, HeaderFilesAreWrittenAndReadBack) {
    bind();
    draw(polyline({{10, 20}, {30, 20}, {30, 60}}));
    for (int32_t k = 0; k < 2; ++k)
        EXPECT_EQ(call("int patternSaveShape(int nb,int num,int aff)", BuiltinArgs().i(0, 2).i(1, 7).i(2, 1)), 0);
    // Saving key 7 twice lists it twice: these two files are appended to, without a search for an
    // existing entry.
    EXPECT_EQ(file("fileheader.h"), "\t\t#include \"numbs/file_7.h\"\n\t\t#include \"numbs/file_7.h\"\n");
    EXPECT_EQ(file("fileheaderproc.h"), "\t\tregisterkey(7,basedata_7,vects_7);\n\t\tregisterkey(7,basedata_7,vects_7);\n");
    std::ifstream golden(std::string(YUB_TEST_DATA) + "/pattern_file_7.h.golden", std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(file("file_7.h"), expected.str());
    PatternHeaderShape shape;
    const std::string text = file("file_7.h");
    ASSERT_TRUE(patternReadKeyFile(text.data(), text.size(), shape));
    EXPECT_EQ(shape.key, 7);
    EXPECT_EQ(shape.affect, 1);
    EXPECT_EQ(shape.count, 2);
    // The end y of the second stroke is normalised to the drawing's box: (60 - 20) / 40 = 1.
    EXPECT_EQ(shape.rows[1][3], 1.0f);
    // Cut anywhere, the text is refused without reading past it; a count past 256 is refused.
    for (size_t n = 0; n < text.size(); ++n) EXPECT_FALSE(patternReadKeyFile(text.data(), n, shape)) << n;
    const std::string many = "int basedata_1[2]={ 1, 300 };\nfloat vects_1[300][4]={\n";
    EXPECT_FALSE(patternReadKeyFile(many.data(), many.size(), shape));
    // A folder that cannot be written, and a drawing without extent, write nothing.
    std::snprintf(dataFolders.programFilesFolder, sizeof dataFolders.programFilesFolder, "%s/none", folder.c_str());
    EXPECT_EQ(call("int patternSaveShape(int nb,int num,int aff)", BuiltinArgs().i(0, 2).i(1, 8).i(2, 1)), -1);
    // The save reports -1 and does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "none"));
    // Back to the writable folder, so that the next refusal can come only from the drawing.
    std::snprintf(dataFolders.programFilesFolder, sizeof dataFolders.programFilesFolder, "%s", folder.c_str());
    draw({{{5, 5, 0}, {5, 5, 0}}});
    EXPECT_EQ(call("int patternSaveShape(int nb,int num,int aff)", BuiltinArgs().i(0, 1).i(1, 9).i(2, 1)), -1);
    EXPECT_FALSE(std::filesystem::exists(folder / "file_9.h"));
}

// Every built-in digit drawing, each point moved by up to 3 % in 20 seeded ways, scores lowest at a
// key of its own digit in at least 90 % of the trials.
TEST_F(SimPatternBuiltins, DigitDrawingsAreRecognisedUnderJitter) {
    // Set before the digit keys are built, and passed again for every trial below, so both sides
    // are sampled with the same number of probes.
    patternProbeCount = 2000;
    EXPECT_EQ(call("int patternSetNumbers()", BuiltinArgs()), 72);
    // Keys do not follow the digits: key 37 is a drawing of 0 and key 0 a drawing of 1. The affect
    // value carries the digit.
    EXPECT_EQ(call("int patternGetAffect(int n)", BuiltinArgs().i(0, 37)), 0);
    EXPECT_EQ(call("int patternGetAffect(int n)", BuiltinArgs().i(0, 0)), 1);
    // The fixed seed repeats the same generator output on each run. The standard leaves the
    // distribution's algorithm open, so another standard library may give other offsets.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.03f, 0.03f);
    int32_t right = 0, trials = 0;
    static PatternHeaderShape shape;
    for (int32_t key = 0; key < PATTERN_DIGIT_DRAWINGS; ++key) {
        ASSERT_TRUE(patternReadKeyFile(patternDigitTexts[key], std::strlen(patternDigitTexts[key]), shape)) << key;
        EXPECT_GE(shape.count, 3);
        EXPECT_LE(shape.count, 17);
        for (int32_t t = 0; t < 20; ++t) {
            Segs s;
            Vec3 previous{};
            for (int32_t i = 0; i < shape.count; ++i) {
                // Drawn even when the stroke is joined and the point goes unused, so each row
                // takes four offsets. Braces evaluate from left to right, which fixes which offset
                // goes to which coordinate.
                const Vec3 a{shape.rows[i][0] + jitter(random), shape.rows[i][1] + jitter(random), 0};
                // Joined strokes stay joined.
                const bool joined = i > 0 && shape.rows[i][0] == shape.rows[i - 1][2] && shape.rows[i][1] == shape.rows[i - 1][3];
                // Joints are found on the unmoved rows, and the start then reuses the moved end of
                // the stroke before. Two separate offsets could pull the joint apart by up to 0.06
                // per axis. previous must be read here, before the next line replaces it.
                const Vec3 start = joined ? previous : a;
                previous = {shape.rows[i][2] + jitter(random), shape.rows[i][3] + jitter(random), 0};
                s.push_back({start, previous});
            }
            PatternHistogram h;
            patternRecognize(h, s.data(), int32_t(s.size()), patternProbeCount, false);
            int32_t best = -1;
            float lowest = 0.0f;
            for (int32_t k = 0; k < PATTERN_DIGIT_DRAWINGS; ++k) {
                // Whole scores, as patternCompare's int result gives a script. 12.7 and 12.2 both
                // count as 12, and on such a tie the strict comparison below keeps the lower key.
                const float score = std::trunc(patternHistogramScore(h, k));
                if (best < 0 || score < lowest) best = k, lowest = score;
            }
            // Any key of the right digit counts, not just the drawing the trial was made from.
            right += patternAffects[best] == shape.affect;
            ++trials;
        }
    }
    // Multiplying both sides avoids a rounded quotient. With 72 drawings there are 1440 trials, of
    // which at least 1296 must be right.
    EXPECT_GE(right * 10, trials * 9) << right << " of " << trials;
}
