// Script fonts, drawn texts, text parameters and the animation slots on the recording device: the
// states handed to the device around each text and the quads queued, read back from the batch.

#include "../runtime_scene_fixture.h"
#include "../runtime_test_support.h"

#include "bone_fixtures.h"

#include "device/draw/quad_batches.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/font_atlas_builder.h"
#include "gui/fonts/startup_fonts.h"
#include "gui/fonts/text3d_font.h"
#include "gui/fonts/text_params.h"
#include "gui/images/png_codec.h"
#include "player/data_folders.h"
#include "player/frame/keyframe_store.h"
#include "player/run/run_control.h"
#include "render/drawing/render_states.h"
#include "scene/anim_slots.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One quad read back from the batch: top-left corner and size in target pixels, then the colour
// bytes as they lie in the vertex.
struct QueuedQuad {
    float x, y, w, h;
    uint8_t r, g, b, a;
};

// The states handed to the device, and the quads still queued at each (the device draws them at
// the next state that changes how they look).
std::string seenStates;
std::vector<QueuedQuad> seenQuads;
// While this is null, watch() still logs states but reads no quads.
RenderDevice* watchedDevice = nullptr;

// Installed as renderStateObserver. It appends "kind,value" to a space-separated log, then copies
// the quads queued at that moment. Quads add up across calls until take() clears them, so a batch
// still queued at two reported states would be recorded twice.
void watch(int32_t kind, int32_t value) {
    if (!seenStates.empty()) seenStates += ' ';
    seenStates += std::to_string(kind) + "," + std::to_string(value);
    if (watchedDevice && watchedDevice->quadCount > 0) {
        const RenderDevice& d = *watchedDevice;
        for (int32_t i = 0; i < d.quadCount; ++i) {
            // A quad takes 96 bytes. The first corner is at bytes 0 and 4, the colour at byte 12,
            // and the opposite corner at bytes 48 and 52; width and height are the difference of
            // the two corners.
            const uint8_t* v = d.quadCursor + size_t(i) * 96;
            // The stored positions lack the screen map's translation. It is added to both corners,
            // so it gives target pixels for x and y and cancels out of the size.
            const float ox = d.screenMap.m[12], oy = d.screenMap.m[13];
            const float x0 = floatAt(v, 0) + ox, y0 = floatAt(v, 4) + oy;
            // The lowest byte is red, followed by green, blue and alpha.
            const uint32_t c = wordAt(v, 12);
            seenQuads.push_back({x0, y0, floatAt(v, 48) + ox - x0, floatAt(v, 52) + oy - y0, uint8_t(c), uint8_t(c >> 8),
                                 uint8_t(c >> 16), uint8_t(c >> 24)});
        }
    }
}

// Gives each test a device with the text font built, a private data folder and the state observer
// installed. The fonts, folders, clock and keyframe store it touches are globals, so TearDown has
// to put them back for the next test.
class FontsAndTexts : public RuntimeSceneOnDevice {
protected:
    // The base SetUp comes first because the steps after it use dev. The fonts get the device
    // before the text font is built.
    void SetUp() override {
        RuntimeSceneOnDevice::SetUp();
        devViewportFull(*dev);
        fontsAttachDevice(dev.get());
        textFontBuild();
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("font_texts_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // Copied before the next line overwrites the data folder, so TearDown can restore the
        // whole structure.
        savedFolders = dataFolders;
        std::snprintf(dataFolders.dataFolder, sizeof dataFolders.dataFolder, "%s/", folder.c_str());
        watchedDevice = dev.get();
        renderStateObserver = watch;
        // The logs are file-level and outlive a fixture, so whatever an earlier test left in them
        // is dropped here.
        take();
    }
    // The observer and its device pointer go first, so freeing the textures is not logged and
    // watch() cannot read a device that is being torn down. Each font frees its textures while it
    // still has its device, and is detached afterwards.
    void TearDown() override {
        renderStateObserver = nullptr;
        watchedDevice = nullptr;
        for (BitmapFont& f : scriptFonts) {
            fontFreeTextures(f);
            fontSetDevice(f, nullptr);
        }
        fontFreeTextures(textFont);
        // The selection test leaves the alpha at 0.5, which would otherwise carry over into later
        // draws with the text font.
        fontSetAlpha(textFont, 1.0f);
        fontsAttachDevice(nullptr);
        currentFontSlot = -1;
        textParamReset(textParams);
        dataFolders = savedFolders;
        playbackTime = 0;
        mainKeyframeStore.lastKey = 0;
        std::filesystem::remove_all(folder);
        RuntimeSceneOnDevice::TearDown();
    }
    // Returns the logged states and empties both logs. The quads are discarded, so a test that
    // needs them has to look at them or copy them before calling this.
    std::string take() {
        std::string s;
        s.swap(seenStates);
        seenQuads.clear();
        return s;
    }
    static int32_t call(const char* row, BuiltinArgs args) { return callRuntimeInt(row, args); }
    static float callF(const char* row, BuiltinArgs args) { return callRuntimeFloat(row, args); }
    // Shared by the single-line and multiline builtins, which take the same parameters. The scale
    // goes before the colour, and the extra byte in the buffer holds the terminating zero.
    void drawString(const char* row, const char* text, float x, float y, float scale, float r, float g, float b) {
        TextBuffer t(text, std::strlen(text) + 1);
        call(row, BuiltinArgs().f(0, x).f(1, y).text(2, t.data(), t.size()).f(3, scale).f(4, r).f(5, g).f(6, b));
    }
    // Varies number, file, size and bold. The rest stays fixed: fill 255,255,255, outline colour
    // 0,0,0, outline 1 and force 0.
    int32_t createFont(int32_t n, const std::string& name, int32_t size, int32_t bold) {
        TextBuffer file(name, name.size() + 1);
        return call("int createFont(int font,char *filename,int r,int g,int b,int ro,int go,int bo,int size,int bold,"
                    "int outline,int force)",
                    BuiltinArgs().i(0, n).text(1, file.data(), file.size()).i(2, 255).i(3, 255).i(4, 255).i(5, 0).i(6, 0)
                        .i(7, 0).i(8, size).i(9, bold).i(10, 1).i(11, 0));
    }
    // The strip the atlas builder makes of a file at pixel size 64, bold 16, one outline pass.
    static std::pair<int32_t, int32_t> directStrip(const std::string& path) {
        FontAtlasBuilder builder;
        fontInitFreeType(builder);
        fontSetAtlasStyle(builder, 1, 0xFFFFFF);
        fontSetAtlasStyle(builder, 8, 0);
        // Style 2 carries the pixel size and style 11 the bold amount: the values that a script's
        // size 100 and bold 20 are expected to end up as.
        fontSetAtlasStyle(builder, 2, 64);
        fontSetAtlasStyle(builder, 11, 16);
        fontSetAtlasStyle(builder, 5, 1);
        fontSetAtlasStyle(builder, 6, 0);
        fontSetAtlasStyle(builder, 13, 0);
        EXPECT_TRUE(fontOpenFace(builder, path.c_str())) << path;
        // The returned pixels belong to the caller and are freed at once, since the strip's width
        // and height are read from the builder.
        std::free(fontRenderAtlas(builder));
        return {builder.atlasWidth, builder.atlasHeight};
    }

    std::filesystem::path folder;
    DataFolders savedFolders{};
};

// Both files must exist on the machine running the tests: directStrip opens them by path, and the
// mono face is also copied in as the project's font.
constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DEJAVU_MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char* DRAW_STRING = "int drawString(float x,float y,char *_s,float scale,float r,float g,float b)";

// Checks a script font against a strip built directly with the atlas builder, so the expected
// sizes follow the installed font instead of being written down here.
TEST_F(FontsAndTexts, CreateFontStylesSizesAndFiles) {
    EXPECT_EQ(createFont(2, "DejaVuSans.ttf", 100, 20), 0);
    EXPECT_EQ(take(), "7,16 7,15");
    const auto direct = directStrip(DEJAVU);
    EXPECT_EQ(scriptFonts[2].stripHeight, direct.second) << "size 100 and bold 20 render at 64 and 16";
    EXPECT_EQ(scriptFonts[2].firstTexture, 102 * 16);
    // The expected width is half of the requested size 100; half of the rendered 64 would be 32.
    EXPECT_EQ(scriptFonts[2].spaceWidth, 50.0f);
    EXPECT_EQ(scriptFonts[2].charSpacing, 10.0f);
    EXPECT_GT(scriptFonts[2].glyphs[fontGlyphIndex(scriptFonts[2], 'A')].width, 0);

    // A project's own font in the data folder comes before the stand-in of its family.
    std::filesystem::copy_file(DEJAVU_MONO, folder / "ProjectFont.ttf");
    // The same size and bold as font 2, so a difference in strip width can only come from the
    // face.
    createFont(3, "ProjectFont.ttf", 100, 20);
    EXPECT_EQ(scriptFonts[3].stripWidth, directStrip(DEJAVU_MONO).first);
    // Guards the check above: if both faces gave equally wide strips, it could not tell which file
    // had been opened.
    EXPECT_NE(scriptFonts[3].stripWidth, scriptFonts[2].stripWidth);
    // Font numbers outside 0..15 do nothing.
    take();
    // The result is 0 for a font that was built as well, so the empty state log is what shows that
    // nothing happened.
    EXPECT_EQ(createFont(16, "DejaVuSans.ttf", 20, 0), 0);
    EXPECT_EQ(take(), "");
}

TEST_F(FontsAndTexts, FontFromAGlyphStripAndTheSelection) {
    // 64 glyphs of 6 columns with 2 empty between them, 512 wide.
    std::vector<uint8_t> pixels(512 * 8 * 4, 0);
    for (int32_t g = 0; g < 64; ++g)
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = g * 8; x < g * 8 + 6; ++x) std::memset(&pixels[size_t(y * 512 + x) * 4], 255, 4);
    // The record points into the vector, which therefore has to stay alive until the image is
    // saved.
    ImageRecord strip;
    strip.pixels = pixels.data();
    strip.width = 512;
    strip.height = 8;
    strip.hasAlpha = 1;
    imgSavePng((folder / "strip.png").c_str(), strip, 0);
    std::string chars;
    // Characters '0' to 'o', codes 48 to 111, one for each of the 64 glyphs in strip order.
    for (int c = 0; c < 64; ++c) chars += char('0' + c);
    TextBuffer name("strip.png", 16), list(chars, 80), none("", 4);
    const char* row = "int createFontFromImage(int font,char *fname,char *corres)";
    call(row, BuiltinArgs().i(0, 4).text(1, name.data(), name.size()).text(2, list.data(), list.size()));
    // 3.2 to 0.64 is the same five to one ratio as the 50 and 10 of the font made from a file.
    EXPECT_FLOAT_EQ(scriptFonts[4].spaceWidth, 3.2f);
    EXPECT_FLOAT_EQ(scriptFonts[4].charSpacing, 0.64f);
    EXPECT_EQ(scriptFonts[4].stripHeight, 8);
    // An empty list or a missing image builds nothing.
    TextBuffer missing("none.png", 16);
    call(row, BuiltinArgs().i(0, 5).text(1, name.data(), name.size()).text(2, none.data(), none.size()));
    call(row, BuiltinArgs().i(0, 5).text(1, missing.data(), missing.size()).text(2, list.data(), list.size()));
    // Height 0 means slot 5 holds no strip, after both the empty list and the missing file.
    EXPECT_EQ(scriptFonts[5].stripHeight, 0);

    // Without this, a text font that was never built would pass the next check as 0 equal to 0.
    ASSERT_GT(textFont.stripHeight, 0);
    EXPECT_EQ(callF("float heightFont(float scale)", BuiltinArgs().f(0, 2.0f)), 2.0f * float(textFont.stripHeight));
    call("int setFont(int font)", BuiltinArgs().i(0, 4));
    // The strip is 8 high, so scale 2 gives 16.
    EXPECT_EQ(callF("float heightFont(float scale)", BuiltinArgs().f(0, 2.0f)), 16.0f);
    TextBuffer word("012", 8);
    EXPECT_EQ(callF("float lenString(char *_s,float scale)", BuiltinArgs().text(0, word.data(), word.size()).f(1, 2.0f)),
              fontTextWidthScaled(scriptFonts[4], "012", 2.0f));
    call("int setFont(int font)", BuiltinArgs().i(0, 99));  // stored; draws and measures with the text font
    EXPECT_EQ(currentFontSlot, 99);
    EXPECT_EQ(callF("float lenString(char *_s,float scale)", BuiltinArgs().text(0, word.data(), word.size()).f(1, 1.0f)),
              fontTextWidthScaled(textFont, "012", 1.0f));
    // Back to the text font, so that the alpha set next lands on textFont and not on a script
    // font.
    call("int setFont(int font)", BuiltinArgs().i(0, -1));
    call("int setAlphaFont(float al)", BuiltinArgs().f(0, 0.5f));
    EXPECT_EQ(textFont.alpha, 0.5f);
}

// The builtin returns 1 when it opens a face and 0 both for a name already open and for a failure.
// The face pointer is what tells those two zeros apart.
TEST_F(FontsAndTexts, Font3DTextOpensOnce) {
    const char* row = "int setFont3DText(char * namefont)";
    TextBuffer sans("DejaVuSans.ttf", 32), none("NoSuchFace.ttf", 32);
    EXPECT_EQ(call(row, BuiltinArgs().text(0, sans.data(), sans.size())), 1);
    // The 3D-text generator's face is the one chosen, building no buffers of its own.
    EXPECT_NE(text3DFont.face, nullptr);
    EXPECT_EQ(text3DFont.makeBuffers, 0);
    EXPECT_EQ(call(row, BuiltinArgs().text(0, sans.data(), sans.size())), 0);
    EXPECT_EQ(call(row, BuiltinArgs().text(0, none.data(), none.size())), 0);
    // A failed open also drops the face that was there, which is why asking for the first name
    // again opens it anew and returns 1.
    EXPECT_EQ(text3DFont.face, nullptr);
    EXPECT_EQ(call(row, BuiltinArgs().text(0, sans.data(), sans.size())), 1);
    EXPECT_NE(text3DFont.face, nullptr);
}

TEST_F(FontsAndTexts, DrawnColoursAndStates) {
    // A component above 1 switches state 6 from value 1 to 104, and the colour is then stored less
    // 1 and clamped: 2.0 gives 255, 1.5 gives 128 and 0.5 gives 0. With no component above 1 the
    // values are stored directly, so 0.5 gives 128.
    const struct {
        float r, g, b;
        const char* states;
        uint8_t colour[3];
    } cases[] = {
        {2.0f, 1.5f, 0.5f, "6,104 1,0 1,1 6,0", {255, 128, 0}},
        {1.0f, 1.0f, 1.0f, "6,1 1,0 1,1 6,0", {255, 255, 255}},
        {0.0f, 0.5f, 1.0f, "6,1 1,0 1,1 6,0", {0, 128, 255}},
    };
    for (const auto& c : cases) {
        drawString(DRAW_STRING, "Hi", 10, 20, 1.0f, c.r, c.g, c.b);
        // Copied because take() on the next line clears the log.
        const std::vector<QueuedQuad> quads = seenQuads;
        EXPECT_EQ(take(), c.states);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].x, 10.0f);
        EXPECT_EQ(quads[0].y, 20.0f);
        // The tolerance of 1 covers the rounding of 0.5 * 255 = 127.5 to either side.
        EXPECT_NEAR(quads[1].r, c.colour[0], 1);
        EXPECT_NEAR(quads[1].g, c.colour[1], 1);
        EXPECT_NEAR(quads[1].b, c.colour[2], 1);
    }
}

// A run of \r and \n in any mix counts as one line break, so "\n\n\r" moves down one line, not
// three.
TEST_F(FontsAndTexts, MultilineDrawsOneLinePerBreakRun) {
    const float h = float(textFont.stripHeight);
    drawString("int drawStringMultiline(float x,float y,char *_s,float scale,float r,float g,float b)", "ab\r\ncd\n\n\re", 5,
               7, 2.0f, 1, 1, 1);
    ASSERT_EQ(seenQuads.size(), 5u);
    // At scale 2 a line is 2 * h high: a and b at 7, c and d one line down, e two lines down.
    const float rows[] = {7, 7, 7 + 2 * h, 7 + 2 * h, 7 + 4 * h};
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(seenQuads[k].y, rows[k]) << k;
    EXPECT_EQ(seenQuads[2].x, 5.0f);
    take();
    drawString("int drawStringMultiline(float x,float y,char *_s,float scale,float r,float g,float b)", "", 5, 7, 1, 1, 1, 1);
    EXPECT_TRUE(seenQuads.empty());
}

TEST_F(FontsAndTexts, FormattedTextsAndTheirParameters) {
    TextBuffer abc("abc", 8), format("%d %s", 16), right("WIDE", 8);
    call("int resetTextParam()", BuiltinArgs());
    // The setters return the number of parameters stored so far, hence 1 and then 2.
    EXPECT_EQ(call("int setiTextParam(int n)", BuiltinArgs().i(0, 7)), 1);
    EXPECT_EQ(call("int setsTextParam(char *s)", BuiltinArgs().text(0, abc.data(), abc.size())), 2);
    take();
    call("int drawTextParam(char *format,float x,float y,float r,float g,float b,float scale)",
         BuiltinArgs().text(0, format.data(), format.size()).f(1, 0.25f).f(2, 0.5f).f(3, 1).f(4, 1).f(5, 1).f(6, 1));
    EXPECT_EQ(take().substr(0, 7), "1,0 6,1");
    // "7 abc": four glyphs, the second after the 7's advance and a space.
    const float W = float(devTargetWidth(*dev)), H = float(devTargetHeight(*dev));
    drawString(DRAW_STRING, "x", 0, 0, 1, 1, 1, 1);  // nothing of the format left queued
    take();
    // Drawing does not use up the parameters: 7 and "abc" are formatted again without being set
    // again.
    call("int drawTextParam(char *format,float x,float y,float r,float g,float b,float scale)",
         BuiltinArgs().text(0, format.data(), format.size()).f(1, 0.25f).f(2, 0.5f).f(3, 1).f(4, 1).f(5, 1).f(6, 1));
    ASSERT_EQ(seenQuads.size(), 4u);
    // x and y are fractions of the target's size here, unlike the pixel positions drawString
    // takes.
    EXPECT_EQ(seenQuads[0].x, 0.25f * W);
    EXPECT_EQ(seenQuads[0].y, 0.5f * H);
    EXPECT_NEAR(seenQuads[1].x - seenQuads[0].x, fontTextWidthScaled(textFont, "7 ", 1.0f), 0.01f);

    // The right edge: the last glyph and its spacing end at the target's edge.
    call("int resetTextParam()", BuiltinArgs());
    take();
    call("int drawRightTextParam(char *format,float x,float y,float r,float g,float b,float scale)",
         BuiltinArgs().text(0, right.data(), right.size()).f(1, 1.0f).f(2, 0.5f).f(3, 1).f(4, 1).f(5, 1).f(6, 1.5f));
    ASSERT_EQ(seenQuads.size(), 4u);
    const QueuedQuad& last = seenQuads.back();
    EXPECT_NEAR(last.x + last.w + textFont.charSpacing * 1.5f, W, 1.0f);

    // 32 slots: a 33rd is refused.
    call("int resetTextParam()", BuiltinArgs());
    for (int32_t k = 0; k < 32; ++k) call("int setfTextParam(float f)", BuiltinArgs().f(0, 1.5f));
    // A refused parameter shows as an unchanged count of 32, not as an error value.
    EXPECT_EQ(call("int setcTextParam(int n)", BuiltinArgs().i(0, 65)), 32);
    EXPECT_EQ(textParams.count, 32);
}

TEST_F(FontsAndTexts, TextSlots) {
    AnimSlot& s = animSlots[3];
    TextBuffer red("red", 8);
    // addText copies the colour current at that moment, so the change to green after it must not
    // reach the slot.
    call("int setColor(float r,float g,float b)", BuiltinArgs().f(0, 1).f(1, 0).f(2, 0));
    call("int addText(int n,char *txt)", BuiltinArgs().i(0, 3).text(1, red.data(), red.size()));
    call("int setColor(float r,float g,float b)", BuiltinArgs().f(0, 0).f(1, 1).f(2, 0));
    EXPECT_STREQ(s.text, "red");
    EXPECT_EQ(s.r, 1.0f);
    EXPECT_EQ(s.g, 0.0f);
    EXPECT_EQ(s.flags, ANIM_TEXT);

    mainKeyframeStore.lastKey = 100;
    const char* anim = "int setTextAnim(int n,int key1,int key2,float x1,float y1,float x2,float y2)";
    // Negative keys are codes: -100 is the start, -101 the last key and -102 half the last key, so
    // 0, 100 and 50 here.
    call(anim, BuiltinArgs().i(0, 3).i(1, -100).i(2, -102).f(3, -1).f(4, 0).f(5, 1).f(6, 0));
    EXPECT_EQ(s.key1, 0);
    EXPECT_EQ(s.key2, 50);
    EXPECT_EQ(s.flags, ANIM_TEXT | ANIM_POSITION);
    call(anim, BuiltinArgs().i(0, 3).i(1, -101).i(2, -7).f(3, -1).f(4, 0).f(5, 1).f(6, 0));
    EXPECT_EQ(s.key1, 100);
    EXPECT_EQ(s.key2, 50) << "another negative keeps the stored key";
    const char* multi = "int setTextAnimMulti(int n,int nb,int key1,int key2,float x1,float y1,float x2,float y2)";
    call(multi, BuiltinArgs().i(0, 3).i(1, 5).i(2, 10).i(3, 20).f(4, 0).f(5, 0).f(6, 1).f(7, 1));
    // The -1 keeps the part's first key at 10 while the second changes from 20 to 30.
    call(multi, BuiltinArgs().i(0, 3).i(1, 5).i(2, -1).i(3, 30).f(4, 0).f(5, 0).f(6, 1).f(7, 1));
    EXPECT_EQ(s.partKey1[5], 10);
    EXPECT_EQ(s.partKey2[5], 30);
    call(multi, BuiltinArgs().i(0, 3).i(1, 64).i(2, 1).i(3, 2).f(4, 9).f(5, 9).f(6, 9).f(7, 9));  // no part 64

    // Speed 2 at clock 60 of 100 keys: t = 20, a fifth of the way over keys 0..100.
    call(anim, BuiltinArgs().i(0, 3).i(1, 0).i(2, 100).f(3, -1).f(4, 0).f(5, 1).f(6, 0));
    call("int setTextAnimSpeed(int n,float spd)", BuiltinArgs().i(0, 3).f(1, 2));
    // With part 0 at -1 the slot's own keys 0 to 100 apply. Part 5, with keys 10 to 30 over x 0 to
    // 1, would give 0.5 at t = 20.
    s.partKey1[0] = -1;
    call("int setTextOffPos(int n,float x,float y)", BuiltinArgs().i(0, 3).f(1, 0.5f).f(2, 0.25f));
    playbackTime = 60;
    take();
    call("int playAnim(int n,int anim)", BuiltinArgs().i(0, 3).i(1, 1));
    // From -1 to 1 at a fifth of the way: -1 + 0.2 * 2 = -0.6.
    EXPECT_FLOAT_EQ(s.posX, -0.6f);
    EXPECT_EQ(take(), "1,0 6,1 6,0 1,1");
    // anim 0 draws at the base position whatever the clock; so does an empty time line.
    call("int playTextAnim(int n,int anim)", BuiltinArgs().i(0, 3).i(1, 0));
    EXPECT_EQ(s.posX, 0.5f);
    mainKeyframeStore.lastKey = 0;
    // Cleared so that the three quads counted below come from the last draw alone.
    take();
    call("int playAnim(int n,int anim)", BuiltinArgs().i(0, 3).i(1, 1));
    EXPECT_EQ(s.posX, 0.5f);
    EXPECT_EQ(s.posY, 0.25f);
    ASSERT_EQ(seenQuads.size(), 3u);
    const int32_t W = devTargetWidth(*dev), H = devTargetHeight(*dev);
    // Slot positions run from -1 to 1 across the target, so 0.5 lies at 1.5 half-widths. The text
    // is centred there and its left edge cut to a whole pixel, while y is the top of the text and
    // is not centred.
    const float x = 1.5f * float(W / 2) - fontTextWidthScaled(textFont, "red", 1.0f) / 2.0f;
    EXPECT_NEAR(seenQuads[0].x, std::trunc(x), 0.01f);
    EXPECT_EQ(seenQuads[0].y, float(H / 2) * 1.25f);
    EXPECT_EQ(call("int getAnimNb()", BuiltinArgs()), 0);
}

}  // namespace

namespace {

// In a 200-key animation a bone slot over time keys 0..100 mapped to object keys 0..10, played at
// clock 55, poses the tree between its keys 5 and 6 at 0.5, as posing the tree directly does.
TEST_F(FontsAndTexts, BoneSlotPosesBetweenKeys) {
    TreePtr direct = makeTree({-1, 0});
    // The scene slot takes over the pointer, so the test deletes the tree itself at the end and
    // clears the slot.
    scene->worldBoneTrees[4] = makeTree({-1, 0}).release();
    for (BoneTree* tree : {direct.get(), scene->worldBoneTrees[4]})
        for (int32_t b = 0; b < 2; ++b)
            for (int32_t k = 0; k < 12; ++k) {
                // The x angle rises by 10 per key, so halfway between keys 5 and 6 it is 55. The y
                // angle holds the bone's index, which would expose swapped bones.
                tree->ownedBones[b]->keyAngles[k] = Vec3{float(k * 10), float(b), 0};
                tree->ownedBones[b]->keyScales[k] = Vec3{1, 1, 1};
                tree->ownedBones[b]->keyOrientations[k] = Quat{0, 0, 0, 1};
            }
    boneTreePoseBetweenKeys(direct.get(), 5, 6, 0.5f);
    AnimSlot& s = animSlots[7];
    // The slots are global, so anything left in this one is wiped before it is filled in by hand.
    s = AnimSlot{};
    s.flags = ANIM_BONES;
    s.object = 4;
    s.speed = 1;
    for (int32_t i = 0; i < ANIM_SLOT_PARTS; ++i) s.partKey1[i] = -1;
    // For bones the zoom keys hold the object's key range: clock 55 of 0 to 100 maps to 5.5 of 0
    // to 10, which is keys 5 and 6 at 0.5.
    s.partKey1[0] = 0, s.partKey2[0] = 100, s.partZoomKey1[0] = 0, s.partZoomKey2[0] = 10;
    mainKeyframeStore.lastKey = 200;
    playbackTime = 55;
    take();
    EXPECT_EQ(call("int playAnim(int n,int anim)", BuiltinArgs().i(0, 7).i(1, 1)), 0);
    EXPECT_EQ(take(), "") << "a bone slot draws nothing";
    const BoneTree* posed = scene->worldBoneTrees[4];
    EXPECT_EQ(posed->lastKeyA, 5);
    EXPECT_EQ(posed->lastKeyB, 6);
    EXPECT_EQ(posed->lastT, 0.5f);
    for (int32_t b = 0; b < 2; ++b) {
        // Exact equality is intended: both trees hold the same keys and should be posed with the
        // same pair and fraction.
        EXPECT_EQ(posed->ownedBones[b]->angles.x, direct->ownedBones[b]->angles.x);
        EXPECT_EQ(posed->ownedBones[b]->angles.y, direct->ownedBones[b]->angles.y);
    }
    // Without an animation nothing is posed.
    mainKeyframeStore.lastKey = 0;
    // Clock 25 would map to keys 2 and 3, so a last key still at 5 shows that the tree was not
    // posed again.
    playbackTime = 25;
    call("int playAnim(int n,int anim)", BuiltinArgs().i(0, 7).i(1, 1));
    EXPECT_EQ(posed->lastKeyA, 5);
    boneTreeDelete(scene->worldBoneTrees[4]);
    scene->worldBoneTrees[4] = nullptr;
}

}  // namespace
