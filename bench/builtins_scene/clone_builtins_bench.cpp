// setCloneAnim on 16,384 kind-0 clones of one world object with a 30-bone tree, called as the
// executor calls it (handler through the built-in table's row), over 16,384 direct poses of the same
// tree between the same keys: what is left is the built-in's own work (look-ups, clamping, storing).
// And a pivot's place read 10,000 times through getClonePositionPivotBone (which poses the tree from
// the clone's keys each call) over getClonePositionPivotBoneN (the tree's current pose): the price of
// the pose.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "ratio_reporter.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

constexpr int32_t BONES = 30;

const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

// A chain of BONES bones whose keys 0 and 1 differ in angle and offset.
BoneTree* chainTree() {
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    tree->ownedBones = new BoneNode*[BONES];
    tree->ownedBoneCount = BONES;
    for (int32_t i = 0; i < BONES; ++i) {
        BoneNode* b = new BoneNode;
        boneNodeInit(b, i > 0 ? tree->ownedBones[i - 1] : nullptr, i);
        b->keyAngles[1] = {float(i), 2.0f * float(i), 0};
        b->keyOffsets[1] = {0, 0.1f * float(i), 0};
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
    ScriptVariable args[4];
    SceneContext* scene;
    Fixture() {
        playerStaticSetup();
        scene = sceneConstruct(sceneAllocate());
        MeshObject* o = meshObjectInit(new MeshObject);
        scene->worldObjects[0] = o;
        scene->worldCount = 1;
        scene->worldBoneTrees[0] = chainTree();
        currentScene = scene;
        for (ScriptVariable& a : args) initScriptVariable(&a);
        IntHandler bind = rowOf("int setCloneWO(int clone,int wo)")->intHandler;
        args[0].kind = args[1].kind = VAR_INT;
        for (int32_t n = 0; n < SCENE_CLONE_SLOTS; ++n) {
            args[0].intValue = n;
            args[1].intValue = 0;
            bind(args, nullptr, nullptr);
        }
        args[1].intValue = 0;
        args[2].kind = VAR_INT;
        args[2].intValue = 1;
        args[3].kind = VAR_FLOAT;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void setCloneAnim(benchmark::State& state) {
    Fixture& f = fixture();
    IntHandler volatile handler = rowOf("int setCloneAnim(int clone,int key1,int key2,float t)")->intHandler;
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t n = 0; n < SCENE_CLONE_SLOTS; ++n) {
            f.args[0].intValue = n;
            f.args[3].floatValue = float(n & 255) / 255.0f;
            sum += handler(f.args, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(setCloneAnim)->MeasureProcessCPUTime();

void boneTreePose(benchmark::State& state) {
    Fixture& f = fixture();
    BoneTree* tree = f.scene->worldBoneTrees[0];
    for (auto _ : state) {
        for (int32_t n = 0; n < SCENE_CLONE_SLOTS; ++n) boneTreePoseBetweenKeys(tree, 0, 1, float(n & 255) / 255.0f);
        benchmark::DoNotOptimize(tree->ownedBones[BONES - 1]->angles);
    }
}
BENCHMARK(boneTreePose)->MeasureProcessCPUTime();

constexpr int32_t PIVOT_CALLS = 10000;

template <bool Posed>
void pivotPosition(benchmark::State& state) {
    fixture();
    IntHandler volatile handler =
        rowOf(Posed ? "int getClonePositionPivotBone(int clone,int pivot,vector p)"
                    : "int getClonePositionPivotBoneN(int clone,int pivot,vector p)")
            ->intHandler;
    ScriptVariable args[3];
    for (ScriptVariable& a : args) initScriptVariable(&a);
    float p[3] = {};
    args[0].kind = args[1].kind = VAR_INT;
    args[1].intValue = BONES - 1;
    args[2].kind = VAR_STRUCT;
    args[2].floatData = p;
    for (auto _ : state) {
        for (int32_t n = 0; n < PIVOT_CALLS; ++n) {
            args[0].intValue = n;
            handler(args, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(pivotPosition<true>)->Name("getClonePositionPivotBone")->MeasureProcessCPUTime();
BENCHMARK(pivotPosition<false>)->Name("getClonePositionPivotBoneN")->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"setCloneAnim", "16,384 calls / 16,384 direct poses", "setCloneAnim/process_time", "boneTreePose/process_time"},
        {"getClonePositionPivotBone", "10,000 posing calls / 10,000 calls in the current pose",
         "getClonePositionPivotBone/process_time", "getClonePositionPivotBoneN/process_time"},
    });
}
