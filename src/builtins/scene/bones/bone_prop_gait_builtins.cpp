// Thin rows over the bone-tree services: a prop bound to another world object's skeleton (by the
// nearest vertices, or whole to one bone), a key pose from the bones-tree physics, and walk, run and
// jump cycles written into a tree's keys. World-object numbers are checked (-1, nothing done).

#include "builtins/scene/bones/bone_access.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "physics/deformables/physics_bones_tree.h"
#include "scene/bones/gait.h"
#include "scene/bones/prop_binding.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// Argument 0 is the prop and argument 1 the object that carries the skeleton. Only their presence
// in the current scene is tested here, not whether the second one has a bone tree.
bool bothWorld(Args a) {
    return worldAt(currentScene, a[0].intValue) != nullptr && worldAt(currentScene, a[1].intValue) != nullptr;
}

// The table instantiates all four flag pairs: "Full" in a script name sets the first flag,
// "NoNorm" the second. A result of 0 means that both objects were found and the attach call was
// made.
template <bool Full, bool NoNorm>
int32_t YUB_MSABI propToTree(Args a, int32_t*, const char*) {
    if (!bothWorld(a)) return -1;
    bonesAttachPropToTree(currentScene, a[0].intValue, a[1].intValue, Full, NoNorm);
    return 0;
}

template <bool Full, bool NoNorm>
int32_t YUB_MSABI placedPropToTree(Args a, int32_t*, const char*) {
    Vec3 coo, rot;
    // The tests run left to right and stop at the first failure, all before the attach call, so an
    // unreadable vector leaves the prop unbound.
    if (!bothWorld(a) || !argVec3(a[2], coo) || !argVec3(a[3], rot)) return -1;
    bonesAttachPlacedPropToTree(currentScene, a[0].intValue, a[1].intValue, coo, rot, Full, NoNorm);
    return 0;
}

// Bone `affect`, or for a negative one the bone whose pivot lies nearest the prop's centre.
int32_t YUB_MSABI propToBone(Args a, int32_t*, const char*) {
    // Only the two object numbers are checked here; the bone number goes on as given, since a
    // negative one is a valid request.
    if (!bothWorld(a)) return -1;
    physicsBindPropToBone(currentScene, a[0].intValue, a[1].intValue, a[2].intValue);
    return 0;
}

// The two vectors take arguments 2 and 3, so the bone number is argument 4 here, not 2 as in
// propToBone.
int32_t YUB_MSABI placedPropToBone(Args a, int32_t*, const char*) {
    Vec3 coo, rot;
    if (!bothWorld(a) || !argVec3(a[2], coo) || !argVec3(a[3], rot)) return -1;
    physicsBindPlacedPropToBone(currentScene, a[0].intValue, a[1].intValue, coo, rot, a[4].intValue);
    return 0;
}

// The physics-driven pose: the base and root mode by row, the defaults of the short rows.
int32_t solvePose(Args a, const BonesTreeStep& step) {
    // Shared last step of the three physics rows, which all keep object, key and vit in arguments
    // 0 to 2. Unlike the prop rows, it hands the solver's own result back to the script.
    if (worldAt(currentScene, a[0].intValue) == nullptr) return -1;
    return physicsSolveBonesTreePose(currentScene, a[0].intValue, a[1].intValue, a[2].intValue, step);
}

// Base is 0 for calcPhysicBaseBonesTree and 1 for calcPhysicBonesTree. Fields not assigned here
// keep the values a new BonesTreeStep starts with.
template <int32_t Base>
int32_t YUB_MSABI calcPhysicBonesTree(Args a, int32_t*, const char*) {
    BonesTreeStep step;
    if (!argVec3(a[3], step.rootDrive)) return -1;
    step.dt = a[4].floatValue;
    step.base = Base;
    return solvePose(a, step);
}

// Here the script chooses base, momentum, velocity and gravity; rootMode and ymax stay as
// BonesTreeStep sets them.
int32_t YUB_MSABI calcPhysicFullBonesTree(Args a, int32_t*, const char*) {
    BonesTreeStep step;
    if (!argVec3(a[3], step.rootDrive) || !argVec3(a[8], step.gravity)) return -1;
    step.dt = a[4].floatValue;
    step.base = a[5].intValue;
    step.momentum = a[6].floatValue;
    step.velocity = a[7].floatValue;
    return solvePose(a, step);
}

// The root drive comes from argument 4 here, not 3, so the arguments after it sit one place later
// than in calcPhysicFullBonesTree: dt is 5 instead of 4, gravity 9 instead of 8.
int32_t YUB_MSABI calcPhysicRootFullBonesTree(Args a, int32_t*, const char*) {
    BonesTreeStep step;
    Vec3 move;
    if (!argVec3(a[3], move) || !argVec3(a[4], step.rootDrive) || !argVec3(a[9], step.gravity)) return -1;
    step.dt = a[5].floatValue;
    step.base = a[6].intValue;
    step.momentum = a[7].floatValue;
    step.velocity = a[8].floatValue;
    // This is the only row that sets rootMode, and the only one that passes a ymax.
    step.rootMode = 1;
    step.ymax = a[10].floatValue;
    return solvePose(a, step);
}

// At least two poses; the generator's refusals (-1) pass through.
template <GaitKind Kind>
int32_t YUB_MSABI setupGait(Args a, int32_t*, const char*) {
    // Null covers a missing object as well as a tree without a root, so the generator is given
    // only a rooted tree.
    BoneTree* tree = worldTree(currentScene, a[0].intValue);
    if (tree == nullptr) return -1;
    // The generator's order differs from the script's: pose count and the three floats come before
    // the four elbow and knee numbers. A pose count of 0 or -3 becomes 2, while 5 stays 5.
    const int32_t made = boneTreeBuildGait(tree, Kind, a[1].intValue, std::max(a[6].intValue, 2), a[7].floatValue,
                                           a[8].floatValue, a[9].floatValue, a[2].intValue, a[3].intValue,
                                           a[4].intValue, a[5].intValue);
    // Any result of 0 or more is reported as 0, so the script learns only success or refusal.
    return made < 0 ? -1 : 0;
}

// The handlers read arguments by position, so the order in each signature must match the indexes
// used above: affect is fifth in createPropPlacedNodeBonesTree and is read as a[4].
const BuiltinIntRow bonePropGaitIntRows[] = {
    {"int createPropBonesTree(int prop,int wo)", propToTree<false, false>},
    {"int createPropFullBonesTree(int prop,int wo)", propToTree<true, false>},
    {"int createPropFullBonesTreeNoNorm(int prop,int wo)", propToTree<true, true>},
    {"int createPropBonesTreeNoNorm(int prop,int wo)", propToTree<false, true>},
    {"int createPropPlacedBonesTree(int prop,int wo,vector coo,vector rot)", placedPropToTree<false, false>},
    {"int createPropPlacedFullBonesTree(int prop,int wo,vector coo,vector rot)", placedPropToTree<true, false>},
    {"int createPropPlacedFullBonesTreeNoNorm(int prop,int wo,vector coo,vector rot)", placedPropToTree<true, true>},
    {"int createPropPlacedBonesTreeNoNorm(int prop,int wo,vector coo,vector rot)", placedPropToTree<false, true>},
    {"int createPropNodeBonesTree(int prop,int wo,int affect)", propToBone},
    {"int createPropPlacedNodeBonesTree(int prop,int wo,vector coo,vector rot,int affect)", placedPropToBone},
    {"int calcPhysicBaseBonesTree(int wo,int key,int vit,vector move,float dt)", calcPhysicBonesTree<0>},
    {"int calcPhysicBonesTree(int wo,int key,int vit,vector move,float dt)", calcPhysicBonesTree<1>},
    {"int calcPhysicFullBonesTree(int wo,int key,int vit,vector move,float dt,int base,float momentum,float velocity,vector gravity)",
     calcPhysicFullBonesTree},
    {"int calcPhysicRootFullBonesTree(int wo,int key,int vit,vector move,vector rootmove,float dt,int base,float momentum,float velocity,vector gravity,float ymax)",
     calcPhysicRootFullBonesTree},
    {"int setupWalkBiped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)",
     setupGait<GAIT_WALK_BIPED>},
    {"int setupWalkQuadriped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)",
     setupGait<GAIT_WALK_QUADRUPED>},
    {"int setupRunQuadriped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)",
     setupGait<GAIT_RUN_QUADRUPED>},
    {"int setupRunBiped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)",
     setupGait<GAIT_RUN_BIPED>},
    {"int setupJumpBiped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)",
     setupGait<GAIT_JUMP_BIPED>},
};

}  // namespace

// The count is taken from the array, so an added row needs no change here.
BuiltinRowList bonePropGaitBuiltinRows() { return {bonePropGaitIntRows, int32_t(std::size(bonePropGaitIntRows)), nullptr, 0}; }
