// Clones: binding a slot to its source object in the current or a secondary scene, the clone count
// and the resets, placement, animation keys, per-clone bone edits (pivots) and the camera on a clone.
// Clone and object numbers are checked (-1, nothing changed); an empty slot in range still answers
// what it holds.

#include "builtins/scene/arg_objects.h"
#include "builtins/scene/clones/clone_access.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "scene/objects/clone_slots.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "scene/bones/bone_tree.h"
#include "player/window/view_input.h"
#include "scene/frame/camera_placement.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;
using Field3 = float (CloneSlot::*)[3];

// These member pointers serve as template arguments, so one setter or getter body covers all three
// vectors.
constexpr Field3 POSITION = &CloneSlot::position;
constexpr Field3 ROTATION = &CloneSlot::rotation;
constexpr Field3 SCALE = &CloneSlot::scale;

void put3(float* out, const Vec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 get3(const float* in) { return {in[0], in[1], in[2]}; }

// The count is one past the highest number bound and does not shrink here: with count 5, binding 9
// makes it 10, and binding 2 afterwards leaves it at 10.
void growCount(SceneContext* s, int32_t n) {
    s->cloneCount = std::max(s->cloneCount, n + 1);
    clonesNoteBound(s, n + 1);
}

// Binding in the current scene: the slot reset (its body and palette freed), then bound.
template <int Kind>
int32_t YUB_MSABI bindClone(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue, object = a[1].intValue;
    // Kinds 0 and 1 number the world table, 2 and 3 the added table; 1 and 3 are the morph rows.
    MeshObject* o = addedKind(Kind) ? addedAt(s, object) : worldAt(s, object);
    // Both numbers are checked before the reset, so a refused call leaves the old binding intact.
    if (cloneAt(s, n) == nullptr || o == nullptr) return -1;
    // Has to come before the fields below are set, or it would wipe the new binding.
    clonesResetSlot(s, n);
    CloneSlot& c = s->cloneSlots[n];
    c.source = int16_t(object);
    c.sourceKind = Kind;
    c.active = 1;
    c.visible = 1;
    // The default height is the source's bounding radius; setCloneHeight can replace it.
    c.height = radiusOf(o);
    growCount(s, n);
    return 0;
}

// Binding in a secondary scene: only a source that passes its kind's test; the placement, the
// method, the palette, the body and the two pass bytes stay.
template <int Kind>
int32_t YUB_MSABI bindSecondaryClone(Args a, int32_t*, const char*) {
    // The scene number takes a[0], so clone and object sit one place further along than in
    // bindClone.
    const int32_t n = a[1].intValue, object = a[2].intValue;
    // An empty scene slot answers -1 here, while the placement twins further down answer 0 for it.
    return withSecondaryScene(a[0].intValue, n, true, -1, -1, [&](SceneContext* s) {
        const int32_t count = addedKind(Kind) ? s->addedCount : s->worldCount;
        // The count and the table size are both tested, so a count larger than the table cannot
        // lead past its end.
        if (object < 0 || object >= count || object >= SCENE_OBJECTS) return -1;
        MeshObject* o = addedKind(Kind) ? s->addedObjects[object] : s->worldObjects[object];
        // A number in range with no object behind it answers 0 and binds nothing, so 0 alone does
        // not prove that the binding took place.
        if (o == nullptr) return 0;
        const bool wantsKeys = Kind == 1 || Kind == 3;
        // Kind 0 wants a source without morph keys, kinds 1 and 3 one with them, and kind 2 takes
        // either. For kind 1 with morphKeyCount 0 the test reads false != true, so the slot stays
        // as it was.
        if ((Kind != 2) && (o->morphKeyCount > 0) != wantsKeys) return 0;
        CloneSlot& c = s->cloneSlots[n];
        c.source = int16_t(object);
        c.sourceKind = Kind;
        cloneClearSettings(&c);
        // Written after the clearing, so the radius is what the slot ends up with.
        c.height = radiusOf(o);
        growCount(s, n);
        return 0;
    });
}

int32_t YUB_MSABI setNBClones(Args a, int32_t*, const char*) {
    // Clamped, not refused: -5 gives 0 and 20000 gives 16384. Only the count changes; the slots
    // keep their contents.
    currentScene->cloneCount = std::clamp(a[0].intValue, 0, SCENE_CLONE_SLOTS);
    return 0;
}

// This is an upper bound on slot numbers, not a tally of bound clones: gaps below the highest
// number are included.
int32_t YUB_MSABI getNumClones(Args, int32_t*, const char*) { return currentScene->cloneCount; }

int32_t YUB_MSABI resetClones(Args, int32_t*, const char*) {
    clonesResetAll(currentScene);
    return 0;
}

// Table entries without a record or without a scene are skipped, so the order in which scenes were
// filled does not matter.
int32_t YUB_MSABI resetAllScenesClones(Args, int32_t*, const char*) {
    clonesResetAll(currentScene);
    for (SecondaryScene* r : secondarySceneTable)
        if (r != nullptr && r->scene != nullptr) clonesResetAll(r->scene);
    return 0;
}

int32_t YUB_MSABI getSecondaryNumClones(Args a, int32_t*, const char*) {
    // Clone 0 is passed just to satisfy the range test. An empty scene slot answers 0, the same as
    // a scene without clones; a bad scene number gives -1.
    return withSecondaryScene(a[0].intValue, 0, false, -1, 0, [](SceneContext* s) { return s->cloneCount; });
}

int32_t YUB_MSABI resetSecondaryClones(Args a, int32_t*, const char*) {
    // The work changes the scene, so its view is saved again afterwards, unlike in the count row
    // above.
    return withSecondaryScene(a[0].intValue, 0, true, -1, 0, [](SceneContext* s) {
        clonesResetAll(s);
        return 0;
    });
}

// Placement.

template <Field3 F>
int32_t YUB_MSABI setFloats(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // The three floats start at argument 1, right after the clone number.
    put3(c->*F, argFloats3(a, 1));
    return 0;
}

template <Field3 F>
int32_t YUB_MSABI setVector(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    Vec3 v;
    // The vector is read into a local first, so an argument that holds none leaves the slot's
    // field unchanged.
    if (c == nullptr || !argVec3(a[1], v)) return -1;
    put3(c->*F, v);
    return 0;
}

template <Field3 F>
int32_t YUB_MSABI getVector(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // Answers -1 also when the argument cannot take a vector, unlike the pivot getters, which
    // answer 0 even if nothing was written.
    return setArgVec3(a[1], get3(c->*F)) ? 0 : -1;
}

int32_t YUB_MSABI setCloneScaleS(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    const float s = a[1].floatValue;
    put3(c->scale, {s, s, s});
    return 0;
}

// The y axis points down: a clone of an added object stands on y by its source's largest box y.
int32_t placeOnGround(CloneSlot* c, const Vec3& p) {
    // Stays 0 for kinds other than 2 and for a missing added object, and then p is used as it is.
    float h = 0.0f;
    if (c->sourceKind == 2) {
        if (const MeshObject* o = addedAt(currentScene, c->source)) {
            Vec3 mini, maxi;
            meshGetBounds(o, mini, maxi);
            h = maxi.y;
        }
    }
    // With p.y = 0 and a largest box y of 1.5, the clone gets y = -1.5, which is 1.5 higher
    // because y points down.
    put3(c->position, {p.x, p.y - h, p.z});
    c->onGround = 1;
    return 0;
}

int32_t YUB_MSABI setClonePositionGround(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    return c != nullptr ? placeOnGround(c, argFloats3(a, 1)) : -1;
}

int32_t YUB_MSABI setClonePositionGroundV(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    Vec3 p;
    return c != nullptr && argVec3(a[1], p) ? placeOnGround(c, p) : -1;
}

// The rotation is replaced as a whole: only the turn about y is given, and x and z go to zero.
template <bool WithScale>
int32_t YUB_MSABI setClonePositionBOT(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    Vec3 p;
    if (c == nullptr || !argVec3(a[1], p)) return -1;
    put3(c->position, p);
    put3(c->rotation, {0.0f, a[2].floatValue, 0.0f});
    // Argument 3 exists only in the row with a scale, so it is read only in that instance.
    if (WithScale) put3(c->scale, {a[3].floatValue, a[3].floatValue, a[3].floatValue});
    return 0;
}

int32_t YUB_MSABI setCloneHeight(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    const float h = a[1].floatValue;
    // A negative height, and also NaN, fails this test and asks for the source's bounding radius
    // instead.
    if (h >= 0.0f) {
        c->height = h;
        return 0;
    }
    // Looked up in the table of the clone's kind. If the source is gone, the answer is -1 and the
    // old height stays.
    MeshObject* o = sourceOf(currentScene, *c);
    if (o == nullptr) return -1;
    c->height = radiusOf(o);
    return 0;
}

// Animation keys.

// Not <= 1 (NaN included) gives 1, below 0 gives 0.
float clampBlend(float t) {
    if (!(t <= 1.0f)) return 1.0f;
    return t < 0.0f ? 0.0f : t;
}

// The tree a kind-0 clone poses at once; null for other kinds or a source without a tree.
BoneTree* posedTree(const CloneSlot& c) { return c.sourceKind == 0 ? worldTree(currentScene, c.source) : nullptr; }

// Stores one key pair and poses the source's tree with it at once. The tree is returned so the
// caller can add to the pose; null means the keys were stored without posing.
BoneTree* storeKeys(CloneSlot& c, int32_t k1, int32_t k2, float t) {
    // Keys are kept in 16 bits, and the posing below uses the stored values, so slot and pose
    // agree on the numbers.
    c.keyA = int16_t(k1);
    c.keyB = int16_t(k2);
    c.t = clampBlend(t);
    // Marks a single key pair; setCloneAnimTwo sets 1 for two pairs.
    c.blended = 0;
    BoneTree* tree = posedTree(c);
    if (tree != nullptr) boneTreePoseBetweenKeys(tree, c.keyA, c.keyB, c.t);
    return tree;
}

int32_t YUB_MSABI setCloneAnim(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // The returned tree is ignored: storing the keys counts as success even when nothing could be
    // posed.
    storeKeys(*c, a[1].intValue, a[2].intValue, a[3].floatValue);
    return 0;
}

int32_t YUB_MSABI setCloneAnimPlus(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    Vec3 eul;
    // The angles are checked before anything is stored, so a bad vector leaves the keys alone too.
    if (c == nullptr || !argVec3(a[5], eul)) return -1;
    // The extra angles are added on top of the pose just made from the keys. The sum lives in the
    // shared tree only, not in the slot, and a missing bone or tree skips it while the keys remain
    // stored.
    if (BoneTree* tree = storeKeys(*c, a[1].intValue, a[2].intValue, a[3].floatValue))
        if (BoneNode* b = findBone(tree, a[4].intValue)) b->angles = {b->angles.x + eul.x, b->angles.y + eul.y, b->angles.z + eul.z};
    return 0;
}

int32_t YUB_MSABI setCloneAnimTwo(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    c->keyA = int16_t(a[1].intValue);
    c->keyB = int16_t(a[2].intValue);
    // tPair blends keys A and B, t2 blends C and D, and t mixes the two results: with t = 0.5 the
    // pose lies halfway between the two pairs. getCloneInterpolate therefore reports the mix, not
    // the blend within a pair.
    c->tPair = clampBlend(a[3].floatValue);
    c->keyC = int16_t(a[4].intValue);
    c->keyD = int16_t(a[5].intValue);
    c->t2 = clampBlend(a[6].floatValue);
    c->t = clampBlend(a[7].floatValue);
    c->blended = 1;
    if (BoneTree* tree = posedTree(*c))
        boneTreePoseTwoKeyPairs(tree, c->keyA, c->keyB, c->tPair, c->keyC, c->keyD, c->t2, c->t);
    return 0;
}

template <int16_t CloneSlot::*Key>
int32_t YUB_MSABI getKey(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    return c != nullptr ? c->*Key : -1;
}

// The failure value lies outside the 0 to 1 that clampBlend lets through, so it cannot be mistaken
// for a blend stored that way.
float YUB_MSABI getCloneInterpolate(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    return c != nullptr ? c->t : -1.0f;
}

// Pivots: the bone is changed in the source's shared tree (world table whatever the kind) and the
// clone keeps a copy of the tree's matrices at that moment as its own palette.

enum class PivotEdit { SetAngles, SetScale, SetOffset, AddAngles, AddOffset };

Vec3 added3(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The palette grown to n matrices (new ones identity); false when it cannot be.
bool paletteFor(CloneSlot& c, int32_t n) {
    const int32_t held = clonePivotCount(&c);
    // The palette only grows: one that already holds enough matrices is kept as it is.
    if (c.pivots != nullptr && held >= n) return true;
    // The result goes into a separate pointer, because a failed realloc leaves the old block
    // allocated and the slot must go on owning it. The block belongs to the malloc family and has
    // to be released with free.
    void* grown = std::realloc(c.pivots, sizeof(Mat4) * size_t(n));
    if (grown == nullptr) return false;
    c.pivots = grown;
    Mat4* m = static_cast<Mat4*>(grown);
    // Starts at the old count, so matrices already held survive: growing from 20 to 24 fills
    // entries 20 to 23.
    for (int32_t i = held; i < n; ++i) mat4Identity(m[i]);
    return true;
}

// One body for five rows, with the edit chosen at compile time. The order is look up, change the
// bone, recompute the matrices, copy them into the clone.
template <PivotEdit Edit>
int32_t YUB_MSABI editPivot(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    Vec3 v;
    if (c == nullptr || !argVec3(a[2], v)) return -1;
    BoneTree* tree = worldTree(currentScene, c->source);
    if (tree == nullptr) return 0;
    int32_t count = 0;
    // Counted afresh on each call; this number sets the size of the palette.
    boneTreeCountNodes(tree, tree->root, &count);
    BoneNode* b = findBone(tree, a[1].intValue);
    if (b == nullptr) return 0;
    // Set only once the bone is found, so a wrong pivot number leaves the slot untouched.
    c->pivotFlags = 2;
    switch (Edit) {
    case PivotEdit::SetAngles: b->angles = v; break;
    case PivotEdit::SetScale: b->scale = v; break;
    case PivotEdit::SetOffset: b->offset = v; break;
    case PivotEdit::AddAngles: b->angles = added3(b->angles, v); break;
    case PivotEdit::AddOffset: b->offset = added3(b->offset, v); break;
    }
    // Without this the palette would receive the matrices from before the edit.
    boneTreeComputeMatrices(tree);
    // If the palette cannot be grown, the edit still stands in the tree, and the clone keeps the
    // palette it had.
    if (count <= 0 || !paletteFor(*c, count)) return 0;
    // Copies no more than both sides hold: with 24 bones and 20 matrices, 20 are copied and the
    // last 4 palette entries stay as they were, identity if just added. A tree without matrices
    // copies none.
    const int32_t copied = std::min(count, tree->matrices != nullptr ? tree->matrixCount : 0);
    std::memcpy(static_cast<void*>(c->pivots), tree->matrices, sizeof(Mat4) * size_t(std::max(copied, 0)));
    return 0;
}

template <Vec3 BoneNode::*Field>
int32_t YUB_MSABI getPivot(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    BoneTree* tree = worldTree(currentScene, c->source);
    // Read from the shared tree, not from the clone's palette, so an edit made through another
    // clone of the same source shows here too.
    BoneNode* b = tree != nullptr ? findBone(tree, a[1].intValue) : nullptr;
    if (b != nullptr) setArgVec3(a[2], b->*Field);
    return 0;
}

// The camera: clone n as the target (-n - 2), and the offset the eye keeps from it.
int32_t YUB_MSABI focusClone(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    // Only the range is tested; a slot with nothing bound is accepted as the target.
    if (n < 0 || n >= SCENE_CLONE_SLOTS) return -1;
    // Clears the flag for a fixed focus point, since a clone is now the target.
    cameraPlacement.focusPointSet = 0;
    // Clone 0 becomes -2 and clone 5 becomes -7, so clone targets meet neither -1 nor the numbers
    // from 0 up.
    cameraPlacement.focusObject = -n - 2;
    return 0;
}

int32_t YUB_MSABI followClone(Args a, int32_t*, const char*) {
    // Takes no clone number: the offset belongs to the camera placement and can be set before or
    // after focusClone.
    cameraPlacement.followOffset = argFloats3(a, 0);
    return 0;
}

// Secondary twins.

template <Field3 F>
int32_t YUB_MSABI setSecondaryVector(Args a, int32_t*, const char*) {
    const int32_t n = a[1].intValue;
    Vec3 v;
    // Tested before the scene is looked up, so a bad vector gives -1 even where an empty scene
    // slot would have answered 0.
    if (!argVec3(a[2], v)) return -1;
    return withSecondaryScene(a[0].intValue, n, true, -1, 0, [&](SceneContext* s) {
        // The index needs no test here, because withSecondaryScene has refused clone numbers
        // outside the table before the work runs.
        put3(s->cloneSlots[n].*F, v);
        return 0;
    });
}

template <Field3 F>
int32_t YUB_MSABI setSecondaryFloats(Args a, int32_t*, const char*) {
    const int32_t n = a[1].intValue;
    return withSecondaryScene(a[0].intValue, n, true, -1, 0, [&](SceneContext* s) {
        // The floats start at argument 2, after the scene and clone numbers.
        put3(s->cloneSlots[n].*F, argFloats3(a, 2));
        return 0;
    });
}

// Only stores: unlike setCloneAnim, it poses no tree, keeps t as given and leaves the blended mark
// alone.
int32_t YUB_MSABI setSecondaryCloneAnim(Args a, int32_t*, const char*) {
    const int32_t n = a[1].intValue;
    return withSecondaryScene(a[0].intValue, n, true, -1, 0, [&](SceneContext* s) {
        CloneSlot& c = s->cloneSlots[n];
        c.keyA = int16_t(a[2].intValue);
        c.keyB = int16_t(a[3].intValue);
        c.t = a[4].floatValue;
        return 0;
    });
}

template <Field3 F>
int32_t YUB_MSABI getSecondaryVector(Args a, int32_t*, const char*) {
    const int32_t n = a[1].intValue;
    // Getters pass false for save, as they change nothing in the scene. For an empty scene slot
    // the answer is 0 and the vector stays unwritten.
    return withSecondaryScene(a[0].intValue, n, false, -1, 0, [&](SceneContext* s) {
        return setArgVec3(a[2], get3(s->cloneSlots[n].*F)) ? 0 : -1;
    });
}

template <int16_t CloneSlot::*Key>
int32_t YUB_MSABI getSecondaryKey(Args a, int32_t*, const char*) {
    const int32_t n = a[1].intValue;
    // The -1 and 0 literals make the result type int32_t, so the 16-bit key is widened to match.
    // An empty scene slot answers 0, which can also be a real key.
    return withSecondaryScene(a[0].intValue, n, false, -1, 0,
                              [&](SceneContext* s) { return int32_t(s->cloneSlots[n].*Key); });
}

float YUB_MSABI getSecondaryCloneInterpolate(Args a, int32_t*, const char*) {
    const int32_t n = a[1].intValue;
    // The float literals make the result type float; with integer ones a blend of 0.75 would be
    // cut to 0.
    return withSecondaryScene(a[0].intValue, n, false, -1.0f, 0.0f,
                              [&](SceneContext* s) { return s->cloneSlots[n].t; });
}

// The parameter order in each text matches the a[] indexes in its handler. focusClone and
// followClone are listed in two spellings that share one handler.
const BuiltinIntRow cloneIntRows[] = {
    {"int setCloneWO(int clone,int wo)", bindClone<0>},
    {"int setCloneWOAsMorph(int clone,int wo)", bindClone<1>},
    {"int setCloneWOAsAdditionnal(int clone,int add)", bindClone<2>},
    {"int setCloneWOAddedAsMorph(int clone,int add)", bindClone<3>},
    {"int setNBClones(int nb)", setNBClones},
    {"int getNumClones()", getNumClones},
    {"int resetClones()", resetClones},
    {"int resetAllScenesClones()", resetAllScenesClones},
    {"int setSecondaryCloneWO(int scn,int clone,int wo)", bindSecondaryClone<0>},
    {"int setSecondaryCloneWOAsMorph(int scn,int clone,int wo)", bindSecondaryClone<1>},
    {"int setSecondaryCloneWOAsAdditionnal(int scn,int clone,int add)", bindSecondaryClone<2>},
    {"int setSecondaryCloneWOAddedAsMorph(int scn,int clone,int add)", bindSecondaryClone<3>},
    {"int getSecondaryNumClones(int scn)", getSecondaryNumClones},
    {"int resetSecondaryClones(int scn)", resetSecondaryClones},
    {"int setClonePosition(int clone,float x,float y,float z)", setFloats<POSITION>},
    {"int setClonePositionV(int clone,vector pos)", setVector<POSITION>},
    {"int setCloneRotation(int clone,float x,float y,float z)", setFloats<ROTATION>},
    {"int setCloneRotationV(int clone,vector rot)", setVector<ROTATION>},
    {"int setCloneScale(int clone,float x,float y,float z)", setFloats<SCALE>},
    {"int setCloneScaleS(int clone,float s)", setCloneScaleS},
    {"int setClonePositionGround(int clone,float x,float y,float z)", setClonePositionGround},
    {"int setClonePositionGroundV(int clone,vector pos)", setClonePositionGroundV},
    {"int setClonePositionBOT(int clone,vector pos,float ang)", setClonePositionBOT<false>},
    {"int setClonePositionBOTScale(int clone,vector pos,float ang,float scale)", setClonePositionBOT<true>},
    {"int setCloneHeight(int clone,float h)", setCloneHeight},
    {"int getClonePosition(int clone,vector v)", getVector<POSITION>},
    {"int getCloneRotation(int clone,vector v)", getVector<ROTATION>},
    {"int getCloneScale(int clone,vector v)", getVector<SCALE>},
    {"int setCloneAnim(int clone,int key1,int key2,float t)", setCloneAnim},
    {"int setCloneAnimPlus(int clone,int key1,int key2,float t,int node,vector eul)", setCloneAnimPlus},
    {"int setCloneAnimTwo(int clone,int key1,int key2,float t1,int sndkey1,int sndkey2,float t2,float t)", setCloneAnimTwo},
    {"int getCloneKey1(int clone)", getKey<&CloneSlot::keyA>},
    {"int getCloneKey2(int clone)", getKey<&CloneSlot::keyB>},
    {"int setClonePivotEulers(int clone,int np,vector v)", editPivot<PivotEdit::SetAngles>},
    {"int setClonePivotScale(int clone,int np,vector v)", editPivot<PivotEdit::SetScale>},
    {"int setClonePivotTranslate(int clone,int np,vector v)", editPivot<PivotEdit::SetOffset>},
    {"int addClonePivotEulers(int clone,int np,vector v)", editPivot<PivotEdit::AddAngles>},
    {"int addClonePivotTranslate(int clone,int np,vector v)", editPivot<PivotEdit::AddOffset>},
    {"int getClonePivotEulers(int clone,int np,vector v)", getPivot<&BoneNode::angles>},
    {"int getClonePivotTranslate(int clone,int np,vector v)", getPivot<&BoneNode::offset>},
    {"int focusClone(int n)", focusClone},
    {"int FocusClone(int n)", focusClone},
    {"int followClone(float x,float y,float z)", followClone},
    {"int FollowClone(float x,float y,float z)", followClone},
    {"int setSecondaryClonePosition(int scn,int clone,vector v)", setSecondaryVector<POSITION>},
    {"int setSecondaryClonePositionValues(int scn,int clone,float x,float y,float z)", setSecondaryFloats<POSITION>},
    {"int setSecondaryCloneRotation(int scn,int clone,vector v)", setSecondaryVector<ROTATION>},
    {"int setSecondaryCloneRotationValues(int scn,int clone,float x,float y,float z)", setSecondaryFloats<ROTATION>},
    {"int setSecondaryCloneScale(int scn,int clone,vector v)", setSecondaryVector<SCALE>},
    {"int setSecondaryCloneScaleValues(int scn,int clone,float x,float y,float z)", setSecondaryFloats<SCALE>},
    {"int setSecondaryCloneAnim(int scn,int clone,int key1,int key2,float t)", setSecondaryCloneAnim},
    {"int getSecondaryClonePosition(int scn,int clone,vector v)", getSecondaryVector<POSITION>},
    {"int getSecondaryCloneRotation(int scn,int clone,vector v)", getSecondaryVector<ROTATION>},
    {"int getSecondaryCloneScale(int scn,int clone,vector v)", getSecondaryVector<SCALE>},
    {"int getSecondaryCloneKey1(int scn,int clone)", getSecondaryKey<&CloneSlot::keyA>},
    // Its own handler: the second key, not the first.
    {"int getSecondaryCloneKey2(int scn,int clone)", getSecondaryKey<&CloneSlot::keyB>},
};

// Kept apart from the integer rows because these handlers return float and so have a different
// function type.
const BuiltinFloatRow cloneFloatRows[] = {
    {"float getCloneInterpolate(int clone)", getCloneInterpolate},
    {"float getSecondaryCloneInterpolate(int scn,int clone)", getSecondaryCloneInterpolate},
};

}  // namespace

BuiltinRowList cloneBuiltinRows() {
    // The counts come from the arrays themselves, so a new row needs no number changed here.
    return {cloneIntRows, int32_t(std::size(cloneIntRows)), cloneFloatRows, int32_t(std::size(cloneFloatRows))};
}
