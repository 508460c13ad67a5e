// Windowing set-up on the recording device: the size table, the scales, the fonts and pictures it
// makes and the group release; the loading pictures' frames (which reports present, clear and pump).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "device/device_log.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "gui/dialog_model.h"
#include "gui/gui_pictures.h"
#include "gui/windowing.h"
#include "script/progress_hooks.h"

namespace {

// The runs adjoin without gaps, and both ends of each are tested, so a boundary moved by one
// millimetre fails on one side: 5 must give 6 and 6 must give 7.
TEST(WindowSizeTable, EveryRunBoundary) {
    // {first mm, last mm, divisor} of each run.
    const struct {
        int32_t first, last;
        float divisor;
    } runs[] = {{0, 1, 5},      {2, 5, 6},      {6, 7, 7},      {8, 8, 8},      {9, 9, 8.5f},   {10, 11, 9},
                {12, 12, 9.5f}, {13, 14, 10},   {15, 15, 10.5f}, {16, 18, 11},  {19, 21, 12},   {22, 25, 13},
                {26, 29, 14},   {30, 33, 15},   {34, 38, 16},   {39, 44, 17},   {45, 51, 18},   {52, 58, 19},
                {59, 77, 20},   {78, 102, 21},  {103, 121, 22}, {122, 100000, 23}};
    for (const auto& run : runs) {
        EXPECT_FLOAT_EQ(windowSizeDivisor(run.first), run.divisor) << run.first;
        EXPECT_FLOAT_EQ(windowSizeDivisor(run.last), run.divisor) << run.last;
    }
    // 300 is the height the 1080-line test passes in, which is why that test divides by 23.
    EXPECT_FLOAT_EQ(windowSizeDivisor(300), 23.0f);
    EXPECT_FLOAT_EQ(windowSizeDivisor(60), 20.0f);
}

// Points the global GUI state at the recording device for one test and takes it away again. The
// manager, the progress hooks and the GUI tables are globals that outlive a test, so what a test
// installs has to be undone here.
class Windowing : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        // Logging starts off; a test that counts device calls turns it on itself once its set-up
        // is done.
        deviceLogEnabled = false;
        guiDevice = dev.get();
        bwInitWindowManager(windowManager);
    }
    void TearDown() override {
        bwInitWindowManager(windowManager);  // its fonts pointed at this device
        guiDevice = nullptr;
        // Cleared so that a later test does not run the displays installed by
        // guiInstallProgressDisplays() in this one.
        progressBarDisplay.store(nullptr);
        customProgressFrame.store(nullptr);
        setCustomProgressFunction(nullptr);
        guiTablesReset();
        deviceLogEnabled = true;
        RecordedDevice::TearDown();
    }
    const DeviceTexture* texture(int32_t slot) const { return devTextureGet(*dev->currentStore, slot); }
    bool exists(int32_t slot) const { return devTextureExists(*dev, slot); }
};

TEST_F(Windowing, ScalesFontsAndPicturesOfA1080LineScreen) {
    ASSERT_EQ(devCreateOrResize(*dev, 1920, 1080), 1);
    // The name must be set before the set-up call, because the font textures made there take it as
    // their owner.
    bwSetTextureName(windowManager, 0);
    EXPECT_STREQ(windowManager.textureName, "GI0");
    // These three values are spoiled on purpose: finding 0.13, 1 and 0 afterwards shows that the
    // set-up writes its defaults over earlier settings.
    windowManager.colours[2][1] = 0.7f;
    windowManager.drawFrames = 0;
    windowManager.reliefSize = 4;
    bwInitWindowing(windowManager, "tahoma.ttf", 1.0f, 300.0f, 1.0f);
    const WindowManager& m = windowManager;
    EXPECT_FLOAT_EQ(m.colours[2][1], 0.13f);
    EXPECT_EQ(m.drawFrames, 1);
    EXPECT_EQ(m.reliefSize, 0);
    EXPECT_EQ(m.screenWidth, 1920);
    EXPECT_EQ(m.screenHeight, 1080);
    EXPECT_STREQ(m.fontName, "tahoma.ttf");
    // 1080 lines at 300 mm give k = 1080 / 23, about 46.96. The panel height is 46.96 * 2.52 =
    // 118.3, cut to 118, and the menu text scale is 46.96 * 0.2184 / 15, about 0.684.
    const float k = 1080.0f / 23.0f;
    EXPECT_EQ(m.panelHeight, int32_t(k * 2.52f));
    EXPECT_EQ(m.panelHeight, 118);
    EXPECT_FLOAT_EQ(m.menuTextScale, k * 0.2184f / 15.0f);
    EXPECT_FLOAT_EQ(m.dialogTextScale, k * 0.168f / 15.0f);

    for (int32_t slot : {970, 972, 975}) {
        ASSERT_TRUE(exists(slot)) << slot;
        EXPECT_STREQ(texture(slot)->ownerName, "GI0") << slot;
    }
    EXPECT_EQ(m.textFont.firstTexture, 970);
    EXPECT_EQ(m.darkFont.firstTexture, 972);
    EXPECT_EQ(m.iconFont.firstTexture, 975);
    EXPECT_FLOAT_EQ(m.textFont.spaceWidth, 3.0f);
    EXPECT_FLOAT_EQ(m.iconFont.spaceWidth, 10.0f);
    EXPECT_FLOAT_EQ(m.darkFont.charSpacing, 0.0f);
    for (const BitmapFont* font : {&m.textFont, &m.darkFont}) {
        // Glyph cells are reached through fontGlyphIndex(), not by character code.
        const GlyphCell& underscore = font->glyphs[fontGlyphIndex(*font, '_')];
        EXPECT_EQ(underscore.width, 8);
    }
    EXPECT_GT(m.iconFont.stripHeight, m.textFont.stripHeight);  // 64 pixels against 15

    // The pictures belong to a second group, "GITEX", apart from the fonts' "GI0"; the release
    // further down has to take both.
    const struct {
        int32_t slot, w, h;
    } pictures[] = {{961, 16, 16}, {962, 16, 16}, {963, 16, 16}, {964, 16, 16}, {965, 16, 16}, {966, 16, 16},
                    {967, 16, 16}, {968, 16, 16}, {969, 16, 16}, {960, 96, 96}, {959, 20, 20}};
    for (const auto& p : pictures) {
        ASSERT_TRUE(exists(p.slot)) << p.slot;
        EXPECT_EQ(texture(p.slot)->width, p.w) << p.slot;
        EXPECT_EQ(texture(p.slot)->height, p.h) << p.slot;
        EXPECT_STREQ(texture(p.slot)->ownerName, "GITEX") << p.slot;
    }
    // No owner may stay current after the set-up, or textures made later would join the group and
    // go with it. Slot 5 below is such a later texture and must survive the release.
    EXPECT_EQ(devTextureOwner(*dev), nullptr);

    // Releasing the group takes both groups and clears the name; the dialogs and other textures stay.
    const int32_t dlg = bwNewDialog("kept", 0, 0, 10, 10);
    const uint8_t white[16 * 4] = {255};
    devTextureSet(*dev, 5, 4, 4, white, 4, 4, 0);
    bwReleaseTextures(windowManager);
    for (int32_t slot : {970, 972, 975, 959, 960, 961, 968, 969}) EXPECT_FALSE(exists(slot)) << slot;
    EXPECT_TRUE(exists(5));
    EXPECT_EQ(windowManager.textureName[0], 0);
    EXPECT_NE(bwDialogAt(dlg), nullptr);
    bwReleaseTextures(windowManager);  // no name, no group: nothing more goes
    EXPECT_TRUE(exists(5));
}

// Catches one picture's data being used for two slots. Pairs of different width are skipped; for
// the rest the byte count comes from the first picture, so pictures of equal width must also have
// equal height.
TEST(GuiPictures, TheGeneratedPicturesDifferFromEachOther) {
    for (int32_t i = 0; i < GUI_PICTURE_COUNT; ++i)
        for (int32_t j = i + 1; j < GUI_PICTURE_COUNT; ++j) {
            const GuiPicture &a = guiPictures[i], &b = guiPictures[j];
            if (a.width != b.width) continue;
            EXPECT_NE(std::memcmp(a.rgba, b.rgba, size_t(a.width) * size_t(a.height) * 4), 0) << a.slot << " " << b.slot;
        }
}

// Checks both sides of the limit: 0.5 clears and presents its own frame, while 0.94 itself already
// counts as above and presents nothing.
TEST_F(Windowing, DefaultLoadingPicturePresentsBelow094) {
    guiInstallProgressDisplays();
    deviceLogEnabled = true;
    log.clear();
    bwDrawLoadingProgress(0.5f);
    EXPECT_EQ(count("ClearRenderTargetView"), 1);
    EXPECT_EQ(count("Present("), 1);
    log.clear();
    bwDrawLoadingProgress(0.94f);
    EXPECT_EQ(count("ClearRenderTargetView"), 1);  // drawn, left for the caller's frame
    EXPECT_EQ(count("Present("), 0);
    // The state left behind matters because the caller goes on drawing into this unpresented
    // frame.
    EXPECT_FALSE(boundDepthStencil().DepthEnable);
    EXPECT_EQ(boundRasterizer().CullMode, D3D11_CULL_BACK);
}

TEST_F(Windowing, CustomPictureActsOnStepsOfMoreThanATenth) {
    guiInstallProgressDisplays();
    setCustomProgressFunction(nullptr);  // the last value starts at -1
    deviceLogEnabled = true;
    int32_t frames = 0;
    for (float report : {0.05f, 0.1f, 0.2f, 0.25f, 0.35f}) {
        log.clear();
        bwRunProgressCallback(report);
        const int cleared = count("ClearRenderTargetView");
        frames += cleared;
        // At these low values a drawn report also presents, and a skipped one does neither.
        EXPECT_EQ(count("Present("), cleared) << report;
    }
    EXPECT_EQ(frames, 3);  // 0.05, 0.2 and 0.35
    log.clear();
    // The step from 0.35 is large enough to draw, but this close to the end the frame is cleared
    // and drawn without being presented.
    bwRunProgressCallback(0.96f);
    EXPECT_EQ(count("ClearRenderTargetView"), 1);
    EXPECT_EQ(count("Present("), 0);
    EXPECT_FALSE(boundDepthStencil().DepthEnable);  // the bars draw with depth off
}

}  // namespace
