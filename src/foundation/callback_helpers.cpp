/*
 * Supplies small stateless functions for callbacks and raw memory.
 */
#include "foundation/callback_helpers.h"

#include <cstring>

void emptyStub() {}

void arrayConstructEach(void* base, size_t step, int32_t count, void (*constructor)(void*))
{
    auto* bytes = static_cast<unsigned char*>(base);
    for (int32_t k = 0; k < count; ++k)
        constructor(bytes + static_cast<size_t>(k) * step);
}

void copyIntWords(void* dst, const void* src, size_t n)
{
    // With n = 10 this copies 8 bytes; the two areas must not overlap.
    std::memcpy(dst, src, (n >> 2) * 4);
}

void* identityPtr(void* p)
{
    return p;
}
