// The GIF frame built-ins: animations decoded whole into 32 slots, frame numbers from a time by the
// animation's own delays, frames fitted to a texture or bump slot of the texture scene or warped into
// a quadrilateral of one; and two rows on slots and the scene besides (frameClear, SetFrame). GIF
// slots (0 .. 31), texture and bump slots (0 .. 447, a size above 0) are checked; a negative frame
// number and a NaN time or alpha are refused.

#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/frame_rows.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/textures/texture_scene.h"

#include "foundation/streams/file_note.h"
#include "gui/images/frame_video.h"
#include "gui/images/image_file.h"
#include "gui/images/gif_codec.h"
#include "gui/images/quad_warp.h"
#include "render/passes/frame_visibility.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

using Args = ScriptVariable*;

// A number outside the range and a free slot both give null, so the callers below need one null
// test for both.
GifAnimation* gifAt(int32_t nv) { return nv >= 0 && nv < GIF_SLOTS ? gifSlots[nv] : nullptr; }

// The view borrows the animation's pixels without copying them, so it must not be freed and must
// not outlive the animation. Callers check 0 <= n < frameCount first, as nothing is checked here.
ImageRecord frameView(const GifAnimation& gif, int32_t n) {
    ImageRecord r;
    r.pixels = gif.frames[n];
    r.width = int32_t(gif.width);
    r.height = gif.height;
    r.hasAlpha = 1;
    return r;
}

// Returns the frame count, or -1. An occupied slot is refused rather than replaced, so a script
// has to call freeGIF before it loads another animation into the same slot.
int32_t YUB_MSABI loadGIF(Args a, int32_t*, const char*) {
    const int32_t nv = a[0].intValue;
    if (nv < 0 || nv >= GIF_SLOTS || gifSlots[nv] != nullptr) return -1;
    const char* name = scriptTextOf(a[1]);
    std::vector<uint8_t> bytes;
    if (name == nullptr) return -1;
    if (!frameFileBytes(name, bytes)) {
        noteUnreadableFile("loadGIF", name, "no such file, or it cannot be read");
        return -1;
    }
    GifAnimation* gif = imgDecodeGif(bytes.data(), bytes.size());
    if (gif == nullptr || gif->frameCount <= 0) {
        noteUnreadableFile("loadGIF", name, gif == nullptr ? imageRefusal() : std::string("holds no frame"));
        gifAnimationFree(gif);
        return -1;
    }
    // Filled before the slot is set, so the table is ready by the time a frame built-in finds this
    // animation.
    lerpProductTableFill();
    gifSlots[nv] = gif;
    return gif->frameCount;
}

// Turns a time into a frame number by summing the delays until the sum passes the time within the
// current round. With delays 5 and 10 and a totalDelay of 15, time 6 gives t = 99.9996 and a
// period of 150; the sums are 50 and 150, so frame 1 is returned.
int32_t YUB_MSABI numframeGIF(Args a, int32_t*, const char*) {
    const GifAnimation* gif = gifAt(a[0].intValue);
    const float time = a[1].floatValue;
    if (gif == nullptr || std::isnan(time)) return -1;
    const float t = time * 16.6666f;
    const float period = float(gif->totalDelay) * 10.0f;
    // Written as a negated comparison so that a zero period never reaches fmod. An infinite t has
    // no remainder either; both cases give frame 0.
    if (!(period > 0.0f) || std::isinf(t)) return 0;
    // The remainder keeps the sign of t, so a negative time lies below the first positive sum and
    // also ends at frame 0.
    const float r = std::fmod(t, period);
    float s = 0.0f;
    for (int32_t i = 0; i < gif->frameCount && i < GIF_MAX_FRAMES; ++i) {
        // The running sum is cut to whole numbers at each step. A frame with delay 0 does not
        // raise it, so for a time of 0 or more that frame is passed over.
        s = float(int32_t(float(gif->delays[i]) * 10.0f + s));
        if (r < s) return i;
    }
    return 0;
}

// How frameGIF fills the fourth byte of each pixel: 255, the brightness of the pixel, or the
// script's alpha argument.
enum class Alpha { Opaque, Dark, Given };

// One body for three built-ins. Only the Given form has a fourth argument, so a[3] is read in that
// mode alone. Returns the frame's delay as stored in the animation, 0 when the number is past the
// last frame or resampling fails, and -1 for refused arguments.
template <Alpha Mode>
int32_t YUB_MSABI frameGIF(Args a, int32_t*, const char*) {
    const GifAnimation* gif = gifAt(a[0].intValue);
    const int32_t ntex = a[1].intValue, n = a[2].intValue;
    const float alpha = Mode == Alpha::Given ? a[3].floatValue : 1.0f;
    SceneContext* scene = textureSceneNow();
    TextureSlot* slot = frameTextureSlot(scene, ntex);
    if (gif == nullptr || slot == nullptr || n < 0 || std::isnan(alpha)) return -1;
    const int32_t w = slot->width, h = slot->height;
    const size_t bytes = size_t(w) * size_t(h) * 4;
    // Has to come before the pixels are written or freed below: a worker still decoding into this
    // slot would otherwise write into a released buffer.
    frameSlotWorkersWait(scene, ntex);
    // A number past the last frame is no error: the texture turns solid white and is uploaded.
    if (n >= gif->frameCount) {
        if (uint8_t* pixels = frameSlotPixels(*slot)) {
            std::memset(pixels, 255, bytes);
            frameRaiseRequest(scene, ntex, false);
        }
        return 0;
    }
    uint8_t* fitted = imgResampleFrame(frameView(*gif, n), w, h);
    if (fitted == nullptr) return 0;
    // The clamp keeps the product within a byte: alpha 0.5 gives 127, and 3.0 gives 255.
    const uint8_t given = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    for (size_t i = 0; i < bytes; i += 4) {
        const uint8_t* c = fitted + i;
        // In Dark mode dark pixels become transparent. Bytes (100, 200, 50) give 120 + 30 + 5 =
        // 155; the weights add up to 1, so white stays at 255.
        fitted[i + 3] = Mode == Alpha::Opaque ? 255
                        : Mode == Alpha::Dark ? uint8_t(0.6f * float(c[1]) + 0.3f * float(c[0]) + 0.1f * float(c[2]))
                                              : given;
    }
    // The slot takes over the resampled buffer, which is why fitted is not freed here. The old
    // pixels go only after resampling has succeeded, so a failure leaves the previous picture in
    // place.
    std::free(slot->pixels);
    slot->pixels = fitted;
    frameRaiseRequest(scene, ntex, false);
    return gif->delays[n];
}

// Same course as frameGIF, but a bump slot holds one byte a pixel, so its buffer is sized by width
// times height without the factor 4.
int32_t YUB_MSABI frameGIFBump(Args a, int32_t*, const char*) {
    const GifAnimation* gif = gifAt(a[0].intValue);
    const int32_t ntex = a[1].intValue, n = a[2].intValue;
    SceneContext* scene = textureSceneNow();
    TextureSlot* bump = frameBumpSlot(scene, ntex);
    if (gif == nullptr || bump == nullptr || n < 0) return -1;
    const size_t count = size_t(bump->width) * size_t(bump->height);
    if (n >= gif->frameCount) {
        if (bump->pixels == nullptr) bump->pixels = static_cast<uint8_t*>(std::malloc(count));
        if (bump->pixels != nullptr) {
            std::memset(bump->pixels, 255, count);
            frameRaiseRequest(scene, ntex, true);
        }
        return 0;
    }
    uint8_t* fitted = imgResampleFrame(frameView(*gif, n), bump->width, bump->height);
    if (fitted == nullptr) return 0;
    // The grey is written over the colour it comes from, one byte a pixel.
    for (size_t i = 0; i < count; ++i) {
        // Working in place relies on going upwards: pixel i is read from byte i * 4 on and written
        // to byte i, so no unread colour is overwritten. Bytes (200, 100, 50) give (50 + 600 +
        // 600) / 10 = 125.
        const uint8_t* c = fitted + i * 4;
        fitted[i] = uint8_t((c[2] + 6 * c[1] + 3 * c[0]) / 10);
    }
    std::free(bump->pixels);
    bump->pixels = fitted;
    frameRaiseRequest(scene, ntex, true);
    return gif->delays[n];
}

// Draws the frame into the slot's own buffer instead of replacing it. Arguments a[3] to a[6] are
// the corners and a[7] is the dark switch, which counts as on only when it is exactly 1.
template <bool Fractions>
int32_t YUB_MSABI frameGIFMap(Args a, int32_t*, const char*) {
    const GifAnimation* gif = gifAt(a[0].intValue);
    const int32_t ntex = a[1].intValue, n = a[2].intValue;
    SceneContext* scene = textureSceneNow();
    TextureSlot* slot = frameTextureSlot(scene, ntex);
    if (gif == nullptr || slot == nullptr || n < 0) return -1;
    int32_t xy[8];
    if (!frameCorners(a + 3, Fractions, slot->width, slot->height, xy)) return -1;
    // Unlike frameGIF, a number past the last frame leaves the texture as it is and requests no
    // upload.
    if (n >= gif->frameCount) return 0;
    frameSlotWorkersWait(scene, ntex);
    uint8_t* pixels = frameSlotPixels(*slot);
    if (pixels == nullptr) return 0;
    imgWarpToQuad(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], xy[6], xy[7], pixels, slot->width, slot->height,
                  frameView(*gif, n), a[7].intValue == 1);
    frameRaiseRequest(scene, ntex, false);
    return gif->delays[n];
}

int32_t YUB_MSABI freeGIF(Args a, int32_t*, const char*) {
    const int32_t nv = a[0].intValue;
    if (nv < 0 || nv >= GIF_SLOTS) return -1;
    gifAnimationFree(gifSlots[nv]);
    gifSlots[nv] = nullptr;
    return 0;
}

// The loop variable is a reference to the pointer, so setting it to null empties the slot itself
// and no freed animation stays reachable.
int32_t YUB_MSABI freeAllGIFs(Args, int32_t*, const char*) {
    for (GifAnimation*& gif : gifSlots) {
        gifAnimationFree(gif);
        gif = nullptr;
    }
    return 0;
}

// Sets all four bytes of each pixel to 0, alpha included, after waiting for workers that could
// still write to the slot.
int32_t YUB_MSABI frameClear(Args a, int32_t*, const char*) {
    const int32_t ntex = a[0].intValue;
    SceneContext* scene = textureSceneNow();
    TextureSlot* slot = frameTextureSlot(scene, ntex);
    if (slot == nullptr) return -1;
    frameSlotWorkersWait(scene, ntex);
    if (uint8_t* pixels = frameSlotPixels(*slot)) std::memset(pixels, 0, size_t(slot->width) * size_t(slot->height) * 4);
    return 0;
}

// Works on currentScene, not on the scene textureSceneNow gives to the other built-ins here.
int32_t YUB_MSABI SetFrame(Args, int32_t*, const char*) {
    renderUpdateVisibility(currentScene);
    return 0;
}

// Each text declares the parameters in the order in which its handler indexes a[], so a changed
// parameter list needs the matching change in the handler.
const BuiltinIntRow gifFrameIntRows[] = {
    {"int loadGIF(int nv,char *fname)", loadGIF},
    {"int numframeGIF(int nv,float time)", numframeGIF},
    {"int frameGIF(int nv,int ntex,int n)", frameGIF<Alpha::Opaque>},
    {"int frameAlphaDarkGIF(int nv,int ntex,int n)", frameGIF<Alpha::Dark>},
    {"int frameGIFAlpha(int nv,int ntex,int n,float alpha)", frameGIF<Alpha::Given>},
    {"int frameGIFBump(int nv,int ntex,int n)", frameGIFBump},
    {"int frameGIFMap(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4,int dark)", frameGIFMap<false>},
    {"int frameGIFMapFloats(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4,int dark)", frameGIFMap<true>},
    {"int freeGIF(int nv)", freeGIF},
    {"int freeAllGIFs()", freeAllGIFs},
    {"int frameClear(int ntex)", frameClear},
    {"int SetFrame()", SetFrame},
};

}  // namespace

BuiltinRowList gifFrameBuiltinRows() { return {gifFrameIntRows, int32_t(std::size(gifFrameIntRows)), nullptr, 0}; }
