#pragma once

// The glyph strip kept with the program: a PNG, 14 rows high, of the characters 33 to 255 side by side
// with empty columns between them (the interface fonts' glyphs), generated at build time by
// tools/make_glyph_strip from DejaVu Sans through the atlas builder.

#include <cstddef>
#include <cstdint>

extern const size_t glyphStripSize;
extern const uint8_t glyphStrip[];
