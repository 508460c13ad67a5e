// Draws the toolkit's built-in pictures and writes them as the C++ source OUT.cpp: eight 16 x 16
// file-type icons (a sheet with a coloured band and a mark of its own shape), a 16 x 16 folder icon,
// a 96 x 96 on-screen key face and a 20 x 20 toolbar background. Simple shapes from fixed numbers, so
// every build makes the same bytes.

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tool_args.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

struct Picture {
    int32_t slot;
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;

    Picture(int32_t s, int32_t w, int32_t h) : slot(s), width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}
    void set(int32_t x, int32_t y, Rgba c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba c) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) set(x, y, c);
    }
};

constexpr Rgba OUTLINE{40, 40, 40, 255};
constexpr Rgba SHEET{240, 240, 240, 255};

// The mark inside a file icon, centred at (8, 10) in a 7 x 7 box.
void drawMark(Picture& p, int32_t shape, Rgba c) {
    for (int32_t y = 7; y < 14; ++y)
        for (int32_t x = 5; x < 12; ++x) {
            const int32_t dx = x - 8, dy = y - 10;
            bool on = false;
            switch (shape) {
            case 0: on = std::abs(dx) <= 2 && std::abs(dy) <= 2; break;                       // square
            case 1: on = dx * dx + dy * dy <= 9; break;                                        // disc
            case 2: on = dy >= -3 && std::abs(dx) <= (dy + 3) / 2; break;                      // triangle
            case 3: on = std::abs(dx) + std::abs(dy) <= 3; break;                              // diamond
            case 4: on = dx == 0 || dy == 0; break;                                            // cross
            case 5: on = (dy + 3) % 2 == 0; break;                                             // lines
            case 6: on = (dx + 3) % 2 == 0; break;                                             // columns
            default: on = dx * dx + dy * dy <= 9 && dx * dx + dy * dy >= 4; break;             // ring
            }
            if (on) p.set(x, y, c);
        }
}

Picture fileIcon(int32_t slot, int32_t shape, Rgba band) {
    Picture p(slot, 16, 16);
    p.fill(2, 0, 14, 16, OUTLINE);
    p.fill(3, 1, 13, 15, SHEET);
    p.fill(10, 0, 14, 4, Rgba{0, 0, 0, 0});  // the folded corner
    p.fill(10, 1, 11, 4, OUTLINE);
    p.fill(10, 3, 14, 4, OUTLINE);
    p.fill(3, 1, 10, 4, band);
    drawMark(p, shape, band);
    return p;
}

Picture folderIcon() {
    Picture p(969, 16, 16);
    const Rgba edge{150, 110, 20, 255};
    p.fill(1, 2, 7, 5, edge);
    p.fill(2, 3, 6, 5, Rgba{250, 210, 80, 255});
    p.fill(1, 4, 15, 14, edge);
    p.fill(2, 5, 14, 13, Rgba{240, 190, 50, 255});
    return p;
}

// A raised key: a rounded face lit from the top left, a dark rim.
Picture keyFace() {
    Picture p(960, 96, 96);
    for (int32_t y = 0; y < 96; ++y)
        for (int32_t x = 0; x < 96; ++x) {
            const int32_t cx = x < 12 ? 12 - x : (x > 83 ? x - 83 : 0);
            const int32_t cy = y < 12 ? 12 - y : (y > 83 ? y - 83 : 0);
            const int32_t d2 = cx * cx + cy * cy;
            if (d2 > 144) continue;
            const bool rim = d2 > 100 || x < 3 || y < 3 || x > 92 || y > 92;
            if (rim) {
                p.set(x, y, Rgba{30, 30, 30, 255});
                continue;
            }
            const int32_t shade = 200 - (x + y) * 60 / 190;
            const uint8_t v = uint8_t(shade);
            p.set(x, y, Rgba{v, v, uint8_t(std::min(255, shade + 10)), 255});
        }
    return p;
}

Picture toolbarBackground() {
    Picture p(959, 20, 20);
    for (int32_t y = 0; y < 20; ++y) {
        const uint8_t v = uint8_t(y == 0 ? 230 : (y == 19 ? 60 : 200 - y * 5));
        p.fill(0, y, 20, y + 1, Rgba{v, v, v, 255});
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("make_gui_pictures", "usage: make_gui_pictures OUT.cpp\n"
                  "Draws the toolkit's icons, key face and toolbar background and writes them as the C++ source OUT.cpp.\n",
                  {});
    if (!args.read(argc, argv, 1, 1)) return args.status();
    // Creation order: 968, the folder 969, 961 .. 967, the key face 960, the toolbar background 959.
    static const Rgba BANDS[8] = {{200, 40, 40, 255},  {40, 160, 40, 255},  {40, 80, 220, 255}, {220, 140, 20, 255},
                                  {150, 50, 190, 255}, {20, 170, 180, 255}, {120, 120, 120, 255}, {210, 60, 150, 255}};
    std::vector<Picture> pictures;
    pictures.push_back(fileIcon(968, 7, BANDS[7]));
    pictures.push_back(folderIcon());
    for (int32_t i = 0; i < 7; ++i) pictures.push_back(fileIcon(961 + i, i, BANDS[i]));
    pictures.push_back(keyFace());
    pictures.push_back(toolbarBackground());

    std::FILE* out = std::fopen(args.file(0), "w");
    if (out == nullptr)
        return args.refuse(std::string("\"") + args.file(0) + "\" cannot be written: " + std::strerror(errno));
    std::fprintf(out, "// Generated by tools/make_gui_pictures; do not edit.\n");
    std::fprintf(out, "#include \"gui/gui_pictures.h\"\n\nnamespace {\n");
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::fprintf(out, "const uint8_t picture%zu[] = {", i);
        const std::vector<uint8_t>& bytes = pictures[i].pixels;
        for (size_t b = 0; b < bytes.size(); ++b) std::fprintf(out, "%s%u,", b % 24 == 0 ? "\n" : "", bytes[b]);
        std::fprintf(out, "};\n");
    }
    std::fprintf(out, "}  // namespace\n\nconst GuiPicture guiPictures[GUI_PICTURE_COUNT] = {\n");
    for (size_t i = 0; i < pictures.size(); ++i)
        std::fprintf(out, "    {%d, %d, %d, picture%zu},\n", pictures[i].slot, pictures[i].width, pictures[i].height, i);
    std::fprintf(out, "};\n");
    if (std::fclose(out) != 0)
        return args.refuse(std::string("\"") + args.file(0) + "\" could not be written whole");
    return TOOL_OK;
}
