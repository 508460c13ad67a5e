// The flood built-ins: texture and bump slots of the texture scene replaced from a script's char
// buffer of exactly their size or from a decoded image resampled nearest, with their uploads
// requested.

#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/textures/texture_scene.h"
#include "apps/player_setup.h"
#include "host/main_program.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "../host/builtin_call_args.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t SLOT = 401;

// A 4 x 2 texture slot and bump slot SLOT, a program with char buffers of 32, 8 and 31 bytes, and
// image slots 5 (colour, 8 x 4) and 6 (grey, 8 x 4).
class SimTextureFill : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(playerStaticSetup());
        scene = textureSceneNow();
        ASSERT_NE(scene, nullptr);
        keptTexture = scene->textureSlots[SLOT];
        keptBump = scene->bumpSlots[SLOT];
        for (TextureSlot* s : {&scene->textureSlots[SLOT], &scene->bumpSlots[SLOT]}) {
            *s = TextureSlot{};
            s->inUse = 1;
            s->width = 4;
            s->height = 2;
        }
        scene->textureSlots[SLOT].pixels = static_cast<uint8_t*>(std::calloc(32, 1));
        scene->bumpSlots[SLOT].pixels = static_cast<uint8_t*>(std::calloc(8, 1));
        scene->slotPendingRequests[SLOT][0] = scene->slotPendingRequests[SLOT][1] = 0;
        mainProgramText = "char rgba[32];\nchar grey[8];\nchar shortRgba[31];\nint n;\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1));
        image(5, false);
        image(6, true);
    }
    void TearDown() override {
        for (TextureSlot* s : {&scene->textureSlots[SLOT], &scene->bumpSlots[SLOT]}) std::free(s->pixels);
        scene->textureSlots[SLOT] = keptTexture;
        scene->bumpSlots[SLOT] = keptBump;
        scene->slotPendingRequests[SLOT][0] = scene->slotPendingRequests[SLOT][1] = 0;
        imageRecordFree(imageSlots[5]);
        imageRecordFree(imageSlots[6]);
        dropMainProgram();
        mainProgramText.clear();
    }
    // Pixel (x, y) of an 8 x 4 image holds bytes 10 y + x (and, in colour, + 100, + 200, 255).
    static void image(int32_t n, bool grey) {
        ImageRecord& r = imageSlots[n];
        imageRecordFree(r);
        const int32_t per = grey ? 1 : 4;
        r.pixels = static_cast<uint8_t*>(std::malloc(size_t(8 * 4 * per)));
        r.width = 8, r.height = 4, r.isGrey = grey ? 1 : 0;
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                uint8_t* p = r.pixels + (y * 8 + x) * per;
                p[0] = uint8_t(10 * y + x);
                if (!grey) p[1] = uint8_t(100 + p[0]), p[2] = uint8_t(200 + p[0] % 50), p[3] = 255;
            }
    }
    static ScriptVariable* global(const char* name) {
        CompiledFunction* f = mainProgram->openFn;
        for (int32_t i = 0; i < f->globalCount; ++i)
            if (f->globals[i].name != nullptr && std::strcmp(f->globals[i].name, name) == 0) return &f->globals[i];
        return nullptr;
    }
    static int32_t flood(const char* declaration, const char* name, int32_t w, int32_t h) {
        char text[16];
        std::snprintf(text, sizeof text, "%s", name);
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr);
        BuiltinArgs a;
        a.i(0, SLOT).text(1, text, 16).i(2, w).i(3, h);
        return row ? row->intHandler(a.v, nullptr, nullptr) : -12345;
    }
    static int32_t floodImage(const char* declaration, int32_t nt, int32_t img) {
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr);
        BuiltinArgs a;
        a.i(0, nt).i(1, img);
        return row ? row->intHandler(a.v, nullptr, nullptr) : -12345;
    }
    uint8_t* texturePixels() const { return scene->textureSlots[SLOT].pixels; }
    uint8_t* bumpPixels() const { return scene->bumpSlots[SLOT].pixels; }
    int32_t pending(int32_t plane) const { return scene->slotPendingRequests[SLOT][plane]; }

    SceneContext* scene = nullptr;
    TextureSlot keptTexture{}, keptBump{};
};

constexpr const char* FLOOD_TEXTURE = "int floodTexture(int nt,char * ptr,int w,int h)";
constexpr const char* FLOOD_BUMP = "int floodBump(int nt,char * ptr,int w,int h)";
constexpr const char* FLOOD_TEXTURE_IMAGE = "int floodTextureImage(int nt,int img)";
constexpr const char* FLOOD_BUMP_IMAGE = "int floodBumpImage(int nt,int img)";

}  // namespace

TEST_F(SimTextureFill, BuffersOfTheSlotsSizeAreCopied) {
    ScriptVariable* rgba = global("rgba");
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->kind, VAR_TEXT);
    for (int32_t i = 0; i < 32; ++i) rgba->text[i] = char(i + 1);
    // A size differing either way, an unknown name, a non-char variable and a short buffer: ignored.
    struct Case {
        const char* name;
        int32_t w, h;
    } ignored[] = {{"rgba", 4, 1}, {"rgba", 2, 2}, {"rgba", 5, 2}, {"rgba", 4, 3}, {"none", 4, 2}, {"n", 4, 2}, {"shortRgba", 4, 2}};
    for (const Case& c : ignored) {
        EXPECT_EQ(flood(FLOOD_TEXTURE, c.name, c.w, c.h), 0);
        EXPECT_EQ(pending(0), 0) << c.name << " " << c.w << " x " << c.h;
        EXPECT_EQ(texturePixels()[0], 0);
    }
    EXPECT_EQ(flood(FLOOD_TEXTURE, "rgba", 4, 2), 0);
    EXPECT_EQ(pending(0), 1);
    EXPECT_EQ(pending(1), 0);
    EXPECT_EQ(std::memcmp(texturePixels(), rgba->text, 32), 0);
    // Twice in one frame: one request, with the last content.
    rgba->text[0] = 77;
    EXPECT_EQ(flood(FLOOD_TEXTURE, "rgba", 4, 2), 0);
    EXPECT_EQ(pending(0), 1);
    EXPECT_EQ(texturePixels()[0], 77);
    // The bump slot takes w x h bytes.
    ScriptVariable* grey = global("grey");
    for (int32_t i = 0; i < 8; ++i) grey->text[i] = char(50 + i);
    EXPECT_EQ(flood(FLOOD_BUMP, "grey", 4, 2), 0);
    EXPECT_EQ(pending(1), 1);
    EXPECT_EQ(bumpPixels()[7], 57);
    // A slot not in use is left alone.
    scene->textureSlots[SLOT].inUse = 0;
    scene->slotPendingRequests[SLOT][0] = 0;
    EXPECT_EQ(flood(FLOOD_TEXTURE, "rgba", 4, 2), 0);
    EXPECT_EQ(pending(0), 0);
}

TEST_F(SimTextureFill, ImagesAreResampledNearest) {
    // Colour to bump and grey to texture are ignored, as are slots and images out of range.
    EXPECT_EQ(floodImage(FLOOD_BUMP_IMAGE, SLOT, 5), 0);
    EXPECT_EQ(floodImage(FLOOD_TEXTURE_IMAGE, SLOT, 6), 0);
    EXPECT_EQ(floodImage(FLOOD_TEXTURE_IMAGE, SLOT, 64), 0);
    EXPECT_EQ(floodImage(FLOOD_TEXTURE_IMAGE, -1, 5), 0);
    EXPECT_EQ(floodImage(FLOOD_TEXTURE_IMAGE, 448, 5), 0);
    EXPECT_EQ(pending(0) + pending(1), 0);
    // An 8 x 4 image into the 4 x 2 slot: every second pixel of every second row, from the first.
    EXPECT_EQ(floodImage(FLOOD_TEXTURE_IMAGE, SLOT, 5), 0);
    EXPECT_EQ(pending(0), 1);
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t k = 0; k < 4; ++k) {
            const uint8_t* p = texturePixels() + (j * 4 + k) * 4;
            EXPECT_EQ(p[0], 10 * (2 * j) + 2 * k);
            EXPECT_EQ(p[1], 100 + p[0]);
            EXPECT_EQ(p[3], 255);
        }
    EXPECT_EQ(floodImage(FLOOD_BUMP_IMAGE, SLOT, 6), 0);
    EXPECT_EQ(pending(1), 1);
    EXPECT_EQ(bumpPixels()[5], 10 * 2 + 2);
    // A slot without pixels still has its upload requested.
    std::free(scene->textureSlots[SLOT].pixels);
    scene->textureSlots[SLOT].pixels = nullptr;
    scene->slotPendingRequests[SLOT][0] = 0;
    EXPECT_EQ(floodImage(FLOOD_TEXTURE_IMAGE, SLOT, 5), 0);
    EXPECT_EQ(pending(0), 1);
}
