// The world pose walk of 100 deformables of 30 bones each (every bone matrix from its prop body) against
// the key-frame bone matrices of the same 100 trees, in the same run. The ratio is time over time.
#include "../ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/maths/mat4.h"
#include "mesh/physics_body.h"
#include "physics/deformables/physics_deformables.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"

namespace {

constexpr int32_t DEFORMABLES = 100;
constexpr int32_t BONES = 30;

// Tree d of world object d: bone i hangs from bone (i - 1) / 2; its props are added objects
// d x 30 .. d x 30 + 29.
BoneTree* makeTree(int32_t first) {
    BoneTree* t = new BoneTree;
    boneTreeInit(t);
    t->ownedBones = new BoneNode*[BONES];
    t->ownedBoneCount = BONES;
    for (int32_t i = 0; i < BONES; ++i) {
        BoneNode* b = t->ownedBones[i] = new BoneNode;
        boneNodeInit(b, nullptr, i);
        // Pivots lie on a grid five wide: bone 7 gets (2, 1, 0).
        b->pivot = {float(i % 5), float(i / 5), 0};
        b->angles = {float(i), 0, 0};
        if (i == 0) {
            t->root = b;
            continue;
        }
        // The parent always has a lower index, so it already exists. Bones 3 and 4 both hang from
        // bone 1, and bone 14 gets only bone 29, as the tree ends there.
        BoneNode* parent = t->ownedBones[(i - 1) / 2];
        b->parent = parent;
        parent->children[parent->childCount++] = b;
    }
    t->matrixCount = BONES;
    // One matrix per bone in each array, matching matrixCount.
    t->matrices = new Mat4[BONES];
    t->savedMatrices = new Mat4[BONES];
    t->deformableIndex = first;
    return t;
}

struct Figures {
    SceneContext* scene = sceneConstruct(sceneAllocate());
    // Sized once and never grown, because the scene keeps raw pointers to the elements.
    std::vector<PhysicsBody> bodies = std::vector<PhysicsBody>(DEFORMABLES * BONES);
    Figures() {
        for (int32_t d = 0; d < DEFORMABLES; ++d) {
            scene->worldBoneTrees[d] = makeTree(d * BONES);
            scene->worldObjectDeformable[d] = d;
            // The second number is one past the last prop: deformable 2 gets {60, 90} for props 60
            // to 89.
            scene->deformableProps[d] = {d * BONES, (d + 1) * BONES};
            scene->deformableRotation[d] = {0, float(d), 0};
        }
        scene->deformableCount = DEFORMABLES;
        for (int32_t j = 0; j < DEFORMABLES * BONES; ++j) {
            bodies[size_t(j)].position = {float(j % 7), float(j % 11), float(j % 13)};
            scene->propBodies[j] = &bodies[size_t(j)];
        }
    }
    ~Figures() {
        // The bodies belong to the vector, not to the scene, so the scene's pointers to them are
        // cleared before it is torn down.
        for (int32_t j = 0; j < DEFORMABLES * BONES; ++j) scene->propBodies[j] = nullptr;
        for (int32_t d = 0; d < DEFORMABLES; ++d) boneTreeDelete(scene->worldBoneTrees[d]);
        sceneDestroyExtras(scene);
        delete scene;
    }
};

Figures& figures() {
    static Figures f;
    return f;
}

// Walks each tree from its root with the identity as the starting matrix. The 100 trees are the
// ones bones() uses, so the two times cover the same 3,000 bones.
void pose(benchmark::State& state) {
    Figures& f = figures();
    Mat4 identity;
    mat4InitIdentity(identity);
    for (auto _ : state) {
        for (int32_t d = 0; d < DEFORMABLES; ++d) {
            BoneTree* t = f.scene->worldBoneTrees[d];
            physicsPoseWorldBonesFromProps(f.scene, d, t, t->root, identity);
        }
        // The matrices are written to memory and never read here; the barrier makes the compiler
        // keep those writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * DEFORMABLES * BONES);
}

// Recomputes the matrices of the same trees from the bones' own data, without the prop bodies.
void bones(benchmark::State& state) {
    Figures& f = figures();
    for (auto _ : state) {
        for (int32_t d = 0; d < DEFORMABLES; ++d) boneTreeComputeMatrices(f.scene->worldBoneTrees[d]);
        benchmark::ClobberMemory();
    }
    // Counts single bones, 100 * 30 = 3,000 an iteration, as in pose, so the item rates can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * DEFORMABLES * BONES);
}

} // namespace

BENCHMARK(pose);
BENCHMARK(bones);

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true, {{"deform", "pose/bones", "pose", "bones"}});
}
