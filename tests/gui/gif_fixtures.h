#pragma once

// GIF files written with giflib's encoder: a four-colour global map (0 black, 1 red, 2 green, 3 blue)
// and frames with their graphics control blocks.

#include <gif_lib.h>

#include <cstdint>
#include <vector>

#include "png_fixtures.h"

struct GifFrameSpec {
    int left = 0, top = 0, width = 1, height = 1;
    std::vector<uint8_t> indices;  // width x height, rows top to bottom
    int delay = 0;
    int transparent = NO_TRANSPARENT_COLOR;
    int disposal = DISPOSAL_UNSPECIFIED;
    bool interlace = false;
};

inline int gifWriteBytes(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// colours: the global map (4 entries), the four above when empty.
inline Bytes makeGif(int screenW, int screenH, const std::vector<GifFrameSpec>& frames,
                     const std::vector<GifColorType>& colours = {})
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWriteBytes, &error);
    if (gif == nullptr)
        return {};
    const GifColorType standard[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours.size() == 4 ? colours.data() : standard);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, screenW, screenH, 2, 0, map);
    for (const GifFrameSpec& f : frames) {
        GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr);
        // Interlaced frames are stored in pass order: rows 0, 8, ...; 4, 12, ...; 2, 6, ...; 1, 3, ...
        static const int passStart[4] = {0, 4, 2, 1}, passStep[4] = {8, 8, 4, 2};
        std::vector<int> rows;
        if (f.interlace) {
            for (int pass = 0; pass < 4; ++pass)
                for (int y = passStart[pass]; y < f.height; y += passStep[pass])
                    rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                rows.push_back(y);
        }
        std::vector<GifPixelType> line(size_t(f.width));
        for (int y : rows) {
            for (int x = 0; x < f.width; ++x)
                line[size_t(x)] = f.indices[size_t(y) * size_t(f.width) + size_t(x)];
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// A frame covering w x h at (left, top) with one index everywhere.
inline GifFrameSpec solidFrame(int left, int top, int w, int h, uint8_t index, int delay = 0)
{
    GifFrameSpec f;
    f.left = left;
    f.top = top;
    f.width = w;
    f.height = h;
    f.indices.assign(size_t(w) * size_t(h), index);
    f.delay = delay;
    return f;
}
