// The noise table's shuffle, the physics and BSP settings, and a file chooser's wildcard list.

#include "../scene_object_fixture.h"

#include "gui/dialog_model.h"
#include "mesh/bsp/bsp_environment.h"
#include "physics/physics_settings.h"
#include "player/startup/builtin_textures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using EngineSettings = SceneObjects;

TEST_F(EngineSettings, RandomShake) {
    // The table is shared with the rest of the program, so its bytes are copied out here and
    // written back at the end of the test.
    std::vector<uint8_t> saved(noisePixels, noisePixels + NOISE_BYTES);
    // Byte 0 of cell i becomes i mod 256, which is its column; byte 1 is zeroed so that a value
    // found there later must have come from the shake's copy.
    for (int32_t i = 0; i < NOISE_SIDE * NOISE_SIDE; ++i) noisePixels[i * 4] = uint8_t(i), noisePixels[i * 4 + 1] = 0;
    // 0: only the copy of byte 0 into byte 1 of the cell 19 rows and 41 columns on.
    EXPECT_EQ(callInt("int randomShake(int N)", BuiltinArgs().i(0, 0)), 0);
    EXPECT_EQ(noisePixels[5 * 4], 5);
    EXPECT_EQ(noisePixels[((19 * 256) + 41 + 5) * 4 + 1], 5);
    // The last cell takes its value from row 236, column 214, since 236 + 19 = 255 and 214 + 41 =
    // 255.
    EXPECT_EQ(noisePixels[(255 * 256 + 255) * 4 + 1], noisePixels[(236 * 256 + 214) * 4]);
    // Values 0, 1, 2 through the permutation once, then twice.
    EXPECT_EQ(callInt("int randomShake(int N)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_EQ(noisePixels[0], 151);
    EXPECT_EQ(noisePixels[4], 160);
    // The copy runs after the permutation: byte 1 receives the permuted 151, not the 0 that cell 0
    // held before.
    EXPECT_EQ(noisePixels[(19 * 256 + 41) * 4 + 1], 151);
    // A negative count runs no permutation pass, so byte 0 keeps the 151 of the call before.
    EXPECT_EQ(callInt("int randomShake(int N)", BuiltinArgs().i(0, -3)), 0);
    EXPECT_EQ(noisePixels[0], 151);
    std::memcpy(noisePixels, saved.data(), saved.size());
}

TEST_F(EngineSettings, ThresholdsAndBspOptions) {
    // These settings are globals. The checks below are EXPECTs, which do not leave the test, so
    // the restoring line at the end is reached even after a failed check.
    const float speed = staticMinSpeed.load(), spin = staticMinSpin.load(), limit = orthoLimit.load();
    const uint8_t ortho = orthoDimension2D.load();
    EXPECT_EQ(callInt("int setStaticMinValues(float s1,float s2)", BuiltinArgs().f(0, 0.5f).f(1, 0.25f)), 0);
    EXPECT_EQ(staticMinSpeed.load(), 0.5f);
    EXPECT_EQ(staticMinSpin.load(), 0.25f);
    // The switch is stored as 0 or 1, so 7 comes back as 1.
    EXPECT_EQ(callInt("int setOrthoDimension2D(int on)", BuiltinArgs().i(0, 7)), 0);
    EXPECT_EQ(orthoDimension2D.load(), 1);
    EXPECT_EQ(callInt("int setOrthoLimit(float value)", BuiltinArgs().f(0, 2)), 0);
    EXPECT_EQ(orthoLimit.load(), 2.0f);
    staticMinSpeed = speed, staticMinSpin = spin, orthoLimit = limit, orthoDimension2D = ortho;
}

constexpr const char* WILDCARD = "int setWildCard(int dlg,int item,char * str)";

// The text is taken by value to give the row a writable buffer; the length passed includes the
// closing zero.
int32_t setWildCard(int32_t dlg, int32_t item, std::string text) {
    return callInt(WILDCARD, BuiltinArgs().i(0, dlg).i(1, item).text(2, text.data(), int32_t(text.size() + 1)));
}

// The title before '|', the patterns split at ';' and kept to 64 of 7 characters, the whole text as
// the filter.
TEST_F(EngineSettings, WildcardsOfAFileChooser) {
    const int32_t dlg = bwNewDialog("Open", 0, 0, 200, 100);
    ASSERT_GE(dlg, 0);
    bwDialog* d = bwDialogAt(dlg);
    const int32_t item = bwNewFileCtrlItem(d->root, 1, 0, 0, 0, 100, 50);
    const int32_t label = bwNewStaticTextItem(d->root, 2, "label", 0, 60, 100, 20);
    auto* chooser = static_cast<FileCtrlItem*>(d->root->children[item]);

    std::string many = "Many|";
    // Seventy patterns, "*.0" to "*.69", go in; with 64 kept, the last one left is "*.63".
    for (int32_t i = 0; i < 70; ++i) many += "*." + std::to_string(i) + ";";
    struct Case {
        std::string text, title;
        int32_t count;
        const char *first, *last;
    } cases[] = {
        {"Images|*.png;*.jpg", "Images", 2, "*.png", "*.jpg"},
        {"All files", "All files", 0, "", ""},
        {"Long|*.abcdefghij", "Long", 1, "*.abcde", "*.abcde"},
        {many, "Many", 64, "*.0", "*.63"},
    };
    // The cases share one chooser, so each has to replace what the one before left: "All files"
    // must bring the count back from 2 to 0.
    for (const Case& c : cases) {
        ASSERT_EQ(setWildCard(dlg, item, c.text), 0) << c.text;
        EXPECT_STREQ(chooser->text, c.title.c_str()) << c.text;
        EXPECT_STREQ(chooser->wildcardText, c.text.c_str()) << c.text;
        // An ASSERT, because the count is used as an index below; a count of 0 is skipped for the
        // same reason.
        ASSERT_EQ(chooser->patternCount, c.count) << c.text;
        if (c.count == 0) continue;
        EXPECT_STREQ(chooser->patterns[0], c.first) << c.text;
        EXPECT_STREQ(chooser->patterns[c.count - 1], c.last) << c.text;
    }

    // No dialog, no such item, an item without patterns and a text that is no char array change
    // nothing.
    for (auto [why, at, where] : {std::tuple{"no dialog", dlg + 1, item}, {"outside the dialog", dlg, 5},
                                  {"negative", dlg, -1}, {"a static text", dlg, label}})
        EXPECT_EQ(setWildCard(at, where, "Other|*.txt"), -1) << why;
    // Argument 2 is left out altogether, which is refused like a bad item number.
    EXPECT_EQ(callInt(WILDCARD, BuiltinArgs().i(0, dlg).i(1, item)), -1) << "no text";
    EXPECT_STREQ(d->root->children[label]->text, "label");
    EXPECT_STREQ(chooser->text, "Many");
    bwFreeDialog(dlg);
}

}  // namespace
