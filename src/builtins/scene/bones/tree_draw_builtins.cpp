// Bone trees in immediate drawing: a world object chosen in tree mode, its tree posed from keys, from
// single-bone edits or bone by bone from a script function, the palette uploaded into the chosen
// script effect ("PALETTE"[i] = bone matrix i x the draw's matrix), and bones read in the draw's
// frame. Outside tree mode, and for an object without a tree, the rows do nothing.

#include "builtins/scene/bones/bone_access.h"
#include "builtins/scene/drawing/immediate_draw.h"
#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/effects/effect_params.h"
#include "mesh/mesh_bounds.h"
#include "scene/bones/bone_chain.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"
#include "script/script_records.h"

#include <algorithm>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// The tree of the chosen object while tree mode is on; null otherwise.
BoneTree* drawnTree() {
    const ImmediateDrawState& st = immediateDrawState;
    return st.treeMode ? worldTree(currentScene, st.objectIndex) : nullptr;
}

// Each bone below the count: its matrix (times the draw's matrix unless the matrices already hold
// it) into element i of the named array of the chosen effect; nothing without an effect.
void uploadPalette(BoneTree* tree, const char* name, bool compute, bool withMatrix) {
    EffectBuffer* e = scriptEffectAt(currentScene, immediateDrawState.effectIndex);
    if (e == nullptr) return;
    int32_t count = 0;
    boneTreeCountNodes(tree, tree->root, &count);
    if (compute) boneTreeComputeMatrices(tree);
    const int32_t n = tree->matrices != nullptr ? std::min(count, tree->matrixCount) : 0;
    for (int32_t i = 0; i < n; ++i) {
        const Mat4 m = withMatrix ? sv::multiply(tree->matrices[i], immediateDrawState.matrix) : tree->matrices[i];
        devBufferSetMatrixArray(*e, name, i, m.m);
    }
}

void uploadPalette(BoneTree* tree) { uploadPalette(tree, "PALETTE", true, true); }

int32_t YUB_MSABI drawTreeSetWO(Args a, int32_t*, const char*) {
    if (worldAt(currentScene, a[0].intValue) == nullptr) return -1;
    ImmediateDrawState& st = immediateDrawState;
    st.objectIndex = a[0].intValue;
    st.worldMode = st.diffuseMode = st.edgesMode = st.edgesSimpleMode = st.cloneMode = st.cloneEdgesMode = 0;
    st.treeMode = 1;
    st.sceneSelector = -1;
    st.effectIndex = -1;
    return 0;
}

enum class Edit { Set, Add, Get };

template <Vec3 BoneNode::*Field, Edit E>
int32_t YUB_MSABI editBone(Args a, int32_t*, const char*) {
    BoneTree* tree = drawnTree();
    if (tree == nullptr) return 0;
    Vec3 v;
    BoneNode* b = a[0].intValue >= 0 ? findBone(tree, a[0].intValue) : nullptr;
    if (b == nullptr || (E != Edit::Get && !argVec3(a[1], v))) return 0;
    if (E == Edit::Get) {
        setArgVec3(a[1], b->*Field);
        return 0;
    }
    b->*Field = E == Edit::Set ? v : Vec3{(b->*Field).x + v.x, (b->*Field).y + v.y, (b->*Field).z + v.z};
    uploadPalette(tree);
    return 0;
}

// A key outside the table poses key 0 alone.
int32_t YUB_MSABI drawTreeInterpolateKeys(Args a, int32_t*, const char*) {
    BoneTree* tree = drawnTree();
    if (tree == nullptr) return 0;
    if (boneKeyValid(a[0].intValue) && boneKeyValid(a[1].intValue))
        boneTreePoseBetweenKeys(tree, a[0].intValue, a[1].intValue, a[2].floatValue);
    else
        boneTreePoseBetweenKeys(tree, 0, 0, 0.0f);
    uploadPalette(tree);
    return 0;
}

int32_t YUB_MSABI drawTreeInterpolateKeysName(Args a, int32_t*, const char*) {
    BoneTree* tree = drawnTree();
    const char* name = a[0].kind == VAR_TEXT ? a[0].text : nullptr;
    if (tree == nullptr || name == nullptr) return 0;
    boneTreePoseBetweenKeys(tree, a[1].intValue, a[2].intValue, a[3].floatValue);
    uploadPalette(tree, name, true, true);
    return 0;
}

int32_t YUB_MSABI drawTreeInterpolateTwoKeys(Args a, int32_t*, const char*) {
    BoneTree* tree = drawnTree();
    if (tree == nullptr) return 0;
    boneTreePoseTwoKeyPairs(tree, a[0].intValue, a[1].intValue, a[2].floatValue, a[3].intValue, a[4].intValue,
                            a[5].floatValue, a[6].floatValue);
    uploadPalette(tree);
    return 0;
}

// The walk's matrices already carry the draw's matrix as the root's parent: uploaded as they are.
int32_t YUB_MSABI drawTreeOwnerMatrix(Args a, int32_t*, const char*) {
    BoneTree* tree = drawnTree();
    CompiledFunction* f = tree != nullptr ? scriptFunctionNamed(a[0]) : nullptr;
    if (f == nullptr || boneTreeMatricesFromScript(f, tree, immediateDrawState.matrix) != 0) return 0;
    uploadPalette(tree, "PALETTE", false, false);
    return 0;
}

// The argument is a world-object number whatever the row's name says.
int32_t YUB_MSABI drawTreeAnimMatrix(Args a, int32_t*, const char*) {
    if (!immediateDrawState.treeMode) return 0;
    const MeshObject* o = worldAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    meshObjectMatrix(o, immediateDrawState.matrix);
    return 0;
}

int32_t YUB_MSABI drawWorldIsTree(Args a, int32_t*, const char*) {
    return worldTree(currentScene, a[0].intValue) != nullptr ? 1 : 0;
}

int32_t YUB_MSABI drawTreeGetPositionPivotBone(Args a, int32_t*, const char*) {
    BoneTree* tree = drawnTree();
    if (tree == nullptr || a[0].intValue < 0 || !boneChainBuild(tree, a[0].intValue)) return 0;
    boneChainComputeJoints();
    const Vec3 j = boneChain().jointPositions[0];
    const float* e = immediateDrawState.matrix.m;
    setArgVec3(a[1], {j.x * e[0] + j.y * e[4] + j.z * e[8] + e[12], j.x * e[1] + j.y * e[5] + j.z * e[9] + e[13],
                      j.x * e[2] + j.y * e[6] + j.z * e[10] + e[14]});
    return 0;
}

int32_t YUB_MSABI drawTreeGetRotationPivotBone(Args a, int32_t*, const char*) {
    BoneTree* tree = drawnTree();
    const int32_t pivot = a[0].intValue;
    if (tree == nullptr || pivot < 0 || pivot >= tree->matrixCount || findBone(tree, pivot) == nullptr) return 0;
    Vec3 r;
    mat4ToEulerDegVec(sv::multiply(tree->matrices[pivot], immediateDrawState.matrix), r);
    setArgVec3(a[1], r);
    return 0;
}

const BuiltinIntRow treeDrawIntRows[] = {
    {"int drawTreeSetWO(int wo)", drawTreeSetWO},
    {"int drawAddedSetWOTree(int wo)", drawTreeSetWO},
    {"int drawWorldSetWOTree(int wo)", drawTreeSetWO},
    {"int drawTreeAddEulers(int np,vector v)", editBone<&BoneNode::angles, Edit::Add>},
    {"int drawTreeAddTranslate(int np,vector v)", editBone<&BoneNode::offset, Edit::Add>},
    {"int drawTreeSetEulers(int np,vector v)", editBone<&BoneNode::angles, Edit::Set>},
    {"int drawTreeSetTranslate(int np,vector v)", editBone<&BoneNode::offset, Edit::Set>},
    {"int drawTreeGetEulers(int np,vector v)", editBone<&BoneNode::angles, Edit::Get>},
    {"int drawTreeGetTranslate(int np,vector v)", editBone<&BoneNode::offset, Edit::Get>},
    {"int drawTreeInterpolateKeys(int key1,int key2,float t)", drawTreeInterpolateKeys},
    {"int drawTreeInterpolateKeysName(char *_namevar,int key1,int key2,float t)", drawTreeInterpolateKeysName},
    {"int drawTreeInterpolateTwoKeys(int k1,int k2,float t1,int sk1,int sk2,float t2,float t)", drawTreeInterpolateTwoKeys},
    {"int drawTreeOwnerMatrix(char * _sfn)", drawTreeOwnerMatrix},
    {"int drawTreeAnimMatrix(int add)", drawTreeAnimMatrix},
    {"int drawWorldAnimMatrix(int add)", drawTreeAnimMatrix},
    {"int drawWorldIsTree(int wo)", drawWorldIsTree},
    {"int drawTreeGetPositionPivotBone(int pivot,vector p)", drawTreeGetPositionPivotBone},
    {"int drawTreeGetRotationPivotBone(int pivot,vector p)", drawTreeGetRotationPivotBone},
};

}  // namespace

BuiltinRowList treeDrawBuiltinRows() { return {treeDrawIntRows, int32_t(std::size(treeDrawIntRows)), nullptr, 0}; }
