// XM modules: header, orders, packed patterns with their own row counts, instruments with keymaps
// and envelopes, and delta-coded sample data.
#include "audio/tracker/xm_loader.h"

#include "audio/stream_source.h"
#include "audio/tracker/tracker_module.h"
#include "audio/tracker/tracker_read.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// Reads one pattern from the source's place and leaves the source right behind its packed bytes,
// where the next pattern header begins. channelCount has to be set and bounded before the call,
// because it decides how many tracks are allocated and how many cells make up a row. On false,
// tracks already allocated stay attached to the pattern.
bool sndReadXmPattern(StreamSource* source, const TrackerModule* module, TrackerPattern* pattern) {
    const int64_t start = source->offset;
    const int32_t headerLength = int32_t(sndStreamReadU32(source));
    sndStreamReadByte(source);  // packing type
    const int32_t rows = sndStreamReadU16(source);
    const int32_t packedSize = sndStreamReadU16(source);
    if (source->fault || rows < 1 || rows > 256) return false;
    // The nine bytes read so far (4 + 1 + 2 + 2) are the least a header can take; a longer stated
    // length skips its extra bytes. The sum is 64-bit, so a huge length fails the size test
    // instead of wrapping.
    const int64_t dataStart = start + (headerLength > 9 ? headerLength : 9);
    if (dataStart + packedSize > source->size) return false;
    sndStreamSeek(source, int32_t(dataStart));
    pattern->rows = rows;
    // Cells start out empty, so rows the packed data never reaches, or a pattern with a packed
    // size of 0, stay empty at their full row count.
    const TrackerCell empty{-1, 0, 0, 0, 0, 0, 0};
    for (int32_t c = 0; c < module->channelCount; ++c) {
        pattern->tracks[c] = tracker::allocCells(rows, empty);
        if (!pattern->tracks[c]) return false;
    }
    // Cells are decoded until every row is filled or the packed bytes are used up.
    const int64_t end = dataStart + packedSize;
    // Gives 0 past the packed bytes, so a cell cut off in the middle gets zeros, not bytes of the
    // next pattern.
    auto next = [&]() -> uint8_t { return source->offset < end ? sndStreamReadByte(source) : 0; };
    for (int32_t row = 0; row < rows && source->offset < end; ++row) {
        for (int32_t c = 0; c < module->channelCount && source->offset < end; ++c) {
            TrackerCell& cell = pattern->tracks[c][row];
            const uint8_t first = next();
            // Without the top bit the first byte is itself the note and all four other fields
            // follow. With it, the byte is a mask of the fields present: 0x83 0x31 0x01 sets note
            // 49 and instrument 1 and nothing else, and a lone 0x80 is an empty cell.
            uint8_t mask = 0x1F;
            uint8_t note = first;
            if (first & 0x80) {
                mask = first;
                note = (mask & 1) ? next() : 0;
            }
            // A note of 0 means none and must not overwrite the cell's initial value.
            if (note != 0) cell.note = note;
            if (mask & 2) cell.instrument = next();
            if (mask & 4) cell.volume = next();
            if (mask & 8) cell.command = next();
            if (mask & 16) {
                const uint8_t parameter = next();
                // Command 0x0D holds its parameter as two decimal digits, so 0x25 becomes 25. The
                // command has to be decoded first for this test.
                cell.parameter = cell.command == 0x0D ? tracker::decimal(parameter) : parameter;
            }
        }
    }
    // Packed bytes left over once all rows are filled are skipped, keeping the next pattern
    // aligned.
    sndStreamSeek(source, int32_t(end));
    return !source->fault;
}

bool sndReadXmSampleHeader(StreamSource* source, int32_t headerSize, TrackerSample* sample) {
    const int64_t start = source->offset;
    const uint32_t length = sndStreamReadU32(source);
    const uint32_t loopStart = sndStreamReadU32(source);
    const uint32_t loopLength = sndStreamReadU32(source);
    sample->volume = sndStreamReadByte(source);
    sample->finetune = int8_t(sndStreamReadByte(source));
    const uint8_t type = sndStreamReadByte(source);
    sample->pan = sndStreamReadByte(source);
    sample->relativeNote = int8_t(sndStreamReadByte(source));
    sndStreamReadByte(source);  // reserved
    char name[23];
    sndStreamReadText(source, name, 22);
    std::memcpy(sample->name, name, 22);
    // A length beyond int32 refuses the module, while oversized loop fields are only clamped
    // below.
    if (source->fault || length > uint32_t(INT32_MAX)) return false;
    sample->is16Bit = (type >> 4) & 1;
    const uint32_t shift = sample->is16Bit ? 1 : 0;
    // The file counts bytes and the sample counts values: a 16-bit sample of 1000 bytes with its
    // loop at byte 200 gets length 500 and loop start 100.
    sample->length = int32_t(length >> shift);
    sample->loopStart = int32_t((loopStart > uint32_t(INT32_MAX) ? uint32_t(INT32_MAX) : loopStart) >> shift);
    sample->loopLength = int32_t((loopLength > uint32_t(INT32_MAX) ? uint32_t(INT32_MAX) : loopLength) >> shift);
    // Bit 0 wins over bit 1: low bits 1 and 3 give loop type 1, 2 gives type 2 and 0 gives no
    // loop.
    sample->loopType = (type & 3) == 0 ? 0 : ((type & 1) ? 1 : 2);
    const int64_t end = start + (headerSize > 40 ? headerSize : 40);
    if (end > source->size) return false;
    sndStreamSeek(source, int32_t(end));
    return true;
}

// Fills sample->data from the deltas at the source's place; length and is16Bit must already come
// from the sample header. An empty sample succeeds and leaves data as it was.
bool sndReadXmSampleData(StreamSource* source, TrackerSample* sample, tracker::SampleBudget* budget) {
    if (sample->length <= 0) return true;
    const int64_t bytesPer = sample->is16Bit ? 2 : 1;
    const int64_t present = tracker::remaining(source) / bytesPer < sample->length
                                ? tracker::remaining(source) / bytesPer
                                : sample->length;
    // Only the values the source cannot supply count against the budget, and this comes before the
    // allocation so that a tiny file cannot claim a huge buffer.
    if (!budget->take(sample->length, present)) return false;
    sample->data = tracker::allocSamples(sample->length);
    if (!sample->data) return false;
    // The extra byte keeps the request above zero when nothing is present, since malloc(0) may
    // return null and would look like a failure.
    auto* bytes = static_cast<uint8_t*>(std::malloc(size_t(present * bytesPer) + 1));
    if (!bytes) return false;
    tracker::readAvailable(source, bytes, present * bytesPer);
    if (sample->is16Bit) {
        int16_t previous = 0;
        for (int64_t i = 0; i < present; ++i) {
            // Each stored value is the difference from the one before, low byte first, and the sum
            // wraps at 16 bits: 32767 plus 1 gives -32768.
            previous = int16_t(uint16_t(previous) + uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
            sample->data[i] = previous;
        }
    } else {
        int8_t previous = 0;
        for (int64_t i = 0; i < present; ++i) {
            previous = int8_t(uint8_t(previous) + bytes[i]);
            // Scaled to the 16-bit range so both widths share one buffer type: bytes 5, 3, 0xFE
            // sum to 5, 8, 6 and are stored as 1280, 2048, 1536.
            sample->data[i] = int16_t(previous * 256);
        }
    }
    std::free(bytes);
    // A file cut inside the data: the rest stays zero and the position moves to the end.
    const int64_t skipBytes = (sample->length - present) * bytesPer;
    // Later samples of the same instrument then find nothing present and become silence within the
    // budget, but a further instrument fails its header size test and the load is refused.
    if (skipBytes > 0) sndStreamSeek(source, source->size);
    return true;
}

bool sndReadXmInstrument(StreamSource* source, TrackerInstrument* instrument, tracker::SampleBudget* budget) {
    const int64_t start = source->offset;
    const int32_t headerSize = int32_t(sndStreamReadU32(source));
    char name[23];
    sndStreamReadText(source, name, 22);
    std::memcpy(instrument->name, name, 22);
    sndStreamReadByte(source);  // type
    const int32_t sampleCount = sndStreamReadU16(source);
    if (source->fault || sampleCount > TRACKER_MAX_XM_SAMPLES) return false;
    if (sampleCount == 0) {
        // Without samples the header may end after the 29 bytes read so far, so the sample header
        // size, keymap and envelopes are not read.
        const int64_t end = start + (headerSize > 29 ? headerSize : 29);
        if (end > source->size) return false;
        sndStreamSeek(source, int32_t(end));
        return true;
    }
    const int32_t sampleHeaderSize = int32_t(sndStreamReadU32(source));
    // Keymap entries, point counts, and sustain and loop positions are stored as read, not
    // compared with sampleCount or the envelope sizes, so code using them as indices must check
    // them first.
    for (int32_t& key : instrument->keymap) key = sndStreamReadByte(source);
    for (TrackerEnvelopePoint& point : instrument->volumeEnvelope) {
        point.tick = sndStreamReadU16(source);
        point.value = int16_t(sndStreamReadU16(source));
    }
    for (TrackerEnvelopePoint& point : instrument->panEnvelope) {
        point.tick = sndStreamReadU16(source);
        point.value = int16_t(sndStreamReadU16(source));
    }
    instrument->volumePointCount = sndStreamReadByte(source);
    instrument->panPointCount = sndStreamReadByte(source);
    instrument->volumeSustain = sndStreamReadByte(source);
    instrument->volumeLoopStart = sndStreamReadByte(source);
    instrument->volumeLoopEnd = sndStreamReadByte(source);
    instrument->panSustain = sndStreamReadByte(source);
    instrument->panLoopStart = sndStreamReadByte(source);
    instrument->panLoopEnd = sndStreamReadByte(source);
    instrument->volumeType = sndStreamReadByte(source);
    instrument->panType = sndStreamReadByte(source);
    instrument->vibratoType = sndStreamReadByte(source);
    instrument->vibratoSweep = sndStreamReadByte(source);
    instrument->vibratoDepth = sndStreamReadByte(source);
    instrument->vibratoRate = sndStreamReadByte(source);
    instrument->fadeout = sndStreamReadU16(source);
    sndStreamReadU16(source);  // reserved
    const int64_t end = start + (headerSize > 243 ? headerSize : 243);
    if (source->fault || end > source->size) return false;
    sndStreamSeek(source, int32_t(end));

    // Zeroed records keep length 0 and null data for samples not reached when a later step fails.
    // The count is set only once the array exists.
    instrument->sampleArray = static_cast<TrackerSample*>(std::calloc(size_t(sampleCount), sizeof(TrackerSample)));
    if (!instrument->sampleArray) return false;
    instrument->sampleCount = sampleCount;
    // All sample headers come before the first sample's data, so these two loops cannot be merged.
    for (int32_t s = 0; s < sampleCount; ++s)
        if (!sndReadXmSampleHeader(source, sampleHeaderSize, &instrument->sampleArray[s])) return false;
    for (int32_t s = 0; s < sampleCount; ++s)
        if (!sndReadXmSampleData(source, &instrument->sampleArray[s], budget)) return false;
    return true;
}

// Reads the parts strictly in file order, each step starting where the one before left the source.
// On false the module is partly filled, with whatever was allocated still attached to it.
bool sndLoadXmStream(StreamSource* source, TrackerModule* module) {
    sndBuildPeriodTables();
    module->isXm = 1;
    module->isS3m = 0;
    sndStreamSeek(source, 0);
    // A fault left by earlier reads would otherwise fail the checks below.
    source->fault = 0;

    char text[21];
    sndStreamReadText(source, text, 17);  // identification
    sndStreamReadText(source, text, 20);
    std::memcpy(module->title, text, 20);
    sndStreamReadByte(source);
    sndStreamReadText(source, text, 20);  // tracker name
    sndStreamReadU16(source);             // version
    const uint32_t headerSize = sndStreamReadU32(source);
    const int32_t songLength = sndStreamReadU16(source);
    module->restartPosition = sndStreamReadU16(source);
    const int32_t channelCount = sndStreamReadU16(source);
    const int32_t patternCount = sndStreamReadU16(source);
    const int32_t instrumentCount = sndStreamReadU16(source);
    module->linearFrequency = sndStreamReadU16(source) & 1;
    module->initialSpeed = sndStreamReadU16(source);
    module->initialTempo = sndStreamReadU16(source);
    // headerSize counts from offset 60 and includes its own four bytes, so 20 covers the fields
    // read above. The limits are tested before the counts are stored or used as loop bounds.
    if (source->fault || headerSize < 20 || int64_t(60) + headerSize > source->size ||
        songLength > TRACKER_MAX_ORDERS || channelCount > TRACKER_MAX_CHANNELS ||
        patternCount > TRACKER_MAX_PATTERNS || instrumentCount > TRACKER_MAX_XM_INSTRUMENTS)
        return false;
    module->songLength = songLength;
    module->channelCount = channelCount;
    module->instrumentCount = instrumentCount;
    // The rest of the header is the order table, at most 256 entries: a header size of 276 gives
    // all 256. The seek below passes over anything longer.
    const int32_t orderBytes = headerSize - 20 < 256 ? int32_t(headerSize - 20) : 256;
    for (int32_t i = 0; i < orderBytes; ++i) module->orders[i] = sndStreamReadByte(source);
    sndStreamSeek(source, int32_t(60 + headerSize));

    if (patternCount > 0) {
        module->patterns = tracker::allocPatterns(patternCount);
        if (!module->patterns) return false;
        module->patternCount = patternCount;
    }
    for (int32_t p = 0; p < patternCount; ++p)
        if (!sndReadXmPattern(source, module, &module->patterns[p])) return false;

    // One budget serves the whole module, so many short samples cannot each claim the full
    // allowance.
    tracker::SampleBudget budget = tracker::makeSampleBudget(source);
    // The file's first instrument goes into slot 1; slot 0 is not filled here.
    for (int32_t i = 1; i <= instrumentCount; ++i)
        if (!sndReadXmInstrument(source, &module->instruments[i], &budget)) return false;
    return true;
}

// Patterns, names and samples are copied or decoded into the module's own storage, so it keeps no
// pointer into data.
bool sndLoadXmMemory(const void* data, int32_t size, TrackerModule* module) {
    if (!data || size <= 0) return false;
    StreamSource source = sndStreamFromMemory(data, size);
    return sndLoadXmStream(&source, module);
}

bool sndLoadXmFile(const char* path, TrackerModule* module) {
    return tracker::loadFileWith(path, module, sndLoadXmStream);
}
