/*
 * Replaces each byte by its difference from the byte one stride earlier, and restores it by
 * running sums. Both directions take the stride from one helper, so they stay inverses. No state
 * outlives a call.
 */
#include "foundation/packing/byte_filter.h"

#include <algorithm>
#include <cstring>

namespace {

// Returns 0 for filters without a plain stride; packing then copies.
size_t filterStride(uint32_t filter)
{
    switch (filter) {
    case PACK_FILTER_STRIDE1: return 1;
    case PACK_FILTER_STRIDE4: return 4;
    case PACK_FILTER_STRIDE3: return 3;
    default: return 0;
    }
}

}  // namespace

void byteFilterApply(uint32_t filter, const uint8_t* in, uint8_t* out, size_t n)
{
    const size_t stride = filterStride(filter);
    if (stride == 0) {
        if (n)
            std::memcpy(out, in, n);
        return;
    }
    const size_t head = std::min(stride, n);
    for (size_t i = 0; i < head; ++i)
        out[i] = in[i];
    // Differences wrap: 250 then 4 at stride 1 stores 10, and unpacking gets 260 mod 256 = 4.
    for (size_t i = head; i < n; ++i)
        out[i] = uint8_t(in[i] - in[i - stride]);
}

bool byteFilterReverse(uint32_t filter, const uint8_t* in, uint8_t* out, size_t n)
{
    if (filter >= PACK_FILTER_COUNT)
        return false;
    if (filter == PACK_FILTER_NONE) {
        if (n)
            std::memcpy(out, in, n);
        return true;
    }
    size_t stride = filterStride(filter);
    if (filter == PACK_FILTER_HALVES_STRIDE2) {
        // Even bytes come first, odd bytes second; with an odd size the last byte has no place in
        // that layout and is taken as it stands.
        const size_t half = n / 2;
        // For n = 5, in[0..1] go to out[0] and out[2], in[2..3] to out[1] and out[3].
        for (size_t k = 0; k < half; ++k) {
            out[2 * k] = in[k];
            out[2 * k + 1] = in[half + k];
        }
        if (n & 1)
            out[n - 1] = in[n - 1];
        stride = 2;
        // Sums in place after the interleave, including an odd last byte.
        for (size_t i = stride; i < n; ++i)
            out[i] = uint8_t(out[i] + out[i - stride]);
        return true;
    }
    const size_t head = std::min(stride, n);
    for (size_t i = 0; i < head; ++i)
        out[i] = in[i];
    // Ascending order matters: out[i - stride] must already be restored.
    for (size_t i = head; i < n; ++i)
        out[i] = uint8_t(in[i] + out[i - stride]);
    return true;
}
