/*
 * Exercises the formula language from two sides: formulas are compiled and evaluated through the
 * builder each test gets from its fixture, and builtin handlers are called straight from their
 * table rows with hand-packed arguments. The first route covers declarations, error hand-over and
 * the text limit, the second covers exact results and inputs such as NaN. Some state outlives a
 * single compile: the random sequence and error mode belong to the thread, and the texture tests
 * borrow slots of the main scene. Tests therefore seed, set or empty that state themselves, in an
 * order that matters.
 */
#include "formula_fixture.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "../host/builtin_call_args.h"
#include "foundation/maths/crt_random.h"
#include "modelling/formula_natives.h"
#include "modelling/formula_table.h"
#include "scene/scene_context.h"
#include "script/compile/compile_errors.h"
#include "script/script_program.h"

namespace {

const BuiltinRow* formulaRow(const char* declaration) {
    // The scan starts at the first function row because the PI row has its own end row right after
    // it, so a scan begun there would stop before reaching a function.
    for (int32_t r = FORMULA_FIRST_FUNCTION_ROW; formulaBuiltinTable[r].kind != BUILTIN_END; ++r)
        if (std::strcmp(formulaBuiltinTable[r].text, declaration) == 0) return &formulaBuiltinTable[r];
    // A declaration must match to the character, spaces included. Callers assert on null before
    // they read the row.
    return nullptr;
}

} // namespace

TEST_F(FormulaTest, FormulasEvaluateWithTheTablesNatives) {
    EXPECT_FLOAT_EQ(value("x*x+y*y+z*z", {1, 2, 2}), 9.0f);
    struct Case {
        const char* formula;
        float expected;
    } cases[] = {
        {"PI", 3.14159274f},     {"rgb(1,2,3)", 66051.0f}, {"clamp(5,0,1)", 1.0f}, {"sat(0.3,0.5)", 0.3f},
        {"abs(-2)", 2.0f},       {"mod(5.5,2)", 1.5f},     {"floor(-1.5)", -1.0f}, {"rand(0)", 0.0f},
        {"textureR(0.5,0.5)", 0}, {"bump(0.5,0.5)", 0},    {"setAlpha(3)", 0},     {"sup(2,1)+inf(2,1)", 1.0f},
    };
    // Two of the expected values are derived: rgb(1,2,3) is 1*65536 + 2*256 + 3 = 66051, and
    // sup(2,1)+inf(2,1) is 1 + 0, since the two comparisons yield 1 or 0.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(value(c.formula), c.expected) << c.formula;
    // Declarations come first: globals and helper functions the formula may use.
    EXPECT_FLOAT_EQ(value("g(x)+k", {3, 0, 0}, "float k;\nfloat g(float a)\n{\nk=1;\nreturn a*2;\n}"), 7.0f);
}

TEST_F(FormulaTest, RandDrawsFromTheThreadsRuntimeSequence) {
    // Seeding has to come directly before the draw: an earlier draw on this thread would move the
    // sequence past 41.
    crtSrand(1);
    EXPECT_FLOAT_EQ(value("rand(100)"), 41.0f); // the first value of the sequence is 41
    EXPECT_FLOAT_EQ(value("rand(-5)"), 0.0f);
}

TEST_F(FormulaTest, AFailedCompileLeavesAnEmptyProgramAndHandsOverItsErrors) {
    // A good compile goes first so that the builder holds a program. The checks in the loop then
    // show that a failure clears it, not merely that nothing was ever built.
    ASSERT_TRUE(compile("x"));
    for (const char* bad : {"(x", "nosuch(x)", "x+y)"}) {
        EXPECT_FALSE(compile(bad)) << bad;
        EXPECT_FALSE(errors.empty()) << bad;
        // The messages have moved to the caller's vector, so the thread's own list must be empty
        // and cannot leak into the next compile.
        EXPECT_TRUE(compileErrorList().messages.empty());
        EXPECT_EQ(builder->program->loopFn, nullptr);
        EXPECT_EQ(builder->program->functionIndexCount, 0);
        EXPECT_EQ(builder->program->globalCount, 0);
        EXPECT_EQ(surfacePolygonize(builder), 0); // not polygonised: an empty mesh
        EXPECT_EQ(builder->mesh.vertexCount, 0);
        EXPECT_EQ(builder->mesh.faceCount, 0);
    }
    // The thread's error mode is as the compile found it.
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    // One mode is checked across a failing compile and the other across a successful one, so both
    // ways out of the compile must restore it.
    EXPECT_FALSE(compile("(x"));
    EXPECT_EQ(compileErrorMode(), COMPILE_ERRORS_LISTED);
    setCompileErrorMode(COMPILE_ERRORS_DROPPED);
    EXPECT_TRUE(compile("x"));
    EXPECT_EQ(compileErrorMode(), COMPILE_ERRORS_DROPPED);
    // The same builder compiles again afterwards.
    EXPECT_FLOAT_EQ(value("x+1", {1, 0, 0}), 2.0f);
}

TEST_F(FormulaTest, AComposedTextOver65535CharactersIsRefused) {
    // Must equal, character for character, the text composed around an empty formula and empty
    // declarations, because the room left is computed from its size. A change to the composed text
    // has to be repeated here.
    const std::string template_ = "{\nfloat f;\nfloat x;\nfloat y;\nfloat z;\n\nvoid OPEN()\n{\n\n}\nvoid "
                                  "CLOSE()\n{\n\n}\nvoid LOOP()\n{\nf=;\n}\n}\n";
    const size_t room = 65535 - template_.size(); // characters the two texts may add
    // Fills the limit exactly: 9 characters of "float a;\n", room - 10 spaces and 1 character for
    // the formula "1" add up to room. The two extra spaces below bring the total to 65537.
    const std::string fits = "float a;\n" + std::string(room - 9 - 1, ' ');
    EXPECT_TRUE(compile("1", fits)) << (errors.empty() ? "" : errors[0]);
    EXPECT_FALSE(compile("1", fits + "  "));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], TEXT_TOO_LONG_MESSAGE);
    EXPECT_EQ(builder->program->loopFn, nullptr);
}

// The 17 maths handlers are the same functions in both tables; the formula table calls `modf` `mod`.
TEST_F(FormulaTest, SharedMathsHandlersServeBothTables) {
    // NaN serves as an input here but not as an expected value, since it compares unequal even to
    // itself. The pow case that yields NaN is therefore checked after the loop with isnan.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A null formula means that both tables use the same declaration. Several expectations differ
    // from the usual maths: fract gives 1 for 0 and -1 but 0 for 3, floor gives the lowest 32-bit
    // integer for NaN and 3e9, and fact(n) is (n-1)!, so fact(5) is 24. For fact(14), 13! =
    // 6227020800 less 2^32 leaves 1932053504. dirac(1.5,1,1) is 0 because the window reaches half
    // of len to each side of offset and leaves out its edge.
    struct Case {
        const char* main;
        const char* formula;
        std::vector<float> args;
        float expected;
    } cases[] = {
        {"float fract(float f)", nullptr, {0}, 1},
        {"float fract(float f)", nullptr, {-1}, 1},
        {"float fract(float f)", nullptr, {-0.25f}, 0.75f},
        {"float fract(float f)", nullptr, {2.75f}, 0.75f},
        {"float fract(float f)", nullptr, {3}, 0},
        {"float floor(float f)", nullptr, {-1.5f}, -1},
        {"float floor(float f)", nullptr, {1.9f}, 1},
        {"float floor(float f)", nullptr, {3e9f}, -2147483648.0f},
        {"float floor(float f)", nullptr, {nan}, -2147483648.0f},
        {"float fact(float f)", nullptr, {1}, 1},
        {"float fact(float f)", nullptr, {2}, 1},
        {"float fact(float f)", nullptr, {3}, 2},
        {"float fact(float f)", nullptr, {5}, 24},
        {"float fact(float f)", nullptr, {14}, float(int32_t(1932053504))}, // 13! wraps
        {"float fact(float f)", nullptr, {1e9f}, 0},
        {"float modf(float f,float m)", "float mod(float f,float m)", {5.5f, 2}, 1.5f},
        {"float modf(float f,float m)", "float mod(float f,float m)", {5.5f, 1.5f}, 1.5f},
        {"float modf(float f,float m)", "float mod(float f,float m)", {-5.5f, 2}, -1.5f},
        {"float modf(float f,float m)", "float mod(float f,float m)", {7.25f, 0}, 7.25f},
        {"float interval(float f,float a,float b)", nullptr, {1, 1, 2}, 0},
        {"float interval(float f,float a,float b)", nullptr, {1.5f, 1, 2}, 1},
        {"float dirac(float f,float offset,float len)", nullptr, {1.5f, 1, 1}, 0},
        {"float dirac(float f,float offset,float len)", nullptr, {1.49f, 1, 1}, 1},
        {"float triangular(float f)", nullptr, {0.25f}, 0.5f},
        {"float triangular(float f)", nullptr, {-0.25f}, 0.5f},
        {"float triangular(float f)", nullptr, {0.5f}, 1},
        {"float triangular(float f)", nullptr, {0.75f}, 0.5f},
        {"float square(float f)", nullptr, {0.25f}, 1},
        {"float square(float f)", nullptr, {0.75f}, 0},
        {"float square(float f)", nullptr, {0}, 0},
        {"float square(float f)", nullptr, {1}, 1},
        {"float square(float f)", nullptr, {-0.25f}, 0},
        {"float square(float f)", nullptr, {-0.75f}, 1},
        {"float square(float f)", nullptr, {-0.5f}, 1},
        {"float square(float f)", nullptr, {-2}, 0},
        {"float sup(float f,float s)", nullptr, {2, 1}, 1},
        {"float sup(float f,float s)", nullptr, {nan, 1}, 0},
        {"float inf(float f,float s)", nullptr, {1, 2}, 1},
        {"float inf(float f,float s)", nullptr, {1, nan}, 0},
        {"float inv(float f)", nullptr, {4}, 0.25f},
        {"float inv(float f)", nullptr, {0}, inf},
        {"float log(float f)", nullptr, {0}, -inf},
        {"float exp(float f)", nullptr, {0}, 1},
        {"float pow(float f,float e)", nullptr, {2, 10}, 1024},
        {"float tanh(float f)", nullptr, {0}, 0},
        {"float cosh(float f)", nullptr, {0}, 1},
        {"float sinh(float f)", nullptr, {0}, 0},
    };
    for (const Case& c : cases) {
        const BuiltinRow* main = builtinRowOf(c.main);
        const BuiltinRow* formula = formulaRow(c.formula ? c.formula : c.main);
        ASSERT_NE(main, nullptr) << c.main;
        ASSERT_NE(formula, nullptr) << c.main;
        // Once the pointers are equal, running the handler from one table covers the other as
        // well.
        EXPECT_EQ(main->floatHandler, formula->floatHandler) << c.main;
        BuiltinArgs args;
        for (size_t k = 0; k < c.args.size(); ++k) args.f(int(k), c.args[k]);
        // Compared exactly, not within a float tolerance, so a handler whose rounding changes in
        // the last bit fails here.
        EXPECT_EQ(main->floatHandler(args.v, nullptr, nullptr), c.expected) << c.main << " " << c.args[0];
    }
    BuiltinArgs args;
    args.f(0, -1).f(1, 0.5f);
    EXPECT_TRUE(std::isnan(builtinRowOf("float pow(float f,float e)")->floatHandler(args.v, nullptr, nullptr)));
}

TEST_F(FormulaTest, TheTableHasItsFortyRowsInOrder) {
    EXPECT_EQ(formulaBuiltinTable[FORMULA_PI_ROW].kind, BUILTIN_FLOAT);
    EXPECT_STREQ(formulaBuiltinTable[FORMULA_PI_ROW].text, "PI");
    EXPECT_EQ(formulaBuiltinTable[FORMULA_PI_ROW + 1].kind, BUILTIN_END);
    // Counted up to the end row, so a function added or removed without adjusting
    // FORMULA_FUNCTION_ROWS fails. The fixed offsets below catch rows that were reordered while
    // the count stayed the same.
    int32_t functions = 0;
    for (int32_t r = FORMULA_FIRST_FUNCTION_ROW; formulaBuiltinTable[r].kind != BUILTIN_END; ++r) {
        const BuiltinRow& row = formulaBuiltinTable[r];
        EXPECT_EQ(row.kind, BUILTIN_FUNCTION);
        // Exactly one handler, of the declaration's result type.
        const bool isInt = std::strncmp(row.text, "int ", 4) == 0;
        // The two checks together demand one handler and forbid the other: an int declaration with
        // a float handler fails both.
        EXPECT_EQ(row.intHandler != nullptr, isInt) << row.text;
        EXPECT_EQ(row.floatHandler != nullptr, !isInt) << row.text;
        ++functions;
    }
    EXPECT_EQ(functions, FORMULA_FUNCTION_ROWS);
    EXPECT_STREQ(formulaBuiltinTable[FORMULA_FIRST_FUNCTION_ROW].text, "int rand(int n)");
    EXPECT_STREQ(formulaBuiltinTable[FORMULA_FIRST_FUNCTION_ROW + 24].text, "float mod(float f,float m)");
    EXPECT_STREQ(formulaBuiltinTable[FORMULA_FIRST_FUNCTION_ROW + 39].text,
                 "float dirac(float f,float offset,float len)");
    EXPECT_EQ(formulaHostValueTable[0].kind, BUILTIN_END);
}

// Texture slots of the main scene for the sampling tests; emptied again afterwards.
struct TextureFormulaTest : FormulaTest {
    // Owns the pixels that the slots point to. When the outer vector grows it moves the inner
    // ones, which keeps their buffers in place, so earlier slots stay valid; resizing an inner
    // vector after put would leave its slot dangling.
    std::vector<std::vector<uint8_t>> images;
    std::vector<TextureSlot*> used;

    // RGBA texels: red = column * 10 + row, green = 200, blue = slice-free index, alpha = 7.
    void colourSlot(int32_t slot, int32_t w, int32_t h) {
        std::vector<uint8_t>& p = images.emplace_back(size_t(w) * h * 4);
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) {
                uint8_t* t = &p[(size_t(r) * w + c) * 4];
                // Red identifies column and row for images of up to ten rows, and blue is the
                // running index. For the largest image used, 16 x 16, they peak at 165 and 255, so
                // neither wraps in a byte.
                t[0] = uint8_t(c * 10 + r);
                t[1] = 200;
                t[2] = uint8_t(r * w + c);
                t[3] = 7;
            }
        put(mainScene.textureSlots[slot], p.data(), w, h);
    }
    void bumpSlot(int32_t slot, int32_t w, int32_t h) {
        std::vector<uint8_t>& p = images.emplace_back(size_t(w) * h);
        // One byte per texel, counting up from 100: a 3 x 3 image holds 100 to 108, and index 4 is
        // the middle texel.
        for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(100 + i);
        put(mainScene.bumpSlots[slot], p.data(), w, h);
    }
    void put(TextureSlot& s, uint8_t* pixels, int32_t w, int32_t h) {
        s.inUse = 1;
        s.pixels = pixels;
        s.width = w;
        s.height = h;
        used.push_back(&s);
    }
    // Runs before the members are destroyed, so the scene's slots let go of the pixels before
    // images frees them.
    ~TextureFormulaTest() override {
        for (TextureSlot* s : used) {
            s->inUse = 0;
            s->pixels = nullptr;
        }
    }
};

TEST_F(TextureFormulaTest, TwoDimensionalSampling) {
    colourSlot(5, 4, 2);
    bumpSlot(447, 3, 3);
    // Coordinates scale by the image size. In the 4 x 2 image, 0.25 gives column 1 and red 10,
    // while 0.125 gives 0.5, half way between red 0 and 10. For 0.875 and 0.75 the position is 3.5
    // and 1.5, which stays on column 3, row 1: 3*10 + 1 = 31. In the 3 x 3 bump image 0.34 scales
    // to 1.02, so column 1, row 1 reads 104.
    struct Case {
        const char* formula;
        float expected;
    } cases[] = {
        {"textureRnt(5,0,0)", 0},         {"textureRnt(5,1,1)", 0},  // 1 wraps to the texel of 0
        {"textureRnt(5,0.25,0)", 10},     {"textureGnt(5,0.3,0.7)", 200},
        {"textureAnt(5,0.6,0.6)", 7},     {"textureRnt(5,0.125,0)", 5}, // half way to the next column
        {"textureRnt(5,0.875,0.75)", 31}, // last column and row: the neighbours are the texel itself
        {"textureBnt(5,-0.25,0)", 3},     // -0.25 wraps to 0.75
        {"textureRnt(448,0.5,0.5)", 0},   {"textureRnt(-1,0.5,0.5)", 0}, {"textureRnt(6,0.5,0.5)", 0},
        {"bumpnt(447,0,0)", 100},         {"bumpnt(447,0.34,0.34)", 104}, {"bumpnt(448,0,0)", 0},
        {"textureR(0.5,0.5)", 0},         {"bump(0.5,0.5)", 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(value(c.formula), c.expected) << c.formula;
    // A coordinate that is not finite reads as 0.
    BuiltinArgs args;
    args.i(0, 5).f(1, std::numeric_limits<float>::infinity()).f(2, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nativeTextureRNt(args.v, nullptr, nullptr), 0);
    args.f(1, 3e10f).f(2, -3e10f); // beyond the int range the texel read still lies in the image
    // The result is deliberately not compared; the call merely has to stay inside the image.
    nativeTextureRNt(args.v, nullptr, nullptr);
    // A slot in use without pixels reads 0.
    mainScene.textureSlots[6].inUse = 1;
    EXPECT_FLOAT_EQ(value("textureRnt(6,0.5,0.5)"), 0);
    // This slot was not set through put, so the destructor does not know it and it is reset by
    // hand. The check above must not become an ASSERT, which would return before this line.
    mainScene.textureSlots[6].inUse = 0;
}

// A volume is an image whose height is its width squared, with the slices stacked downwards. Slot
// 1 breaks that rule and reads 255, a value its red channel does not contain, while slot number
// 448 reads 0.
TEST_F(TextureFormulaTest, ThreeDimensionalSampling) {
    colourSlot(1, 16, 16); // height is not width squared
    colourSlot(2, 4, 16);  // four slices of 4 x 4, one below the other
    EXPECT_FLOAT_EQ(value("texture3DR(1,0.5,0.5,0.5)"), 255);
    // red = column * 10 + row of the 4 x 16 image, row = slice * 4 + row in the slice.
    EXPECT_FLOAT_EQ(value("texture3DR(2,0.25,0.25,0)"), 11);
    // z = 0.5 scales to slice 2, so row 1 of that slice is image row 2*4 + 1 = 9, and column 1
    // gives 10 + 9 = 19.
    EXPECT_FLOAT_EQ(value("texture3DR(2,0.25,0.25,0.5)"), 19);
    EXPECT_FLOAT_EQ(value("texture3DR(2,0.25,0.25,0.75)"), 23);
    EXPECT_FLOAT_EQ(value("texture3DR(2,0.25,0.25,0.625)"), 21); // half way between slices 2 and 3
    EXPECT_FLOAT_EQ(value("texture3DR(2,0.25,0.25,0.875)"), 23); // the last slice's next is itself
    EXPECT_FLOAT_EQ(value("texture3DB(2,0.5,0.75,0.25)"), 30);   // index (3 + 4) * 4 + 2
    EXPECT_FLOAT_EQ(value("texture3DA(2,0.5,0.5,0.5)"), 7);
    EXPECT_FLOAT_EQ(value("texture3DG(448,0.5,0.5,0.5)"), 0);
}
