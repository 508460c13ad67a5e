#pragma once

#include <cstdint>

// The fixed tables of the DEFLATE format, shared by the encoder and the decoder.

inline constexpr int DEFLATE_LENGTH_SYMBOLS = 29;  // symbols 257..285
inline constexpr int DEFLATE_DISTANCE_CODES = 30;
inline constexpr int DEFLATE_LITLEN_CODES = 286;   // literals, end of block, length symbols
inline constexpr int DEFLATE_END_OF_BLOCK = 256;
inline constexpr int DEFLATE_MAX_CODE_LENGTH = 15;
inline constexpr int DEFLATE_CODE_LENGTH_CODES = 19;

inline constexpr uint16_t DEFLATE_LENGTH_BASE[DEFLATE_LENGTH_SYMBOLS] = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
    35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr uint8_t DEFLATE_LENGTH_EXTRA[DEFLATE_LENGTH_SYMBOLS] = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr uint16_t DEFLATE_DISTANCE_BASE[DEFLATE_DISTANCE_CODES] = {
    1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr uint8_t DEFLATE_DISTANCE_EXTRA[DEFLATE_DISTANCE_CODES] = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Order in which a dynamic block header sends the code-length code's lengths.
inline constexpr uint8_t DEFLATE_CODE_LENGTH_ORDER[DEFLATE_CODE_LENGTH_CODES] = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Code length of a literal/length symbol (0..287) in the fixed Huffman code; distances are all 5 bits.
constexpr int deflateFixedLitLenLength(int symbol)
{
    return symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
}

// Reverses the low `length` bits (1..16): codes are defined most-significant bit first but sent LSB
// first.
constexpr uint32_t deflateReverseBits(uint32_t code, int length)
{
    uint32_t x = code & 0xFFFF;
    x = ((x >> 8) | (x << 8)) & 0xFFFF;
    x = ((x & 0xF0F0) >> 4) | ((x & 0x0F0F) << 4);
    x = ((x & 0xCCCC) >> 2) | ((x & 0x3333) << 2);
    x = ((x & 0xAAAA) >> 1) | ((x & 0x5555) << 1);
    return x >> (16 - length);
}
static_assert(deflateReverseBits(0b0011, 4) == 0b1100 && deflateReverseBits(0b1, 1) == 1 &&
              deflateReverseBits(0b100000000000001, 15) == 0b100000000000001 && deflateReverseBits(0b110, 7) == 0b0110000);
