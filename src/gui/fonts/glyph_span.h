#pragma once

// Where one character's glyph lies in a glyph strip: its first column and its width in pixels (width
// 0: the character has no pixels there).

#include <cstdint>

struct GlyphSpan {
    int32_t stripX;
    int32_t width;
};
