// make_tone OUT.wav [--frequency HZ] [--seconds S] [--volume V] (--help: the usage)
// Writes a sine tone that starts softly and fades out, as 16-bit mono PCM at 44,100 Hz in a WAV file
// with the plain 44-byte header, which every sound reader takes.

#include "tool_args.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const USAGE =
    "usage: make_tone OUT.wav [--frequency HZ] [--seconds S] [--volume V]\n"
    "Writes a sine tone of HZ hertz (440 unless given) lasting S seconds (0.3), at volume V (0 to 1,\n"
    "0.8) with a 5 ms rise and a fade over its last half, as 16-bit mono PCM at 44,100 Hz with the\n"
    "plain 44-byte WAV header. Status 1 when the file cannot be written, 2 for a wrong command line.\n";

constexpr int RATE = 44100;

// Without the option, *out keeps the caller's default and the result is true. A refused value has
// already been reported when this returns false.
bool decimal(ToolArgs& args, const char* name, double min, double max, double* out) {
    const char* text = args.value(name);
    if (text == nullptr) return true;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // The range test is written as a negation so that "nan", which strtod accepts, is refused too:
    // its comparisons are all false.
    if (end == text || *end != '\0' || !(v >= min && v <= max)) {
        args.usageError(std::string(name) + " needs a number from " + std::to_string(min) + " to " +
                        std::to_string(max) + ", not \"" + text + "\"");
        return false;
    }
    *out = v;
    return true;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t((v >> 8) & 0xff));
}

// The low half goes first, as WAV is little-endian: 44100 (0xAC44) becomes 44 AC 00 00.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Copies exactly four characters without the terminator, so t must have at least four.
void tag(std::vector<uint8_t>& out, const char* t) { out.insert(out.end(), t, t + 4); }

// At the default 0.3 s this makes 13230 frames, 26460 bytes of data and a file of 26504 bytes. The
// 60 s limit in main keeps the sizes far inside 32 bits.
std::vector<uint8_t> toneWav(double frequency, double seconds, double volume) {
    const uint32_t frames = uint32_t(std::lround(seconds * RATE));
    std::vector<uint8_t> out;
    tag(out, "RIFF");
    // This size leaves out the first 8 bytes of the file: the 44-byte header less 8, plus the
    // data.
    put32(out, 36 + frames * 2);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, RATE);
    // Bytes a second, followed by bytes a frame and bits a sample. All three follow from 16-bit
    // mono and must change together.
    put32(out, RATE * 2);
    put16(out, 2);
    put16(out, 16);
    tag(out, "data");
    put32(out, frames * 2);
    // The rise takes 220.5 frames. The shortest tone main allows, 0.01 s, has 441 frames, so its
    // fade begins just where the rise ends and the two never overlap.
    const double rise = 0.005 * RATE, fadeFrom = frames / 2.0;
    for (uint32_t i = 0; i < frames; ++i) {
        double envelope = 1.0;
        if (i < rise) envelope = i / rise;
        // i stays below frames, so the unsigned difference cannot wrap. The last frame is one step
        // above silence, 1/6615 for the default length.
        if (i > fadeFrom) envelope = (frames - i) / (frames - fadeFrom);
        const double s = volume * envelope * std::sin(2.0 * M_PI * frequency * i / RATE);
        // Scaling by 32767 keeps volume 1 inside 16 bits. The casts take the low half of the two's
        // complement form, so -1 is stored as FF FF.
        put16(out, uint32_t(int32_t(std::lround(s * 32767.0))) & 0xffff);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("make_tone", USAGE, {{"--frequency", 1}, {"--seconds", 1}, {"--volume", 1}});
    if (!args.read(argc, argv, 1, 1)) return args.status();
    double frequency = 440.0, seconds = 0.3, volume = 0.8;
    // Stops at the first bad option, so only one is reported.
    if (!decimal(args, "--frequency", 20.0, 20000.0, &frequency) || !decimal(args, "--seconds", 0.01, 60.0, &seconds) ||
        !decimal(args, "--volume", 0.0, 1.0, &volume))
        return TOOL_USAGE;
    const std::vector<uint8_t> wav = toneWav(frequency, seconds, volume);
    FILE* f = std::fopen(args.file(0), "wb");
    bool written = f != nullptr && std::fwrite(wav.data(), 1, wav.size(), f) == wav.size();
    // Closes even after a failed write, and counts an error in the final flush as a failure.
    if (f != nullptr) written = std::fclose(f) == 0 && written;
    if (!written) return args.refuse(std::string(args.file(0)) + ": cannot be written");
    return TOOL_OK;
}
