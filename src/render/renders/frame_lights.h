#pragma once

// The frame-light lists of the shadowed whole-scene renders: which lights get a shadowed pass of
// their own (one list per light rank, each light with the world objects its pass draws), and the walk
// over them that runs each light's shadow maps and object passes, emptying every rank after it.

#include <cstdint>

struct SceneContext;
struct FrameLight;

// Whether light L may get a shadowed pass: the sun while daylight is drawn, a device light slot while
// the lights are drawn and the slot casts shadows. -1 (none) never does.
bool renderFrameLightQualifies(const SceneContext* scene, int32_t light);

// Fills the scene's three lists from its objects' first three lights (the lists must be empty). Level
// 1 clears the stencil first. Sets useAssignedLights and, above level 0, stencilCleared. Level 0 takes
// an added object's near lights when it has no zone and sets (5, 0) after each rank it completes.
void renderBuildFrameLights(SceneContext* scene, int32_t level, int32_t shadowLevel);

// Empties list rank (its lights and their object lists).
void renderFreeFrameLights(SceneContext* scene, int32_t rank);

// What the walk runs for each light: its shadow maps (false when the light cast nothing: its object
// passes are skipped), then its object passes.
struct FrameLightPasses {
    bool (*shadowMaps)(SceneContext* scene, int32_t level, int32_t rank, FrameLight* light, void* data) = nullptr;
    void (*objectPasses)(SceneContext* scene, int32_t level, int32_t rank, FrameLight* light, void* data) = nullptr;
    void* data = nullptr;
};

// Walks ranks 0 to 2 (level 1: 0 and 1) light by light, the world objects' neighbour marks cleared
// before each light; after each rank the shared "MULTI" vector as it was before the walk is sent
// again and the rank is emptied (level 1 empties list 2 with rank 1, its lights are left to the
// unshadowed passes). Ends with the default state preset.
void renderWalkFrameLights(SceneContext* scene, int32_t level, const FrameLightPasses& passes);
