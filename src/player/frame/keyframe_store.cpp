#include "player/frame/keyframe_store.h"

#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "player/run/run_control.h"
#include "player/window/view_camera.h"

#include <cstring>

KeyframeStore mainKeyframeStore{};
Vec3 animationOffsetPosition{};
Vec3 animationOffsetRotation{};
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
                                bindBuiltinIntCell(BUILTIN_CONST_NBFRAMES, &mainKeyframeStore.lastKey);


void takeBaseCamera(KeyframeStore& s) {
    s.referenceCamera.zoom = viewCamera.zoom;
    s.referenceCamera.eye = viewCamera.eye;
    s.referenceCamera.target = viewCamera.target;
    s.referenceCamera.targetOffset = viewCamera.targetOffset;
}

void takeBaseObjects(KeyframeStore& s) {
    const int32_t worlds = keyframeObjects.worldCount();
    for (int32_t i = 0; i < worlds && i < KEYFRAME_SLOTS; ++i)
        keyframeObjects.getPlacement(false, i, &s.worldBasePosition[i], &s.worldBaseRotation[i]);
    const int32_t addeds = keyframeObjects.addedCount();
    for (int32_t i = 0; i < addeds && i < KEYFRAME_SLOTS; ++i)
        keyframeObjects.getPlacement(true, i, &s.addedBasePosition[i], &s.addedBaseRotation[i]);
}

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
    std::memset(s.cut, 0, sizeof(s.cut));
    s.active = 0;
    s.currentKey = 0;
    keyframeFreeKeyArrays(s);
    viewCamera.targetOffset = Vec3{};
    viewCamera.zoom = 15.0f;
    viewCamera.yaw = 512;
    viewCamera.pitch = -128;
    viewCamera.target = Vec3{};
    cameraComputeDirectionHook();
    s.referenceCamera.eye = viewCamera.eye;
    s.referenceCamera.target = viewCamera.target;
}

void finishRelease(KeyframeStore& s) {
    s.extraWord = 0;
    s.lastKey = 0;
    s.currentKey = 0;
    s.speed = 10;
}

// Keys that exist in every array (lastKey + 1 of them while the arrays are held).
bool keyHeld(const KeyframeStore& s, int32_t key) {
    return key >= 0 && key <= s.lastKey && size_t(key) < s.zoomKeys.size();
}

}  // namespace

CameraOrbitFn cameraComputeDirectionHook = leaveEye;

namespace {

template <typename T>
void freeKeyframeArray(std::vector<T>& keys) {
    if (keys.capacity() != 0) std::vector<T>().swap(keys);
}

// Rows not made yet hold nothing to free, and looking at them would make them.
template <typename T>
void freeKeyframeRows(KeyframeRows<T>& rows) {
    if (!rows.made()) return;
    for (std::vector<T>& row : rows) freeKeyframeArray(row);
}

}  // namespace

void keyframeFreeKeyArrays(KeyframeStore& s) {
    freeKeyframeArray(s.zoomKeys);
    freeKeyframeArray(s.cameraKeys);
    freeKeyframeArray(s.targetKeys);
    freeKeyframeArray(s.targetOffsetKeys);
    KeyframeKeyArrays& a = s.keyArrays;
    freeKeyframeRows(a.worldPosition);
    freeKeyframeRows(a.worldRotation);
    freeKeyframeRows(a.worldBoneKey);
    freeKeyframeRows(a.addedPosition);
    freeKeyframeRows(a.addedRotation);
    freeKeyframeRows(a.addedOrientation);
    freeKeyframeRows(a.addedMorphKey);
}

KeyframeStore& keyframeStoreInit(KeyframeStore& s) {
    s.active = 0;
    keyframeFreeKeyArrays(s);
    return s;
}

KeyframeObjects keyframeObjectsNone() {
    return KeyframeObjects{noObjects,       noObjects,      noPlacement,    placeNothing, animateNoCamera,
                           animateNothing,  animateNothing, applyNothing,   applyNothing};
}

KeyframeObjects keyframeObjects = keyframeObjectsNone();

void keyframeStoreReset() {
    KeyframeStore& s = mainKeyframeStore;
    s.loopCount = 0;
    s.active = 0;
    s.lastKey = 0;
    s.currentKey = 0;
    std::memset(s.cut, 0, sizeof(s.cut));
    s.speed = 10;
    // Meant to drop pointers without freeing; the arrays own their storage, so dropping frees.
    keyframeFreeKeyArrays(s);
}

void keyframeStoreRelease() {
    releaseKeepingCounts(mainKeyframeStore);
    finishRelease(mainKeyframeStore);
}

void keyframeStoreReleaseAndRestore() {
    releaseKeepingCounts(mainKeyframeStore);
    restoreBaseObjects(mainKeyframeStore);
    finishRelease(mainKeyframeStore);
}

void keyframeResetKeysToScene() {
    KeyframeStore& s = mainKeyframeStore;
    if (!s.active) return;
    s.loopCount = 0;
    std::memset(s.cut, 0, sizeof(s.cut));
    takeBaseCamera(s);
    for (size_t k = 0; k < s.zoomKeys.size(); ++k) {
        s.cameraKeys[k] = s.referenceCamera.eye;
        s.targetKeys[k] = s.referenceCamera.target;
        s.targetOffsetKeys[k] = s.referenceCamera.targetOffset;
        s.zoomKeys[k] = s.referenceCamera.zoom;
    }
    takeBaseObjects(s);
    for (int32_t slot = 0; slot < KEYFRAME_SLOTS; ++slot) {
        KeyframeKeyArrays& a = s.keyArrays;
        for (size_t k = 0; k < a.worldPosition[slot].size(); ++k) {
            a.worldPosition[slot][k] = s.worldBasePosition[slot];
            a.worldRotation[slot][k] = s.worldBaseRotation[slot];
            a.worldBoneKey[slot][k] = 0.0f;
        }
        Quat orientation;
        quatIdentity(orientation);
        const Vec3& r = s.addedBaseRotation[slot];
        quatFromEulerDeg(orientation, r.x, r.y, r.z);
        for (size_t k = 0; k < a.addedPosition[slot].size(); ++k) {
            a.addedPosition[slot][k] = s.addedBasePosition[slot];
            a.addedRotation[slot][k] = Vec3{};
            a.addedOrientation[slot][k] = orientation;
            a.addedMorphKey[slot][k] = 0.0f;
        }
    }
}

void keyframeStoreEmpty() {
    KeyframeStore& s = mainKeyframeStore;
    if (!s.active) {
        takeBaseCamera(s);
        takeBaseObjects(s);
    }
    if (s.extraWord > 0) keyframeFreeKeyArrays(s);
    s.extraWord = 0;
    s.active = 0;
}

void snapshotsReset() {
    mainKeyframeStore.currentKey = 0;
    mainKeyframeStore.lastKey = 0;
    mainKeyframeStore.speed = 0;
    keyframeStoreEmpty();
    keyframeResetKeysToScene();
}

void keyframeTakeBasePlacement() { takeBaseObjects(mainKeyframeStore); }

void keyframeRestoreBasePlacement() { restoreBaseObjects(mainKeyframeStore); }

bool keyframeStoreAllocate(int32_t lastKey) {
    if (lastKey < 0 || lastKey >= KEYFRAME_CUT_FLAGS) return false;
    KeyframeStore& s = mainKeyframeStore;
    const size_t n = size_t(lastKey) + 1;
    s.zoomKeys.assign(n, 0.0f);
    s.cameraKeys.assign(n, Vec3{});
    s.targetKeys.assign(n, Vec3{});
    s.targetOffsetKeys.assign(n, Vec3{});
    Quat identity;
    quatIdentity(identity);
    KeyframeKeyArrays& a = s.keyArrays;
    for (int32_t slot = 0; slot < KEYFRAME_SLOTS; ++slot) {
        a.worldPosition[slot].assign(n, Vec3{});
        a.worldRotation[slot].assign(n, Vec3{});
        a.worldBoneKey[slot].assign(n, 0.0f);
        a.addedPosition[slot].assign(n, Vec3{});
        a.addedRotation[slot].assign(n, Vec3{});
        a.addedOrientation[slot].assign(n, identity);
        a.addedMorphKey[slot].assign(n, 0.0f);
    }
    s.lastKey = lastKey;
    s.extraWord = lastKey + 1;
    s.active = 1;
    return true;
}

void keyframeApplyKey(int32_t key) {
    KeyframeStore& s = mainKeyframeStore;
    if (!s.active || runControl.running) return;
    if (key < 0) {
        restoreBaseObjects(s);
        return;
    }
    if (!keyHeld(s, key)) return;
    if (playerParam(PARAM_CAMERA)) {
        viewCamera.eye = s.cameraKeys[size_t(key)];
        viewCamera.target = s.targetKeys[size_t(key)];
        viewCamera.targetOffset = s.targetOffsetKeys[size_t(key)];
        viewCamera.zoom = s.zoomKeys[size_t(key)];
    }
    const int32_t worlds = keyframeObjects.worldCount();
    for (int32_t i = 0; i < worlds && i < KEYFRAME_SLOTS; ++i) keyframeObjects.applyWorldKey(i, key);
    const int32_t addeds = keyframeObjects.addedCount();
    for (int32_t i = 0; i < addeds && i < KEYFRAME_SLOTS; ++i) keyframeObjects.applyAddedKey(i, key);
}
