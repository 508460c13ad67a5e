/*
 * Owns the key arrays of the animation, the base placement that objects return to, and the view
 * camera. Allocation sizes the arrays for every slot, reset fills them from the scene as it
 * stands, and applying a key copies one of them back to the camera and objects. Scene objects are
 * reached only through a table of functions that starts out reporting no objects, so the loops
 * over them do nothing until a real table is installed.
 */
#include "player/keyframe_store.h"

#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "player/run_control.h"
#include "player/view_camera.h"

#include <cstring>

KeyframeStore mainKeyframeStore{};
Vec3 animationOffsetPosition{};
Vec3 animationOffsetRotation{};
// The start-up zoom is 10, whereas a release sets it to 15.
ViewCamera viewCamera{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10.0f, 512, -128};

namespace {

void leaveEye() {}

int32_t noObjects() { return 0; }
void noPlacement(bool, int32_t, Vec3* position, Vec3* rotation) {
    *position = Vec3{};
    *rotation = Vec3{};
}
void placeNothing(bool, int32_t, const Vec3&, const Vec3&) {}
void animateNoCamera(int32_t, int32_t, float) {}
void animateNothing(int32_t, int32_t, int32_t, float) {}
void applyNothing(int32_t, int32_t) {}

// The script constants KEY, SPEED and NBFRAMES read the store's own cells.
const bool keyframeCellsBound = bindBuiltinIntCell(BUILTIN_CONST_KEY, &mainKeyframeStore.currentKey) &&
                                bindBuiltinIntCell(BUILTIN_CONST_SPEED, &mainKeyframeStore.speed) &&
                                bindBuiltinIntCell(BUILTIN_CONST_NBFRAMES, &mainKeyframeStore.keyCount);

// Leaves every array with size 0, so loops bounded by size() do nothing and keyHeld refuses every
// key.
void freeKeyArrays(KeyframeStore& s) {
    s.cameraZoomKeys = {};
    s.cameraEyeKeys = {};
    s.cameraTargetKeys = {};
    s.cameraTargetOffsetKeys = {};
    for (KeyframeWorldKeys& w : s.world) w = KeyframeWorldKeys{};
    for (KeyframeAddedKeys& a : s.added) a = KeyframeAddedKeys{};
}

// The present camera becomes the one that keyframeResetKeysToScene writes into every key.
void takeBaseCamera(KeyframeStore& s) {
    s.baseZoom = viewCamera.zoom;
    s.baseEye = viewCamera.eye;
    s.baseTarget = viewCamera.target;
    s.baseTargetOffset = viewCamera.targetOffset;
}

void takeBaseObjects(KeyframeStore& s) {
    const int32_t worlds = keyframeObjects.worldCount();
    // Two limits apply: the scene may hold more objects than there are slots, and the extra ones
    // get no base placement.
    for (int32_t i = 0; i < worlds && i < KEYFRAME_SLOTS; ++i)
        keyframeObjects.getPlacement(false, i, &s.worldBasePosition[i], &s.worldBaseRotation[i]);
    const int32_t addeds = keyframeObjects.addedCount();
    for (int32_t i = 0; i < addeds && i < KEYFRAME_SLOTS; ++i)
        keyframeObjects.getPlacement(true, i, &s.addedBasePosition[i], &s.addedBaseRotation[i]);
}

// Writes back what takeBaseObjects last stored. Objects added to the scene since then receive
// whatever their slot holds, so the base must be taken again after the object list changes.
void restoreBaseObjects(const KeyframeStore& s) {
    const int32_t worlds = keyframeObjects.worldCount();
    for (int32_t i = 0; i < worlds && i < KEYFRAME_SLOTS; ++i)
        keyframeObjects.setPlacement(false, i, s.worldBasePosition[i], s.worldBaseRotation[i]);
    const int32_t addeds = keyframeObjects.addedCount();
    for (int32_t i = 0; i < addeds && i < KEYFRAME_SLOTS; ++i)
        keyframeObjects.setPlacement(true, i, s.addedBasePosition[i], s.addedBaseRotation[i]);
}

// Steps 1 to 4 of the release: counters, key arrays, the camera at its default orbit.
void releaseKeepingCounts(KeyframeStore& s) {
    std::memset(s.cutFlags, 0, sizeof(s.cutFlags));
    s.hasAnimation = 0;
    s.currentKey = 0;
    freeKeyArrays(s);
    viewCamera.targetOffset = Vec3{};
    viewCamera.zoom = 15.0f;
    viewCamera.yaw = 512;
    viewCamera.pitch = -128;
    viewCamera.target = Vec3{};
    // Runs after the orbit values are set and before the eye is copied, so an eye that the hook
    // changes reaches baseEye. The default hook leaves the eye alone.
    cameraComputeDirectionHook();
    s.baseEye = viewCamera.eye;
    s.baseTarget = viewCamera.target;
}

// Kept apart from the first half so that base placements can go back in between, while keyCount
// and speed still have their old values.
void finishRelease(KeyframeStore& s) {
    s.keyCapacity = 0;
    s.keyCount = 0;
    s.currentKey = 0;
    s.speed = 10;
}

// Keys that exist in every array (keyCount + 1 of them while the arrays are held).
bool keyHeld(const KeyframeStore& s, int32_t key) {
    // Both limits matter: keyframeStoreEmpty drops the arrays but leaves keyCount, so the count
    // alone would let through an index past the end.
    return key >= 0 && key <= s.keyCount && size_t(key) < s.cameraZoomKeys.size();
}

}  // namespace

CameraOrbitFn cameraComputeDirectionHook = leaveEye;

KeyframeObjects keyframeObjectsNone() {
    return KeyframeObjects{noObjects,       noObjects,      noPlacement,    placeNothing, animateNoCamera,
                           animateNothing,  animateNothing, applyNothing,   applyNothing};
}

KeyframeObjects keyframeObjects = keyframeObjectsNone();

// Unlike the release functions, this leaves the view camera and the objects where they are.
void keyframeStoreReset() {
    KeyframeStore& s = mainKeyframeStore;
    s.loops = 0;
    s.hasAnimation = 0;
    s.keyCount = 0;
    s.currentKey = 0;
    std::memset(s.cutFlags, 0, sizeof(s.cutFlags));
    s.speed = 10;
    // Meant to drop pointers without freeing; the arrays own their storage, so dropping frees.
    freeKeyArrays(s);
}

void keyframeStoreRelease() {
    releaseKeepingCounts(mainKeyframeStore);
    finishRelease(mainKeyframeStore);
}

// Puts objects back at their base placement as well; keyframeStoreRelease leaves them in the pose
// they had.
void keyframeStoreReleaseAndRestore() {
    releaseKeepingCounts(mainKeyframeStore);
    restoreBaseObjects(mainKeyframeStore);
    finishRelease(mainKeyframeStore);
}

// Makes the present scene the base and copies it into every key, so that playback holds still
// until keys are edited. Cuts and the loop count are cleared too. Without an animation nothing
// changes, not even the base.
void keyframeResetKeysToScene() {
    KeyframeStore& s = mainKeyframeStore;
    if (!s.hasAnimation) return;
    s.loops = 0;
    std::memset(s.cutFlags, 0, sizeof(s.cutFlags));
    takeBaseCamera(s);
    // The zoom array's size bounds all four camera arrays, which must therefore stay equally long,
    // as keyframeStoreAllocate makes them.
    for (size_t k = 0; k < s.cameraZoomKeys.size(); ++k) {
        s.cameraEyeKeys[k] = s.baseEye;
        s.cameraTargetKeys[k] = s.baseTarget;
        s.cameraTargetOffsetKeys[k] = s.baseTargetOffset;
        s.cameraZoomKeys[k] = s.baseZoom;
    }
    takeBaseObjects(s);
    // Covers every slot, also those without an object; these take the base values already stored
    // for the slot.
    for (int32_t slot = 0; slot < KEYFRAME_SLOTS; ++slot) {
        KeyframeWorldKeys& w = s.world[slot];
        for (size_t k = 0; k < w.position.size(); ++k) {
            w.position[k] = s.worldBasePosition[slot];
            w.rotation[k] = s.worldBaseRotation[slot];
            w.boneKey[k] = 0.0f;
        }
        KeyframeAddedKeys& a = s.added[slot];
        Quat orientation;
        quatIdentity(orientation);
        const Vec3& r = s.addedBaseRotation[slot];
        // Added objects carry their base rotation in the quaternion key, converted from degrees,
        // while the Euler key beside it is set to zero. World objects keep theirs in the Euler
        // key.
        quatFromEulerDeg(orientation, r.x, r.y, r.z);
        for (size_t k = 0; k < a.position.size(); ++k) {
            a.position[k] = s.addedBasePosition[slot];
            a.rotation[k] = Vec3{};
            a.orientation[k] = orientation;
            a.morphKey[k] = 0.0f;
        }
    }
}

void keyframeStoreEmpty() {
    KeyframeStore& s = mainKeyframeStore;
    // With an animation present the base taken earlier is kept, because the objects may now stand
    // in an animated pose.
    if (!s.hasAnimation) {
        takeBaseCamera(s);
        takeBaseObjects(s);
    }
    if (s.keyCapacity > 0) freeKeyArrays(s);
    s.keyCapacity = 0;
    s.hasAnimation = 0;
}

void snapshotsReset() {
    mainKeyframeStore.currentKey = 0;
    mainKeyframeStore.keyCount = 0;
    mainKeyframeStore.speed = 0;
    keyframeStoreEmpty();
    keyframeResetKeysToScene();
}

void keyframeTakeBasePlacement() { takeBaseObjects(mainKeyframeStore); }

void keyframeRestoreBasePlacement() { restoreBaseObjects(mainKeyframeStore); }

// Takes the index of the last key, not the number of keys: 3 makes four keys, 0 to 3, and 0 makes
// one. Keys held before are overwritten with defaults. A refused count leaves the store unchanged.
bool keyframeStoreAllocate(int32_t keyCount) {
    // Keeps every key index inside the cut flag table.
    if (keyCount < 0 || keyCount >= KEYFRAME_CUT_FLAGS) return false;
    KeyframeStore& s = mainKeyframeStore;
    const size_t n = size_t(keyCount) + 1;
    s.cameraZoomKeys.assign(n, 0.0f);
    s.cameraEyeKeys.assign(n, Vec3{});
    s.cameraTargetKeys.assign(n, Vec3{});
    s.cameraTargetOffsetKeys.assign(n, Vec3{});
    Quat identity;
    quatIdentity(identity);
    for (KeyframeWorldKeys& w : s.world) {
        w.position.assign(n, Vec3{});
        w.rotation.assign(n, Vec3{});
        w.boneKey.assign(n, 0.0f);
    }
    for (KeyframeAddedKeys& a : s.added) {
        a.position.assign(n, Vec3{});
        a.rotation.assign(n, Vec3{});
        // An added object's orientation starts as the identity rotation, written out explicitly.
        a.orientation.assign(n, identity);
        a.morphKey.assign(n, 0.0f);
    }
    s.keyCount = keyCount;
    s.keyCapacity = keyCount + 1;
    s.hasAnimation = 1;
    return true;
}

// Shows one key without blending, for a stopped player only: callers that end a run must clear
// runControl.running first. A negative key puts the objects back at their base but leaves the
// camera alone, and a key that is not held changes nothing.
void keyframeApplyKey(int32_t key) {
    KeyframeStore& s = mainKeyframeStore;
    if (!s.hasAnimation || runControl.running) return;
    if (key < 0) {
        restoreBaseObjects(s);
        return;
    }
    if (!keyHeld(s, key)) return;
    if (playerParam(PARAM_CAMERA)) {
        viewCamera.eye = s.cameraEyeKeys[size_t(key)];
        viewCamera.target = s.cameraTargetKeys[size_t(key)];
        viewCamera.targetOffset = s.cameraTargetOffsetKeys[size_t(key)];
        viewCamera.zoom = s.cameraZoomKeys[size_t(key)];
    }
    const int32_t worlds = keyframeObjects.worldCount();
    for (int32_t i = 0; i < worlds && i < KEYFRAME_SLOTS; ++i) keyframeObjects.applyWorldKey(i, key);
    const int32_t addeds = keyframeObjects.addedCount();
    for (int32_t i = 0; i < addeds && i < KEYFRAME_SLOTS; ++i) keyframeObjects.applyAddedKey(i, key);
}
