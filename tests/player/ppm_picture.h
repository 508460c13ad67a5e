#pragma once

// A frame the player captured (a binary PPM), read back for the tests that look at its pixels.

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct Picture {
    int32_t width = 0, height = 0;  // 0 x 0 when the file is missing or not a PPM
    std::vector<uint8_t> rgb;
    std::array<int32_t, 3> at(int32_t x, int32_t y) const {
        const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

inline Picture readPpm(const std::string& path) {
    Picture picture;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int32_t maxValue = 0;
    in >> magic >> picture.width >> picture.height >> maxValue;
    in.get();
    picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
    if (magic != "P6" || !in) picture.width = picture.height = 0;
    return picture;
}
