// World objects' bone trees from scripts: posing from keys, editing single bones, random and reset
// branches (by bone number, not by subtree), inverse kinematics, keys as poses, the tree's structure;
// editing keys across a tree, bone animation slots, bone values of the key-frame store, alteration;
// and pivot queries and pose measures. World-object, bone and key numbers are checked.

#include "builtins/scene/animation/anim_slot_rows.h"
#include "builtins/scene/arg_objects.h"
#include "builtins/scene/bones/bone_access.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/image_slots.h"

#include "foundation/maths/quat.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "physics/deformables/physics_bones_tree.h"
#include "player/frame/keyframe_store.h"
#include "scene/anim_slots.h"
#include "scene/bones/bone_chain.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"
#include "script/script_records.h"
#include "shader/text/text_routines.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// k selects the argument that holds the world-object number; copyKeysBonesTree passes 2 to reach
// its source tree.
BoneTree* treeOf(Args a, int k = 0) { return worldTree(currentScene, a[k].intValue); }

// The smaller of the scene's count and the table size is the limit, so a count above SCENE_OBJECTS
// cannot lead past the table.
bool worldInRange(int32_t wo) { return wo >= 0 && wo < std::min(currentScene->worldCount, SCENE_OBJECTS); }

int32_t countOf(BoneTree* tree) {
    int32_t n = 0;
    boneTreeCountNodes(tree, tree->root, &n);
    return n;
}

Vec3 plus(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// --- the setWOTree family

int32_t YUB_MSABI setWOTreeInterpolate(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    if (tree == nullptr) return 0;
    // The tree is looked up first, so bad keys on an object without a tree answer 0, not -1. The
    // WorldBones rows check keys first and answer -1 there.
    if (!boneKeyValid(a[1].intValue) || !boneKeyValid(a[2].intValue)) return -1;
    boneTreePoseBetweenKeys(tree, a[1].intValue, a[2].intValue, a[3].floatValue);
    // Posing changes the bones; this step brings tree->matrices up to date for rows such as
    // getWOTreeNodePivot that read them without recomputing.
    boneTreeComputeMatrices(tree);
    return 0;
}

int32_t YUB_MSABI setWOTreeTwoInterpolate(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    if (tree == nullptr) return 0;
    // Arguments 1, 2, 4 and 5 are the key numbers; 3, 6 and 7 are the floats between and after the
    // pairs.
    for (int k : {1, 2, 4, 5})
        if (!boneKeyValid(a[k].intValue)) return -1;
    boneTreePoseTwoKeyPairs(tree, a[1].intValue, a[2].intValue, a[3].floatValue, a[4].intValue, a[5].intValue,
                            a[6].floatValue, a[7].floatValue);
    boneTreeComputeMatrices(tree);
    return 0;
}

int32_t YUB_MSABI getWOTreeNBNode(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    return tree != nullptr ? countOf(tree) : 0;
}

// Without a tree p stays; a missing bone gives (0, 0, 0) and 0; a bone 1.
int32_t YUB_MSABI getWOTreeNodePivot(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    if (tree == nullptr) return 0;
    const int32_t node = a[1].intValue;
    BoneNode* b = node >= 0 ? findBone(tree, node) : nullptr;
    // The bone number also indexes tree->matrices, so a bone that exists but lies past matrixCount
    // is treated like a missing one.
    if (b == nullptr || node >= tree->matrixCount) {
        setArgVec3(a[2], {0, 0, 0});
        return 0;
    }
    return setArgVec3(a[2], sv::point(tree->matrices[node], b->pivot)) ? 1 : 0;
}

int32_t YUB_MSABI getWOTreeNodeNBNext(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    BoneNode* b = tree != nullptr && a[1].intValue >= 0 ? findBone(tree, a[1].intValue) : nullptr;
    return b != nullptr ? b->childCount : 0;
}

int32_t YUB_MSABI getWOTreeNodeIDNext(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    BoneNode* b = tree != nullptr && a[1].intValue >= 0 ? findBone(tree, a[1].intValue) : nullptr;
    const int32_t next = a[2].intValue;
    if (b == nullptr || next < 0 || next >= std::min(b->childCount, BONE_MAX_CHILDREN) || b->children[next] == nullptr)
        return -1;
    return b->children[next]->index;
}

// The rows that answer 0 at once for node < 0, -1 without a tree, and `missing` for a bone the tree
// lacks; work(tree, bone) answers the rest.
template <class Work>
int32_t onBone(Args a, int32_t missing, Work work) {
    const int32_t node = a[1].intValue;
    if (node < 0) return 0;
    BoneTree* tree = treeOf(a);
    if (tree == nullptr) return -1;
    BoneNode* b = findBone(tree, node);
    return b != nullptr ? work(tree, b) : missing;
}

int32_t YUB_MSABI setWOTreeNodeEulers(Args a, int32_t*, const char*) {
    return onBone(a, -1, [&](BoneTree*, BoneNode* b) {
        // Only the bone changes here. tree->matrices keeps the old pose until something recomputes
        // it, as setWOTreeGetNodePosition does.
        b->angles = argFloats3(a, 2);
        return 0;
    });
}

int32_t YUB_MSABI setWOTreeNodeEulersV(Args a, int32_t*, const char*) {
    Vec3 v;
    // The vector is read before the node is looked at, so an unreadable one answers -1 even for a
    // negative node, where onBone would answer 0.
    if (!argVec3(a[2], v)) return -1;
    return onBone(a, -1, [&](BoneTree*, BoneNode* b) {
        b->angles = v;
        return 0;
    });
}

int32_t YUB_MSABI getWOTreeNodeEulersV(Args a, int32_t*, const char*) {
    return onBone(a, -1, [&](BoneTree*, BoneNode* b) { return setArgVec3(a[2], b->angles) ? 0 : -1; });
}

int32_t YUB_MSABI setWOTreeGetNodePosition(Args a, int32_t*, const char*) {
    const int32_t node = a[1].intValue;
    if (node < 0) return 0;
    BoneTree* tree = treeOf(a);
    if (tree == nullptr) return -1;
    // Recomputed first so that angles edited since the last computation count in the position;
    // getWOTreeNodePivot reads the matrices as they stand.
    boneTreeComputeMatrices(tree);
    BoneNode* b = findBone(tree, node);
    // A missing bone, or one without a matrix, leaves the caller's vector as it was and still
    // answers 0.
    if (b != nullptr && node < tree->matrixCount) setArgVec3(a[2], sv::point(tree->matrices[node], b->pivot));
    return 0;
}

int32_t YUB_MSABI setWOTreeInverseCinematic(Args a, int32_t*, const char*) {
    return onBone(a, 0, [&](BoneTree* tree, BoneNode* b) {
        boneTreeInverseCinematic(tree, b->index, a[2].floatValue, a[3].floatValue, a[4].floatValue);
        return 0;
    });
}

// Every existing bone numbered from the bone's own number to count - 1.
template <class Each>
void fromNumberUp(BoneTree* tree, int32_t first, Each each) {
    // The list is indexed by bone number and can hold null for unused numbers. With five bones and
    // first = 2, bones 2, 3 and 4 are visited, whichever parents they hang from.
    const std::vector<BoneNode*> bones = boneTreeBonesByIndex(tree);
    for (size_t i = size_t(std::max(first, 0)); i < bones.size(); ++i)
        if (bones[i] != nullptr) each(bones[i]);
}

// Whole degrees in [-ang, ang), three table draws a bone; ang <= 0 changes nothing.
int32_t YUB_MSABI setWOTreeRandom(Args a, int32_t*, const char*) {
    // Held in 64 bits so that 2 * ang below cannot overflow for a large int argument.
    const int64_t ang = a[2].intValue;
    return onBone(a, -1, [&](BoneTree* tree, BoneNode* b) {
        // This also keeps a zero divisor out of the remainders below.
        if (ang <= 0) return -1;
        fromNumberUp(tree, b->index, [&](BoneNode* n) {
            // The three draws happen in the order written, and z takes the first while x takes the
            // third. Reordering them changes the pose a given table position produces. With ang =
            // 30, a draw of 75 gives 75 % 60 - 30 = -15.
            const int64_t r1 = tableRandom(), r2 = tableRandom(), r3 = tableRandom();
            n->angles = {float(r3 % (2 * ang) - ang), float(r2 % (2 * ang) - ang), float(r1 % (2 * ang) - ang)};
        });
        return 0;
    });
}

// The flag decides at compile time whether the quaternion is cleared along with the angles. Both
// forms touch the current pose only: stored keys and computed matrices stay.
template <bool Orientation>
int32_t YUB_MSABI setWOTreeReset(Args a, int32_t*, const char*) {
    return onBone(a, -1, [&](BoneTree* tree, BoneNode* b) {
        fromNumberUp(tree, b->index, [](BoneNode* n) {
            n->angles = {0, 0, 0};
            if (Orientation) quatIdentity(n->orientation);
        });
        return 0;
    });
}

int32_t YUB_MSABI setWOTreeConvertToEulers(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    if (tree == nullptr) return 0;
    fromNumberUp(tree, 0, [](BoneNode* n) {
        // A separate result, because the bone's angles are themselves an input of the conversion.
        // Once both parts are folded into e, the quaternion becomes identity; otherwise its
        // rotation would count twice.
        Vec3 e;
        boneEulerFromRotation(n->angles, n->orientation, e);
        n->angles = e;
        quatIdentity(n->orientation);
    });
    return 0;
}

// Store writes the current pose into the key, the other form loads the key into the pose. A
// missing tree answers -1 here, unlike the interpolating rows, and loading a key does not
// recompute the matrices.
template <bool Store>
int32_t YUB_MSABI keyAsPose(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    if (tree == nullptr || !boneKeyValid(a[1].intValue)) return -1;
    if (Store) boneTreeSaveKey(tree, a[1].intValue);
    else boneTreeApplyKey(tree, a[1].intValue);
    return 0;
}

int32_t YUB_MSABI getWOTreeIndexBoneByName(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    // The text member is read only when the argument's kind says it holds text; anything else
    // counts as no name and answers -1.
    const char* name = a[1].kind == VAR_TEXT ? a[1].text : nullptr;
    return tree != nullptr && name != nullptr ? boneNumberByName(tree, name) : -1;
}

// --- structure

int32_t YUB_MSABI getNbNodesBonesTree(Args a, int32_t*, const char*) {
    BoneTree* tree = worldInRange(a[0].intValue) ? treeOf(a) : nullptr;
    return tree != nullptr ? countOf(tree) : 0;
}

// At most the elements the int array holds are written; the result is the child count.
int32_t YUB_MSABI getChildsNodeBonesTree(Args a, int32_t*, const char*) {
    BoneTree* tree = worldInRange(a[0].intValue) ? treeOf(a) : nullptr;
    BoneNode* b = tree != nullptr && a[1].intValue >= 0 ? findBone(tree, a[1].intValue) : nullptr;
    ScriptVariable* v = b != nullptr ? scriptVariableNamed(a[2]) : nullptr;
    if (v == nullptr || v->kind != VAR_INT_ARRAY || v->intData == nullptr) return -1;
    const int32_t children = std::min(b->childCount, BONE_MAX_CHILDREN);
    // A count2 of 0 counts as one row, and the product is taken in 64 bits so that large
    // dimensions cannot overflow. An array of 2 elements for a bone with 5 children receives 2
    // numbers while the result is still 5, which tells the script that its array was too short.
    const int64_t room = int64_t(v->count) * int64_t(std::max(v->count2, 1));
    for (int32_t i = 0; i < children && i < room; ++i) v->intData[i] = b->children[i] != nullptr ? b->children[i]->index : -1;
    return children;
}

int32_t YUB_MSABI getDepthNodeBonesTree(Args a, int32_t*, const char*) {
    BoneTree* tree = worldInRange(a[0].intValue) ? treeOf(a) : nullptr;
    BoneNode* b = tree != nullptr && a[1].intValue >= 0 ? findBone(tree, a[1].intValue) : nullptr;
    if (b == nullptr) return -1;
    // The root answers 0, its child 1, a grandchild 2. A null parent also ends the climb, so a
    // bone cut off from the root answers the number of links above it.
    int32_t depth = 0;
    // Parent links that never reach the root stop at the limit.
    for (BoneNode* p = b; p != tree->root && p->parent != nullptr && depth < BONE_VISITED_SIZE; p = p->parent) ++depth;
    return depth;
}

// --- the WorldBones family: no matrices recomputed; a missing tree or bone answers nothing

int32_t YUB_MSABI setWorldBones(Args a, int32_t*, const char*) {
    if (!worldInRange(a[0].intValue)) return -1;
    // Both keys are checked before the tree is looked up: a bad key answers -1 even for an object
    // without a tree, and good keys on such an object answer 0.
    if (!boneKeyValid(a[1].intValue) || !boneKeyValid(a[2].intValue)) return -1;
    if (BoneTree* tree = treeOf(a)) boneTreePoseBetweenKeys(tree, a[1].intValue, a[2].intValue, a[3].floatValue);
    return 0;
}

int32_t YUB_MSABI setWorldBonesTwo(Args a, int32_t*, const char*) {
    if (!worldInRange(a[0].intValue)) return -1;
    for (int k : {1, 2, 4, 5})
        if (!boneKeyValid(a[k].intValue)) return -1;
    if (BoneTree* tree = treeOf(a))
        boneTreePoseTwoKeyPairs(tree, a[1].intValue, a[2].intValue, a[3].floatValue, a[4].intValue, a[5].intValue,
                                a[6].floatValue, a[7].floatValue);
    return 0;
}

enum class BoneEdit { Set, Add, Get };

// One body serves angles, scale and offset: the member pointer picks the field and Edit the
// operation, both fixed for each table row.
template <Vec3 BoneNode::*Field, BoneEdit Edit>
int32_t YUB_MSABI worldBone(Args a, int32_t*, const char*) {
    if (!worldInRange(a[0].intValue)) return -1;
    Vec3 v;
    // For Get the third argument is the output, so it is not read and v stays unset. For Set and
    // Add an unreadable vector answers -1 before the bone is looked up, while a missing bone
    // answers 0.
    if (Edit != BoneEdit::Get && !argVec3(a[2], v)) return -1;
    BoneTree* tree = treeOf(a);
    BoneNode* b = tree != nullptr && a[1].intValue >= 0 ? findBone(tree, a[1].intValue) : nullptr;
    if (b == nullptr) return 0;
    if (Edit == BoneEdit::Set) b->*Field = v;
    else if (Edit == BoneEdit::Add) b->*Field = plus(b->*Field, v);
    else setArgVec3(a[2], b->*Field);
    return 0;
}

// --- keys across a tree

template <class Each>
void everyBone(BoneTree* tree, Each each) {
    fromNumberUp(tree, 0, each);
}

// A key is the same index in four parallel arrays. All four must be copied together, or the target
// key would mix parts of two poses.
void copyKey(BoneNode* to, int32_t k, const BoneNode* from, int32_t f) {
    to->keyOrientations[k] = from->keyOrientations[f];
    to->keyAngles[k] = from->keyAngles[f];
    to->keyOffsets[k] = from->keyOffsets[f];
    to->keyScales[k] = from->keyScales[f];
}

int32_t YUB_MSABI copyKeyBonesTree(Args a, int32_t*, const char*) {
    const int32_t key = a[1].intValue, from = a[2].intValue;
    if (!boneKeyValid(key) || !boneKeyValid(from)) return -1;
    // Source and target are the same bone, so the copy never crosses from one bone to another; key
    // equal to from changes nothing.
    if (BoneTree* tree = treeOf(a)) everyBone(tree, [&](BoneNode* b) { copyKey(b, key, b, from); });
    return 0;
}

int32_t YUB_MSABI addKeyBonesTree(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    // Without a tree the keys are still checked here, so bad numbers answer -1 and good ones 0.
    // With a tree both the check and the answer are left to physicsAddBonesTreeKey.
    if (tree == nullptr) return boneKeyValid(a[1].intValue) && boneKeyValid(a[2].intValue) ? 0 : -1;
    return physicsAddBonesTreeKey(tree, a[1].intValue, a[2].intValue);
}

// Bones matched by number below the smaller count; a run that would pass key 1023 is refused.
int32_t YUB_MSABI copyKeysBonesTree(Args a, int32_t*, const char*) {
    const int32_t start = a[1].intValue, from = a[3].intValue;
    int32_t nb = a[4].intValue;
    if (!boneKeyValid(start) || !boneKeyValid(from)) return -1;
    // A negative count asks for the longest run that fits both tables. With start 1000 and from
    // 10, that is min(1014, 24) = 24, filling keys 1000 to 1023.
    if (nb < 0) nb = std::min(BONE_KEY_COUNT - from, BONE_KEY_COUNT - start);
    // Refused before either tree is touched, so there is no partial copy. In the example above 25
    // would fail, and a count of 0 passes but copies nothing.
    if (nb > BONE_KEY_COUNT - from || nb > BONE_KEY_COUNT - start) return -1;
    BoneTree* dest = treeOf(a, 0);
    BoneTree* src = treeOf(a, 2);
    if (dest == nullptr || src == nullptr) return 0;
    // Bones are paired by number, not by name or place in the tree, so two differently built
    // skeletons exchange keys wherever their numbers coincide. A number missing on either side is
    // skipped.
    const std::vector<BoneNode*> to = boneTreeBonesByIndex(dest), of = boneTreeBonesByIndex(src);
    const size_t n = std::min(to.size(), of.size());
    for (size_t i = 0; i < n; ++i) {
        if (to[i] == nullptr || of[i] == nullptr) continue;
        // The same tree may copy onto an overlapping run.
        std::memmove(&to[i]->keyOrientations[start], &of[i]->keyOrientations[from], sizeof(Quat) * size_t(nb));
        std::memmove(&to[i]->keyAngles[start], &of[i]->keyAngles[from], sizeof(Vec3) * size_t(nb));
        std::memmove(&to[i]->keyOffsets[start], &of[i]->keyOffsets[from], sizeof(Vec3) * size_t(nb));
        std::memmove(&to[i]->keyScales[start], &of[i]->keyScales[from], sizeof(Vec3) * size_t(nb));
    }
    return 0;
}

// The caller decides whether the scale is reset too. The neutral scale is 1 on each axis, whereas
// angles and offsets are neutral at 0.
void resetKey(BoneNode* b, int32_t k, bool scale) {
    quatIdentity(b->keyOrientations[k]);
    b->keyAngles[k] = {0, 0, 0};
    b->keyOffsets[k] = {0, 0, 0};
    if (scale) b->keyScales[k] = {1, 1, 1};
}

int32_t YUB_MSABI resetKeyBonesTree(Args a, int32_t*, const char*) {
    const int32_t key = a[1].intValue;
    if (!boneKeyValid(key)) return -1;
    if (BoneTree* tree = treeOf(a)) everyBone(tree, [&](BoneNode* b) { resetKey(b, key, true); });
    return 0;
}

int32_t YUB_MSABI resetNodeKeyBonesTree(Args a, int32_t*, const char*) {
    const int32_t key = a[1].intValue;
    if (!boneKeyValid(key)) return -1;
    BoneTree* tree = treeOf(a);
    BoneNode* b = tree != nullptr && a[2].intValue >= 0 ? findBone(tree, a[2].intValue) : nullptr;
    // The single-bone row passes false and so keeps the key's scale, unlike resetKeyBonesTree,
    // which sets it to 1. A missing bone is skipped and the answer stays 0.
    if (b != nullptr) resetKey(b, key, false);
    return 0;
}

// The key's own quaternion on the left of the Hamilton product.
Quat product(const Quat& a, const Quat& b) {
    // The braces fill Quat in the order w, x, y, z. The order of the operands matters: a pure x
    // times a pure y gives z = 1, and the swapped product gives z = -1.
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// A key stores its rotation in two parts, a quaternion and Euler angles in degrees; this combines
// them into one. Normalising removes the length error that the product or the stored quaternion
// may carry.
Quat keyRotation(const BoneNode* b, int32_t k) {
    Quat e;
    const Vec3& angles = b->keyAngles[k];
    quatFromEulerDeg(e, angles.x, angles.y, angles.z);
    Quat q = product(b->keyOrientations[k], e);
    quatNormalize(q);
    return q;
}

template <bool ToEulers>
int32_t YUB_MSABI convertKey(Args a, int32_t*, const char*) {
    const int32_t key = a[1].intValue;
    if (!boneKeyValid(key)) return -1;
    if (BoneTree* tree = treeOf(a))
        everyBone(tree, [&](BoneNode* b) {
            // Taken before either part is overwritten, since both feed it. Each branch then puts
            // the whole rotation in one part and makes the other neutral, so that the two still
            // combine to the same rotation.
            const Quat q = keyRotation(b, key);
            if (ToEulers) {
                // quatToEulerDeg reads angles in the opposite sense to quatFromEulerDeg: the angles
                // of the rotation's matrix are the ones keyRotation turns back into the same pose.
                Vec3& e = b->keyAngles[key];
                Mat4 m;
                mat4ToEulerDeg(quatToMat4(q, m), e.x, e.y, e.z);
                quatIdentity(b->keyOrientations[key]);
            } else {
                b->keyOrientations[key] = q;
                b->keyAngles[key] = {0, 0, 0};
            }
        });
    return 0;
}

// Keys names one of the bone's key arrays. The table rows with "Pivots" in their names use
// keyOffsets, so they read and write the key's translation and leave the bone's pivot alone.
template <Vec3 (BoneNode::*Keys)[BONE_KEY_COUNT], bool Set>
int32_t YUB_MSABI boneKey(Args a, int32_t*, const char*) {
    const int32_t key = a[1].intValue;
    Vec3 v;
    // Only the setting form reads the vector argument; in the getting form it is the output and is
    // filled only if the bone exists.
    if (!boneKeyValid(key) || (Set && !argVec3(a[3], v))) return -1;
    BoneTree* tree = treeOf(a);
    BoneNode* b = tree != nullptr && a[2].intValue >= 0 ? findBone(tree, a[2].intValue) : nullptr;
    if (b == nullptr) return 0;
    if (Set) (b->*Keys)[key] = v;
    else setArgVec3(a[3], (b->*Keys)[key]);
    return 0;
}

// --- bone animation slots, the key-frame store, alteration, the root switch

int32_t YUB_MSABI setBonesAnim(Args a, int32_t*, const char*) {
    // The first argument is an animation slot number, not a world object. A refusal by
    // animSlotAppendSegment reaches the script as -1.
    return animSlotAppendSegment(animSlotAt(a[0].intValue), ANIM_BONES, a[1].intValue, a[2].intValue, a[3].intValue,
                                 a[4].intValue, a[5].intValue != 0)
               ? 0
               : -1;
}

int32_t YUB_MSABI resetBonesAnim(Args a, int32_t*, const char*) {
    AnimSlot* s = animSlotAt(a[0].intValue);
    const char* name = a[1].kind == VAR_TEXT ? a[1].text : nullptr;
    if (s == nullptr || name == nullptr) return -1;
    SceneContext* scene = currentScene;
    // The search does not stop at a match, so among several matching names the highest object
    // number wins. With no match, -1 is passed on to animSlotResetFor.
    int32_t object = -1;
    for (int32_t i = 0; i < std::min(scene->worldCount, SCENE_OBJECTS); ++i)
        if (scene->worldObjects[i] != nullptr && txtContains(scene->worldObjects[i]->name, name)) object = i;
    animSlotResetFor(s, ANIM_BONES, object, a[2].floatValue);
    return 0;
}

// Only a key the store's arrays hold, for a world object with a bone-key row.
int32_t YUB_MSABI setAnimBonesKey(Args a, int32_t*, const char*) {
    KeyframeStore& store = mainKeyframeStore;
    const int32_t key = a[0].intValue, n = a[1].intValue;
    // lastKey itself is allowed. The KEYFRAME_CUT_FLAGS bound is for the cut array written below,
    // and n selects one of the KEYFRAME_SLOTS rows.
    if (key < 0 || key > store.lastKey || key >= KEYFRAME_CUT_FLAGS || n < 0 || n >= KEYFRAME_SLOTS) return -1;
    std::vector<float>& row = store.keyArrays.worldBoneKey[n];
    // A row can be shorter than the store's key range, so its own size is checked as well. The cut
    // flag is set only after this last test, so a refused call leaves the store unchanged.
    if (int64_t(row.size()) <= key) return -1;
    store.cut[key] = 1;
    // The row holds floats, so integers are exact only up to 16777216 in size.
    row[size_t(key)] = float(a[2].intValue);
    return 0;
}

int32_t YUB_MSABI setAlterationBones(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    const int32_t node = a[1].intValue;
    if (tree == nullptr || node < 0 || node >= countOf(tree)) return 0;
    if (BoneNode* b = findBone(tree, node)) {
        b->alteration = argFloats3(a, 2);
        // A modulo of 0 or less is stored as 1, so the field never receives a value below 1 from
        // this row.
        b->alterationModulo = std::max(a[5].intValue, 1);
    }
    return 0;
}

int32_t YUB_MSABI setBonesTreeRootFixed(Args a, int32_t*, const char*) {
    // No tree or object number is passed, so the switch is not tied to a particular world object.
    physicsSetBonesRootFixed(a[0].intValue);
    return 0;
}

// --- pivot queries and pose measures

// The tree of world object `tree` posed from the keys at k (when asked), its bone count checked and
// the bone's chain and joints computed; null when refused.
BoneTree* chainOf(Args a, int k, bool posed) {
    BoneTree* tree = treeOf(a);
    if (tree == nullptr) return nullptr;
    if (posed) {
        if (!boneKeyValid(a[k].intValue) || !boneKeyValid(a[k + 1].intValue)) return nullptr;
        // The pose stays on the tree after the query: a posed row changes the object's current
        // pose, even if the bone number is then refused.
        boneTreePoseBetweenKeys(tree, a[k].intValue, a[k + 1].intValue, a[k + 2].floatValue);
    }
    const int32_t pivot = a[1].intValue;
    // The chain is not returned but left in the shared state that boneChain() gives access to, so
    // callers must read it before another chain is built. The joints depend on this chain and are
    // computed after it.
    if (pivot < 0 || pivot >= countOf(tree) || !boneChainBuild(tree, pivot)) return nullptr;
    boneChainComputeJoints();
    return tree;
}

// The number is used as an index without a check here. Both callers arrive with a tree already
// found for the same number.
Mat4 objectMatrix(int32_t wo) {
    Mat4 m;
    meshObjectMatrix(currentScene->worldObjects[wo], m);
    return m;
}

enum class Pivot { Eulers, Local, World };

template <Pivot Kind, bool Posed>
int32_t YUB_MSABI pivotQuery(Args a, int32_t*, const char*) {
    // The posed rows carry two keys and a float in arguments 2 to 4, which moves the output vector
    // from argument 2 to argument 5.
    const int out = Posed ? 5 : 2;
    if (chainOf(a, 2, Posed) == nullptr) return 0;
    const BoneChain& c = boneChain();
    switch (Kind) {
    // Element 0 of the chain is the bone asked for. These are its own angles, not combined with
    // those of its parents; Local gives the joint in the tree's space, and World carries it
    // through the object's matrix.
    case Pivot::Eulers: setArgVec3(a[out], c.chainBones[0]->angles); break;
    case Pivot::Local: setArgVec3(a[out], c.jointPositions[0]); break;
    case Pivot::World: setArgVec3(a[out], sv::point(objectMatrix(a[0].intValue), c.jointPositions[0])); break;
    }
    return 0;
}

// The number names the world object's tree and the clone whose last world matrix places it.
template <bool Orientation>
int32_t YUB_MSABI clonePlacedPivot(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (n < 0 || n >= SCENE_CLONE_SLOTS || chainOf(a, 2, true) == nullptr) return 0;
    const BoneChain& c = boneChain();
    Mat4 world;
    std::memcpy(world.m, currentScene->cloneSlots[n].worldMatrix, sizeof world.m);
    if (!Orientation) {
        // The bone's matrix comes first and the clone's second, so a point goes through the bone
        // and is then placed by the clone.
        setArgScriptMatrix(a[5], sv::multiply(c.chainMatrices[0], world));
        return 0;
    }
    // A root bone has no parent joint.
    if (c.chainCount < 2) return 0;
    // The vector from the parent's joint to this bone's joint. It is not normalised, so its length
    // is the distance between the two.
    const Vec3 d{c.jointPositions[0].x - c.jointPositions[1].x, c.jointPositions[0].y - c.jointPositions[1].y,
                 c.jointPositions[0].z - c.jointPositions[1].z};
    const float* e = world.m;
    // Only the 3x3 part is applied, because a difference of two positions must not be translated.
    // With a clone moved by (100, 0, 0) and not rotated, d = (0, 2, 0) stays (0, 2, 0).
    setArgVec3(a[5], {d.x * e[0] + d.y * e[4] + d.z * e[8], d.x * e[1] + d.y * e[5] + d.z * e[9],
                      d.x * e[2] + d.y * e[6] + d.z * e[10]});
    return 0;
}

int32_t YUB_MSABI getRotationEulersPivotBonesObjTree(Args a, int32_t*, const char*) {
    BoneTree* tree = treeOf(a);
    const int32_t pivot = a[1].intValue;
    if (tree == nullptr || !boneKeyValid(a[2].intValue) || !boneKeyValid(a[3].intValue)) return 0;
    // Posed before the pivot number is checked, so a refused pivot still leaves the tree in the
    // new pose.
    boneTreePoseBetweenKeys(tree, a[2].intValue, a[3].intValue, a[4].floatValue);
    if (pivot < 0 || pivot >= countOf(tree) || pivot >= tree->matrixCount) return 0;
    Mat4 identity;
    mat4Identity(identity);
    // Starting from identity keeps the bone matrices in the tree's own space; the object's matrix
    // is applied once, in the product below.
    boneNodeComputeMatrices(tree, identity, tree->root);
    setArgVec3(a[5], eulerDegOf(sv::multiply(tree->matrices[pivot], objectMatrix(a[0].intValue))));
    return 0;
}

// Every vertex moved by its first blend bone: the largest y (the lowest point, y pointing down) from
// -10000, or the largest x^2 + z^2 from 0 (the square of the radius).
template <bool Height>
float YUB_MSABI poseMeasure(Args a, int32_t*, const char*) {
    const int32_t wo = a[0].intValue;
    // -1 marks a missing object or a bad key, while an object without a tree answers 0, which is
    // also a possible radius.
    if (!worldInRange(wo) || currentScene->worldObjects[wo] == nullptr) return -1.0f;
    BoneTree* tree = treeOf(a);
    if (tree == nullptr) return 0.0f;
    if (!boneKeyValid(a[1].intValue) || !boneKeyValid(a[2].intValue)) return -1.0f;
    boneTreePoseBetweenKeys(tree, a[1].intValue, a[2].intValue, a[3].floatValue);
    boneTreeComputeMatrices(tree);
    const MeshObject* o = currentScene->worldObjects[wo];
    // The starting value is also the answer when no vertex has a usable bone, so -10000 can reach
    // the script as a height.
    float best = Height ? -10000.0f : 0.0f;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        // Only the first blend index is used and the weights are ignored, so on vertices shared by
        // several bones the measure can differ from the blended mesh.
        const int32_t bone = o->vertices[i].blendIndices[0];
        if (bone < 0 || bone >= tree->matrixCount) continue;
        const Vec3 v = sv::point(tree->matrices[bone], o->vertices[i].position);
        // A vertex at x = 3, z = 4 counts as 25, so a script must take the square root to get 5.
        // The object's own matrix is not applied: both measures are in the tree's space.
        best = std::max(best, Height ? v.y : v.x * v.x + v.z * v.z);
    }
    return best;
}

// Each row pairs a declaration with its handler, and handlers read a[0], a[1] and so on in the
// declared order. Changing a parameter list therefore means changing the indices too, and for
// handlers shared by several rows, such as getWOTreeNBNode, the other rows as well.
const BuiltinIntRow boneTreeIntRows[] = {
    {"int setWOTreeInterpolate(int wo,int k1,int k2,float t)", setWOTreeInterpolate},
    {"int setWOTreeTwoInterpolate(int wo,int k1,int k2,float t1,int sk1,int sk2,float t2,float t)", setWOTreeTwoInterpolate},
    {"int getWOTreeNBNode(int wo)", getWOTreeNBNode},
    {"int getWOTreeNodePivot(int wo,int node,vector p)", getWOTreeNodePivot},
    {"int getWOTreeNodeNBNext(int wo,int node)", getWOTreeNodeNBNext},
    {"int getWOTreeNodeIDNext(int wo,int node,int next)", getWOTreeNodeIDNext},
    {"int setWOTreeNodeEulers(int wo,int node,float ex,float ey,float ez)", setWOTreeNodeEulers},
    {"int setWOTreeNodeEulersV(int wo,int node,vector eulers)", setWOTreeNodeEulersV},
    {"int getWOTreeNodeEulersV(int wo,int node,vector eulers)", getWOTreeNodeEulersV},
    {"int setWOTreeGetNodePosition(int wo,int node,vector pos)", setWOTreeGetNodePosition},
    {"int setWOTreeInverseCinematic(int wo,int node,float depx,float depy,float depz)", setWOTreeInverseCinematic},
    {"int setWOTreeRandom(int wo,int node,int ang)", setWOTreeRandom},
    {"int setWOTreeReset(int wo,int node)", setWOTreeReset<true>},
    {"int setWOTreeResetEulersOnly(int wo,int node)", setWOTreeReset<false>},
    {"int setWOTreeConvertToEulers(int wo)", setWOTreeConvertToEulers},
    {"int setWOTreeReadKey(int wo,int pose)", keyAsPose<false>},
    {"int setWOTreeStoreKey(int wo,int pose)", keyAsPose<true>},
    {"int getWOTreeIndexBoneByName(int wo,char *name)", getWOTreeIndexBoneByName},
    {"int getNbNodesBonesTree(int wo)", getNbNodesBonesTree},
    {"int getNbTreeBones(int wo)", getWOTreeNBNode},
    {"int getChildsNodeBonesTree(int wo,int node,char * nametabint)", getChildsNodeBonesTree},
    {"int getDepthNodeBonesTree(int wo,int node)", getDepthNodeBonesTree},
    {"int setWorldBones(int wo,int key1,int key2,float t)", setWorldBones},
    {"int setWorldBonesTwo(int wo,int k11,int k12,float t1,int k21,int k22,float t2,float t)", setWorldBonesTwo},
    {"int setWorldBonesEulers(int N,int np,vector angles)", worldBone<&BoneNode::angles, BoneEdit::Set>},
    {"int setWorldBonesScale(int N,int np,vector scale)", worldBone<&BoneNode::scale, BoneEdit::Set>},
    {"int setWorldBonesTranslate(int N,int np,vector trans)", worldBone<&BoneNode::offset, BoneEdit::Set>},
    {"int addWorldBonesEulers(int N,int np,vector angles)", worldBone<&BoneNode::angles, BoneEdit::Add>},
    {"int addWorldBonesTranslate(int N,int np,vector trans)", worldBone<&BoneNode::offset, BoneEdit::Add>},
    {"int getWorldBonesEulers(int N,int np,vector angles)", worldBone<&BoneNode::angles, BoneEdit::Get>},
    {"int getWorldBonesTranslate(int N,int np,vector trans)", worldBone<&BoneNode::offset, BoneEdit::Get>},
    {"int copyKeyBonesTree(int wo,int key,int from)", copyKeyBonesTree},
    {"int addKeyBonesTree(int wo,int key,int from)", addKeyBonesTree},
    {"int copyKeysBonesTree(int dest,int start,int src,int from,int nb)", copyKeysBonesTree},
    {"int resetKeyBonesTree(int wo,int key)", resetKeyBonesTree},
    {"int resetNodeKeyBonesTree(int wo,int key,int node)", resetNodeKeyBonesTree},
    {"int quatsKeyBonesTree(int wo,int key)", convertKey<false>},
    {"int eulersKeyBonesTree(int wo,int key)", convertKey<true>},
    {"int getEulersKeyBonesTree(int wo,int key,int node,vector eulers)", boneKey<&BoneNode::keyAngles, false>},
    {"int setEulersKeyBonesTree(int wo,int key,int node,vector eulers)", boneKey<&BoneNode::keyAngles, true>},
    {"int getPivotsKeyBonesTree(int wo,int key,int node,vector trans)", boneKey<&BoneNode::keyOffsets, false>},
    {"int setPivotsKeyBonesTree(int wo,int key,int node,vector trans)", boneKey<&BoneNode::keyOffsets, true>},
    {"int setBonesAnim(int n,int k1,int k2,int ka1,int ka2,int loop)", setBonesAnim},
    {"int resetBonesAnim(int n,char * name,float speed)", resetBonesAnim},
    {"int setAnimBonesKey(int key,int nobj,int val)", setAnimBonesKey},
    {"int setAlterationBones(int wo,int node,float rx,float ry,float rz,int modulo)", setAlterationBones},
    {"int setBonesTreeRootFixed(int toggle)", setBonesTreeRootFixed},
    {"int getEulersPivotBonesTree(int tree,int pivot,vector p)", pivotQuery<Pivot::Eulers, false>},
    {"int getLocalEulersPivotBonesTree(int tree,int pivot,vector p)", pivotQuery<Pivot::Eulers, false>},
    {"int getLocalApplyEulersPivotBonesTree(int tree,int pivot,int key1,int key2,float t,vector p)",
     pivotQuery<Pivot::Eulers, true>},
    {"int getLocalXYZPivotBonesTree(int tree,int pivot,vector p)", pivotQuery<Pivot::Local, false>},
    {"int getLocalApplyXYZPivotBonesTree(int tree,int pivot,int key1,int key2,float t,vector p)",
     pivotQuery<Pivot::Local, true>},
    {"int getXYZPivotBonesTree(int tree,int pivot,vector p)", pivotQuery<Pivot::World, false>},
    {"int getPositionPivotBonesObjTree(int tree,int pivot,int key1,int key2,float t,vector p)",
     pivotQuery<Pivot::World, true>},
    {"int getLocalMatrixPivotBonesTree(int clone,int pivot,int key1,int key2,float t,matrix m)", clonePlacedPivot<false>},
    {"int getLocalOrientationPivotBonesTree(int clone,int pivot,int key1,int key2,float t,vector p)",
     clonePlacedPivot<true>},
    {"int getRotationEulersPivotBonesObjTree(int tree,int pivot,int key1,int key2,float t,vector p)",
     getRotationEulersPivotBonesObjTree},
};

// These handlers return float and so need their own table.
const BuiltinFloatRow boneTreeFloatRows[] = {
    {"float getDistanceToGroundBonesTree(int tree,int key1,int key2,float t)", poseMeasure<true>},
    {"float getHorizontalRadiusBonesTree(int tree,int key1,int key2,float t)", poseMeasure<false>},
};

}  // namespace

// The counts come from the arrays themselves, so a new row needs no change here. The tables have
// static storage, so pointers to them stay valid for the whole run.
BuiltinRowList boneTreeBuiltinRows() {
    return {boneTreeIntRows, int32_t(std::size(boneTreeIntRows)), boneTreeFloatRows, int32_t(std::size(boneTreeFloatRows))};
}
