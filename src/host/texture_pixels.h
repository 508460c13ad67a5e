#pragma once

// Reading and changing the pixels of the scene's texture slots from script expressions: the Peek,
// Poke, Set and Blt member calls of a `pixel` value, whose intInit holds the bound slot (Load).
// Each slot has a colour plane (4 bytes per pixel) and a bump plane (1 byte per pixel); rows
// follow each other without gaps.

#include <cstdint>

struct ScriptVariable;

inline constexpr int32_t TEXTURE_PIXEL_SLOTS = 448;
inline constexpr int32_t TEXTURE_PLANE_COLOUR = 0;
inline constexpr int32_t TEXTURE_PLANE_BUMP = 1;

enum TexturePixelKind : int32_t {
    TEXTURE_PIXEL_PEEK = 1,
    TEXTURE_PIXEL_POKE = 2,
    TEXTURE_PIXEL_SET = 3,
    TEXTURE_PIXEL_BLT = 4,
};

// One plane of a slot: width x height pixels of 4 (colour) or 1 (bump) bytes.
struct TexturePlaneView {
    uint8_t* pixels;
    int32_t width;
    int32_t height;
};

// Filled by the scene, which owns the slots. While `plane` is null no slot is in use.
struct TexturePixelHooks {
    // The plane of slot `slot` of the current scene; false when that plane is not in use.
    bool (*plane)(int32_t slot, int32_t plane, TexturePlaneView* view) = nullptr;
    // Asks for the plane to be uploaded to the device at the end of the frame.
    void (*requestUpload)(int32_t slot, int32_t plane) = nullptr;
};
extern TexturePixelHooks texturePixelHooks;

// One member call: `a` holds its seven int arguments (a missing one is 0), a[0] the plane.
//   Peek (0, x, y, channel) / (1, x, y): the byte, 0 to 255.
//   Poke (0, x, y, channel, value) / (1, x, y, value): stores the value's low 8 bits.
//   Set  (0, x0, y0, x1, y1, channel, value) / (1, x0, y0, x1, y1, value): fills the half-open
//        rectangle, clipped to the plane.
//   Blt  (plane, x0, y0, x1, y1, source slot, operation): combines each byte d of the rectangle
//        (clipped to both planes) with the byte s at the same place of the source slot's plane:
//        0 d = s, 1 (d + s) mod 256, 2 and 5 min(255, d + s), 3 d x s / 256, 4 max(0, d - s);
//        on the colour plane 0 to 4 combine all four channels, 5 is (d - s) mod 256 per channel.
//        Other operations change nothing.
// A slot outside 0 to 447, a plane other than 0 and 1, or a plane not in use: -1 and nothing
// else. Otherwise the plane is flagged for upload, also for a Peek. Peek returns -1 for a
// coordinate or channel outside the plane; everything else returns -1 and writes nothing outside
// the plane (a bad channel or source slot writes nothing).
int32_t accessTexturePixels(ScriptVariable* value, const int32_t* a, int32_t kind);

// Points the script language's pixel member calls at accessTexturePixels.
void installTexturePixelAccess();
