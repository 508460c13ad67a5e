#pragma once

// Secondary scenes: further complete scenes a running script keeps beside the main one, each in a
// slot of one 8192-entry table, with its own stores, key-frame store and program. Every visit to one
// goes through SecondarySceneVisit, which exchanges the globals that follow the current scene on the
// way in and always puts them back the same way on the way out (the main scene's stores are selected
// after every visit).

#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/vec.h"

struct AtlasEntry;
struct CloneSlot;
struct KeyframeStore;
struct RenderDevice;
struct SceneContext;
struct ScriptProgram;
struct TextureStore;

inline constexpr int32_t SECONDARY_SCENE_SLOTS = 8192;
inline constexpr int32_t SECONDARY_SCENE_STACK = 8;

struct SecondaryScene {
    int32_t slotNumber;
    SceneContext* scene;             // owned unless duplicateOf >= 0
    ScriptProgram* program;          // owned (a duplicate shares its original's)
    TextureStore* textureStore;      // owned unless sharedTextures
    TextureStore* atlasStore;
    KeyframeStore* keyframes;        // the scene's too
    LinkedList<AtlasEntry> atlasEntries;
    float** worldObjectMatrices;     // 8192 entries, each null or 16 floats (new[])
    float** addedObjectMatrices;
    CloneSlot** savedClones;         // null, or 16384 entries each null or an owned copy
    Vec3 baseRotation;
    Vec3 baseTranslation;
    float baseMatrix[16];
    int32_t savedCloneCount;
    int32_t duplicateOf;
    uint8_t sharedTextures;
    uint8_t lightsToggle;
    uint8_t fixedLightsToggle;
    uint8_t forceDynamicLights;
    uint8_t scriptFromText;
    uint8_t perInstanceClones;
    uint8_t drawAfter;
    char* scriptText;                // owned (malloc)
    uint8_t compileStamp;
    int32_t scriptNumber;
    uint8_t settingsSnapshot[60];    // the scene's settings block while its program runs
    uint8_t sharedObjects;
};

// Null marks an empty slot.
extern SecondaryScene* secondarySceneTable[SECONDARY_SCENE_SLOTS];

// The main scene's stores, selected again after every visit.
struct MainSceneStores {
    TextureStore* textureStore;
    TextureStore* atlasStore;
    LinkedList<AtlasEntry>* atlasEntries;
};
extern MainSceneStores mainSceneStores;

// The device the scene operations select stores on and draw with; the program's unless set (tests).
void sceneSetOperationsDevice(RenderDevice* device);
RenderDevice& sceneOperationsDevice();
// mainSceneStores taken from the device's own stores when they are not set yet.
void mainSceneStoresSelect();

// Globals that follow the current scene.
extern int32_t sceneModeWord;
extern int32_t mirroredWorldCount;
extern int32_t mirroredAddedCount;

// The numbers of the secondary scenes whose programs are running, innermost last.
struct SecondarySceneStack {
    int32_t numbers[SECONDARY_SCENE_STACK];
    int32_t depth;
};
extern SecondarySceneStack secondarySceneStack;
// Pushes a number; false (logged, nothing pushed) when eight calls are already nested.
bool secondarySceneStackPush(int32_t number);
void secondarySceneStackPop();

// A valid slot number: 0 to 8191.
bool secondarySceneNumberValid(int32_t number);
SecondaryScene* secondarySceneAt(int32_t number);

SecondaryScene* secondarySceneInit(SecondaryScene* record);
// Frees the text, the matrix tables and the saved clones; bit 0 of flags deletes the record.
void secondarySceneDestroy(SecondaryScene* record, int32_t flags);
void secondarySceneApplyView(SecondaryScene* record);
void secondarySceneSaveView(SecondaryScene* record);

void sceneRegisterSecondary(SceneContext* scene, SecondaryScene* record);
void sceneUnregisterSecondary(SceneContext* scene, SecondaryScene* record);
// fn(SceneContext*) for the scene of every secondary scene registered with `scene`, in list order.
template <class Fn>
void forEachRegisteredScene(const SceneContext* scene, Fn fn);

// Selects the record's stores and atlas list in the device.
void secondarySceneSelectStores(SecondaryScene* record);

// One visit: the constructor enters (stores, view, current scene, mode word, counts, the running
// program remembered); the destructor leaves (current scene back, counts, view saved, main stores,
// running program back). storeModeWord keeps a mode word change the visit made.
class SecondarySceneVisit {
public:
    explicit SecondarySceneVisit(SecondaryScene* record, bool storeModeWord = false);
    ~SecondarySceneVisit();
    SecondarySceneVisit(const SecondarySceneVisit&) = delete;
    SecondarySceneVisit& operator=(const SecondarySceneVisit&) = delete;

private:
    SecondaryScene* record_;
    SceneContext* previous_;
    ScriptProgram* previousProgram_;
    bool storeModeWord_;
};

// The current scene becomes scene: the mode word goes with the scene left and comes from the one
// entered; the counts are mirrored.
void sceneMakeCurrent(SceneContext* scene);

#include "scene/scene_context.h"

template <class Fn>
void forEachRegisteredScene(const SceneContext* scene, Fn fn)
{
    for (ListNode<SecondaryScene*>* n = scene->secondaryScenes.first; n != nullptr; n = n->next)
        if (n->value != nullptr && n->value->scene != nullptr)
            fn(n->value->scene);
}
