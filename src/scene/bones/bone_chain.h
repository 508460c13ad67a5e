#pragma once

// Pivot chains: a bone and its ancestors up to the root, with the chain's accumulated matrices and
// joint positions, and the inverse kinematics solver that turns a chain's inner bones. The chain
// record is per thread: each query builds, computes and reads it before returning.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct BoneNode;
struct BoneTree;

inline constexpr int32_t BONE_CHAIN_MAX = 127;  // the matrix table also holds the identity above the top

struct BoneChain {
    BoneNode* chainBones[128];    // 0: the selected bone, each next its parent, the last the root
    int32_t chainCount;
    Vec3 jointPositions[128];     // pivot of chain bone i carried through its chain matrix
    Mat4 chainMatrices[128];      // accumulated matrix of chain bone i; entry chainCount the identity
};

BoneChain& boneChain();

// Builds the chain of bone `index` (found from the root). False, with an empty chain, when there is
// no such bone or it lies deeper than 127 levels.
bool boneChainBuild(BoneTree* tree, int32_t index);
// Full transform of each bone, as the bone matrices.
void boneChainComputeJoints();
// Reduced transform: no scale, no swing, and the top bone contributes the identity.
void boneChainComputeJointsRigid();
// Turns the chain's inner bones so that the bone's pivot moves towards its start + 8 x dep. Only
// orientations change; refused (nothing changed) for a missing or too deep bone.
void boneTreeInverseCinematic(BoneTree* tree, int32_t bone, float depx, float depy, float depz);
