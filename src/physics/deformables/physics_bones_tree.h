#pragma once

// Bones-tree physics: one step of a small model of the tree alone (no bodies, no environment). The
// angular and linear velocities of every bone are solved together, constrained so that each child
// follows its parent's point at the child's pivot, and the bones with at most one child are turned
// by the result. Two keys of the tree carry the state: the pose key and a velocity key. Also the key
// sum and the two binders that tie a one-bone prop rigidly to one bone of another tree.

#include <cstdint>

#include "foundation/maths/vec.h"

struct BoneTree;
struct SceneContext;

inline constexpr int32_t BONES_TREE_MAX_UNKNOWNS = 4096;

// Process-wide: 1 lets a call without root mode reset the root's pose key (setBonesTreeRootFixed).
extern uint8_t bonesRootReset;
// toggle 1 keeps the root's pose; anything else lets the calls reset it.
void physicsSetBonesRootFixed(int32_t toggle);

struct BonesTreeStep {
    Vec3 rootDrive{0, 0, 0};
    float dt = 0.0f;
    int32_t base = 0;
    float momentum = 1.0f;
    float velocity = 1.0f;
    Vec3 gravity{0, 0.1f, 0};
    int32_t rootMode = 0;
    float ymax = 0.0f;
};

// One step of world object wo's tree on pose key `key` with velocity key `vit`. 0; -1 with nothing
// changed when wo has no tree, a key is outside 0 .. 1023, the bone numbering has holes or the
// system would pass BONES_TREE_MAX_UNKNOWNS.
int32_t physicsSolveBonesTreePose(SceneContext* scene, int32_t wo, int32_t key, int32_t vit, const BonesTreeStep& step);

// Key `from` added onto key `key` in every bone (orientations multiplied, key on the left). 0; -1 for
// a key outside 0 .. 1023.
int32_t physicsAddBonesTreeKey(BoneTree* tree, int32_t key, int32_t from);

// World object prop (a one-bone tree of its own) shares wo's tree, every vertex bound to `bone` with
// weight 1; bone < 0 picks the bone whose pivot is nearest the vertex centre. Nothing happens when
// either object or tree is missing, the prop's tree has not exactly one bone, or bone names no bone.
void physicsBindPropToBone(SceneContext* scene, int32_t prop, int32_t wo, int32_t bone);
// The same with the prop placed first (Euler degrees, then position), the placement baked into its
// buffers.
void physicsBindPlacedPropToBone(SceneContext* scene, int32_t prop, int32_t wo, const Vec3& position,
                                 const Vec3& rotation, int32_t bone);
