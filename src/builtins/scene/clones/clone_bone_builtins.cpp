// Clone bone queries: a clone shares the bone tree of the world object its source number names
// (whatever its kind); these rows pose that tree from the clone's keys where they say so and answer
// where a bone, pivot or skinned vertex of the clone lies and how a bone is turned, in tree space or
// in the clone's placement. Failure shows as output left unwritten (result 0); clone numbers outside
// the table give -1.

#include "builtins/scene/arg_objects.h"
#include "builtins/scene/clones/clone_access.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "mesh/mesh_record.h"
#include "render/passes/clone_passes.h"
#include "scene/bones/bone_chain.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// The copy is sized by the destination, so m has to point at no fewer floats than a Mat4 holds.
// The result is an independent copy.
Mat4 fromFloats(const float* m) {
    Mat4 out;
    std::memcpy(out.m, m, sizeof out.m);
    return out;
}

// The clone's placement without the scene base: scale (when asked), rotation, translation.
Mat4 placement(const CloneSlot& c, bool scaled) {
    // Scaling comes first and translation last: with scale 2, no rotation and position (10, 0, 0),
    // the local point (1, 0, 0) lands at x = 2 + 10 = 12. Moving before scaling would give 22.
    Mat4 m;
    mat4Identity(m);
    // Callers that read Euler angles back pass false, so the scale does not stretch the axes those
    // angles are taken from.
    if (scaled) mat4Scale(m, c.scale[0], c.scale[1], c.scale[2]);
    mat4RotateEulerDeg(m, c.rotation[0], c.rotation[1], c.rotation[2]);
    mat4AddTranslation(m, c.position[0], c.position[1], c.position[2]);
    return m;
}

// The pose goes into the source's shared tree, not into the clone, so clones of one source replace
// each other's pose. Callers make sure first that the source has a tree.
void pose(int32_t n, const CloneSlot& c) { clonesPoseBones(currentScene, n, c.source); }

// The PivotBone family: the count cached in the tree; a pivot with a matrix entry below it.
struct PivotBone {
    BoneTree* tree = nullptr;
    // Null when the number has no node and the caller did not ask for one; placedPivot needs it
    // set.
    BoneNode* bone = nullptr;
    // Serves both as the bone's number and as its index into the tree's matrices.
    int32_t pivot = -1;
};

// Checks the pivot number, poses when asked, then brings the matrices up to date. On false, out is
// untouched. Without posing, the answer comes from whatever pose or edit the tree last received.
bool pivotBone(Args a, const CloneSlot& c, bool posed, bool needsBone, PivotBone& out) {
    BoneTree* tree = worldTree(currentScene, c.source);
    if (tree == nullptr) return false;
    // A negative cache means not counted yet. A count already there is reused, so code that
    // changes the number of bones has to make it negative again.
    if (tree->boneCountCache < 0) {
        int32_t n = 0;
        boneTreeCountNodes(tree, tree->root, &n);
        tree->boneCountCache = n;
    }
    const int32_t pivot = a[1].intValue;
    // Both limits are needed: with 40 bones but 32 matrices, pivot 35 passes the first test and
    // would read past the matrices without the second.
    if (pivot < 0 || pivot >= tree->boneCountCache || pivot >= tree->matrixCount) return false;
    if (posed) pose(a[0].intValue, c);
    BoneNode* bone = findBone(tree, pivot);
    // The rotation rows need only the matrix, so they accept a number without a node; the position
    // rows also read the node's pivot point.
    if (needsBone && bone == nullptr) return false;
    // Has to follow the posing, because the matrices are built from the bones as they stand at
    // this moment.
    boneTreeComputeMatrices(tree);
    out = {tree, bone, pivot};
    return true;
}

// The left matrix acts first: the bone's pivot point goes through the bone matrix into tree space,
// then through the scaled placement.
Vec3 placedPivot(const PivotBone& b, const CloneSlot& c) {
    return sv::point(sv::multiply(b.tree->matrices[b.pivot], placement(c, true)), b.bone->pivot);
}

Vec3 placedEuler(const PivotBone& b, const CloneSlot& c) {
    return eulerDegOf(sv::multiply(b.tree->matrices[b.pivot], placement(c, false)));
}

template <bool Posed>
int32_t YUB_MSABI getClonePositionPivotBone(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    PivotBone b;
    // A failed lookup still answers 0, so a script can only notice it by the vector staying as it
    // was.
    if (pivotBone(a, *c, Posed, true, b)) setArgVec3(a[2], placedPivot(b, *c));
    return 0;
}

template <bool Posed>
int32_t YUB_MSABI getCloneRotationPivotBone(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    PivotBone b;
    if (pivotBone(a, *c, Posed, false, b)) setArgVec3(a[2], placedEuler(b, *c));
    return 0;
}

template <bool Posed>
int32_t YUB_MSABI getCloneTransformationPivotBone(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    PivotBone b;
    if (pivotBone(a, *c, Posed, true, b)) {
        // Rotation is written before position, so if both arguments refer to the same vector, the
        // position is what remains.
        setArgVec3(a[3], placedEuler(b, *c));
        setArgVec3(a[2], placedPivot(b, *c));
    }
    return 0;
}

int32_t YUB_MSABI setCloneBonesNodeEulers(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    Vec3 eul;
    if (c == nullptr || !argVec3(a[2], eul)) return -1;
    PivotBone b;
    // Not posed from the keys, so earlier edits to other bones of the tree stay and the new angles
    // are added to that state.
    if (!pivotBone(a, *c, false, true, b)) return 0;
    b.bone->angles = eul;
    // pivotBone computed the matrices with the old angles; this second pass is what carries the
    // new ones into the two answers below.
    boneTreeComputeMatrices(b.tree);
    setArgVec3(a[4], placedEuler(b, *c));
    setArgVec3(a[3], placedPivot(b, *c));
    return 0;
}

// Vertex nv of the source world object moved by its first blend bone, in tree space or placed.
template <bool Placed>
int32_t YUB_MSABI getClonePositionVertexBone(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    // Writing zeros first also tests that the argument can take a vector. Unlike in the pivot
    // rows, the later early returns therefore leave (0, 0, 0), not the caller's old value.
    if (c == nullptr || !setArgVec3(a[2], {0, 0, 0})) return -1;
    const MeshObject* o = worldAt(currentScene, c->source);
    BoneTree* tree = worldTree(currentScene, c->source);
    const int32_t nv = a[1].intValue;
    if (o == nullptr || tree == nullptr || nv < 0 || nv >= o->vertexCount) return 0;
    pose(a[0].intValue, *c);
    boneTreeComputeMatrices(tree);
    // The first blend index alone decides the bone; the vertex's other influences and its weights
    // play no part.
    const int32_t bone = o->vertices[nv].blendIndices[0];
    if (bone < 0 || bone >= tree->matrixCount) return 0;
    Mat4 m = tree->matrices[bone];
    // Multiplied on the right, so the placement acts after the bone matrix.
    if (Placed) m = sv::multiply(m, placement(*c, true));
    setArgVec3(a[2], sv::point(m, o->vertices[nv].position));
    return 0;
}

int32_t YUB_MSABI setCloneBonesPose(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // Pairs with the rows whose names end in N: they skip the posing, read the tree as this leaves
    // it and compute the matrices themselves. A source without a tree is passed over with result
    // 0.
    if (worldTree(currentScene, c->source) != nullptr) pose(a[0].intValue, *c);
    return 0;
}

int32_t YUB_MSABI getCloneNbVerticesBone(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    const MeshObject* o = worldAt(currentScene, c->source);
    // The vertex rows accept numbers from 0 to this count minus 1. A missing source answers 0, a
    // bad clone number -1.
    return o != nullptr ? o->vertexCount : 0;
}

// Exact names; a bone without one answers to "node<number>".
int32_t YUB_MSABI getCloneIndexBoneByName(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    // Variables that do not hold text become a null name and take the -1 path.
    const char* name = a[1].kind == VAR_TEXT ? a[1].text : nullptr;
    if (c == nullptr || name == nullptr) return -1;
    BoneTree* tree = worldTree(currentScene, c->source);
    return tree != nullptr ? boneNumberByName(tree, name) : -1;
}

// The BonesTreeClone family: posed, bones counted each time, the bone's chain and joints.
enum class Chain { LocalMatrix, Matrix, LocalXYZ, XYZ, LocalOrientation, Orientation };

// Kind is fixed at compile time, so each row is its own function sharing the same steps: pose,
// build the chain, compute its joints, write one answer.
template <Chain Kind>
int32_t YUB_MSABI chainQuery(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    BoneTree* tree = worldTree(currentScene, c->source);
    if (tree == nullptr) return 0;
    pose(a[0].intValue, *c);
    const int32_t pivot = a[1].intValue;
    // The chain is built only after the number has passed the range test; a failed build leaves
    // the output unwritten.
    if (pivot < 0 || pivot >= boneTreeBoneCount(tree) || !boneChainBuild(tree, pivot)) return 0;
    // Works on the chain just built, so it has to run between the build and the reads below.
    boneChainComputeJoints();
    const BoneChain& ch = boneChain();
    // The Matrix and Orientation rows use this matrix stored in the slot, while XYZ builds a
    // placement from the slot's current position, rotation and scale.
    const Mat4 world = fromFloats(c->worldMatrix);
    const Vec3 j0 = ch.jointPositions[0];
    const bool orientation = Kind == Chain::LocalOrientation || Kind == Chain::Orientation;
    // A root bone has no parent joint: its orientation is not defined.
    if (orientation && ch.chainCount < 2) return 0;
    // Entry 1 is the parent joint and is read only for the orientation rows, since a root's chain
    // has no such entry.
    const Vec3 j1 = orientation ? ch.jointPositions[1] : Vec3{};
    // Points from the parent joint to the bone's joint and keeps its length: joint (3, 5, 0) with
    // parent (1, 5, 0) gives (2, 0, 0).
    const Vec3 d{j0.x - j1.x, j0.y - j1.y, j0.z - j1.z};
    switch (Kind) {
    case Chain::LocalMatrix: setArgScriptMatrix(a[2], ch.chainMatrices[0]); break;
    case Chain::Matrix: setArgScriptMatrix(a[2], sv::multiply(ch.chainMatrices[0], world)); break;
    case Chain::LocalXYZ: setArgVec3(a[2], j0); break;
    case Chain::XYZ: setArgVec3(a[2], sv::point(placement(*c, true), j0)); break;
    case Chain::LocalOrientation: setArgVec3(a[2], d); break;
    case Chain::Orientation: {
        // Only the 3x3 part is applied, because a direction must not pick up the translation in
        // elements 12 to 14.
        const float* e = world.m;
        setArgVec3(a[2], {d.x * e[0] + d.y * e[4] + d.z * e[8], d.x * e[1] + d.y * e[5] + d.z * e[9],
                          d.x * e[2] + d.y * e[6] + d.z * e[10]});
        break;
    }
    }
    return 0;
}

// The two Euler rows skip the chain: the bone matrix from the identity at the root, or the bone's
// own angles.
template <bool FromMatrices>
int32_t YUB_MSABI eulerQuery(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    BoneTree* tree = worldTree(currentScene, c->source);
    if (tree == nullptr) return 0;
    pose(a[0].intValue, *c);
    const int32_t pivot = a[1].intValue;
    if (pivot < 0 || pivot >= boneTreeBoneCount(tree)) return 0;
    BoneNode* bone = findBone(tree, pivot);
    if (bone == nullptr) return 0;
    if (FromMatrices) {
        if (pivot >= tree->matrixCount) return 0;
        Mat4 identity;
        mat4Identity(identity);
        // Refills the tree's matrices from the root down, starting at the identity, so the angles
        // come out in tree space without the clone's placement.
        boneNodeComputeMatrices(tree, identity, tree->root);
        setArgVec3(a[2], eulerDegOf(tree->matrices[pivot]));
    } else {
        // Relative to the parent bone: no matrix takes part here.
        setArgVec3(a[2], bone->angles);
    }
    return 0;
}

// The bone props of deformable d shown or hidden.
int32_t showDeformable(int32_t d, int32_t onoff) {
    SceneContext* s = currentScene;
    if (d < 0 || d >= std::min(s->deformableCount, SCENE_DEFORMABLES)) return -1;
    const DeformableRange& r = s->deformableProps[d];
    // The end is exclusive and the range is cut to the table: first 10 and end 13 write entries
    // 10, 11 and 12. The flag is stored as one byte, so 256 would store 0.
    for (int32_t i = std::max(r.first, 0); i < std::min(r.end, SCENE_OBJECTS); ++i) s->objectFlagsA[i] = uint8_t(onoff);
    return 0;
}

int32_t YUB_MSABI setDrawCloneBonesDeformable(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    // A zero flag means the slot has no deformable, so its number is not used.
    if (c == nullptr || c->deformable == 0) return -1;
    return showDeformable(c->deformableNumber, a[1].intValue);
}

int32_t YUB_MSABI setDrawBonesDeformable(Args a, int32_t*, const char*) {
    return showDeformable(a[0].intValue, a[1].intValue);
}

// Each text gives the script-side signature, and its parameter order is the index order the
// handler uses in a[]. Changing one means changing the other.
const BuiltinIntRow cloneBoneIntRows[] = {
    {"int getClonePositionPivotBoneN(int clone,int pivot,vector p)", getClonePositionPivotBone<false>},
    {"int getClonePositionPivotBone(int clone,int pivot,vector p)", getClonePositionPivotBone<true>},
    {"int getCloneRotationPivotBoneN(int clone,int pivot,vector r)", getCloneRotationPivotBone<false>},
    {"int getCloneRotationPivotBone(int clone,int pivot,vector r)", getCloneRotationPivotBone<true>},
    {"int getCloneTransformationPivotBoneN(int clone,int pivot,vector p,vector r)",
     getCloneTransformationPivotBone<false>},
    {"int getCloneTransformationPivotBone(int clone,int pivot,vector p,vector r)",
     getCloneTransformationPivotBone<true>},
    {"int setCloneBonesNodeEulers(int clone,int node,vector eul,vector p,vector r)", setCloneBonesNodeEulers},
    {"int getClonePositionVertexBoneBase(int clone,int nv,vector p)", getClonePositionVertexBone<false>},
    {"int getClonePositionVertexBone(int clone,int nv,vector p)", getClonePositionVertexBone<true>},
    {"int setCloneBonesPose(int clone)", setCloneBonesPose},
    {"int getCloneNbVerticesBone(int clone)", getCloneNbVerticesBone},
    {"int getCloneIndexBoneByName(int clone,char *name)", getCloneIndexBoneByName},
    {"int getLocalMatrixPivotBonesTreeClone(int clone,int pivot,matrix m)", chainQuery<Chain::LocalMatrix>},
    {"int getMatrixPivotBonesTreeClone(int clone,int pivot,matrix m)", chainQuery<Chain::Matrix>},
    {"int getLocalXYZPivotBonesTreeClone(int clone,int pivot,vector p)", chainQuery<Chain::LocalXYZ>},
    {"int getXYZPivotBonesTreeClone(int clone,int pivot,vector p)", chainQuery<Chain::XYZ>},
    {"int getLocalOrientationPivotBonesTreeClone(int clone,int pivot,vector p)", chainQuery<Chain::LocalOrientation>},
    {"int getOrientationPivotBonesTreeClone(int clone,int pivot,vector p)", chainQuery<Chain::Orientation>},
    {"int getOrientationEulersPivotBonesTreeClone(int clone,int pivot,vector p)", eulerQuery<true>},
    {"int getEulersPivotBonesTreeClone(int clone,int pivot,vector p)", eulerQuery<false>},
    {"int setDrawCloneBonesDeformable(int clone,int onoff)", setDrawCloneBonesDeformable},
    {"int setDrawBonesDeformable(int d,int onoff)", setDrawBonesDeformable},
};

}  // namespace

BuiltinRowList cloneBoneBuiltinRows() { return {cloneBoneIntRows, int32_t(std::size(cloneBoneIntRows)), nullptr, 0}; }
