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
#include "tool_args.h"

namespace {

constexpr Vec3 EYE{0.0f, -40.0f, -40.0f};
constexpr Vec3 IN_SHADOW{-12.0f, 0.0f, 0.0f}, OUTSIDE{-12.0f, 0.0f, 16.0f};
constexpr Vec3 IN_SUN_SHADOW{-6.0f, 0.0f, 0.0f}, OUTSIDE_SUN{-6.0f, 0.0f, 12.0f};

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("lit_frame_pack",
                  "usage: lit_frame_pack [--sun] OUT.yub SCRIPT.txt [LEVEL [W H]]\n"
                  "Writes a pack of the script with a lit ground and a caster at lighting level LEVEL (2), lit by\n"
                  "the sun with --sun; with W H, prints where the shadow and the lit ground fall in such a frame.\n",
                  {{"--sun", 0}});
    if (!args.read(argc, argv, 2, 5)) return args.status();
    if (args.files().size() == 4) return args.usageError("W needs H");
    const bool sun = args.has("--sun");
    const int files = int(args.files().size());
    std::string text;
    if (!toolReadText(args, args.file(1), &text)) return TOOL_REFUSED;
    const ScenePackRecord r = litFrameRecord(text, files >= 3 ? std::atoi(args.file(2)) : 2, sun);
    std::string error;
    if (!scenePackWriteRecord(r, args.file(0), litFrameSaveOptions(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (files == 5) {
        const float w = float(std::atof(args.file(3))), h = float(std::atof(args.file(4)));
        framePackPrintPixel(EYE, sun ? IN_SUN_SHADOW : IN_SHADOW, w, h);
        framePackPrintPixel(EYE, sun ? OUTSIDE_SUN : OUTSIDE, w, h);
    }
    return 0;
}
