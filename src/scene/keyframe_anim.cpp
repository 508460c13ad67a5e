/*
 * Turns a pair of keys and a fraction into placements: the camera goes to the global viewCamera,
 * while objects get their position, rotation, matrix and, where keys exist, a bone or morph pose.
 * sceneAnimPlayAll runs the camera and then the guarded per-object steps, which call the functions
 * that read the store. The store's cut flag at the first key decides whether movement is blended
 * or held. sceneInstallKeyframeObjects exposes the same steps to the player through callbacks
 * bound to the main scene and store.
 */
#include "scene/keyframe_anim.h"

#include <cmath>

#include "foundation/maths/mat4.h"
#include "foundation/maths/quat.h"
#include "mesh/mesh_record.h"
#include "player/frame/keyframe_store.h"
#include "player/window/view_camera.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

// Stays null until a morph layer sets it; sceneAnimAddedObjectAt checks it before each call.
AddedApplyMorphFn addedApplyMorph = nullptr;

namespace {

// Both keys inside the store's keys and inside every array the caller reads.
bool keysPlayable(const KeyframeStore& store, int32_t k1, int32_t k2)
{
    return k1 >= 0 && k2 >= 0 && k1 <= store.lastKey && k2 <= store.lastKey && k1 < KEYFRAME_CUT_FLAGS &&
           k2 < KEYFRAME_CUT_FLAGS;
}
template <class V>
bool holds(const V& keys, int32_t k1, int32_t k2)
{
    return size_t(k1) < keys.size() && size_t(k2) < keys.size();
}

// Builds the rotation first and then adds the position to the translation elements, so the
// position is not rotated.
void placeMatrix(Mat4& m, const Vec3& rotation, const Vec3& position)
{
    mat4InitIdentity(m);
    mat4RotateEulerDeg(m, rotation.x, rotation.y, rotation.z);
    m.m[12] += position.x;
    m.m[13] += position.y;
    m.m[14] += position.z;
}

} // namespace

// Keys 4 and 5 at t 0.25 give 4.25, hence keys 4, 5 and fraction 0.25; going back from 5 to 4
// gives 4.75, hence 4, 5 and 0.75. Keys 10 and 20 are returned as they are with apartFraction.
// When the walk lands on a whole key, keyB is one past it with fraction 0. Inputs must fit an
// int32_t, which both callers ensure by range checks.
KeyBlend keyframeBlendKeys(float f, float g, float t, float apartFraction)
{
    const int32_t h = int32_t(f);
    const int32_t i = int32_t(g);
    if (h == i || h + 1 == i || h == i + 1) {
        const float j = (g - f) * t + f;
        const int32_t whole = int32_t(j);
        return {whole, whole + 1, j - float(whole)};
    }
    return {h, i, apartFraction};
}

void sceneAnimCameraAt(SceneContext* scene, KeyframeStore* store, int32_t k1, int32_t k2, float t)
{
    (void)scene;
    // Only k1 is held to the cut array's limit because only k1 indexes it; k2 is bounded by the
    // array sizes checked next.
    if (!store || k1 < 0 || k2 < 0 || k1 >= KEYFRAME_CUT_FLAGS)
        return;
    const KeyframeStore& s = *store;
    if (!holds(s.zoomKeys, k1, k2) || !holds(s.cameraKeys, k1, k2) || !holds(s.targetKeys, k1, k2) ||
        !holds(s.targetOffsetKeys, k1, k2))
        return;
    // A cut holds the view on key k1; the zoom still moves towards the next key.
    const float along = s.cut[k1] == 0 ? t : 0.0f;
    viewCamera.eye = sv::lerp(s.cameraKeys[size_t(k1)], s.cameraKeys[size_t(k2)], along);
    viewCamera.target = sv::lerp(s.targetKeys[size_t(k1)], s.targetKeys[size_t(k2)], along);
    viewCamera.targetOffset = sv::lerp(s.targetOffsetKeys[size_t(k1)], s.targetOffsetKeys[size_t(k2)], along);
    const float z1 = s.zoomKeys[size_t(k1)], z2 = s.zoomKeys[size_t(k2)];
    // Uses t and not along, so the zoom keeps blending through a cut.
    viewCamera.zoom = z1 + (z2 - z1) * t;
}

void sceneAnimWorldObjectAt(SceneContext* scene, KeyframeStore* store, int32_t n, int32_t k1, int32_t k2, float t)
{
    // n indexes both the store's rows and the scene's slots, so it has to be below both limits.
    if (!scene || !store || n < 0 || n >= KEYFRAME_SLOTS || n >= SCENE_OBJECTS || !keysPlayable(*store, k1, k2))
        return;
    MeshObject* o = scene->worldObjects[n];
    const KeyframeKeyArrays& a = store->keyArrays;
    const std::vector<Vec3>& positions = a.worldPosition[n];
    const std::vector<Vec3>& rotations = a.worldRotation[n];
    const std::vector<float>& boneKeys = a.worldBoneKey[n];
    if (!o || !holds(positions, k1, k2) || !holds(rotations, k1, k2))
        return;
    if (store->cut[k1] != 0) {
        // A cut: the object jumps to key k1; its matrix and pose stay as they were.
        o->position = sv::add(positions[size_t(k1)], animationOffsetPosition);
        o->rotation = sv::add(rotations[size_t(k1)], animationOffsetRotation);
        return;
    }
    o->position = sv::add(sv::lerp(positions[size_t(k1)], positions[size_t(k2)], t), animationOffsetPosition);
    o->rotation = sv::add(sv::lerp(rotations[size_t(k1)], rotations[size_t(k2)], t), animationOffsetRotation);
    placeMatrix(o->worldMatrix, o->rotation, o->position);
    // The bone pose is optional: without a tree or bone keys the object has still been placed.
    BoneTree* tree = scene->worldBoneTrees[n];
    if (!tree || !holds(boneKeys, k1, k2))
        return;
    const float f = boneKeys[size_t(k1)], g = boneKeys[size_t(k2)];
    // Written as a negated range so that NaN is refused as well, before the keys are converted to
    // integers.
    if (!(f >= 0.0f && f < 1024.0f && g >= 0.0f && g < 1024.0f))
        return;
    // With 0 as the apart fraction, bone keys that are not neighbours hold the first pose: 10 and
    // 20 stay at 10 for the whole interval.
    const KeyBlend blend = keyframeBlendKeys(f, g, t, 0.0f);
    boneTreePoseBetweenKeys(tree, blend.keyA, blend.keyB, blend.fraction);
}

void sceneAnimAddedObjectAt(SceneContext* scene, KeyframeStore* store, int32_t n, int32_t k1, int32_t k2, float t)
{
    if (!scene || !store || n < 0 || n >= KEYFRAME_SLOTS || n >= SCENE_OBJECTS || !keysPlayable(*store, k1, k2))
        return;
    MeshObject* o = scene->addedObjects[n];
    const KeyframeKeyArrays& a = store->keyArrays;
    const std::vector<Vec3>& positions = a.addedPosition[n];
    const std::vector<Vec3>& rotations = a.addedRotation[n];
    const std::vector<Quat>& orientations = a.addedOrientation[n];
    const std::vector<float>& morphKeys = a.addedMorphKey[n];
    // Mode 111 plays the position alone: rotation and orientation keys may be absent, and the
    // object's own rotation is kept and goes into the matrix.
    const bool positionOnly = scene->addedAnimMode[n] == 111;
    if (!o || !holds(positions, k1, k2) ||
        (!positionOnly && (!holds(rotations, k1, k2) || !holds(orientations, k1, k2))))
        return;
    const bool cut = store->cut[k1] != 0;
    // On a cut, position and rotation take the values of key k1 exactly.
    const float along = cut ? 0.0f : t;
    Quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
    o->position = sv::add(sv::lerp(positions[size_t(k1)], positions[size_t(k2)], along), animationOffsetPosition);
    if (!positionOnly) {
        o->rotation = sv::add(sv::lerp(rotations[size_t(k1)], rotations[size_t(k2)], along), animationOffsetRotation);
        // The orientation turns between its keys even across a cut.
        quatSlerp(orientation, orientations[size_t(k1)], orientations[size_t(k2)], t);
    }
    Mat4 rotated, oriented;
    mat4InitIdentity(rotated);
    mat4RotateEulerDeg(rotated, o->rotation.x, o->rotation.y, o->rotation.z);
    mat4InitIdentity(oriented);
    mat4MulQuat(oriented, orientation);
    // Combines the Euler rotation with the key orientation before the translation is added, so
    // neither of them turns the position.
    mat4Multiply(o->worldMatrix, rotated, oriented);
    o->worldMatrix.m[12] += o->position.x;
    o->worldMatrix.m[13] += o->position.y;
    o->worldMatrix.m[14] += o->position.z;
    // Tells readers such as sceneTestAddedVisible to take the placement from the matrix just
    // built.
    o->transformMode = 512;
    const int32_t count = o->morphKeyCount;
    // The morph is skipped on a cut and when the object's morphed-this-frame byte is set, so a
    // morph already flagged for this frame is not overwritten.
    if (count <= 0 || cut || scene->addedMorphedThisFrame[n] != 0 || !addedApplyMorph || !holds(morphKeys, k1, k2))
        return;
    const float f = morphKeys[size_t(k1)], g = morphKeys[size_t(k2)];
    if (!(f >= 0.0f && f < float(count) && g >= 0.0f && g < float(count)))
        return;
    // Passing t as the apart fraction blends distant morph keys directly: 2 and 9 at t 0.5 give a
    // half-and-half mix, where bones would hold the first.
    const KeyBlend blend = keyframeBlendKeys(f, g, t, t);
    addedApplyMorph(scene, n, blend.keyA, blend.keyB, blend.fraction);
}

void sceneAnimPlayWorld(SceneContext* scene, KeyframeStore* store, int32_t n, int32_t k1, int32_t k2, float t)
{
    if (!scene || scene->animationDisabled || n < 0 || n >= SCENE_OBJECTS)
        return;
    if (scene->worldAnimMode[n] != 0 && scene->worldSlotKindMark[n] == 0)
        sceneAnimWorldObjectAt(scene, store, n, k1, k2, t);
}

void sceneAnimPlayAdded(SceneContext* scene, KeyframeStore* store, int32_t n, int32_t k1, int32_t k2, float t)
{
    if (!scene || n < 0 || n >= SCENE_OBJECTS)
        return;
    if (!scene->animationDisabled) {
        // An animated object with an environment number of 0 or more is not placed here. For an
        // object with no animation mode, only the value -666 leads to a matrix rebuild; other
        // numbers leave it untouched.
        const int32_t environment = scene->addedPhysicsEnv[n];
        if (scene->addedAnimMode[n] != 0) {
            if (environment < 0)
                sceneAnimAddedObjectAt(scene, store, n, k1, k2, t);
        } else if (environment == -666) {
            if (MeshObject* o = scene->addedObjects[n])
                placeMatrix(o->worldMatrix, o->rotation, o->position);
        }
    }
    // Cleared after the morph step has read it, and also while animation is disabled, so the flag
    // does not carry over into the next frame.
    scene->addedMorphedThisFrame[n] = 0;
}

void sceneAnimPlayAll(SceneContext* scene, KeyframeStore* store, int32_t k1, int32_t k2, float t, bool camera)
{
    if (!scene)
        return;
    // The camera needs its own disabled check because sceneAnimCameraAt has none; the object steps
    // below test the flag themselves.
    if (camera && !scene->animationDisabled)
        sceneAnimCameraAt(scene, store, k1, k2, t);
    for (int32_t i = 0; i < scene->worldCount && i < SCENE_OBJECTS; ++i)
        sceneAnimPlayWorld(scene, store, i, k1, k2, t);
    for (int32_t i = 0; i < scene->addedCount && i < SCENE_OBJECTS; ++i)
        sceneAnimPlayAdded(scene, store, i, k1, k2, t);
}

// Writes to the scene's own store. Empty slots are skipped and keep whatever base they had before.
void sceneStoreAnimationBase(SceneContext* scene)
{
    if (!scene || !scene->keyframes)
        return;
    KeyframeStore& s = *scene->keyframes;
    for (int32_t i = 0; i < scene->addedCount && i < KEYFRAME_SLOTS; ++i)
        if (const MeshObject* o = scene->addedObjects[i]) {
            s.addedBasePosition[i] = o->position;
            s.addedBaseRotation[i] = o->rotation;
        }
    for (int32_t i = 0; i < scene->worldCount && i < KEYFRAME_SLOTS; ++i)
        if (const MeshObject* o = scene->worldObjects[i]) {
            s.worldBasePosition[i] = o->position;
            s.worldBaseRotation[i] = o->rotation;
        }
}

namespace {

// Gives null for an index out of range or an empty slot, so the placement callbacks then do
// nothing and getPlacement leaves the caller's outputs unchanged.
MeshObject* mainObject(bool added, int32_t index)
{
    if (index < 0 || index >= SCENE_OBJECTS)
        return nullptr;
    return added ? mainScene.addedObjects[index] : mainScene.worldObjects[index];
}

} // namespace

void sceneInstallKeyframeObjects()
{
    // Starts from the default set, so callbacks not assigned here keep its values. The lambdas
    // capture nothing and look up the main scene and store at each call.
    KeyframeObjects ops = keyframeObjectsNone();
    ops.worldCount = [] { return mainScene.worldCount; };
    ops.addedCount = [] { return mainScene.addedCount; };
    ops.getPlacement = [](bool added, int32_t index, Vec3* position, Vec3* rotation) {
        if (const MeshObject* o = mainObject(added, index)) {
            *position = o->position;
            *rotation = o->rotation;
        }
    };
    ops.setPlacement = [](bool added, int32_t index, const Vec3& position, const Vec3& rotation) {
        if (MeshObject* o = mainObject(added, index)) {
            o->position = position;
            o->rotation = rotation;
        }
    };
    ops.animateCamera = [](int32_t k1, int32_t k2, float t) {
        if (!mainScene.animationDisabled)
            sceneAnimCameraAt(&mainScene, &mainKeyframeStore, k1, k2, t);
    };
    ops.animateWorld = [](int32_t index, int32_t k1, int32_t k2, float t) {
        sceneAnimPlayWorld(&mainScene, &mainKeyframeStore, index, k1, k2, t);
    };
    ops.animateAdded = [](int32_t index, int32_t k1, int32_t k2, float t) {
        sceneAnimPlayAdded(&mainScene, &mainKeyframeStore, index, k1, k2, t);
    };
    // The stopped scene at one key: the same placement with both keys equal.
    ops.applyWorldKey = [](int32_t index, int32_t key) {
        sceneAnimWorldObjectAt(&mainScene, &mainKeyframeStore, index, key, key, 0.0f);
    };
    // Skips the guards of sceneAnimPlayAdded too, and with them the clearing of the
    // morphed-this-frame byte: if that byte is set, this call places the object without morphing
    // it.
    ops.applyAddedKey = [](int32_t index, int32_t key) {
        sceneAnimAddedObjectAt(&mainScene, &mainKeyframeStore, index, key, key, 0.0f);
    };
    // Replaces the whole callback set in one assignment, after the entries above have been filled
    // in.
    keyframeObjects = ops;
}
