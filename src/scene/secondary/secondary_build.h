#pragma once

// Building a secondary scene in a table slot (own or shared stores, own or shared objects), loading a
// scene pack into it (from an embedded file of the main pack or under the project folder), preparing
// it after a load, cleaning up after a refused one without freeing anything shared, and releasing it
// (handing a scene that duplicates share to the lowest-numbered duplicate).

#include <cstdint>
#include <string>

struct SceneContext;
struct SecondaryScene;

// Settings the loaders read: the texture-load option bits, the start-up quality setting (2) and the
// deferred texture loading switch.
extern int32_t textureLoadOptions;
extern int32_t startupQualitySetting;
extern int32_t deferredTextureLoading;
// 0: a load makes the first step of its deferred uploads itself; 1: the frames make it. Run start and
// project load set 0.
extern int32_t deferredUploadStart;

// Calls into subsystems built later; an empty entry does nothing. packLoad is scenePackLoad and
// copySettings sceneCopySettings unless a test puts its own in.
struct EffectBuffer;
struct SecondarySceneHooks {
    bool (*packLoad)(SceneContext* scene, const char* path, int32_t options, std::string* refusal);
    void (*copySettings)(SceneContext* destination, const SceneContext* source);
    void (*effectsBuildSlotRefs)(SceneContext* scene);
    void (*renderUpdateVisibility)(SceneContext* scene);
    void (*lightningClearCurrent)();
    void (*cameraComputeDirection)();
    void (*cameraFollowTarget)();
    // Render: a buffer whose effect a script replaced gets back the effect it was built with and its
    // saved technique; any other buffer is left as it is.
    void (*restoreBufferEffect)(EffectBuffer* buffer);
    // The per-run settings sceneResetRunState puts back that live outside the scene: the background
    // texture to none (render) and the interactions switch to 1 (simulation).
    void (*backgroundNone)();
    void (*interactionsOn)();
};
extern SecondarySceneHooks secondarySceneHooks;

// The pack load options of a secondary scene: 0x2404, the texture-load options, 0x4000 when the
// quality setting is 1, and 0x80000 when `deferred` and deferred loading is on.
int32_t secondarySceneLoadOptions(bool deferred);

// The common construction in slot number (an occupied slot is released first); null for a number
// outside the table.
SecondaryScene* secondarySceneBuild(int32_t number, bool ownTextures, bool sharedObjects);
// The six per-object flag tables as a build leaves them: visible, animated, not only shadows.
void secondarySceneResetObjectFlags(SceneContext* scene);
// The current scene's object tables and counts copied into the record's scene (the objects are shared).
void secondarySceneShareObjects(SecondaryScene* record);

// Loads the pack named `name` into the record's scene: the main scene's embedded file of that name
// when there is one, else "<project folder>/<name>". The after-load steps run whatever the result;
// a refused load empties the scene, frees its own stores and the record and empties the slot. True
// when the scene loaded.
bool secondarySceneLoadPack(SecondaryScene* record, const char* name, bool deferred, std::string* refusal = nullptr);

// Where the program of secondarySceneFinishLoad comes from.
struct SecondaryProgramSource {
    const char* text;      // null: the scene's own script text
    int32_t scriptNumber;  // -1 for the scene's own text or a string
    bool synchronous;
};
void secondarySceneFinishLoad(SecondaryScene* record, const SecondaryProgramSource& source);
// The per-object tables a load resets: tags -666, physics links -1 with their parameter 0, every
// texture number's collision switch 1.
void secondarySceneResetObjectTables(SceneContext* scene);
// The program compiled, then the scene's run state reset, the main stores and the frame timer.
void secondarySceneFinishProgram(SecondaryScene* record, const SecondaryProgramSource& source);
// The path a pack name loads from: the name itself for an embedded file of the main scene, else
// "<project folder>/<name>".
std::string secondaryScenePackPath(const char* name);

// Slot number gets a record sharing scene, program and stores with scene `of`; both keep their own
// clones and base placement. False when `of` is empty or number is taken.
bool secondarySceneDuplicate(int32_t number, int32_t of);
// Also takes the record out of every registered list (the main scene's and every secondary scene's).
void secondarySceneRelease(int32_t number);
// Releases every secondary scene whose objects are the main scene's own (a scene made on the main
// scene with shared objects, and its duplicates): a reload keeps the other secondary scenes, but
// frees the main scene's objects, which these would still point at.
void secondaryScenesReleaseSharingMain();

// The per-scene part of a run start: objects shown and not shadows-only, placements rebuilt, mode
// commands 33 and 31, bone keys and lightning cleared; the background none, the camera roll 0,
// daylight and light drawing on, the interactions switch 1, no world object placed by another owner
// and every added object placed from its position and rotation.
void sceneResetRunState(SceneContext* scene);
// The nine light contexts of every world and added object cleared (slot numbers -1); run start keeps
// LightSpotMapping.
void sceneClearObjectEffects(SceneContext* scene, bool keepSpotMapping = false);
