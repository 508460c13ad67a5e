/*
 * Resets, copies and frees the parts of a scene that a script run changes, so that one run doesn't
 * leak into the next. The functions work on the scene they are given, apart from reading the
 * shared multiVector.
 */
#include "scene/scene_run_state.h"

#include <cstring>

#include "scene/scene_context.h"
#include "scene/render_hooks.h"
#include "scene/scene_hooks.h"

void sceneCopySettings(SceneContext* destination, const SceneContext* source)
{
    // Copying a scene onto itself is skipped, since memcpy must not be given overlapping blocks.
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

void sceneResetReflectionDetails(SceneContext* s)
{
    s->reflectionDetailPair[0] = SCENE_DETAIL_LEVEL1_A;
    s->reflectionDetailPair[1] = SCENE_DETAIL_LEVEL1_B;
}

void sceneResetOwnMulti(SceneContext* s)
{
    s->dynamicLightVarsSwitch = 0;
    // The hook runs before the copy below, so the scene takes the recomputed shared vector and not
    // the last frame's.
    if (sceneRenderHooks.effectsUpdateMulti)
        sceneRenderHooks.effectsUpdateMulti(s, -1);
    s->multiVector[0] = multiVector.x;
    s->multiVector[1] = multiVector.y;
    s->multiVector[2] = multiVector.z;
    s->waterDetailPair[0] = SCENE_DETAIL_LEVEL1_A;
    s->waterDetailPair[1] = SCENE_DETAIL_LEVEL1_B;
    sceneResetReflectionDetails(s);
}

void sceneReleasePhysics(SceneContext* s)
{
    if (sceneHooks.physicsReleaseSceneWorlds)
        sceneHooks.physicsReleaseSceneWorlds(s);
    // Goes through the whole tables and not just the current counts, so meshes in slots past a
    // lowered count are released too.
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        sceneReleaseMesh(s->worldEnvPhysics[i]);
        sceneReleaseMesh(s->worldObjPhysics[i]);
        sceneReleaseMesh(s->addedEnvPhysics[i]);
    }
}
