/*
 * Connects the modelling library to the player by filling the frame, run-start and scene-texture
 * hooks, and defines the generator table with defaults that build nothing. reduvizuzInstall makes
 * the connections and ends by putting the replicate box in its bank.
 */
#include "reduvizuz/reduvizuz_install.h"

#include "reduvizuz/bookkeeping.h"
#include "reduvizuz/commands/lighting.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/shape_random.h"
#include "reduvizuz/mapping/texture_compaction.h"
#include "reduvizuz/mapping/texture_merge.h"
#include "scene/textures/slot_uploads.h"
#include "player/frame/added_refresh.h"
#include "player/frame/frame_hooks.h"
#include "player/run/run_start.h"

namespace {

bool nothing(RzLine&) { return false; }
void noGrass(SceneContext*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void noScatter(SceneContext*, MeshObject*, int32_t, int32_t, int32_t, int32_t, int32_t) {}

void refreshMainScene() { refreshChangedAddedBuffers(&mainScene); }

} // namespace

// Four entries can be called from the start. The fifth, offsetOutline, starts null, so a caller
// has to test it first.
ModellingToolHooks modellingToolHooks = {nothing, noGrass, noScatter, nothing, nullptr};

void reduvizuzInstall()
{
    frameHooks.genRandomRewind = genRandomRewind;
    frameHooks.sceneSetLightingColour = genSetLightingColour;
    runStartAddReset(genRandomRewind);
    addedRefreshHook = refreshMainScene;
    sceneTextureHooks.mergeDuplicates = sceneMergeDuplicateTexture;
    sceneTextureHooks.compactSlots = sceneCompactTextureSlots;
    genBanksInit();
}
