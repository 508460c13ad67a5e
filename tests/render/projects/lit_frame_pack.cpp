// Writes the lit frame pack: precalculated geometry (so the load puts the scene in high-quality mode
// and the frame is drawn by the lighting-level render), lighting level 2 (or LEVEL), the second ambient colour
// (0.5, 0.25, 0.75), which per-pixel objects are drawn in without lights, a per-pixel world object on
// a raw white texture (an 80 x 1 x 80 slab whose top is y = 0, y pointing down, with a thin pole in a
// far corner), an 8 x 8 x 8 box as
// added object 0 standing on it at the origin, and one shadow-casting light above and beside the box,
// at (16, -16, 0), with a program text read from a file. With --sun there is no light: the slab is
// lit by the sun (render kind 2, the sun its first light), shining along (-1, 2, 0) with the colour
// (0.5, 0.5, 0.5). Given a frame size W x H it then prints where two points of the slab's top lie on
// the frame seen from (0, -40, -40) looking at the origin (the camera the program sets): first one in
// the box's shadow, (-12, 0, 0) from the light or (-6, 0, 0) from the sun, then one outside it,
// (-12, 0, 16) or (-6, 0, 12):
//   lit_frame_pack [--sun] OUT.yub SCRIPT.txt [LEVEL [W H]]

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

constexpr Vec3 LIGHT{16.0f, -16.0f, 0.0f};
constexpr Vec3 EYE{0.0f, -40.0f, -40.0f};
constexpr Vec3 IN_SHADOW{-12.0f, 0.0f, 0.0f}, OUTSIDE{-12.0f, 0.0f, 16.0f};
constexpr Vec3 IN_SUN_SHADOW{-6.0f, 0.0f, 0.0f}, OUTSIDE_SUN{-6.0f, 0.0f, 12.0f};

// The slab, with a thin pole in its far corner that makes its bounds hold the box and the light: the
// box is the slab's added object and lit by the slab's lights.
PackMesh ground(const char* name) {
    PackMesh m = framePackCube(name, 80, 1, {0, 0.5f, 0});
    PackMesh pole = framePackCube("", 1, 30, {39, -15, 39});
    meshAppend(m.get(), pole.get());
    for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].texture = 0;
    return m;
}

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
    ScenePackRecord r = scenePackProgramRecord(text);
    r.project.header.lightingLevel = files >= 3 ? std::atoi(args.file(2)) : 2;
    const float second[4] = {0.5f, 0.25f, 0.75f, 1.0f};
    std::copy(second, second + 4, r.sun.sceneColour2);
    r.worldObjects.resize(1);
    r.worldObjects[0].mesh = ground("ground");
    r.worldObjects[0].kind = sun ? 2 : 0;
    if (sun) {
        const float colour[3] = {0.5f, 0.5f, 0.5f}, direction[3] = {-0.4472136f, 0.8944272f, 0};
        std::copy(colour, colour + 3, r.sun.dayLightColour);
        std::copy(second, second + 4, r.sun.sceneColour);  // a kind-2 object's ambient
        std::copy(direction, direction + 3, r.sun.sunDirection);
    }
    r.geometry.push_back(ground(""));  // its precalculated copy, which its buffer is built from
    r.geometryCount = 1;
    r.addedObjects.resize(1);
    r.addedObjects[0].mesh = framePackCube("box", 8, 8, {0, -4, 0});
    r.addedObjects[0].objectStatus = 0;
    r.addedFlags.assign(8192, 0);
    r.worldObjectLocked.assign(8192, 0);
    r.worldObjectLocked[0] = 1;  // lit per pixel, not light-mapped
    PackLight light;
    const float slot[8] = {LIGHT.x, LIGHT.y, LIGHT.z, 0.5f, 0.5f, 0.5f, 0.05f, 200};  // colour, attenuation, range
    std::copy(slot, slot + 8, light.slot);
    if (!sun) r.lights.push_back(light);
    PackTexture white;
    white.slot = 0;
    white.width = white.height = 4;
    white.form = PackImageForm::Raw;
    white.data.assign(4 * 4 * 4, 255);
    r.textures.push_back(std::move(white));
    std::string error;
    ScenePackSaveOptions options;
    options.geometry = true;
    options.flags = SCENE_PACK_SAVE_NO_LIGHTMAPS;
    if (!scenePackWriteRecord(r, args.file(0), options, &error)) {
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
