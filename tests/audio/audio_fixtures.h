#pragma once

// Sound files made in memory for the tests, the device opened on the clocked fake, and a sound's
// samples read back from its buffer.

#include <cstdint>
#include <memory>
#include <vector>

struct SoundObject;
struct TrackerModule;

// A canonical 44-byte WAV header followed by `data`; `declaredLength` < 0 declares data.size().
std::vector<uint8_t> wavFile(int32_t rate, uint16_t bits, uint16_t channels, const std::vector<uint8_t>& data,
                             int32_t declaredLength = -1);
std::vector<uint8_t> wav16(int32_t rate, const std::vector<int16_t>& samples, uint16_t channels = 1);

// An OGG Vorbis file of `frames` frames; channel c of frame i is sample(i, c) in -1..1.
std::vector<uint8_t> oggFile(int32_t channels, int32_t rate, int32_t frames, float (*sample)(int32_t i, int32_t c));

// vorbisfile's own decode of the whole file as 16-bit interleaved samples.
std::vector<int16_t> oggDecode(const std::vector<uint8_t>& file);

// The sound's 16-bit samples as its buffer holds them.
std::vector<int16_t> soundSamples(SoundObject* sound);

// Opens the sound device on the clocked fake; closes it and empties the sound state.
void openFakeDevice();
void closeSoundState();

struct ModuleDeleter {
    void operator()(TrackerModule* m) const;
};
using ModulePtr = std::unique_ptr<TrackerModule, ModuleDeleter>;
// A tracker module loaded from an exact-size copy of `bytes`, so any read past the end is caught by
// the sanitizers; null when refused.
ModulePtr loadModule(const std::vector<uint8_t>& bytes);
