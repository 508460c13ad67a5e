#pragma once

// The main scene's objects as the shell's per-frame steps see them: the object tables and their
// buffer slots, the current-object pair, the high-quality switch, the sun, the scene camera, the
// plants, the clones and the bone trees. The player does not link the scene: the scene fills this
// table at its static set-up. Until it does there are no objects and no plants, the pair reads -1
// and the view adjustment is the identity.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

#include <cstdint>

struct BoneTree;
struct EffectBuffer;
struct MeshObject;

inline constexpr int32_t SCENE_OBJECT_SLOTS = 8192;  // world and added slots each

struct SceneObjects {
    // Counts and the tables of SCENE_OBJECT_SLOTS entries; no table is read beyond its count.
    int32_t* worldCount;
    int32_t* addedCount;
    MeshObject** worldObjects;
    MeshObject** addedObjects;
    // Per world slot its plain, second, skinned and previous skinned buffers; per added slot one.
    EffectBuffer** worldPlainBuffers;
    EffectBuffer** worldSecondBuffers;
    EffectBuffer** worldSkinnedBuffers;
    EffectBuffer** worldPreviousSkinnedBuffers;
    EffectBuffer** addedBuffers;
    // A further slot per world object that may hold the same record as one above (emptied, not
    // released, when that record is released).
    EffectBuffer** worldSharingBuffers;
    BoneTree** worldBoneTrees;  // null entries: no tree
    int16_t* worldNodeCounts;
    int32_t* highQualityMode;   // non-zero: the scene draws its precalculated buffers
    Vec3* sunDirection;         // the way sunlight travels
    int32_t* currentObject;
    int32_t* currentObjectSecond;
    Vec3* cameraEye;            // the scene's own camera (cameraMode 666)
    Vec3* cameraTarget;
    Mat4* viewAdjustment;       // applied after the camera's view
    int32_t* plantCount;
    // False when the entry names nothing.
    bool (*plantPosition)(int32_t index, Vec3* out);
    bool (*clonePosition)(int32_t clone, Vec3* out);
    // Every added clone back to its own geometry (its borrowed buffer slots emptied, not released).
    void (*unlinkAddedClones)();
    int32_t (*boneTreeNodeCount)(BoneTree* tree);
    // Re-reads added object n's property text.
    void (*parseAddedObjectProperties)(int32_t index);
    // In the high-quality mode: builds changed added objects' buffers as the scene's load does and
    // assigns the scene's lights again.
    void (*buildChangedAddedForScene)();
};

extern SceneObjects sceneObjects;

// The table of no scene: counts 0, pair -1, identity adjustment, no plants and no clones. Each call
// resets the storage it points at.
SceneObjects sceneObjectsNone();
