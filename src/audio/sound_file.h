#pragma once

// Sound files (WAV or OGG Vorbis, from disk or memory) turned into filled sounds of 16-bit mono
// PCM at 44,100 Hz. Every field of the data is checked against the block before it is used; data
// that gives no sound (a zero rate, no samples, more than 2^27 samples) gives null, as a failed
// load does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SoundObject;

// The longest sound accepted, in samples (50 minutes at 44,100 Hz).
inline constexpr int64_t SND_MAX_SAMPLES = int64_t(1) << 27;

// Every loader that gives null says why in `why` when given one ("no samples", "WAV format 3 is not
// PCM samples", ...), for the caller's note naming the file.

// Reads the whole file and loads it as sndLoadSoundMemory does; null when it does not open.
SoundObject* sndLoadSoundFile(const char* path, std::string* why = nullptr);
// OGG when vorbisfile takes the block, else WAV.
SoundObject* sndLoadSoundMemory(const uint8_t* data, int32_t size, std::string* why = nullptr);
// A RIFF WAVE file is walked chunk by chunk: "fmt " and "data" wherever they stand, other chunks
// (LIST, fact, ...) skipped; only PCM of 8 or 16 bits in 1 or 2 channels is taken. A block without
// the RIFF and WAVE tags is read by the canonical 44-byte header's fixed offsets: rate at 24,
// channels at 22, bits at 34 (8, or anything else for 16), data length at 40, samples from 44.
// 8-bit data is unsigned; stereo is folded to mono; the samples are resampled to 44,100 Hz.
SoundObject* sndParseWav(const uint8_t* data, int32_t size, std::string* why = nullptr);
// The same fields and samples, read into `samples` (mono, at the file's rate, before resampling);
// false when the block gives no sound.
bool sndDecodeWav(const uint8_t* data, int32_t size, std::vector<int16_t>* samples, int32_t* rate,
                  std::string* why = nullptr);
// Linear resampling in single precision to (44100 / rate) × count samples; a new malloc buffer the
// caller frees, null when the length is 0 or above SND_MAX_SAMPLES or the rate is not above 0.
int16_t* sndResampleTo44k(const int16_t* samples, int32_t count, int32_t rate, int32_t* outCount);

// The vorbisfile data source over a block in memory (also the OGG music stream's).
struct OggMemorySource {
    const uint8_t* data;  // not owned
    int32_t size;
    int32_t position;
};
// vorbisfile's read and seek over an OggMemorySource: copies what is left up to itemSize × count
// bytes; whence 0 sets, 1 adds, 2 counts from the end, then the position is clamped to 0..size.
size_t sndOggRead(void* destination, size_t itemSize, size_t count, void* source);
int sndOggSeek(void* source, int64_t offset, int whence);
int sndOggClose(void* source);
long sndOggTell(void* source);

// The whole OGG block as 8-bit signed samples (malloc, the caller frees): null when vorbisfile
// refuses it or a decode error comes. Two or more channels are folded from the first two into one
// (left / 2 + right / 2); *channels is then 1.
int8_t* sndDecodeOggWhole(const uint8_t* data, int32_t size, int32_t* sampleCount, int32_t* channels,
                          int32_t* rate);
