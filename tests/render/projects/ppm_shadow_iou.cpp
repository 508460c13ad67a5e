// Compares the shadow masks of two frames of the same view: a pixel is in a frame's mask when each
// channel is within TOL of the unlit colour R G B. Prints the masks' intersection over their union
// and exits 0 when it reaches MIN, 1 when not, 2 on bad input:
//   ppm_shadow_iou A.ppm B.ppm R G B TOL MIN

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "tool_args.h"

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

bool readPpm(const char* path, Image* image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> image->w >> image->h >> maxValue) || magic != "P6" || maxValue != 255) return false;
    if (image->w <= 0 || image->h <= 0 || image->w > 16384 || image->h > 16384) return false;
    in.get();
    image->rgb.resize(size_t(image->w) * size_t(image->h) * 3);
    return bool(in.read(reinterpret_cast<char*>(image->rgb.data()), std::streamsize(image->rgb.size())));
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("ppm_shadow_iou",
                  "usage: ppm_shadow_iou A.ppm B.ppm R G B TOL MIN\n"
                  "The pixels within TOL of (R, G, B) in each frame: status 0 when their intersection over union is\n"
                  "MIN or more, 1 when less.\n",
                  {});
    if (!args.read(argc, argv, 7, 7)) return args.status();
    Image a, b;
    if (!readPpm(args.file(0), &a) || !readPpm(args.file(1), &b) || a.w != b.w || a.h != b.h) {
        std::fprintf(stderr, "the frames cannot be read or differ in size\n");
        return 2;
    }
    const int want[3] = {std::atoi(args.file(2)), std::atoi(args.file(3)), std::atoi(args.file(4))};
    const int tolerance = std::atoi(args.file(5));
    auto masked = [&](const Image& m, size_t i) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(m.rgb[i * 3 + size_t(c)]) - want[c]) > tolerance) return false;
        return true;
    };
    size_t both = 0, either = 0;
    for (size_t i = 0; i < size_t(a.w) * size_t(a.h); ++i) {
        const bool x = masked(a, i), y = masked(b, i);
        both += x && y;
        either += x || y;
    }
    const double iou = either == 0 ? 0.0 : double(both) / double(either);
    std::printf("%zu shadowed pixels in either, IoU %.4f\n", either, iou);
    return iou >= std::atof(args.file(6)) ? 0 : 1;
}
