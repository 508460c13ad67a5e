// Writes the deformable pack: a 40 x 40 floor as world object 0 (its free side up, -y) and a cube as
// world object 1 six units above it carrying a figure of 12 bones (a spine of four, two arms and two
// legs of two), with a program text read from a file:
//   deformable_fall_pack OUT.yub SCRIPT.txt

#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "scene/bones/bone_tree.h"
#include "scene/pack/scene_pack_writer.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include "tool_args.h"

namespace {

constexpr int BONES = 12;
// The index of each bone's parent, with -1 for the root. A parent always stands before its
// children, which lets figure() link the tree in one pass. Bones 0 to 3 are the spine, the arms
// (4, 5 and 6, 7) hang on bone 2, and the legs (8, 9 and 10, 11) on bone 0.
const int PARENTS[BONES] = {-1, 0, 1, 2, 2, 4, 2, 6, 0, 8, 0, 10};
const Vec3 PIVOTS[BONES] = {{0, 0, 0},  {0, -1, 0}, {0, -2, 0},    {0, -3, 0},   {-1, -2, 0},  {-2, -2, 0},
                            {1, -2, 0}, {2, -2, 0}, {-0.5f, 1, 0}, {-0.5f, 2, 0}, {0.5f, 1, 0}, {0.5f, 2, 0}};

// Clearing the whole array and copying one byte less than its size keeps the name terminated; a
// longer name is cut.
PackMesh named(const char* name) {
    PackMesh m(meshObjectInit(new MeshObject));
    std::memset(m->name, 0, sizeof(m->name));
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    return m;
}

// Builds the tree from the two tables. The caller owns the result.
BoneTree* figure() {
    BoneTree* t = new BoneTree;
    boneTreeInit(t);
    t->ownedBones = new BoneNode*[BONES];
    t->ownedBoneCount = BONES;
    for (int i = 0; i < BONES; ++i) {
        BoneNode* b = t->ownedBones[i] = new BoneNode;
        boneNodeInit(b, nullptr, i);
        b->pivot = PIVOTS[i];
        std::snprintf(b->name, sizeof b->name, "bone%d", i);
        if (PARENTS[i] < 0) {
            t->root = b;
            continue;
        }
        BoneNode* parent = t->ownedBones[PARENTS[i]];
        b->parent = parent;
        // Appends to the parent's list, so children keep the order of the table: bone 2 gets 3, 4
        // and 6.
        parent->children[parent->childCount++] = b;
    }
    t->matrixCount = BONES;
    t->matrices = new Mat4[BONES];
    t->savedMatrices = new Mat4[BONES];
    for (int i = 0; i < BONES; ++i) {
        mat4InitIdentity(t->matrices[i]);
        mat4InitIdentity(t->savedMatrices[i]);
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("deformable_fall_pack", "usage: deformable_fall_pack OUT.yub SCRIPT.txt\nWrites a pack of the script with a floor and a figure to make deformable.\n", {});
    if (!args.read(argc, argv, 2, 2)) return args.status();
    std::string text;
    if (!toolReadText(args, args.file(1), &text)) return TOOL_REFUSED;
    ScenePackRecord r = scenePackProgramRecord(text);
    r.worldObjects.resize(2);
    PackMesh floor = named("floor");
    meshBuildGrid(floor.get(), 40, 40, 4);
    for (int32_t f = 0; f < floor->faceCount; ++f) {
        // Turns the floor over. The swaps reverse the order within the face, and the normal is
        // negated to agree with it: (0, 1, 0) becomes (0, -1, 0), which is up here.
        std::swap(floor->faces[f].v1, floor->faces[f].v2);
        std::swap(floor->faces[f].p1, floor->faces[f].p2);
        const Vec3 n = floor->faces[f].normal;
        floor->faces[f].normal = {-n.x, -n.y, -n.z};
    }
    r.worldObjects[0].mesh = std::move(floor);
    PackMesh body = named("figure");
    meshBuildCube(body.get(), 1, 1, 1);
    // Up is -y, so -6 places the cube above the floor.
    body->position = {0, -6, 0};
    r.worldObjects[1].mesh = std::move(body);
    r.boneTrees.resize(1);
    // Must be the index of the figure in worldObjects, or the bones would go to another object.
    r.boneTrees[0].worldIndex = 1;
    r.boneTrees[0].tree.reset(figure());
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
