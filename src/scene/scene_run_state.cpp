#include "scene/scene_run_state.h"

#include <cstring>

#include "scene/scene_context.h"
#include "scene/scene_hooks.h"

void sceneCopySettings(SceneContext* destination, const SceneContext* source)
{
    if (destination && source && destination != source)
        std::memcpy(destination->settingsBlock, source->settingsBlock, sizeof destination->settingsBlock);
}

void sceneResetRunSettings(SceneContext* s)
{
    s->runSettings = SceneRunSettings{{0, 0}, {10000.0f, -1.0f, 10000.0f, -666.0f, 0.0f, 0.0f}};
}

void sceneFreeRunObjects(SceneContext* s)
{
    for (MeshObject*& object : s->runObjects)
        sceneReleaseMesh(object);
}

void sceneFreeRunExtras(SceneContext* s)
{
    sceneReleaseMesh(s->runExtraMesh);
    sceneReleaseBuffer(s->runExtraBuffer);
}
