// copyKeysBonesTree of all 1,024 keys between two 100-bone trees, called as the executor calls it,
// over memcpy of the same four key arrays bone by bone: what is left is the row's own work (the
// look-ups of both trees and of the bones by number).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "mesh/mesh_object.h"
#include "ratio_reporter.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

// Builds one scene with two identical bone trees and runs two benchmarks over it, one through the
// built-in's table row and one straight on the nodes' arrays. Both share a fixture made on first
// use, and both copy from tree 0 to tree 1, so the data stays the same however often they run. The
// final report pairs the two results by name.
constexpr int32_t BONES = 100;

// A chain of BONES bones, every key filled.
BoneTree* filledTree() {
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    tree->ownedBones = new BoneNode*[BONES];
    tree->ownedBoneCount = BONES;
    for (int32_t i = 0; i < BONES; ++i) {
        BoneNode* b = new BoneNode;
        // The node starts without a parent and is linked by hand below, in both directions. Slot i
        // - 1 is already filled at that point because the bones are made in order from the root.
        boneNodeInit(b, nullptr, i);
        // Key k of bone i gets the angles (i, k, 0), so bone 3 holds (3, 5, 0) at key 5.
        for (int32_t k = 0; k < BONE_KEY_COUNT; ++k) b->keyAngles[k] = {float(i), float(k), 0};
        if (i > 0) {
            BoneNode* p = tree->ownedBones[i - 1];
            b->parent = p;
            p->children[p->childCount++] = b;
        } else {
            tree->root = b;
        }
        tree->ownedBones[i] = b;
    }
    tree->matrixCount = BONES;
    tree->matrices = new Mat4[BONES];
    tree->savedMatrices = new Mat4[BONES];
    return tree;
}

struct Fixture {
    SceneContext* scene;
    Fixture() {
        playerStaticSetup();
        scene = sceneConstruct(sceneAllocate());
        for (int32_t n = 0; n < 2; ++n) {
            scene->worldObjects[n] = meshObjectInit(new MeshObject);
            scene->worldBoneTrees[n] = filledTree();
        }
        scene->worldCount = 2;
        currentScene = scene;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

IntHandler rowHandler(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        // The whole declaration has to match, spaces and parameter names included. Rows without
        // text are skipped, and a missing row ends the run instead of returning null.
        if (row->text && std::strcmp(row->text, declaration) == 0) return row->intHandler;
    }
    std::abort();
}

void copyKeysBonesTree(benchmark::State& state) {
    fixture();
    // volatile makes the pointer be read again for each call, so the compiler cannot turn it into
    // a direct call.
    IntHandler volatile handler = rowHandler("int copyKeysBonesTree(int dest,int start,int src,int from,int nb)");
    ScriptVariable args[5];
    // In the declaration's order: into tree 1 from key 0, out of tree 0 from key 0, for all the
    // keys.
    const int32_t values[5] = {1, 0, 0, 0, BONE_KEY_COUNT};
    for (int32_t i = 0; i < 5; ++i) {
        initScriptVariable(&args[i]);
        args[i].kind = VAR_INT;
        args[i].intValue = values[i];
    }
    for (auto _ : state) benchmark::DoNotOptimize(handler(args, nullptr, nullptr));
}
BENCHMARK(copyKeysBonesTree)->MeasureProcessCPUTime();

void keyArraysMemcpy(benchmark::State& state) {
    Fixture& f = fixture();
    BoneTree* to = f.scene->worldBoneTrees[1];
    BoneTree* from = f.scene->worldBoneTrees[0];
    for (auto _ : state) {
        for (int32_t i = 0; i < BONES; ++i) {
            BoneNode* d = to->ownedBones[i];
            const BoneNode* s = from->ownedBones[i];
            // sizeof covers all the keys only while these members are arrays inside the node; for
            // pointers it would give just the size of a pointer.
            std::memcpy(d->keyOrientations, s->keyOrientations, sizeof d->keyOrientations);
            std::memcpy(d->keyAngles, s->keyAngles, sizeof d->keyAngles);
            std::memcpy(d->keyOffsets, s->keyOffsets, sizeof d->keyOffsets);
            std::memcpy(d->keyScales, s->keyScales, sizeof d->keyScales);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(keyArraysMemcpy)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"copyKeysBonesTree", "1,024 keys of 100 bones / memcpy of the key arrays", "copyKeysBonesTree/process_time",
         "keyArraysMemcpy/process_time"},
    });
}
