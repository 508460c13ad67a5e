#pragma once

// Whole-player runs of the lit frame pack (a box on a slab under a shadow-casting light) with a
// program of the test's, input injected after given frames and one frame captured, for the tests that
// compare what a key or a reset does with a run that reaches the same state another way.

#include "gui_scene_fixture.h"

#include "../render/projects/lit_frame_record.h"

#include <cstdlib>
#include <functional>
#include <string>

// Pixels whose channels differ by more than 3 between two frames of one size (-1: other sizes).
inline int32_t differingPixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int32_t count = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) differs = differs || std::abs(int32_t(a.rgb[i + c]) - int32_t(b.rgb[i + c])) > 3;
        count += differs ? 1 : 0;
    }
    return count;
}

class LitFrameRuns : public GuiScene {
protected:
    static constexpr int32_t CAPTURED_FRAME = 14;
    // The lines of OPEN() after the settings that leave only the scene in the frame, and those of
    // LOOP() (`frames` counts its calls from 1); CLOSE() does nothing.
    static std::string program(const std::string& openLines, const std::string& loopLines = "") {
        return "int frames;\nvoid OPEN()\n{\n    int h;\n    setParam(DRAWENV, 0);\n    setParam(SHOWGRID, 0);\n"
               "    setParam(OBJINFOS, 0);\n" + openLines + "}\nvoid LOOP()\n{\n    frames = frames + 1;\n" + loopLines +
               "}\nvoid CLOSE()\n{\n}\n";
    }
    // Frame CAPTURED_FRAME of the pack with `script`; `input` runs after each presented frame.
    Picture play(const std::string& script, const std::function<void(int32_t frame)>& input = nullptr) {
        std::string error;
        EXPECT_TRUE(scenePackWriteRecord(litFrameRecord(script, 2, false), (folder / "game" / "main.yub").c_str(),
                                         litFrameSaveOptions(), &error))
            << error;
        captureAt(CAPTURED_FRAME);
        const int status = run([&input](int32_t frame) {
            if (input) input(frame);
            return frame < CAPTURED_FRAME;
        });
        EXPECT_EQ(status, 0);
        Picture picture = captured(CAPTURED_FRAME);
        EXPECT_GT(picture.width, 0);
        return picture;
    }
};
