/*
 * Turns WAV and OGG data, from memory or a file, into sound objects holding mono 16-bit samples at
 * 44,100 Hz. Loading tries the OGG decoder first and hands whatever it refuses to the WAV parser.
 * Both routes fold the channels to one and resample where needed before the sound is created and
 * filled. The sndOgg callbacks let vorbisfile read from a memory block, and the whole-file decoder
 * here passes them to it. Failures come back as null or false, often with a reason for the caller
 * to show.
 */
#include "audio/sound_file.h"

#include "audio/sound_objects.h"
#include "audio/stream_source.h"
#include "foundation/memory_budget.h"

#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int32_t WAV_HEADER_BYTES = 44;
constexpr int32_t SOUND_FILE_OGG_READ_BYTES = 1024;

// Built from single bytes, so the data may stand at any alignment; the shifts are unsigned so that
// the top byte cannot overflow a signed value.
int32_t readI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}
uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Below this a rate from a file only multiplies its few samples into a long sound: 6 KB at 1 Hz
// would become 800 MB of samples.
constexpr int32_t SND_MIN_RATE = 1000;

// The resampled length, or -1 when it is 0 or too long, or the rate below SND_MIN_RATE.
int64_t resampledLength(int32_t count, int32_t rate) {
    // 22,050 samples at 11,025 Hz give 4 * 22,050 = 88,200. The limits are tested in double before
    // the conversion to an integer, so an oversized length never reaches the cast.
    if (rate < SND_MIN_RATE || count <= 0) return -1;
    const double n = (44100.0 / double(rate)) * double(count);
    if (!(n >= 1.0) || n > double(SND_MAX_SAMPLES)) return -1;
    return int64_t((44100.0f / float(rate)) * float(count));
}

// A sound filled with samples resampled from rate to 44,100 Hz; null when there is none.
SoundObject* soundFromSamples(const int16_t* samples, int32_t count, int32_t rate) {
    int32_t n = 0;
    int16_t* resampled = sndResampleTo44k(samples, count, rate, &n);
    if (!resampled) return nullptr;
    // The sound is sized in bytes, two for each mono sample.
    SoundObject* sound = sndCreateSound(n * 2);
    if (sound) sndFillBuffer(sound, resampled, n * 2);
    std::free(resampled);
    return sound;
}

}  // namespace

int16_t* sndResampleTo44k(const int16_t* samples, int32_t count, int32_t rate, int32_t* outCount) {
    *outCount = 0;
    const int64_t length = resampledLength(count, rate);
    if (length <= 0) return nullptr;
    const int32_t n = int32_t(length);
    auto* out = static_cast<int16_t*>(std::malloc(size_t(n) * sizeof(int16_t)));
    if (!out) return nullptr;
    // Output positions run from 0 towards count - 2, and each is mixed from the two samples around
    // it. With 4 samples at 22,050 Hz, n is 8 and span 2, so output 3 falls at 0.75: a quarter of
    // sample 0 and three quarters of sample 1. A single sample has no right neighbour, so b equals
    // a and the sample repeats.
    const float span = float(count - 2);
    const float step = 1.0f / float(n);
    for (int32_t i = 0; i < n; ++i) {
        const float p = float(i) * span * step;
        const int32_t k = int32_t(p);
        const float f = p - float(k);
        const float a = k >= 0 && k < count ? float(samples[k]) : 0.0f;
        const float b = k + 1 >= 0 && k + 1 < count ? float(samples[k + 1]) : a;
        out[i] = int16_t(int32_t(a + (b - a) * f));
    }
    *outCount = n;
    return out;
}

namespace {

// Where a WAV file's fields and samples stand, and whether they can be played.
struct WavLayout {
    uint16_t formatTag = 1;
    uint16_t channels = 0;
    int32_t rate = 0;
    uint16_t bits = 0;
    int32_t dataOffset = 0;
    int32_t dataLength = 0;  // as the file declares it
};

bool tagAt(const uint8_t* data, int32_t size, int32_t offset, const char* tag) {
    // The size test comes before the compare, so that a short block is never read past its end.
    return offset >= 0 && size - offset >= 4 && std::memcmp(data + offset, tag, 4) == 0;
}

// A RIFF WAVE file is walked chunk by chunk: "fmt " and "data" are found wherever they stand and
// every other chunk (LIST, fact, cue, ...) is stepped over, bodies padded to even sizes. Anything
// else is read at the canonical header's fixed offsets, as it always was. False with the reason
// when the file gives nothing to play.
bool wavLayout(const uint8_t* data, int32_t size, WavLayout* out, std::string* why) {
    const bool riff = tagAt(data, size, 0, "RIFF") && tagAt(data, size, 8, "WAVE");
    if (!riff) {
        if (size < WAV_HEADER_BYTES) {
            *why = "too short for a WAV header";
            return false;
        }
        // These fields are not checked here. sndDecodeWav reads any depth other than 8 as 16 bits
        // and any channel count other than 2 as mono.
        out->channels = readU16(data + 22);
        out->rate = readI32(data + 24);
        out->bits = readU16(data + 34);
        out->dataLength = readI32(data + 40);
        out->dataOffset = WAV_HEADER_BYTES;
        return true;
    }
    bool format = false, samples = false;
    // Starts behind the RIFF tag, its size and the WAVE tag. The position is 64-bit because a
    // chunk may claim nearly 4 GB, which would overflow a 32-bit sum.
    int64_t at = 12;
    while (at + 8 <= int64_t(size) && !(format && samples)) {
        const uint8_t* chunk = data + at;
        const uint32_t length = uint32_t(readI32(chunk + 4));
        const int64_t body = at + 8;
        if (!format && std::memcmp(chunk, "fmt ", 4) == 0) {
            // A cut-off format chunk ends the walk with format still false, so the file is refused
            // below.
            if (length < 16 || body + 16 > int64_t(size)) break;
            out->formatTag = readU16(data + body);
            out->channels = readU16(data + body + 2);
            out->rate = readI32(data + body + 4);
            out->bits = readU16(data + body + 14);
            // The extensible form names its sample format in its sub-format's first two bytes.
            if (out->formatTag == 0xFFFE && length >= 40 && body + 26 <= int64_t(size))
                out->formatTag = readU16(data + body + 24);
            format = true;
        } else if (!samples && std::memcmp(chunk, "data", 4) == 0) {
            // Only the place is noted and the walk goes on, so a "data" chunk standing before "fmt
            // " works too.
            out->dataOffset = int32_t(body);
            // A length past the block (or the streaming writers' 0xFFFFFFFF) is cut below.
            out->dataLength = length > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(length);
            samples = true;
        }
        // An odd body is followed by one padding byte: a 7-byte chunk at 12 has its body at 20,
        // and the next chunk starts at 20 + 7 + 1 = 28.
        at = body + int64_t(length) + (length & 1);
    }
    if (!format) {
        *why = "a WAV file without a \"fmt \" chunk";
        return false;
    }
    if (!samples) {
        *why = "a WAV file without a \"data\" chunk";
        return false;
    }
    if (out->formatTag != 1) {
        *why = "WAV format " + std::to_string(out->formatTag) + " is not PCM samples";
        return false;
    }
    if (out->bits != 8 && out->bits != 16) {
        *why = "WAV samples of " + std::to_string(out->bits) + " bits (8 or 16 are played)";
        return false;
    }
    if (out->channels != 1 && out->channels != 2) {
        *why = "a WAV file of " + std::to_string(out->channels) + " channels (1 or 2 are played)";
        return false;
    }
    return true;
}

}  // namespace

bool sndDecodeWav(const uint8_t* data, int32_t size, std::vector<int16_t>* samples, int32_t* rate, std::string* why) {
    samples->clear();
    *rate = 0;
    std::string reason;
    // With a local string standing in, the code below can write a reason without testing for null
    // each time.
    if (!why) why = &reason;
    WavLayout layout;
    if (!data || size <= 0) {
        *why = "an empty file";
        return false;
    }
    if (!wavLayout(data, size, &layout, why)) return false;
    const int32_t fileRate = layout.rate;
    const bool eightBit = layout.bits == 8;
    int32_t length = layout.dataLength;
    if (fileRate <= 0) {
        *why = "a sample rate of " + std::to_string(fileRate);
        return false;
    }
    // The declared length is cut to the bytes that are really there. A negative one passes through
    // and ends as 0 frames just below.
    if (length > size - layout.dataOffset) length = size - layout.dataOffset;
    const bool stereo = layout.channels == 2;
    // Bytes for one sample of every channel. With 16-bit stereo that is 4, so 10 bytes of data
    // give 2 frames and the odd 2 bytes are dropped.
    const int32_t frameBytes = (eightBit ? 1 : 2) * (stereo ? 2 : 1);
    const int32_t frames = length > 0 ? length / frameBytes : 0;
    if (frames <= 0) {
        *why = "no samples";
        return false;
    }
    // The resampler makes the same test again later; making it here gives the caller a reason
    // before any samples are allocated.
    if (resampledLength(frames, fileRate) < 0) {
        *why = "longer than the 50 minutes a sound may last";
        return false;
    }
    const uint8_t* p = data + layout.dataOffset;
    auto sampleAt = [&](int32_t index) -> int32_t {
        // 8-bit WAV samples are unsigned around 128, so 0 becomes -32,768, 128 becomes 0 and 255
        // becomes 32,512.
        if (eightBit) return (int32_t(p[index]) - 128) * 256;
        return int16_t(readU16(p + 2 * size_t(index)));
    };
    samples->resize(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        // Each side is halved before the sum, so two full-scale samples still fit in 16 bits.
        if (stereo) {
            (*samples)[size_t(i)] = int16_t(sampleAt(2 * i) / 2 + sampleAt(2 * i + 1) / 2);
        } else {
            (*samples)[size_t(i)] = int16_t(sampleAt(i));
        }
    }
    *rate = fileRate;
    return true;
}

SoundObject* sndParseWav(const uint8_t* data, int32_t size, std::string* why) {
    std::vector<int16_t> samples;
    int32_t rate = 0;
    if (!sndDecodeWav(data, size, &samples, &rate, why)) return nullptr;
    return soundFromSamples(samples.data(), int32_t(samples.size()), rate);
}

// Works as fread does for vorbisfile, but the result counts bytes, which equals the items when
// itemSize is 1. A product too large for size_t is capped at SIZE_MAX and then cut to what is
// left; 0 means the end.
size_t sndOggRead(void* destination, size_t itemSize, size_t count, void* source) {
    auto* s = static_cast<OggMemorySource*>(source);
    if (itemSize == 0 || count == 0 || s->position >= s->size) return 0;
    size_t wanted = itemSize * count;
    if (count > SIZE_MAX / itemSize) wanted = SIZE_MAX;
    const size_t left = size_t(s->size - s->position);
    const size_t n = wanted < left ? wanted : left;
    std::memcpy(destination, s->data + s->position, n);
    s->position += int32_t(n);
    return n;
}

int sndOggSeek(void* source, int64_t offset, int whence) {
    auto* s = static_cast<OggMemorySource*>(source);
    int64_t position = s->position;
    if (whence == 0) {
        position = offset;
    } else if (whence == 1) {
        position += offset;
    } else if (whence == 2) {
        position = int64_t(s->size) - offset;
    }
    // A target outside the block is moved to its nearest end and the seek still succeeds.
    // sndOggRead relies on the position staying between 0 and size.
    if (position < 0) position = 0;
    if (position > s->size) position = s->size;
    s->position = int32_t(position);
    return 0;
}

// The block belongs to whoever opened the decoder. A looping stream clears its decoder and opens a
// new one over the same block, so nothing may be freed here.
int sndOggClose(void*) { return 0; }

long sndOggTell(void* source) { return static_cast<OggMemorySource*>(source)->position; }

// Gives signed 8-bit mono samples in a block the caller must release with std::free. Null means
// that the data could not be decoded as OGG; the three outputs are then 0.
int8_t* sndDecodeOggWhole(const uint8_t* data, int32_t size, int32_t* sampleCount, int32_t* channels,
                          int32_t* rate) {
    *sampleCount = 0;
    *channels = 0;
    *rate = 0;
    if (!data || size <= 0) return nullptr;
    OggMemorySource source{data, size, 0};
    ov_callbacks callbacks{};
    callbacks.read_func = sndOggRead;
    callbacks.seek_func = sndOggSeek;
    callbacks.close_func = sndOggClose;
    callbacks.tell_func = sndOggTell;
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return nullptr;
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    const int32_t fileChannels = info ? info->channels : 0;
    const long fileRate = info ? info->rate : 0;
    if (fileChannels <= 0 || fileChannels > 255 || fileRate <= 0 || fileRate > INT32_MAX || total < 0 ||
        total > SND_MAX_SAMPLES) {
        ov_clear(&file);
        return nullptr;
    }
    // Room for every channel of every frame; nothing is appended past it. The length comes from the
    // last page's position, which the file only claims: past the memory budget it is refused.
    const size_t capacity = size_t(total) * size_t(fileChannels);
    // At least one byte is allocated, so an OGG file without samples returns a block and a count
    // of 0. The caller can then tell it from data that is not OGG.
    auto* decoded = memoryBudgetHolds(capacity) ? static_cast<int8_t*>(std::calloc(capacity > 0 ? capacity : 1, 1))
                                                : nullptr;
    if (!decoded) {
        ov_clear(&file);
        return nullptr;
    }
    size_t filled = 0;
    char chunk[SOUND_FILE_OGG_READ_BYTES];
    for (;;) {
        int bitstream = 0;
        // Word size 1 with the signed flag: every sample is one signed byte.
        const long got = ov_read(&file, chunk, SOUND_FILE_OGG_READ_BYTES, 0, 1, 1, &bitstream);
        if (got == 0) break;
        if (got < 0) {
            ov_clear(&file);
            std::free(decoded);
            return nullptr;
        }
        // A stream that gives more than it claimed is cut at the capacity, and the loop ends once
        // the block is full.
        const size_t n = size_t(got) < capacity - filled ? size_t(got) : capacity - filled;
        std::memcpy(decoded + filled, chunk, n);
        filled += n;
        if (filled == capacity) break;
    }
    ov_clear(&file);
    // Only the frames the stream gave: a claimed length it never fills is no sound.
    int32_t frames = int32_t(filled / size_t(fileChannels));
    // Folds the channels in place. Frame i is read from i * fileChannels and written to i, which
    // is never ahead of the read, so no unread sample is lost. Of more than two channels, only the
    // first two are mixed.
    if (fileChannels >= 2) {
        for (int32_t i = 0; i < frames; ++i) {
            const int8_t* frame = decoded + size_t(i) * size_t(fileChannels);
            decoded[i] = int8_t(frame[0] / 2 + frame[1] / 2);
        }
    }
    *sampleCount = frames;
    *channels = fileChannels >= 2 ? 1 : fileChannels;
    *rate = int32_t(fileRate);
    return decoded;
}

SoundObject* sndLoadSoundMemory(const uint8_t* data, int32_t size, std::string* why) {
    int32_t count = 0, channels = 0, rate = 0;
    int8_t* decoded = sndDecodeOggWhole(data, size, &count, &channels, &rate);
    // Everything the OGG decoder refuses goes to the WAV parser, so the reason given for a damaged
    // OGG file is a WAV reason.
    if (!decoded) return sndParseWav(data, size, why);
    SoundObject* sound = nullptr;
    if (count > 0) {
        std::vector<int16_t> samples(static_cast<size_t>(count));
        // Widens to 16 bits: -128 becomes -32,768 and 127 becomes 32,512.
        for (int32_t i = 0; i < count; ++i) samples[size_t(i)] = int16_t(decoded[i] * 256);
        // Samples already at the target rate are stored as they are, without passing through the
        // interpolation.
        if (rate == 44100) {
            sound = sndCreateSound(count * 2);
            if (sound) sndFillBuffer(sound, samples.data(), count * 2);
        } else {
            sound = soundFromSamples(samples.data(), count, rate);
        }
    }
    std::free(decoded);
    if (!sound && why) *why = count > 0 ? "no room for the sound" : "an OGG file without samples";
    return sound;
}

SoundObject* sndLoadSoundFile(const char* path, std::string* why) {
    StreamSource source{};
    if (!sndStreamOpenFile(&source, path)) {
        if (why) *why = "cannot be opened";
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_t(source.size));
    } catch (const std::bad_alloc&) {
        sndStreamClose(&source);
        return nullptr;
    }
    sndStreamRead(bytes.data(), 1, source.size, &source);
    // The fault flag is read before the source is closed, and a partial read is refused so that a
    // cut-off file is not decoded.
    const bool whole = !source.fault;
    sndStreamClose(&source);
    if (!whole) {
        if (why) *why = "cannot be read whole";
        return nullptr;
    }
    return sndLoadSoundMemory(bytes.data(), int32_t(bytes.size()), why);
}
