// The key-frame animation rows: keys of the main store written and read, the playback switched per
// object, the interpolations run at chosen keys on the current scene's store, animated placements
// and matrices read back, points of a world object's animated skin sampled, and the morph
// animations of the animation slots. A key outside 0 .. lastKey, a store or object row without key
// arrays, or an object that is not there is refused: 0, nothing changed and no output written.

#include "builtins/scene/animation/anim_slot_rows.h"
#include "builtins/scene/arg_objects.h"
#include "builtins/scene/bones/bone_access.h"
#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/lights/light_shadow.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "foundation/maths/crt_random.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/quat.h"
#include "mesh/mesh_record.h"
#include "player/frame/keyframe_store.h"
#include "scene/anim_slots.h"
#include "scene/bones/bone_tree.h"
#include "scene/keyframe_anim.h"
#include "scene/scene_context.h"
#include "script/script_records.h"
#include "shader/text/text_routines.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

using Args = ScriptVariable*;

// Entry `key` of a key row: null outside the store's keys or the row.
template <class T>
T* keyEntry(const KeyframeStore* store, std::vector<T>& row, int32_t key) {
    if (store == nullptr || key < 0 || key > store->lastKey || key >= KEYFRAME_CUT_FLAGS) return nullptr;
    return size_t(key) < row.size() ? &row[size_t(key)] : nullptr;
}

// Object n's row of that kind in the store's key arrays; null for a number outside the slots.
template <class T>
std::vector<T>* objectRow(KeyframeStore* store, KeyframeRows<T> KeyframeKeyArrays::*rows, int32_t n) {
    if (store == nullptr || n < 0 || n >= KEYFRAME_SLOTS) return nullptr;
    return &(store->keyArrays.*rows)[n];
}

// --- interpolation at chosen keys (the current scene's store, t cut to a whole key)

float wholeKey(float t) { return std::trunc(t); }

int32_t YUB_MSABI interpolationAnimCamera(Args a, int32_t*, const char*) {
    sceneAnimCameraAt(currentScene, currentScene->keyframes, a[0].intValue, a[1].intValue, wholeKey(a[2].floatValue));
    return 0;
}

template <bool Added>
int32_t YUB_MSABI interpolationAnimObject(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    SceneContext* s = currentScene;
    if ((Added ? addedAt(s, n) : worldAt(s, n)) == nullptr) return 0;
    if (Added)
        sceneAnimAddedObjectAt(s, s->keyframes, n, a[1].intValue, a[2].intValue, wholeKey(a[3].floatValue));
    else
        sceneAnimWorldObjectAt(s, s->keyframes, n, a[1].intValue, a[2].intValue, wholeKey(a[3].floatValue));
    return 0;
}

// --- the main store's keys

// The camera and target keys; a written key's follow offset is zero and the key a cut.
template <std::vector<Vec3> KeyframeStore::*Row, bool Set>
int32_t YUB_MSABI cameraKey(Args a, int32_t*, const char*) {
    KeyframeStore& store = mainKeyframeStore;
    const int32_t key = a[0].intValue;
    Vec3* v = keyEntry(&store, store.*Row, key);
    if (v == nullptr) return 0;
    if (Set) {
        Vec3* offset = keyEntry(&store, store.targetOffsetKeys, key);
        if (offset == nullptr) return 0;
        *v = argFloats3(a, 1);
        *offset = Vec3{};
        store.cut[key] = 1;
    } else {
        setArgVec3(a[1], *v);
    }
    return 0;
}

template <KeyframeRows<Vec3> KeyframeKeyArrays::*Rows, bool Set>
int32_t YUB_MSABI objectKey(Args a, int32_t*, const char*) {
    KeyframeStore& store = mainKeyframeStore;
    const int32_t key = a[0].intValue;
    std::vector<Vec3>* row = objectRow(&store, Rows, a[1].intValue);
    Vec3* v = row != nullptr ? keyEntry(&store, *row, key) : nullptr;
    if (v == nullptr) return 0;
    if (Set) {
        *v = argFloats3(a, 2);
        store.cut[key] = 1;
    } else {
        setArgVec3(a[2], *v);
    }
    return 0;
}

int32_t YUB_MSABI setAnimMorphKey(Args a, int32_t*, const char*) {
    KeyframeStore& store = mainKeyframeStore;
    const int32_t key = a[0].intValue;
    std::vector<float>* row = objectRow(&store, &KeyframeKeyArrays::addedMorphKey, a[1].intValue);
    float* v = row != nullptr ? keyEntry(&store, *row, key) : nullptr;
    if (v == nullptr) return 0;
    *v = float(a[2].intValue);
    store.cut[key] = 1;
    return 0;
}

// Truncated toward zero; a speed no int holds is refused.
int32_t YUB_MSABI setAnimSpeed(Args a, int32_t*, const char*) {
    const float speed = std::trunc(a[0].floatValue);
    if (!(std::fabs(speed) < 2147483648.0f)) return 0;
    mainKeyframeStore.speed = int32_t(speed);
    return 0;
}

// --- switches

int32_t YUB_MSABI activateAnimation(Args a, int32_t*, const char*) {
    currentScene->animationDisabled = a[0].intValue == 0 ? 1 : 0;
    return 0;
}

template <Vec3* Offset>
int32_t YUB_MSABI globalAnimationOffset(Args a, int32_t*, const char*) {
    *Offset = argFloats3(a, 0);
    return 0;
}

// The mode byte of an object of the current scene; null when the object is not there.
template <bool Added>
uint8_t* modeByte(int32_t n) {
    SceneContext* s = currentScene;
    if ((Added ? addedAt(s, n) : worldAt(s, n)) == nullptr) return nullptr;
    return Added ? &s->addedAnimMode[n] : &s->worldAnimMode[n];
}

template <bool Added>
int32_t YUB_MSABI toggleAnim(Args a, int32_t*, const char*) {
    if (uint8_t* mode = modeByte<Added>(a[0].intValue)) *mode = uint8_t(a[1].intValue);
    return 0;
}

// Playing objects turned off play their position only (111); nothing else changes.
int32_t YUB_MSABI toggleAddedAnimRotation(Args a, int32_t*, const char*) {
    uint8_t* mode = modeByte<true>(a[0].intValue);
    if (mode != nullptr && *mode != 0 && a[1].intValue == 0) *mode = 111;
    return 0;
}

template <bool Added>
int32_t YUB_MSABI isAnimated(Args a, int32_t*, const char*) {
    const uint8_t* mode = modeByte<Added>(a[0].intValue);
    return mode != nullptr ? *mode : 0;
}

// --- readers of the current scene's store

template <KeyframeRows<Vec3> KeyframeKeyArrays::*Rows>
int32_t YUB_MSABI animKeyRead(Args a, int32_t*, const char*) {
    KeyframeStore* store = currentScene->keyframes;
    std::vector<Vec3>* row = objectRow(store, Rows, a[0].intValue);
    const Vec3* v = row != nullptr ? keyEntry(store, *row, a[1].intValue) : nullptr;
    if (v != nullptr) setArgVec3(a[2], *v);
    return 0;
}

// The rotation key's Euler turn followed by the orientation key's quaternion, as Euler degrees.
int32_t YUB_MSABI orientationAnimWorldObjectAdded(Args a, int32_t*, const char*) {
    KeyframeStore* store = currentScene->keyframes;
    const int32_t n = a[0].intValue, key = a[1].intValue;
    std::vector<Vec3>* rotations = objectRow(store, &KeyframeKeyArrays::addedRotation, n);
    std::vector<Quat>* orientations = objectRow(store, &KeyframeKeyArrays::addedOrientation, n);
    const Vec3* r = rotations != nullptr ? keyEntry(store, *rotations, key) : nullptr;
    const Quat* q = orientations != nullptr ? keyEntry(store, *orientations, key) : nullptr;
    if (r == nullptr || q == nullptr) return 0;
    Mat4 turned, oriented, both;
    mat4InitIdentity(turned);
    mat4RotateEulerDeg(turned, r->x, r->y, r->z);
    mat4InitIdentity(oriented);
    mat4MulQuat(oriented, *q);
    mat4Multiply(both, turned, oriented);
    Vec3 euler;
    mat4ToEulerDegVec(both, euler);
    setArgVec3(a[2], euler);
    return 0;
}

// The object's present matrix; the key argument plays no part.
template <bool Added, bool Position>
int32_t YUB_MSABI matrixAnimRead(Args a, int32_t*, const char*) {
    const MeshObject* o = Added ? addedAt(currentScene, a[0].intValue) : worldAt(currentScene, a[0].intValue);
    if (o == nullptr) return 0;
    Vec3 v;
    if (Position) mat4GetTranslation(o->worldMatrix, v);
    else mat4ToEulerDegVec(o->worldMatrix, v);
    setArgVec3(a[2], v);
    return 0;
}

int32_t YUB_MSABI getPositionAnimAdded(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (o == nullptr) return 0;
    Vec3 v = o->position;
    if (o->transformMode == 512) mat4GetTranslation(o->worldMatrix, v);
    setArgVec3(a[1], v);
    return 0;
}

// The script's matrix record is the transpose of the engine's: the translation lands in 3, 7, 11.
int32_t YUB_MSABI getMatrixAnimAdded(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (o != nullptr) setArgScriptMatrix(a[1], o->worldMatrix);
    return 0;
}

int32_t YUB_MSABI drawAddedAnimMatrix(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (o != nullptr) immediateDrawState.matrix = o->worldMatrix;
    return 0;
}

// --- morph animations of the animation slots

int32_t YUB_MSABI setMorphAnim(Args a, int32_t*, const char*) {
    animSlotAppendSegment(animSlotAt(a[0].intValue), ANIM_MORPH, a[1].intValue, a[2].intValue, a[3].intValue,
                          a[4].intValue, a[5].intValue != 0);
    return 0;
}

// The slot plays the added object with the highest number whose name holds the text.
int32_t YUB_MSABI resetMorphAnim(Args a, int32_t*, const char*) {
    AnimSlot* s = animSlotAt(a[0].intValue);
    const char* name = a[1].kind == VAR_TEXT ? a[1].text : nullptr;
    if (s == nullptr || name == nullptr) return 0;
    const SceneContext* scene = currentScene;
    int32_t object = -1;
    for (int32_t i = 0; i < std::min(scene->addedCount, SCENE_OBJECTS); ++i)
        if (scene->addedObjects[i] != nullptr && txtContains(scene->addedObjects[i]->name, name)) object = i;
    animSlotResetFor(s, ANIM_MORPH, object, a[2].floatValue);
    return 0;
}

// --- points of a world object's animated skin

const Mat4* boneMatrix(const BoneTree* tree, const BoneNode* bone) {
    return bone->index >= 0 && bone->index < tree->matrixCount ? &tree->matrices[bone->index] : nullptr;
}

// The tree posed between the bone keys at t and its matrices computed; it keeps that pose.
void pose(BoneTree* tree, int32_t k1, int32_t k2, float t) {
    boneTreePoseBetweenKeys(tree, k1, k2, t);
    boneTreeComputeMatrices(tree);
}

int32_t YUB_MSABI getAnimWorldVertexCoo(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t wo = a[0].intValue, nv = a[1].intValue, k1 = a[2].intValue, k2 = a[3].intValue;
    const float t = a[4].floatValue;
    const MeshObject* o = worldAt(s, wo);
    if (o == nullptr || nv < 0 || nv >= o->vertexCount) return 0;
    Vec3 res{};
    if (BoneTree* tree = worldTree(s, wo)) {
        pose(tree, k1, k2, t);
        const int32_t bone = o->vertices[nv].blendIndices[0];
        if (bone < 0 || bone >= tree->matrixCount) return 0;
        res = pointTimes(o->vertices[nv].position, tree->matrices[bone]);
    } else if (o->morphKeyCount > 0) {
        if (k1 < 0 || k2 < 0 || k1 >= o->morphKeyCount || k2 >= o->morphKeyCount) return 0;
        const Vec3 p = o->morphKeys[k1][nv].position, q = o->morphKeys[k2][nv].position;
        res = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t};
    }
    setArgVec3(a[5], res);
    return 0;
}

// A bone drawn at random, then one of its children and a fraction along the way between their
// pivots (the bone's matrix applied to both); a leaf gives its pivot as stored.
int32_t YUB_MSABI getAnimWorldVertexRandomHomogeneCoo(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t wo = a[0].intValue;
    if (worldAt(s, wo) == nullptr) return 0;
    BoneTree* tree = worldTree(s, wo);
    if (tree == nullptr) {
        setArgVec3(a[4], {0, 0, 0});
        return 0;
    }
    pose(tree, a[1].intValue, a[2].intValue, a[3].floatValue);
    int32_t count = 0;
    boneTreeCountNodes(tree, tree->root, &count);
    if (count <= 0) return 0;
    const BoneNode* bone = findBone(tree, crtRand() % count);
    if (bone == nullptr) return 0;
    if (bone->childCount <= 0) {
        setArgVec3(a[4], bone->pivot);
        return 0;
    }
    const BoneNode* child = bone->children[crtRand() % std::min(bone->childCount, BONE_MAX_CHILDREN)];
    const float f = float(crtRand() % 1000) * 0.001f;
    const Mat4* m = boneMatrix(tree, bone);
    if (child == nullptr || m == nullptr) return 0;
    const Vec3 p = pointTimes(bone->pivot, *m), c = pointTimes(child->pivot, *m);
    setArgVec3(a[4], {p.x + (c.x - p.x) * f, p.y + (c.y - p.y) * f, p.z + (c.z - p.z) * f});
    return 0;
}

using K = KeyframeKeyArrays;

const BuiltinIntRow keyframeIntRows[] = {
    {"int interpolationAnimCamera(int k1,int k2,float t)", interpolationAnimCamera},
    {"int interpolationAnimWorldObject(int wo,int k1,int k2,float t)", interpolationAnimObject<false>},
    {"int interpolationAnimWorldObjectAdded(int add,int k1,int k2,float t)", interpolationAnimObject<true>},
    {"int setAnimCamera(int key,float x,float y,float z)", cameraKey<&KeyframeStore::cameraKeys, true>},
    {"int setAnimTarget(int key,float x,float y,float z)", cameraKey<&KeyframeStore::targetKeys, true>},
    {"int getAnimCamera(int key,vector v)", cameraKey<&KeyframeStore::cameraKeys, false>},
    {"int getAnimTarget(int key,vector v)", cameraKey<&KeyframeStore::targetKeys, false>},
    {"int setAnimPositions(int key,int nobj,float x,float y,float z)", objectKey<&K::worldPosition, true>},
    {"int setAnimPositionsAdded(int key,int nobj,float x,float y,float z)", objectKey<&K::addedPosition, true>},
    {"int setAnimRotations(int key,int nobj,float x,float y,float z)", objectKey<&K::worldRotation, true>},
    {"int setAnimRotationsAdded(int key,int nobj,float x,float y,float z)", objectKey<&K::addedRotation, true>},
    {"int getAnimPositions(int key,int nobj,vector v)", objectKey<&K::worldPosition, false>},
    {"int getAnimPositionsAdded(int key,int nobj,vector v)", objectKey<&K::addedPosition, false>},
    {"int getAnimRotations(int key,int nobj,vector v)", objectKey<&K::worldRotation, false>},
    {"int getAnimRotationsAdded(int key,int nobj,vector v)", objectKey<&K::addedRotation, false>},
    {"int setAnimMorphKey(int key,int nobj,int val)", setAnimMorphKey},
    {"int setAnimSpeed(float speed)", setAnimSpeed},
    {"int activateAnimation(int toggle)", activateAnimation},
    {"int globalAnimationCoo(float x,float y,float z)", globalAnimationOffset<&animationOffsetPosition>},
    {"int globalAnimationRot(float x,float y,float z)", globalAnimationOffset<&animationOffsetRotation>},
    {"int toggleAddedAnim(int n,int on)", toggleAnim<true>},
    {"int toggleAddedAnimRotation(int n,int on)", toggleAddedAnimRotation},
    {"int toggleWorldAnim(int n,int on)", toggleAnim<false>},
    {"int isAddedAnimated(int add)", isAnimated<true>},
    {"int isWorldAnimated(int wo)", isAnimated<false>},
    {"int positionAnimWorldObject(int wo,int key,vector res)", animKeyRead<&K::worldPosition>},
    {"int positionAnimWorldObjectAdded(int add,int key,vector res)", animKeyRead<&K::addedPosition>},
    {"int rotationAnimWorldObject(int wo,int key,vector res)", animKeyRead<&K::worldRotation>},
    {"int rotationAnimWorldObjectAdded(int add,int key,vector res)", animKeyRead<&K::addedRotation>},
    {"int orientationAnimWorldObjectAdded(int add,int key,vector res)", orientationAnimWorldObjectAdded},
    {"int orientationMatrixAnimWorldObject(int wo,int key,vector res)", matrixAnimRead<false, false>},
    {"int orientationMatrixAnimWorldObjectAdded(int add,int key,vector res)", matrixAnimRead<true, false>},
    {"int positionMatrixAnimWorldObject(int wo,int key,vector res)", matrixAnimRead<false, true>},
    {"int positionMatrixAnimWorldObjectAdded(int add,int key,vector res)", matrixAnimRead<true, true>},
    {"int getPositionAnimAdded(int add,vector v)", getPositionAnimAdded},
    {"int getMatrixAnimAdded(int add,matrix m)", getMatrixAnimAdded},
    {"int drawAddedAnimMatrix(int add)", drawAddedAnimMatrix},
    {"int setMorphAnim(int n,int k1,int k2,int ka1,int ka2,int loop)", setMorphAnim},
    {"int resetMorphAnim(int n,char * name,float speed)", resetMorphAnim},
    {"int getAnimWorldVertexCoo(int wo,int nv,int k1,int k2,float t,vector res)", getAnimWorldVertexCoo},
    {"int getAnimWorldVertexRandomHomogeneCoo(int wo,int k1,int k2,float t,vector res)",
     getAnimWorldVertexRandomHomogeneCoo},
};

}  // namespace

BuiltinRowList keyframeBuiltinRows() { return {keyframeIntRows, int32_t(std::size(keyframeIntRows)), nullptr, 0}; }
