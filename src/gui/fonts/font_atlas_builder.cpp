/*
 * Draws a font's characters in one row on a byte-per-pixel canvas at double size, reduces that to
 * a mask of body and outline, then colours and halves it into an RGBA strip. Opening a face fixes
 * its scale, ascender and bold width from the styles set by then. fontRenderAtlas walks the same
 * text twice, first to size the canvas and then to draw, and both walks must move the pen alike.
 * Without a usable face or canvas the result is a tiny transparent strip with empty spans.
 */
#include "gui/fonts/font_atlas_builder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t FIRST_CHAR = 33;
constexpr int32_t LAST_CHAR = 255;
constexpr FT_Pos PEN_START = 1280;  // 20 pixels
constexpr uint8_t BODY = 255;
constexpr uint8_t OUTLINE = 128;
constexpr uint8_t MASK_THRESHOLD = 120;

void setColour(int32_t* rgb, int32_t value) {
    rgb[0] = value & 0xFF;
    rgb[1] = (value >> 8) & 0xFF;
    rgb[2] = (value >> 16) & 0xFF;
}

int32_t clampEffect(int32_t v) { return std::clamp(v, 0, ATLAS_MAX_EFFECT); }

// Each character 33..255 followed by two spaces, as unsigned codes.
std::vector<uint32_t> stripText() {
    std::vector<uint32_t> text;
    // The two spaces leave empty columns after each character. fontRenderAtlas finds the
    // characters again as every third entry, so its i % 3 test depends on their number.
    for (uint32_t c = FIRST_CHAR; c <= LAST_CHAR; ++c) text.insert(text.end(), {c, 32, 32});
    return text;
}

int64_t ceilPixels(FT_Pos v) { return (int64_t(v) + 63) / 64; }

// The pen's advance after a glyph, in 1/64 pixel.
FT_Pos penAdvance(const FontAtlasBuilder& b, const FT_GlyphSlot glyph, uint32_t ch) {
    const FT_Pos width = glyph->metrics.width;
    // A third of the sum of the advance, twice the width in whole pixels, and 2 pixels: advance
    // 640 and width 500 (8 pixels) give (640 + 1024 + 128) / 3 = 597, then 917 with the 5 pixels
    // added below.
    FT_Pos step = width > 0 ? (glyph->advance.x + 128 * FT_Pos(ceilPixels(width)) + 128) / 3
                            : (glyph->advance.x + 384) / 3;
    if (b.boldFactor != 0) step += b.boldWidth;
    step += 320;
    if (ch == 32) step += 640;
    return step;
}

constexpr int32_t CHAR_COUNT = LAST_CHAR - FIRST_CHAR + 1;

uint8_t* emptyStrip(FontAtlasBuilder& b) {
    b.atlasWidth = 2;
    b.atlasHeight = 2;
    b.glyphSpans.assign(CHAR_COUNT, GlyphSpan{0, 0});
    return static_cast<uint8_t*>(std::calloc(2 * 2, 4));
}

// The canvas columns a character's pixels may reach: its bitmap, widened by the outline on both
// sides and by the bold smear and the shadow to the right.
struct InkRange {
    int64_t from, to;  // canvas columns, to exclusive
};

// Each character's span in the halved strip: the columns of its range that hold a pixel of non-zero
// alpha. The glyph finder's runs cannot tell the two strokes of '"' from two glyphs; the builder
// knows which character each column belongs to.
std::vector<GlyphSpan> spansOf(const std::vector<InkRange>& ranges, const uint8_t* strip, int32_t hw, int32_t hh) {
    std::vector<uint8_t> used(size_t(hw), 0);
    for (int32_t y = 0; y < hh; ++y)
        for (int32_t x = 0; x < hw; ++x)
            if (strip[(size_t(y) * size_t(hw) + size_t(x)) * 4 + 3] != 0) used[size_t(x)] = 1;
    std::vector<GlyphSpan> spans;
    for (const InkRange& r : ranges) {
        // Rounds outward, so a strip column only half inside the range still counts: canvas
        // columns 19 to 57 become strip columns 9 to 29, the end exclusive. The clamp keeps the
        // indexes into used valid when a range passes the canvas edge.
        const int64_t from = std::clamp<int64_t>(r.from / 2, 0, hw), to = std::clamp<int64_t>((r.to + 1) / 2, 0, hw);
        int64_t first = -1, last = -1;
        for (int64_t x = from; x < to; ++x)
            if (used[size_t(x)]) {
                if (first < 0) first = x;
                last = x;
            }
        // A range without pixels still gets a span, which keeps span m with character 33 + m.
        spans.push_back(first < 0 ? GlyphSpan{int32_t(from), 0} : GlyphSpan{int32_t(first), int32_t(last - first + 1)});
    }
    return spans;
}

bool fontAtlasBuilderAfterOpen(FontAtlasBuilder& b, FT_Error error) {
    if (error) {
        b.face = nullptr;
        b.fontData.clear();
        return false;
    }
    FT_Face face = b.face;
    // The size is in 1/64 points, and a zero resolution means 72 dpi, where a point is a pixel. So
    // x 128 asks for twice pixelSize: 32 gives 4096, which is 64 canvas pixels per em.
    if (FT_Set_Char_Size(face, FT_F26Dot6(b.pixelSize) * 128, 0, 0, 0) != 0) {
        fontCloseFace(b);
        return false;
    }
    b.yScale = int32_t(face->size->metrics.y_scale);
    // Font units times the 16.16 scale give 1/64 pixels: a yMax of 1900 at 2048 units and 64
    // pixels per em gives 3800, or 59.4 pixels, rounded up to 60.
    b.ascender = int32_t(std::ceil(double(FT_MulFix(face->bbox.yMax, face->size->metrics.y_scale)) / 64.0));
    b.descender = int32_t(std::ceil(double(FT_MulFix(face->bbox.yMin, face->size->metrics.y_scale)) / 64.0));
    // At 64 pixels per em a factor of 2 gives 81, which is one smear step after the division by
    // 64. Changing the factor later does not update this until the next opening.
    b.boldWidth = int32_t(double(face->size->metrics.y_ppem) * 0.64 * double(b.boldFactor));
    return true;
}

// Each smear adds every pixel's left neighbour as it was before the smear (from a copy of the row,
// so the loop runs left to right and vectorises).
void smearBold(std::vector<uint8_t>& canvas, int32_t w, int32_t h, int32_t times) {
    std::vector<uint8_t> before(static_cast<size_t>(w));
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = canvas.data() + size_t(y) * size_t(w);
        for (int32_t t = 0; t < times; ++t) {
            std::memcpy(before.data(), row, size_t(w));
            // Ink grows one column to the right per step and saturates: 0 200 100 0 becomes 0 200
            // 255 100.
            for (int32_t x = 1; x < w; ++x) row[x] = uint8_t(std::min(255, row[x] + before[size_t(x) - 1]));
        }
    }
}

void outline(std::vector<uint8_t>& mask, int32_t w, int32_t h, int32_t passes) {
    std::vector<uint8_t> before;
    for (int32_t pass = 0; pass < passes; ++pass) {
        // Reading from a copy limits each pass to one pixel of growth; reading the mask being
        // written would let a new mark spread along the whole row at once.
        before = mask;
        auto at = [&](int32_t x, int32_t y) { return before[size_t(y) * size_t(w) + size_t(x)]; };
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                if (at(x, y) == BODY) continue;
                const bool touches = (x > 0 && at(x - 1, y)) || (x + 1 < w && at(x + 1, y)) || (y > 0 && at(x, y - 1)) ||
                                     (y + 1 < h && at(x, y + 1));
                if (touches) mask[size_t(y) * size_t(w) + size_t(x)] = OUTLINE;
            }
        // Clears the outermost rows and columns, body pixels included, so the next pass cannot
        // grow from them. With zero passes the border stays as drawn.
        for (int32_t x = 0; x < w; ++x) mask[size_t(x)] = mask[size_t(h - 1) * size_t(w) + size_t(x)] = 0;
        for (int32_t y = 0; y < h; ++y) mask[size_t(y) * size_t(w)] = mask[size_t(y) * size_t(w) + size_t(w - 1)] = 0;
    }
}

// The coloured strip halved with a 2 x 2 box, each full-size pixel made as it is summed (no full-size
// RGBA copy of the canvas): body or outline in its row's colour and opaque, else the shadow's alpha
// where the canvas shifted by the shadow offset is marked, else transparent.
uint8_t* colouriseHalved(const FontAtlasBuilder& b, const std::vector<uint8_t>& mask, int32_t w, int32_t h) {
    const int32_t hw = w / 2, hh = h / 2;
    auto* out = static_cast<uint8_t*>(std::malloc(size_t(hw) * size_t(hh) * 4));
    if (!out) return nullptr;
    struct RowColours {
        uint8_t body[3], line[3];
    };
    std::vector<RowColours> rows(static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y)
        for (int k = 0; k < 3; ++k) {
            // Blends linearly down the rows: 255 to 0 over 100 rows gives 128 at row 50. The
            // result stays between the two ends, so it fits a byte.
            rows[size_t(y)].body[k] = uint8_t(b.bodyTop[k] + (b.bodyBottom[k] - b.bodyTop[k]) * y / h);
            rows[size_t(y)].line[k] = uint8_t(b.outlineTop[k] + (b.outlineBottom[k] - b.outlineTop[k]) * y / h);
        }
    const uint32_t shadowAlpha = uint8_t(b.shadowAlpha);
    auto add = [&](int32_t x, int32_t y, uint32_t* sum) {
        const uint8_t m = mask[size_t(y) * size_t(w) + size_t(x)];
        // Body and outline are tested first, so the shadow shows only beside them. It adds alpha
        // but no colour, which makes it black, and the x and y tests keep the shifted index inside
        // the mask.
        if (m == BODY || m == OUTLINE) {
            const uint8_t* c = m == BODY ? rows[size_t(y)].body : rows[size_t(y)].line;
            sum[0] += c[0];
            sum[1] += c[1];
            sum[2] += c[2];
            sum[3] += 255;
        } else if (b.shadowOn && x >= b.shadowX && y >= b.shadowY &&
                   mask[size_t(y - b.shadowY) * size_t(w) + size_t(x - b.shadowX)] != 0) {
            sum[3] += shadowAlpha;
        }
    };
    for (int32_t y = 0; y < hh; ++y)
        for (int32_t x = 0; x < hw; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            add(2 * x, 2 * y, sum);
            add(2 * x + 1, 2 * y, sum);
            add(2 * x, 2 * y + 1, sum);
            add(2 * x + 1, 2 * y + 1, sum);
            uint8_t* p = out + (size_t(y) * size_t(hw) + size_t(x)) * 4;
            // Four samples sum to at most 1020, so a quarter fits a byte. Uncovered samples add
            // neither colour nor alpha: two white body samples of four give 127 in all four
            // channels.
            for (int k = 0; k < 4; ++k) p[k] = uint8_t(sum[k] >> 2);
        }
    return out;
}

}  // namespace

FontAtlasBuilder::~FontAtlasBuilder() {
    // The face must go first: FT_Done_FreeType also destroys the library's open faces, which would
    // leave the face pointer dangling.
    fontCloseFace(*this);
    if (library) FT_Done_FreeType(library);
}

void fontInitFreeType(FontAtlasBuilder& b) {
    if (b.library || b.initFailed) return;
    if (FT_Init_FreeType(&b.library) != 0) {
        b.library = nullptr;
        b.initFailed = 1;
    }
}

void fontSetAtlasStyle(FontAtlasBuilder& b, int32_t code, int32_t value) {
    switch (code) {
    case 1:
        setColour(b.bodyTop, value);
        setColour(b.bodyBottom, value);
        break;
    case 2: b.pixelSize = std::clamp(value, 1, ATLAS_MAX_PIXEL_SIZE); break;
    case 3: setColour(b.bodyTop, value); break;
    case 4: setColour(b.bodyBottom, value); break;
    case 5: b.outlinePasses = clampEffect(value); break;
    case 6:
        // Each half is read as unsigned, then limited to 64: 0x00020003 gives x 3 and y 2, and a
        // half of 0xFFFF gives 64.
        b.shadowX = clampEffect(value & 0xFFFF);
        b.shadowY = clampEffect(int32_t((uint32_t(value) >> 16) & 0xFFFF));
        b.shadowOn = 1;
        break;
    case 8:
        setColour(b.outlineTop, value);
        setColour(b.outlineBottom, value);
        break;
    case 9: setColour(b.outlineTop, value); break;
    case 10: setColour(b.outlineBottom, value); break;
    case 11: b.boldFactor = clampEffect(value); break;
    case 13: b.shadowAlpha = value & 0xFF; break;
    default: break;
    }
}

bool fontOpenFace(FontAtlasBuilder& b, const char* path) {
    // The previous face goes even when the new path is refused, so a false return means that no
    // face is open.
    fontCloseFace(b);
    if (!b.library || !path) return false;
    return fontAtlasBuilderAfterOpen(b, FT_New_Face(b.library, path, 0, &b.face));
}

bool fontOpenMemoryFace(FontAtlasBuilder& b, const uint8_t* data, size_t length) {
    fontCloseFace(b);
    if (!b.library || !data || length == 0 || length > size_t(INT32_MAX)) return false;
    // FreeType reads a memory face's bytes in place, so this copy must not change or move until
    // FT_Done_Face. The close above drops the old copy, so data must not point into it.
    b.fontData.assign(data, data + length);
    return fontAtlasBuilderAfterOpen(b, FT_New_Memory_Face(b.library, b.fontData.data(), FT_Long(length), 0, &b.face));
}

void fontCloseFace(FontAtlasBuilder& b) {
    if (b.face) FT_Done_Face(b.face);
    b.face = nullptr;
    b.fontData.clear();
    b.fontData.shrink_to_fit();
}

uint8_t* fontRenderAtlas(FontAtlasBuilder& b) {
    if (!b.face) return emptyStrip(b);
    FT_Face face = b.face;
    const std::vector<uint32_t> text = stripText();

    // Measure.
    int64_t rightmost = 0, leftmost = 0, lowest = 0;
    FT_Pos pen = PEN_START;
    for (uint32_t ch : text) {
        // A glyph that fails to load leaves the pen where it is; the draw loop skips it the same
        // way, which keeps the two walks in step.
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_DEFAULT) != 0) continue;
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        rightmost = std::max<int64_t>(rightmost, m.horiBearingX / 64 + ceilPixels(m.width) + pen / 64);
        leftmost = std::min<int64_t>(leftmost, m.horiBearingX / 64 + pen / 64);
        lowest = std::min<int64_t>(lowest, m.horiBearingY / 64 - ceilPixels(m.height));
        pen += penAdvance(b, face->glyph, ch);
    }
    int64_t width = std::max<int64_t>(rightmost, pen / 64) - leftmost + 2;
    // lowest is negative below the baseline: ascender 60 and lowest -15 give 76 rows, a shadow of
    // 3 makes 79, and the rounding below makes 80, so the halving drops no row.
    int64_t height = int64_t(b.ascender) - lowest + 1;
    if (b.shadowOn) {
        width += b.shadowX;
        height += b.shadowY;
    }
    width += width & 1;
    height += height & 1;
    // The row limit keeps the halved strip to 2047 rows, under the 2048 of a font page. The byte
    // limit caps the canvas at 16777216 pixels, so the casts to int32_t below lose nothing.
    if (width <= 0 || height <= 0 || height > ATLAS_MAX_CANVAS_ROWS || width * height * 4 > ATLAS_MAX_CANVAS_BYTES)
        return emptyStrip(b);
    const int32_t w = int32_t(width), h = int32_t(height);
    b.atlasWidth = w;
    b.atlasHeight = h;

    // Draw: the glyph's top row at ascender - bearing y, its left column at the pen plus 1.
    std::vector<uint8_t> canvas(size_t(w) * size_t(h), 0);
    std::vector<InkRange> ranges;
    const int64_t smear = b.boldFactor != 0 ? b.boldWidth / 64 : 0;
    const int64_t rightReach = smear + b.outlinePasses + (b.shadowOn ? b.shadowX : 0);
    pen = PEN_START;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t ch = text[i];
        const bool listed = i % 3 == 0;  // the character, not one of the two spaces after it
        // Added before the load can fail, so that each character has a range.
        if (listed) ranges.push_back({pen / 64 + 1, pen / 64 + 1});
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_DEFAULT) != 0) continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Pos advance = penAdvance(b, glyph, ch);
        // 8-bit rows top down only (a font's own bitmaps may come in other forms).
        if (FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL) == 0 && glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY &&
            glyph->bitmap.pitch >= int(glyph->bitmap.width)) {
            const FT_Bitmap& bm = glyph->bitmap;
            const int64_t top = int64_t(b.ascender) - glyph->metrics.horiBearingY / 64;
            const int64_t left = pen / 64 + 1;
            for (int64_t r = 0; r < int64_t(bm.rows); ++r) {
                const int64_t y = top + r;
                if (y < 0 || y >= h) continue;
                const uint8_t* src = bm.buffer + r * bm.pitch;
                for (int64_t c = 0; c < int64_t(bm.width); ++c) {
                    const int64_t x = left + c;
                    if (x < 0 || x >= w) continue;
                    uint8_t& d = canvas[size_t(y) * size_t(w) + size_t(x)];
                    d = std::max(d, src[c]);
                }
            }
            // The range must hold what the later steps add: left 21, width 30, one smear step, 2
            // outline passes and a shadow of 3 give 19 to 57.
            if (listed && bm.width > 0)
                ranges.back() = {left - b.outlinePasses, left + int64_t(bm.width) + rightReach};
        }
        pen += advance;
    }

    // The order matters: the smear works on grey coverage, so two neighbours of 70 can pass the
    // threshold as 140, and outline needs a mask of exactly 0 and 255 to tell body from empty.
    if (b.boldFactor != 0) smearBold(canvas, w, h, b.boldWidth / 64);
    for (uint8_t& v : canvas) v = v > MASK_THRESHOLD ? BODY : 0;
    outline(canvas, w, h, b.outlinePasses);
    uint8_t* out = colouriseHalved(b, canvas, w, h);
    if (!out) return emptyStrip(b);
    b.atlasWidth = w / 2;
    b.atlasHeight = h / 2;
    b.glyphSpans = spansOf(ranges, out, b.atlasWidth, b.atlasHeight);
    return out;
}
