#include "foundation/packing/deflate_encoder.h"

#include "foundation/packing/deflate_tables.h"

#include <algorithm>
#include <cstring>

namespace {

// Adds `count` bits of value at bitPos into the zero-filled output, least-significant bit first.
void putBits(std::vector<uint8_t>& out, size_t& bitPos, uint32_t value, int count)
{
    const size_t byte = bitPos >> 3;
    if (out.size() < byte + 8)
        out.resize(std::max(out.size() * 2, byte + 64));
    uint64_t word;
    std::memcpy(&word, &out[byte], 8);
    word |= uint64_t(value) << (bitPos & 7);
    std::memcpy(&out[byte], &word, 8);
    bitPos += count;
}

// Chooses how many of the sorted entries get each code length. Every candidate split is costed as
// the sum of count * length; only a strictly cheaper one replaces the best, so the first found wins.
// Branches whose lower bound cannot beat the best are skipped: that leaves the winner unchanged.
struct LengthSearch {
    const uint64_t* prefix = nullptr;  // prefix[i]: sum of the first i sorted counts
    int entries = 0;                    // entries with a non-zero count
    int maxLength = 0;                  // candidates needing longer codes are abandoned
    uint64_t bestCost = UINT64_MAX;
    int best[DEFLATE_MAX_CODE_LENGTH + 2] = {};
    int current[DEFLATE_MAX_CODE_LENGTH + 2] = {};
};

// The least any completion can cost: with f free codes at `length`, at most f entries can be that
// short, at most 2f no longer than length + 1, and so on; the sorted counts fill those places.
uint64_t lowerBound(const LengthSearch& s, int length, uint64_t freeCodes, int placed)
{
    uint64_t bound = 0;
    size_t from = size_t(placed);
    const size_t end = size_t(s.entries);
    for (uint64_t reach = freeCodes; from < end; reach *= 2, ++length) {
        const size_t to = size_t(std::min<uint64_t>(end, size_t(placed) + reach));
        bound += uint64_t(length) * (s.prefix[to] - s.prefix[from]);
        from = to;
    }
    return bound;
}

void searchLengths(LengthSearch& s, int length, uint64_t freeCodes, int remaining, int placed, uint64_t cost)
{
    if (length > s.maxLength)
        return;
    const uint64_t rest = s.prefix[s.entries] - s.prefix[placed];
    if (freeCodes >= uint64_t(remaining)) {
        const uint64_t total = cost + length * rest;
        if (total < s.bestCost) {
            s.bestCost = total;
            std::fill(std::begin(s.best), std::end(s.best), 0);
            std::copy(s.current, s.current + length, s.best);
            s.best[length] = remaining;
        }
        return;
    }
    auto descend = [&](int take) {
        const uint64_t taken = s.prefix[placed + take] - s.prefix[placed];
        const uint64_t next = cost + length * taken;
        if (next + lowerBound(s, length + 1, 2 * (freeCodes - take), placed + take) >= s.bestCost)
            return;
        s.current[length] = take;
        searchLengths(s, length + 1, 2 * (freeCodes - take), remaining - take, placed + take, next);
        s.current[length] = 0;
    };
    if (length < 7) {
        for (uint64_t take = 0; take + 2 <= freeCodes; ++take)
            descend(int(take));
    } else {
        descend(int(freeCodes / 2));
    }
}

// Gives code lengths to `count` symbols from their counts: entries sorted by descending count (an
// exchange sort, which fixes the order among equal counts), the most frequent getting the shortest
// lengths; unused symbols get 0.
void buildLengths(const uint32_t* counts, int count, int maxLength, uint8_t* lengths)
{
    uint32_t sortedCount[288];
    int sortedSymbol[288];
    for (int i = 0; i < count; ++i) {
        sortedCount[i] = counts[i];
        sortedSymbol[i] = i;
    }
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (sortedCount[j] > sortedCount[i]) {
                std::swap(sortedCount[i], sortedCount[j]);
                std::swap(sortedSymbol[i], sortedSymbol[j]);
            }
    uint64_t prefix[289];
    int entries = 0;
    prefix[0] = 0;
    for (int i = 0; i < count; ++i) {
        prefix[i + 1] = prefix[i] + sortedCount[i];
        if (sortedCount[i] != 0)
            ++entries;
    }
    LengthSearch search;
    search.prefix = prefix;
    search.entries = entries;
    search.maxLength = maxLength;
    if (entries > 0)
        searchLengths(search, 1, 2, entries, 0, 0);

    std::fill(lengths, lengths + count, 0);
    int index = 0;
    for (int len = 1; len <= maxLength; ++len)
        for (int k = 0; k < search.best[len] && index < entries; ++k)
            lengths[sortedSymbol[index++]] = uint8_t(len);
}

// Canonical codes for the lengths, bit-reversed for LSB-first output.
void buildCodes(const uint8_t* lengths, int count, uint16_t* codes)
{
    int lengthCount[DEFLATE_MAX_CODE_LENGTH + 1] = {};
    for (int s = 0; s < count; ++s)
        lengthCount[lengths[s]]++;
    lengthCount[0] = 0;
    uint32_t nextCode[DEFLATE_MAX_CODE_LENGTH + 1] = {};
    uint32_t code = 0;
    for (int len = 1; len <= DEFLATE_MAX_CODE_LENGTH; ++len) {
        code = (code + lengthCount[len - 1]) << 1;
        nextCode[len] = code;
    }
    for (int s = 0; s < count; ++s)
        codes[s] = lengths[s] ? uint16_t(deflateReverseBits(nextCode[lengths[s]]++, lengths[s])) : 0;
}

struct LengthToken {
    uint8_t symbol;  // 0..15 a length, 16 repeat previous, 17 and 18 zero runs
    uint8_t run;
};

// Run-length codes the 286 literal/length lengths followed by the 30 distance lengths.
int runLengthTokens(const uint8_t* sequence, int total, LengthToken* tokens)
{
    auto runFrom = [&](int i, int limit) {
        int run = 1;
        while (i + run < total && run < limit && sequence[i + run] == sequence[i])
            ++run;
        return run;
    };
    int count = 0;
    int i = 0;
    while (i < total) {
        const uint8_t value = sequence[i];
        if (value == 0) {
            const int run = runFrom(i, 138);
            if (run < 3) {
                tokens[count++] = {0, 0};
                i += 1;
            } else {
                tokens[count++] = {uint8_t(run <= 10 ? 17 : 18), uint8_t(run)};
                i += run;
            }
        } else if (i > 0 && value == sequence[i - 1]) {
            const int run = runFrom(i, 6);
            if (run >= 3) {
                tokens[count++] = {16, uint8_t(run)};
                i += run;
            } else {
                tokens[count++] = {value, 0};
                i += 1;
            }
        } else {
            tokens[count++] = {value, 0};
            const int run = i > 0 ? runFrom(i, 6) : 1;
            if (run >= 4) {
                tokens[count++] = {16, uint8_t(run - 1)};
                i += run;
            } else {
                i += 1;
            }
        }
    }
    return count;
}

void useFixedCodes(DeflateEncoder& encoder)
{
    for (int s = 0; s < 288; ++s)
        encoder.litLenLength[s] = uint8_t(deflateFixedLitLenLength(s));
    buildCodes(encoder.litLenLength, 288, encoder.litLenCode);
    for (int d = 0; d < 32; ++d)
        encoder.distanceLength[d] = 5;
    buildCodes(encoder.distanceLength, 32, encoder.distanceCode);
}

// Chooses the dynamic codes of the block and writes its header after the three block-type bits.
void writeDynamicHeader(DeflateEncoder& encoder, const uint32_t* litLenCounts, const uint32_t* distanceCounts,
                        std::vector<uint8_t>& out, size_t& bitPos)
{
    buildLengths(litLenCounts, DEFLATE_LITLEN_CODES, DEFLATE_MAX_CODE_LENGTH, encoder.litLenLength);
    buildCodes(encoder.litLenLength, DEFLATE_LITLEN_CODES, encoder.litLenCode);
    buildLengths(distanceCounts, DEFLATE_DISTANCE_CODES, DEFLATE_MAX_CODE_LENGTH, encoder.distanceLength);
    buildCodes(encoder.distanceLength, DEFLATE_DISTANCE_CODES, encoder.distanceCode);

    uint8_t sequence[DEFLATE_LITLEN_CODES + DEFLATE_DISTANCE_CODES];
    std::copy(encoder.litLenLength, encoder.litLenLength + DEFLATE_LITLEN_CODES, sequence);
    std::copy(encoder.distanceLength, encoder.distanceLength + DEFLATE_DISTANCE_CODES, sequence + DEFLATE_LITLEN_CODES);
    LengthToken tokens[DEFLATE_LITLEN_CODES + DEFLATE_DISTANCE_CODES];
    int tokenCount = runLengthTokens(sequence, DEFLATE_LITLEN_CODES + DEFLATE_DISTANCE_CODES, tokens);

    uint32_t tokenCounts[DEFLATE_CODE_LENGTH_CODES] = {};
    for (int t = 0; t < tokenCount; ++t)
        tokenCounts[tokens[t].symbol]++;
    // Code-length codes are sent in 3-bit fields, so their lengths stop at 7.
    uint8_t tokenLengths[DEFLATE_CODE_LENGTH_CODES];
    uint16_t tokenCodes[DEFLATE_CODE_LENGTH_CODES];
    buildLengths(tokenCounts, DEFLATE_CODE_LENGTH_CODES, 7, tokenLengths);
    buildCodes(tokenLengths, DEFLATE_CODE_LENGTH_CODES, tokenCodes);

    // A trailing zero run is left out by sending fewer distance lengths.
    int hdist = 29;
    const LengthToken last = tokens[tokenCount - 1];
    if (last.symbol == 17 || last.symbol == 18) {
        hdist -= last.run;
        --tokenCount;
    }
    int hclen = 15;
    if (tokenLengths[DEFLATE_CODE_LENGTH_ORDER[18]] == 0) {
        int lastNonZero = 18;
        while (lastNonZero > 0 && tokenLengths[DEFLATE_CODE_LENGTH_ORDER[lastNonZero]] == 0)
            --lastNonZero;
        hclen = std::max(lastNonZero - 3, 0);
    }
    putBits(out, bitPos, 29, 5);
    putBits(out, bitPos, uint32_t(hdist), 5);
    putBits(out, bitPos, uint32_t(hclen), 4);
    for (int i = 0; i < hclen + 4; ++i)
        putBits(out, bitPos, tokenLengths[DEFLATE_CODE_LENGTH_ORDER[i]], 3);
    for (int t = 0; t < tokenCount; ++t) {
        const LengthToken token = tokens[t];
        putBits(out, bitPos, tokenCodes[token.symbol], tokenLengths[token.symbol]);
        if (token.symbol == 16)
            putBits(out, bitPos, token.run - 3, 2);
        else if (token.symbol == 17)
            putBits(out, bitPos, token.run - 3, 3);
        else if (token.symbol == 18)
            putBits(out, bitPos, token.run - 11, 7);
    }
}

int lengthSymbolIndex(int length)
{
    int i = DEFLATE_LENGTH_SYMBOLS - 2;  // 258 has its own symbol; matches stop at 257
    while (DEFLATE_LENGTH_BASE[i] > length)
        --i;
    return i;
}

int distanceCode(int distance)
{
    int code = DEFLATE_DISTANCE_CODES - 1;
    while (DEFLATE_DISTANCE_BASE[code] > distance)
        --code;
    return code;
}

uint32_t groupKey(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[2]) << 8) | p[1]; }

}  // namespace

size_t deflateEncodeOwn(DeflateEncoder& encoder, const int32_t* symbols, int itemCount, std::vector<uint8_t>& out,
                        size_t bitPos, bool finalBlock)
{
    uint32_t litLenCounts[DEFLATE_LITLEN_CODES] = {};
    uint32_t distanceCounts[DEFLATE_DISTANCE_CODES] = {};
    bool anyMatch = false;
    for (int item = 0, i = 0; item < itemCount; ++item) {
        const int32_t symbol = symbols[i];
        litLenCounts[symbol]++;
        if (symbol > DEFLATE_END_OF_BLOCK) {
            distanceCounts[symbols[i + 1]]++;
            anyMatch = true;
            i += 4;
        } else {
            i += 1;
        }
    }
    litLenCounts[DEFLATE_END_OF_BLOCK] = 1;

    putBits(out, bitPos, finalBlock ? 1 : 0, 1);
    if (encoder.mode == 1 || !anyMatch) {
        putBits(out, bitPos, 1, 2);
        useFixedCodes(encoder);
    } else {
        putBits(out, bitPos, 2, 2);
        writeDynamicHeader(encoder, litLenCounts, distanceCounts, out, bitPos);
    }

    for (int item = 0, i = 0; item < itemCount; ++item) {
        const int32_t symbol = symbols[i];
        putBits(out, bitPos, encoder.litLenCode[symbol], encoder.litLenLength[symbol]);
        if (symbol <= DEFLATE_END_OF_BLOCK) {
            i += 1;
            continue;
        }
        const int code = symbols[i + 1];
        putBits(out, bitPos, uint32_t(symbols[i + 2]), DEFLATE_LENGTH_EXTRA[symbol - 257]);
        putBits(out, bitPos, encoder.distanceCode[code], encoder.distanceLength[code]);
        putBits(out, bitPos, uint32_t(symbols[i + 3]), DEFLATE_DISTANCE_EXTRA[code]);
        i += 4;
    }
    putBits(out, bitPos, encoder.litLenCode[DEFLATE_END_OF_BLOCK], encoder.litLenLength[DEFLATE_END_OF_BLOCK]);
    return bitPos;
}

std::vector<uint8_t> lz77DeflateEncode(DeflateEncoder& encoder, const uint8_t* bytes, size_t n, int improvements,
                                       int window)
{
    std::vector<uint8_t> out;
    out.reserve(n + n / 8 + 1024);
    // A bit per three-byte group ever seen: unseen groups skip the backward search.
    std::vector<uint64_t> seen(size_t(1) << 18);
    auto isSeen = [&](uint32_t key) { return (seen[key >> 6] >> (key & 63)) & 1; };
    auto markSeen = [&](uint32_t key) { seen[key >> 6] |= uint64_t(1) << (key & 63); };

    // The backward search visits, nearest first, only the earlier positions whose group hashes alike;
    // all others differ in their first three bytes and could not match.
    // Links older than the window are never followed, so they live in a ring larger than the window.
    window = std::max(window, 1);
    constexpr int HASH_BITS = 16;
    std::vector<int32_t> head(size_t(1) << HASH_BITS, -1);
    size_t ringSize = 1;
    while (ringSize <= size_t(window))
        ringSize <<= 1;
    const size_t ringMask = ringSize - 1;
    std::vector<int32_t> previous(ringSize);
    auto hashOf = [](uint32_t key) { return (key * 2654435761u) >> (32 - HASH_BITS); };
    size_t chained = 0;

    std::vector<int32_t> symbols(DEFLATE_SYMBOL_BUFFER);
    int used = 0;
    int items = 0;
    size_t bitPos = 0;

    size_t c = 0;
    while (c < n) {
        size_t advance = 1;
        if (c + 3 < n) {
            const uint32_t key = groupKey(bytes + c);
            if (c < 5 || !isSeen(key)) {
                markSeen(key);
            } else {
                for (; chained < c; ++chained) {
                    const uint32_t h = hashOf(groupKey(bytes + chained));
                    previous[chained & ringMask] = head[h];
                    head[h] = int32_t(chained);
                }
                const size_t floor = c > size_t(window) ? c - window : 0;
                const size_t cap = std::min<size_t>(DEFLATE_MAX_MATCH, n - 1 - c);
                size_t bestLength = 0;
                size_t bestPos = 0;
                int improved = 0;
                for (int32_t p = head[hashOf(key)]; p > int32_t(floor); p = previous[size_t(p) & ringMask]) {
                    if (bytes[p] != bytes[c] || bytes[p + 1] != bytes[c + 1] || bytes[p + 2] != bytes[c + 2])
                        continue;
                    size_t m = 3;
                    while (m < cap && bytes[p + m] == bytes[c + m])
                        ++m;
                    if (m > bestLength) {
                        bestLength = m;
                        bestPos = size_t(p);
                        // No later candidate can be longer than the cap.
                        if (++improved >= improvements || m == cap)
                            break;
                    }
                }
                if (bestLength > 0) {
                    markSeen(groupKey(bytes + c + bestLength - 2));
                    markSeen(groupKey(bytes + c + bestLength - 3));
                    const int lengthIndex = lengthSymbolIndex(int(bestLength));
                    const int distance = int(c - bestPos);
                    const int code = distanceCode(distance);
                    symbols[used++] = 257 + lengthIndex;
                    symbols[used++] = code;
                    symbols[used++] = int32_t(bestLength) - DEFLATE_LENGTH_BASE[lengthIndex];
                    symbols[used++] = distance - DEFLATE_DISTANCE_BASE[code];
                    advance = bestLength;
                }
            }
        }
        if (advance == 1)
            symbols[used++] = bytes[c];
        c += advance;
        if (++items == DEFLATE_BLOCK_ITEMS) {
            bitPos = deflateEncodeOwn(encoder, symbols.data(), items, out, bitPos, false);
            items = 0;
            used = 0;
        }
    }
    bitPos = deflateEncodeOwn(encoder, symbols.data(), items, out, bitPos, false);
    out.resize(bitPos / 8 + 1);
    encoder.outputLength = uint32_t(out.size());
    return out;
}
