#include "../deflate_walk.h"
#include "../sample_data.h"

#include "foundation/packing/deflate_decoder.h"
#include "foundation/packing/deflate_encoder.h"
#include "foundation/packing/deflate_tables.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <random>

namespace {

struct Decoded {
    std::vector<uint8_t> output;
    bool fault = false;
};

Decoded inflateTable(const std::vector<uint8_t>& stream, uint32_t limit)
{
    auto state = std::make_unique<InflateOwnState>();
    state->outLimit = limit;
    Decoded decoded;
    decoded.output.resize(limit);
    decoded.output.resize(inflateOwn(*state, stream.data(), stream.size(), decoded.output.data()));
    decoded.fault = state->fault;
    return decoded;
}

// zlib's raw DEFLATE (no header, no trailer) at a level and strategy.
std::vector<uint8_t> zlibRawDeflate(const std::vector<uint8_t>& input, int level, int strategy)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    std::vector<uint8_t> out(deflateBound(&z, uLong(input.size())));
    z.next_in = const_cast<Bytef*>(input.data());
    z.avail_in = uInt(input.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::vector<uint8_t> ownEncode(const std::vector<uint8_t>& input, uint8_t mode, int improvements, int window)
{
    DeflateEncoder encoder;
    encoder.mode = mode;
    std::vector<uint8_t> stream = lz77DeflateEncode(encoder, input.data(), input.size(), improvements, window);
    EXPECT_EQ(encoder.outputLength, stream.size());
    return stream;
}

std::vector<std::vector<uint8_t>> variedInputs()
{
    std::vector<std::vector<uint8_t>> inputs = {
        {},
        {42},
        std::vector<uint8_t>(1000, 0),
        std::vector<uint8_t>(70000, 'a'),
        sampleText(100000),
        sampleBinary(100000),
        sampleMesh(100000),
    };
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(5000);
    for (auto& b : noise)
        b = uint8_t(rng());
    inputs.push_back(noise);
    std::vector<uint8_t> periodic(40000);
    for (size_t i = 0; i < periodic.size(); ++i)
        periodic[i] = uint8_t((i % 7) * 31 + (i % 3));
    inputs.push_back(periodic);
    return inputs;
}

TEST(DeflateDecoder, ReadsZlibRawDeflateOfVariedInputs)
{
    const struct {
        int level;
        int strategy;
    } settings[] = {{0, Z_DEFAULT_STRATEGY}, {1, Z_DEFAULT_STRATEGY}, {6, Z_DEFAULT_STRATEGY}, {9, Z_DEFAULT_STRATEGY},
                    {6, Z_FIXED},            {6, Z_HUFFMAN_ONLY},     {6, Z_RLE},              {6, Z_FILTERED}};
    for (const auto& input : variedInputs()) {
        for (const auto& s : settings) {
            SCOPED_TRACE(testing::Message() << "size " << input.size() << " level " << s.level << " strategy " << s.strategy);
            const auto stream = zlibRawDeflate(input, s.level, s.strategy);
            const Decoded decoded = inflateTable(stream, uint32_t(input.size()));
            EXPECT_FALSE(decoded.fault);
            EXPECT_EQ(decoded.output, input);
        }
    }
}

TEST(DeflateEncoder, OwnStreamsRoundTripThroughOwnDecoder)
{
    const struct {
        uint8_t mode;
        int improvements;
        int window;
    } settings[] = {{0, 12, 8192}, {1, 2, 256}, {0, 1, 32}, {1, 12, 8192}};
    for (const auto& input : variedInputs()) {
        for (const auto& s : settings) {
            SCOPED_TRACE(testing::Message() << "size " << input.size() << " mode " << int(s.mode) << " window " << s.window);
            const auto stream = ownEncode(input, s.mode, s.improvements, s.window);
            const Decoded decoded = inflateTable(stream, uint32_t(input.size()));
            EXPECT_FALSE(decoded.fault);
            EXPECT_EQ(decoded.output, input);
            const WalkResult walked = inflateByWalk(stream.data(), stream.size(), uint32_t(input.size()));
            EXPECT_FALSE(walked.fault);
            EXPECT_EQ(walked.output, input);
        }
    }
}

TEST(DeflateEncoder, OwnStreamsAreRefusedByZlib)
{
    // Dynamic blocks with incomplete codes and no final block: zlib cannot take them.
    const auto input = sampleText(20000);
    const auto stream = ownEncode(input, 0, 12, 8192);
    std::vector<uint8_t> out(input.size());
    z_stream z{};
    ASSERT_EQ(inflateInit2(&z, -15), Z_OK);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_NE(inflate(&z, Z_FINISH), Z_STREAM_END);
    inflateEnd(&z);
}

TEST(DeflateEncoder, ZeroRunUsesFixedBlocksStartingWithFiveLiterals)
{
    DeflateEncoder encoder;
    encoder.mode = 1;
    const std::vector<uint8_t> zeros(1000, 0);
    const auto stream = lz77DeflateEncode(encoder, zeros.data(), zeros.size(), 2, 256);
    // Block header: not final, type 1 (fixed); then five literal zeros (fixed code 00110000).
    EXPECT_EQ(stream[0] & 7, 0b010);
    WalkResult walked = inflateByWalk(stream.data(), stream.size(), 5);
    EXPECT_EQ(walked.output, std::vector<uint8_t>(5, 0));
    // 1000 = 5 literals + matches of at most 257 bytes (none reaching the last byte) + literals.
    EXPECT_LT(stream.size(), 20u);
    EXPECT_EQ(inflateTable(stream, 1000).output, zeros);
}

TEST(DeflateEncoder, LiteralOnlyBlockIsFixedEvenInDynamicMode)
{
    DeflateEncoder encoder;
    encoder.mode = 0;
    const std::vector<uint8_t> distinct = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const auto stream = lz77DeflateEncode(encoder, distinct.data(), distinct.size(), 12, 8192);
    EXPECT_EQ(stream[0] & 7, 0b010);
    // Ten 8-bit literals, 3 header bits, 7-bit end of block: 90 bits, 90 / 8 + 1 bytes.
    EXPECT_EQ(stream.size(), 12u);
}

TEST(DeflateEncoder, OutputLengthHasOneByteBeyondWholeBytes)
{
    DeflateEncoder encoder;
    encoder.mode = 1;
    // Header 3 bits, 5 literals of 8 bits, end of block 7 bits: 50 bits gives 7 bytes; and an empty
    // input (3 + 7 bits) gives 2.
    const std::vector<uint8_t> five = {0, 0, 0, 0, 0};
    EXPECT_EQ(lz77DeflateEncode(encoder, five.data(), five.size(), 2, 256).size(), 7u);
    EXPECT_EQ(lz77DeflateEncode(encoder, nullptr, 0, 2, 256).size(), 2u);
    // 0..255 as literals: 144 of 8 bits, 112 of 9, header 3, end 7: 2170 bits = 271.25 bytes.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = uint8_t(i);
    EXPECT_EQ(lz77DeflateEncode(encoder, all.data(), all.size(), 2, 256).size(), 2170u / 8 + 1);
    // Six 9-bit literals: 3 + 54 + 7 = 64 bits end on a byte boundary and still get a ninth byte.
    const std::vector<uint8_t> aligned = {200, 201, 202, 203, 204, 205};
    EXPECT_EQ(lz77DeflateEncode(encoder, aligned.data(), aligned.size(), 2, 256).size(), 9u);
}

TEST(DeflateEncoder, MatchesStayInsideWindowAndNeverReachLastByte)
{
    // Decoding the own stream item by item is checked through the walk: every stream decodes with
    // an output limit of exactly the input size and ends without reading past its bits.
    std::vector<uint8_t> input(3000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = uint8_t(i % 300);  // period 300 > window 256: no match at distance 300
    const auto stream = ownEncode(input, 1, 2, 256);
    EXPECT_EQ(inflateTable(stream, uint32_t(input.size())).output, input);
    // Every 300-byte period is new to a 256-byte window, so the stream stays near one byte per byte.
    EXPECT_GT(stream.size(), input.size() * 3 / 4);
}

// Streams built bit by bit for the decoder's rules on bad input.
struct BitWriter {
    std::vector<uint8_t> bytes;
    size_t bit = 0;
    void put(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i, ++bit) {
            if (bit / 8 >= bytes.size())
                bytes.push_back(0);
            bytes[bit / 8] |= uint8_t(((uint64_t(value) >> i) & 1) << (bit & 7));
        }
    }
    // Huffman codes go most significant bit first.
    void putCode(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            put((code >> i) & 1, 1);
    }
};

void expectBothAgree(const std::vector<uint8_t>& stream, uint32_t limit, bool fault, const std::vector<uint8_t>& expected = {})
{
    const Decoded table = inflateTable(stream, limit);
    const WalkResult walked = inflateByWalk(stream.data(), stream.size(), limit);
    EXPECT_EQ(table.fault, fault);
    EXPECT_EQ(walked.fault, fault);
    if (!fault) {
        EXPECT_EQ(table.output, expected);
        EXPECT_EQ(walked.output, expected);
    }
}

TEST(DeflateDecoder, BadStreamsAreFaults)
{
    {
        // A match before the start of the output (fixed block, length 3, distance 1, nothing yet).
        BitWriter w;
        w.put(1, 1);
        w.put(1, 2);
        w.putCode(0b0000001, 7);  // symbol 257
        w.putCode(0, 5);          // distance code 0
        expectBothAgree(w.bytes, 10, true);
    }
    {
        // Fixed symbol 286 is in the code but means nothing.
        BitWriter w;
        w.put(1, 1);
        w.put(1, 2);
        w.putCode(0b11000110, 8);
        expectBothAgree(w.bytes, 10, true);
    }
    {
        // Distance code 30.
        BitWriter w;
        w.put(1, 1);
        w.put(1, 2);
        w.putCode(0x30 + 'a', 8);
        w.putCode(0b0000001, 7);
        w.putCode(30, 5);
        expectBothAgree(w.bytes, 10, true);
    }
    {
        // Truncated: a literal block that needs more bits than there are.
        BitWriter w;
        w.put(0, 1);
        w.put(1, 2);
        w.putCode(0x30 + 'a', 8);
        expectBothAgree(w.bytes, 3, true);
        expectBothAgree(w.bytes, 1, false, {'a'});
    }
    {
        // A final block that ends before the output is full.
        BitWriter w;
        w.put(1, 1);
        w.put(1, 2);
        w.putCode(0x30 + 'b', 8);
        w.putCode(0, 7);
        expectBothAgree(w.bytes, 1, false, {'b'});
        const Decoded shortOutput = inflateTable(w.bytes, 5);
        EXPECT_FALSE(shortOutput.fault);
        EXPECT_EQ(shortOutput.output.size(), 1u);
    }
    {
        // Stored block (type 3 read as stored) with its LEN running past the input.
        BitWriter w;
        w.put(1, 1);
        w.put(3, 2);
        w.put(0, 5);
        w.put(10, 16);
        w.put(0x1234, 16);  // NLEN unchecked
        w.put('x', 8);
        w.put('y', 8);
        expectBothAgree(w.bytes, 2, false, {'x', 'y'});
        expectBothAgree(w.bytes, 3, true);
    }
}

// A dynamic block header: HLIT = 286 - 257, HDIST as given, all 19 code-length lengths.
void putDynamicHeader(BitWriter& w, int hdist, const uint8_t (&codeLengthLengths)[19])
{
    w.put(1, 1);
    w.put(2, 2);
    w.put(29, 5);
    w.put(uint32_t(hdist - 1), 5);
    w.put(15, 4);
    for (int i = 0; i < 19; ++i)
        w.put(codeLengthLengths[DEFLATE_CODE_LENGTH_ORDER[i]], 3);
}

TEST(DeflateDecoder, IncompleteCodesDecodeAsFarAsTheirTree)
{
    // Code-length code: symbols 0, 1, 2 and 18 with two bits each (complete).
    uint8_t cl[19] = {};
    cl[0] = cl[1] = cl[2] = cl[18] = 2;  // codes: 0 -> 00, 1 -> 01, 2 -> 10, 18 -> 11
    // Literal/length lengths: 'A' 1 bit, 'B' 2 bits (incomplete: code 11 is unused), rest 0;
    // one distance length 1.
    auto build = [&](bool useUnusedCode) {
        BitWriter w;
        putDynamicHeader(w, 1, cl);
        auto zeros = [&](int n) {
            while (n >= 11) {
                const int run = std::min(n, 138);
                w.putCode(0b11, 2);
                w.put(uint32_t(run - 11), 7);
                n -= run;
            }
            for (; n > 0; --n)
                w.putCode(0b00, 2);
        };
        zeros('A');
        w.putCode(0b01, 2);  // 'A' length 1
        w.putCode(0b10, 2);  // 'B' length 2
        zeros(286 - 'B' - 1);
        w.putCode(0b01, 2);  // distance 0 length 1
        // Body: A (0), B (10), A.
        w.putCode(0, 1);
        w.putCode(0b10, 2);
        w.putCode(0, 1);
        if (useUnusedCode)
            w.putCode(0b11, 2);
        return w.bytes;
    };
    expectBothAgree(build(false), 3, false, {'A', 'B', 'A'});
    expectBothAgree(build(true), 4, true);
}

TEST(DeflateDecoder, OversubscribedAndBadRepeatCodesAreFaults)
{
    {
        uint8_t cl[19] = {};
        cl[0] = cl[1] = cl[2] = 1;  // three one-bit codes
        BitWriter w;
        putDynamicHeader(w, 1, cl);
        w.put(0, 32);
        expectBothAgree(w.bytes, 1, true);
    }
    {
        uint8_t cl[19] = {};
        cl[16] = 1;
        cl[1] = 1;
        BitWriter w;
        putDynamicHeader(w, 1, cl);
        w.putCode(1, 1);  // repeat with no previous length (16 has code 1 after 1's code 0)
        w.put(0, 40);
        expectBothAgree(w.bytes, 1, true);
    }
}

TEST(DeflateDecoder, AgreesWithBitWalkOnDamagedStreams)
{
    std::mt19937 rng(11);
    const std::vector<std::vector<uint8_t>> sources = {sampleText(3000), sampleBinary(3000), sampleMesh(3000)};
    int faults = 0;
    int runs = 0;
    for (const auto& input : sources) {
        const std::vector<std::vector<uint8_t>> streams = {zlibRawDeflate(input, 6, Z_DEFAULT_STRATEGY),
                                                           zlibRawDeflate(input, 6, Z_FIXED),
                                                           ownEncode(input, 0, 12, 8192), ownEncode(input, 1, 2, 256)};
        for (const auto& stream : streams) {
            for (int trial = 0; trial < 60; ++trial) {
                std::vector<uint8_t> damaged = stream;
                const int kind = trial % 3;
                if (kind == 0) {
                    damaged[rng() % damaged.size()] ^= uint8_t(1u << (rng() % 8));
                } else if (kind == 1) {
                    damaged.resize(rng() % damaged.size());
                } else {
                    for (int k = 0; k < 4; ++k)
                        damaged[rng() % damaged.size()] = uint8_t(rng());
                }
                const uint32_t limit = uint32_t(input.size() + (trial % 2) * 100);
                const Decoded table = inflateTable(damaged, limit);
                const WalkResult walked = inflateByWalk(damaged.data(), damaged.size(), limit);
                ASSERT_EQ(table.fault, walked.fault) << "trial " << trial;
                if (!table.fault) {
                    ASSERT_EQ(table.output, walked.output) << "trial " << trial;
                }
                faults += table.fault;
                ++runs;
            }
        }
    }
    EXPECT_GT(faults, 0);
    EXPECT_LT(faults, runs);
}

}  // namespace
