// Writes the lit frame pack: precalculated geometry (so the load puts the scene in high-quality mode
// and the frame is drawn by the lighting-level render), lighting level 2, the second ambient colour
// (0.5, 0.25, 0.75), which per-pixel objects are drawn in without lights, no light, one per-pixel
// world object (an 8 x 8 x 8 box around the origin on a raw white texture) that fills the middle of
// the player's starting view, with a program text read from a file:
//   lit_frame_pack OUT.yub SCRIPT.txt

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "scene/scene_pack_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

PackMesh box(const char* name) {
    PackMesh m(meshObjectInit(new MeshObject));
    std::memset(m->name, 0, sizeof(m->name));
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    meshBuildCube(m.get(), 8, 8, 8);
    for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].texture = 0;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lit_frame_pack OUT.yub SCRIPT.txt\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s cannot be read\n", argv[2]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ScenePackRecord r = scenePackProgramRecord(text.str());
    r.project.header.lightingLevel = 2;
    const float second[4] = {0.5f, 0.25f, 0.75f, 1.0f};
    std::copy(second, second + 4, r.sun.sceneColour2);
    r.worldObjects.resize(1);
    r.worldObjects[0].mesh = box("wall");
    r.worldObjects[0].kind = 0;
    r.geometry.push_back(box(""));  // its precalculated copy, which its buffer is built from
    r.geometryCount = 1;
    r.addedFlags.assign(8192, 0);
    r.worldObjectLocked.assign(8192, 0);
    r.worldObjectLocked[0] = 1;  // lit per pixel, not light-mapped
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
    if (!scenePackWriteRecord(r, argv[1], options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
