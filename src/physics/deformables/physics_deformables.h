#pragma once

// Deformables: a bones tree turned into sphere props joined by constraints, for a clone (whose bone
// matrices then follow the bodies) or for a world object, registered in the scene's deformable table.

#include <cstdint>

struct BoneNode;
struct BoneTree;
struct SceneContext;

// Process-wide settings of the creators. The run start puts back the frictions, the prop shape, the
// collision switch and the bone size (physicsResetDeformableSettings).
struct DeformableSettings {
    float springStrength = -1.0f; // > 0: spring links of that strength
    uint8_t fixedUp = 0;          // 1: the lowest bones are held in the world
    int32_t realLinks = 1;        // 1: a plain tree becomes one chain
    int32_t relaxLinks = 0;       // 1: links free of integration
    uint8_t collision = 0;
    float normalFriction = 0.9f;
    float fixedFriction = 0.1f;
    int32_t relaxation = 0;
    int32_t propShape = 0;
    float boneSize = 1.0f;
};
extern DeformableSettings deformableSettings;
void physicsResetDeformableSettings();

struct Mat4;
struct PhysicsConstraint;

// Makes clone slot `clone` a deformable following the bones tree of world object wo in environment
// env: its bone props are drawn and its bone matrices (owned by the slot) then follow their bodies.
// The new deformable number; deformableCount - 1 for a tree without bones (the clone is marked
// deformable all the same); -1 having made nothing for a source with morph keys, a clone already
// deformable, and for the refusals of the world-object case.
int32_t physicsMakeCloneDeformable(SceneContext* scene, int32_t clone, int32_t wo, int32_t env, int32_t mode);

// Makes world object wo a deformable of environment env (its bone props stay hidden from the key-frame
// animation). The new deformable number; 0 when the object already has one; -1 having made nothing
// for an environment without a world, a missing tree, or past 1,024 deformables, 8,192 added objects,
// 2,048 chains or 2,048 bone indices.
int32_t physicsMakeWorldObjectDeformable(SceneContext* scene, int32_t env, int32_t wo, int32_t mode);

// The n bone spheres of wo's tree placed by `placement` (turned by `turn`), stored as added objects
// addedCount + i without changing addedCount; node i's propIndex becomes i.
void physicsMakeDeformableBoneProps(SceneContext* scene, int32_t wo, int32_t n, const Mat4& placement,
                                    const Mat4& turn);
// Links the bone props of the subtree at node (called with node = root and chain null); the bone props
// are added objects first + propIndex.
void physicsBuildDeformableLinks(SceneContext* scene, int32_t env, BoneTree* tree, BoneNode* root, BoneNode* node,
                                 PhysicsConstraint* chain, int32_t first);
// The plain-tree check: true when every bone is found first under its own parent.
bool physicsDeformableTreeIsPlain(BoneTree* tree);

// The bone-pose walks: from node down (explicit work stack; the tree's visited map is cleared when
// node is the root), every unvisited bone gets M = T(-pivot) x R(rotation, Euler degrees) x the
// composed world matrix of the body of added object firstBoneProp + bone index. Bones whose index
// has no matrix entry or whose prop has no body are skipped; at most 128 children of a bone are
// followed.

// World object wo's deformable: R from the rotation stored when it was made, matrices into the tree's
// own table. Nothing while wo names no deformable of the scene or its tree's marker is negative.
void physicsPoseWorldBonesFromProps(SceneContext* scene, int32_t wo, BoneTree* tree, BoneNode* node,
                                    const Mat4& parent);

// A deformable clone: its own matrix array (count entries), its rotation and first bone prop.
struct DeformableCloneBones {
    Mat4* matrices;
    int32_t count;
    float rotation[3];
    int32_t firstBoneProp;
};
void physicsPoseCloneBonesFromProps(SceneContext* scene, const DeformableCloneBones& clone, BoneTree* tree,
                                    BoneNode* node, const Mat4& parent);
