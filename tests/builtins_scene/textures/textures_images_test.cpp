// The image, texture and bump-map built-ins, the buffer lock with its writes, the quarter grid and
// the query results: slots and arrays as scripts address them, the background loads through the
// pool, and the numbers and sizes that are refused.

#include "../scene_test_support.h"
#include "scene_fixtures.h"

#include "builtins/scene/scene_access.h"
#include "builtins/scene/collision_results.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/texture_scene.h"
#include "gui/images/normal_map.h"
#include "gui/images/png_codec.h"
#include "host/main_program.h"
#include "host/builtin_registration.h"
#include "host/builtin_table.h"
#include "player/data_folders.h"
#include "mesh/mesh_object.h"
#include "physics/physics_probes.h"
#include "player/frame/frame_drive.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/textures/slot_uploads.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A texture slot of the main scene in use, w x h, pixels zeroed or none.
void useSlot(int32_t nt, int32_t w, int32_t h, bool pixels = true) {
    TextureSlot& slot = mainScene.textureSlots[nt];
    // Freeing the old buffer first lets a test set up the same slot twice, as the background load
    // test does with slot 200; a null pointer is harmless here.
    std::free(slot.pixels);
    slot.inUse = 1;
    slot.width = w;
    slot.height = h;
    // Four bytes per pixel, so 4 x 2 takes 32 bytes. The cast to size_t comes first so that the
    // whole product is computed in the wide type.
    slot.pixels = pixels ? static_cast<uint8_t*>(std::calloc(size_t(w) * h * 4, 1)) : nullptr;
}

// The bump counterpart of useSlot: one byte per pixel, so 2 x 2 takes 4 bytes and not 16. It
// leaves preparedNormals alone; freeSlots releases that buffer.
void useBump(int32_t nt, int32_t w, int32_t h) {
    TextureSlot& bump = mainScene.bumpSlots[nt];
    std::free(bump.pixels);
    bump.inUse = 1;
    bump.width = w;
    bump.height = h;
    bump.pixels = static_cast<uint8_t*>(std::calloc(size_t(w) * h, 1));
}

// Puts both slot tables of the main scene back to unused. The scene outlives each test, so the
// pointers must become null after the free, or the next useSlot would free them again.
void freeSlots() {
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        for (TextureSlot* s : {&mainScene.textureSlots[i], &mainScene.bumpSlots[i]}) {
            std::free(s->pixels);
            std::free(s->preparedNormals);
            s->pixels = s->preparedNormals = nullptr;
            s->inUse = 0;
            s->width = s->height = 0;
        }
        // Two upload counters per slot: the tests below see index 0 rise for a texture and index 1
        // for a bump map.
        mainScene.slotPendingRequests[i][0] = mainScene.slotPendingRequests[i][1] = 0;
    }
}

// Fixture for built-ins that work on process-wide state: the main scene's slots, the current
// scene, the compiled program and the collision results. Tests either call a row directly with
// callInt or callFloat, or run it from a script through runOpen and read the script's globals
// afterwards.
class TexturesImages : public ::testing::Test {
protected:
    void SetUp() override {
        textureBuiltinsRunStartReset();
        bufferWritesRunStartReset();
        currentScene = &mainScene;
    }
    void TearDown() override {
        // Background loads go before freeSlots, since their targets are the very slots whose
        // buffers it frees.
        textureLoadsRelease();
        textureBuiltinsRunStartReset();
        freeSlots();
        dropMainProgram();
        mainProgramText.clear();
        currentScene = &mainScene;
        // Back to defaults, so that a later test finds no face or point left over from this one.
        collisionResults = CollisionResults{};
    }
    // Compiles globals and an OPEN body, runs OPEN once.
    void runOpen(const std::string& globals, const std::string& open) {
        // The variables are declared outside OPEN so that global and bytes can find them by name
        // after the run. LOOP and CLOSE are only there to complete the program.
        mainProgramText = globals + "void OPEN()\n{\n" + open + "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    }
    // Reads the int value of a script global. An unknown name fails the test explicitly, because
    // the returned 0 alone would satisfy the many checks that expect 0.
    int32_t global(const char* name) {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (std::strcmp(mainProgram->globals[i].name, name) == 0) return mainProgram->globals[i].intValue;
        ADD_FAILURE() << name;
        return 0;
    }
    // Points straight into the running program's storage, so the result is good only until the
    // program is dropped or compiled again. An unknown name gives null.
    const uint8_t* bytes(const char* name) {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (std::strcmp(mainProgram->globals[i].name, name) == 0)
                return reinterpret_cast<const uint8_t*>(mainProgram->globals[i].text);
        return nullptr;
    }
    // Numbers the values in order: {3, 1, 1} becomes arguments 0, 1 and 2. It suits rows whose
    // parameters are all int; the others chain f, text and vec by hand.
    static BuiltinArgs ints(std::initializer_list<int32_t> values) {
        BuiltinArgs a;
        int k = 0;
        for (int32_t v : values) a.i(k++, v);
        return a;
    }
};

// Looks up each int and float row of the three lists by its declaration and checks that the table
// holds it and no longer marks it as pending.
TEST_F(TexturesImages, EveryRowIsRegistered) {
    for (const BuiltinRowList& list : {imageBuiltinRows(), textureBuiltinRows(), bufferWriteBuiltinRows()}) {
        for (int32_t i = 0; i < list.intCount; ++i) {
            const BuiltinRow* row = builtinRowOf(list.intRows[i].declaration);
            ASSERT_NE(row, nullptr) << list.intRows[i].declaration;
            // builtinRowPending takes an index, which the distance from row 0 supplies; this
            // relies on the rows lying in one contiguous array.
            EXPECT_FALSE(builtinRowPending(int32_t(row - builtinFunctionRow(0)))) << list.intRows[i].declaration;
        }
        for (int32_t i = 0; i < list.floatCount; ++i) {
            const BuiltinRow* row = builtinRowOf(list.floatRows[i].declaration);
            ASSERT_NE(row, nullptr) << list.floatRows[i].declaration;
            EXPECT_FALSE(builtinRowPending(int32_t(row - builtinFunctionRow(0)))) << list.floatRows[i].declaration;
        }
    }
    // The two declarations differ only in a parameter name, nv against n, yet must lead to
    // different handlers. A lookup by function name and types alone would mix them up.
    EXPECT_NE(builtinRowOf("int setVertex(int nv,vector v)")->intHandler,
              builtinRowOf("int setVertex(int n,vector v)")->intHandler);
}

// Readers of grey and colour images: wrong kind, outside pixels and outside slots all read 0.
TEST_F(TexturesImages, ImageReadersTestSlotKindAndPosition) {
    // The last argument of copyToImage picks the kind: 1 grey, 0 colour. In the 2 x 2 grey image
    // g[3] is pixel (1, 1), as 1 * 2 + 1 = 3; in the colour one c[4] and c[7] are red and alpha of
    // pixel (1, 0).
    runOpen("char g[4];\nchar c[16];\nint a;\nint b;\n",
            "g[0] = 7; g[3] = 9;\nc[4] = 11; c[7] = 200;\n"
            "a = copyToImage(1, \"g\", 2, 2, 1);\nb = copyToImage(2, \"c\", 2, 2, 0);\n");
    EXPECT_EQ(global("a"), 0);
    EXPECT_EQ(global("b"), 0);
    struct Case {
        const char* row;
        int32_t n, x, y, expected;
    } cases[] = {
        {"int getImageGray(int num,int x,int y)", 1, 1, 1, 9},
        {"int getImageGray(int num,int x,int y)", 1, 0, 0, 7},
        {"int getImageR(int num,int x,int y)", 1, 0, 0, 0},      // grey
        {"int getImageGray(int num,int x,int y)", 2, 1, 0, 0},   // colour
        {"int getImageR(int num,int x,int y)", 2, 1, 0, 11},
        {"int getImageA(int num,int x,int y)", 2, 1, 0, 200},
        {"int getImageR(int num,int x,int y)", 2, 2, 0, 0},      // x = width
        {"int getImageA(int num,int x,int y)", 64, 0, 0, 0},
        {"int getImageA(int num,int x,int y)", -1, 0, 0, 0},
        {"int getImageB(int num,int x,int y)", 5, 0, 0, 0},      // empty
    };
    for (const Case& c : cases) EXPECT_EQ(callInt(c.row, ints({c.n, c.x, c.y})), c.expected) << c.row << " " << c.n;
    // typeImage counts the other way round from copyToImage's last argument: 0 is grey and 1 is
    // colour, with -1 for a number outside the slots.
    EXPECT_EQ(callInt("int typeImage(int n)", ints({1})), 0);
    EXPECT_EQ(callInt("int typeImage(int n)", ints({2})), 1);
    EXPECT_EQ(callInt("int valueImageW(int n)", ints({2})), 2);
    EXPECT_EQ(callInt("int typeImage(int n)", ints({64})), -1);
    // A dialog number that holds no dialog.
    EXPECT_EQ(callInt("int getBitmapRelativeX(int dlg,int item)", ints({3, 0})), -1);
    EXPECT_EQ(callFloat("float getBitmapRelativeFloatY(int dlg,int item)", ints({3, 0})), -1.0f);
}

// Copies move what both sides hold; a missing name keeps the slot, a name of no char array keeps
// the new size and buffer.
TEST_F(TexturesImages, CopiesBetweenArraysAndImages) {
    // A 2 x 2 colour image takes 16 bytes, so big[15] is the last byte copied. The name "x"
    // belongs to an int, which is the case of a variable that exists but is no char array.
    runOpen("char big[64];\nchar small[3];\nint x;\nint missing;\nint other;\nint w;\nint tooWide;\nint out;\n",
            "big[0] = 5; big[15] = 6;\n"
            "copyToImage(3, \"big\", 2, 2, 0);\n"
            "missing = copyToImage(3, \"nosuch\", 8, 8, 0);\nw = valueImageW(3);\n"
            "other = copyToImage(4, \"x\", 3, 1, 0);\n"
            "tooWide = copyToImage(5, \"big\", 9000, 1, 0);\n"
            "out = copyImage(3, \"small\");\n");
    EXPECT_EQ(global("missing"), -1);
    // Still the width of the first copy: the refused 8 x 8 request did not resize the slot.
    EXPECT_EQ(global("w"), 2);
    EXPECT_EQ(global("other"), -1);
    EXPECT_EQ(imageSlots[4].width, 3);
    ASSERT_NE(imageSlots[4].pixels, nullptr);
    EXPECT_EQ(global("tooWide"), -1);
    // The side of 9000 is refused before a buffer is made, unlike the wrong variable kind above,
    // which leaves slot 4 with one.
    EXPECT_EQ(imageSlots[5].pixels, nullptr);
    EXPECT_EQ(global("out"), 0);
    // The image holds 16 bytes and small only 3, so the copy stops after 3 and still reports 0.
    EXPECT_EQ(bytes("small")[0], 5);
    EXPECT_EQ(imageSlots[3].pixels[15], 6);
}

// Covers three routes into an image slot: bytes in a script array with a type name, a file chosen
// by its extension, and a file written by saveImage and decoded again.
TEST_F(TexturesImages, LoadsByExtensionAndType) {
    // A 2 x 1 PNG in script memory, then on disk under the data folder.
    ImageRecord source;
    source.width = 2;
    source.height = 1;
    source.hasAlpha = 1;
    uint8_t pixels[8] = {10, 20, 30, 255, 40, 50, 60, 255};
    source.pixels = pixels;
    std::vector<uint8_t> png(pngRgbaStreamBound(2, 1));
    // The bound is only an upper limit for the buffer; the encoder reports the real length in
    // size, and that is what the script array and the loads use.
    int32_t size = 0;
    imgEncodePngRgbaMemory(source, 0, png.data(), png.size(), &size);
    ASSERT_GT(size, 0);
    std::string fill;
    // One assignment per byte carries the encoded stream into the script's array p.
    for (int32_t i = 0; i < size; ++i) fill += "p[" + std::to_string(i) + "] = " + std::to_string(png[size_t(i)]) + ";\n";
    runOpen("char p[" + std::to_string(size) + "];\nint none;\nint lower;\nint upper;\n",
            fill + "none = loadImageMem(6, \"PNG\", \"nosuch\", 10);\n"
                   "loadImageMem(7, \"png\", \"p\", " + std::to_string(size) + ");\nlower = valueImageW(7);\n"
                   "loadImageMem(8, \"PNG\", \"p\", " + std::to_string(size) + ");\nupper = getImageB(8, 1, 0);\n");
    EXPECT_EQ(global("none"), -1);
    // The type name is case sensitive: "png" matches nothing and slot 7 stays empty, while "PNG"
    // with the same bytes loads slot 8.
    EXPECT_EQ(global("lower"), 0);
    // Blue of pixel (1, 0) is byte 1 * 4 + 2 = 6 of the source, which is 60.
    EXPECT_EQ(global("upper"), 60);

    const std::string folder = ::testing::TempDir();
    std::snprintf(dataFolders.dataFolder, sizeof dataFolders.dataFolder, "%s", folder.c_str());
    // All three files hold the same PNG data, so only the extension can explain why one loads and
    // the others do not.
    imgSavePng((folder + "two.png").c_str(), source, 0);
    imgSavePng((folder + "two.jpg").c_str(), source, 0);
    imgSavePng((folder + "two.pngx").c_str(), source, 0);
    char name[32];
    for (const auto& [file, width] : {std::pair{"two.png", 2}, {"two.jpg", 0}, {"two.pngx", 0}, {"absent.png", 0}}) {
        std::snprintf(name, sizeof name, "%s", file);
        // The row returns 0 whether or not a picture was loaded, so the width is the real check.
        // Slot 9 has width 2 after the first file and 0 after the second, which shows that a
        // failed load also empties the slot.
        EXPECT_EQ(callInt("int loadImage(int n,char *fname)", BuiltinArgs().i(0, 9).text(1, name, 32)), 0) << file;
        EXPECT_EQ(imageSlots[9].width, width) << file;
    }
    // Saved with filter 2, it decodes to the same pixels.
    std::snprintf(name, sizeof name, "saved.png");
    EXPECT_EQ(callInt("int saveImage(int n,char *filename)", BuiltinArgs().i(0, 8).text(1, name, 32)), 0);
    ImageRecord back;
    imgLoadPngFile((folder + "saved.png").c_str(), &back, 0);
    ASSERT_NE(back.pixels, nullptr);
    EXPECT_EQ(0, std::memcmp(back.pixels, pixels, 8));
    std::free(back.pixels);
    // The folder is a global that TearDown does not reset.
    dataFolders.dataFolder[0] = 0;
}

TEST_F(TexturesImages, SlotQueriesPeeksAndPokes) {
    useSlot(3, 4, 2);
    mainScene.textureSlots[3].fullDetail = 1;
    // An unused slot answers 0 to a size query but -1 to a details query, where 0 could be a real
    // setting.
    EXPECT_EQ(callInt("int getTextureX(int nt)", ints({3})), 4);
    EXPECT_EQ(callInt("int getTextureX(int nt)", ints({4})), 0);          // unused
    EXPECT_EQ(callInt("int getTextureDetails(int nt)", ints({4})), -1);
    EXPECT_EQ(callInt("int getTexturesDetails(int nt)", ints({3})), 1);
    EXPECT_EQ(callInt("int isTextureUsed(int nt)", ints({448})), -1);
    // Only the low byte of a value is stored: 0x104 is 260, and 260 - 256 leaves the 4 that peekA
    // reads back.
    EXPECT_EQ(callInt("int pokeRGBA(int nt,int x,int y,int R,int G,int B,int A)", ints({3, 1, 1, 1, 2, 3, 0x104})), 0);
    EXPECT_EQ(callInt("int peekA(int nt,int x,int y)", ints({3, 1, 1})), 4);
    EXPECT_EQ(callInt("int peekG(int nt,int x,int y)", ints({3, 1, 1})), 2);
    EXPECT_EQ(mainScene.slotPendingRequests[3][0], 1);
    EXPECT_EQ(callInt("int peekR(int nt,int x,int y)", ints({3, 4, 0})), 0);  // x = width
    EXPECT_EQ(callInt("int peekA(int nt,int x,int y)", ints({4, 0, 0})), 0);
    // Pixels freed: a poke makes a zeroed buffer first.
    std::free(mainScene.textureSlots[3].pixels);
    // The slot keeps inUse and its 4 x 2 size, so the poke knows how large a buffer to make.
    mainScene.textureSlots[3].pixels = nullptr;
    EXPECT_EQ(callInt("int pokeR(int nt,int x,int y,int value)", ints({3, 0, 0, 77})), 0);
    EXPECT_EQ(callInt("int peekR(int nt,int x,int y)", ints({3, 0, 0})), 77);
    EXPECT_EQ(callInt("int peekG(int nt,int x,int y)", ints({3, 0, 0})), 0);
    // A bump poke needs pixels.
    mainScene.bumpSlots[3].inUse = 1;
    mainScene.bumpSlots[3].width = mainScene.bumpSlots[3].height = 2;
    // Returns 0 although nothing is written; the pointer that stays null shows the difference from
    // a texture poke.
    EXPECT_EQ(callInt("int pokeBump(int nt,int x,int y,int value)", ints({3, 0, 0, 9})), 0);
    EXPECT_EQ(mainScene.bumpSlots[3].pixels, nullptr);
    // The result tells whether there was something to free: 1 for a slot in use, 0 for one that
    // was not.
    EXPECT_EQ(callInt("int freeRessourceTexture(int nt)", ints({3})), 1);
    EXPECT_EQ(callInt("int freeRessourceTexture(int nt)", ints({5})), 0);
}

// getDataTexture into a 10-byte array asking 64 bytes writes 10; sides 0 and 9000 are refused.
TEST_F(TexturesImages, RawCopiesMoveWhatBothHold) {
    useSlot(2, 4, 4);
    // Byte i holds i + 1, so each value tells where it came from.
    for (int32_t i = 0; i < 64; ++i) mainScene.textureSlots[2].pixels[i] = uint8_t(i + 1);
    char small[12] = {};
    // A guard just past the 10 bytes announced to the row; the array itself is 12 long, so an
    // overrun would show up here without leaving it.
    small[10] = 'x';
    EXPECT_EQ(callInt("int getDataTexture(int nt,char * ptr,int w,int h)", BuiltinArgs().i(0, 2).text(1, small, 10).i(2, 4).i(3, 4)), 0);
    EXPECT_EQ(small[9], 10);
    EXPECT_EQ(small[10], 'x');
    for (auto [w, h] : {std::pair{0, 4}, {9000, 1}, {4, -1}})
        EXPECT_EQ(callInt("int getDataTexture(int nt,char * ptr,int w,int h)", BuiltinArgs().i(0, 2).text(1, small, 10).i(2, w).i(3, h)), -1);
    char from[4] = {9, 9, 9, 9};
    // 2 x 1 asks for 8 bytes and the source has 4: bytes 0 to 3 become 9 and bytes 4 to 7 become
    // 0. The 9 found at byte 8 is the slot's own 8 + 1, not a copied one.
    EXPECT_EQ(callInt("int setDataTexture(int nt,char * ptr,int w,int h)", BuiltinArgs().i(0, 2).text(1, from, 4).i(2, 2).i(3, 1)), 0);
    EXPECT_EQ(mainScene.textureSlots[2].pixels[3], 9);
    EXPECT_EQ(mainScene.textureSlots[2].pixels[4], 0);  // the short array gives zeros
    EXPECT_EQ(mainScene.textureSlots[2].pixels[8], 9);  // untouched past w x h
    EXPECT_EQ(mainScene.slotPendingRequests[2][0], 0);  // copies request no upload
}

// Slot 1 is 8 wide in the secondary scene and unused in the main one, so a width of 8 or 0 tells
// which scene the texture rows address.
TEST_F(TexturesImages, TextureSceneFollowsItsSlot) {
    ScenePtr other = makeScene();
    SecondaryScene* r = secondarySceneInit(new SecondaryScene);
    r->scene = other.get();
    secondarySceneTable[5] = r;
    other->textureSlots[1].inUse = 1;
    other->textureSlots[1].width = 8;
    EXPECT_EQ(callInt("int setTextureScene(int scn)", ints({6})), -1);  // empty slot
    EXPECT_EQ(callInt("int setTextureScene(int scn)", ints({5})), 0);
    EXPECT_EQ(callInt("int getTextureX(int nt)", ints({1})), 8);
    // While the secondary scene is current, -666 still addresses the main scene.
    currentScene = other.get();
    EXPECT_EQ(callInt("int setTextureScene(int scn)", ints({-666})), 0);
    EXPECT_EQ(callInt("int getTextureX(int nt)", ints({1})), 0);
    // -1 picks whatever scene is current, here the secondary one, where -666 has just picked the
    // main scene.
    EXPECT_EQ(callInt("int setTextureScene(int scn)", ints({-1})), 0);
    EXPECT_EQ(textureScene, other.get());
    // The slot emptied: the texture scene falls back to the main scene.
    secondarySceneTable[5] = nullptr;
    EXPECT_EQ(callInt("int getTextureX(int nt)", ints({1})), 0);
    currentScene = &mainScene;
    // The ScenePtr still owns the scene, so the link is cut before the secondary scene is
    // destroyed.
    r->scene = nullptr;
    secondarySceneDestroy(r, 1);
}

// 200 loads through the pool appear at the next texture step; one whose slot changed size meanwhile
// changes nothing, nor one of another kind.
TEST_F(TexturesImages, BackgroundLoadsApplyAtTheTextureStep) {
    ImageRecord red;
    red.width = red.height = 2;
    red.hasAlpha = 1;
    uint8_t pixels[16];
    // Red and alpha are 255, green and blue 0: four opaque red pixels.
    for (int i = 0; i < 16; ++i) pixels[i] = i % 4 == 0 || i % 4 == 3 ? 255 : 0;
    red.pixels = pixels;
    std::vector<uint8_t> png(pngRgbaStreamBound(2, 2));
    int32_t size = 0;
    imgEncodePngRgbaMemory(red, 0, png.data(), png.size(), &size);
    // Cuts the buffer down from the bound to the real stream, since the load takes the vector
    // without a separate length.
    png.resize(size_t(size));
    for (int32_t i = 0; i < 200; ++i) {
        useSlot(i, 2, 2);
        textureLoadStart(LOAD_TEXTURE, i, IMAGE_TYPE_PNG, png, nullptr, nullptr);
    }
    useSlot(200, 2, 2);
    textureLoadStart(LOAD_TEXTURE, 200, IMAGE_TYPE_PNG, png, nullptr, nullptr);
    useBump(201, 2, 2);
    textureLoadStart(LOAD_BUMP_GREY, 201, IMAGE_TYPE_PNG, png, nullptr, nullptr);  // a colour image for a grey load
    useBump(202, 2, 2);
    textureLoadStart(LOAD_BUMP_COLOUR, 202, IMAGE_TYPE_PNG, png, nullptr, nullptr);
    ASSERT_TRUE(textureLoadsSettle(30.0));
    // Settling finishes the loads but leaves the slots alone; textureLoadsApply is what puts the
    // pixels in, on the caller's side.
    EXPECT_EQ(mainScene.textureSlots[0].pixels[0], 0);  // not before the step
    useSlot(200, 4, 4);                                 // freed and made again meanwhile
    textureLoadsApply();
    for (int32_t i = 0; i < 200; ++i) {
        EXPECT_EQ(mainScene.textureSlots[i].pixels[0], 255) << i;
        EXPECT_EQ(mainScene.slotPendingRequests[i][0], 1) << i;
    }
    // The decoded picture is 2 x 2 and the slot now 4 x 4, so the result is dropped and no upload
    // is requested.
    EXPECT_EQ(mainScene.textureSlots[200].pixels[0], 0);
    EXPECT_EQ(mainScene.slotPendingRequests[200][0], 0);
    EXPECT_EQ(mainScene.bumpSlots[201].preparedNormals, nullptr);
    ASSERT_NE(mainScene.bumpSlots[202].preparedNormals, nullptr);
    EXPECT_EQ(mainScene.bumpSlots[202].preparedNormals[0], 255);
    EXPECT_EQ(mainScene.slotPendingRequests[202][1], 1);
}

// The slot is tested before the variable name: the same call with an unknown name gives 0 while
// bump slot 9 is unused and -1 once it is in use.
TEST_F(TexturesImages, LoadRowsNeedAUsedSlotAndANamedVariable) {
    runOpen("char p[4];\nint unused;\nint none;\n",
            "unused = loadImageBumpMem(9, \"PNG\", \"nosuch\", 4);\nsetTextureScene(-666);\n");
    EXPECT_EQ(global("unused"), 0);  // slot not in use: nothing is looked at
    useBump(9, 2, 2);
    runOpen("char p[4];\nint unused;\nint none;\n", "none = loadImageBumpMem(9, \"PNG\", \"nosuch\", 4);\n");
    EXPECT_EQ(global("none"), -1);
    EXPECT_TRUE(textureLoadsSettle(5.0));
}

// Each byte is doubled along the row and each row is repeated, so 2 x 1 becomes 4 x 2. The caller
// frees the result; a side of 0 gives null.
TEST_F(TexturesImages, UpscaleDoublesBothSides) {
    const uint8_t map[2] = {1, 2};
    uint8_t* big = imgUpscaleByteMap2x(map, 2, 1);
    ASSERT_NE(big, nullptr);
    const uint8_t expected[8] = {1, 1, 2, 2, 1, 1, 2, 2};
    EXPECT_EQ(0, std::memcmp(big, expected, 8));
    std::free(big);
    EXPECT_EQ(imgUpscaleByteMap2x(map, 0, 1), nullptr);
}

TEST_F(TexturesImages, SelectedObjectFaceTexturesAndMapping) {
    MeshObject o;
    // Three vertices and one face, so vertex 3 and face 1 are the first numbers out of range
    // below.
    meshAllocArrays(&o, 3, 1);
    o.vertices[2].uv = {0.25f, 0.75f};
    selectedObject = &o;
    float m[4] = {};
    EXPECT_EQ(callInt("int getMap(int n,vector m)", BuiltinArgs().i(0, 2).vec(1, m)), 0);
    EXPECT_EQ(m[1], 0.75f);
    EXPECT_EQ(callInt("int getMap(int n,vector m)", BuiltinArgs().i(0, 3).vec(1, m)), -1);
    EXPECT_EQ(callInt("int setFaceTexture2(int n,int nt)", ints({0, 12})), 0);
    EXPECT_EQ(callInt("int getFaceTexture2(int n)", ints({0})), 12);
    EXPECT_EQ(callInt("int setFaceTexture(int n,int nt)", ints({1, 12})), -1);
    // Cleared before o goes out of scope, as the global points at this local object; it also sets
    // up the case of no selection.
    selectedObject = nullptr;
    EXPECT_EQ(callInt("int getFaceTexture(int n)", ints({0})), -1);
    meshFree(&o);
}

TEST_F(TexturesImages, QuarterGridResultsAndSettings) {
    // Row 4 is one past the grid: the call still returns 0 but must not write anywhere in it.
    EXPECT_EQ(callInt("int setQuarterRaw(int raw,float y0,float y1,float y2,float y3)",
                      BuiltinArgs().i(0, 4).f(1, 5).f(2, 5).f(3, 5).f(4, 5)),
              0);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(quarterGrid[r][0], 0.0f);
    for (int r = 0; r < 4; ++r)
        callInt("int setQuarterRaw(int raw,float y0,float y1,float y2,float y3)",
                BuiltinArgs().i(0, r).f(1, 2).f(2, 2).f(3, 2).f(4, 2));
    // All 2: pos moves by 2 x dec wherever it lies, also outside the box.
    for (float x : {0.5f, 5.0f, -3.0f}) {
        // With all 16 values equal, blending between them gives 2 at every position, so pos.y goes
        // from 0 to 0 + 2 * 1 = 2.
        float pos[3] = {x, 0, 0.5f}, dec[3] = {0, 1, 0}, mini[3] = {0, 0, 0}, maxi[3] = {}, bound[3] = {1, 1, 1};
        EXPECT_EQ(callInt("int vertexQuarter(vector pos,vector dec,vector mini,vector maxi,vector bound)",
                          BuiltinArgs().vec(0, pos).vec(1, dec).vec(2, mini).vec(3, maxi).vec(4, bound)),
                  0);
        EXPECT_FLOAT_EQ(pos[1], 2.0f) << x;
    }
    EXPECT_EQ(callInt("int faceI()"), -1);
    collisionResults.result = {1, 2, 3};
    collisionResults.face = 7;
    float v[3] = {};
    EXPECT_EQ(callInt("int resultI(vector v)", BuiltinArgs().vec(0, v)), 0);
    EXPECT_EQ(v[2], 3.0f);
    EXPECT_EQ(callInt("int faceI()"), 7);
    // Both planes are globals that the fixture does not restore, so the test saves them and puts
    // them back.
    const float nearBefore = defaultNearPlane, farBefore = defaultFarPlane;
    EXPECT_EQ(callInt("int setFrontBackValues(float front,float back)", BuiltinArgs().f(0, 0.1f).f(1, 500)), 0);
    EXPECT_EQ(defaultNearPlane, 0.1f);
    EXPECT_EQ(defaultFarPlane, 500.0f);
    defaultNearPlane = nearBefore;
    defaultFarPlane = farBefore;
}

TEST_F(TexturesImages, QuartersFromAVariableAndTheVertexFilter) {
    // The 16 values fill the grid row by row: q[5] lands in row 5 / 4 = 1, column 5 % 4 = 1.
    // Number 0 takes q, the first global, while number 2 is refused.
    runOpen("float q[16];\nint bad;\nint fine;\nint n;\n",
            "q[5] = 3;\nbad = setQuartersRaw(2);\nfine = setQuartersRaw(0);\n"
            "setVerticesFunctionGenerate(\"null\");\n");
    EXPECT_EQ(global("bad"), -1);
    EXPECT_EQ(global("fine"), 0);
    EXPECT_EQ(quarterGrid[1][1], 3.0f);
    // A function may be called null in lower case and is then used as the filter; the word that
    // clears the filter is "NULL".
    mainProgramText = "int null()\n{\nreturn 1;\n}\nvoid OPEN()\n{\nsetVerticesFunctionGenerate(\"null\");\n}\n"
                      "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1));
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    EXPECT_NE(vertexFilterFunction, nullptr);
    char clear[8] = "NULL";
    // This row and setVerticesFunctionGenerate share one filter, so either can clear what the
    // other set.
    EXPECT_EQ(callInt("int setVerticesFunctionGenerateFBX(char *func)", BuiltinArgs().text(0, clear, 8)), 0);
    EXPECT_EQ(vertexFilterFunction, nullptr);
    // Sets the filter again, so that dropping the program has something to forget.
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    dropMainProgram();
    EXPECT_EQ(vertexFilterFunction, nullptr);  // forgotten with its program
}

// Without a lock, unlocking and writing do nothing and return 0; only the lock itself reports
// failure, and it leaves no buffer behind.
TEST_F(TexturesImages, UnlockWithoutLockAndWritesWithoutOne) {
    EXPECT_EQ(callInt("int VBunlock()"), 0);
    EXPECT_EQ(callInt("int VIunlock()"), 0);
    float v[3] = {1, 2, 3};
    EXPECT_EQ(callInt("int setVertex(int nv,vector v)", BuiltinArgs().i(0, 0).vec(1, v)), 0);
    EXPECT_EQ(callInt("int setIndices(int nf,int v0,int v1,int v2)", ints({0, 1, 2, 3})), 0);
    EXPECT_EQ(callInt("int VBlock(int n)", ints({0})), -1);  // no added object
    EXPECT_EQ(bufferLock.buffer, nullptr);
}

}  // namespace
