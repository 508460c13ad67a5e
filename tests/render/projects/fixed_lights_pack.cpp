// Writes the two packs of the fixed-lights run: the main pack, a per-pixel slab (80 x 1 x 80, top at
// y = 0, y pointing down) on a white texture in high-quality mode at lighting level 2 with the second
// ambient colour (0.5, 0.25, 0.75) and no light of its own, with a program text read from a file;
// and a secondary pack with three lights of range 12 hanging 4 above the slab at x = -24, 0 and 24,
// far enough apart that each lights only the slab beneath it. Given a frame size W x H it prints where
// the slab's top lies under each light on the frame seen from (0, -40, -40) looking at the origin
// (the camera the program sets), one point a line:
//   fixed_lights_pack MAIN.yub LIGHTS.yub SCRIPT.txt [W H]

#include "frame_pack_parts.h"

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
constexpr float LIGHT_X[3] = {-24.0f, 0.0f, 24.0f};

bool write(const ScenePackRecord& r, const char* path) {
    std::string error;
    ScenePackSaveOptions options;
    options.geometry = true;
    options.flags = SCENE_PACK_SAVE_NO_LIGHTMAPS;
    if (scenePackWriteRecord(r, path, options, &error)) return true;
    std::fprintf(stderr, "%s: %s\n", path, error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("fixed_lights_pack",
                  "usage: fixed_lights_pack MAIN.yub LIGHTS.yub SCRIPT.txt [W H]\n"
                  "Writes a pack of the script with a lit ground and a pack of its fixed lights; with W H, prints\n"
                  "where each light falls in a frame of that size.\n",
                  {});
    if (!args.read(argc, argv, 3, 5)) return args.status();
    if (args.files().size() == 4) return args.usageError("W needs H");
    std::string text;
    if (!toolReadText(args, args.file(2), &text)) return TOOL_REFUSED;
    ScenePackRecord main = scenePackProgramRecord(text);
    main.project.header.lightingLevel = 2;
    const float second[4] = {0.5f, 0.25f, 0.75f, 1.0f};
    std::copy(second, second + 4, main.sun.sceneColour2);
    main.worldObjects.resize(1);
    main.worldObjects[0].mesh = framePackCube("ground", 80, 1, {0, 0.5f, 0});
    main.geometry.push_back(framePackCube("", 80, 1, {0, 0.5f, 0}));  // its precalculated copy, which its buffer is built from
    main.geometryCount = 1;
    main.worldObjectLocked.assign(8192, 0);
    main.worldObjectLocked[0] = 1;  // lit per pixel, not light-mapped
    PackTexture white;
    white.slot = 0;
    white.width = white.height = 4;
    white.form = PackImageForm::Raw;
    white.data.assign(4 * 4 * 4, 255);
    main.textures.push_back(std::move(white));

    ScenePackRecord lights = scenePackProgramRecord("void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n");
    for (float x : LIGHT_X) {
        PackLight light;
        const float slot[8] = {x, -4.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.05f, 12.0f};  // colour, attenuation, range
        std::copy(slot, slot + 8, light.slot);
        lights.lights.push_back(light);
    }
    if (!write(main, args.file(0)) || !write(lights, args.file(1))) return 1;
    if (args.files().size() == 5) {
        const float w = float(std::atof(args.file(3))), h = float(std::atof(args.file(4)));
        for (float x : LIGHT_X) framePackPrintPixel(EYE, {x, 0.0f, 0.0f}, w, h);
    }
    return 0;
}
