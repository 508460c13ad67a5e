// F5 as a user presses it, through the window layer, on the lit frame pack (a box on a slab under a
// shadow-casting light) played by the whole player: each press moves the shadow mode on (0, 1, 2,
// 0) and switches every object's shadows on, and the frame shows it as setShadows would.

#include "lit_frame_runs.h"

class ShadowKey : public LitFrameRuns {
protected:
    // A run whose OPEN calls setShadows(shadows) and sets the box's own shadow switch to
    // boxShadowed, with F5 pressed `presses` times from frame 3 (down after one frame, up after the
    // next).
    Picture play(int32_t shadows, int32_t boxShadowed, int32_t presses) {
        return LitFrameRuns::play(program("    cameraPosition(180, -45, 56.5685, 0);\n    setShadows(" +
                                          std::to_string(shadows) + ");\n    setWorldShadowed(0, 1);\n"
                                          "    setAddedShadow(0, " + std::to_string(boxShadowed) + ");\n"),
                                  [presses](int32_t frame) {
                                      const int32_t step = frame - 3;
                                      if (step >= 0 && step < 2 * presses) {
                                          EXPECT_TRUE(winInjectKey("F5", step % 2 == 0));
                                      }
                                  });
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
