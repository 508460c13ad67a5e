// MOD modules: 31-sample modules with a signature, 15-sample modules without one, and the
// 16-channel variant with 256 orders and its signature at 1208.
#include "audio/stream_source.h"
#include "audio/tracker/tracker_module.h"
#include "audio/tracker/tracker_read.h"

#include <cstdlib>
#include <cstring>

namespace {

// Two separate statements fix the reading order; inside one expression the compiler could read the
// low byte first.
uint16_t readU16Be(StreamSource* source) {
    const uint8_t hi = sndStreamReadByte(source);
    const uint8_t lo = sndStreamReadByte(source);
    return uint16_t((hi << 8) | lo);
}

// Compares the period with half of each entry in row 8 of the table and takes the first within 2
// of it. Period 0 and a period near no entry both give -1.
int16_t noteForPeriod(int32_t period) {
    if (period == 0) return -1;
    for (int32_t n = 0; n < 108; ++n) {
        const int32_t diff = period - periodTableMod[8][n] / 2;
        if (diff >= -2 && diff <= 2) return int16_t(n);
    }
    return -1;
}

}  // namespace

// Probes the header for the layout, then rereads from 0 in file order: title, sample headers,
// orders, patterns, sample data. Each part relies on the one before having left the position just
// after it. A false return can leave patterns and samples already allocated in the module; they
// are not freed here.
bool sndLoadModStream(StreamSource* source, TrackerModule* module) {
    sndBuildPeriodTables();
    module->isXm = 0;
    module->isS3m = 0;

    uint8_t head[1212] = {};
    sndStreamSeek(source, 0);
    // 1,212 bytes reach just past a 4-byte signature at 1208; the zeroed array covers what a
    // shorter input lacks.
    tracker::readAvailable(source, head, 1212);
    int32_t pc = 0;
    const int32_t detected = sndDetectModChannelsMemory(head, source->size, &pc);
    module->pcMultichannel = pc;
    // A result of 272 means 16 channels with 256 orders, 0 means no signature (4 channels, 15
    // samples), and other values are the channel count itself.
    const bool variant = detected == 16 + 256;
    const int32_t channels = detected == 0 ? 4 : (variant ? 16 : detected);
    const int32_t sampleCount = detected == 0 ? 15 : 31;
    const int32_t orderBytes = variant ? 256 : 128;

    sndStreamSeek(source, 0);
    // The probe may have run past the end of a short input, so the fault is cleared to report only
    // on the reads that follow.
    source->fault = 0;
    char title[21];
    sndStreamReadText(source, title, 20);
    std::memcpy(module->title, title, 20);
    for (int32_t i = 1; i <= sampleCount; ++i) {
        TrackerSample& s = module->samples[i];
        char name[23];
        sndStreamReadText(source, name, 22);
        std::memcpy(s.name, name, 22);
        // Lengths are stored as counts of 16-bit words; doubling gives bytes, 131,070 at most.
        s.length = readU16Be(source) * 2;
        const int32_t finetune = sndStreamReadByte(source) & 0x0F;
        // The low four bits are a signed number: 7 stays 7, 8 becomes -8 and 15 becomes -1.
        s.finetune = finetune >= 8 ? finetune - 16 : finetune;
        s.volume = sndStreamReadByte(source);
        s.loopStart = readU16Be(source) * 2;
        s.loopLength = readU16Be(source) * 2;
    }
    module->songLength = sndStreamReadByte(source);
    sndStreamReadByte(source);  // restart byte
    for (int32_t i = 0; i < orderBytes; ++i) module->orders[i] = sndStreamReadByte(source);
    if (sampleCount == 31) {
        uint8_t signature[4];
        // Read only to move past it; the layout was settled by the probe.
        sndStreamRead(signature, 1, 4, source);
    }
    if (source->fault || module->songLength > orderBytes) return false;

    int32_t highest = 0;
    for (int32_t i = 0; i < module->songLength; ++i)
        if (module->orders[i] > highest) highest = module->orders[i];
    // Only orders within the song length count, and an empty song still gives one pattern. With 4
    // channels a pattern takes 64 × 4 × 4 = 1,024 bytes of the input.
    module->patternCount = highest + 1;
    // Every pattern must be present before anything is allocated for it.
    if (tracker::remaining(source) < int64_t(module->patternCount) * 64 * channels * 4) return false;
    module->patterns = tracker::allocPatterns(module->patternCount);
    if (!module->patterns) return false;
    const TrackerCell empty{-1, 0, 0, 0, 0, 0, 0};
    for (int32_t p = 0; p < module->patternCount; ++p) {
        TrackerPattern& pattern = module->patterns[p];
        pattern.rows = 64;
        for (int32_t c = 0; c < channels; ++c) {
            // The file stores cells row by row across the channels, so all tracks of the pattern
            // must exist before its first row is read.
            pattern.tracks[c] = tracker::allocCells(64, empty);
            if (!pattern.tracks[c]) return false;
        }
        for (int32_t row = 0; row < 64; ++row) {
            for (int32_t c = 0; c < channels; ++c) {
                uint8_t b[4];
                sndStreamRead(b, 1, 4, source);
                TrackerCell& cell = pattern.tracks[c][row];
                // The instrument number is split over two bytes. For 0x11 0xAC 0x2C 0x20 it is
                // 0x10 | 0x02 = 18, with period 0x1AC = 428, command 0x0C and parameter 0x20.
                cell.instrument = uint8_t((b[0] & 0xF0) | (b[2] >> 4));
                cell.period = int16_t(((b[0] & 0x0F) << 8) | b[1]);
                cell.command = b[2] & 0x0F;
                // Command 0x0D, the pattern break, writes its row as two decimal digits in MOD
                // files; other parameters are kept as they are.
                cell.parameter = cell.command == 0x0D ? tracker::decimal(b[3]) : b[3];
                cell.note = noteForPeriod(cell.period);
            }
        }
    }
    if (source->fault) return false;

    // Sample data that ends early keeps zeros for what is missing.
    tracker::SampleBudget budget = tracker::makeSampleBudget(source);
    for (int32_t i = 1; i <= sampleCount; ++i) {
        TrackerSample& s = module->samples[i];
        if (s.length <= 0) continue;
        if (!budget.take(s.length, tracker::remaining(source))) return false;
        s.data = tracker::allocSamples(int64_t(s.length) + 10);
        if (!s.data) return false;
        auto* bytes = static_cast<int8_t*>(std::malloc(size_t(s.length)));
        if (!bytes) return false;
        const int64_t got = tracker::readAvailable(source, bytes, s.length);
        // Signed 8-bit samples are scaled to 16 bits: 127 becomes 32,512 and -128 becomes -32,768.
        for (int64_t k = 0; k < got; ++k) s.data[k] = int16_t(bytes[k] * 256);
        std::free(bytes);
    }
    module->channelCount = channels;
    return true;
}

bool sndLoadModMemory(const void* data, int32_t size, TrackerModule* module) {
    if (!data || size <= 0) return false;
    StreamSource source = sndStreamFromMemory(data, size);
    return sndLoadModStream(&source, module);
}

bool sndLoadModFile(const char* path, TrackerModule* module) {
    return tracker::loadFileWith(path, module, sndLoadModStream);
}
