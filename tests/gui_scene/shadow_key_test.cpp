// F5 as a user presses it, through the window layer, on the lit frame pack (a box on a slab under a
// shadow-casting light) played by the whole player: each press moves the shadow mode on (0, 1, 2,
// 0) and switches every object's shadows on, and the frame shows it as setShadows would.

#include "gui_scene_fixture.h"

#include "../render/projects/lit_frame_record.h"

#include <cstdlib>

namespace {

// Pixels whose channels differ by more than 3 between two frames of one size.
int32_t differingPixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int32_t count = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) differs = differs || std::abs(int32_t(a.rgb[i + c]) - int32_t(b.rgb[i + c])) > 3;
        count += differs ? 1 : 0;
    }
    return count;
}

constexpr int32_t CAPTURED_FRAME = 14;

}  // namespace

class ShadowKey : public GuiScene {
protected:
    // The frame CAPTURED_FRAME of a run whose OPEN calls setShadows(shadows) and sets the box's own
    // shadow switch to boxShadowed, with F5 pressed `presses` times from frame 3 (down after one
    // frame, up after the next).
    Picture play(int32_t shadows, int32_t boxShadowed, int32_t presses) {
        const std::string script =
            "void OPEN()\n{\n    setParam(DRAWENV, 0);\n    setParam(SHOWGRID, 0);\n    setParam(OBJINFOS, 0);\n"
            "    cameraPosition(180, -45, 56.5685, 0);\n    setShadows(" + std::to_string(shadows) + ");\n"
            "    setWorldShadowed(0, 1);\n    setAddedShadow(0, " + std::to_string(boxShadowed) + ");\n}\n"
            "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        std::string error;
        EXPECT_TRUE(scenePackWriteRecord(litFrameRecord(script, 2, false), (folder / "game" / "main.yub").c_str(),
                                         litFrameSaveOptions(), &error))
            << error;
        captureAt(CAPTURED_FRAME);
        const int status = run([presses](int32_t frame) {
            const int32_t step = frame - 3;
            if (step >= 0 && step < 2 * presses) {
                EXPECT_TRUE(winInjectKey("F5", step % 2 == 0));
            }
            return frame < CAPTURED_FRAME;
        });
        EXPECT_EQ(status, 0);
        Picture picture = captured(CAPTURED_FRAME);
        EXPECT_GT(picture.width, 0);
        return picture;
    }
};

TEST_F(ShadowKey, F5TurnsTheFramesShadowsOnAndOffAsSetShadowsDoes) {
    const Picture off = play(0, 1, 0);
    const Picture on = play(1, 1, 0);
    // The control: setShadows draws the box's shadow on the slab.
    EXPECT_GT(differingPixels(off, on), 500);
    // 0 -> 1: on; 2 -> 0: off; 1 -> 2 -> 0 -> 1: on again.
    EXPECT_LT(differingPixels(play(0, 1, 1), on), 20);
    EXPECT_LT(differingPixels(play(2, 1, 1), off), 20);
    EXPECT_LT(differingPixels(play(1, 1, 3), on), 20);
}

TEST_F(ShadowKey, F5SwitchesEveryObjectsShadowOn) {
    const Picture on = play(1, 1, 0);
    // The box's own switch off takes its shadow away; F5 (1 -> 2, still on) puts it back.
    EXPECT_GT(differingPixels(play(1, 0, 0), on), 500);
    EXPECT_LT(differingPixels(play(1, 0, 1), on), 20);
}
