/*
 * Decodes a DEFLATE stream block by block, reading single bits through a shared cursor and
 * following them down binary trees built from code lengths. Stored blocks are copied straight from
 * the bytes, while compressed blocks first obtain a literal/length tree and a distance tree, then
 * emit literals and back-references into the output. Reads past the end yield zeros and set a
 * flag, so the decoder must test that flag before it trusts what it read. Reaching the output
 * limit ends the decoding without a fault.
 */
#include "deflate_walk.h"

#include "foundation/packing/deflate_tables.h"

#include <algorithm>

namespace {

// The position counts bits, not bytes, and keeps advancing past the end. The overrun flag is never
// cleared, so a caller may read several fields and test it once.
struct BitInput {
    const uint8_t* bytes;
    size_t size;
    size_t bit = 0;
    bool overrun = false;

    uint32_t get()
    {
        if (bit >= size * 8) {
            overrun = true;
            ++bit;
            return 0;
        }
        const uint32_t b = (bytes[bit >> 3] >> (bit & 7)) & 1;
        ++bit;
        return b;
    }
    // The first bit read becomes the lowest: bits 1, 1, 0 give 3.
    uint32_t take(int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= get() << i;
        return v;
    }
};

struct Tree {
    struct Node {
        int child[2] = {-1, -1};
        int symbol = -1;
    };
    std::vector<Node> nodes;

    // False when the lengths over-subscribe the code.
    bool build(const uint8_t* lengths, int count)
    {
        nodes.assign(1, Node());
        // Lengths must lie in 0 to 15, as they index this array directly.
        int lengthCount[16] = {};
        for (int s = 0; s < count; ++s)
            lengthCount[lengths[s]]++;
        lengthCount[0] = 0;
        // Counts the codes still free at each length. Three codes of length 1 give 1 * 2 - 3 = -1,
        // which is refused; a positive rest is accepted and leaves gaps in the tree.
        long left = 1;
        for (int len = 1; len <= 15; ++len) {
            left = left * 2 - lengthCount[len];
            if (left < 0)
                return false;
        }
        // First code of each length. Lengths {2, 1, 2} give next[1] = 0 and next[2] = (0 + 1) << 1
        // = 2, so symbols 0, 1 and 2 get the codes 10, 0 and 11.
        uint32_t next[16] = {};
        uint32_t code = 0;
        for (int len = 1; len <= 15; ++len) {
            code = (code + lengthCount[len - 1]) << 1;
            next[len] = code;
        }
        for (int s = 0; s < count; ++s) {
            const int len = lengths[s];
            if (!len)
                continue;
            const uint32_t c = next[len]++;
            int node = 0;
            for (int i = len - 1; i >= 0; --i) {
                const int b = (c >> i) & 1;
                if (nodes[node].child[b] < 0) {
                    // Children are stored as indices because growing the vector may move the
                    // nodes.
                    nodes[node].child[b] = int(nodes.size());
                    nodes.emplace_back();
                }
                node = nodes[node].child[b];
            }
            nodes[node].symbol = s;
        }
        return true;
    }

    // The symbol, -1 when the bits leave the tree.
    int decode(BitInput& in) const
    {
        int node = 0;
        // Only leaves carry a symbol. A tree built from zero lengths alone has just its root, so
        // the first bit already leaves it.
        while (nodes[node].symbol < 0) {
            const int next = nodes[node].child[in.get()];
            if (next < 0)
                return -1;
            node = next;
        }
        return nodes[node].symbol;
    }
};

}  // namespace

WalkResult inflateByWalk(const uint8_t* input, size_t inputSize, uint32_t outLimit)
{
    WalkResult result;
    std::vector<uint8_t>& out = result.output;
    BitInput in{input, inputSize};
    // The output decoded before the fault stays in the result.
    auto fail = [&]() {
        result.fault = true;
        return result;
    };
    bool finalBlock = false;
    while (out.size() < outLimit && !finalBlock) {
        finalBlock = in.take(1);
        const uint32_t type = in.take(2);
        if (in.overrun)
            return fail();
        if (type == 0 || type == 3) {
            // Skips to the next byte boundary: bit 3 becomes 8, and 16 stays 16.
            in.bit = (in.bit + 7) & ~size_t(7);
            size_t byte = in.bit / 8;
            if (byte + 4 > inputSize)
                return fail();
            const uint32_t len = input[byte] | (input[byte + 1] << 8);
            byte += 4;
            // Cut to the limit before the input check, so only the bytes really needed must be
            // present: with a length of 10 and room for 4, four bytes suffice.
            const size_t n = std::min<size_t>(len, outLimit - out.size());
            if (byte + n > inputSize)
                return fail();
            out.insert(out.end(), input + byte, input + byte + n);
            in.bit = (byte + n) * 8;
            continue;
        }
        Tree litLen;
        Tree distance;
        if (type == 1) {
            uint8_t lengths[288];
            for (int s = 0; s < 288; ++s)
                lengths[s] = uint8_t(deflateFixedLitLenLength(s));
            litLen.build(lengths, 288);
            // The first tree is already built, so the buffer can be reused. Codes 30 and 31 get
            // leaves here but are refused when decoded.
            std::fill(lengths, lengths + 32, 5);
            distance.build(lengths, 32);
        } else {
            const uint32_t hlit = in.take(5) + 257;
            const uint32_t hdist = in.take(5) + 1;
            const uint32_t hclen = in.take(4) + 4;
            uint8_t codeLengths[19] = {};
            for (uint32_t i = 0; i < hclen; ++i)
                codeLengths[DEFLATE_CODE_LENGTH_ORDER[i]] = uint8_t(in.take(3));
            // Built only to refuse over-subscribed lengths; the symbols are matched against
            // codes[] below.
            Tree check;
            if (!check.build(codeLengths, 19))
                return fail();
            // Canonical codes of the code-length alphabet, tested in symbol order.
            int lengthCount[8] = {};
            for (int s = 0; s < 19; ++s)
                lengthCount[codeLengths[s]]++;
            lengthCount[0] = 0;
            uint32_t next[8] = {};
            uint32_t code = 0;
            for (int len = 1; len <= 7; ++len) {
                code = (code + lengthCount[len - 1]) << 1;
                next[len] = code;
            }
            uint32_t codes[19] = {};
            for (int s = 0; s < 19; ++s)
                if (codeLengths[s])
                    codes[s] = next[codeLengths[s]]++;

            std::vector<uint8_t> lengths;
            // Both tables form one run of lengths, so a repeat may cross from the first into the
            // second.
            const uint32_t total = hlit + hdist;
            while (lengths.size() < total) {
                if (in.overrun)
                    return fail();
                int symbol = -1;
                // No code is a prefix of another, so at most one symbol can match and the order of
                // trial does not matter.
                for (int s = 0; s < 19 && symbol < 0; ++s) {
                    if (!codeLengths[s])
                        continue;
                    // Peek the code's bits, most significant first.
                    uint32_t bits = 0;
                    for (int i = 0; i < codeLengths[s]; ++i) {
                        const size_t b = in.bit + i;
                        const uint32_t bit = b < inputSize * 8 ? (input[b >> 3] >> (b & 7)) & 1 : 0;
                        bits = (bits << 1) | bit;
                    }
                    if (bits == codes[s]) {
                        symbol = s;
                        // The peek left the cursor alone. Consuming the bits here also records an
                        // overrun if the match used zeros past the end.
                        in.take(codeLengths[s]);
                    }
                }
                if (symbol < 0)
                    return fail();
                if (symbol < 16) {
                    lengths.push_back(uint8_t(symbol));
                    continue;
                }
                uint8_t value = 0;
                uint32_t repeat;
                if (symbol == 16) {
                    if (lengths.empty())
                        return fail();
                    value = lengths.back();
                    repeat = 3 + in.take(2);
                } else if (symbol == 17) {
                    repeat = 3 + in.take(3);
                } else {
                    repeat = 11 + in.take(7);
                }
                if (lengths.size() + repeat > total)
                    return fail();
                lengths.insert(lengths.end(), repeat, value);
            }
            if (in.overrun)
                return fail();
            if (!litLen.build(lengths.data(), int(hlit)) || !distance.build(lengths.data() + hlit, int(hdist)))
                return fail();
        }
        for (;;) {
            // Tested before the limit, so a last literal made from bits past the end is a fault
            // even when it fills the output.
            if (in.overrun)
                return fail();
            if (out.size() == outLimit)
                return result;
            const int symbol = litLen.decode(in);
            if (symbol < 0)
                return fail();
            if (symbol < 256) {
                out.push_back(uint8_t(symbol));
                continue;
            }
            if (symbol == 256)
                break;
            if (symbol > 285)
                return fail();
            size_t length = DEFLATE_LENGTH_BASE[symbol - 257] + in.take(DEFLATE_LENGTH_EXTRA[symbol - 257]);
            const int code = distance.decode(in);
            if (code < 0 || code > 29)
                return fail();
            const size_t dist = DEFLATE_DISTANCE_BASE[code] + in.take(DEFLATE_DISTANCE_EXTRA[code]);
            if (in.overrun || dist > out.size())
                return fail();
            length = std::min(length, outLimit - out.size());
            // The source may overlap what is being written: "ab" with distance 1 and length 3
            // becomes "abbbb". Copying byte by byte lets new bytes be read again.
            for (size_t i = 0; i < length; ++i)
                out.push_back(out[out.size() - dist]);
        }
    }
    // The fixed code for end of block is seven zero bits, so input cut short can seem to finish
    // properly; this catches it in the final block.
    if (in.overrun)
        return fail();
    return result;
}
