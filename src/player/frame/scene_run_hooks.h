#pragma once

// The main scene's share of the run loop, the frame, run start and the restart: the per-slot shown,
// animated and physics tables, the objects' run-time preparation and what a run leaves in the scene.
// The player does not link the scene: the scene fills this table when it installs its player hooks;
// until then every entry does nothing.

#include <cstdint>

// RUN_FLAGS_ADDED: every added object animated, and shown unless its name is exactly "TAG"; then
// every slot's physics environment none (-666). RUN_FLAGS_ALL: the same with every world object
// shown. RUN_FLAGS_RESTORED: every world object shown and animated, every added object animated and
// shown unless its name is exactly "TAG" or "NAV"; the physics environments are left alone.
enum RunFlags : int32_t { RUN_FLAGS_ADDED = 0, RUN_FLAGS_ALL = 1, RUN_FLAGS_RESTORED = 2 };

struct SceneRunHooks {
    // The main key-frame store becomes the main scene's.
    void (*attachKeyframeStore)();
    // Every slot's added-shown, added-animated and world-shown byte set to 1.
    void (*showAllSlots)();
    // The objects' shown and animated bytes as a run starts (RunFlags below).
    void (*prepareRunFlags)(int32_t how);
    // Only the physics environments (every slot none).
    void (*clearPhysicsEnvironments)();
    // While the run is active: every added object named exactly "TAG" hidden.
    void (*hideTagObjects)();
    // A project load before the pack is read: every shown and animated byte of both kinds 1.
    void (*projectLoadFlags)();
    // True once after a pack load that brought placements (an animation) the reset must keep; the
    // mark is cleared by the call.
    bool (*takePlacementRestoreMark)();
    // The frame step before LOOP(): the visibility refreshed and every added object's morph-applied
    // byte cleared.
    void (*frameStepBegin)();
    // A reload's release of the vegetation and merged-geometry buffers, and of the secondary scenes
    // that share the main scene's objects (the others stay).
    void (*reloadFreeBuffers)();
    // After the main loop: the scene cleared, its built-in effects deleted.
    void (*cleanup)();
    // Run start: the scene settings and object preparation of every start; those of a compiled
    // program before OPEN(); and after OPEN() the objects it added from `rememberedAddedCount` on.
    void (*runStartScene)();
    void (*runStartProgram)();
    void (*runStartAfterOpen)(int32_t rememberedAddedCount);
    // The restart: the method tables emptied (before CLOSE()); the scene's run state put back after
    // it (secondary scenes unregistered, world placements restored, material contexts and the voxel
    // mesh released); and the teardown's scene steps.
    void (*restartMethodsReset)();
    void (*restartScene)();
    void (*teardownScene)();
    // The main scene's added-object count (for the objects OPEN() adds).
    int32_t (*addedCount)();
};

extern SceneRunHooks sceneRunHooks;

SceneRunHooks sceneRunHooksNone();
