#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A plain DEFLATE decoder that builds each code's tree and walks it one bit at a time, with the
// same rules as inflateOwn. The table-driven decoder must agree with it on every input.
struct WalkResult {
    std::vector<uint8_t> output;
    bool fault = false;
};

WalkResult inflateByWalk(const uint8_t* input, size_t inputSize, uint32_t outLimit);
