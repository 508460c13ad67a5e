/*
 * Connects the scene, the model loader and the player to the image codecs and fonts through
 * function pointers. The decode adapters turn an ImageRecord into a malloc'd pixel block with its
 * size, and report failure as a null block of size 0 by 0. The encode adapters go the other way:
 * they wrap the caller's pixels in a record without taking them over and return a malloc'd stream
 * with its length. guiInstall stores the adapters in the hook tables and registers the reset of
 * the GUI tables.
 */
#include "gui/gui_install.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/fonts/bitmap_font.h"
#include "gui/dialog_model.h"
#include "gui/fonts/startup_fonts.h"
#include "gui/images/environment_image.h"
#include "gui/images/j2k_codec.h"
#include "gui/images/normal_map.h"
#include "gui/images/png_codec.h"
#include "gui/images/tiled_j2k.h"
#include "gui/windowing.h"
#include "player/frame/frame_hooks.h"
#include "player/run/run_start.h"
#include "scene/objects/model_objects.h"
#include "scene/scene_image_hooks.h"

namespace {

// The scene takes RGBA: a grey record is widened with alpha 255 (grey sources take no alpha mode).
uint8_t* rgbaOf(ImageRecord& image, int32_t* width, int32_t* height, uint8_t* hasAlpha)
{
    // Consumes the record: the returned block is either the record's own or its widened
    // replacement, and the caller has to free it.
    if (image.pixels != nullptr && image.isGrey) {
        const size_t n = size_t(image.width) * size_t(image.height);
        auto* rgba = static_cast<uint8_t*>(std::malloc(n * 4));
        if (rgba != nullptr)
            for (size_t i = 0; i < n; ++i) {
                rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = image.pixels[i];
                rgba[i * 4 + 3] = 255;
            }
        // The grey block goes even when the wider one could not be allocated. The pixels are then
        // null and the size reads 0 by 0, so one-byte pixels never pass as four-byte ones.
        std::free(image.pixels);
        image.pixels = rgba;
    }
    *width = image.pixels ? image.width : 0;
    *height = image.pixels ? image.height : 0;
    *hasAlpha = image.pixels ? image.hasAlpha : 0;
    return image.pixels;
}

// A copy without image data gives null, so the slot keeps its stand-in rather than a blank image.
uint8_t* decodePngHook(const uint8_t* data, int32_t length, int32_t alphaMode, int32_t alphaValue, int32_t* width,
                       int32_t* height, uint8_t* hasAlpha)
{
    ImageRecord image;
    // Whatever a failed decode left in the record is dropped here, so that rgbaOf sees an empty
    // record and answers null.
    if (!pngDecodeMemory(data, length > 0 ? size_t(length) : 0, &image, alphaMode, alphaValue)) {
        std::free(image.pixels);
        image = ImageRecord{};
    }
    return rgbaOf(image, width, height, hasAlpha);
}

uint8_t* encodePngHook(const uint8_t* rgba, int32_t width, int32_t height, int32_t filter, int32_t* length)
{
    *length = 0;
    // The block is allocated at the bound, before the stream's real size is known; only its first
    // *length bytes hold the stream. A bound of 0 counts as a refusal.
    const size_t capacity = pngRgbaStreamBound(width, height);
    if (rgba == nullptr || capacity == 0)
        return nullptr;
    auto* out = static_cast<uint8_t*>(std::malloc(capacity));
    if (out == nullptr)
        return nullptr;
    ImageRecord image;
    // The record only borrows the caller's pixels, so no path here frees them.
    image.pixels = const_cast<uint8_t*>(rgba);
    image.width = width;
    image.height = height;
    imgEncodePngRgbaMemory(image, filter, out, capacity, length);
    if (*length == 0) {
        std::free(out);
        return nullptr;
    }
    return out;
}

uint8_t* loadModelPng(const char* path, int32_t* width, int32_t* height, uint8_t* hasAlpha)
{
    ImageRecord image;
    // Alpha mode 0 and value 255 are fixed here, while the texture hooks take theirs from the
    // caller.
    if (!pngLoadFile(path, &image, 0, 255)) {
        std::free(image.pixels);
        image = ImageRecord{};
    }
    return rgbaOf(image, width, height, hasAlpha);
}

// Texture copies go through the tiled decoders (a plain image decodes there too). Alpha mode 6 gives
// every pixel of an image without alpha the slot's alpha value.
uint8_t* decodeJ2kHook(const uint8_t* data, int32_t length, int32_t alphaMode, int32_t alphaValue, int32_t* width,
                       int32_t* height, uint8_t* hasAlpha)
{
    ImageRecord image;
    const size_t n = length > 0 ? size_t(length) : 0;
    if (alphaMode == 6)
        imgDecodeTiledJ2kFixedAlpha(data, n, &image, alphaMode, alphaValue);
    else
        imgDecodeTiledJ2k(data, n, &image, alphaMode);
    return rgbaOf(image, width, height, hasAlpha);
}

// Height maps are grey; a colour copy gives its red bytes.
uint8_t* decodeJ2kGrayHook(const uint8_t* data, int32_t length, int32_t* width, int32_t* height)
{
    ImageRecord image;
    imgDecodeTiledJ2k(data, length > 0 ? size_t(length) : 0, &image, 0);
    if (image.pixels != nullptr && !image.isGrey) {
        // Packed in place, which works because the write never overtakes the read: pixel 3 is read
        // from byte 12 and written to byte 3. The block keeps its four-byte size, but only the
        // first width * height bytes count afterwards.
        const size_t n = size_t(image.width) * size_t(image.height);
        for (size_t i = 0; i < n; ++i)
            image.pixels[i] = image.pixels[i * 4];
    }
    *width = image.pixels ? image.width : 0;
    *height = image.pixels ? image.height : 0;
    return image.pixels;
}

uint8_t* encodeJ2kHook(const uint8_t* texels, int32_t width, int32_t height, int32_t channels, int32_t compression,
                       int32_t* length)
{
    *length = 0;
    // One channel is encoded as grey, four as RGBA with alpha; no other layout is accepted.
    if (texels == nullptr || (channels != 1 && channels != 4))
        return nullptr;
    ImageRecord image;
    image.pixels = const_cast<uint8_t*>(texels);
    image.width = width;
    image.height = height;
    image.isGrey = channels == 1;
    image.hasAlpha = channels == 4;
    std::vector<uint8_t> bytes;
    // The length goes out as an int32_t, so a stream of 2 GiB or more is refused rather than given
    // a negative length.
    if (!j2kEncode(image, compression, bytes) || bytes.size() > 0x7FFFFFFF)
        return nullptr;
    // The vector ends with this call, so the stream moves to a block that the caller can keep.
    auto* out = static_cast<uint8_t*>(std::malloc(bytes.size()));
    if (out == nullptr)
        return nullptr;
    std::memcpy(out, bytes.data(), bytes.size());
    *length = int32_t(bytes.size());
    return out;
}

// The frame-rate text, in the text font.
void drawFrameRateText(const char* text, float x, float y, float size, float r, float g, float b) {
    fontDrawString(textFont, x, y, text, size, r, g, b);
}

int32_t textFontGlyphHeight() { return textFont.stripHeight; }

bool decodeEnvironmentImage(ImageRecord* out)
{
    // A grey result answers false although the record still holds its pixels.
    imgDecodeTiledJ2k(environmentImage, environmentImageSize, out, 0);
    return out->pixels != nullptr && !out->isGrey;
}

}  // namespace

void guiInstall()
{
    // These assignments only store addresses: no image is decoded until the owning layer calls
    // through its hook.
    sceneImageHooks.decodePng = decodePngHook;
    sceneImageHooks.encodePng = encodePngHook;
    sceneImageHooks.decodeJ2k = decodeJ2kHook;
    sceneImageHooks.decodeJ2kGray = decodeJ2kGrayHook;
    sceneImageHooks.encodeJ2k = encodeJ2kHook;
    sceneImageHooks.normalMapFromHeights = imgNormalMapFromHeights;
    modelPngLoad = loadModelPng;
    frameHooks.environmentImageDecode = decodeEnvironmentImage;
    frameHooks.fontsAttachDevice = fontsAttachDevice;
    frameHooks.textFontPrepare = textFontPrepare;
    frameHooks.textFontBuild = textFontBuild;
    frameHooks.glyphStripDecode = glyphStripDecode;
    frameHooks.interfaceFontBuild = interfaceFontBuild;
    frameHooks.fontDrawString = drawFrameRateText;
    frameHooks.fontGlyphHeight = textFontGlyphHeight;
    guiInstallProgressDisplays();
    // A run starts with empty GUI tables; a teardown already lets go of what the run made.
    runStartAddReset(guiTablesReset);
    runTeardownAddRelease(guiTablesReset);
}
