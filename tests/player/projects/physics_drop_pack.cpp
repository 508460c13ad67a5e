// Writes the physics drop pack: a 40 x 40 floor as world object 0 (its free side up, -y) and a
// 2 x 2 x 2 box as added object 0 ten units above it, with a program text read from a file:
//   physics_drop_pack OUT.yub SCRIPT.txt

#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "scene/pack/scene_pack_writer.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include "tool_args.h"

namespace {

PackMesh named(const char* name) {
    PackMesh m(meshObjectInit(new MeshObject));
    std::memset(m->name, 0, sizeof(m->name));
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("physics_drop_pack", "usage: physics_drop_pack OUT.yub SCRIPT.txt\nWrites a pack of the script with a floor and a box to drop on it.\n", {});
    if (!args.read(argc, argv, 2, 2)) return args.status();
    std::string text;
    if (!toolReadText(args, args.file(1), &text)) return TOOL_REFUSED;
    ScenePackRecord r = scenePackProgramRecord(text);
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
    if (!scenePackWriteRecord(r, args.file(0), options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
