#pragma once

// Executable memory for generated machine code. A block is writable while code is copied into it
// and executable once sealed; it is never both at once. Patching a sealed block makes it writable
// for the patch only.

#include <cstddef>
#include <cstdint>

// Maps a block of at least `size` bytes, readable and writable. Returns null when size is 0 or the
// system refuses.
uint8_t* execMemoryAlloc(size_t size);

// Makes the block readable and executable (no longer writable). Returns false when the system
// refuses; the block then stays writable and must not be run.
bool execMemorySeal(uint8_t* block, size_t size);

// Makes a sealed block readable and writable again (no longer executable), for copying or
// patching. Returns false when the system refuses.
bool execMemoryUnseal(uint8_t* block, size_t size);

// Writes `count` bytes at `offset` of a sealed block: unseals, copies, seals again. Refuses (false)
// a range outside the block.
bool execMemoryPatch(uint8_t* block, size_t size, size_t offset, const void* bytes, size_t count);

// Unmaps a block from execMemoryAlloc. A null block does nothing.
void execMemoryFree(uint8_t* block, size_t size);

// True when the processor has SSE3 (fisttp), which generated code needs.
bool execCpuHasSse3();
