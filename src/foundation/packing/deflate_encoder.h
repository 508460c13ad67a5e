#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The player's own DEFLATE encoder. Its streams are read only by the own decoder: its dynamic codes
// may be incomplete, no block carries the final flag and there is no zlib wrapper.

inline constexpr int DEFLATE_BLOCK_ITEMS = 1024;     // literals and matches per block
inline constexpr int DEFLATE_SYMBOL_BUFFER = 8192;   // ints of buffered items (a match takes four)
inline constexpr int DEFLATE_MAX_MATCH = 257;

// Encoder state shared by the own packers. mode and outputLength persist between calls; the code
// tables are those of the block being written.
struct DeflateEncoder {
    uint8_t mode = 0;           // 0: dynamic Huffman blocks allowed; 1: fixed codes only
    uint32_t outputLength = 0;  // bytes returned by the last lz77DeflateEncode
    uint16_t litLenCode[288] = {};  // bit-reversed canonical codes
    uint8_t litLenLength[288] = {};
    uint16_t distanceCode[32] = {};
    uint8_t distanceLength[32] = {};
};

// Finds matches in bytes[0, n) (at most `improvements` better matches per position, distances below
// `window`) and encodes them in blocks of DEFLATE_BLOCK_ITEMS items, none marked final. Returns the
// stream, (last bit position) / 8 + 1 bytes long; encoder.outputLength is set to that length.
std::vector<uint8_t> lz77DeflateEncode(DeflateEncoder& encoder, const uint8_t* bytes, size_t n, int improvements,
                                       int window);

// Writes one block of itemCount items from symbols (a literal is one int 0..255; a match four ints:
// length symbol 257..285, distance code, length minus the symbol's base, distance minus the code's
// base) at bit position bitPos of out, which grows as needed. Returns the bit position after it.
size_t deflateEncodeOwn(DeflateEncoder& encoder, const int32_t* symbols, int itemCount, std::vector<uint8_t>& out,
                        size_t bitPos, bool finalBlock);
