// The thick-line built-ins: a 2D segment drawn as a filled band in screen pixels, in one colour
// with a half-width at each end, or textured with the selected 2D texture running along or across
// the band, batched or drawn at once on a band extended by the half-width at both ends. A line
// whose ends coincide has no direction and draws nothing.

#include "builtins/simulation/simulation_handlers.h"

#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/drawing/triangle_batch.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>

namespace {

using Args = ScriptVariable*;

struct Band {
    Vec2 a, b, c, d;  // a, b at the start (a on the +n side), c, d at the end (d on the +n side)
};

// The band of half-width r, extended by r at both ends when asked; false for coinciding ends.
bool bandOf(const Args a, bool extended, Band& band) {
    float x1 = a[0].floatValue, y1 = a[1].floatValue, x2 = a[2].floatValue, y2 = a[3].floatValue;
    const float r = a[4].floatValue;
    const float dx = x2 - x1, dy = y2 - y1, length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) return false;
    const float ux = dx / length, uy = dy / length, nx = -uy, ny = ux;
    if (extended) {
        x1 -= r * ux, y1 -= r * uy;
        x2 += r * ux, y2 += r * uy;
    }
    band = {{x1 + r * nx, y1 + r * ny}, {x1 - r * nx, y1 - r * ny}, {x2 - r * nx, y2 - r * ny}, {x2 + r * nx, y2 + r * ny}};
    return true;
}

bool sameEnds(const Args a) { return a[0].floatValue == a[2].floatValue && a[1].floatValue == a[3].floatValue; }

int32_t YUB_MSABI plain(Args a, int32_t*, const char*) {
    if (sameEnds(a)) return 0;
    const float r = a[4].floatValue;
    batchAddThickLine(a[0].floatValue, a[1].floatValue, a[2].floatValue, a[3].floatValue, r, r, a[5].floatValue,
                      a[6].floatValue, a[7].floatValue, a[8].floatValue);
    return 0;
}

int32_t YUB_MSABI twoWidths(Args a, int32_t*, const char*) {
    if (sameEnds(a)) return 0;
    batchAddThickLine(a[0].floatValue, a[1].floatValue, a[2].floatValue, a[3].floatValue, a[4].floatValue,
                      a[5].floatValue, a[6].floatValue, a[7].floatValue, a[8].floatValue, a[9].floatValue);
    return 0;
}

// Texture coordinates of the two triangles (a, c, d) and (a, b, c): along the band, or turned a
// quarter (across it).
struct Corners {
    Vec2 a, c, d, b;
};
constexpr Corners ALONG{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
constexpr Corners ACROSS{{0, 0}, {1, 1}, {0, 1}, {1, 0}};

template <bool Across, bool Extended>
int32_t YUB_MSABI textured(Args a, int32_t*, const char*) {
    Band band;
    if (!bandOf(a, Extended, band)) return 0;
    const Corners& t = Across ? ACROSS : ALONG;
    const float r = a[5].floatValue, g = a[6].floatValue, b = a[7].floatValue, al = a[8].floatValue;
    RenderDevice& device = drawDevice();
    renderState(device, 1, 0);
    renderState(device, 6, 1);
    if (Extended) {
        devTriangle2d(device, band.a.x, band.a.y, band.c.x, band.c.y, band.d.x, band.d.y, t.a.x, t.a.y, t.c.x, t.c.y,
                      t.d.x, t.d.y, r, g, b, al);
        devTriangle2d(device, band.a.x, band.a.y, band.b.x, band.b.y, band.c.x, band.c.y, t.a.x, t.a.y, t.b.x, t.b.y,
                      t.c.x, t.c.y, r, g, b, al);
    } else {
        batchCreateTriangleBuffer();
        batchAddTexturedTriangle(band.a, band.c, band.d, t.a, t.c, t.d, r, g, b, al);
        batchAddTexturedTriangle(band.a, band.b, band.c, t.a, t.b, t.c, r, g, b, al);
        batchFlushTriangles();
    }
    renderState(device, 6, 0);
    renderState(device, 1, 0);
    return 0;
}

const BuiltinIntRow patternThickLinesIntRows[] = {
    {"int drawLineStrength(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)", plain},
    {"int drawLineStrengthTwo(float x1,float y1,float x2,float y2,float R,float R2,float r,float g,float b,float a)",
     twoWidths},
    {"int drawLineStrengthTexture(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)",
     textured<false, false>},
    {"int drawLineStrengthTextureCW(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)",
     textured<true, false>},
    {"int drawLineStrengthTextureR(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)",
     textured<false, true>},
    {"int drawLineStrengthTextureRCW(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)",
     textured<true, true>},
};

}  // namespace

BuiltinRowList thickLineBuiltinRows() { return {patternThickLinesIntRows, int32_t(std::size(patternThickLinesIntRows)), nullptr, 0}; }
