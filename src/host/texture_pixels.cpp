/*
 * Serves script calls that read or change single bytes of a texture plane held in memory.
 * accessTexturePixels checks the arguments, gets a view of the plane through the scene's hook,
 * requests the upload and passes the argument array to the helper for the kind of call. The
 * helpers check coordinates and channels themselves, since byteAt checks nothing. Calls give -1
 * until the scene has filled texturePixelHooks, and script expressions arrive here once
 * installTexturePixelAccess has set the evaluator's hook.
 */
#include "host/texture_pixels.h"

#include <algorithm>

#include "script/run/tree_eval.h"
#include "script/script_records.h"

TexturePixelHooks texturePixelHooks;

namespace {

constexpr int32_t COLOUR_BYTES = 4;

bool planeInUse(int32_t slot, int32_t plane, TexturePlaneView* view)
{
    if (slot < 0 || slot >= TEXTURE_PIXEL_SLOTS || texturePixelHooks.plane == nullptr) {
        // The view is cleared after this check, so a hook that answers true without filling it
        // still counts as not in use.
        return false;
    }
    *view = {};
    return texturePixelHooks.plane(slot, plane, view) && view->pixels != nullptr && view->width > 0 &&
           view->height > 0;
}

bool inside(const TexturePlaneView& view, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < view.width && y < view.height;
}

// Byte of channel `channel` of pixel (x, y); the caller checked both.
uint8_t* byteAt(const TexturePlaneView& view, int32_t plane, int32_t x, int32_t y, int32_t channel)
{
    // Widened to 64 bits before multiplying. With width 256, pixel (3, 2) is number 515, and its
    // colour channel 2 is byte 2062.
    const int64_t pixel = int64_t(y) * view.width + x;
    return plane == TEXTURE_PLANE_COLOUR ? view.pixels + pixel * COLOUR_BYTES + channel : view.pixels + pixel;
}

struct Rect {
    int32_t x0, y0, x1, y1;
};

// A reversed or wholly outside rectangle comes back with x1 <= x0 or y1 <= y0, so the callers'
// loops simply do not run.
Rect clipped(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, int32_t height)
{
    return {std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
}

// The operands are promoted to int, so 200 + 100 is 300 before narrowing: operation 1 stores 44,
// operation 2 stores 255. Operation 3 turns 255 with 255 into 254.
uint8_t combined(uint8_t d, uint8_t s, int32_t operation)
{
    switch (operation) {
    case 0: return s;
    case 1: return uint8_t(d + s);
    case 2:
    case 5: return uint8_t(std::min(255, d + s));
    case 3: return uint8_t((d * s) >> 8);
    case 4: return uint8_t(std::max(0, d - s));
    default: return d;
    }
}

int32_t peek(const TexturePlaneView& view, int32_t plane, const int32_t* a)
{
    const int32_t channel = plane == TEXTURE_PLANE_COLOUR ? a[3] : 0;
    if (!inside(view, a[1], a[2]) || channel < 0 || channel >= COLOUR_BYTES) {
        return -1;
    }
    return *byteAt(view, plane, a[1], a[2], channel);
}

void poke(const TexturePlaneView& view, int32_t plane, const int32_t* a)
{
    const int32_t channel = plane == TEXTURE_PLANE_COLOUR ? a[3] : 0;
    // The bump plane has no channel argument, so its value sits one place earlier.
    const int32_t value = plane == TEXTURE_PLANE_COLOUR ? a[4] : a[3];
    if (inside(view, a[1], a[2]) && channel >= 0 && channel < COLOUR_BYTES) {
        *byteAt(view, plane, a[1], a[2], channel) = uint8_t(value);
    }
}

void fill(const TexturePlaneView& view, int32_t plane, const int32_t* a)
{
    const int32_t channel = plane == TEXTURE_PLANE_COLOUR ? a[5] : 0;
    const auto value = uint8_t(plane == TEXTURE_PLANE_COLOUR ? a[6] : a[5]);
    if (channel < 0 || channel >= COLOUR_BYTES) {
        return;
    }
    const Rect r = clipped(a[1], a[2], a[3], a[4], view.width, view.height);
    for (int32_t x = r.x0; x < r.x1; ++x) {
        for (int32_t y = r.y0; y < r.y1; ++y) {
            *byteAt(view, plane, x, y, channel) = value;
        }
    }
}

void blit(const TexturePlaneView& view, int32_t plane, const int32_t* a)
{
    const int32_t operation = a[6];
    TexturePlaneView source;
    if (operation < 0 || operation > 5 || !planeInUse(a[5], plane, &source)) {
        return;
    }
    // Both planes share the coordinates but may differ in size; byteAt applies each view's own
    // width.
    const Rect r = clipped(a[1], a[2], a[3], a[4], std::min(view.width, source.width),
                           std::min(view.height, source.height));
    const int32_t channels = plane == TEXTURE_PLANE_COLOUR ? COLOUR_BYTES : 1;
    // Operation 5 means two things: 10 and 20 give 246 on the colour plane, but 30 on the bump
    // plane.
    const bool wrapSubtract = plane == TEXTURE_PLANE_COLOUR && operation == 5;
    for (int32_t x = r.x0; x < r.x1; ++x) {
        for (int32_t y = r.y0; y < r.y1; ++y) {
            for (int32_t c = 0; c < channels; ++c) {
                uint8_t* d = byteAt(view, plane, x, y, c);
                const uint8_t s = *byteAt(source, plane, x, y, c);
                *d = wrapSubtract ? uint8_t(*d - s) : combined(*d, s, operation);
            }
        }
    }
}

}  // namespace

int32_t accessTexturePixels(ScriptVariable* value, const int32_t* a, int32_t kind)
{
    if (value == nullptr || a == nullptr) {
        return -1;
    }
    const int32_t slot = value->intInit;
    const int32_t plane = a[0];
    TexturePlaneView view;
    if ((plane != TEXTURE_PLANE_COLOUR && plane != TEXTURE_PLANE_BUMP) || !planeInUse(slot, plane, &view)) {
        return -1;
    }
    // Requested before the pixels change, which works because the upload waits until the end of
    // the frame.
    if (texturePixelHooks.requestUpload != nullptr) {
        texturePixelHooks.requestUpload(slot, plane);
    }
    switch (kind) {
    case TEXTURE_PIXEL_PEEK: return peek(view, plane, a);
    case TEXTURE_PIXEL_POKE: poke(view, plane, a); break;
    case TEXTURE_PIXEL_SET: fill(view, plane, a); break;
    case TEXTURE_PIXEL_BLT: blit(view, plane, a); break;
    default: break;
    }
    return -1;
}

void installTexturePixelAccess() { treePixelHook = accessTexturePixels; }
