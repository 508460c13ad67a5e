// Wave memory: recordings loaded into 128 slots, cut into sounds between silences (or cut by the
// script), and composed into new sound effects from chosen segments and pauses.

#include "builtins/runtime/sound/sound_builtins.h"

#include "audio/sound_file.h"
#include "audio/sound_numbers.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "script/script_records.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

// Each slot owns its samples. In boundaries, entries 2k + 2 and 2k + 3 hold the start and the end
// (exclusive) of segment k. What comes before the first silence lies between entries 0 and 1 and
// has no segment number.
WaveMemorySlot waveMemorySlots[WAVE_SLOT_COUNT];
SilenceSettings silenceSettings;

namespace {

// Segment numbers go no higher than 510, so neither pause code can be taken for one.
constexpr int32_t CODE_LONG_PAUSE = 555;
constexpr int32_t CODE_SHORT_PAUSE = 666;
// At the slots' 44,100 Hz this is about 0.23 seconds, and the short pause is 0.1 seconds.
constexpr int64_t LONG_PAUSE_SAMPLES = 10000;
constexpr int64_t SHORT_PAUSE_SAMPLES = 4410;

// Clearing the pointer makes a second call harmless. sampleCount is left alone, so the caller has
// to set it.
void freeSamples(WaveMemorySlot& slot) {
    std::free(slot.samples);
    slot.samples = nullptr;
}

}  // namespace

// With the default settings and 5,000 samples, loud in 0 to 999 and 3,000 to 4,999, the boundaries
// become 0, 998, 3000, 5000 and segmentCount 1. The silence starts at 998 because a loud position
// needs three loud samples in a row. An empty slot ends with no segments.
void sndSplitSegments(WaveMemorySlot& slot) {
    const int32_t n = slot.samples ? slot.sampleCount : 0;
    const float threshold = silenceSettings.threshold;
    // Held as a double so that adding it to a large position stays exact; a float loses whole
    // numbers above 16,777,216.
    const double minimum = silenceSettings.minimumLength;
    // A position is loud when it and the two samples after it are all above the threshold. The
    // first loud position at or after a point is cached: the scan only moves forward, so the whole
    // split reads each sample a bounded number of times.
    auto loudAt = [&](int32_t i) {
        return std::abs(float(slot.samples[i])) > threshold && std::abs(float(slot.samples[i + 1])) > threshold &&
               std::abs(float(slot.samples[i + 2])) > threshold;
    };
    int32_t cached = -1;
    auto firstLoudFrom = [&](int32_t from) {
        // The cached position still holds for a later start that has not passed it, since nothing
        // loud lies before it. A result of n means no loud position is left.
        if (cached >= from) return cached;
        int32_t i = from;
        while (i + 2 < n && !loudAt(i)) ++i;
        cached = i + 2 < n ? i : n;
        return cached;
    };
    int32_t* b = slot.boundaries;
    b[0] = 0;
    int32_t silences = 0;
    int32_t at = 0;
    while (at < n && silences < WAVE_SILENCE_LIMIT) {
        // Too little is left for a minimum silence plus the two look-ahead samples. With 5,000
        // samples and a minimum of 1,024, positions from 3,974 on are just stepped over.
        if (double(n) <= double(at) + minimum + 2.0) {
            ++at;
            continue;
        }
        // A loud position among the next `minimum` ones: no silence starts here.
        const int32_t loud = firstLoudFrom(at);
        if (double(loud) < double(at) + minimum) {
            ++at;
            continue;
        }
        b[2 * silences + 1] = at;
        // A silence running to the end stops at the last sample, which then forms a segment of one
        // sample.
        const int32_t end = loud < n ? loud : n - 1;
        b[2 * silences + 2] = end;
        ++silences;
        // The next position examined is the loud one (or the last sample).
        at = end;
    }
    // Closes the last segment. After 511 silences this is index 1023, the last entry of the array,
    // so the silence limit and the array size must change together.
    b[2 * silences + 1] = n;
    slot.segmentCount = silences;
}

void waveMemoryResetAll() {
    for (WaveMemorySlot& slot : waveMemorySlots) {
        // The samples go first, because the assignment below overwrites the only pointer to them.
        freeSamples(slot);
        slot = WaveMemorySlot{};
    }
    silenceSettings = SilenceSettings{};
}

namespace {

using Args = ScriptVariable*;

WaveMemorySlot* slotAt(int32_t c) { return c >= 0 && c < WAVE_SLOT_COUNT ? &waveMemorySlots[c] : nullptr; }

// The answer is the number of samples decoded at the file's own rate, not the number stored: 1,000
// samples at 22,050 Hz answer 1000 while the slot holds about 2,000.
int32_t YUB_MSABI loadWavMemory(Args a, int32_t*, const char*) {
    WaveMemorySlot* slot = slotAt(a[0].intValue);
    const RuntimeText name = runtimeText(&a[1]);
    if (!slot || !name.readable()) return -1;
    std::vector<uint8_t> bytes;
    if (!soundReadFile(name.text, bytes)) {
        soundNoteUnreadable("loadWavMemory", name.text, "no such file");
        return -1;
    }
    std::vector<int16_t> samples;
    int32_t rate = 0;
    std::string why;
    if (!sndDecodeWav(bytes.data(), int32_t(bytes.size()), &samples, &rate, &why)) {
        soundNoteUnreadable("loadWavMemory", name.text, why);
        return -1;
    }
    const int32_t count = int32_t(samples.size());
    // The old samples are released only once the new file has been decoded, so a missing or
    // unreadable file leaves the slot as it was.
    freeSamples(*slot);
    int32_t resampled = 0;
    slot->samples = sndResampleTo44k(samples.data(), count, rate, &resampled);
    slot->sampleCount = slot->samples ? resampled : 0;
    // Without the split the slot keeps its earlier boundaries and segmentCount; segmentOf turns
    // down those that reach past the new sampleCount.
    if (a[2].intValue != 0) sndSplitSegments(*slot);
    return count;
}

int32_t YUB_MSABI freeWavMemory(Args a, int32_t*, const char*) {
    if (WaveMemorySlot* slot = slotAt(a[0].intValue)) {
        freeSamples(*slot);
        slot->sampleCount = 0;
        // A freed slot reports -1 from getNumPlages, as a slot number out of range does, and
        // segmentOf finds no segment in it.
        slot->segmentCount = -1;
    }
    return 0;
}

int32_t YUB_MSABI getNumPlages(Args a, int32_t*, const char*) {
    const WaveMemorySlot* slot = slotAt(a[0].intValue);
    return slot ? slot->segmentCount : -1;
}

int32_t YUB_MSABI setSilencePlages(Args a, int32_t*, const char*) {
    // The settings are shared by all slots and read when a split runs, so slots already cut keep
    // their segments.
    silenceSettings.threshold = a[0].floatValue;
    silenceSettings.minimumLength = a[1].floatValue;
    return 0;
}

int32_t YUB_MSABI setSilencePlagesInterval(Args a, int32_t*, const char*) {
    WaveMemorySlot* slot = slotAt(a[0].intValue);
    const int32_t tag = a[1].intValue, from = a[2].intValue, to = a[3].intValue;
    // Tags count from 1 while segments count from 0: tag 3 fills entries 6 and 7, which
    // composeSound uses as segment 2. Tag 511 reaches the last entry.
    if (!slot || tag < 1 || tag > WAVE_SILENCE_LIMIT) return 0;
    if (from < 0 || from > to || to > slot->sampleCount) return 0;
    slot->boundaries[2 * tag] = from;
    slot->boundaries[2 * tag + 1] = to;
    // The tag becomes the segment count, so setting a low tag last drops the higher ones. Scripts
    // that cut by hand need to go upwards.
    slot->segmentCount = tag;
    return 0;
}

// Segment k's first sample and length; false when k names no segment of the slot's samples.
bool segmentOf(const WaveMemorySlot& slot, int32_t k, int32_t* start, int64_t* length) {
    // The boundaries may come from a script or from an earlier recording, so they are checked
    // against the present samples at each use.
    if (k < 0 || k >= slot.segmentCount || !slot.samples || 2 * int64_t(k) + 3 >= WAVE_BOUNDARY_COUNT) return false;
    const int32_t from = slot.boundaries[2 * k + 2], to = slot.boundaries[2 * k + 3];
    if (from < 0 || from > to || to > slot.sampleCount) return false;
    *start = from;
    *length = int64_t(to) - from;
    return true;
}

int16_t waveMemoryScaled(int16_t sample, float factor) {
    const float v = float(sample) * factor;
    // NaN and out-of-range values are dealt with before the conversion, which is undefined for
    // them. 20000 times 2 gives 32767, and -5 times 0.5 is cut towards zero to -2.
    if (std::isnan(v)) return 0;
    if (v <= -32768.0f) return -32768;
    if (v >= 32767.0f) return 32767;
    return int16_t(int32_t(v));
}

// Works in two passes over the code list: the first checks each code and adds up the length, the
// second copies. Sound number n is not touched until the new sound exists, so a failure leaves its
// old sound in place. While sound is off the answer is 0, the same as success.
int32_t compose(Args a, bool withFactor) {
    if (!soundOnOrNote(withFactor ? "composeSoundFactor" : "composeSound")) return 0;
    const int32_t n = a[0].intValue;
    const WaveMemorySlot* slot = slotAt(a[1].intValue);
    const int64_t silent = a[2].intValue;
    if (n < 0 || n >= SOUND_NUMBER_COUNT || !slot || silent < 0) return -1;
    // The script passes the name of an int array, not the codes themselves.
    const ScriptVariable* codes = runtimeNamedVariable(a[3]);
    if (!codes || codes->kind != VAR_INT_ARRAY || !codes->intData) return -1;
    const int64_t elements = int64_t(codes->count) * (codes->count2 > 0 ? codes->count2 : 1);
    // The first negative value ends the list: 0, 666, 1, -1 uses three codes. An array without one
    // is used up to its last element.
    int64_t used = 0;
    while (used < elements && codes->intData[used] >= 0) ++used;
    if (used == 0) return -1;
    int64_t total = 0;
    for (int64_t i = 0; i < used; ++i) {
        const int32_t code = codes->intData[i];
        if (code == CODE_LONG_PAUSE) {
            total += LONG_PAUSE_SAMPLES;
        } else if (code == CODE_SHORT_PAUSE) {
            total += SHORT_PAUSE_SAMPLES;
        } else {
            int32_t start = 0;
            int64_t length = 0;
            if (!segmentOf(*slot, code, &start, &length)) return -1;
            // The silent gap follows each segment, the last one included, but not the pauses. With
            // silent 100, a segment of 2,000 samples and then code 666 make 2,100 + 4,410 = 6,510.
            total += length + silent;
        }
        // Tested on each round, so a long list is refused before the total grows far and before
        // any memory is taken.
        if (total > SND_MAX_SAMPLES) return -1;
    }
    if (total == 0) return -1;
    // Filled with zeros, so pauses and gaps need no writing and just move the position on.
    std::vector<int16_t> out(size_t(total), 0);
    int64_t position = 0;
    for (int64_t i = 0; i < used; ++i) {
        const int32_t code = codes->intData[i];
        if (code == CODE_LONG_PAUSE) {
            position += LONG_PAUSE_SAMPLES;
        } else if (code == CODE_SHORT_PAUSE) {
            position += SHORT_PAUSE_SAMPLES;
        } else {
            int32_t start = 0;
            int64_t length = 0;
            // The result needs no test: the first pass accepted the same codes against the same
            // slot.
            segmentOf(*slot, code, &start, &length);
            std::memcpy(out.data() + position, slot->samples + start, size_t(length) * sizeof(int16_t));
            position += length + silent;
        }
    }
    if (withFactor) {
        const float factor = a[4].floatValue;
        for (int16_t& sample : out) sample = waveMemoryScaled(sample, factor);
    }
    SoundObject* sound = soundFromPcm(out.data(), total);
    if (!sound) return -1;
    // Number n now holds the sound; its range was checked at the top, so it is not refused here.
    soundNumberReplace(n, sound);
    return 0;
}

int32_t YUB_MSABI composeSound(Args a, int32_t*, const char*) { return compose(a, false); }
int32_t YUB_MSABI composeSoundFactor(Args a, int32_t*, const char*) { return compose(a, true); }

const RuntimeIntRow waveMemoryIntRows[] = {
    {"int loadWavMemory(int c,char * filename,int silent)", loadWavMemory},
    {"int freeWavMemory(int c)", freeWavMemory},
    {"int getNumPlages(int c)", getNumPlages},
    {"int setSilencePlages(float seuil,float plage)", setSilencePlages},
    {"int setSilencePlagesInterval(int c,int tag,int a,int b)", setSilencePlagesInterval},
    {"int composeSound(int n,int c,int silent,char * stab)", composeSound},
    {"int composeSoundFactor(int n,int c,int silent,char * stab,float mul)", composeSoundFactor},
};

}  // namespace

RuntimeRowList waveMemoryBuiltinRows() { return {waveMemoryIntRows, int32_t(std::size(waveMemoryIntRows)), nullptr, 0}; }
