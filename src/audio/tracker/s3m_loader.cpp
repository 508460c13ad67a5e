// S3M modules: header, orders, parapointer lists, sampled instruments (C2 speed turned into a note
// offset and finetune) and packed patterns.
#include "audio/stream_source.h"
#include "audio/tracker/tracker_module.h"
#include "audio/tracker/tracker_read.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Moves to a parapointer's place; false when it lies outside the data.
bool seekParagraph(StreamSource* source, int64_t paragraph) {
    // Parapointers count units of 16 bytes, so 3 means byte 48. The test against the size also
    // makes the cast to 32 bits lossless.
    const int64_t offset = paragraph * 16;
    if (offset >= source->size) return false;
    sndStreamSeek(source, int32_t(offset));
    return true;
}

// Searches periodTableS3m for the period nearest to 14317056 / c2Speed, and stores its column as a
// note offset and its row as a finetune of -7 to 7. The tables must be built first. A c2Speed of
// 8363 gives the target 1711; the nearest entry is 1710 in row 8, note 49, so noteOffset becomes
// 13 and finetune 0.
void matchC2Speed(TrackerSample& s) {
    s.finetune = 0;
    s.noteOffset = 0;
    // Avoids a division by zero; a 32-bit speed of 2^31 or more has turned negative and also keeps
    // the zeros.
    if (s.c2Speed <= 0) return;
    const int32_t target = 14317056 / s.c2Speed;
    // Also a limit on the distance: speeds 1 to 13 give targets more than 1,000,000 above the
    // largest period, so no entry is taken and both results stay 0.
    int32_t best = 1000000;
    for (int32_t r = 1; r <= 15; ++r) {
        for (int32_t n = 0; n < 108; ++n) {
            int32_t distance = target - periodTableS3m[r][n];
            if (distance < 0) distance = -distance;
            // Strictly less, so of equally near entries the one with the lowest finetune row, then
            // the lowest note, is kept.
            if (distance < best) {
                best = distance;
                s.noteOffset = n - 36;
                s.finetune = r - 8;
            }
        }
    }
}

// Unsigned bytes become signed values with headroom: 0 gives -24,384, 127 gives 0 and 255 gives
// 24,576.
int16_t convert8(int32_t b) { return int16_t(b * 192 - 24384); }
// The same for unsigned words, scaled by two thirds: 0 gives -21,844, 32,767 gives 0 and 65,535
// gives 21,845.
int16_t convert16(int32_t w) { return int16_t(float(w - 32767) * 0.6666667f); }

// `length` values (frames when stereo) at the sample's data offset; missing bytes stay zero.
bool readS3mSampleData(StreamSource* source, TrackerSample& s, tracker::SampleBudget& budget) {
    if (s.length <= 0) return true;
    const int64_t perValue = (s.is16Bit ? 2 : 1) * (s.stereo ? 2 : 1);
    const int64_t bytesWanted = int64_t(s.length) * perValue;
    int64_t present = 0;
    if (s.fileOffset >= 0 && s.fileOffset < source->size) {
        sndStreamSeek(source, s.fileOffset);
        // Counts whole values only: with 4 bytes per value and 10 bytes left, 2 are present and
        // the last 2 bytes are ignored.
        present = tracker::remaining(source) / perValue;
        if (present > s.length) present = s.length;
    }
    // Charged before the allocations, so a header claiming far more than the data holds is refused
    // without reserving memory for it.
    if (!budget.take(s.length, present)) return false;
    // Owned by the sample from here on, so a failure below leaves it to sndFreeModule; only the
    // temporary bytes are freed in this function.
    s.data = tracker::allocSamples(s.length);
    auto* bytes = static_cast<uint8_t*>(std::calloc(size_t(bytesWanted), 1));
    if (!s.data || !bytes) {
        std::free(bytes);
        return false;
    }
    if (present > 0) tracker::readAvailable(source, bytes, present * perValue);
    for (int64_t i = 0; i < present; ++i) {
        const uint8_t* p = bytes + i * perValue;
        if (s.is16Bit) {
            int32_t w = p[0] | (p[1] << 8);
            if (s.stereo) w = (w + (p[2] | (p[3] << 8))) >> 1;
            s.data[i] = convert16(w);
        } else {
            int32_t b = p[0];
            if (s.stereo) b = (b + p[1]) >> 1;
            s.data[i] = convert8(b);
        }
    }
    std::free(bytes);
    return true;
}

// Unpacks 64 rows. Each entry starts with a byte holding the channel in its low 5 bits and flags
// for what follows: 0xE5 is channel 5 with note, instrument, volume, command and parameter, five
// more bytes in that order. A zero byte ends the row, and cells not mentioned stay `empty`.
bool readS3mPattern(StreamSource* source, TrackerModule* module, TrackerPattern& pattern) {
    pattern.rows = 64;
    const TrackerCell empty{-1, 0, 0, 0, 255, 0, 0};
    for (TrackerCell*& track : pattern.tracks) {
        track = tracker::allocCells(64, empty);
        if (!track) return false;
    }
    // Remembered per channel within one pattern, so a note without an instrument number still gets
    // the offset of the last one used there. Before any has been seen the offset is 0.
    uint8_t lastInstrument[32] = {};
    sndStreamReadU16(source);  // packed length, not used
    for (int32_t row = 0; row < 64 && !source->fault; ++row) {
        for (;;) {
            const uint8_t f = sndStreamReadByte(source);
            if (f == 0 || source->fault) break;
            const int32_t channel = f & 31;
            // The module's count ends up as the highest channel used in any pattern plus one.
            if (channel + 1 > module->channelCount) module->channelCount = channel + 1;
            TrackerCell& cell = pattern.tracks[channel][row];
            if (f & 0x20) {
                const uint8_t noteByte = sndStreamReadByte(source);
                const uint8_t instrument = sndStreamReadByte(source);
                cell.instrument = instrument;
                if (noteByte != 255) {
                    if (instrument != 0) lastInstrument[channel] = instrument;
                    const int32_t last = lastInstrument[channel];
                    const int32_t offset = last ? module->samples[last].noteOffset : 0;
                    // High four bits are the octave, low four the semitone: 0x45 gives 4 * 12 + 5
                    // = 53, and an offset of 13 makes it 66.
                    cell.note = int16_t((noteByte >> 4) * 12 + (noteByte & 0x0F) + offset);
                }
            }
            if (f & 0x40) cell.volume = sndStreamReadByte(source);
            if (f & 0x80) {
                cell.command = sndStreamReadByte(source);
                const uint8_t parameter = sndStreamReadByte(source);
                cell.parameter = cell.command == 3 ? tracker::decimal(parameter) : parameter;
            }
            if (channel == 31) break;
        }
    }
    return !source->fault;
}

}  // namespace

// Expects a module whose pointers are null, and on false leaves it partly filled for the caller to
// free. Instruments are read before patterns because the notes need the offsets matchC2Speed
// finds.
bool sndLoadS3mStream(StreamSource* source, TrackerModule* module) {
    sndBuildPeriodTables();
    module->isS3m = 1;
    module->isXm = 0;
    module->linearFrequency = 0;
    sndStreamSeek(source, 0);
    source->fault = 0;

    char title[29];
    sndStreamReadText(source, title, 28);
    std::memcpy(module->title, title, 28);
    uint8_t skip[10];
    sndStreamRead(skip, 1, 4, source);
    const int32_t orderCount = sndStreamReadU16(source);
    const int32_t instrumentCount = sndStreamReadU16(source);
    const int32_t patternCount = sndStreamReadU16(source);
    sndStreamReadU16(source);  // flags
    // These 8 bytes start at offset 40 and include the SCRM mark that sndDetectS3mMemory checks at
    // 44.
    sndStreamRead(skip, 1, 8, source);
    sndStreamRead(module->s3mHeaderBytes, 1, 6, source);
    module->initialSpeed = module->s3mHeaderBytes[1];
    module->initialTempo = module->s3mHeaderBytes[2];
    sndStreamRead(skip, 1, 10, source);
    sndStreamRead(module->channelSettings, 1, 32, source);
    // The counts size the loops that fill the module's order and pointer lists, so they are
    // checked before any entry is stored.
    if (source->fault || orderCount > TRACKER_MAX_ORDERS || instrumentCount > TRACKER_MAX_S3M_INSTRUMENTS ||
        patternCount > TRACKER_MAX_PATTERNS)
        return false;
    module->songLength = orderCount;
    module->instrumentCount = instrumentCount;

    for (int32_t c = 0; c < 32; ++c) {
        // The top bit is dropped. Settings 0 to 7 run from the centre 0.5 down to 0.0, and 8 to 15
        // from 0.5 up to 1.0.
        const int32_t w = module->channelSettings[c] & 0x7F;
        if (w <= 7) module->channelPan[c] = 0.5f - float(w) / 14.0f;
        else if (w <= 15) module->channelPan[c] = 0.5f + float(w - 8) / 14.0f;
        else module->channelPan[c] = 0.5f;  // neither a left nor a right channel: the centre
    }
    // The three lists follow one another in the file and are read completely before the first seek
    // moves the position away from them.
    for (int32_t i = 0; i < orderCount; ++i) module->orders[i] = sndStreamReadByte(source);
    for (int32_t i = 0; i < instrumentCount; ++i) module->s3mInstrumentPointers[i] = sndStreamReadU16(source);
    for (int32_t i = 0; i < patternCount; ++i) module->s3mPatternPointers[i] = sndStreamReadU16(source);
    if (source->fault) return false;

    tracker::SampleBudget budget = tracker::makeSampleBudget(source);
    // Samples are numbered from 1, as in the pattern data, where 0 means no instrument; the
    // pointer list starts at 0.
    for (int32_t i = 1; i <= instrumentCount; ++i) {
        TrackerSample& s = module->samples[i];
        if (!seekParagraph(source, module->s3mInstrumentPointers[i - 1])) return false;
        sndStreamRead(skip, 1, 1, source);   // type
        char fileName[13];
        sndStreamReadText(source, fileName, 12);
        const uint8_t high = sndStreamReadByte(source);
        const uint16_t low = sndStreamReadU16(source);
        // A 24-bit paragraph number with its high byte stored first: high 1 and low 2 give 65,538
        // * 16 = byte 1,048,608. The largest result still fits an int32_t.
        s.fileOffset = ((int32_t(high) << 16) + low) * 16;
        const int32_t length = int32_t(sndStreamReadU32(source));
        const int32_t loopBegin = int32_t(sndStreamReadU32(source));
        const int32_t loopEnd = int32_t(sndStreamReadU32(source));
        s.volume = sndStreamReadByte(source);
        sndStreamRead(skip, 1, 2, source);  // reserved, pack
        const uint8_t flags = sndStreamReadByte(source);
        s.looping = flags & 1;
        s.stereo = (flags >> 1) & 1;
        s.is16Bit = (flags >> 2) & 1;
        s.c2Speed = int32_t(sndStreamReadU32(source));
        sndStreamRead(skip, 1, 10, source);
        sndStreamRead(skip, 1, 2, source);  // the 12 internal bytes
        char name[29];
        sndStreamReadText(source, name, 28);
        std::memcpy(s.name, name, 28);
        sndStreamRead(skip, 1, 4, source);  // tag
        if (source->fault || length < 0) return false;
        s.length = length;
        s.loopStart = loopBegin;
        // Both ends come from the file: their difference is taken in 64 bits and kept in the int range
        // (the player cuts a loop to the sample's data).
        const int64_t loopSpan = int64_t(loopEnd) - loopBegin;
        s.loopLength = s.looping ? int32_t(std::clamp<int64_t>(loopSpan, INT32_MIN, INT32_MAX)) : 0;
        matchC2Speed(s);
        if (!readS3mSampleData(source, s, budget)) return false;
    }

    // Raised by readS3mPattern as channels turn up; a module without patterns keeps 0.
    module->channelCount = 0;
    if (patternCount > 0) {
        module->patterns = tracker::allocPatterns(patternCount);
        if (!module->patterns) return false;
        // Set only once the array exists. Its memory is zeroed, so after a failed pattern
        // sndFreeModule finds null tracks in the rest.
        module->patternCount = patternCount;
    }
    for (int32_t p = 0; p < patternCount; ++p) {
        if (!seekParagraph(source, module->s3mPatternPointers[p])) return false;
        if (!readS3mPattern(source, module, module->patterns[p])) return false;
    }
    return true;
}

bool sndLoadS3mMemory(const void* data, int32_t size, TrackerModule* module) {
    if (!data || size <= 0) return false;
    StreamSource source = sndStreamFromMemory(data, size);
    return sndLoadS3mStream(&source, module);
}

bool sndLoadS3mFile(const char* path, TrackerModule* module) {
    return tracker::loadFileWith(path, module, sndLoadS3mStream);
}
