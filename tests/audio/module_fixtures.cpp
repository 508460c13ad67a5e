/*
 * Assembles complete MOD, S3M and XM files as byte vectors from small specs. Each build function
 * appends its sections in file order; where a field depends on something placed later, as the S3M
 * pointers do, zeros are reserved and patched once the offset is known. Sample lengths and loop
 * points are copied from the spec without a check against the data, so a spec may declare more
 * than it supplies. The put helpers overwrite bytes that must already exist, while the add helpers
 * append.
 */
#include "module_fixtures.h"

#include <cstring>

namespace fixtures {
namespace {

void put16le(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
void put32le(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    put16le(out, at, v & 0xFFFF);
    put16le(out, at + 2, v >> 16);
}
void add16le(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void add32le(std::vector<uint8_t>& out, uint32_t v) {
    add16le(out, v & 0xFFFF);
    add16le(out, v >> 16);
}
// resize + memcpy: g++ 12 warns falsely on range inserts into a vector it has just sized.
void append(std::vector<uint8_t>& out, const void* bytes, size_t count) {
    const size_t at = out.size();
    out.resize(at + count);
    if (count) std::memcpy(out.data() + at, bytes, count);
}
// S3M pointers count 16-byte paragraphs, so whatever they point to has to start on a multiple of
// 16. A size of 100 grows to 112; 96 stays.
void padTo16(std::vector<uint8_t>& out) {
    while (out.size() % 16) out.push_back(0);
}

}  // namespace

// The sample number is split: its high nibble sits above the period's top four bits, its low
// nibble above the command. modCell(1, 428, 0xC, 64) gives 01 AC 1C 40, as 428 is 0x1AC.
std::array<uint8_t, 4> modCell(int sample, int period, int command, int parameter) {
    return {uint8_t((sample & 0xF0) | ((period >> 8) & 0x0F)), uint8_t(period & 0xFF),
            uint8_t(((sample & 0x0F) << 4) | (command & 0x0F)), uint8_t(parameter)};
}

std::vector<uint8_t> buildMod(const ModSpec& spec) {
    const bool fifteen = spec.signature.empty();
    // The text after the @ exists only in the spec; the file gets a plain 16CH. With the 256-byte
    // order table that signature lands at 20 + 31 × 30 + 2 + 256 = 1208, with 128 bytes at 1080.
    const bool variant = spec.signature == "16CH@1208";
    const int sampleCount = fifteen ? 15 : 31;
    const int orderBytes = variant ? 256 : 128;
    std::vector<uint8_t> out(20, 0);
    std::memcpy(out.data(), "test module", 11);
    for (int i = 0; i < sampleCount; ++i) {
        ModSampleSpec s = i < int(spec.samples.size()) ? spec.samples[size_t(i)] : ModSampleSpec{};
        out.resize(out.size() + 22, 0);
        // MOD stores 16-bit values high byte first and counts lengths in words of two bytes, so
        // lengthWords = 16 stands for 32 bytes.
        out.push_back(uint8_t(s.lengthWords >> 8));
        out.push_back(uint8_t(s.lengthWords));
        out.push_back(s.finetune);
        out.push_back(s.volume);
        out.push_back(uint8_t(s.loopStartWords >> 8));
        out.push_back(uint8_t(s.loopStartWords));
        out.push_back(uint8_t(s.loopLengthWords >> 8));
        out.push_back(uint8_t(s.loopLengthWords));
    }
    out.push_back(uint8_t(spec.songLength));
    out.push_back(127);
    for (int i = 0; i < orderBytes; ++i) out.push_back(i < int(spec.orders.size()) ? spec.orders[size_t(i)] : 0);
    if (!fifteen) {
        const std::string sig = variant ? "16CH" : spec.signature;
        out.insert(out.end(), sig.begin(), sig.end());
    }
    const size_t patternStart = out.size();
    out.resize(patternStart + size_t(spec.patternsWritten) * 64 * size_t(spec.channels) * 4, 0);
    for (const ModCellSpec& c : spec.cells) {
        // Cells run channel by channel within a row: with 4 channels, pattern 0, row 1, channel 2
        // is cell 6, 24 bytes past patternStart. The copy doesn't grow the vector, so the cell
        // must lie within patternsWritten.
        const size_t at = patternStart + ((size_t(c.pattern) * 64 + size_t(c.row)) * size_t(spec.channels) +
                                          size_t(c.channel)) * 4;
        std::memcpy(out.data() + at, c.bytes.data(), 4);
    }
    // Short data isn't padded, so the next sample, or the end of the file, comes sooner than the
    // declared lengths say.
    for (const ModSampleSpec& s : spec.samples)
        for (int8_t b : s.data) out.push_back(uint8_t(b));
    return out;
}

std::vector<uint8_t> buildS3m(const S3mSpec& spec) {
    std::vector<uint8_t> out(96, 0);
    std::memcpy(out.data(), "test s3m", 8);
    out[28] = 0x1A;
    out[29] = 16;
    put16le(out, 32, uint32_t(spec.orders.size()));
    put16le(out, 34, uint32_t(spec.instruments.size()));
    put16le(out, 36, uint32_t(spec.patterns.size()));
    put16le(out, 40, 0x1320);
    put16le(out, 42, 2);
    std::memcpy(out.data() + 44, "SCRM", 4);
    out[48] = 64;
    out[49] = spec.speed;
    out[50] = spec.tempo;
    out[51] = 0xB0;
    std::memcpy(out.data() + 64, spec.channelSettings.data(), 32);
    append(out, spec.orders.data(), spec.orders.size());
    // Both tables are reserved as zeros, two bytes an entry, because nothing they point to has a
    // position yet.
    const size_t instrumentPointers = out.size();
    out.resize(out.size() + 2 * spec.instruments.size(), 0);
    const size_t patternPointers = out.size();
    out.resize(out.size() + 2 * spec.patterns.size(), 0);
    // Instrument headers, then patterns, then the sample data, as trackers write them.
    std::vector<size_t> headers;
    for (size_t i = 0; i < spec.instruments.size(); ++i) {
        const S3mInstrumentSpec& in = spec.instruments[i];
        padTo16(out);
        put16le(out, instrumentPointers + 2 * i, uint32_t(out.size() / 16));
        const size_t header = out.size();
        // Kept because the sample data is placed after the patterns, and only then can its address
        // be patched into the header.
        headers.push_back(header);
        out.resize(header + 80, 0);
        out[header] = 1;
        put32le(out, header + 16, in.length);
        put32le(out, header + 20, in.loopBegin);
        put32le(out, header + 24, in.loopEnd);
        out[header + 28] = in.volume;
        out[header + 31] = in.flags;
        put32le(out, header + 32, in.c2Speed);
        std::memcpy(out.data() + header + 76, "SCRS", 4);
    }
    for (size_t p = 0; p < spec.patterns.size(); ++p) {
        padTo16(out);
        put16le(out, patternPointers + 2 * p, uint32_t(out.size() / 16));
        const size_t start = out.size();
        // Placeholder for the packed length, which counts these two bytes too: 64 empty rows give
        // 2 + 64 = 66.
        add16le(out, 0);
        for (int row = 0; row < 64; ++row) {
            // Rows missing from the spec become a lone zero, so a pattern has 64 rows whatever the
            // spec holds; rows past 64 are dropped.
            if (row < int(spec.patterns[p].size()))
                out.insert(out.end(), spec.patterns[p][size_t(row)].begin(), spec.patterns[p][size_t(row)].end());
            out.push_back(0);
        }
        put16le(out, start, uint32_t(out.size() - start));
    }
    for (size_t i = 0; i < spec.instruments.size(); ++i) {
        padTo16(out);
        const uint32_t dataParagraph = uint32_t(out.size() / 16);
        // The 24-bit paragraph is stored as its high byte, then the low 16 bits in little-endian
        // order: 0x012345 becomes 01 45 23.
        out[headers[i] + 13] = uint8_t(dataParagraph >> 16);
        put16le(out, headers[i] + 14, dataParagraph & 0xFFFF);
        out.insert(out.end(), spec.instruments[i].data.begin(), spec.instruments[i].data.end());
    }
    return out;
}

std::vector<uint8_t> buildXm(const XmSpec& spec) {
    std::vector<uint8_t> out;
    append(out, "Extended Module: ", 17);
    append(out, "test xm", 7);
    out.resize(37, 0);
    out.push_back(0x1A);
    out.resize(58, 0);
    add16le(out, 0x0104);
    add32le(out, spec.headerSize);
    add16le(out, spec.songLength);
    add16le(out, 0);
    add16le(out, spec.channels);
    add16le(out, uint32_t(spec.patterns.size()));
    add16le(out, uint32_t(spec.instruments.size()));
    add16le(out, spec.flags);
    add16le(out, spec.speed);
    add16le(out, spec.tempo);
    const size_t orders = out.size();
    // headerSize counts from its own field at offset 60. The default 276 ends the header at 336,
    // which leaves 256 order bytes from offset 80. A smaller value shortens the table, and below
    // 20 cuts into the fields before it, since resize also shrinks.
    out.resize(60 + spec.headerSize, 0);
    for (size_t i = 0; i < spec.orders.size() && orders + i < out.size(); ++i) out[orders + i] = spec.orders[i];
    for (const XmPatternSpec& p : spec.patterns) {
        // The pattern header's length includes this field: 4 + 1 + 2 + 2 = 9.
        add32le(out, 9);
        out.push_back(0);
        add16le(out, p.rows);
        add16le(out, uint32_t(p.packed.size()));
        out.insert(out.end(), p.packed.begin(), p.packed.end());
    }
    for (const XmInstrumentSpec& in : spec.instruments) {
        const size_t start = out.size();
        // Without samples the header stops after the sample count: 4 + 22 + 1 + 2 = 29 bytes.
        add32le(out, in.samples.empty() ? 29 : 263);
        out.resize(out.size() + 22, 0);
        out.push_back(0);
        add16le(out, uint32_t(in.samples.size()));
        if (!in.samples.empty()) {
            add32le(out, 40);
            for (size_t k = 0; k < 96; ++k) out.push_back(k < in.keymap.size() ? in.keymap[k] : in.keymapValue);
            out.resize(start + 263, 0);
            const XmEnvelopeSpec* envelopes[2] = {&in.volume, &in.pan};
            for (size_t e = 0; e < 2; ++e) {
                const XmEnvelopeSpec& env = *envelopes[e];
                for (size_t k = 0; k < env.points.size() && k < 12; ++k) {
                    // Twelve points of four bytes fill 48 bytes, so the volume points start at 129
                    // and the pan points at 177. Pan point 1 lands at 181.
                    put16le(out, start + 129 + 48 * e + 4 * k, env.points[k].first);
                    put16le(out, start + 129 + 48 * e + 4 * k + 2, uint16_t(env.points[k].second));
                }
                // An explicit count wins over the number of points, so a spec can claim more
                // points than it writes.
                out[start + 225 + e] = uint8_t(env.count >= 0 ? env.count : int(env.points.size()));
                out[start + 227 + 3 * e] = env.sustain;
                out[start + 228 + 3 * e] = env.loopStart;
                out[start + 229 + 3 * e] = env.loopEnd;
                out[start + 233 + e] = env.type;
            }
            put16le(out, start + 239, in.fadeout);
        }
        for (const XmSampleSpec& s : in.samples) {
            add32le(out, s.lengthBytes);
            add32le(out, s.loopStart);
            add32le(out, s.loopLength);
            out.push_back(s.volume);
            out.push_back(uint8_t(s.finetune));
            out.push_back(s.type);
            out.push_back(s.pan);
            out.push_back(uint8_t(s.relativeNote));
            out.push_back(0);
            out.resize(out.size() + 22, 0);
        }
        // XM keeps an instrument's 40-byte sample headers together and puts the data behind them,
        // in the same order, hence the second loop.
        for (const XmSampleSpec& s : in.samples) out.insert(out.end(), s.data.begin(), s.data.end());
    }
    return out;
}

}  // namespace fixtures
