// The GUI built-ins in the headless player's own run: OPEN sets the toolkit up and builds a dialog
// whose button is bound by setEvent, LOOP runs drawAndManageWindowing. A press and release injected
// at the button's centre after frame 20 runs the bound function once; frame 10's capture shows the
// body colour over the clear colour.

#include "../player/player_fixture.h"

#include "builtins/runtime/builtins_runtime.h"
#include "gui/dialog_model.h"
#include "gui/gui_install.h"
#include "gui/windowing.h"
#include "platform/window/event_inject.h"
#include "player/frame_hooks.h"
#include "player/player_run.h"
#include "player/script_host_adapter.h"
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
// The hook is a plain function and cannot carry the test's captures, so it passes the frame number
// on to afterFrame, which may be empty.
void framePresented() {
    if (afterFrame) afterFrame(frameCapture.presented);
}

// Rows follow one another from the top, three bytes a pixel: at width 100, pixel (2, 1) starts at
// byte 306. at() checks no bounds, so callers compare with width and height first.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<int, 3> at(int32_t x, int32_t y) const {
        const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

Picture readPpm(const std::string& path) {
    Picture picture;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture.width >> picture.height >> maxValue;
    // Drops the single whitespace byte after the maximum value; left in, it would shift every
    // colour by one byte.
    in.get();
    picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
    // A missing, short or differently typed file ends up as 0 x 0, which the size checks of the
    // caller then reject.
    if (magic != "P6" || !in) picture.width = picture.height = 0;
    return picture;
}

class GuiPlayerRun : public PlayerRun {
protected:
    void SetUp() override {
        PlayerRun::SetUp();
        // The global hooks are saved before the installers below run, so that TearDown can restore
        // them. The test's own frame hook is set last, so no installer can replace it.
        savedHooks = frameHooks;
        savedBar = progressBarDisplay.load();
        savedFrame = customProgressFrame.load();
        builtinsRuntimeRegister();
        scriptHostInstall();
        guiInstall();
        bwInitWindowManager(windowManager);
        frameHooks.soundFramePresented = framePresented;
    }
    void TearDown() override {
        // The function holds references to locals of the test body, which are gone by now, so it
        // must not be called again.
        afterFrame = nullptr;
        frameHooks = savedHooks;
        progressBarDisplay.store(savedBar);
        customProgressFrame.store(savedFrame);
        bwInitWindowManager(windowManager);
        guiDevice = nullptr;
        PlayerRun::TearDown();
    }
    FrameHooks savedHooks{};
    ProgressBarDisplay savedBar = nullptr;
    const CustomProgressFrame* savedFrame = nullptr;
};

// The id 77 ties the button to onClick through setEvent and is the number expected in the log. The
// text is created first, which makes the button child 1.
const char* const SCRIPT =
    "int d;\n"
    "void onClick()\n{\n    logs(\"clicked\");\n    logi(MESSAGE_ID);\n}\n"
    "void OPEN()\n{\n"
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
    // Frame 10 comes before the click at frame 20, so the picture shows the dialog untouched; the
    // sample points are noted in the same frame.
    frameCapture.frame = 10;
    frameCapture.path = (folder / "frame.ppm").string();
    int32_t buttonX = -1, buttonY = -1;
    int32_t bodyX = -1, bodyY = -1, outsideX = -1, outsideY = -1;
    afterFrame = [&](int32_t frame) {
        const bwDialog* d = bwDialogAt(0);
        if (frame == 10 && d != nullptr) {
            const int32_t title = int32_t(float(windowManager.textFont.stripHeight) * d->scale * windowManager.dialogTextScale);
            // Half the width and height give a bare spot: 120 across and 60 down in the body,
            // below the text, which ends at 24, and above the button, which starts at 80.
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
            // The pointer is moved first so that it is already over the button when the press
            // arrives.
            winInjectMouseMotion(buttonX, buttonY);
            winInjectMouseButton(1, true);
        }
        // The release comes three frames after the press, so LOOP runs with the button held in
        // between.
        if (frame == 23) winInjectMouseButton(1, false);
        // Asks the window to close 17 frames after the release, so that playerRun returns and the
        // results can be read.
        if (frame == 40) winInjectClose();
    };
    const int status = playerRun();
    EXPECT_EQ(status, 0);
    // The coordinates stay at -1 if frame 20 found no dialog with two children.
    ASSERT_GE(buttonX, 0) << "no dialog at frame 20";

    const std::string text = log();
    const size_t first = text.find("clicked");
    ASSERT_NE(first, std::string::npos) << text;
    // Searching on from just past the first match proves that the function ran only once.
    EXPECT_EQ(text.find("clicked", first + 1), std::string::npos) << text;
    EXPECT_NE(text.find("77", first), std::string::npos) << text;

    const Picture picture = readPpm(frameCapture.path);
    // outsideX is the larger of the two x values and both points share one row, so these two
    // checks cover both calls of at().
    ASSERT_GT(picture.width, outsideX);
    ASSERT_GT(picture.height, bodyY);
    const std::array<int, 3> clear = picture.at(outsideX, outsideY);
    const std::array<int, 3> body = picture.at(bodyX, bodyY);
    const float colour[3] = {0.0f, 0.5f, 0.0f};
    for (int c = 0; c < 3; ++c) {
        // The body covers the background at 0.9: for green that is 0.9 x 0.5 x 255 = 114.75, plus
        // a tenth of the clear colour sampled beside the dialog.
        const float expected = 0.9f * colour[c] * 255.0f + 0.1f * float(clear[c]);
        EXPECT_NEAR(float(body[c]), expected, 3.0f) << "channel " << c << " clear " << clear[c];
    }
}

}  // namespace
