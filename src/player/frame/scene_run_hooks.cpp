#include "player/frame/scene_run_hooks.h"

namespace {

void sceneRunHooksNothing() {}
void sceneRunHooksNothingInt(int32_t) {}
bool noMark() { return false; }
int32_t sceneRunHooksZero() { return 0; }

}  // namespace

SceneRunHooks sceneRunHooksNone() {
    SceneRunHooks h{};
    h.attachKeyframeStore = sceneRunHooksNothing;
    h.showAllSlots = sceneRunHooksNothing;
    h.prepareRunFlags = sceneRunHooksNothingInt;
    h.clearPhysicsEnvironments = sceneRunHooksNothing;
    h.hideTagObjects = sceneRunHooksNothing;
    h.projectLoadFlags = sceneRunHooksNothing;
    h.takePlacementRestoreMark = noMark;
    h.frameStepBegin = sceneRunHooksNothing;
    h.reloadFreeBuffers = sceneRunHooksNothing;
    h.cleanup = sceneRunHooksNothing;
    h.runStartScene = sceneRunHooksNothing;
    h.runStartProgram = sceneRunHooksNothing;
    h.runStartAfterOpen = sceneRunHooksNothingInt;
    h.restartMethodsReset = sceneRunHooksNothing;
    h.restartScene = sceneRunHooksNothing;
    h.teardownScene = sceneRunHooksNothing;
    h.addedCount = sceneRunHooksZero;
    return h;
}

SceneRunHooks sceneRunHooks = sceneRunHooksNone();
