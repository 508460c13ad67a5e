#pragma once

// The toolkit's built-in pictures, drawn at build time (tools/make_gui_pictures): RGBA rows top to
// bottom, in the order the windowing set-up creates their textures.

#include <cstdint>

struct GuiPicture {
    int32_t slot;
    int32_t width;
    int32_t height;
    const uint8_t* rgba;
};

inline constexpr int32_t GUI_PICTURE_COUNT = 11;
// 968, the folder 969, 961 .. 967, the key face 960, the toolbar background 959.
extern const GuiPicture guiPictures[GUI_PICTURE_COUNT];
