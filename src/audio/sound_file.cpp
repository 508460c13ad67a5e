#include "audio/sound_file.h"

#include "audio/sound_objects.h"
#include "audio/stream_source.h"
#include "foundation/memory_budget.h"

#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int32_t WAV_HEADER_BYTES = 44;
constexpr int32_t OGG_READ_BYTES = 1024;

int32_t readI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}
uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Below this a rate from a file only multiplies its few samples into a long sound: 6 KB at 1 Hz
// would become 800 MB of samples.
constexpr int32_t SND_MIN_RATE = 1000;

// The resampled length, or -1 when it is 0 or too long, or the rate below SND_MIN_RATE.
int64_t resampledLength(int32_t count, int32_t rate) {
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

bool sndDecodeWav(const uint8_t* data, int32_t size, std::vector<int16_t>* samples, int32_t* rate) {
    samples->clear();
    *rate = 0;
    if (!data || size < WAV_HEADER_BYTES) return false;
    const uint16_t channels = readU16(data + 22);
    const int32_t fileRate = readI32(data + 24);
    const bool eightBit = readU16(data + 34) == 8;
    int32_t length = readI32(data + 40);
    if (fileRate <= 0 || length <= 0) return false;
    if (length > size - WAV_HEADER_BYTES) length = size - WAV_HEADER_BYTES;
    const bool stereo = channels == 2;
    const int32_t frameBytes = (eightBit ? 1 : 2) * (stereo ? 2 : 1);
    const int32_t frames = length / frameBytes;
    if (frames <= 0 || resampledLength(frames, fileRate) < 0) return false;
    const uint8_t* p = data + WAV_HEADER_BYTES;
    auto sampleAt = [&](int32_t index) -> int32_t {
        if (eightBit) return (int32_t(p[index]) - 128) * 256;
        return int16_t(readU16(p + 2 * size_t(index)));
    };
    samples->resize(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        if (stereo) {
            (*samples)[size_t(i)] = int16_t(sampleAt(2 * i) / 2 + sampleAt(2 * i + 1) / 2);
        } else {
            (*samples)[size_t(i)] = int16_t(sampleAt(i));
        }
    }
    *rate = fileRate;
    return true;
}

SoundObject* sndParseWav(const uint8_t* data, int32_t size) {
    std::vector<int16_t> samples;
    int32_t rate = 0;
    if (!sndDecodeWav(data, size, &samples, &rate)) return nullptr;
    return soundFromSamples(samples.data(), int32_t(samples.size()), rate);
}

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
    if (position < 0) position = 0;
    if (position > s->size) position = s->size;
    s->position = int32_t(position);
    return 0;
}

int sndOggClose(void*) { return 0; }

long sndOggTell(void* source) { return static_cast<OggMemorySource*>(source)->position; }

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
    auto* decoded = memoryBudgetHolds(capacity) ? static_cast<int8_t*>(std::calloc(capacity > 0 ? capacity : 1, 1))
                                                : nullptr;
    if (!decoded) {
        ov_clear(&file);
        return nullptr;
    }
    size_t filled = 0;
    char chunk[OGG_READ_BYTES];
    for (;;) {
        int bitstream = 0;
        const long got = ov_read(&file, chunk, OGG_READ_BYTES, 0, 1, 1, &bitstream);
        if (got == 0) break;
        if (got < 0) {
            ov_clear(&file);
            std::free(decoded);
            return nullptr;
        }
        const size_t n = size_t(got) < capacity - filled ? size_t(got) : capacity - filled;
        std::memcpy(decoded + filled, chunk, n);
        filled += n;
        if (filled == capacity) break;
    }
    ov_clear(&file);
    // Only the frames the stream gave: a claimed length it never fills is no sound.
    int32_t frames = int32_t(filled / size_t(fileChannels));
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

SoundObject* sndLoadSoundMemory(const uint8_t* data, int32_t size) {
    int32_t count = 0, channels = 0, rate = 0;
    int8_t* decoded = sndDecodeOggWhole(data, size, &count, &channels, &rate);
    if (!decoded) return sndParseWav(data, size);
    SoundObject* sound = nullptr;
    if (count > 0) {
        std::vector<int16_t> samples(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) samples[size_t(i)] = int16_t(decoded[i] * 256);
        if (rate == 44100) {
            sound = sndCreateSound(count * 2);
            if (sound) sndFillBuffer(sound, samples.data(), count * 2);
        } else {
            sound = soundFromSamples(samples.data(), count, rate);
        }
    }
    std::free(decoded);
    return sound;
}

SoundObject* sndLoadSoundFile(const char* path) {
    StreamSource source{};
    if (!sndStreamOpenFile(&source, path)) return nullptr;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_t(source.size));
    } catch (const std::bad_alloc&) {
        sndStreamClose(&source);
        return nullptr;
    }
    sndStreamRead(bytes.data(), 1, source.size, &source);
    const bool whole = !source.fault;
    sndStreamClose(&source);
    if (!whole) return nullptr;
    return sndLoadSoundMemory(bytes.data(), int32_t(bytes.size()));
}
