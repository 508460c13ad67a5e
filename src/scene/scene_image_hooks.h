#pragma once

// The image codecs the texture slots decode and encode with. They belong to the image library, which
// is built after the scene; each entry answers "no image" until filled. Every buffer returned is
// malloc'd and the caller's.

#include <cstdint>

struct SceneImageHooks {
    // RGBA of a PNG or JPEG 2000 copy; for an image without alpha each alpha byte is alphaValue
    // (alpha mode 6) and hasAlpha is 0. Null when the copy does not decode.
    uint8_t* (*decodePng)(const uint8_t* data, int32_t length, int32_t alphaMode, int32_t alphaValue, int32_t* width,
                          int32_t* height, uint8_t* hasAlpha) = nullptr;
    uint8_t* (*decodeJ2k)(const uint8_t* data, int32_t length, int32_t alphaMode, int32_t alphaValue, int32_t* width,
                          int32_t* height, uint8_t* hasAlpha) = nullptr;
    // One byte per texel of a JPEG 2000 height map.
    uint8_t* (*decodeJ2kGray)(const uint8_t* data, int32_t length, int32_t* width, int32_t* height) = nullptr;
    // A PNG of RGBA pixels with the given row filter; its byte count in length.
    uint8_t* (*encodePng)(const uint8_t* rgba, int32_t width, int32_t height, int32_t filter, int32_t* length) = nullptr;
    // A JPEG 2000 code stream of channels (4 RGBA or 1 grey) bytes per texel at the compression
    // setting (10 best, 50 and 35 the defaults); its byte count in length.
    uint8_t* (*encodeJ2k)(const uint8_t* texels, int32_t width, int32_t height, int32_t channels, int32_t compression,
                          int32_t* length) = nullptr;
    // The RGBA normal map of a height map.
    uint8_t* (*normalMapFromHeights)(const uint8_t* heights, int32_t width, int32_t height) = nullptr;
};

extern SceneImageHooks sceneImageHooks;
