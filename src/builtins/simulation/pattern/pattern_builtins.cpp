// The stroke-pattern built-ins: binding the script's two vector arrays of segment starts and ends,
// fingerprints under keys, scores, affects, the built-in digit drawings, crossings, the header files
// and the drawing of the working copy. Keys and affect indices outside 0..2047 are refused (-1, or 0
// for the getters); only vector arrays are bound, and the bindings go when the main program is
// released or compiled again; every built-in reads at most as many segments as both arrays hold.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/textures/image_slots.h"
#include "builtins/simulation/pattern/pattern_digits.h"
#include "builtins/simulation/pattern/pattern_headers.h"
#include "builtins/simulation/pattern/pattern_matcher.h"
#include "builtins/simulation/pattern/pattern_recogniser.h"
#include "device/render_device.h"
#include "host/builtin_text.h"
#include "host/main_program.h"
#include "player/data_folders.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/triangle_batch.h"
#include "script/compile/struct_type.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Args = ScriptVariable*;

constexpr int32_t PATTERN_REFUSED = -1;

// A bound vector array: its record and the program it belongs to.
struct Binding {
    // Not owned: the record belongs to the program below, and forgetProgram drops the pair when
    // that program is cleared.
    ScriptVariable* variable = nullptr;
    const ScriptProgram* program = nullptr;
};
// Shared by the built-ins that read segments: element i of starts and element i of ends make
// segment i.
Binding starts, ends;

void forgetProgram(const ScriptProgram* program) {
    for (Binding* b : {&starts, &ends})
        if (b->program == program) *b = Binding{};
}

bool keyOk(int32_t n) { return n >= 0 && n < PATTERN_KEYS; }

// Floats per vector value of the program; 0 when unknown.
int32_t vectorStride(const ScriptProgram* program) {
    // The step comes from the program's own vector type: 12 bytes give 3 floats, 16 bytes give 4.
    return program != nullptr ? program->structTypes[STRUCT_VECTOR].sizeBytes / int32_t(sizeof(float)) : 0;
}

// How many vectors can be read through the binding. It is 0 when nothing is bound, the array has
// no data, the stride is too short for x, y and z, or the element count is negative, so callers
// need no further checks.
int32_t capacityOf(const Binding& b) {
    const ScriptVariable* v = b.variable;
    return v != nullptr && v->floatData != nullptr && vectorStride(b.program) >= 3 ? std::max(0, v->elements) : 0;
}

bool bound() { return capacityOf(starts) > 0 && capacityOf(ends) > 0; }

// Segments 0..nb-1, cut to what both arrays hold and, for the operations that normalise, to the
// working copy's 256.
std::vector<PatternSegment> segments(int32_t nb, int32_t limit = PATTERN_SEGMENTS) {
    // With nb = 300 and arrays of 500 and 280 vectors the minimum is 280, which the default limit
    // cuts to 256. A negative nb becomes 0 and gives an empty list.
    const int32_t n = std::clamp(std::min({nb, capacityOf(starts), capacityOf(ends)}), 0, limit);
    std::vector<PatternSegment> out(static_cast<size_t>(n));
    // Two strides, because the arrays are bound separately and each binding carries its own
    // program.
    const int32_t sa = vectorStride(starts.program), sb = vectorStride(ends.program);
    for (int32_t i = 0; i < n; ++i) {
        const float* a = starts.variable->floatData + size_t(i) * size_t(sa);
        const float* b = ends.variable->floatData + size_t(i) * size_t(sb);
        out[size_t(i)] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
    }
    return out;
}

// Takes the names of the two arrays, starts first, and handles them independently, so one can
// change while the other keeps its binding. The return value is 0 whatever was found; an unusable
// array shows later, when bound() is false.
int32_t YUB_MSABI registerArrays(Args a, int32_t*, const char*) {
    for (int32_t k = 0; k < 2; ++k) {
        ScriptVariable* v = scriptVariableNamed(a[k]);
        if (v == nullptr) continue;  // a name not found keeps its binding
        Binding& b = k == 0 ? starts : ends;
        if (v->kind == VAR_STRUCT && v->structType == STRUCT_VECTOR && v->floatData != nullptr)
            b = Binding{v, mainProgram};
        else
            b = Binding{};  // not a vector array: nothing bound
    }
    return 0;
}

int32_t YUB_MSABI patternBuiltinsSetting(Args a, int32_t*, const char*) {
    patternProbeCount = a[0].intValue;
    // The alphabet's histograms were made with the old probe count and could not be compared with
    // drawings taken at the new one, so the next match rebuilds them.
    patternShapeSetReady = false;
    return 0;
}

int32_t YUB_MSABI patternBuiltinsCalculate(Args a, int32_t*, const char*) {
    // The key is checked before the bindings: a bad key gives -1 even with no arrays bound, while
    // a good key without arrays gives 0 and leaves the stored fingerprint as it was.
    if (!keyOk(a[0].intValue)) return PATTERN_REFUSED;
    if (!bound()) return 0;
    const std::vector<PatternSegment> s = segments(a[1].intValue);
    patternRecognize(patternHistograms[a[0].intValue], s.data(), int32_t(s.size()), patternProbeCount, false);
    return 0;
}

int32_t YUB_MSABI compare(Args a, int32_t*, const char*) {
    if (!keyOk(a[0].intValue)) return PATTERN_REFUSED;
    if (!bound()) return 0;
    const std::vector<PatternSegment> s = segments(a[1].intValue);
    // The drawing's fingerprint goes into a local, so comparing does not alter the one stored
    // under the key. The score loses its fraction on return: 12.9 becomes 12.
    PatternHistogram h;
    patternRecognize(h, s.data(), int32_t(s.size()), patternProbeCount, false);
    return int32_t(patternHistogramScore(h, a[0].intValue));
}

int32_t YUB_MSABI get(Args a, int32_t*, const char*) {
    if (!keyOk(a[0].intValue)) return PATTERN_REFUSED;
    const int16_t* c = patternHistograms[a[0].intValue].counters;
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d %d %d", c[0], c[1], c[2], c[3], c[4]);
    runtimeWriteText(&a[1], text);
    return 0;
}

int32_t YUB_MSABI getAffect(Args a, int32_t*, const char*) {
    // A refused key and a stored affect of 0 both read as 0.
    return keyOk(a[0].intValue) ? int32_t(patternAffects[a[0].intValue]) : 0;
}

int32_t YUB_MSABI setAffect(Args a, int32_t*, const char*) {
    if (!keyOk(a[0].intValue)) return PATTERN_REFUSED;
    // Keeps the low 16 bits and reads them as signed: 70000 is stored as 4464 and 40000 as -25536.
    patternAffects[a[0].intValue] = int16_t(uint16_t(uint32_t(a[1].intValue) & 0xFFFFu));
    return 0;
}

int32_t YUB_MSABI setNumbers(Args, int32_t*, const char*) {
    // Static to keep the 256 rows off the stack; each round reuses it, reading rows only up to the
    // count of the text just parsed.
    static PatternHeaderShape shape;
    for (int32_t key = 0; key < PATTERN_DIGIT_DRAWINGS; ++key) {
        if (scriptWorkMustStop()) return -1;
        const char* text = patternDigitTexts[key];
        // A text that does not parse leaves its key's affect and fingerprint alone; the return
        // value is still the number of drawings, not of keys filled.
        if (!patternReadKeyFile(text, std::strlen(text), shape)) continue;
        std::vector<PatternSegment> s(size_t(shape.count));
        for (int32_t i = 0; i < shape.count; ++i)
            s[size_t(i)] = {{shape.rows[i][0], shape.rows[i][1], 0.0f}, {shape.rows[i][2], shape.rows[i][3], 0.0f}};
        patternAffects[key] = int16_t(shape.affect);
        patternRecognize(patternHistograms[key], s.data(), shape.count, patternProbeCount, false);
    }
    // Keys 0 to 71 share patternHistograms with the alphabet, whose first entries have just been
    // replaced, so the alphabet has to be built again before the next match.
    patternShapeSetReady = false;
    return PATTERN_DIGIT_DRAWINGS;
}

int32_t YUB_MSABI hasIntersections(Args a, int32_t*, const char*) {
    if (a[0].intValue < 1 || !bound()) return 0;
    const std::vector<PatternSegment> s = segments(a[0].intValue);
    int32_t pairs = 0;
    // Starting j at i + 1 tests each pair once: three segments that all cross one another count 3,
    // and a full 256 segments take 32640 tests.
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = i + 1; j < s.size(); ++j) pairs += patternSegmentsCross(s[j].start, s[j].end, s[i].start, s[i].end, nullptr);
    return pairs;
}

int32_t YUB_MSABI saveShape(Args a, int32_t*, const char*) {
    // Here the key is the second argument, after the segment count, and missing arrays give -1
    // rather than 0.
    if (!keyOk(a[1].intValue) || !bound()) return PATTERN_REFUSED;
    const std::vector<PatternSegment> s = segments(a[0].intValue);
    return patternSaveShapeFiles(dataFolders.programFilesFolder, s.data(), int32_t(s.size()), a[1].intValue, a[2].intValue);
}

int32_t YUB_MSABI drawLines(Args, int32_t*, const char*) {
    const RenderDevice& d = drawDevice();
    // Integer halves, so a width of 801 gives 400. The coordinates are scaled by half the device's
    // size.
    const float w = float(d.width / 2), h = float(d.height / 2);
    // Draws whatever the last normalising operation left in the shared working copy, not the bound
    // arrays.
    for (int32_t i = 0; i < std::clamp(patternWorkCount, 0, PATTERN_SEGMENTS); ++i) {
        const PatternSegment& s = patternWorkSegments[i];
        batchAddThickLine(s.start.x * w, s.start.y * h, s.end.x * w, s.end.y * h, 5.0f, 5.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    return 0;
}

// The handwriting built-ins read every segment the arrays hold; each character's descriptors use
// its first 256.
std::vector<PatternSegment> allSegments(int32_t nb) { return segments(nb, INT32_MAX); }

// The output text is written in every case, so without bound arrays the script gets an empty
// string and 0 instead of stale text. Otherwise the result is the code of the last character read.
int32_t matchInto(ScriptVariable* out, int32_t nb, const char* classWord) {
    std::string text;
    int32_t last = 0;
    if (bound()) {
        const std::vector<PatternSegment> s = allSegments(nb);
        last = patternMatchAlphaNum(s.data(), int32_t(s.size()), classWord, text);
    }
    runtimeWriteText(out, text.c_str());
    return last;
}

int32_t YUB_MSABI compareAlphaNum(Args a, int32_t*, const char*) { return matchInto(&a[1], a[0].intValue, "AZ"); }

int32_t YUB_MSABI compareFormattedAlphaNum(Args a, int32_t*, const char*) {
    const ScriptVariable& word = a[2];
    std::string classWord;
    // A positive count bounds the search for the terminator, so a full buffer without one is not
    // overrun. Without a count the text must be terminated.
    if (word.text != nullptr) classWord.assign(word.text, word.count > 0 ? strnlen(word.text, size_t(word.count)) : std::strlen(word.text));
    return matchInto(&a[1], a[0].intValue, classWord.c_str());
}

int32_t YUB_MSABI alphaNumProba(Args a, int32_t*, const char*) {
    patternLetterRuleOn = a[0].intValue != 0;
    return 0;
}

// The groups of segments 0..nb-1; none before the arrays are bound.
std::vector<PatternGroup> groupsOf(int32_t nb) {
    // An empty list makes the three callers below return 0.
    if (!bound()) return {};
    const std::vector<PatternSegment> s = allSegments(nb);
    return patternSplitSymbols(s.data(), int32_t(s.size()));
}

int32_t YUB_MSABI singleStart(Args a, int32_t*, const char*) {
    const std::vector<PatternGroup> g = groupsOf(a[0].intValue);
    const int32_t key = a[1].intValue;
    // Keys count groups from 0. An unknown key gives 0, which is also the start of the first
    // group, so the result alone does not tell the two apart.
    return key >= 0 && key < int32_t(g.size()) ? g[size_t(key)].first : 0;
}

int32_t YUB_MSABI singleEnd(Args a, int32_t*, const char*) {
    const std::vector<PatternGroup> g = groupsOf(a[0].intValue);
    const int32_t key = a[1].intValue;
    // The end is exclusive: groups {0, 12} and {12, 20} give 12 for key 0, and the last segment of
    // that symbol is 11.
    return key >= 0 && key < int32_t(g.size()) ? g[size_t(key)].end : 0;
}

int32_t YUB_MSABI deleteLastSymbol(Args a, int32_t*, const char*) {
    const std::vector<PatternGroup> g = groupsOf(a[0].intValue);
    // Returns how many segments remain once the last symbol is dropped and leaves the arrays
    // alone: groups {0, 12} and {12, 20} give 12, a single group gives 0.
    return g.size() > 1 ? g.back().first : 0;
}

const BuiltinIntRow patternIntRows[] = {
    {"int patternRegister(char * sstart,char *send)", registerArrays},
    {"int patternSetting(int val)", patternBuiltinsSetting},
    {"int patternCalculate(int num,int nb)", patternBuiltinsCalculate},
    {"int patternCompare(int num,int nb)", compare},
    {"int patternGet(int num,char *s)", get},
    {"int patternGetAffect(int n)", getAffect},
    {"int patternSetAffect(int n,int val)", setAffect},
    {"int patternSetNumbers()", setNumbers},
    {"int patternHasIntersections(int nb)", hasIntersections},
    {"int patternSaveShape(int nb,int num,int aff)", saveShape},
    {"int patternDrawlines()", drawLines},
    {"int patternCompareAlphaNum(int nb,char * s)", compareAlphaNum},
    {"int patternCompareFormattedAlphaNum(int nb,char * s,char * fmt)", compareFormattedAlphaNum},
    {"int patternDeleteLastSymbol(int nb)", deleteLastSymbol},
    {"int patternAlphaNumSingleStart(int nb,int key)", singleStart},
    {"int patternAlphaNumSingleEnd(int nb,int key)", singleEnd},
    {"int patternAlphaNumProba(int onoff)", alphaNumProba},
};

}  // namespace

BuiltinRowList patternBuiltinRows() {
    // The listener is added along with the rows, so it is in place before a script can bind an
    // array through them; without it a binding could outlive its program's memory.
    addProgramClearListener(forgetProgram);
    return {patternIntRows, int32_t(std::size(patternIntRows)), nullptr, 0};
}
