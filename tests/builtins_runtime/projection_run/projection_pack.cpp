// Writes the projection pack: 4 x 4 x 4 boxes placed at (6, 3, 0) and (-4, -8, 5) as world objects
// 0 and 1, with a program text read from a file:
//   projection_pack OUT.yub SCRIPT.txt

#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "scene/pack/scene_pack_writer.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include "tool_args.h"

namespace {

PackMesh box(const char* name) {
    PackMesh m(meshObjectInit(new MeshObject));
    // strncpy stops one byte short of the array, so this clearing is what keeps a name of full
    // length ended by a zero.
    std::memset(m->name, 0, sizeof(m->name));
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    meshBuildCube(m.get(), 4, 4, 4);
    return m;
}

PackMesh placedBox(const char* name, const Vec3& position) {
    PackMesh m = box(name);
    m->position = position;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("projection_pack", "usage: projection_pack OUT.yub SCRIPT.txt\nWrites a pack of the script with two placed boxes.\n", {});
    // Both files are required: file(0) is the pack to write and file(1) the script to read.
    if (!args.read(argc, argv, 2, 2)) return args.status();
    std::string text;
    if (!toolReadText(args, args.file(1), &text)) return TOOL_REFUSED;
    ScenePackRecord r = scenePackProgramRecord(text);
    r.worldObjects.resize(2);
    // Each mesh is built as a temporary and handed to the record, which has to live until the
    // write below.
    r.worldObjects[0].mesh = placedBox("first box", {6, 3, 0});
    r.worldObjects[1].mesh = placedBox("second box", {-4, -8, 5});
    // The lock table gets 8192 zero entries, although only two objects are placed.
    r.worldObjectLocked.assign(8192, 0);
    std::string error;
    ScenePackSaveOptions options;
    if (!scenePackWriteRecord(r, args.file(0), options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
