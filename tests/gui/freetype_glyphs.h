#pragma once

// FreeType's own rendering of one character, made as the bitmap fonts' glyphs are made from an outline
// font and drawn (the reference the glyph tests compare drawn characters with).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct GlyphInk {
    int32_t left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive; right < left: none
    double sum = 0;
    bool any() const { return right >= left; }
    void add(int32_t x, int32_t y, double v) {
        sum += v;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// FreeType's rendering of one character, made as a font's glyph is made and drawn: rendered by
// FreeType at twice the size with its own hinting and antialiasing, smeared right for bold, its
// coverage above 120 taken as ink, each 2 x 2 block averaged (white with transparent black: colour
// and alpha c), the alpha doubled as the font's pages double it, blended over black: c x min(1, 2c).
// Rows count from the face's box top, where a strip starts; the glyph's first column lands on an
// even or an odd column of the double canvas (where the strip's pen stood), as `odd` says.
class FreeTypeGlyphs {
public:
    FreeTypeGlyphs(const std::string& path, int32_t size, int32_t bold) {
        ok = FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path.c_str(), 0, &face) == 0 &&
             FT_Set_Char_Size(face, FT_F26Dot6(size) * 128, 0, 0, 0) == 0;
        if (!ok) return;
        boxTop = int32_t(std::ceil(double(FT_MulFix(face->bbox.yMax, face->size->metrics.y_scale)) / 64.0));
        smears = bold != 0 ? int32_t(double(face->size->metrics.y_ppem) * 0.64 * double(bold)) / 64 : 0;
    }
    ~FreeTypeGlyphs() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    bool printable(uint32_t ch) const { return FT_Get_Char_Index(face, ch) != 0; }
    GlyphInk ink(uint32_t ch, int32_t odd) const {
        GlyphInk out;
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) return out;
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int32_t top = boxTop - int32_t(face->glyph->metrics.horiBearingY / 64);
        const int32_t w = odd + int32_t(bm.width) + smears, h = std::max(0, top) + int32_t(bm.rows);
        std::vector<int32_t> canvas(size_t(w) * size_t(h), 0);
        for (uint32_t y = 0; y < bm.rows; ++y)
            for (uint32_t x = 0; x < bm.width; ++x)
                if (top + int32_t(y) >= 0)
                    canvas[size_t(top + int32_t(y)) * size_t(w) + size_t(odd) + x] = bm.buffer[int32_t(y) * bm.pitch + int32_t(x)];
        for (int32_t y = 0; y < h; ++y)
            for (int32_t t = 0; t < smears; ++t)
                for (int32_t x = w - 1; x > 0; --x) {
                    int32_t& p = canvas[size_t(y) * size_t(w) + size_t(x)];
                    p = std::min(255, p + canvas[size_t(y) * size_t(w) + size_t(x) - 1]);
                }
        std::vector<int32_t> blocks(size_t((w + 1) / 2) * size_t((h + 1) / 2), 0);  // inked pixels of each
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (canvas[size_t(y) * size_t(w) + size_t(x)] > 120) ++blocks[size_t(y / 2) * size_t((w + 1) / 2) + size_t(x / 2)];
        for (int32_t y = 0; y < (h + 1) / 2; ++y)
            for (int32_t x = 0; x < (w + 1) / 2; ++x) {
                const int32_t c = (blocks[size_t(y) * size_t((w + 1) / 2) + size_t(x)] * 255) >> 2;
                if (c != 0) out.add(x, y, c / 255.0 * (std::min(255, 2 * c) / 255.0));
            }
        return out;
    }
    bool ok = false;

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int32_t boxTop = 0;  // on the double canvas
    int32_t smears = 0;
};

