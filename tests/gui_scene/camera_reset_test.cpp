// What a restart and a secondary load put back of the camera, on the lit frame pack played by the
// whole player: left Shift + Tab, pressed through the window layer, ends the orbit cameraPosition
// set (the frame is compared with a run that never set it), and a secondary scene's load sets the
// roll back to 0; each with a run that changed the camera and was not reset as the control.

#include "lit_frame_runs.h"

#include <cstdlib>

namespace {

constexpr const char* ORBIT = "    cameraPosition(180, -45, 56.5685, 0);\n";
// OPEN's first run only (a file in the project's folder remembers it) looks through the orbit.
constexpr const char* ORBIT_FIRST_RUN =
    "    if (fileExists(\"ran.txt\") < 0)\n    {\n        h = fileOpen(\"ran.txt\", WRITE);\n"
    "        fileClose(h);\n        cameraPosition(180, -45, 56.5685, 0);\n    }\n";

// Left Shift and Tab down after frame 3, up after frame 4.
void restartKeys(int32_t frame) {
    if (frame == 3 || frame == 4) {
        EXPECT_TRUE(winInjectKey("Left Shift", frame == 3));
        EXPECT_TRUE(winInjectKey("Tab", frame == 3));
    }
}

}  // namespace

using CameraReset = LitFrameRuns;

TEST_F(CameraReset, TheRestartKeyEndsTheOrbitOfCameraPosition) {
    const Picture unmoved = play(program(""));
    const Picture orbit = play(program(ORBIT));
    EXPECT_GT(differingPixels(unmoved, orbit), 5000);  // the control: the orbit shows another view
    std::filesystem::remove(folder / "game" / "ran.txt");
    const Picture restarted = play(program(ORBIT_FIRST_RUN), restartKeys);
    EXPECT_TRUE(std::filesystem::exists(folder / "game" / "ran.txt"));
    EXPECT_LT(differingPixels(restarted, unmoved), 20);
}

// The slab's far edge runs along x, square to the orbit's view (theta 180): upright, it crosses the
// frame level. Answers how many rows lower it meets column 600 than column 400 (the first pixel
// from the top that is not the cleared colour).
int32_t farEdgeSlope(const Picture& p) {
    const auto cleared = p.at(5, 5);
    auto edge = [&](int32_t x) {
        for (int32_t y = 0; y < p.height; ++y)
            if (p.at(x, y) != cleared) return y;
        return p.height;
    };
    return edge(600) - edge(400);
}

// A secondary scene made from a text shares the main scene's objects, and its frame is not the main
// scene's alone: the roll is read off the slab's far edge.
TEST_F(CameraReset, ASecondaryLoadSetsTheRollBackToZero) {
    const std::string rolled = std::string(ORBIT) + "    setRoll(45);\n";
    const std::string secondary =
        "    secondarySceneFromString(1, \"void OPEN()\\n{\\n}\\nvoid LOOP()\\n{\\n}\\nvoid CLOSE()\\n{\\n}\\n\");\n";
    EXPECT_LE(std::abs(farEdgeSlope(play(program(ORBIT)))), 1);
    EXPECT_GT(std::abs(farEdgeSlope(play(program(rolled)))), 100);  // the control: the roll tilts the edge
    // The scene goes again at once: the whole-player runs of these tests share one process.
    EXPECT_LE(std::abs(farEdgeSlope(play(program(rolled + secondary, "    if (frames == 2) secondarySceneFree(1);\n")))), 1);
}
