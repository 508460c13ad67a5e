/*
 * Reads, writes, fills and combines texture bytes through accessTexturePixels, with in-memory
 * planes standing behind its hooks. The pixel variable's intInit chooses the slot, the first
 * argument chooses the colour or bump plane, and the remaining arguments depend on the kind of
 * access. testPlane hands out the buffers and testUpload records which planes were flagged as
 * changed, so a test can check both the bytes and the notification. The script tests take the same
 * route from member calls in compiled code. Planes, uploads and hooks are globals, which the
 * fixture prepares for each test; the script tests also clear treePixelHook themselves.
 */
#include "host/texture_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "host/main_program.h"
#include "script/run/executor.h"
#include "script/run/tree_eval.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// Test slots: each plane an exactly sized heap buffer, so a stray access shows under ASan.
struct TestPlane {
    // An empty buffer means that the slot lacks this plane; width and height count pixels, not
    // bytes.
    std::vector<uint8_t> bytes;
    int32_t width = 0;
    int32_t height = 0;
};
TestPlane planes[TEXTURE_PIXEL_SLOTS][2];
// A set, so repeated requests for one plane count once.
std::set<std::pair<int32_t, int32_t>> uploads;

// Leaves view untouched when it returns false. It indexes planes directly, so slot and plane must
// already be in range when the hook is called.
bool testPlane(int32_t slot, int32_t plane, TexturePlaneView* view)
{
    TestPlane& p = planes[slot][plane];
    if (p.bytes.empty()) {
        return false;
    }
    *view = {p.bytes.data(), p.width, p.height};
    return true;
}

void testUpload(int32_t slot, int32_t plane) { uploads.insert({slot, plane}); }

// Colour takes four bytes a pixel and bump takes one, so a 4 x 3 texture has 48 and 12 bytes.
void makePlane(int32_t slot, int32_t plane, int32_t width, int32_t height, uint8_t fill)
{
    TestPlane& p = planes[slot][plane];
    p.width = width;
    p.height = height;
    p.bytes.assign(static_cast<size_t>(width * height * (plane == TEXTURE_PLANE_COLOUR ? 4 : 1)), fill);
}

class TexturePixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        texturePixelHooks.plane = testPlane;
        texturePixelHooks.requestUpload = testUpload;
        // The two slots differ in size so that mixing up their widths or bounds shows. All other
        // slots, 0 and 3 among them, stay without pixels.
        makePlane(1, TEXTURE_PLANE_COLOUR, 4, 3, 0);
        makePlane(1, TEXTURE_PLANE_BUMP, 4, 3, 0);
        makePlane(2, TEXTURE_PLANE_COLOUR, 2, 2, 0);
        makePlane(2, TEXTURE_PLANE_BUMP, 2, 2, 0);
        initScriptVariable(&pixel);
        pixel.intInit = 1;
        uploads.clear();
    }
    void TearDown() override
    {
        // Unhooks before the buffers go, so the hooks cannot hand out planes that have been
        // emptied.
        texturePixelHooks = {};
        for (auto& slot : planes) {
            for (TestPlane& p : slot) {
                p = {};
            }
        }
    }

    int32_t call(int32_t kind, std::vector<int32_t> args)
    {
        // Pads with zeros to the seven arguments that the longest forms, a colour fill and a blt,
        // use; shorter calls can then be written with just the values that matter.
        args.resize(7, 0);
        return accessTexturePixels(&pixel, args.data(), kind);
    }
    uint8_t colour(int32_t slot, int32_t x, int32_t y, int32_t c)
    {
        return planes[slot][0].bytes[static_cast<size_t>((y * planes[slot][0].width + x) * 4 + c)];
    }
    // Returns a reference, unlike colour, so tests can also set the byte through it.
    uint8_t& bump(int32_t slot, int32_t x, int32_t y)
    {
        return planes[slot][1].bytes[static_cast<size_t>(y * planes[slot][1].width + x)];
    }

    ScriptVariable pixel;
};

}  // namespace

TEST_F(TexturePixels, PeekAndPokeAddressPixelsByPlaneWidth)
{
    // Poke returns -1 even when it succeeds, so the stored byte and the upload record tell success
    // from refusal. Colour takes plane, x, y, channel and value; bump has no channel.
    EXPECT_EQ(call(TEXTURE_PIXEL_POKE, {0, 3, 2, 1, 200}), -1);
    EXPECT_EQ(colour(1, 3, 2, 1), 200);
    // Byte (2 * 4 + 3) * 4 + 1 = 45: two full rows of four pixels, three pixels more, then channel
    // 1.
    EXPECT_EQ(planes[1][0].bytes[(2 * 4 + 3) * 4 + 1], 200);
    EXPECT_EQ(call(TEXTURE_PIXEL_PEEK, {0, 3, 2, 1}), 200);
    EXPECT_EQ(call(TEXTURE_PIXEL_POKE, {1, 1, 2, 300}), -1);  // low 8 bits
    // 300 - 256 = 44.
    EXPECT_EQ(bump(1, 1, 2), 44);
    EXPECT_EQ(call(TEXTURE_PIXEL_PEEK, {1, 1, 2}), 44);
    EXPECT_EQ(uploads, (std::set<std::pair<int32_t, int32_t>>{{1, 0}, {1, 1}}));
}

TEST_F(TexturePixels, SlotsWithoutPixelsAndBadPlanesAreRefusedWithoutUpload)
{
    for (int32_t slot : {0, -1, TEXTURE_PIXEL_SLOTS, 2147483647}) {
        pixel.intInit = slot;
        EXPECT_EQ(call(TEXTURE_PIXEL_PEEK, {0, 0, 0, 0}), -1) << slot;
        EXPECT_EQ(call(TEXTURE_PIXEL_POKE, {1, 0, 0, 9}), -1) << slot;
    }
    pixel.intInit = 1;
    EXPECT_EQ(call(TEXTURE_PIXEL_POKE, {2, 0, 0, 0, 9}), -1);
    EXPECT_EQ(call(TEXTURE_PIXEL_PEEK, {-1, 0, 0, 0}), -1);
    EXPECT_TRUE(uploads.empty());
    texturePixelHooks = {};  // no scene: no slot is in use
    EXPECT_EQ(call(TEXTURE_PIXEL_PEEK, {0, 0, 0, 0}), -1);
}

TEST_F(TexturePixels, OutOfRangeCoordinatesAndChannelsTouchNothing)
{
    const std::vector<uint8_t> colourBefore = planes[1][0].bytes;
    const std::vector<uint8_t> bumpBefore = planes[1][1].bytes;
    // Each point is x, y and channel with at least one of them outside the 4 x 3 plane or the four
    // channels.
    const std::vector<std::vector<int32_t>> colourPoints = {{-1, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, -1, 0},
                                                            {0, 0, 4}, {0, 0, -1}, {3, 2, 4}};
    for (const std::vector<int32_t>& p : colourPoints) {
        EXPECT_EQ(call(TEXTURE_PIXEL_PEEK, {0, p[0], p[1], p[2]}), -1);
        call(TEXTURE_PIXEL_POKE, {0, p[0], p[1], p[2], 77});
        // The rectangle covers the whole plane, so an accepted channel would change many bytes.
        // Points whose channel is 0, a valid one, use -1 here instead.
        call(TEXTURE_PIXEL_SET, {0, 0, 0, 4, 3, p[2] == 0 ? -1 : p[2], 77});
    }
    for (const std::vector<int32_t>& p : std::vector<std::vector<int32_t>>{{4, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
        EXPECT_EQ(call(TEXTURE_PIXEL_PEEK, {1, p[0], p[1]}), -1);
        call(TEXTURE_PIXEL_POKE, {1, p[0], p[1], 77});
    }
    EXPECT_EQ(planes[1][0].bytes, colourBefore);
    EXPECT_EQ(planes[1][1].bytes, bumpBefore);
}

TEST_F(TexturePixels, SetFillsTheHalfOpenRectangleClippedToThePlane)
{
    // The right and bottom edges are excluded: x and y each take 0 and 1, and only channel 3 of
    // those four pixels changes.
    call(TEXTURE_PIXEL_SET, {0, 0, 0, 2, 2, 3, 255});
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            for (int32_t c = 0; c < 4; ++c) {
                EXPECT_EQ(colour(1, x, y, c), c == 3 && x < 2 && y < 2 ? 255 : 0) << x << y << c;
            }
        }
    }
    call(TEXTURE_PIXEL_SET, {1, 2, 1, 100, 100, 9});
    call(TEXTURE_PIXEL_SET, {1, -5, -5, 1, 1, 7});
    call(TEXTURE_PIXEL_SET, {1, 3, 0, 1, 2, 5});  // empty: x0 >= x1
    // The first fill is clipped to x 2 to 3 and y 1 to 2, which are bytes 6, 7, 10 and 11; the
    // second keeps only pixel (0, 0).
    EXPECT_EQ(planes[1][1].bytes, (std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 9, 9, 0, 0, 9, 9}));
}

TEST_F(TexturePixels, BltCombinesBytesOfTheSourceSlot)
{
    struct Case {
        int32_t operation;
        uint8_t d;
        uint8_t s;
        uint8_t expected;
    };
    // Operation 1 wraps, 200 + 100 - 256 = 44, while 2 stops at 255. Operation 4 subtracts and
    // stops at 0. Operations 6 and -1 leave the destination's 10 as it was.
    const Case bumpCases[] = {{0, 10, 20, 20},  {1, 200, 100, 44}, {2, 200, 100, 255}, {3, 128, 128, 64},
                              {4, 10, 20, 0},   {4, 30, 20, 10},   {5, 200, 100, 255}, {6, 10, 20, 10},
                              {-1, 10, 20, 10}};
    for (const Case& c : bumpCases) {
        bump(1, 0, 0) = c.d;
        bump(2, 0, 0) = c.s;
        // Cleared each time, or the first case's request would satisfy the check for all later
        // ones.
        uploads.clear();
        call(TEXTURE_PIXEL_BLT, {1, 0, 0, 1, 1, 2, c.operation});
        EXPECT_EQ(bump(1, 0, 0), c.expected) << c.operation;
        EXPECT_EQ(uploads.count({1, 1}), 1u);  // flagged even when nothing changed
    }

    // Colour plane: operation 5 subtracts per channel modulo 256, 0 to 4 work on all four channels.
    auto setPixel = [](int32_t slot, std::vector<uint8_t> v) {
        // Overwrites the first four bytes, which are the four channels of pixel (0, 0).
        std::copy(v.begin(), v.end(), planes[slot][0].bytes.begin());
    };
    setPixel(1, {10, 20, 30, 40});
    setPixel(2, {20, 10, 30, 50});
    call(TEXTURE_PIXEL_BLT, {0, 0, 0, 1, 1, 2, 5});
    // 10 - 20 wraps to 246, 20 - 10 is 10, 30 - 30 is 0 and 40 - 50 wraps to 246.
    EXPECT_EQ(std::vector<uint8_t>(planes[1][0].bytes.begin(), planes[1][0].bytes.begin() + 4),
              (std::vector<uint8_t>{246, 10, 0, 246}));
    setPixel(1, {200, 1, 2, 3});
    call(TEXTURE_PIXEL_BLT, {0, 0, 0, 1, 1, 2, 1});
    EXPECT_EQ(std::vector<uint8_t>(planes[1][0].bytes.begin(), planes[1][0].bytes.begin() + 4),
              (std::vector<uint8_t>{(200 + 20) % 256, 11, 32, 53}));
}

TEST_F(TexturePixels, BltStaysInsideBothPlanesAndNeedsASourceWithPixels)
{
    // Slot 2 is 2 x 2: a rectangle over all of slot 1 copies only the 2 x 2 they share.
    for (uint8_t& b : planes[2][1].bytes) {
        b = 5;
    }
    call(TEXTURE_PIXEL_BLT, {1, -3, -3, 50, 50, 2, 0});
    EXPECT_EQ(planes[1][1].bytes, (std::vector<uint8_t>{5, 5, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0}));
    // The other way round, slot 2 takes only its own 2 x 2 from slot 1.
    pixel.intInit = 2;
    bump(1, 1, 1) = 9;
    call(TEXTURE_PIXEL_BLT, {1, 0, 0, 4, 3, 1, 0});
    // The 9 lands at (1, 1) again: source and destination are read at the same x and y, each with
    // its own plane's width.
    EXPECT_EQ(planes[2][1].bytes, (std::vector<uint8_t>{5, 5, 5, 9}));
    const std::vector<uint8_t> before = planes[2][1].bytes;
    // Slot 3 exists without pixels; the other two lie outside the table.
    for (int32_t source : {3, -1, TEXTURE_PIXEL_SLOTS}) {
        call(TEXTURE_PIXEL_BLT, {1, 0, 0, 2, 2, source, 0});
    }
    EXPECT_EQ(planes[2][1].bytes, before);
}

TEST_F(TexturePixels, ScriptMemberCallsReachTheSlots)
{
    installTexturePixelAccess();
    mainProgramText = "int got;\nint missing;\n"
                      "void OPEN()\n{\npixel p;\np.Load(1);\np.Poke(1, 2, 1, 33);\ngot = p.Peek(1, 2, 1);\n"
                      "p.Load(9);\nmissing = p.Peek(0, 0, 0, 0);\n}\n"
                      "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
    // Only OPEN runs. Slot 9 has no pixels here, so the second peek stores -1 in missing.
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    EXPECT_EQ(bump(1, 2, 1), 33);
    EXPECT_EQ(mainProgram->globals[0].intValue, 33);
    EXPECT_EQ(mainProgram->globals[1].intValue, -1);
    dropMainProgram();
    mainProgramText.clear();
    // The fixture's TearDown does not reset this hook, so it is cleared here.
    treePixelHook = nullptr;
}

TEST_F(TexturePixels, ElementPixelReadsReachTheArraysSlot)
{
    // The slot is bound on the array's record, so any element reads it; an index may hold
    // operators, and a read written inside a string literal is text.
    installTexturePixelAccess();
    mainProgramText = "int a;\nint b;\nint c;\nint n;\npixel g[2];\n"
                      "void OPEN()\n{\npixel q[3];\nint i = 1;\ng[i].Load(1);\nq[i+1].Load(1);\n"
                      "g[0].Poke(1, 2, 1, 33);\na = g[i].Peek(1, 2, 1);\nb = q[i-1].Peek(1, 2, 1) + 1;\n"
                      "c = 2 * g[i-1].Peek(1, 2, 1);\nn = strlen(\"q.Peek(1, 2, 1)\");\n}\n"
                      "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    EXPECT_EQ(mainProgram->globals[0].intValue, 33);
    EXPECT_EQ(mainProgram->globals[1].intValue, 34);
    // 2 * 33 through element 0, although Load was called on element 1.
    EXPECT_EQ(mainProgram->globals[2].intValue, 66);
    // The length of the literal: 15 characters, which shows that the read inside it was not
    // carried out.
    EXPECT_EQ(mainProgram->globals[3].intValue, 15);
    dropMainProgram();
    mainProgramText.clear();
    treePixelHook = nullptr;
}

TEST_F(TexturePixels, AnyArgumentsStayInsideThePlanes)
{
    // Exactly sized buffers: under ASan any stray byte fails the test.
    const int32_t edges[] = {-2147483647 - 1, -5, -1, 0, 1, 2, 3, 4, 5, 6, 255, 300, 447, 448, 2147483647};
    // A fixed seed repeats the same sequence on every run; unsigned arithmetic makes the overflow
    // wrap in a defined way.
    uint32_t state = 12345;
    auto pick = [&] {
        state = state * 1103515245u + 12345u;
        return edges[(state >> 16) % std::size(edges)];
    };
    for (int32_t i = 0; i < 20000; ++i) {
        // Slots 0 to 3: two with pixels and two without.
        pixel.intInit = (state >> 20) % 4;
        std::vector<int32_t> args(7);
        for (int32_t& a : args) {
            a = pick();
        }
        // Replaces the picked value so that two of the three possible planes are valid; most edge
        // values would be refused as a plane before any coordinate mattered.
        args[0] = static_cast<int32_t>(state >> 24) % 3;
        const int32_t kind = 1 + static_cast<int32_t>((state >> 8) % 4);
        const int32_t result = call(kind, args);
        // The bytes change from round to round, so just the range of the result is checked: a peek
        // may give a byte, the other kinds give -1.
        EXPECT_TRUE(result == -1 || (kind == TEXTURE_PIXEL_PEEK && result >= 0 && result <= 255));
    }
}
