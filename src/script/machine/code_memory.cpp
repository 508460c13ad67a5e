/*
 * Unmaps a block of generated code; null and non-positive sizes are ignored.
 */
#include "script/machine/code_memory.h"

#include <sys/mman.h>

void releaseCodeBlock(uint8_t* block, int32_t size)
{
    if (block == nullptr || size <= 0) {
        return;
    }
    munmap(block, static_cast<size_t>(size));
}
