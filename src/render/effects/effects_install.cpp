#include "render/effects/effects_install.h"

#include "player/frame/frame_hooks.h"
#include "player/run/run_start.h"
#include "render/effects/effect_creation.h"
#include "render/effects/effect_registry.h"
#include "render/effects/sampler_binding.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/secondary/secondary_build.h"

namespace {

// Set when the start-up has made the main scene's set, in its own step after the start-up's restart
// and its first frame: that restart has no run to undo, so the set is made once, and not before the
// first frame.
bool startupSetMade = false;

// The run teardown's last step: a creation call, then every registered slot gets its saved effect
// back, so no script replacement outlives the run.
void teardownEffects()
{
    if (!startupSetMade)
        return;
    effectsCreateBuiltIns(&mainScene);
    effectsStoreSlotTable(&mainScene);
}

}  // namespace

void renderEffectsInstall()
{
    sceneHooks.effectsDeleteBuiltIns = effectsDeleteBuiltIns;
    sceneHooks.effectsCreateBuiltIns = effectsCreateBuiltIns;
    // Start-up: the penumbra's MULTI.y before the main scene's set is made.
    frameHooks.effectsCreateBuiltIns = [] {
        multiVector.y = 10.0f;
        effectsCreateBuiltIns(&mainScene);
        startupSetMade = true;
    };
    secondarySceneHooks.effectsBuildSlotRefs = effectsBuildSlotRefs;
    frameHooks.effectsBindSamplers = [] { effectsBindSamplers(&mainScene, mainScene.bumpSamplerMode); };
    runTeardownAddRelease(teardownEffects);
}
