/*
 * Generates repeatable test inputs: an engine with a fixed default seed drives every generator, so
 * a failing codec test sees the same bytes on the next run. The float jitter in sampleMesh may
 * still differ between standard libraries, so don't compare its bytes with stored values.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// Inputs of different character for the codec tests: text, noisy binary, float vertex data.
inline std::vector<uint8_t> sampleText(size_t n, uint32_t seed = 1)
{
    static const char* words[] = {"vertex ", "matrix ", "the ", "scene ", "object ", "light ", "float ",
                                  "int ", "return ", "loop\n", "(x, y, z) ", "= ", "0.5; ", "{\n", "}\n"};
    std::mt19937 rng(seed);
    std::string text;
    // Whole words are added until n is reached or passed; the resize then cuts the last one.
    while (text.size() < n)
        text += words[rng() % (sizeof(words) / sizeof(words[0]))];
    text.resize(n);
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::vector<uint8_t> sampleBinary(size_t n, uint32_t seed = 2)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = (rng() % 4 == 0) ? uint8_t(rng()) : uint8_t(i / 64);
    return bytes;
}

inline std::vector<uint8_t> sampleMesh(size_t n, uint32_t seed = 3)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
    std::vector<uint8_t> bytes(n);
    size_t offset = 0;
    // Copies whole floats only; when n is not a multiple of 4, the last one to three bytes stay
    // zero.
    for (int i = 0; offset + 4 <= n; ++i) {
        const float angle = float(i / 8) * 0.01f;
        const float values[8] = {std::cos(angle), std::sin(angle), float(i / 64) * 0.1f, 0.0f, 1.0f, 0.0f,
                                 float(i % 17) / 16.0f + jitter(rng), 0.5f};
        std::memcpy(&bytes[offset], &values[i % 8], 4);
        offset += 4;
    }
    return bytes;
}
