#pragma once

#include <cstddef>
#include <cstdint>

// The player's own DEFLATE decoder. It reads zlib's raw streams and the own encoder's streams, which
// have incomplete Huffman codes and no final block: decoding ends when the output holds outLimit
// bytes or when a final block has ended, whichever comes first.
//
// Decoding is table driven; it gives the same result as walking each code's tree bit by bit:
// - incomplete codes are accepted; a bit sequence that is not a code of the block is a fault;
// - over-subscribed codes, repeat codes without a previous length or reaching past the lengths,
//   symbols 286/287, distance codes 30/31 and distances before the start of the output are faults;
// - block type 3 is read as a stored block; a stored block's NLEN is not checked;
// - a match is cut to the bytes still missing from the output;
// - reading past the end of the input is a fault, so decoding always ends.

inline constexpr int INFLATE_LITLEN_ROOT_BITS = 10;
inline constexpr int INFLATE_DISTANCE_ROOT_BITS = 8;
// Root table plus room for a sub-table of the longest size under every code longer than the root.
inline constexpr int INFLATE_LITLEN_TABLE_SIZE = (1 << INFLATE_LITLEN_ROOT_BITS) + 288 * (1 << (15 - INFLATE_LITLEN_ROOT_BITS));
inline constexpr int INFLATE_DISTANCE_TABLE_SIZE = (1 << INFLATE_DISTANCE_ROOT_BITS) + 32 * (1 << (15 - INFLATE_DISTANCE_ROOT_BITS));

// State of one decoding call; large (about 58 KB), so callers keep it on the heap.
struct InflateOwnState {
    uint32_t outLimit = 0;  // raw size: decoding stops once the output holds this many bytes
    bool fault = false;     // set when the stream is corrupt or ends early
    uint32_t litLenTable[INFLATE_LITLEN_TABLE_SIZE];
    uint32_t distanceTable[INFLATE_DISTANCE_TABLE_SIZE];
};

// Decodes the bit stream input[0, inputSize) into output (room for state.outLimit bytes) and returns
// the bytes produced. state.fault tells whether the stream was refused; output is then partial.
uint32_t inflateOwn(InflateOwnState& state, const uint8_t* input, size_t inputSize, uint8_t* output);
