#pragma once

// Puts the modelling library into the player: the random rewind into the frame hooks and the run
// start, the refresh of changed added objects into the frame, and the replicate box into its bank.

#include "reduvizuz/interpreter.h"

struct MeshObject;

// The generators the modelling tools build (plants, grass, scattered copies, fur), called by the
// commands that make them; each does nothing (false, no object) until the tools fill it. Grass and
// scatter take the values the impostor words give; fur runs the PLUME and PLUME4 lines.
struct ModellingToolHooks {
    bool (*plants)(RzLine& line);
    void (*grass)(SceneContext* scene, int32_t textureSlot, int32_t size, int32_t height, int32_t density,
                  int32_t splitDepth, int32_t crossA, int32_t crossB, int32_t skip, int32_t noUnder);
    void (*scatter)(SceneContext* scene, MeshObject* source, int32_t density, int32_t splitDepth, int32_t skip,
                    int32_t underMode, int32_t mode);
    bool (*fur)(RzLine& line);
    // The border offset of traced image outlines (nothing until the tools fill it).
    void (*offsetOutline)(MeshObject* mesh, float amount);
};
extern ModellingToolHooks modellingToolHooks;

void reduvizuzInstall();
