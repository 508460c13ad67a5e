// Clone queries (source, kind, tag, visibility, radius, bone count, light, distances), the clone
// banks that save and restore the current scene's clone table, picking a clone with the pointer or
// a line, a clone's own tight sphere, texture detail driven by clones, and a clone as the immediate
// draw target. Clone and bank numbers are checked (-1, or -1.0 for a float row, nothing changed).

#include "builtins/scene/arg_objects.h"
#include "builtins/scene/clones/clone_access.h"
#include "builtins/scene/clones/clone_callbacks.h"
#include "builtins/scene/collision_results.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "scene/objects/clone_slots.h"
#include "builtins/scene/effects/script_effects.h"

#include "device/lights/device_lights.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "scene/frame/visibility.h"
#include "scene/objects/location_queries.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/textures/detail_streaming.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr int32_t CLONE_BANKS = 64;
// Answers "no device light" and is distinct from -1, which reports a bad clone. The same value
// marks an entry of zoneLights that names no device light.
constexpr int32_t NO_LIGHT = -666;
constexpr float PICK_REACH = 100.0f;
// Compared with squared distances, so it stands for about 316 units.
constexpr float PICK_FARTHEST_SQ = 100000.0f;

// records is null exactly when count is 0. Loops over count may therefore index records without a
// null test.
struct CloneBank {
    CloneSlot* records = nullptr;  // malloc
    int32_t count = 0;
};
CloneBank cloneBanks[CLONE_BANKS];

Vec3 positionOf(const CloneSlot& c) { return {c.position[0], c.position[1], c.position[2]}; }

// Gives 0 when the source object is absent, so getCloneRadius answers 0 for that case and -1 for a
// bad clone number. The radius comes from the source alone; the clone's scale does not enter.
float sourceRadius(const CloneSlot& c) {
    MeshObject* o = sourceOf(currentScene, c);
    return o != nullptr ? radiusOf(o) : 0.0f;
}

// T has to be the declared type of the field. Widening a signed field keeps its sign, so a stored
// source or tag of -1 reads the same as the -1 for a bad clone.
template <class T, T CloneSlot::*Field>
int32_t YUB_MSABI getField(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    return c != nullptr ? int32_t(c->*Field) : -1;
}

// Searches afresh from the clone's present position and does not store the answer, so c->tag,
// which getCloneTag and getCloneLight read, keeps its old value.
int32_t YUB_MSABI getCloneTagCalc(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    return c != nullptr ? sceneFindWorldObjectAt(currentScene, positionOf(*c)) : -1;
}

int32_t YUB_MSABI getCloneVisible(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    return c != nullptr ? (c->visibleFlag != 0 ? 1 : 0) : -1;
}

// Tests the clone's sphere against the view now, where getCloneVisible reports the stored flag. A
// clone whose source is absent is tested with radius 0, as a point. The stored flag is not
// updated.
int32_t YUB_MSABI getCloneVisibleCalc(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    return sceneTestSphereVisible(currentScene, positionOf(*c), sourceRadius(*c)) ? 1 : 0;
}

float YUB_MSABI getCloneRadius(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    return c != nullptr ? sourceRadius(*c) : -1.0f;
}

int32_t YUB_MSABI getCloneNbPivots(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // Only kind 0 looks up a bone tree here; clones of other kinds answer 0, the same as a source
    // without a tree.
    BoneTree* tree = c->sourceKind == 0 ? worldTree(currentScene, c->source) : nullptr;
    return tree != nullptr ? boneTreeBoneCount(tree) : 0;
}

// Standing in a world object: a kind-0 clone takes that object's first assigned light (its second
// when the first is the sun). Elsewhere: the device light nearest the clone, unless its added source
// is lit by the sun alone (low two flag bits 2).
int32_t YUB_MSABI getCloneLight(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    SceneContext* s = currentScene;
    if (c->tag >= 0) {
        const MeshObject* w = worldAt(s, c->tag);
        if (c->sourceKind != 0 || w == nullptr) return NO_LIGHT;
        // With zoneLights {-666, 4} the answer is 4, with {2, 4} it is 2. If both entries hold
        // -666 the result is NO_LIGHT.
        return w->zoneLights[0] == NO_LIGHT ? w->zoneLights[1] : w->zoneLights[0];
    }
    const MeshObject* o = addedAt(s, c->source);
    if (o == nullptr) return -1;
    // Only the two low bits count: a status of 6 gives 2 and answers NO_LIGHT, while 7 gives 3 and
    // goes on to the nearest light.
    if ((o->objectStatus & 3) == 2) return NO_LIGHT;  // the source's status word: lit by the sun alone
    return devNearestLights(drawDevice(), positionOf(*c));
}

template <bool Full>
float YUB_MSABI getClonePositionDistance(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    Vec3 cam;
    // The order matters: cam is copied out before v is written, so a script may pass one vector
    // for both. v receives the clone's position only after the clone and cam have been accepted.
    if (c == nullptr || !argVec3(a[2], cam) || !setArgVec3(a[1], positionOf(*c))) return -1.0f;
    const float dx = c->position[0] - cam.x, dy = c->position[1] - cam.y, dz = c->position[2] - cam.z;
    // The flat form leaves out height. For a clone at (3,4,0) and cam at the origin it gives 3,
    // and the full form gives 5.
    return std::sqrt(dx * dx + (Full ? dy * dy : 0.0f) + dz * dz);
}

// Banks keep the records without the objects the slots own (palette and body), so no copy refers
// to one that a slot frees later.

CloneBank* bank(Args a) {
    const int32_t n = a[0].intValue;
    return n >= 0 && n < CLONE_BANKS ? &cloneBanks[n] : nullptr;
}

// Leaves the bank in its empty state, so freeing it twice or walking it afterwards does nothing.
void freeBank(CloneBank& b) {
    std::free(b.records);
    b.records = nullptr;
    b.count = 0;
}

int32_t YUB_MSABI bankClonesSet(Args a, int32_t*, const char*) {
    CloneBank* b = bank(a);
    if (b == nullptr) return -1;
    // The old contents go first, so if the allocation below fails the bank is empty and does not
    // keep its former clones.
    freeBank(*b);
    // The clamp bounds both the allocation and the copy by the table size. With no clones nothing
    // is allocated, and the bank is a valid empty one.
    const int32_t count = std::clamp(currentScene->cloneCount, 0, SCENE_CLONE_SLOTS);
    if (count > 0) {
        b->records = static_cast<CloneSlot*>(std::malloc(sizeof(CloneSlot) * size_t(count)));
        if (b->records == nullptr) return -1;
        std::memcpy(static_cast<void*>(b->records), currentScene->cloneSlots.data(), sizeof(CloneSlot) * size_t(count));
        // Only the two pointers are cleared; pivotFlags stays as copied, and bankClonesGet deals
        // with it on the way back.
        for (int32_t i = 0; i < count; ++i) {
            b->records[i].pivots = nullptr;
            b->records[i].body = nullptr;
        }
    }
    b->count = count;
    return 0;
}

int32_t YUB_MSABI bankClonesGet(Args a, int32_t*, const char*) {
    CloneBank* b = bank(a);
    if (b == nullptr) return -1;
    SceneContext* s = currentScene;
    // The count is set before any slot is indexed. Restoring an empty bank asks for 0 clones and
    // copies nothing.
    clonesSetBoundCount(s, b->count);
    for (int32_t i = 0; i < b->count; ++i) {
        CloneSlot& slot = s->cloneSlots[i];
        // The slot's own palette and body are set aside, the whole record is overwritten, then
        // both are put back. Without this the null pointers in the bank would replace them and the
        // slot would lose objects it still owns.
        void* pivots = slot.pivots;
        PhysicsBody* body = slot.body;
        slot = b->records[i];
        slot.pivots = pivots;
        slot.body = body;
        // The flags just restored describe the palette the clone had when it was banked. A slot
        // with no palette now must not carry them.
        if (pivots == nullptr) slot.pivotFlags = 0;
    }
    return 0;
}

int32_t YUB_MSABI bankClonesFree(Args a, int32_t*, const char*) {
    CloneBank* b = bank(a);
    if (b == nullptr) return -1;
    freeBank(*b);
    return 0;
}

// The clone is treated as a sphere around its position with the source's radius, so a pick can
// succeed where the line misses the mesh itself.
bool hitBy(const CloneSlot& c, const Vec3& a, const Vec3& b) {
    return testLineHitsSphere(a, b, c.position[0], c.position[1], c.position[2], sourceRadius(c));
}

// The pointer's line: from the eye through the point under the mouse, 100 units out.
int32_t YUB_MSABI isClonePicked(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    Vec3 point;
    devPickRay(drawDevice(), point, float(inputState.mouseX), float(inputState.mouseY), float(viewWidth),
               float(viewHeight));
    const Vec3 eye = viewCamera.eye;
    Vec3 d{point.x - eye.x, point.y - eye.y, point.z - eye.z};
    // Normalised so the line has the same length however far from the eye the picked point lies:
    // an eye at the origin looking along z ends at (0,0,100).
    vec3Normalize(d);
    const Vec3 far{eye.x + PICK_REACH * d.x, eye.y + PICK_REACH * d.y, eye.z + PICK_REACH * d.z};
    return hitBy(*c, eye, far) ? 1 : 0;
}

// The lower number wins a tie; nothing at a squared distance of 100000 or more from the eye counts.
int32_t YUB_MSABI witchClonePicked(Args a, int32_t*, const char*) {
    Vec3 from, to;
    if (!argVec3(a[0], from) || !argVec3(a[1], to)) return -1;
    SceneContext* s = currentScene;
    const Vec3 eye = viewCamera.eye;
    int32_t best = -1;
    // Starting at the limit lets the one strict comparison below do two jobs: it rejects hits that
    // are too far and keeps the earlier clone on a tie.
    float bestDistance = PICK_FARTHEST_SQ;
    const int32_t count = std::min(s->cloneCount, SCENE_CLONE_SLOTS);
    for (int32_t i = 0; i < count; ++i) {
        const CloneSlot& c = s->cloneSlots[i];
        // A record with a negative source has no object to hit and is passed over.
        if (c.source < 0 || !hitBy(c, from, to)) continue;
        // Nearness is measured from the camera eye to the clone's position, even when the script's
        // line starts elsewhere.
        const float dx = c.position[0] - eye.x, dy = c.position[1] - eye.y, dz = c.position[2] - eye.z;
        const float q = dx * dx + dy * dy + dz * dz;
        if (q < bestDistance) {
            best = i;
            bestDistance = q;
        }
    }
    return best;
}

// The source's own sphere, cached per source: the mesh's when it carries one, else the vertex
// centroid and the farthest vertex from it.
const ObjectSphere& sphereOf(SceneContext* s, MeshObject* o, int32_t entry) {
    // The reference returned points into the scene's cache. Once computed is set the entry is
    // reused as it stands, so later changes to the mesh's vertices do not show through this
    // function.
    ObjectSphere& e = s->objectSphereCache[entry];
    if (e.computed != 0) return e;
    if (o->sphereRadius > 0.0f) {
        e.centre = o->sphereCentre;
        e.radius = o->sphereRadius;
    } else {
        e.centre = meshGetCentroid(o);
        // Squared distances are compared and one root is taken at the end: vertices 3 and 4 units
        // from the centroid leave 16 here and a radius of 4. A mesh with no vertices gets radius
        // 0.
        float farthest = 0.0f;
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const Vec3& p = o->vertices[i].position;
            const float dx = p.x - e.centre.x, dy = p.y - e.centre.y, dz = p.z - e.centre.z;
            farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
        }
        e.radius = std::sqrt(farthest);
    }
    e.computed = 1;
    return e;
}

int32_t YUB_MSABI setCloneOptimizedOclusion(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    SceneContext* s = currentScene;
    MeshObject* o = sourceOf(s, *c);
    // A clone without a source object is not an error here: the row returns 0 and the occlusion
    // fields stay as they were.
    if (o == nullptr) return 0;
    // World and added objects share one cache, with added objects placed after the world ones.
    // Source 5 uses entry 5 as a world object and SCENE_OBJECTS + 5 as an added one; without the
    // offset the two would read each other's sphere.
    const ObjectSphere& e = sphereOf(s, o, (addedKind(c->sourceKind) ? SCENE_OBJECTS : 0) + c->source);
    c->occlusion = 1.0f;
    c->occlusionVector[0] = e.centre.x;
    c->occlusionVector[1] = e.centre.y;
    c->occlusionVector[2] = e.centre.z;
    // mul tightens or widens the sphere: a source radius of 2 with mul 1.5 stores 3. The centre
    // above stays in the source's own coordinates, without the clone's position.
    c->occlusionSecond = e.radius * a[1].floatValue;
    return 0;
}

// A slot any near clone uses gets full detail; one only far clones use is lowered.
int32_t YUB_MSABI processClonesTexturesDetails(Args a, int32_t*, const char*) {
    Vec3 p;
    if (!argVec3(a[0], p)) return -1;
    const float r = a[1].floatValue;
    SceneContext* s = currentScene;
    // One vote per texture slot: -1 for a slot no counted clone uses, 0 for far clones only, 1
    // once a near clone uses it.
    int32_t vote[SCENE_TEXTURE_SLOTS];
    std::fill(std::begin(vote), std::end(vote), -1);
    const int32_t count = std::min(s->cloneCount, SCENE_CLONE_SLOTS);
    for (int32_t i = 0; i < count; ++i) {
        const CloneSlot& c = s->cloneSlots[i];
        const MeshObject* o = c.sourceKind == 2 ? addedAt(s, c.source) : nullptr;
        // Only kind-2 clones whose source has detail slots take part; the others neither raise nor
        // lower anything.
        if (o == nullptr || o->detailSlotCount <= 0) continue;
        const float dx = c.position[0] - p.x, dy = c.position[1] - p.y, dz = c.position[2] - p.z;
        // A clone at exactly r counts as far, so with r = 0 all of them do.
        const bool far = std::sqrt(dx * dx + dy * dy + dz * dz) >= r;
        for (int32_t k = 0; k < std::min(o->detailSlotCount, MESH_DETAIL_SLOTS); ++k) {
            const int32_t slot = o->detailSlots[k];
            if (slot < 0 || slot >= SCENE_TEXTURE_SLOTS) continue;
            // A near clone overwrites a far vote, and a far one writes only where there is no vote
            // yet. With r = 10, clones at 5 and 50 units sharing slot 7 leave it at 1 in either
            // order.
            if (!far) vote[slot] = 1;
            else if (vote[slot] < 0) vote[slot] = 0;
        }
    }
    int32_t sum = 0;
    // Streaming waits until all clones have voted, so a shared slot gets one request and is not
    // lowered and raised in the same call. Slots still at -1 are left alone.
    for (int32_t slot = 0; slot < SCENE_TEXTURE_SLOTS; ++slot)
        if (vote[slot] >= 0) sum += sceneStreamTextureDetail(s, slot, vote[slot], 1, 1);
    return sum;
}

template <bool Edges>
int32_t YUB_MSABI drawCloneSetWO(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    ImmediateDrawState& st = immediateDrawState;
    st.objectIndex = a[0].intValue;
    // The other target modes are switched off so that exactly one is in force, clone or clone
    // edges.
    st.worldMode = st.treeMode = st.diffuseMode = 0;
    st.edgesMode = st.edgesSimpleMode = 0;
    st.cloneMode = Edges ? 0 : 1;
    st.cloneEdgesMode = Edges ? 1 : 0;
    // A negative selector means the current scene, which is how drawCloneGetType reads it.
    st.sceneSelector = -1;
    st.effectIndex = -1;
    // Place, rotation and scale are copied, so a clone moved afterwards is drawn at its old place
    // until this row is called again.
    st.position = positionOf(*c);
    st.rotation = {c->rotation[0], c->rotation[1], c->rotation[2]};
    st.scale = {c->scale[0], c->scale[1], c->scale[2]};
    return 0;
}

// The target's kind in the current scene, or in the saved clone records of the secondary scene the
// draw selected; -1 when there is none.
int32_t YUB_MSABI drawCloneGetType(Args, int32_t*, const char*) {
    const ImmediateDrawState& st = immediateDrawState;
    // The target may be something other than a clone, in which case objectIndex is not a clone
    // number and must not index the table.
    if (!st.cloneMode && !st.cloneEdgesMode) return -1;
    const int32_t n = st.objectIndex;
    if (n < 0 || n >= SCENE_CLONE_SLOTS) return -1;
    if (st.sceneSelector < 0) return currentScene->cloneSlots[n].sourceKind;
    if (!secondarySceneNumberValid(st.sceneSelector)) return -1;
    const SecondaryScene* r = secondarySceneAt(st.sceneSelector);
    // Both the saved table and its single entries can be null, so each is tested before the record
    // is read.
    if (r == nullptr || r->savedClones == nullptr || r->savedClones[n] == nullptr) return -1;
    return r->savedClones[n]->sourceKind;
}

const BuiltinIntRow cloneQueryIntRows[] = {
    {"int getCloneWO(int clone)", getField<int16_t, &CloneSlot::source>},
    {"int getCloneType(int clone)", getField<uint8_t, &CloneSlot::sourceKind>},
    {"int getCloneTag(int clone)", getField<int16_t, &CloneSlot::tag>},
    {"int getCloneTagCalc(int clone)", getCloneTagCalc},
    {"int getCloneVisible(int clone)", getCloneVisible},
    {"int getCloneVisibleCalc(int clone)", getCloneVisibleCalc},
    {"int getCloneNbPivots(int clone)", getCloneNbPivots},
    {"int getCloneLight(int clone)", getCloneLight},
    {"int bankClonesSet(int bank)", bankClonesSet},
    {"int bankClonesGet(int bank)", bankClonesGet},
    {"int bankClonesFree(int bank)", bankClonesFree},
    {"int isClonePicked(int clone)", isClonePicked},
    {"int witchClonePicked(vector A,vector B)", witchClonePicked},
    {"int setCloneOptimizedOclusion(int clone,float mul)", setCloneOptimizedOclusion},
    {"int processClonesTexturesDetails(vector p,float r)", processClonesTexturesDetails},
    {"int drawCloneSetWO(int wo)", drawCloneSetWO<false>},
    {"int drawCloneEdgesSetWO(int wo)", drawCloneSetWO<true>},
    {"int drawCloneGetType()", drawCloneGetType},
};

// Float rows sit in a table of their own because their handlers return float; their failure value
// is -1.0.
const BuiltinFloatRow cloneQueryFloatRows[] = {
    {"float getCloneRadius(int clone)", getCloneRadius},
    {"float getClonePositionDistance(int clone,vector v,vector cam)", getClonePositionDistance<false>},
    {"float getClonePositionFullDistance(int clone,vector v,vector cam)", getClonePositionDistance<true>},
};

}  // namespace

BuiltinRowList cloneQueryBuiltinRows() {
    return {cloneQueryIntRows, int32_t(std::size(cloneQueryIntRows)), cloneQueryFloatRows, int32_t(std::size(cloneQueryFloatRows))};
}

// The banks belong to the process and not to a scene, so replacing the current scene does not
// empty them.
void cloneBanksFree() {
    for (CloneBank& b : cloneBanks) freeBank(b);
}

// Reached from clonesForgetProgram. It reads each stored function's owner, so it has to run before
// the program's functions are destroyed. Empty banks have count 0 and are passed over.
void cloneBanksForgetProgram(const ScriptProgram* program) {
    for (CloneBank& b : cloneBanks)
        for (int32_t i = 0; i < b.count; ++i) cloneForgetProgramFunctions(b.records[i], program);
}
