// Writes the lit frame pack (lit_frame_record.h) at lighting level 2 (or LEVEL), with a program text
// read from a file; --sun lights it by the sun in place of the light. Given a frame size W x H it
// then prints where two points of the slab's top lie on the frame seen from (0, -40, -40) looking at
// the origin (the camera the program sets): first one in the box's shadow, (-12, 0, 0) from the
// light or (-6, 0, 0) from the sun, then one outside it, (-12, 0, 16) or (-6, 0, 12):
//   lit_frame_pack [--sun] OUT.yub SCRIPT.txt [LEVEL [W H]]

#include "lit_frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

constexpr Vec3 EYE{0.0f, -40.0f, -40.0f};
constexpr Vec3 IN_SHADOW{-12.0f, 0.0f, 0.0f}, OUTSIDE{-12.0f, 0.0f, 16.0f};
constexpr Vec3 IN_SUN_SHADOW{-6.0f, 0.0f, 0.0f}, OUTSIDE_SUN{-6.0f, 0.0f, 12.0f};

}  // namespace

int main(int argc, char** argv) {
    const bool sun = argc > 1 && std::strcmp(argv[1], "--sun") == 0;
    if (sun) {
        --argc;
        ++argv;
    }
    if (argc != 3 && argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: lit_frame_pack [--sun] OUT.yub SCRIPT.txt [LEVEL [W H]]\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s cannot be read\n", argv[2]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const ScenePackRecord r = litFrameRecord(text.str(), argc >= 4 ? std::atoi(argv[3]) : 2, sun);
    std::string error;
    if (!scenePackWriteRecord(r, argv[1], litFrameSaveOptions(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (argc == 6) {
        const float w = float(std::atof(argv[4])), h = float(std::atof(argv[5]));
        framePackPrintPixel(EYE, sun ? IN_SUN_SHADOW : IN_SHADOW, w, h);
        framePackPrintPixel(EYE, sun ? OUTSIDE_SUN : OUTSIDE, w, h);
    }
    return 0;
}
