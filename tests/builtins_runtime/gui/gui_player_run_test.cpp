// The GUI built-ins in the headless player's own run: OPEN sets the toolkit up and builds a dialog
// whose button is bound by setEvent (or a menu bar whose drop-down entry is bound by setEventMenu),
// LOOP runs drawAndManageWindowing. Presses injected after given frames run the bound function
// once; a captured frame shows the dialog's body or the open drop-down.

#include "../../player/player_fixture.h"
#include "../../player/ppm_picture.h"

#include "apps/player_setup.h"
#include "gui/dialog_model.h"
#include "gui/gui_install.h"
#include "gui/windowing.h"
#include "platform/window/event_inject.h"
#include "player/frame/frame_hooks.h"
#include "player/player_run.h"
#include "player/run/script_host_adapter.h"
#include "scene/objects/model_objects.h"
#include "scene/scene_image_hooks.h"
#include "script/progress_hooks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What happens after a frame is presented, by its number (from 1).
std::function<void(int32_t)> afterFrame;
void framePresented() {
    if (afterFrame) afterFrame(frameCapture.presented);
}

class GuiPlayerRun : public PlayerRun {
protected:
    void SetUp() override {
        PlayerRun::SetUp();
        playerStaticSetup();  // before the hooks are kept: each test runs on the player's own
        savedHooks = frameHooks;
        savedImageHooks = sceneImageHooks;
        savedModelPng = modelPngLoad;
        savedBar = progressBarDisplay.load();
        savedFrame = customProgressFrame.load();
        scriptHostInstall();
        guiInstall();
        bwInitWindowManager(windowManager);
        frameHooks.soundFramePresented = framePresented;
    }
    void TearDown() override {
        afterFrame = nullptr;
        frameHooks = savedHooks;
        sceneImageHooks = savedImageHooks;
        modelPngLoad = savedModelPng;
        progressBarDisplay.store(savedBar);
        customProgressFrame.store(savedFrame);
        bwInitWindowManager(windowManager);
        guiDevice = nullptr;
        PlayerRun::TearDown();
    }
    // What guiInstall fills goes back, so the program's other tests run as before.
    FrameHooks savedHooks{};
    SceneImageHooks savedImageHooks{};
    ModelPngLoadFn savedModelPng = nullptr;
    ProgressBarDisplay savedBar = nullptr;
    const CustomProgressFrame* savedFrame = nullptr;
};

const char* const SCRIPT =
    "int d;\n"
    "void onClick()\n{\n    logs(\"clicked\");\n    logi(MESSAGE_ID);\n}\n"
    "void OPEN()\n{\n"
    "    renderSkipDraw(1);\n"
    "    initWindowing(1023, 1.0, \"DejaVuSans.ttf\");\n"
    "    colorWindowing(2, 0, 0.5, 0);\n"
    "    d = newDialog(\"Hello\", 100, 80, 240, 120);\n"
    "    newStaticText(d, \"Press the button\", 10, 4, 200, 20);\n"
    "    newButton(d, 77, \"Click\", 20, 80, 80, 30);\n"
    "    setEvent(d, 77, \"onClick\");\n"
    "}\n"
    "void LOOP()\n{\n    drawAndManageWindowing();\n}\n"
    "void CLOSE()\n{\n}\n";

TEST_F(GuiPlayerRun, AClickOnTheBoundButtonLogsItsIdOnceAndTheBodyShows) {
    writeConf("main.yub");
    writePack("main.yub", SCRIPT);
    frameCapture.frames = {{10, (folder / "frame.ppm").string()}};
    int32_t buttonX = -1, buttonY = -1;
    int32_t bodyX = -1, bodyY = -1, outsideX = -1, outsideY = -1;
    afterFrame = [&](int32_t frame) {
        const bwDialog* d = bwDialogAt(0);
        if (frame == 10 && d != nullptr) {
            const int32_t title = int32_t(float(windowManager.textFont.stripHeight) * d->scale * windowManager.dialogTextScale);
            bodyX = d->x + d->w / 2;
            bodyY = d->y + title + d->h / 2;
            outsideX = d->x + d->w + 40;
            outsideY = bodyY;
        }
        if (frame == 20 && d != nullptr && d->root->childCount == 2) {
            // The body starts at int(y + title height); the item's rectangle is relative to it.
            const float title = float(windowManager.textFont.stripHeight) * d->scale * windowManager.dialogTextScale;
            const DialogItem* button = d->root->children[1];
            buttonX = d->x + button->x + button->w / 2;
            buttonY = int32_t(float(d->y) + title) + button->y + button->h / 2;
            winInjectMouseMotion(buttonX, buttonY);
            winInjectMouseButton(1, true);
        }
        if (frame == 23) winInjectMouseButton(1, false);
        if (frame == 40) winInjectClose();
    };
    const int status = playerRun();
    EXPECT_EQ(status, 0);
    ASSERT_GE(buttonX, 0) << "no dialog at frame 20";

    const std::string text = log();
    const size_t first = text.find("clicked");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("clicked", first + 1), std::string::npos) << text;
    EXPECT_NE(text.find("77", first), std::string::npos) << text;

    const Picture picture = readPpm(frameCapture.frames[0].path);
    ASSERT_GT(picture.width, outsideX);
    ASSERT_GT(picture.height, bodyY);
    const std::array<int32_t, 3> clear = picture.at(outsideX, outsideY);
    const std::array<int32_t, 3> body = picture.at(bodyX, bodyY);
    const float colour[3] = {0.0f, 0.5f, 0.0f};
    for (int c = 0; c < 3; ++c) {
        const float expected = 0.9f * colour[c] * 255.0f + 0.1f * float(clear[c]);
        EXPECT_NEAR(float(body[c]), expected, 3.0f) << "channel " << c << " clear " << clear[c];
    }
}

const char* const MENU_SCRIPT =
    "void chosen()\n{\n    logs(\"entry\");\n    logi(MESSAGE_ID);\n}\n"
    "void OPEN()\n{\n"
    "    int bar;\n    int drop;\n"
    "    renderSkipDraw(1);\n"
    "    initWindowing(1023, 1.0, \"DejaVuSans.ttf\");\n"
    "    colorWindowing(0, 0, 0, 1);\n"
    "    bar = newMenuBar();\n    drop = newMenu();\n"
    "    menuAppend(drop, 31, \"Open a file\", 1);\n    menuAppend(drop, 32, \"Save\", 1);\n"
    "    menuBarAppendSubMenu(bar, drop, \"File\");\n"
    "    setEventMenu(bar, 31, \"chosen\");\n"
    "}\n"
    "void LOOP()\n{\n    drawAndManageWindowing();\n}\n"
    "void CLOSE()\n{\n}\n";

// Presses on the bar's title (frame 20) and on the drop-down's first row (frame 30), at the centres of
// the rectangles the menus were last drawn in; frame 24 is captured with the drop-down open.
TEST_F(GuiPlayerRun, ADropDownEntryRunsItsMenuRowOnce) {
    writeConf("main.yub");
    writePack("main.yub", MENU_SCRIPT);
    frameCapture.frames = {{24, (folder / "frame.ppm").string()}};
    MenuEntry title{}, row{};
    auto centre = [](const MenuEntry& e) {
        winInjectMouseMotion(e.x + e.w / 2, e.y + e.h / 2);
        winInjectMouseButton(1, true);
    };
    afterFrame = [&](int32_t frame) {
        const MenuList* bar = menuBarTable[0];
        if (bar == nullptr || bar->count == 0 || bar->entries[0].submenu == nullptr) return;
        if (frame == 20) {
            title = bar->entries[0];
            centre(title);
        }
        if (frame == 22 || frame == 32) winInjectMouseButton(1, false);
        if (frame == 30) {
            row = bar->entries[0].submenu->entries[0];
            centre(row);
        }
        if (frame == 40) winInjectClose();
    };
    EXPECT_EQ(playerRun(), 0);
    ASSERT_GT(title.h, 0) << "no menu bar at frame 20";
    ASSERT_GT(row.h, 0) << "no drop-down row at frame 30";
    EXPECT_GE(row.y, title.y + title.h);  // the drop-down lies under the title

    const std::string text = log();
    const size_t first = text.find("entry");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("entry", first + 1), std::string::npos) << text;
    EXPECT_NE(text.find("31", first), std::string::npos) << text;

    // The drop-down's body, blue at the right edge of its first row; the clear colour beside it.
    const Picture picture = readPpm(frameCapture.frames[0].path);
    ASSERT_GT(picture.width, row.x + row.w + 20);
    const std::array<int32_t, 3> body = picture.at(row.x + row.w - 3, row.y + row.h / 2);
    const std::array<int32_t, 3> beside = picture.at(row.x + row.w + 20, row.y + row.h / 2);
    EXPECT_GT(body[2], 100) << body[0] << "," << body[1] << "," << body[2];
    EXPECT_LT(body[0], 40);
    EXPECT_LT(body[1], 40);
    // Beside it the frame's backdrop, as at the right edge of the frame on the same row.
    const std::array<int, 3> clear = picture.at(picture.width - 1, row.y + row.h / 2);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(beside[c], clear[c], 3) << "channel " << c;
    EXPECT_LT(beside[2], body[2] - 40);
}

}  // namespace
