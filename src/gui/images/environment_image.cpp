/*
 * Decodes an environment image from a file or from memory and makes a darkened copy of it. Both
 * loaders only fill an ImageRecord and leave the rest to finish, which widens grey to RGBA,
 * publishes environmentImageRecord and builds the cubed copy. The published record shares its
 * pixels with *decoded, so it must not be read through once the caller has freed that block.
 */
#include "gui/images/environment_image.h"

#include <cstdlib>
#include <cstring>

#include "foundation/streams/file_path.h"
#include "gui/images/image_by_name.h"
#include "gui/images/png_codec.h"
#include "gui/images/tiled_j2k.h"

ImageRecord environmentImageRecord;

namespace {

// Grey images are widened to RGBA first: the textures 1100 and 1101 take four bytes a pixel.
void widenGrey(ImageRecord& image)
{
    if (image.pixels == nullptr || !image.isGrey)
        return;
    const size_t n = size_t(image.width) * size_t(image.height);
    auto* rgba = static_cast<uint8_t*>(std::malloc(n * 4));
    if (rgba != nullptr)
        for (size_t i = 0; i < n; ++i) {
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = image.pixels[i];
            rgba[i * 4 + 3] = 255;
        }
    std::free(image.pixels);
    image.pixels = rgba;
    image.isGrey = 0;
}

bool finish(ImageRecord& image, uint8_t** decoded, uint8_t** cubed)
{
    *decoded = *cubed = nullptr;
    widenGrey(image);
    // A failed load also comes through here and publishes an empty record, so no earlier image
    // stays behind in it.
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
        std::free(image.pixels);
        image = ImageRecord{};
    }
    environmentImageRecord = image;
    if (image.pixels == nullptr)
        return false;
    const size_t bytes = size_t(image.width) * size_t(image.height) * 4;
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes));
    // Without memory for the copy, *cubed stays null and the load still succeeds.
    if (copy != nullptr)
        for (size_t i = 0; i < bytes; i += 4) {
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t c = image.pixels[i + k];
                // Cubing darkens the middle far more than the top: 128 becomes 32, 255 becomes
                // 253.
                copy[i + k] = uint8_t((c * c * c) >> 16);
            }
            copy[i + 3] = 255;
        }
    *decoded = image.pixels;
    *cubed = copy;
    return true;
}

}  // namespace

bool envImageLoadFile(const char* name, uint8_t** decoded, uint8_t** cubed)
{
    ImageRecord image;
    if (name != nullptr)
        imageLoadByBaseName(name, &image, 0);
    return finish(image, decoded, cubed);
}

bool envImageLoadMemory(const char* name, uint8_t** decoded, uint8_t** cubed, const uint8_t* data, size_t length)
{
    ImageRecord image;
    if (name != nullptr && data != nullptr) {
        // The extension comes back in capitals, so "sky.png" and "sky.PNG" decode alike.
        const char* ext = fileExtensionUpper(name);
        if (std::strcmp(ext, "JP2") == 0 || std::strcmp(ext, "J2K") == 0)
            imgDecodeTiledJ2kFixedAlpha(data, length, &image, 0, 255);
        else if (std::strcmp(ext, "PNG") == 0)
            imgDecodePngAlpha(data, length, &image, 0, 255);
    }
    return finish(image, decoded, cubed);
}
