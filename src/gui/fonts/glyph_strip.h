#pragma once

// The glyph strip kept with the program: a PNG, 14 rows high, of the characters 33 to 255 side by side
// with empty columns between them (the interface fonts' glyphs), generated at build time by
// tools/make_glyph_strip from DejaVu Sans through the atlas builder.

#include <cstddef>
#include <cstdint>

#include "gui/fonts/glyph_span.h"

extern const size_t glyphStripSize;
extern const uint8_t glyphStrip[];
// The strip's size and where each character 33..255 lies in it, as the atlas builder rendered it.
extern const int32_t glyphStripWidth;
extern const int32_t glyphStripHeight;
extern const int32_t glyphStripSpanCount;
extern const GlyphSpan glyphStripSpans[];
