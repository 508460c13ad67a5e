#pragma once

// Plays a pack of scene_matrix_pack with the real player (SDL's dummy driver, llvmpipe) and reads the
// captured frame back.

#include "projects/scene_matrix.h"

#include <cstdint>
#include <string>
#include <vector>

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool empty() const { return rgb.empty(); }
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

struct Rgb {
    int r, g, b;
};

// Writes the pack with these scene_matrix_pack options into a fresh folder, plays it with the player
// program (player-d3d11-x64 unless named) and returns frame 10, where the run ends
// (empty when the pack or the run failed; *log then says why).
Frame playScene(const std::string& options, std::string* log, const std::string& player = YUB_PLAYER);

// The same pack drawn by render_demo (a 1024 x 768 capture) with these arguments after the pack's
// path; empty when the pack or the run failed, *log then says why.
Frame renderDemoScene(const std::string& options, const std::string& arguments, std::string* log);

// The frame as a PNG beside the test's working folder when SCENE_FRAMES names a folder (for looking
// at a frame by eye).
void keepFrame(const Frame& frame, const std::string& name);

inline Rgb pixel(const Frame& f, int x, int y) {
    const uint8_t* p = f.at(x, y);
    return {p[0], p[1], p[2]};
}

// 0..255 of a lit value, as the 8-bit target stores it.
inline int level8(float v) { return v <= 0 ? 0 : v >= 1 ? 255 : int(v * 255.0f + 0.5f); }
