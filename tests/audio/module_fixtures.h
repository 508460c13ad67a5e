#pragma once

// Small tracker modules built byte by byte for the loader tests, the fuzz seeds and the benchmark.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

struct ModSampleSpec {
    uint16_t lengthWords = 0;
    uint8_t finetune = 0;
    uint8_t volume = 64;
    uint16_t loopStartWords = 0;
    uint16_t loopLengthWords = 0;
    std::vector<int8_t> data;  // written after the patterns (may be shorter than the length)
};

struct ModCellSpec {
    int pattern, row, channel;
    std::array<uint8_t, 4> bytes;
};

struct ModSpec {
    std::string signature = "M.K.";  // "" = 15-sample module; "16CH@1208" = 256-order variant
    int channels = 4;
    int songLength = 1;
    std::vector<uint8_t> orders{0};
    int patternsWritten = 1;
    std::vector<ModCellSpec> cells;
    std::vector<ModSampleSpec> samples;  // samples 1..n
};
std::vector<uint8_t> buildMod(const ModSpec& spec);
// The bytes of a MOD cell holding a sample, a period, a command and a parameter.
std::array<uint8_t, 4> modCell(int sample, int period, int command, int parameter);

struct S3mInstrumentSpec {
    uint32_t length = 0;
    uint32_t loopBegin = 0, loopEnd = 0;
    uint8_t volume = 64;
    uint8_t flags = 0;  // bit 0 loop, bit 1 stereo, bit 2 16-bit
    uint32_t c2Speed = 8363;
    std::vector<uint8_t> data;  // raw file bytes
};

struct S3mSpec {
    std::array<uint8_t, 32> channelSettings{};
    std::vector<uint8_t> orders{0};
    std::vector<S3mInstrumentSpec> instruments;
    // Per pattern, per row: the entries' bytes (the row's terminating zero is added).
    std::vector<std::vector<std::vector<uint8_t>>> patterns{{}};
    uint8_t speed = 6, tempo = 125;
};
std::vector<uint8_t> buildS3m(const S3mSpec& spec);

struct XmSampleSpec {
    uint32_t lengthBytes = 0;
    uint32_t loopStart = 0, loopLength = 0;
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t type = 0;
    uint8_t pan = 128;
    int8_t relativeNote = 0;
    std::vector<uint8_t> data;  // raw delta bytes
};

struct XmEnvelopeSpec {
    std::vector<std::pair<uint16_t, int16_t>> points;  // up to 12 written
    int count = -1;                                    // -1: the number of points
    uint8_t sustain = 0, loopStart = 0, loopEnd = 0;
    uint8_t type = 0;  // bit 0 on, bit 1 sustain, bit 2 loop
};

struct XmInstrumentSpec {
    std::vector<XmSampleSpec> samples;
    uint8_t keymapValue = 0;
    std::vector<uint8_t> keymap;  // when not empty, the 96 entries (missing ones keymapValue)
    XmEnvelopeSpec volume, pan;
    uint16_t fadeout = 0;
};

struct XmPatternSpec {
    uint16_t rows = 64;
    std::vector<uint8_t> packed;
};

struct XmSpec {
    uint32_t headerSize = 276;
    uint16_t songLength = 1;
    uint16_t channels = 4;
    std::vector<uint8_t> orders{0};
    std::vector<XmPatternSpec> patterns{{}};
    std::vector<XmInstrumentSpec> instruments;
    uint16_t speed = 6, tempo = 125, flags = 1;
};
std::vector<uint8_t> buildXm(const XmSpec& spec);

}  // namespace fixtures
