// Writes the physics drop pack: a 40 x 40 floor as world object 0 (its free side up, -y) and a
// 2 x 2 x 2 box as added object 0 ten units above it, with a program text read from a file:
//   physics_drop_pack OUT.yub SCRIPT.txt

#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "scene/scene_pack_writer.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

PackMesh named(const char* name) {
    PackMesh m(meshObjectInit(new MeshObject));
    std::memset(m->name, 0, sizeof(m->name));
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: physics_drop_pack OUT.yub SCRIPT.txt\n");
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
    r.worldObjects.resize(1);
    PackMesh floor = named("floor");
    meshBuildGrid(floor.get(), 40, 40, 4);
    for (int32_t f = 0; f < floor->faceCount; ++f) {
        std::swap(floor->faces[f].v1, floor->faces[f].v2);
        std::swap(floor->faces[f].p1, floor->faces[f].p2);
        const Vec3 n = floor->faces[f].normal;
        floor->faces[f].normal = {-n.x, -n.y, -n.z};
    }
    r.worldObjects[0].mesh = std::move(floor);
    r.addedObjects.resize(1);
    PackMesh box = named("box");
    meshBuildCube(box.get(), 2, 2, 2);
    box->position = {0, -11, 0};
    r.addedObjects[0].mesh = std::move(box);
    r.addedFlags.assign(8192, 0);
    r.worldObjectLocked.assign(8192, 0);
    std::string error;
    ScenePackSaveOptions options;
    if (!scenePackWriteRecord(r, argv[1], options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
