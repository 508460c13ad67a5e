/*
 * Builds, walks, poses, measures and frees a skeleton held as linked bones. Nearly everything
 * rests on one depth-first walk that marks bones by index in the tree's visited map;
 * boneTreeBonesByIndex turns that walk into a table for the key operations, the limit check and
 * the deletion. Posing takes two steps: the pose and key functions fill the current angles,
 * offset, scale and orientation, and boneTreeComputeMatrices must then run to turn them into
 * matrices. The visited map is shared, so no walk may be started from inside another walk's
 * callback.
 */
#include "scene/bones/bone_tree.h"
#include "scene/vec_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

bool validKey(int32_t key) { return key >= 0 && key < BONE_KEY_COUNT; }

Vec3 scaled(const Vec3& v, float s) { return Vec3{v.x * s, v.y * s, v.z * s}; }

// Visits every bone reachable from start once, depth first in child order, as the recursive walk
// would: entering at the root clears the marks, a marked bone is skipped, the root is never a child.
// fn(bone, carry) handles the bone and returns what its children carry.
template <class Carry, class Fn>
void walk(BoneTree* tree, BoneNode* start, Carry startCarry, Fn fn)
{
    if (start == nullptr)
        return;
    // A walk from a lower bone does not clear the marks, so it still sees those of the walk
    // before; call boneTreeClearVisited first or it may stop at once.
    if (start == tree->root)
        boneTreeClearVisited(tree);
    std::vector<std::pair<BoneNode*, Carry>> work;
    work.emplace_back(start, startCarry);
    while (!work.empty()) {
        auto [bone, carry] = work.back();
        work.pop_back();
        // Marks go by index, so of two bones sharing an index the first one reached is handled and
        // the other is passed over without following its children. An index outside 0 to 4095 has
        // no mark and is passed over the same way.
        if (bone->index < 0 || bone->index >= BONE_VISITED_SIZE || tree->visited[bone->index] != 0)
            continue;
        tree->visited[bone->index] = 1;
        Carry next = fn(bone, carry);
        const int32_t count = std::clamp(bone->childCount, 0, BONE_MAX_CHILDREN);
        // Pushed last to first because the list is popped from its end: children 0, 1, 2 go on as
        // 2, 1, 0 and come off as 0, 1, 2.
        for (int32_t k = count - 1; k >= 0; --k) {
            BoneNode* child = bone->children[k];
            if (child != nullptr && child != tree->root)
                work.emplace_back(child, next);
        }
    }
}

template <class Fn>
void walkAll(BoneTree* tree, BoneNode* start, Fn fn)
{
    walk(tree, start, 0, [&](BoneNode* bone, int) {
        fn(bone);
        return 0;
    });
}

// Raises *value and never lowers it, so the caller must set it first; from 0, components of -7 and
// 5 give 7.
void maxPivot(BoneTree* tree, BoneNode* start, float* value, int axis)
{
    walkAll(tree, start, [&](BoneNode* bone) {
        const float v = std::fabs(axis == 0 ? bone->pivot.x : axis == 1 ? bone->pivot.y : bone->pivot.z);
        if (v > *value)
            *value = v;
    });
}

// The half-sine swing: once per alterationModulo keys, never negative.
void applySwing(BoneNode* bone, int32_t key, float t)
{
    const int32_t modulo = bone->alterationModulo < 1 ? 1 : bone->alterationModulo;
    const float ph = (float(key) + t) / float(modulo);
    // f is how far the current swing has gone. With modulo 4, key 6 and t 0, ph is 1.5 and f is
    // 0.5, so the sine is 1 and the bone gets its full alteration; key 8 gives f 0 and no swing. A
    // negative ph is folded into the same range: -0.25 becomes 0.75.
    const float f = ph > 0 ? ph - std::trunc(ph) : ph + 1 - std::trunc(ph);
    bone->alterationAngles = scaled(bone->alteration, std::sin(3.1415927f * f));
}

template <class Fn>
void forEachBone(BoneTree* tree, Fn fn)
{
    for (BoneNode* bone : boneTreeBonesByIndex(tree))
        if (bone != nullptr)
            fn(bone);
}

}  // namespace

// Overwrites the record without freeing anything, so it is for a new tree or one that boneTreeFree
// has emptied.
void boneTreeInit(BoneTree* tree)
{
    std::memset(static_cast<void*>(tree), 0, sizeof(BoneTree));
    tree->root = nullptr;
    tree->enabled = 0;
    tree->deformableIndex = -1;
    tree->lastTwoPairs = 0;
    tree->boneCountCache = -1;
}

// Sets the bone's parent pointer but does not enter the bone in the parent's child list; until the
// caller does that, walks from the root do not reach it.
void boneNodeInit(BoneNode* bone, BoneNode* parent, int32_t index)
{
    std::memset(static_cast<void*>(bone), 0, sizeof(BoneNode));
    bone->index = index;
    bone->parent = parent;
    quatIdentity(bone->orientation);
    bone->scale = Vec3{1, 1, 1};
    std::snprintf(bone->name, sizeof bone->name, "node%d", index);
    // Zeroed keys would not be neutral: a scale of 0 flattens the bone onto its pivot, and an
    // all-zero quaternion is no rotation.
    for (int32_t k = 0; k < BONE_KEY_COUNT; ++k) {
        quatIdentity(bone->keyOrientations[k]);
        bone->keyScales[k] = Vec3{1, 1, 1};
    }
    bone->propIndex = -1;
    bone->alterationModulo = 1;
}

void boneNodeInitDefault(BoneNode* bone)
{
    boneNodeInit(bone, nullptr, 0);
    bone->name[0] = 0;
}

void boneTreeClearVisited(BoneTree* tree) { std::memset(tree->visited, 0, sizeof tree->visited); }

// Raises *count to the highest index plus 1, which is not the number of bones: indices 0, 2 and 5
// give 6. The caller starts it at 0.
void boneTreeCountNodes(BoneTree* tree, BoneNode* start, int32_t* count)
{
    walkAll(tree, start, [&](BoneNode* bone) {
        if (bone->index + 1 > *count)
            *count = bone->index + 1;
    });
}

// *found is written on a match and otherwise left alone, so set it to null beforehand to recognise
// a missing index.
void boneTreeFindNode(BoneTree* tree, BoneNode* start, BoneNode** found, int32_t index)
{
    walkAll(tree, start, [&](BoneNode* bone) {
        if (bone->index == index)
            *found = bone;
    });
}

void boneTreeMaxPivotX(BoneTree* tree, BoneNode* start, float* value) { maxPivot(tree, start, value, 0); }
void boneTreeMaxPivotY(BoneTree* tree, BoneNode* start, float* value) { maxPivot(tree, start, value, 1); }
void boneTreeMaxPivotZ(BoneTree* tree, BoneNode* start, float* value) { maxPivot(tree, start, value, 2); }

void boneNodeScalePivots(BoneTree* tree, BoneNode* bone, float sx, float sy, float sz)
{
    walkAll(tree, bone, [&](BoneNode* b) {
        b->pivot.x *= sx;
        b->pivot.y *= sy;
        b->pivot.z *= sz;
    });
}

void boneTreeScalePivots(BoneTree* tree, float sx, float sy, float sz)
{
    boneNodeScalePivots(tree, tree->root, sx, sy, sz);
}

int32_t boneTreeBoneCount(BoneTree* tree)
{
    int32_t n = 0;
    boneTreeCountNodes(tree, tree->root, &n);
    return n;
}

std::vector<BoneNode*> boneTreeBonesByIndex(BoneTree* tree)
{
    // One walk gives what finding each index from the root would: the last bone met with that index.
    std::vector<BoneNode*> bones(size_t(boneTreeBoneCount(tree)), nullptr);
    // The count has finished its own walk by now, which matters because both use the same marks.
    // Indices without a bone stay null, so users of the table must test each entry.
    walkAll(tree, tree->root, [&](BoneNode* bone) {
        if (bone->index >= 0 && size_t(bone->index) < bones.size())
            bones[size_t(bone->index)] = bone;
    });
    return bones;
}

void boneLocalMatrix(const BoneNode* bone, Mat4& out)
{
    mat4InitIdentity(out);
    // Moving the pivot to the origin first makes the scale and turns work about it. With pivot y
    // 10 and scale 2, a point at y 12 goes to 2, then 4, then back up to 14.
    mat4AddTranslation(out, -bone->pivot.x, -bone->pivot.y, -bone->pivot.z);
    mat4ScaleVec(out, bone->scale);
    mat4RotateEulerVecDeg(out, bone->angles);
    mat4RotateEulerVecDeg(out, bone->alterationAngles);
    mat4MulQuat(out, bone->orientation);
    mat4AddTranslationVec(out, bone->pivot);
    mat4AddTranslationVec(out, bone->offset);
}

void boneNodeComputeMatrices(BoneTree* tree, const Mat4& parentMatrix, BoneNode* bone)
{
    // The carry points at the parent's finished matrix, which works because a parent is handled
    // before its children and the table does not move meanwhile. A bone without a table entry
    // hands down the matrix it was given, so its children follow the nearest ancestor that has
    // one.
    walk(tree, bone, &parentMatrix, [&](BoneNode* b, const Mat4* parent) -> const Mat4* {
        if (tree->matrices == nullptr || b->index >= tree->matrixCount)
            return parent;
        Mat4 local;
        boneLocalMatrix(b, local);
        Mat4& own = tree->matrices[b->index];
        mat4Multiply(own, local, *parent);
        return &own;
    });
}

void boneTreeComputeMatrices(BoneTree* tree)
{
    Mat4 identity;
    mat4InitIdentity(identity);
    boneNodeComputeMatrices(tree, identity, tree->root);
}

void boneTreePoseBetweenKeys(BoneTree* tree, int32_t keyA, int32_t keyB, float t)
{
    if (!validKey(keyA) || !validKey(keyB))
        return;
    forEachBone(tree, [&](BoneNode* b) {
        b->angles = sv::lerp(b->keyAngles[keyA], b->keyAngles[keyB], t);
        b->offset = sv::lerp(b->keyOffsets[keyA], b->keyOffsets[keyB], t);
        b->scale = sv::lerp(b->keyScales[keyA], b->keyScales[keyB], t);
        quatSlerp(b->orientation, b->keyOrientations[keyA], b->keyOrientations[keyB], t);
        // The swing is timed by keyA plus t, so keyB has no part in it.
        applySwing(b, keyA, t);
    });
    tree->lastKeyA = keyA;
    tree->lastKeyB = keyB;
    tree->lastT = t;
    tree->lastTwoPairs = 0;
}

void boneTreePoseTwoKeyPairs(BoneTree* tree, int32_t keyA, int32_t keyB, float t, int32_t keyC, int32_t keyD,
                             float t2, float blend)
{
    if (!validKey(keyA) || !validKey(keyB) || !validKey(keyC) || !validKey(keyD))
        return;
    // Blends within each pair, then across them: 0 and 10 at t 0.5 give 5, 20 and 40 at t2 0.5
    // give 30, and blend 0.2 between those gives 10.
    auto mix = [&](const Vec3* keys) {
        return sv::lerp(sv::lerp(keys[keyA], keys[keyB], t), sv::lerp(keys[keyC], keys[keyD], t2), blend);
    };
    forEachBone(tree, [&](BoneNode* b) {
        b->angles = mix(b->keyAngles);
        b->offset = mix(b->keyOffsets);
        b->scale = mix(b->keyScales);
        Quat u, v;
        quatSlerp(u, b->keyOrientations[keyA], b->keyOrientations[keyB], t);
        quatSlerp(v, b->keyOrientations[keyC], b->keyOrientations[keyD], t2);
        quatSlerp(b->orientation, u, v, blend);
        applySwing(b, keyA, t);
    });
    tree->lastKeyA = keyA;
    tree->lastKeyB = keyB;
    tree->lastT = t;
    tree->lastKeyC = keyC;
    tree->lastKeyD = keyD;
    tree->lastT2 = t2;
    tree->lastBlend = blend;
    tree->lastTwoPairs = 1;
}

void boneTreeApplyKey(BoneTree* tree, int32_t key)
{
    if (!validKey(key))
        return;
    // The swing angles and the last* fields are not part of a key and stay as they were.
    forEachBone(tree, [&](BoneNode* b) {
        b->angles = b->keyAngles[key];
        b->orientation = b->keyOrientations[key];
        b->scale = b->keyScales[key];
        b->offset = b->keyOffsets[key];
    });
}

void boneTreeSaveKey(BoneTree* tree, int32_t key)
{
    if (!validKey(key))
        return;
    forEachBone(tree, [&](BoneNode* b) {
        b->keyAngles[key] = b->angles;
        b->keyOrientations[key] = b->orientation;
        b->keyScales[key] = b->scale;
        b->keyOffsets[key] = b->offset;
    });
}

void boneTreeResetMotion(BoneTree* tree)
{
    forEachBone(tree, [&](BoneNode* b) {
        b->alterationAngles = Vec3{0, 0, 0};
        b->alteration = Vec3{0, 0, 0};
        b->alterationModulo = 1;
    });
}

void boneTreeComputeKeyExtents(BoneTree* tree)
{
    const std::vector<BoneNode*> bones = boneTreeBonesByIndex(tree);
    for (int32_t k = 0; k < BONE_KEY_COUNT; ++k) {
        Vec3 best{0, 0, 0};
        float bestLength = 0;
        for (BoneNode* b : bones) {
            if (b == nullptr)
                continue;
            const float length = vec3LengthSq(b->keyOffsets[k]);
            // Squared lengths rank the same as lengths. The strict comparison keeps the lowest
            // index on a tie, and leaves a zero vector when no bone is offset at this key.
            if (length > bestLength) {
                bestLength = length;
                best = b->keyOffsets[k];
            }
        }
        tree->keyExtents[k] = best;
    }
}

bool boneTreeCheckLimits(BoneTree* tree)
{
    const std::vector<BoneNode*> bones = boneTreeBonesByIndex(tree);
    // The size is the highest index plus 1, so gaps in the numbering count towards the limit too.
    if (bones.size() > size_t(BONE_TREE_MAX_BONES))
        return false;
    for (BoneNode* b : bones)
        if (b != nullptr && b->childCount > BONE_MAX_CHILDREN)
            return false;
    return true;
}

// Folds both rotations into one matrix, in the order boneLocalMatrix applies them, and reads back
// a single set of Euler angles in degrees.
void boneEulerFromRotation(const Vec3& angles, const Quat& orientation, Vec3& out)
{
    Mat4 m;
    mat4InitIdentity(m);
    mat4RotateEulerVecDeg(m, angles);
    mat4MulQuat(m, orientation);
    float x, y, z;
    mat4ToEulerRad(m, x, y, z);
    out = Vec3{x * 180.0f * 0.31830987f, y * 180.0f * 0.31830987f, z * 180.0f * 0.31830987f};
}

void boneTreeFree(BoneTree* tree)
{
    // Collected first: deleting while walking would read freed child lists.
    std::vector<BoneNode*> bones = boneTreeBonesByIndex(tree);
    // A bone the links never reach is still the tree's.
    for (int32_t i = 0; i < tree->ownedBoneCount; ++i)
        bones.push_back(tree->ownedBones[i]);
    // A bone can be both reachable and in ownedBones; without removing the repeats it would be
    // deleted twice. Null entries from the index table are harmless to delete.
    std::sort(bones.begin(), bones.end());
    bones.erase(std::unique(bones.begin(), bones.end()), bones.end());
    for (BoneNode* b : bones)
        delete b;
    delete[] tree->ownedBones;
    tree->ownedBones = nullptr;
    tree->ownedBoneCount = 0;
    tree->root = nullptr;
    delete[] tree->matrices;
    delete[] tree->savedMatrices;
    tree->matrices = nullptr;
    tree->savedMatrices = nullptr;
    tree->matrixCount = 0;
}

void boneTreeDelete(BoneTree* tree)
{
    if (tree == nullptr)
        return;
    boneTreeFree(tree);
    delete tree;
}
