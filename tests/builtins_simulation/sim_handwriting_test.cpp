// The character matcher: splitting strokes into characters, the letter rule, the built-in alphabet
// read back as its own characters, and the six alphanumeric built-ins over a script's arrays.

#include "apps/player_setup.h"
#include "builtins/simulation/pattern/pattern_alphabet.h"
#include "builtins/simulation/pattern/pattern_matcher.h"
#include "host/main_program.h"
#include "script/script_records.h"
#include "../host/builtin_call_args.h"
#include "sim_stroke_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Segs = std::vector<PatternSegment>;

// Symbol g of the alphabet drawn at `size` pixels with its left edge at x.
Segs symbol(int32_t g, float size, float x = 0.0f) {
    Segs out;
    const int32_t first = patternShapeFirstSegment(g);
    for (int32_t i = 0; i < patternShapeSegmentCounts[g]; ++i) {
        const float* r = patternShapeSegments[first + i];
        out.push_back({{x + r[0] * size, r[1] * size, 0}, {x + r[2] * size, r[3] * size, 0}});
    }
    return out;
}


Segs stroke(float x1, float y1, float x2, float y2) { return {{{x1, y1, 0}, {x2, y2, 0}}}; }

Segs operator+(Segs a, const Segs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The letter rule on (as at start) or off for one test, probe count as given.
class SimHandwriting : public ::testing::Test {
protected:
    void SetUp() override {
        keptRule = patternLetterRuleOn;
        keptProbes = patternProbeCount;
        if (patternProbeCount != 2000) patternShapeSetReady = false;
        patternProbeCount = 2000;
    }
    void TearDown() override {
        patternLetterRuleOn = keptRule;
        if (keptProbes != 2000) patternShapeSetReady = false;
        patternProbeCount = keptProbes;
    }
    bool keptRule = true;
    int32_t keptProbes = 2000;
};

}  // namespace

TEST_F(SimHandwriting, StrokesSplitIntoCharactersByHorizontalGaps) {
    // Two strokes whose x ranges lie exactly 10 apart stay one character; 10.5 apart are two.
    EXPECT_EQ(patternSplitSymbols((stroke(0, 0, 0, 9) + stroke(0, 9, 0, 20) + stroke(10, 0, 10, 20)).data(), 3).size(), 1u);
    const Segs apart = stroke(0, 0, 0, 9) + stroke(0, 9, 0, 20) + stroke(10.5f, 0, 10.5f, 20);
    const std::vector<PatternGroup> two = patternSplitSymbols(apart.data(), 3);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].first, 0);
    EXPECT_EQ(two[0].end, 2);
    EXPECT_EQ(two[1].first, 2);
    EXPECT_EQ(two[1].end, 3);
    // The first two segments form one pen stroke even when they lie apart; from segment 2 on a
    // disconnected start opens a stroke.
    const Segs firstApart = stroke(0, 0, 0, 20) + stroke(40, 0, 40, 20) + stroke(80, 0, 80, 20);
    const std::vector<PatternGroup> g = patternSplitSymbols(firstApart.data(), 3);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[1].first, 2);
    // An empty drawing is one empty group.
    const std::vector<PatternGroup> none = patternSplitSymbols(nullptr, 0);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].end, 0);
}

TEST_F(SimHandwriting, LetterRuleRefusesClustersWordsDoNotHold) {
    patternLetterRuleOn = true;
    EXPECT_TRUE(patternIsPlausibleNextLetter("", '@'));  // the first character
    EXPECT_TRUE(patternIsPlausibleNextLetter("B", 'L'));
    EXPECT_FALSE(patternIsPlausibleNextLetter("B", 'K'));
    EXPECT_TRUE(patternIsPlausibleNextLetter("B", 'S'));
    EXPECT_TRUE(patternIsPlausibleNextLetter("b", 'l'));  // compared in capitals
    EXPECT_FALSE(patternIsPlausibleNextLetter("B", ','));  // no mark after a letter
    EXPECT_TRUE(patternIsPlausibleNextLetter("7", ','));   // anything after a digit
    EXPECT_TRUE(patternIsPlausibleNextLetter("B", '7'));
    EXPECT_TRUE(patternIsPlausibleNextLetter("BA", 'K'));  // vowel after consonant, then consonant
    EXPECT_TRUE(patternIsPlausibleNextLetter("AB", 'L'));  // prev2 a vowel: the pair list
    EXPECT_FALSE(patternIsPlausibleNextLetter("AB", 'K'));
    EXPECT_TRUE(patternIsPlausibleNextLetter("MN", 'D'));  // prev2 M or N: the pair, letters differing
    EXPECT_FALSE(patternIsPlausibleNextLetter("MN", 'N'));
    EXPECT_TRUE(patternIsPlausibleNextLetter("MN", 'S'));
    EXPECT_FALSE(patternIsPlausibleNextLetter("TR", 'L'));  // any other prev2: only S
    EXPECT_TRUE(patternIsPlausibleNextLetter("TR", 'S'));
    patternLetterRuleOn = false;
    EXPECT_TRUE(patternIsPlausibleNextLetter("B", 'K'));
}

TEST_F(SimHandwriting, TheAlphabetReadsBackAsItsOwnCharacters) {
    patternLetterRuleOn = false;
    int32_t right = 0;
    std::string wrong;
    for (int32_t g = 0; g < PATTERN_SHAPE_SYMBOLS; ++g) {
        ASSERT_GE(patternShapeSegmentCounts[g], 1);
        ASSERT_LE(patternShapeSegmentCounts[g], 32);
        const Segs s = symbol(g, 100.0f);
        std::string text;
        const int32_t code = patternMatchAlphaNum(s.data(), int32_t(s.size()), "full", text);
        ASSERT_EQ(text.size(), 1u) << g;
        EXPECT_EQ(code, int32_t(text[0]));
        if (text[0] == patternSymbolChars[g % PATTERN_SYMBOL_POSITIONS]) ++right;
        else wrong += std::to_string(g / PATTERN_SYMBOL_POSITIONS) + ":" + patternSymbolChars[g % PATTERN_SYMBOL_POSITIONS] + ">" + text + " ";
    }
    EXPECT_GE(right * 100, PATTERN_SHAPE_SYMBOLS * 95) << right << " of " << PATTERN_SHAPE_SYMBOLS << ": " << wrong;
}

namespace {

// A word of set-0 symbols, each drawn at 100 pixels, 20 pixels apart.
Segs written(const char* text) {
    Segs out;
    float x = 0.0f;
    for (const char* c = text; *c != 0; ++c) {
        const int32_t position = int32_t(std::strchr(patternSymbolChars, *c) - patternSymbolChars);
        const Segs s = symbol(position, 100.0f, x);
        float right = x;
        for (const PatternSegment& g : s) right = std::max({right, g.start.x, g.end.x});
        out = out + s;
        x = right + 20.0f;
    }
    return out;
}

std::string readBack(const Segs& s, const char* classWord, int32_t* code = nullptr) {
    std::string text;
    const int32_t c = patternMatchAlphaNum(s.data(), int32_t(s.size()), classWord, text);
    if (code != nullptr) *code = c;
    return text;
}

}  // namespace

TEST_F(SimHandwriting, WordsComeBackUnderTheirClassWords) {
    patternLetterRuleOn = false;
    for (const char* w : {"HELLO", "world", "Quick7", "x2+y=9?"}) EXPECT_EQ(readBack(written(w), "full"), w);
    int32_t code = 0;
    EXPECT_EQ(readBack(written("BROWN"), "AZ", &code), "BROWN");
    EXPECT_EQ(code, 'N');
    // A word that names no class enables nothing: one A per character.
    EXPECT_EQ(readBack(written("fox"), "Full", &code), "AAA");
    EXPECT_EQ(code, 'A');
    // Digits are refused under the letters' word, letters under none of the digit words.
    const std::string letters = readBack(written("42"), "AZaz");
    EXPECT_EQ(letters.size(), 2u);
    EXPECT_TRUE(std::none_of(letters.begin(), letters.end(), [](char c) { return c >= '0' && c <= '9'; })) << letters;
    EXPECT_EQ(readBack(written("42"), "AZ09"), "42");
    // Nothing drawn: no text.
    EXPECT_EQ(readBack({}, "full", &code), "");
    EXPECT_EQ(code, 0);
}

TEST_F(SimHandwriting, TheRuleRefusesWhatWordsDoNotHold) {
    patternLetterRuleOn = true;
    // B then a small l, a comma and a K: the comma never follows a letter, the K not a B.
    const std::string text = readBack(written("Bl,K"), "full");
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(text.substr(0, 2), "Bl");
    EXPECT_NE(text[2], ',');
    patternLetterRuleOn = false;
    EXPECT_EQ(readBack(written("Bl,K"), "full"), "Bl,K");
}

namespace {

// The main program with two global vector arrays bound as the stroke arrays.
class SimHandwritingBuiltins : public SimHandwriting {
protected:
    void TearDown() override {
        dropMainProgram();
        mainProgramText.clear();
        SimHandwriting::TearDown();
    }
    void bind() { arrays.bind(64); }
    void draw(const Segs& s) { arrays.draw(s); }
    static int32_t call(const char* declaration, BuiltinArgs args) { return callPatternRow(declaration, args); }
    StrokeArrays arrays;
};

}  // namespace

TEST_F(SimHandwritingBuiltins, RowsReadTheBoundArrays) {
    ASSERT_TRUE(playerStaticSetup());
    char text[16] = "old";
    // Nothing bound: an empty text, 0, and no groups.
    dropMainProgram();
    EXPECT_EQ(call("int patternCompareAlphaNum(int nb,char * s)", BuiltinArgs().i(0, 3).text(1, text, 16)), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(call("int patternAlphaNumSingleEnd(int nb,int key)", BuiltinArgs().i(0, 3).i(1, 0)), 0);
    bind();
    const Segs hi = written("HI");
    ASSERT_EQ(hi.size(), 6u);  // three strokes each
    draw(hi);
    EXPECT_EQ(call("int patternAlphaNumProba(int onoff)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_TRUE(patternLetterRuleOn);
    EXPECT_EQ(call("int patternCompareAlphaNum(int nb,char * s)", BuiltinArgs().i(0, 6).text(1, text, 16)), 'I');
    EXPECT_STREQ(text, "HI");
    char fmt[8] = "digits";
    EXPECT_EQ(call("int patternCompareFormattedAlphaNum(int nb,char * s,char * fmt)",
                   BuiltinArgs().i(0, 6).text(1, text, 16).text(2, fmt, 8)),
              'A');
    EXPECT_STREQ(text, "AA");
    EXPECT_EQ(call("int patternDeleteLastSymbol(int nb)", BuiltinArgs().i(0, 6)), 3);
    EXPECT_EQ(call("int patternDeleteLastSymbol(int nb)", BuiltinArgs().i(0, 3)), 0);  // one character
    EXPECT_EQ(call("int patternAlphaNumSingleStart(int nb,int key)", BuiltinArgs().i(0, 6).i(1, 1)), 3);
    EXPECT_EQ(call("int patternAlphaNumSingleEnd(int nb,int key)", BuiltinArgs().i(0, 6).i(1, 0)), 3);
    EXPECT_EQ(call("int patternAlphaNumSingleEnd(int nb,int key)", BuiltinArgs().i(0, 6).i(1, 1)), 6);
    EXPECT_EQ(call("int patternAlphaNumSingleStart(int nb,int key)", BuiltinArgs().i(0, 6).i(1, 2)), 0);  // no group 2
    EXPECT_EQ(call("int patternAlphaNumSingleEnd(int nb,int key)", BuiltinArgs().i(0, 6).i(1, -1)), 0);
    // A count past the arrays reads what they hold: the empty rest lies at x 0, apart from the I.
    EXPECT_EQ(call("int patternAlphaNumSingleEnd(int nb,int key)", BuiltinArgs().i(0, 100000).i(1, 2)), 64);
    EXPECT_EQ(call("int patternAlphaNumProba(int onoff)", BuiltinArgs().i(0, 0)), 0);
    EXPECT_FALSE(patternLetterRuleOn);
    // The alphabet's histograms live in the shared key slots; a digit key set afterwards clears it.
    EXPECT_TRUE(patternShapeSetReady);
    call("int patternSetNumbers()", BuiltinArgs());
    EXPECT_FALSE(patternShapeSetReady);
}
