#include "foundation/packing/deflate_decoder.h"

#include "foundation/packing/deflate_tables.h"

#include <algorithm>
#include <cstring>

namespace {

// A table entry: bits 0-7 code length, 8-12 extra bits (or a sub-table's index bits), 13-15 kind,
// 16-31 value (literal byte, length or distance base, sub-table offset).
constexpr uint32_t KIND_LITERAL = 0;
constexpr uint32_t KIND_BASE = 1;  // a length symbol or a distance code
constexpr uint32_t KIND_END = 2;
constexpr uint32_t KIND_SUBTABLE = 3;
constexpr uint32_t KIND_BAD = 4;  // no code of the block, or a symbol the format does not define

constexpr uint32_t makeEntry(uint32_t kind, uint32_t extra, uint32_t value, uint32_t length = 0)
{
    return length | (extra << 8) | (kind << 13) | (value << 16);
}
constexpr uint32_t entryLength(uint32_t e) { return e & 0xFF; }
constexpr uint32_t entryExtra(uint32_t e) { return (e >> 8) & 0x1F; }
constexpr uint32_t entryKind(uint32_t e) { return (e >> 13) & 7; }
constexpr uint32_t entryValue(uint32_t e) { return e >> 16; }

uint32_t litLenEntry(int symbol)
{
    if (symbol < 256)
        return makeEntry(KIND_LITERAL, 0, symbol);
    if (symbol == DEFLATE_END_OF_BLOCK)
        return makeEntry(KIND_END, 0, 0);
    if (symbol < 257 + DEFLATE_LENGTH_SYMBOLS)
        return makeEntry(KIND_BASE, DEFLATE_LENGTH_EXTRA[symbol - 257], DEFLATE_LENGTH_BASE[symbol - 257]);
    return makeEntry(KIND_BAD, 0, 0);
}

uint32_t distanceEntry(int code)
{
    if (code < DEFLATE_DISTANCE_CODES)
        return makeEntry(KIND_BASE, DEFLATE_DISTANCE_EXTRA[code], DEFLATE_DISTANCE_BASE[code]);
    return makeEntry(KIND_BAD, 0, 0);
}

uint32_t codeLengthEntry(int symbol) { return makeEntry(KIND_LITERAL, 0, symbol); }

// Fills a root table of 2^rootBits entries, and sub-tables behind it for longer codes, from the
// canonical code of `lengths`. Slots no code reaches stay KIND_BAD, so incomplete codes decode
// exactly as far as their tree goes. Returns false when the lengths over-subscribe the code.
bool buildTable(uint32_t* table, int rootBits, const uint8_t* lengths, int count, const uint32_t* entries)
{
    int lengthCount[DEFLATE_MAX_CODE_LENGTH + 1] = {};
    for (int s = 0; s < count; ++s)
        lengthCount[lengths[s]]++;
    lengthCount[0] = 0;
    int left = 1;
    for (int len = 1; len <= DEFLATE_MAX_CODE_LENGTH; ++len) {
        left = left * 2 - lengthCount[len];
        if (left < 0)
            return false;
    }
    uint32_t nextCode[DEFLATE_MAX_CODE_LENGTH + 1] = {};
    uint32_t code = 0;
    for (int len = 1; len <= DEFLATE_MAX_CODE_LENGTH; ++len) {
        code = (code + lengthCount[len - 1]) << 1;
        nextCode[len] = code;
    }

    const uint32_t rootSize = 1u << rootBits;
    const uint32_t rootMask = rootSize - 1;
    const uint32_t bad = makeEntry(KIND_BAD, 0, 0);

    // Symbols in canonical order (by length, then symbol) with their bit-reversed codes.
    int offset[DEFLATE_MAX_CODE_LENGTH + 2] = {};
    for (int len = 1; len <= DEFLATE_MAX_CODE_LENGTH; ++len)
        offset[len + 1] = offset[len] + lengthCount[len];
    uint16_t sorted[288 + 32];
    for (int s = 0; s < count; ++s)
        if (lengths[s])
            sorted[offset[lengths[s]]++] = uint16_t(s);
    const int used = offset[DEFLATE_MAX_CODE_LENGTH];
    uint32_t reversed[288 + 32];
    for (int i = 0; i < used; ++i) {
        const int len = lengths[sorted[i]];
        reversed[i] = deflateReverseBits(nextCode[len]++, len);
    }

    // The root table grows by doubling: after placing the codes of length len in its first 2^len
    // slots, those slots are copied above themselves, so every shorter code fills all slots whose low
    // bits are its code. Slots no code reaches keep the bad entry.
    table[0] = bad;
    table[1] = bad;
    int i = 0;
    for (int len = 1; len <= rootBits; ++len) {
        for (; i < used && lengths[sorted[i]] == len; ++i)
            table[reversed[i]] = entries[sorted[i]] | uint32_t(len);
        if (len < rootBits)
            std::memcpy(table + (1u << len), table, sizeof(uint32_t) << len);
    }
    if (i == used)
        return true;

    // Longer codes: one sub-table per root slot, as large as the longest code under it needs.
    uint8_t longest[1 << INFLATE_LITLEN_ROOT_BITS];
    for (int k = i; k < used; ++k)
        longest[reversed[k] & rootMask] = 0;
    for (int k = i; k < used; ++k) {
        uint8_t& slot = longest[reversed[k] & rootMask];
        slot = std::max<uint8_t>(slot, lengths[sorted[k]]);
    }
    uint32_t next = rootSize;
    for (int k = i; k < used; ++k) {
        const uint32_t slot = reversed[k] & rootMask;
        if (entryKind(table[slot]) == KIND_SUBTABLE && entryValue(table[slot]) >= rootSize)
            continue;
        const uint32_t subBits = longest[slot] - rootBits;
        table[slot] = makeEntry(KIND_SUBTABLE, subBits, next);
        std::fill(table + next, table + next + (1u << subBits), bad);
        next += 1u << subBits;
    }
    for (int k = i; k < used; ++k) {
        const uint32_t len = lengths[sorted[k]];
        const uint32_t sub = table[reversed[k] & rootMask];
        uint32_t* subTable = table + entryValue(sub);
        for (uint32_t j = reversed[k] >> rootBits; j < (1u << entryExtra(sub)); j += 1u << (len - rootBits))
            subTable[j] = entries[sorted[k]] | len;
    }
    return true;
}

// Entries without their code length for every symbol, and the fixed Huffman code's tables.
struct StaticTables {
    uint32_t litLenEntries[288];
    uint32_t distanceEntries[32];
    uint32_t codeLengthEntries[DEFLATE_CODE_LENGTH_CODES];
    uint32_t fixedLitLen[1 << INFLATE_LITLEN_ROOT_BITS];
    uint32_t fixedDistance[1 << INFLATE_DISTANCE_ROOT_BITS];

    StaticTables()
    {
        for (int s = 0; s < 288; ++s)
            litLenEntries[s] = litLenEntry(s);
        for (int d = 0; d < 32; ++d)
            distanceEntries[d] = distanceEntry(d);
        for (int s = 0; s < DEFLATE_CODE_LENGTH_CODES; ++s)
            codeLengthEntries[s] = codeLengthEntry(s);
        uint8_t lengths[288];
        for (int s = 0; s < 288; ++s)
            lengths[s] = uint8_t(deflateFixedLitLenLength(s));
        buildTable(fixedLitLen, INFLATE_LITLEN_ROOT_BITS, lengths, 288, litLenEntries);
        std::fill(lengths, lengths + 32, 5);
        buildTable(fixedDistance, INFLATE_DISTANCE_ROOT_BITS, lengths, 32, distanceEntries);
    }
};

const StaticTables& staticTables()
{
    static const StaticTables tables;
    return tables;
}

}  // namespace

uint32_t inflateOwn(InflateOwnState& state, const uint8_t* input, size_t inputSize, uint8_t* output)
{
    constexpr uint32_t LIT_MASK = (1u << INFLATE_LITLEN_ROOT_BITS) - 1;
    constexpr uint32_t DIST_MASK = (1u << INFLATE_DISTANCE_ROOT_BITS) - 1;

    state.fault = false;
    uint8_t* out = output;
    uint8_t* const outEnd = output + state.outLimit;
    const uint8_t* in = input;
    const uint8_t* const inEnd = input + inputSize;

    // Bits are read LSB first through a 64-bit buffer. Past the end of the input the buffer is filled
    // with zero bytes counted in padBits; consuming any of them (padBits > bitCount) is a fault.
    uint64_t bitBuffer = 0;
    uint32_t bitCount = 0;
    uint32_t padBits = 0;

    // Afterwards at least 56 bits are buffered: enough for one whole match.
    auto refill = [&]() {
        if (inEnd - in >= 8) {
            uint64_t word;
            std::memcpy(&word, in, 8);
            bitBuffer |= word << bitCount;
            in += (63 - bitCount) >> 3;
            bitCount |= 56;
        } else {
            while (bitCount <= 56) {
                uint64_t byte = 0;
                if (in < inEnd)
                    byte = *in++;
                else
                    padBits += 8;
                bitBuffer |= byte << bitCount;
                bitCount += 8;
            }
        }
    };
    auto take = [&](uint32_t n) {
        const uint32_t value = uint32_t(bitBuffer & ((uint64_t(1) << n) - 1));
        bitBuffer >>= n;
        bitCount -= n;
        return value;
    };
    auto overrun = [&]() { return padBits > bitCount; };

    const StaticTables& tables = staticTables();
    bool finalBlock = false;
    while (out < outEnd && !finalBlock) {
        refill();
        finalBlock = take(1) != 0;
        const uint32_t type = take(2);

        if (type == 0 || type == 3) {
            // Stored block: LEN from the next byte boundary, NLEN skipped.
            take(bitCount & 7);
            if (overrun())
                goto fail;
            in -= (bitCount - padBits) >> 3;
            bitBuffer = 0;
            bitCount = 0;
            padBits = 0;
            if (inEnd - in < 4)
                goto fail;
            const uint32_t len = in[0] | (uint32_t(in[1]) << 8);
            in += 4;
            const size_t n = std::min<size_t>(len, size_t(outEnd - out));
            if (size_t(inEnd - in) < n)
                goto fail;
            std::memcpy(out, in, n);
            out += n;
            in += n;
            continue;
        }

        const uint32_t* litLen = tables.fixedLitLen;
        const uint32_t* distance = tables.fixedDistance;
        if (type == 2) {
            const uint32_t hlit = take(5) + 257;
            const uint32_t hdist = take(5) + 1;
            const uint32_t hclen = take(4) + 4;
            uint8_t codeLengths[DEFLATE_CODE_LENGTH_CODES] = {};
            for (uint32_t i = 0; i < hclen; ++i) {
                refill();
                codeLengths[DEFLATE_CODE_LENGTH_ORDER[i]] = uint8_t(take(3));
            }
            uint32_t codeLengthTable[1 << 7];
            if (!buildTable(codeLengthTable, 7, codeLengths, DEFLATE_CODE_LENGTH_CODES, tables.codeLengthEntries))
                goto fail;

            uint8_t lengths[288 + 32];
            const uint32_t total = hlit + hdist;
            uint32_t n = 0;
            while (n < total) {
                if (overrun())
                    goto fail;
                refill();
                const uint32_t e = codeLengthTable[bitBuffer & 127];
                if (entryKind(e) == KIND_BAD)
                    goto fail;
                take(entryLength(e));
                const uint32_t symbol = entryValue(e);
                if (symbol < 16) {
                    lengths[n++] = uint8_t(symbol);
                    continue;
                }
                uint8_t value = 0;
                uint32_t repeat;
                if (symbol == 16) {
                    if (n == 0)
                        goto fail;
                    value = lengths[n - 1];
                    repeat = 3 + take(2);
                } else if (symbol == 17) {
                    repeat = 3 + take(3);
                } else {
                    repeat = 11 + take(7);
                }
                if (n + repeat > total)
                    goto fail;
                for (uint32_t k = 0; k < repeat; ++k)
                    lengths[n++] = value;
            }
            if (overrun())
                goto fail;
            if (!buildTable(state.litLenTable, INFLATE_LITLEN_ROOT_BITS, lengths, hlit, tables.litLenEntries) ||
                !buildTable(state.distanceTable, INFLATE_DISTANCE_ROOT_BITS, lengths + hlit, hdist, tables.distanceEntries))
                goto fail;
            litLen = state.litLenTable;
            distance = state.distanceTable;
        }

        for (;;) {
            if (overrun())
                goto fail;
            if (out == outEnd)
                goto done;
            refill();
            uint32_t e = litLen[bitBuffer & LIT_MASK];
            if (entryKind(e) == KIND_SUBTABLE)
                e = litLen[entryValue(e) + ((bitBuffer >> INFLATE_LITLEN_ROOT_BITS) & ((1u << entryExtra(e)) - 1))];
            bitBuffer >>= entryLength(e);
            bitCount -= entryLength(e);
            if ((e & 0xFF00) == 0) {
                *out++ = uint8_t(entryValue(e));
                // A second literal fits in the bits already buffered (56 - 15 >= 15).
                if (out == outEnd)
                    continue;
                e = litLen[bitBuffer & LIT_MASK];
                if (entryKind(e) == KIND_SUBTABLE)
                    e = litLen[entryValue(e) + ((bitBuffer >> INFLATE_LITLEN_ROOT_BITS) & ((1u << entryExtra(e)) - 1))];
                bitBuffer >>= entryLength(e);
                bitCount -= entryLength(e);
                if ((e & 0xFF00) == 0) {
                    *out++ = uint8_t(entryValue(e));
                    continue;
                }
                // Not a literal: a length needs up to 33 more bits, so top the buffer up first.
                refill();
            }
            const uint32_t kind = entryKind(e);
            if (kind == KIND_END)
                break;
            if (kind != KIND_BASE)
                goto fail;
            size_t length = entryValue(e) + take(entryExtra(e));

            e = distance[bitBuffer & DIST_MASK];
            if (entryKind(e) == KIND_SUBTABLE)
                e = distance[entryValue(e) + ((bitBuffer >> INFLATE_DISTANCE_ROOT_BITS) & ((1u << entryExtra(e)) - 1))];
            if (entryKind(e) != KIND_BASE)
                goto fail;
            take(entryLength(e));
            const size_t dist = entryValue(e) + take(entryExtra(e));
            if (overrun() || dist > size_t(out - output))
                goto fail;

            length = std::min(length, size_t(outEnd - out));
            const uint8_t* from = out - dist;
            uint8_t* const stop = out + length;
            if (dist >= 8 && outEnd - stop >= 8) {
                // Copy in whole words; each word only reads bytes already final.
                do {
                    std::memcpy(out, from, 8);
                    out += 8;
                    from += 8;
                } while (out < stop);
                out = stop;
            } else if (dist == 1 && outEnd - stop >= 8) {
                const uint64_t pattern = uint64_t(*from) * 0x0101010101010101u;
                do {
                    std::memcpy(out, &pattern, 8);
                    out += 8;
                } while (out < stop);
                out = stop;
            } else {
                while (out < stop)
                    *out++ = *from++;
            }
        }
    }

done:
    if (overrun())
        goto fail;
    return uint32_t(out - output);

fail:
    state.fault = true;
    return uint32_t(out - output);
}
