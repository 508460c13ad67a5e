/*
 * Keeps a scene's object tables, buffers, bodies and selection in step as objects are appended and
 * dropped. An append takes ownership of the mesh, clears what the slot still holds and resets the
 * slot's side tables; a drop undoes those ties before it releases the mesh. Dropping never lowers
 * the count, so freed slots below it stay empty. The light helpers bracket their work with a table
 * swap when the scene is not mainScene.
 */
#include "builtins/scene/objects/added_objects.h"

#include "builtins/scene/scene_access.h"

#include "mesh/mesh_object.h"
#include "physics/bodies/physics_props.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/scene_housekeeping.h"

namespace {

// Negative, so it can never be taken for an environment number, which starts at 0.
constexpr int32_t NO_PROP_ENVIRONMENT = -666;
// The limit itself is accepted: 16777216 passes and 16777217 is refused.
constexpr int32_t MAX_NEW_SIZE = 1 << 24;

void forgetSelection(const MeshObject* o) {
    // The null test matters when nothing is selected: two nulls would compare equal and the
    // indices would be cleared for no object.
    if (o == nullptr || selectedObject != o) return;
    selectedObject = nullptr;
    selectedAddedIndex = -1;
    selectedWorldIndex = -1;
}

// A slot at or past the count may still hold what a table reset left; it goes before reuse.
void clearStaleAdded(SceneContext* s, int32_t n) {
    if (s->addedObjects[n] != nullptr) sceneDropAdded(s, n);
}

}  // namespace

// The limit is reduced by n instead of adding n to the count, which cannot overflow for small n.
// With 8192 slots and n = 2, a count of 8190 passes and 8191 does not.
bool addedRoomFor(const SceneContext* s, int32_t n) { return s->addedCount >= 0 && s->addedCount <= SCENE_OBJECTS - n; }
bool worldRoomFor(const SceneContext* s, int32_t n) { return s->worldCount >= 0 && s->worldCount <= SCENE_OBJECTS - n; }

int32_t sceneAppendAdded(SceneContext* s, MeshObject* object) {
    if (!addedRoomFor(s, 1)) return -1;
    const int32_t n = s->addedCount;
    clearStaleAdded(s, n);
    s->addedObjects[n] = object;
    s->objectFlagsA[n] = 1;
    s->addedAnimMode[n] = 0;
    s->addedPhysicsEnv[n] = NO_PROP_ENVIRONMENT;
    s->addedTags[n] = 0;
    sceneSetAddedTagByte(s, n, 0);
    s->addedCount = n + 1;
    return n;
}

int32_t sceneAppendWorld(SceneContext* s, MeshObject* object) {
    if (!worldRoomFor(s, 1)) return -1;
    const int32_t n = s->worldCount;
    if (s->worldObjects[n] != nullptr) sceneDropWorld(s, n);
    s->worldObjects[n] = object;
    s->objectFlagsB[n] = 1;
    s->worldAnimMode[n] = 0;
    s->worldTags[n] = 0;
    s->worldCount = n + 1;
    return n;
}

void sceneSetAddedTagByte(SceneContext* s, int32_t n, int32_t tag) {
    // 300 becomes 44 and -1 becomes 255. Both tables must hold the same byte.
    const auto byte = uint8_t(tag & 0xFF);
    s->addedObjectFlag[n] = byte;
    s->propShapes[n] = byte;
}

void sceneDropAdded(SceneContext* s, int32_t n) {
    if (n < 0 || n >= SCENE_OBJECTS) return;
    if (PhysicsBody*& body = s->propBodies[n]) {
        // The environments let go of the body before it is released, or they would keep a freed
        // pointer.
        physicsForgetSceneBody(s, body);
        physicsReleasePropBody(body);
        body = nullptr;
    }
    s->addedPhysicsEnv[n] = NO_PROP_ENVIRONMENT;
    MeshObject* o = s->addedObjects[n];
    if (o != nullptr && o->cloneSource >= 0) {
        // A clone draws from its source's buffers: they are the source's to free.
        s->addedBuffers[n] = nullptr;
        s->addedEdgeBuffers[n] = nullptr;
    }
    sceneFreeAddedBuffers(s, n);
    // The selection is compared by pointer, so this comes before the mesh is released.
    forgetSelection(o);
    sceneReleaseMesh(s->addedObjects[n]);
}

void sceneDropWorld(SceneContext* s, int32_t n) {
    if (n < 0 || n >= SCENE_OBJECTS) return;
    sceneFreeWorldBuffers(s, n);
    forgetSelection(s->worldObjects[n]);
    sceneReleaseMesh(s->worldObjects[n]);
}

void refreshAddedWithSceneLights(SceneContext* s, int32_t index) {
    const bool secondary = s != &mainScene;
    if (secondary) sceneLightTableToBackup(s);
    sceneRefreshAddedFrom(s, index);
    if (secondary) sceneLightTableFromBackup();
}

void assignLightsWithSceneLights(SceneContext* s) {
    const bool secondary = s != &mainScene;
    if (secondary) sceneLightTableToBackup(s);
    sceneAssignAllLights(s);
    if (secondary) sceneLightTableFromBackup();
}

MeshObject* newSizedObject(const SceneContext* s, int32_t nv, int32_t nf) {
    if (nv < 0 || nf < 0 || nv > MAX_NEW_SIZE || nf > MAX_NEW_SIZE) return nullptr;
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, nv, nf);
    o->changed = 1;
    o->sceneId = s->sceneId;
    return o;
}
