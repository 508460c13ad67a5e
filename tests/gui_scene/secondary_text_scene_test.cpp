// A secondary scene made from a text shares the main scene's objects and textures, not its lights:
// the main frame of the lit frame pack played by the whole player stays as it was while the scene
// lives and after it is freed, with the frame whose light is switched off as the control that the
// light shows.

#include "lit_frame_runs.h"

using SecondaryTextScene = LitFrameRuns;

TEST_F(SecondaryTextScene, TheMainFrameKeepsItsLight) {
    const std::string secondary =
        "    secondarySceneFromString(1, \"void OPEN()\\n{\\n}\\nvoid LOOP()\\n{\\n}\\nvoid CLOSE()\\n{\\n}\\n\");\n";
    const Picture alone = play(program(""));
    EXPECT_LT(differingPixels(alone, play(program(secondary))), 20);
    EXPECT_LT(differingPixels(alone, play(program(secondary, "    if (frames == 2) secondarySceneFree(1);\n"))), 20);
    const Picture dark = play(program("    renderDrawLights(0);\n"));
    EXPECT_GT(differingPixels(alone, dark), 100000);  // the control: without the light the frame differs
}
