/*
 * Gives the scene hooks default functions that do nothing or answer false or zero, so the player
 * can call them without null tests.
 */
#include "player/scene_run_hooks.h"

namespace {

void nothing() {}
void nothingInt(int32_t) {}
bool noMark() { return false; }
int32_t zero() { return 0; }

}  // namespace

SceneRunHooks sceneRunHooksNone() {
    // The braces null the members first, so a hook added to the struct stays null until it is
    // assigned here too.
    SceneRunHooks h{};
    h.attachKeyframeStore = nothing;
    h.showAllSlots = nothing;
    h.prepareRunFlags = nothingInt;
    h.clearPhysicsEnvironments = nothing;
    h.hideTagObjects = nothing;
    h.projectLoadFlags = nothing;
    h.takePlacementRestoreMark = noMark;
    h.frameStepBegin = nothing;
    h.reloadFreeBuffers = nothing;
    h.cleanup = nothing;
    h.runStartScene = nothing;
    h.runStartProgram = nothing;
    h.runStartAfterOpen = nothingInt;
    h.restartMethodsReset = nothing;
    h.restartScene = nothing;
    h.teardownScene = nothing;
    h.addedCount = zero;
    return h;
}

SceneRunHooks sceneRunHooks = sceneRunHooksNone();
