/*
 * Wires the scene library into the player in a single call. Reset functions are queued for run
 * start, restart and teardown, function pointers of the frame, render and scene layers are aimed
 * at this library's code, and the handler rows go into the built-in table. State that must not
 * leak from one run into the next is therefore cleared by callbacks queued here, not by the
 * built-ins themselves. Each group of rows reports success as a bool, and these are joined only at
 * the end, so a failing group does not keep the later ones from being registered.
 */
#include "builtins/scene/builtins_scene.h"

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/clones/clone_callbacks.h"
#include "builtins/scene/collision_results.h"
#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/frame_rows.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/textures/texture_scene.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/run/run_control.h"
#include "player/run/run_start.h"
#include "render/drawing/quad_textures.h"
#include "render/frame/frame_helpers.h"
#include "render/light_settings.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/secondary/secondary_build.h"
#include "scene/textures/slot_uploads.h"
#include "script/script_program.h"

bool builtinsSceneRegister() {
    static bool done = false;
    static bool result = false;
    // A second call gets the outcome of the first. Running the body again would queue each reset
    // and listener twice and try to fill rows that are already taken.
    if (done) return result;
    done = true;
    runStartAddReset(quadRunStartReset);
    runStartAddReset(collisionSettingsRunStartReset);
    runStartAddReset(renderControlsRunStartReset);
    pickViewHooksInstall();
    runStartAddReset(scriptEffectsRunStartReset);
    addProgramClearListener(scriptHooksForgetProgram);
    runTeardownAddRelease(particleSpriteEffectsRelease);
    sceneScriptEffectHook = currentSceneScriptEffect;
    // The lambda captures nothing and reads currentScene when it is called, so the scale goes to
    // the scene current at that moment, not at registration.
    frameHooks.sceneSetScreenScale = [](float x, float y, float z) { currentScene->aspectVector = {x, y, z}; };
    runTeardownAddRelease(heightmapEffectRelease);
    runStartAddReset([] {
        textureBuiltinsRunStartReset();
        bufferWritesRunStartReset();
    });
    runStartAddReset([] {
        lightBuiltinsRunStartReset();
        shadowBuiltinsRunStartReset();
        fogGlowRunStartReset();
        reflectionRunStartReset();
    });
    runRestartAddReset(sceneBuiltinsRestartReset);
    // Returns shadowMode as it stands when asked; a later change by a script needs no new hook.
    renderLaterHooks.shadowSetting = [] { return shadowMode; };
    cardTexelSampler = imageSlotTexel;
    // Teardown reuses the run-start reset of the render controls, so a lighting level forced by
    // one run is already gone before another starts. The glow size and focus go back to -1 here as
    // well.
    runTeardownAddRelease([] {
        renderControlsRunStartReset();
        shadowBuiltinsTeardown();
        reflectionTeardown();
        glowSettings.size = glowSettings.focus = -1;
        textureLoadsRelease();
        frameRowsRelease();
        bufferLockRelease();
        imageSlotsReset();
    });
    sceneHooks.bufferReleased = bufferLockForget;
    sceneHooks.releaseScriptEffects = scriptEffectsFreeAll;
    // The video capture is settled first and the texture loads are applied second; keep that order
    // when adding a step.
    sceneTextureHooks.applyImageLoads = [] {
        frameVideoCaptureSettle();
        textureLoadsApply();
    };
    // Clone callbacks and banks.
    addProgramClearListener(clonesForgetProgram);
    runStartAddReset(cloneCallbacksRunStartReset);
    // The callbacks are reset both here and at run start. Here they go before the clone banks are
    // freed.
    runTeardownAddRelease([] {
        cloneCallbacksRunStartReset();
        cloneBanksFree();
    });
    // The result is stored and not tested at once, so the remaining groups are still registered
    // after a failure.
    const bool cloneRows = registerBuiltinRowLists({cloneCallbackBuiltinRows(), cloneQueryBuiltinRows(),
                                                    cloneBoneBuiltinRows()});
    // Bone trees of world objects.
    const bool boneRows = registerBuiltinRowLists({boneTreeBuiltinRows(), bonePropGaitBuiltinRows(),
                                                   treeDrawBuiltinRows()});
    const bool cells = collisionSettingsBindCells();
    // Secondary scenes.
    runStartAddReset([] { parentSwitchScene = nullptr; });
    const bool secondaryLoads = registerMainThreadRowLists({secondaryLoadBuiltinRows()});
    // secondaryLoads stands after the call in the && chain. With the operands swapped, a failed
    // load group would skip the registration of these rows altogether.
    const bool secondary = registerBuiltinRowLists({secondaryRunBuiltinRows(), secondaryExchangeBuiltinRows(),
                                                    secondaryObjectBuiltinRows()}) &&
                           secondaryLoads;
    // Key frames, streaming and detail.
    runStartAddReset([] { deferredUploadStart = 0; });
    const bool animation = registerBuiltinRowLists({keyframeBuiltinRows(), detailBuiltinRows()});
    // Objects, meshes and effects made, freed or resized: the main thread's only.
    const bool mainThreadRows = registerMainThreadRowLists({addedObjectBuiltinRows(), sceneTransferBuiltinRows(),
                                                            meshEditBuiltinRows(), primitiveBuiltinRows(),
                                                            scriptEffectBuiltinRows()});
    // For the same reason the call comes first and the stored results follow. A new group needs
    // its own bool in this chain, or its failure would go unreported.
    result = registerBuiltinRowLists({quadBuiltinRows(), spriteBuiltinRows(), renderBuiltinRows(), placementBuiltinRows(),
                                     nameTagBuiltinRows(), boundsBuiltinRows(), queryBuiltinRows(),
                                     vertexBuiltinRows(), worldCoordBuiltinRows(), cameraBuiltinRows(),
                                     viewBuiltinRows(), targetBuiltinRows(), pickBuiltinRows(),
                                     effectConstantBuiltinRows(), shaderContextBuiltinRows(), scriptHookBuiltinRows(),
                                     vertexBufferBuiltinRows(), imageBuiltinRows(),
                                     textureBuiltinRows(), bufferWriteBuiltinRows(), lightBuiltinRows(), shadowBuiltinRows(), fogGlowBuiltinRows(),
                                     reflectionBuiltinRows(), probeEnvironmentBuiltinRows(), mappingBuiltinRows(),
                                     selectionReaderBuiltinRows(), decalBuiltinRows(), engineSettingBuiltinRows(),
                                     cloneBuiltinRows(), cloneSettingBuiltinRows(), immediateDrawBuiltinRows(),
                                     videoFrameBuiltinRows(), gifFrameBuiltinRows()}) &&
             mainThreadRows && secondary && animation &&
             cells && cloneRows && boneRows;
    return result;
}
