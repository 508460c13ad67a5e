#include "render/effects/effects_install.h"

#include "player/frame_hooks.h"
#include "render/effects/effect_registry.h"
#include "render/effects/sampler_binding.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/secondary_build.h"

void renderEffectsInstall()
{
    sceneHooks.effectsDeleteBuiltIns = effectsDeleteBuiltIns;
    secondarySceneHooks.effectsBuildSlotRefs = effectsBuildSlotRefs;
    frameHooks.effectsBindSamplers = [] { effectsBindSamplers(&mainScene, mainScene.bumpSamplerMode); };
}
