// Writes the plain frame pack: no precalculated geometry (the scene stays out of high-quality mode),
// a 2 x 2 x 2 box as world object 0 at the origin on a raw white texture, a box as added object 0
// beside it and one light above them, with a program text read from a file. Then prints where the
// light lies on a W x H frame seen by the player's starting orbit camera, which follows world object
// 0, at the player's distance to the screen for that width (0.4 W):
//   plain_frame_pack OUT.yub SCRIPT.txt W H

#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "render/camera.h"
#include "scene/pack/scene_pack_writer.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include "tool_args.h"

namespace {

constexpr Vec3 LIGHT{0.0f, -6.0f, 0.0f};  // y points down: six units above the box's centre

PackMesh box(const char* name, const Vec3& position, int16_t texture) {
    PackMesh m(meshObjectInit(new MeshObject));
    std::memset(m->name, 0, sizeof(m->name));
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    meshBuildCube(m.get(), 2, 2, 2);
    for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].texture = texture;
    m->position = position;
    return m;
}

// The orbit a project load starts from: yaw 512 and pitch -128 (1/4096 of a turn) at distance 15
// around the followed object's position (the origin); the view as the player builds it, then the
// pinhole projection (view y grows down the screen).
void printLightPixel(float w, float h) {
    const float focal = w * 0.4f;
    const float a = -128.0f * CAMERA_ANGLE_TO_RADIANS, b = 512.0f * CAMERA_ANGLE_TO_RADIANS, d = 15.0f;
    const Vec3 eye{d * std::sin(b) * std::cos(a), d * std::sin(a), d * std::cos(b) * std::cos(a)};
    Mat4 view;
    mat4Identity(view);
    mat4ViewFromDir(view, eye, Vec3{-eye.x, -eye.y, -eye.z}, 0.0f);
    const float* m = view.m;
    const float vx = LIGHT.x * m[0] + LIGHT.y * m[4] + LIGHT.z * m[8] + m[12];
    const float vy = LIGHT.x * m[1] + LIGHT.y * m[5] + LIGHT.z * m[9] + m[13];
    const float vz = LIGHT.x * m[2] + LIGHT.y * m[6] + LIGHT.z * m[10] + m[14];
    std::printf("%d %d\n", int(std::lround(w / 2 + focal * vx / vz)), int(std::lround(h / 2 + focal * vy / vz)));
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("plain_frame_pack",
                  "usage: plain_frame_pack OUT.yub SCRIPT.txt W H\n"
                  "Writes a pack of the script with two plain boxes and prints where the light falls in a W x H frame.\n",
                  {});
    if (!args.read(argc, argv, 4, 4)) return args.status();
    std::string text;
    if (!toolReadText(args, args.file(1), &text)) return TOOL_REFUSED;
    ScenePackRecord r = scenePackProgramRecord(text);
    // Ambient 1: a texel is drawn at its own colour.
    std::fill(std::begin(r.sun.sceneColour), std::end(r.sun.sceneColour), 1.0f);
    std::fill(std::begin(r.sun.sceneColour2), std::end(r.sun.sceneColour2), 1.0f);
    r.worldObjects.resize(1);
    r.worldObjects[0].mesh = box("box", {0, 0, 0}, 0);
    r.addedObjects.resize(1);
    r.addedObjects[0].mesh = box("beside", {3, 0, 0}, 0);
    r.addedFlags.assign(8192, 0);
    r.worldObjectLocked.assign(8192, 0);
    PackTexture white;
    white.slot = 0;
    white.width = white.height = 4;
    white.form = PackImageForm::Raw;
    white.data.assign(4 * 4 * 4, 255);
    r.textures.push_back(std::move(white));
    PackLight light;
    const float slot[8] = {LIGHT.x, LIGHT.y, LIGHT.z, 1, 1, 1, 0.01f, 100};
    std::copy(slot, slot + 8, light.slot);
    r.lights.push_back(light);
    std::string error;
    ScenePackSaveOptions options;
    if (!scenePackWriteRecord(r, args.file(0), options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    printLightPixel(float(std::atof(args.file(2))), float(std::atof(args.file(3))));
    return 0;
}
