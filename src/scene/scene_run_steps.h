#pragma once

// The main scene's part of the player's run: the shown, animated and physics bytes of every slot,
// the objects prepared at run start (navigation links, radii, bounds, face centres, spheres, lights),
// the run state put back by the restart and the teardown, and the clean-up after the last frame. Each
// operation works on the scene it is given; sceneInstallRunHooks points the player at the main scene.
//
// The animated bytes are the scene's animation-mode tables (what the key-frame playback and the
// simulation read); the six per-slot flag tables are added shown (A), world shown (B), the two
// explicit-draw tables (C, D) and the two animated tables.

#include <cstdint>

struct SceneContext;

void sceneRunShowAllSlots(SceneContext* scene);
// RunFlags of the player's scene_run_hooks.h.
void sceneRunPrepareFlags(SceneContext* scene, int32_t how);
void sceneRunClearPhysicsEnvironments(SceneContext* scene);
void sceneRunHideTagObjects(SceneContext* scene);
void sceneRunProjectLoadFlags(SceneContext* scene);
bool sceneRunTakePlacementRestoreMark(SceneContext* scene);
void sceneRunFrameStepBegin(SceneContext* scene);

// Run start: the steps of every start, those of a compiled program before OPEN(), and the objects
// OPEN() added from `from` on (also when it removed some).
void sceneRunStart(SceneContext* scene);
void sceneRunStartProgram(SceneContext* scene);
void sceneRunStartAfterOpen(SceneContext* scene, int32_t from);

// The restart's scene steps: the method tables before CLOSE(), the run state after it, and the
// teardown's (placement matrices, mode commands, flag tables, clones, physics tables).
void sceneRunMethodsReset(SceneContext* scene);
void sceneRunRestart(SceneContext* scene);
void sceneRunTeardown(SceneContext* scene);

// The material shader-context records deleted (each with its body) and their entries cleared.
void sceneReleaseMaterialContexts(SceneContext* scene);

void sceneInstallRunHooks();
