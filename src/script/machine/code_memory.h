#pragma once

// Executable blocks of generated machine code.

#include <cstdint>

// Returns a block obtained for generated code to the system. A null block does nothing.
void releaseCodeBlock(uint8_t* block, int32_t size);
