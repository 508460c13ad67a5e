#pragma once

// The environment image: the 2,048 x 2,048 RGB sky kept with the program as JP2 bytes (generated at
// build time by tools/make_environment), and the loaders of an environment image from a file or from
// memory with its cubed-intensity copy.

#include <cstddef>
#include <cstdint>

#include "player/image_record.h"

extern const size_t environmentImageSize;
extern const uint8_t environmentImage[];

// The environment image the loaders below last made: its pixels are the block the loader handed to
// its caller (not owned here), its size and flags as decoded.
extern ImageRecord environmentImageRecord;

// Loads "<name>.png", ".jp2" or ".j2k" (the name's own extension dropped) with alpha mode 0.
// *decoded gets the RGBA pixels, *cubed a copy with each colour byte c as (c * c * c) >> 16 and alpha
// 255 (both malloc'd, the caller's; null when nothing decoded). True when an image decoded.
bool envImageLoadFile(const char* name, uint8_t** decoded, uint8_t** cubed);
// The same from length bytes, by the name's extension: JP2 and J2K (plain or tiled) with alpha 255,
// PNG with alpha 255; any other extension decodes nothing.
bool envImageLoadMemory(const char* name, uint8_t** decoded, uint8_t** cubed, const uint8_t* data, size_t length);
