#pragma once

// The gait generator: a walk, run or jump cycle written into a bone tree's keys from four named bones
// (two elbows, two knees), with the rest of the rig found from the tree's links.

#include <cstdint>

struct BoneTree;

enum GaitKind : int32_t {
    GAIT_WALK_BIPED = 0,
    GAIT_WALK_QUADRUPED = 1,
    GAIT_RUN_QUADRUPED = 2,
    GAIT_RUN_BIPED = 3,
    GAIT_JUMP_BIPED = 4,
};

// 1 after writing; 0 (nothing written) when steplen is not 0 or more; -1 (nothing written) when a
// named bone is outside the tree, the keys would pass 1023, a required role is missing (the thigh of
// a named knee, the upper arm of a named elbow, the left foot for a jump) or the rig has height 0. A
// kind outside 0 to 4 writes nothing and gives 1.
int32_t boneTreeBuildGait(BoneTree* tree, int32_t kind, int32_t key, int32_t nbposes, float steplen, float bassin,
                          float gap, int32_t elbowL, int32_t elbowR, int32_t kneeL, int32_t kneeR);

// For every bone, keys first .. first + length - 1 move down one place and the old first key becomes
// the last; angles, orientations and offsets move, scales stay. A range outside 0 to 1023 is refused.
void boneTreeRotateKeys(BoneTree* tree, int32_t first, int32_t length);

// The y of bone `bone`'s matrix with the tree posed at `key`; the pose (angles, orientations,
// offsets) and the matrices are put back, the scales stay as the key set them. 0 when refused.
float boneTreeBoneHeightAtKey(BoneTree* tree, int32_t bone, int32_t key);
