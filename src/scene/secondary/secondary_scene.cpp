/*
 * Keeps the table of secondary scenes and switches the program's shared state between the main
 * scene and one of them. A visit selects the record's stores in the device, copies the record's
 * saved view into its scene and makes that scene current; its end runs the other way and copies
 * the view back into the record. Records can share one scene, so the base transform, and on
 * request the clones, live in each record and are swapped in per visit. The main stores must be
 * noted before a record's stores replace them, which both select functions see to.
 */
#include "scene/secondary/secondary_scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/device_log.h"
#include "device/lights/atlas_grid.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "host/running_program.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"

static_assert(sizeof(SecondaryScene::settingsSnapshot) == SCENE_SETTINGS_BLOCK_BYTES);

SecondaryScene* secondarySceneTable[SECONDARY_SCENE_SLOTS] = {};
MainSceneStores mainSceneStores = {};
// The live mode word of the current scene. While a scene is current its own modeWord field may be
// out of date; sceneMakeCurrent writes the live value back on leaving.
int32_t sceneModeWord = 0;
int32_t mirroredWorldCount = 0;
int32_t mirroredAddedCount = 0;
SecondarySceneStack secondarySceneStack = {};

namespace {

RenderDevice* operationsDevice = nullptr;

// Indices 0, 5, 10 and 15 are the multiples of 5 below 16, the diagonal of a 4 by 4 matrix.
void identity(float* m)
{
    for (int32_t k = 0; k < 16; ++k)
        m[k] = k % 5 == 0 ? 1.0f : 0.0f;
}

// Takes the table by reference so that it is null afterwards and a second call does nothing. Null
// entries need no test, since deleting null has no effect.
void freeMatrices(float**& table)
{
    if (!table)
        return;
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i)
        delete[] table[i];
    delete[] table;
    table = nullptr;
}

// A clone record copied whole except what it owns (its body and pivot data), which stays with the
// record it belongs to: copying those pointers would free them twice.
void copyCloneKeepingOwned(CloneSlot& to, const CloneSlot& from)
{
    PhysicsBody* body = to.body;
    void* pivots = to.pivots;
    to = from;
    to.body = body;
    to.pivots = pivots;
}

void selectStores(TextureStore* textures, TextureStore* atlas, LinkedList<AtlasEntry>* entries)
{
    RenderDevice& device = sceneOperationsDevice();
    devUseTextureStore(device, textures);
    devUseAtlasStore(device, atlas);
    device.atlasList = entries;
}

} // namespace

// Forgetting the noted main stores makes the next select read them from the new device instead of
// handing it the old one's.
void sceneSetOperationsDevice(RenderDevice* device)
{
    operationsDevice = device;
    mainSceneStores = {};
}

RenderDevice& sceneOperationsDevice() { return operationsDevice ? *operationsDevice : renderDevice(); }

void mainSceneStoresSelect()
{
    RenderDevice& device = sceneOperationsDevice();
    if (!mainSceneStores.textureStore)
        mainSceneStores = {device.mainStore, device.atlasStore, &device.atlasEntries};
    selectStores(mainSceneStores.textureStore, mainSceneStores.atlasStore, mainSceneStores.atlasEntries);
}

bool secondarySceneStackPush(int32_t number)
{
    // With a limit of 8, depths 0 to 7 pass and fill numbers[0] to numbers[7]; at 8 the push is
    // refused. Pop only after a push that returned true, or the entry of an outer call is lost.
    if (secondarySceneStack.depth >= SECONDARY_SCENE_STACK) {
        char line[96];
        std::snprintf(line, sizeof line, "secondary scene %d: more than %d nested calls, the call is refused",
                      number, SECONDARY_SCENE_STACK);
        devLog(line);
        return false;
    }
    secondarySceneStack.numbers[secondarySceneStack.depth++] = number;
    return true;
}

void secondarySceneStackPop()
{
    if (secondarySceneStack.depth > 0)
        --secondarySceneStack.depth;
}

bool secondarySceneNumberValid(int32_t number) { return number >= 0 && number < SECONDARY_SCENE_SLOTS; }

SecondaryScene* secondarySceneAt(int32_t number)
{
    return secondarySceneNumberValid(number) ? secondarySceneTable[number] : nullptr;
}

// The record's atlas list must already be a valid list, because its nodes are freed first. The
// other pointers are overwritten without being freed, so the record must own nothing else at this
// point.
SecondaryScene* secondarySceneInit(SecondaryScene* r)
{
    listFreeAllNodes(r->atlasEntries);
    r->atlasEntries = LinkedList<AtlasEntry>{};
    r->slotNumber = -1;
    r->scene = nullptr;
    r->program = nullptr;
    r->textureStore = r->atlasStore = nullptr;
    r->keyframes = nullptr;
    // The trailing parentheses set the entries to null, which freeMatrices relies on.
    r->worldObjectMatrices = new float*[SCENE_OBJECTS]();
    r->addedObjectMatrices = new float*[SCENE_OBJECTS]();
    r->savedClones = nullptr;
    r->baseRotation = r->baseTranslation = Vec3{0, 0, 0};
    identity(r->baseMatrix);
    r->savedCloneCount = 0;
    r->duplicateOf = -1;
    r->sharedTextures = r->lightsToggle = r->fixedLightsToggle = r->forceDynamicLights = 0;
    r->scriptFromText = r->perInstanceClones = r->drawAfter = 0;
    r->scriptText = nullptr;
    r->compileStamp = 0;
    r->scriptNumber = -1;
    r->sharedObjects = 0;
    return r;
}

// The scene, program, stores and key frames are left alone, so the caller has to deal with them
// before bit 0 deletes the record. Without that bit the freed pointers are null and a repeated
// call is harmless.
void secondarySceneDestroy(SecondaryScene* r, int32_t flags)
{
    if (!r)
        return;
    std::free(r->scriptText);
    r->scriptText = nullptr;
    freeMatrices(r->worldObjectMatrices);
    freeMatrices(r->addedObjectMatrices);
    if (r->savedClones) {
        for (int32_t i = 0; i < SCENE_CLONE_SLOTS; ++i)
            delete r->savedClones[i];
        delete[] r->savedClones;
        r->savedClones = nullptr;
    }
    if (flags & 1)
        delete r;
}

void secondarySceneApplyView(SecondaryScene* r)
{
    SceneContext* s = r->scene;
    s->baseRotation = r->baseRotation;
    s->baseTranslation = r->baseTranslation;
    std::memcpy(s->baseMatrix, r->baseMatrix, sizeof s->baseMatrix);
    if (!r->perInstanceClones)
        return;
    // On the first visit nothing has been saved yet, so the scene keeps the clones it has and the
    // save at the end of the visit records them.
    if (!r->savedClones) {
        r->savedClones = new CloneSlot*[SCENE_CLONE_SLOTS]();
        return;
    }
    clonesSetBoundCount(s, r->savedCloneCount);
    for (int32_t i = 0; i < r->savedCloneCount && i < SCENE_CLONE_SLOTS; ++i) {
        // A null entry means the slot was free when saved. With a count of 3 and entry 1 null,
        // slots 0 and 2 are restored and slot 1 gets source -1.
        const CloneSlot* saved = r->savedClones[i];
        if (!saved)
            s->cloneSlots[i].source = -1;
        else if (saved->source >= 0)
            copyCloneKeepingOwned(s->cloneSlots[i], *saved);
    }
}

void secondarySceneSaveView(SecondaryScene* r)
{
    SceneContext* s = r->scene;
    r->baseRotation = s->baseRotation;
    r->baseTranslation = s->baseTranslation;
    std::memcpy(r->baseMatrix, s->baseMatrix, sizeof r->baseMatrix);
    if (!r->perInstanceClones)
        return;
    if (!r->savedClones)
        r->savedClones = new CloneSlot*[SCENE_CLONE_SLOTS]();
    r->savedCloneCount = s->cloneCount;
    // Entries at or past the count may remain from an earlier, larger save.
    // secondarySceneApplyView stops at savedCloneCount, so they go unread until a later save
    // replaces them or secondarySceneDestroy frees them.
    for (int32_t i = 0; i < s->cloneCount && i < SCENE_CLONE_SLOTS; ++i) {
        delete r->savedClones[i];
        r->savedClones[i] = nullptr;
        if (s->cloneSlots[i].source >= 0) {
            r->savedClones[i] = new CloneSlot(s->cloneSlots[i]);
            r->savedClones[i]->body = nullptr;  // the copy owns nothing
            r->savedClones[i]->pivots = nullptr;
        }
    }
}

void sceneRegisterSecondary(SceneContext* scene, SecondaryScene* record)
{
    listAppend(scene->secondaryScenes, record);
    scene->secondaryScenes.cursorIndex = -1;
    scene->secondaryScenes.cursorNode = nullptr;
}

// Removes the first node holding the record and leaves the record itself alive; a record not in
// the list changes only the cursor. The cursor is cleared first because it could point at the node
// about to be deleted.
void sceneUnregisterSecondary(SceneContext* scene, SecondaryScene* record)
{
    LinkedList<SecondaryScene*>& list = scene->secondaryScenes;
    list.cursorIndex = -1;
    list.cursorNode = nullptr;
    for (ListNode<SecondaryScene*>* n = list.first; n; n = n->next) {
        if (n->value != record)
            continue;
        (n->prev ? n->prev->next : list.first) = n->next;
        (n->next ? n->next->prev : list.last) = n->prev;
        delete n;
        --list.count;
        return;
    }
}

void secondarySceneSelectStores(SecondaryScene* r)
{
    if (!mainSceneStores.textureStore) {
        RenderDevice& device = sceneOperationsDevice();
        mainSceneStores = {device.mainStore, device.atlasStore, &device.atlasEntries};
    }
    selectStores(r->textureStore, r->atlasStore, &r->atlasEntries);
}

// The order matters: the live word is stored in the scene being left before currentScene moves. If
// the live word is 5 and the new scene holds 2, the old scene keeps 5 and the live word becomes 2.
void sceneMakeCurrent(SceneContext* scene)
{
    currentScene->modeWord = sceneModeWord;
    currentScene = scene;
    sceneModeWord = scene->modeWord;
    mirroredWorldCount = scene->worldCount;
    mirroredAddedCount = scene->addedCount;
}

// The previous scene and program are remembered before anything changes. runningProgram itself is
// not set here; the destructor undoes whatever the visit puts there.
SecondarySceneVisit::SecondarySceneVisit(SecondaryScene* record, bool storeModeWord)
    : record_(record), previous_(currentScene), previousProgram_(runningProgram), storeModeWord_(storeModeWord)
{
    secondarySceneSelectStores(record);
    secondarySceneApplyView(record);
    sceneMakeCurrent(record->scene);
}

// The record, its scene and the previous scene must still exist here. If the visited scene came in
// with mode word 4 and the visit made it 7, its field becomes 7 with storeModeWord and stays 4
// without; sceneMakeCurrent would store the 7 in either case, so it is not used.
SecondarySceneVisit::~SecondarySceneVisit()
{
    SceneContext* s = record_->scene;
    if (storeModeWord_)
        s->modeWord = sceneModeWord;
    // The visited scene's mode word is not kept unless asked: the previous scene's comes back.
    currentScene = previous_;
    sceneModeWord = previous_->modeWord;
    mirroredWorldCount = previous_->worldCount;
    mirroredAddedCount = previous_->addedCount;
    secondarySceneSaveView(record_);
    mainSceneStoresSelect();
    runningProgram = previousProgram_;
}
