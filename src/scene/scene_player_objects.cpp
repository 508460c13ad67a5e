/*
 * Hands the main scene to the player by filling its sceneObjects table with addresses inside
 * mainScene and with small functions bound to that scene. The counts go over as pointers, so the
 * player sees objects added later without a new install. Through the functions it looks up clone
 * positions, unlinks borrowed geometry, parses added properties and has changed objects built.
 */
#include "scene/scene_player_objects.h"

#include "mesh/mesh_record.h"
#include "player/frame/scene_objects.h"
#include "scene/bones/bone_tree.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_buffers.h"
#include "scene/objects/property_text.h"
#include "scene/scene_context.h"

static_assert(SCENE_OBJECT_SLOTS == SCENE_OBJECTS);

namespace {

bool clonePosition(int32_t clone, Vec3* out)
{
    // On false, *out keeps what it held, both for an index outside the slots and for a slot that
    // isn't active.
    if (clone < 0 || clone >= SCENE_CLONE_SLOTS || mainScene.cloneSlots[clone].active == 0)
        return false;
    const float* p = mainScene.cloneSlots[clone].position;
    *out = Vec3{p[0], p[1], p[2]};
    return true;
}

int32_t nodeCount(BoneTree* tree) { return tree != nullptr ? boneTreeBoneCount(tree) : 0; }

// Objects added since the load (newCube and the other primitives wait for the next frame): their
// buffers as the load builds them, then the lights assigned again, as a load leaves them.
void buildChangedAdded(SceneContext* s)
{
    // Without a device the changed marks stay set, so the same objects are built by a later call.
    if (s->device == nullptr)
        return;
    const int32_t n = s->addedCount < SCENE_OBJECTS ? s->addedCount : SCENE_OBJECTS;
    bool built = false;
    for (int32_t i = 0; i < n; ++i) {
        MeshObject* o = s->addedObjects[i];
        if (o == nullptr || o->changed == 0)
            continue;
        // Cleared before the face test: an object without faces gets no buffers and is passed over
        // until something marks it again.
        o->changed = 0;
        if (o->faceCount <= 0)
            continue;
        sceneBuildAddedBuffers(s, i);
        built = true;
    }
    if (built)
        sceneAssignAllLights(s);
}

} // namespace

void sceneUnlinkAddedClones(SceneContext* s)
{
    const int32_t n = s->addedCount < SCENE_OBJECTS ? s->addedCount : SCENE_OBJECTS;
    for (int32_t i = 0; i < n; ++i) {
        MeshObject* o = s->addedObjects[i];
        if (o == nullptr || o->cloneSource < 0)
            continue;
        // The slots hold the source object's buffers, so releasing them here would take them from
        // that source.
        s->addedBuffers[i] = nullptr;
        s->addedEdgeBuffers[i] = nullptr;
        o->cloneSource = -1;
    }
}

void sceneInstallPlayerObjects()
{
    SceneContext& s = mainScene;
    // Starting from the empty table gives the entries not filled below their defaults.
    SceneObjects t = sceneObjectsNone();
    t.worldCount = &s.worldCount;
    t.addedCount = &s.addedCount;
    t.worldObjects = s.worldObjects;
    t.addedObjects = s.addedObjects;
    t.worldPlainBuffers = s.worldBuffers;
    t.worldSecondBuffers = s.worldShadowBuffers;
    t.worldSkinnedBuffers = s.worldBuffers4;
    t.worldSharingBuffers = s.worldEdgeBuffers;  // may hold the plain buffer's record
    t.addedBuffers = s.addedBuffers;
    t.worldBoneTrees = s.worldBoneTrees;
    t.worldNodeCounts = s.worldNodeCount;
    t.highQualityMode = &s.highQualityMode;
    t.sunDirection = &s.sunDirection;
    t.currentObject = &s.selectedObject;
    t.currentObjectSecond = &s.selectedObject2;
    t.cameraEye = &s.cameraEye;
    t.cameraTarget = &s.cameraTarget;
    t.viewAdjustment = &s.viewTransform;
    t.plantCount = &s.plantCount;
    t.clonePosition = clonePosition;
    t.unlinkAddedClones = [] { sceneUnlinkAddedClones(&mainScene); };
    t.boneTreeNodeCount = nodeCount;
    t.parseAddedObjectProperties = [](int32_t n) { parseAddedObjectProperties(&mainScene, n); };
    t.buildChangedAddedForScene = [] { buildChangedAdded(&mainScene); };
    sceneObjects = t;
}
