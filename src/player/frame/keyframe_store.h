#pragma once

// The main scene's key-frame animation: the store the pack loader fills, its start-up reset, the
// base placement (where the camera and each object stand when no key applies), the release
// operations, and placing the stopped scene at one key. Objects are reached through
// keyframeObjects, which the scene installs; until it does there are none.

#include "foundation/lists/first_use_table.h"
#include "foundation/maths/quat.h"
#include "foundation/maths/vec.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t KEYFRAME_SLOTS = 8192;     // world and added object slots
inline constexpr int32_t KEYFRAME_CUT_FLAGS = 8192;

// The camera as the snapshot step captured it: what every camera key starts from.
struct KeyframeCamera {
    float zoom;
    Vec3 eye, target, targetOffset;
};

// One array per object slot. The rows are made on first use: as plain static arrays their 1.4 MB
// were read at every start and exit of a program that has no animation.
template <typename T>
using KeyframeRows = FirstUseTable<std::vector<T>, KEYFRAME_SLOTS>;

// Per object slot, one array per kind, each lastKey + 1 entries while an animation is held.
struct KeyframeKeyArrays {
    KeyframeRows<Vec3> worldPosition;
    KeyframeRows<Vec3> worldRotation;
    KeyframeRows<Vec3> addedPosition;
    KeyframeRows<Vec3> addedRotation;
    KeyframeRows<Quat> addedOrientation;
    KeyframeRows<float> worldBoneKey;   // bone-key number per key
    KeyframeRows<float> addedMorphKey;  // morph-key number per key
};

struct KeyframeStore {
    int32_t currentKey;  // KEY
    int32_t extraWord;   // stored with the animation; the key arrays are freed only while positive
    int32_t active;      // 0: no animation, playback does nothing
    KeyframeCamera referenceCamera;
    Vec3 worldBasePosition[KEYFRAME_SLOTS], worldBaseRotation[KEYFRAME_SLOTS];
    Vec3 addedBasePosition[KEYFRAME_SLOTS], addedBaseRotation[KEYFRAME_SLOTS];
    std::vector<float> zoomKeys;  // lastKey + 1 entries each while an animation is held
    std::vector<Vec3> cameraKeys, targetKeys, targetOffsetKeys;
    KeyframeKeyArrays keyArrays;
    uint8_t cut[KEYFRAME_CUT_FLAGS];  // per key: non-zero marks a cut
    int32_t lastKey;                  // NBFRAMES: keys run from 0 to lastKey
    int32_t speed;                    // SPEED, 10 by default
    int32_t loopCount;                // getLoop
};

// Frees every key array of the store (camera and object rows).
void keyframeFreeKeyArrays(KeyframeStore& store);
// A store as a scene builds it: no animation, no key arrays; nothing else is touched.
KeyframeStore& keyframeStoreInit(KeyframeStore& store);

// The static main store; the scene's keyframes pointer designates it. KEY, SPEED and NBFRAMES are
// its currentKey, speed and lastKey.
extern KeyframeStore mainKeyframeStore;

// Offsets the object interpolations add (globalAnimationCoo, globalAnimationRot); cleared after
// every LOOP().
extern Vec3 animationOffsetPosition;
extern Vec3 animationOffsetRotation;

// The scene's objects as the animation sees them. The scene installs real operations; the defaults
// count no objects and move nothing.
struct KeyframeObjects {
    int32_t (*worldCount)();
    int32_t (*addedCount)();
    void (*getPlacement)(bool added, int32_t index, Vec3* position, Vec3* rotation);
    void (*setPlacement)(bool added, int32_t index, const Vec3& position, const Vec3& rotation);
    // The interpolations of the playback (sceneAnimCameraAt, sceneAnimWorldObjectAt,
    // sceneAnimAddedObjectAt).
    void (*animateCamera)(int32_t k1, int32_t k2, float t);
    void (*animateWorld)(int32_t index, int32_t k1, int32_t k2, float t);
    void (*animateAdded)(int32_t index, int32_t k1, int32_t k2, float t);
    // keyframeApplyKey's per-object work at one key (bone pose, orientation, placement matrix).
    void (*applyWorldKey)(int32_t index, int32_t key);
    void (*applyAddedKey)(int32_t index, int32_t key);
};
extern KeyframeObjects keyframeObjects;
KeyframeObjects keyframeObjectsNone();

void keyframeStoreReset();
void keyframeStoreRelease();
void keyframeStoreReleaseAndRestore();
void keyframeResetKeysToScene();
void keyframeStoreEmpty();
// Current key, key count and speed 0, then keyframeStoreEmpty and keyframeResetKeysToScene: an empty
// store whose base placement is the present one.
void snapshotsReset();

// The present placement of every object becomes its slot's base placement, and back.
void keyframeTakeBasePlacement();
void keyframeRestoreBasePlacement();

// Allocates every key array for keys 0 to lastKey and marks the store as holding an animation
// (what the pack loader does when it reads one). lastKey outside 0 to 8191 is refused.
bool keyframeStoreAllocate(int32_t lastKey);

// Places the stopped scene at `key` (0 to lastKey; outside that range nothing happens), or every
// object back at its base placement for a negative key. Nothing while the run is active or no
// animation is held.
void keyframeApplyKey(int32_t key);
