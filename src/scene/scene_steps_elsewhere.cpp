// Weak stand-ins for scene_steps_elsewhere.h: the loader's and the buffer builder's own definitions
// take their place as soon as they are linked in.

#include "scene/scene_steps_elsewhere.h"

#include "scene/scene_context.h"

__attribute__((weak)) bool scenePackLoad(SceneContext*, const char*, int32_t, std::string* refusal)
{
    if (refusal)
        *refusal = "scene packs cannot be loaded in this build";
    return false;
}

__attribute__((weak)) void sceneBuildWorldObjectBuffers(SceneContext*, int32_t) {}
__attribute__((weak)) void sceneRestoreWorldPlacements(SceneContext*) {}
__attribute__((weak)) void sceneApplyModeCommand(SceneContext*, int32_t) {}
__attribute__((weak)) void sceneSetEnvPrecalcTexture(SceneContext*, int32_t) {}
__attribute__((weak)) void sceneSetLightMargin(SceneContext* scene, float margin)
{
    if (scene)
        scene->lightMargin = margin;
}
