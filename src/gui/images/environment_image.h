#pragma once

// The environment image kept with the program: a 2,048 x 2,048 RGB sky as JP2 bytes, generated at
// build time by tools/make_environment.

#include <cstddef>
#include <cstdint>

extern const size_t environmentImageSize;
extern const uint8_t environmentImage[];
