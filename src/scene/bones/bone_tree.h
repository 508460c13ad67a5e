#pragma once

// Bone trees: the skeleton of one object. A tree owns its bones (allocated one by one, each with 1024
// key poses) and its two matrix tables. Walks keep their marks in the tree's visited map and use an
// explicit work list, so neither a child list that leads back to the root nor a deep tree can make
// them run away. Key numbers outside 0 to 1023 are refused by every pose and key operation.

#include <cstdint>
#include <vector>

#include "foundation/maths/mat4.h"
#include "foundation/maths/quat.h"
#include "foundation/maths/vec.h"

inline constexpr int32_t BONE_KEY_COUNT = 1024;
inline constexpr int32_t BONE_MAX_CHILDREN = 128;
inline constexpr int32_t BONE_TREE_MAX_BONES = 1536;
inline constexpr int32_t BONE_VISITED_SIZE = 4096;  // bone indices stay below this
inline constexpr int32_t BONE_NAME_SIZE = 32;

struct BoneNode {
    int32_t index;                  // unique in the tree, 0 to n - 1
    Vec3 pivot;                     // model-space point the bone scales and turns about
    Quat orientation;               // applied after the Euler angles
    Vec3 angles;                    // degrees
    Vec3 scale;
    Vec3 offset;                    // applied last
    Vec3 alteration;                // swing amplitude
    Vec3 alterationAngles;          // current swing, set by the pose operations
    char name[BONE_NAME_SIZE];      // NUL-terminated, at most 31 characters
    Quat keyOrientations[BONE_KEY_COUNT];
    Vec3 keyAngles[BONE_KEY_COUNT];
    Vec3 keyOffsets[BONE_KEY_COUNT];
    Vec3 keyScales[BONE_KEY_COUNT];
    BoneNode* parent;               // null for the root
    BoneNode* children[BONE_MAX_CHILDREN];
    void* childLinks[BONE_MAX_CHILDREN];  // physics constraints per child; not owned
    float volumeLength;
    float volumeExtents[4];
    Vec3 volumeAxis;
    int32_t childCount;
    int32_t propIndex;              // -1 none
    int32_t alterationModulo;       // swing period in keys, at least 1
};

struct BoneTree {
    BoneNode* root;
    Mat4* matrices;                 // owned, matrixCount entries: the current matrix of each bone index
    Mat4* savedMatrices;            // owned, matrixCount entries: carried by the section unchanged
    Vec3 extraVectorA, extraVectorB;
    int32_t enabled;                // 1: the tree drives its object's skinning
    int32_t deformableIndex;        // >= 0: physics owns the matrices
    int32_t lastKeyA, lastKeyB;
    float lastT;
    int32_t lastKeyC, lastKeyD;
    float lastBlend, lastT2;
    uint8_t lastTwoPairs;
    int32_t visited[BONE_VISITED_SIZE];
    Vec3 keyExtents[BONE_KEY_COUNT];
    int32_t boneCountCache;         // -1: must be counted again
    int32_t matrixCount;            // entries of both matrix tables
    BoneNode** ownedBones;          // every bone a reader made (new[]), reachable or not; null otherwise
    int32_t ownedBoneCount;
};

void boneTreeInit(BoneTree* tree);
void boneNodeInit(BoneNode* bone, BoneNode* parent, int32_t index);
void boneNodeInitDefault(BoneNode* bone);

// Walks; callers pass the root.
void boneTreeCountNodes(BoneTree* tree, BoneNode* start, int32_t* count);
void boneTreeFindNode(BoneTree* tree, BoneNode* start, BoneNode** found, int32_t index);
void boneTreeMaxPivotX(BoneTree* tree, BoneNode* start, float* value);
void boneTreeMaxPivotY(BoneTree* tree, BoneNode* start, float* value);
void boneTreeMaxPivotZ(BoneTree* tree, BoneNode* start, float* value);
void boneTreeScalePivots(BoneTree* tree, float sx, float sy, float sz);
void boneNodeScalePivots(BoneTree* tree, BoneNode* bone, float sx, float sy, float sz);
void boneTreeClearVisited(BoneTree* tree);

// n = highest bone index + 1 (0 without a root).
int32_t boneTreeBoneCount(BoneTree* tree);
// Entry i is the bone with index i as boneTreeFindNode finds it from the root, null when none.
std::vector<BoneNode*> boneTreeBonesByIndex(BoneTree* tree);

// Local matrix: T(-pivot) S(scale) R(angles) R(alterationAngles) R(orientation) T(pivot) T(offset).
void boneLocalMatrix(const BoneNode* bone, Mat4& out);
// The bone's matrix L x parent, and every bone below it with its parent's matrix. Bones whose index
// has no matrix entry are skipped.
void boneNodeComputeMatrices(BoneTree* tree, const Mat4& parentMatrix, BoneNode* bone);
void boneTreeComputeMatrices(BoneTree* tree);

void boneTreePoseBetweenKeys(BoneTree* tree, int32_t keyA, int32_t keyB, float t);
void boneTreePoseTwoKeyPairs(BoneTree* tree, int32_t keyA, int32_t keyB, float t, int32_t keyC, int32_t keyD,
                             float t2, float blend);
void boneTreeApplyKey(BoneTree* tree, int32_t key);
void boneTreeSaveKey(BoneTree* tree, int32_t key);
void boneTreeResetMotion(BoneTree* tree);
void boneTreeComputeKeyExtents(BoneTree* tree);

bool boneTreeCheckLimits(BoneTree* tree);
void boneEulerFromRotation(const Vec3& angles, const Quat& orientation, Vec3& out);

// Deletes every bone and both matrix tables; root null. The record stays.
void boneTreeFree(BoneTree* tree);
// boneTreeFree, then delete; null is ignored.
void boneTreeDelete(BoneTree* tree);
