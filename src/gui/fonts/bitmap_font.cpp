/*
 * Turns a strip, one wide four-byte-per-pixel image with its glyphs side by side, into texture
 * pages, and draws and measures text from them. A build fixes the character list, finds the strip
 * columns for each list position, packs them into pages and then fills the lookup from character
 * to position. Drawing follows that lookup to a glyph cell and its page, and measuring uses the
 * same widths and spacing, so the two agree. The device must be set before a build, since pages
 * are handed over only then; without one the widths still work.
 */
#include "gui/fonts/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "device/draw/quad_batches.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"

BitmapFont scriptFonts[SCRIPT_FONT_COUNT];
// A value outside the script font slots, such as this -1, makes currentFont fall back to textFont.
int32_t currentFontSlot = -1;
BitmapFont interfaceFont;
BitmapFont interfaceFontLight;
BitmapFont textFont;
BitmapFont spareFont;

namespace {

constexpr int32_t SCRIPT_FONT_TEXTURES = 16;
// Script font textures start at 1600, with 16 numbers for each font.
constexpr int32_t SCRIPT_FONT_BASE = 100 * SCRIPT_FONT_TEXTURES;
// List positions that get an empty glyph when a strip is scanned; in the default list, which
// starts at 33, they hold characters 161 and 193.
constexpr int32_t FULL_EMPTY_POSITION = 128;
constexpr int32_t SIMPLE_EMPTY_POSITION = 160;
constexpr int32_t SPACE = 32;

struct Run {
    int32_t start, width;
};

// Maximal ranges of columns holding a pixel with non-zero alpha, left to right.
std::vector<Run> findRuns(const uint8_t* pixels, int32_t width, int32_t height) {
    // One flag per column, set by a pixel in whatever row. Glyphs that share a column therefore
    // merge into one run, and a glyph with a blank column inside splits into two.
    std::vector<uint8_t> used(size_t(width), 0);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(width) * 4;
        for (int32_t x = 0; x < width; ++x)
            if (row[size_t(x) * 4 + 3] != 0) used[size_t(x)] = 1;
    }
    // Column flags 0 1 1 0 1 give the runs {1, 2} and {4, 1}.
    std::vector<Run> runs;
    for (int32_t x = 0; x < width;) {
        if (!used[size_t(x)]) {
            ++x;
            continue;
        }
        const int32_t start = x;
        while (x < width && used[size_t(x)]) ++x;
        runs.push_back({start, x - start});
    }
    return runs;
}

// Runs to list positions in order, position `skip` getting an empty glyph (the scan's column); positions
// past the last run get width 0 at the strip's right end.
void assignRuns(BitmapFont& font, const std::vector<Run>& runs, int32_t count, int32_t skip) {
    size_t next = 0;
    int32_t scan = 0;  // the column after the last run given out
    for (int32_t m = 0; m < count; ++m) {
        GlyphCell& g = font.glyphs[m];
        g = GlyphCell{};
        // The empty position uses up no run, so later runs shift by one: with skip = 2, run 2 goes
        // to position 3. Its stripX still follows the previous glyph, because packPages needs the
        // positions in ascending strip order.
        if (m == skip) {
            g.stripX = scan;
        } else if (next < runs.size()) {
            g.stripX = runs[next].start;
            g.width = runs[next].width;
            scan = g.stripX + g.width;
            ++next;
        } else {
            g.stripX = font.stripWidth;
        }
        // Recorded before an oversized width is zeroed, so the maximum can exceed the width of
        // every glyph kept.
        if (g.width > font.maxGlyphWidth) font.maxGlyphWidth = g.width;
        // Such a glyph fits no page row: it is kept out of the pages.
        if (g.width >= FONT_PAGE_SIZE) g.width = 0;
    }
}

// Copies strip columns [from, to) to the page's left edge at row y. The caller must keep the span
// narrower than a page and leave stripHeight rows below y.
void copyRow(const BitmapFont& font, uint8_t* page, int32_t y, int32_t from, int32_t to) {
    to = to < font.stripWidth ? to : font.stripWidth;
    for (int32_t row = 0; row < font.stripHeight; ++row) {
        const uint8_t* src = font.stripPixels + (size_t(row) * size_t(font.stripWidth) + size_t(from)) * 4;
        uint8_t* dst = page + (size_t(y + row) * FONT_PAGE_SIZE) * 4;
        for (int32_t x = 0; x < to - from; ++x) {
            std::memcpy(dst + size_t(x) * 4, src + size_t(x) * 4, 3);
            const uint8_t a = src[size_t(x) * 4 + 3];
            // Doubles the alpha, with a ceiling: 60 becomes 120, 127 becomes 254, and 128 or more
            // becomes 255.
            dst[size_t(x) * 4 + 3] = a >= 128 ? 255 : uint8_t(a * 2);
        }
    }
}

// Rows of glyphs whose columns span less than a page width, packed top to bottom into pages. Each
// page goes to the device as soon as it is full, which keeps its buffer as the texture's pixels. The
// buffer comes zeroed from calloc: the rows no glyph reaches are never written.
void packPages(BitmapFont& font, int32_t count) {
    const int32_t limit = fontPageReservation(font.firstTexture);
    const int32_t h = font.stripHeight;
    // A strip too tall for a page, or an empty one, blanks the glyphs and makes no page, so
    // lastPage ends at -1.
    if (h >= FONT_PAGE_SIZE || h <= 0) {
        for (int32_t m = 0; m < count; ++m) font.glyphs[m].width = 0;
        count = 0;
    }
    uint8_t* buffer = nullptr;
    int32_t made = 0;  // pages handed to the device
    // The buffer goes to the device, or is freed when there is none. Setting it to null makes the
    // next row allocate a new page and turns a repeated call into nothing.
    auto finishPage = [&] {
        if (!buffer) return;
        if (font.device) {
            if (made == 0) devSetState(*font.device, 7, 16);
            devTextureAdoptSquare(*font.device, font.firstTexture + made, FONT_PAGE_SIZE, buffer, 0);
        } else {
            std::free(buffer);
        }
        ++made;
        buffer = nullptr;
    };
    int32_t y = 0;
    int32_t page = 0;
    for (int32_t c = 0; c < count;) {
        // A row takes at least one glyph, so the loop always advances; widths of a page or more
        // were already zeroed.
        int32_t a = c + 1;
        const int32_t left = font.glyphs[c].stripX;
        while (a < count && font.glyphs[a].stripX + font.glyphs[a].width - left < FONT_PAGE_SIZE) ++a;
        // Once the reserved texture numbers are used up, the remaining glyphs get width 0 rather
        // than pages that would overwrite another font's textures.
        if (page >= limit) {
            for (int32_t k = c; k < a; ++k) font.glyphs[k] = {font.glyphs[k].stripX, 0, 0, 0, font.firstTexture};
            c = a;
            continue;
        }
        if (!buffer) buffer = static_cast<uint8_t*>(std::calloc(size_t(FONT_PAGE_SIZE) * FONT_PAGE_SIZE, 4));
        if (!buffer) throw std::bad_alloc();
        for (int32_t k = c; k < a; ++k) {
            GlyphCell& g = font.glyphs[k];
            // The row is copied as one piece, gaps included, so a glyph keeps its distance from
            // the row's first glyph.
            g.pageX = g.stripX - left;
            g.pageY = y;
            g.texture = font.firstTexture + page;
        }
        copyRow(font, buffer, y, left, font.glyphs[a - 1].stripX + font.glyphs[a - 1].width);
        // Leaves one blank pixel row between glyph rows.
        y += h + 1;
        // Closes the page when another row would not fit. With a page of 256 and h = 20, rows
        // start 21 apart and the twelfth, at 231, is the last: y becomes 252 and 272 is over 255.
        if (h + y > FONT_PAGE_SIZE - 1) {
            finishPage();
            ++page;
            y = 0;
        }
        c = a;
    }
    // Hands over the last, partly filled page, if there is one.
    finishPage();
    if (font.device && made > 0) devSetState(*font.device, 7, 15);
    // Stays -1 when no page was made, which drawing and releasing rely on.
    font.lastPage = made - 1;
}

// Spans as the strip's maker gave them, cut to the strip: position m takes span m.
void assignSpans(BitmapFont& font, const GlyphSpan* spans, int32_t spanCount, int32_t count) {
    for (int32_t m = 0; m < count; ++m) {
        GlyphCell& g = font.glyphs[m];
        g = GlyphCell{};
        g.stripX = font.stripWidth;
        if (m < spanCount) {
            g.stripX = std::clamp(spans[m].stripX, 0, font.stripWidth);
            // Bounded by what is left after stripX, so it cannot run past the strip: in a strip
            // 100 wide, {90, 30} is cut to width 10. Positions without a span keep width 0 at the
            // right end.
            g.width = std::clamp(spans[m].width, 0, font.stripWidth - g.stripX);
        }
        if (g.width > font.maxGlyphWidth) font.maxGlyphWidth = g.width;
        if (g.width >= FONT_PAGE_SIZE) g.width = 0;
    }
}

// Takes ownership of pixels, which must come from malloc, and frees them once they are packed.
// Pages from an earlier build are not released here.
void build(BitmapFont& font, uint8_t* pixels, int32_t width, int32_t height, const char* list, int32_t firstTexture,
           bool full, const GlyphSpan* spans, int32_t spanCount) {
    std::memset(font.charList, 0, sizeof font.charList);
    if (list) {
        for (int32_t i = 0; i < FONT_LIST_LIMIT && list[i]; ++i) font.charList[i] = list[i];
    } else {
        // The default list has 223 characters, with 'A' (65) at position 32. Space is not among
        // them, as drawing handles it by spaceWidth.
        for (int32_t c = 33; c <= 255; ++c) font.charList[c - 33] = char(c);
    }
    const int32_t count = int32_t(std::strlen(font.charList));
    font.stripPixels = pixels;
    // Null pixels or a size of zero or less become an empty strip, which leaves the glyphs blank.
    font.stripWidth = pixels && width > 0 && height > 0 ? width : 0;
    font.stripHeight = pixels && width > 0 && height > 0 ? height : 0;
    font.firstTexture = firstTexture;
    font.maxGlyphWidth = 0;
    std::memset(font.glyphs, 0, sizeof font.glyphs);

    if (spans != nullptr) {
        assignSpans(font, spans, std::max(0, spanCount), count);
    } else {
        const std::vector<Run> runs = font.stripWidth > 0 && font.stripHeight < FONT_PAGE_SIZE
                                          ? findRuns(pixels, font.stripWidth, font.stripHeight)
                                          : std::vector<Run>{};
        // The full build leaves its position empty only when runs are missing: 222 runs for 223
        // characters skip position 128, while 223 runs fill the list. The simple build skips its
        // position regardless of the run count.
        int32_t skip = -1;
        if (full)
            skip = int32_t(runs.size()) < count ? FULL_EMPTY_POSITION : -1;
        else
            skip = SIMPLE_EMPTY_POSITION;
        assignRuns(font, runs, count, skip);
    }
    packPages(font, count);

    std::free(font.stripPixels);
    font.stripPixels = nullptr;
    // Characters outside the list keep index 0 and so show the first glyph. A character listed
    // twice uses its last position.
    std::memset(font.glyphIndex, 0, sizeof font.glyphIndex);
    for (int32_t m = 0; m < count; ++m) font.glyphIndex[uint8_t(font.charList[m])] = m;
}

}  // namespace

int32_t fontPageReservation(int32_t firstTexture) {
    // Counts what is left of a script font's 16 numbers: 1637 is 37 past the base, 5 into its
    // group, so 11 pages remain.
    if (firstTexture >= SCRIPT_FONT_BASE && firstTexture < SCRIPT_FONT_BASE + SCRIPT_FONT_COUNT * SCRIPT_FONT_TEXTURES)
        return SCRIPT_FONT_TEXTURES - (firstTexture - SCRIPT_FONT_BASE) % SCRIPT_FONT_TEXTURES;
    // Up to the next slot that has another use: 1020 is the grey texture; the interface fonts get ten
    // each; the toolkit's fonts sit in 970-971 and 972-974.
    static constexpr struct {
        int32_t first, pages;
    } RESERVED[] = {{TEXT_FONT_FIRST_TEXTURE, 6},
                    {INTERFACE_FONT_FIRST_TEXTURE, 10},
                    {INTERFACE_FONT_LIGHT_FIRST_TEXTURE, 10},
                    {970, 2},
                    {972, 3}};
    for (const auto& r : RESERVED)
        if (r.first == firstTexture) return r.pages;
    // An unlisted first texture gets a single page, since nothing is known about the numbers after
    // it.
    return 1;
}

void fontBuildFromStrip(BitmapFont& font, uint8_t* pixels, int32_t width, int32_t height, const char* list,
                        int32_t firstTexture, const GlyphSpan* spans, int32_t spanCount) {
    build(font, pixels, width, height, list, firstTexture, true, spans, spanCount);
}

// Differs from fontBuildFromStrip only when spans is null; given spans make the empty position
// irrelevant.
void fontBuildFromStripSimple(BitmapFont& font, uint8_t* pixels, int32_t width, int32_t height, const char* list,
                              int32_t firstTexture, const GlyphSpan* spans, int32_t spanCount) {
    build(font, pixels, width, height, list, firstTexture, false, spans, spanCount);
}

void fontSetDevice(BitmapFont& font, RenderDevice* device) { font.device = device; }
void fontSetSpaceWidth(BitmapFont& font, float width) { font.spaceWidth = width; }
void fontSetCharSpacing(BitmapFont& font, float spacing) { font.charSpacing = spacing; }
void fontSetAlpha(BitmapFont& font, float alpha) { font.alpha = alpha; }

// The mask keeps the index within a byte, also for a negative char value.
int32_t fontGlyphIndex(const BitmapFont& font, int32_t ch) { return font.glyphIndex[ch & 0xFF]; }

// Answers the scaled glyph width without character spacing, even when nothing can be drawn, so
// callers advance the same way with or without a device.
float fontDrawChar(BitmapFont& font, float x, float y, int32_t ch, float size, float r, float g, float b) {
    const GlyphCell& cell = font.glyphs[fontGlyphIndex(font, ch)];
    const float w = float(cell.width) * size;
    if (font.device && font.lastPage >= 0) {
        constexpr float PAGE = float(FONT_PAGE_SIZE);
        devBindStage0(*font.device, cell.texture);
        devQuad(*font.device, x, y, w, float(font.stripHeight) * size, float(cell.pageX) / PAGE,
                float(cell.pageY) / PAGE, float(cell.pageX + cell.width) / PAGE,
                float(cell.pageY + font.stripHeight) / PAGE, r, g, b, font.alpha);
    }
    return w;
}

void fontDrawString(BitmapFont& font, float x, float y, const char* text, float size, float r, float g, float b) {
    if (!text) return;
    for (const char* p = text; *p; ++p) {
        // A space advances by spaceWidth alone; character spacing is added after glyphs only.
        if (*p == SPACE)
            x += size * font.spaceWidth;
        else
            x += fontDrawChar(font, x, y, uint8_t(*p), size, r, g, b) + size * font.charSpacing;
    }
}

void fontDrawStringCentered(BitmapFont& font, float x, float y, const char* text, float size, float r, float g,
                            float b) {
    // Cut to a whole pixel: centred on 100, a text 45 wide starts at 77 instead of 77.5. The width
    // includes the spacing after the last glyph.
    fontDrawString(font, std::trunc(x - fontTextWidthScaled(font, text, size) / 2.0f), y, text, size, r, g, b);
}

// Glyph widths 10 and 9, spaceWidth 8 and charSpacing 1 make "A B" 11 + 8 + 10 = 29 wide. Null
// text measures 0.
float fontTextWidth(const BitmapFont& font, const char* text) {
    float w = 0.0f;
    for (const char* p = text; p && *p; ++p)
        w += *p == SPACE ? font.spaceWidth : float(font.glyphs[fontGlyphIndex(font, uint8_t(*p))].width) + font.charSpacing;
    return w;
}

float fontTextWidthScaled(const BitmapFont& font, const char* text, float size) {
    float w = 0.0f;
    for (const char* p = text; p && *p; ++p)
        w += *p == SPACE ? size * font.spaceWidth
                         : float(font.glyphs[fontGlyphIndex(font, uint8_t(*p))].width) * size + size * font.charSpacing;
    return w;
}

void fontFreeTextures(BitmapFont& font) {
    if (!font.device) return;
    // Pages have consecutive numbers from firstTexture; with lastPage at -1 the loop does not run.
    for (int32_t p = 0; p <= font.lastPage; ++p) devTextureRelease(*font.device, font.firstTexture + p);
}

BitmapFont& currentFont() {
    return currentFontSlot >= 0 && currentFontSlot < SCRIPT_FONT_COUNT ? scriptFonts[currentFontSlot] : textFont;
}

float currentFontDrawChar(float x, float y, int32_t ch, float size, float r, float g, float b) {
    return fontDrawChar(currentFont(), x, y, ch, size, r, g, b);
}
float currentFontSpaceWidth() { return currentFont().spaceWidth; }
float currentFontCharSpacing() { return currentFont().charSpacing; }
