/*
 * Connects the renderer to the rest of the program by filling tables of function pointers, so that
 * the player and scene code can call it without naming its functions. renderInstall stores the
 * entries and registers three resets, which are run later by the run's start, restart and
 * teardown. Some entries are small adapters that convert arguments, drop unneeded ones or turn
 * away null pointers. The resets share the global camera placement and background texture, and
 * each puts back a different part of them.
 */
#include "render/render_install.h"

#include "player/frame/frame_hooks.h"
#include "player/run/run_start.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/camera.h"
#include "render/features/lightning.h"
#include "render/features/quickballs.h"
#include "render/frame/frame_backdrop.h"
#include "render/frame/scene_draw.h"
#include "render/frame/whole_frame.h"
#include "render/light_settings.h"
#include "render/passes/broadcasts.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/frame_visibility.h"
#include "render/passes/lights/point_light_pass.h"
#include "render/passes/lights/spot_passes.h"
#include "render/passes/lights/sunlit_draw.h"
#include "render/passes/material_hooks.h"
#include "render/passes/own_effect_draw.h"
#include "render/passes/shadows/light_shadow_pass.h"
#include "render/renders/scene_render_level0.h"
#include "render/renders/scene_renders.h"
#include "scene/render_hooks.h"
#include "scene/secondary/secondary_build.h"

// The fullest of the three resets for cameraPlacement: it also clears the roll, which the restart
// and teardown resets leave alone. The value -1 means no texture or no object.
void renderRunStartReset() {
    backgroundTexture = -1;
    wholeFrameRunStartReset();
    quickballRunStart();
    CameraPlacement& c = cameraPlacement;
    c.cameraRoll = 0.0f;
    c.focusPointSet = 0;
    c.cameraMode = 0;
    c.cameraObject = -1;
    c.focusObject = -1;
}

// A script restart (left Shift + Tab, a stop, a reload) lets the camera go: the restarted program
// starts without the orbit of cameraPosition or the point of focusXYZ.
void renderRestartReset() {
    cameraPositionMode = 0;
    cameraPlacement.focusPointSet = 0;
}

// Leaves cameraRoll and focusPointSet as they are; renderRunStartReset clears both when the next
// run begins.
void renderRunTeardownReset() {
    backgroundTexture = -1;
    cameraPlacement.cameraMode = 0;
    cameraPlacement.cameraObject = -1;
    cameraPlacement.focusObject = -1;
}

// Assigning the hooks again would merely rewrite the same slots, but the three registrations at
// the end would be handed over a second time, so one call is expected.
void renderInstall() {
    cameraComputeDirectionHook = cameraComputeDirection;
    frameHooks.renderBackdrop = drawFrameBackdrop;
    frameHooks.renderGrid = drawEditorGrid;
    frameHooks.renderWholeFrame = renderWholeFrame;
    // The scene's current texture shift: the offset the material hooks add to a face's texture.
    frameHooks.sceneSetTextureShift = [](int32_t shift) { hookTextureBase = shift; };
    secondarySceneHooks.cameraComputeDirection = cameraComputeDirection;
    secondarySceneHooks.cameraFollowTarget = cameraFollowTarget;
    secondarySceneHooks.lightningClearCurrent = lightningClearCurrent;
    secondarySceneHooks.backgroundNone = [] { backgroundTexture = -1; };
    secondarySceneHooks.renderUpdateVisibility = renderUpdateVisibility;
    sceneRenderHooks.effectsUpdateMulti = effectsUpdateMulti;
    // The index is the render level, so each function must stay in the slot of its own number.
    sceneRenderHooks.renderSceneLevel[0] = renderSceneLevel0;
    sceneRenderHooks.renderSceneLevel[1] = renderSceneLevel1;
    sceneRenderHooks.renderSceneLevel[2] = renderSceneLevel2;
    sceneRenderHooks.renderSceneLevel[3] = renderSceneLevel3;
    lightPassHooks.renderSpotLightPass = renderSpotLightPass;
    lightPassHooks.renderSpotMapPass = renderSpotMapPass;
    lightPassHooks.renderShadowsForLight = renderShadowsForLight;
    lightPassHooks.renderShadowsDirectional = renderShadowsDirectional;
    // Adapts the table's bool to the integer argument: true becomes 1 and false 0.
    lightPassHooks.renderCurrentScene = [](bool full) { renderCurrentScene(full ? 1 : 0); };
    sceneRenderHooks.renderPointLightPass = [](SceneContext* scene, int32_t light, int32_t shadows) {
        renderPointLightPass(scene, light, shadows != 0);
    };
    sceneRenderHooks.effectsBroadcastMultiRadius = effectsBroadcastMultiRadius;
    sceneRenderHooks.effectsBroadcastFalloff = effectsBroadcastFalloff;
    // The table passes pointers where the renderer takes references, so the null test has to come
    // before they are dereferenced; with any of the three null, nothing is drawn. The two unnamed
    // integers are not forwarded.
    sceneRenderHooks.renderObjectOwnEffect = [](SceneContext* scene, int32_t index, Vec3* position, const Mat4* world,
                                                const Mat4* reflection, int32_t excluded, int32_t, int32_t,
                                                int32_t guard, int32_t flag, SceneContext* lightScene) {
        if (position != nullptr && world != nullptr && reflection != nullptr)
            renderObjectOwnEffect(scene, index, *position, *world, *reflection, excluded, guard, flag, lightScene);
    };
    // Same null rule as the entry above, but here each argument is passed on.
    sceneRenderHooks.renderAddedObjectAt = [](SceneContext* scene, int32_t index, int32_t sun, Vec3* position,
                                              const Mat4* world, const Mat4* reflection, int32_t compare,
                                              int32_t captureFlag, int32_t unread, SceneContext* lightScene) {
        if (position != nullptr && world != nullptr && reflection != nullptr)
            renderAddedObjectAt(scene, index, sun, *position, *world, *reflection, compare, captureFlag, unread,
                                lightScene);
    };
    sceneRenderHooks.renderObjectFlat = [](SceneContext* scene, int32_t index, uint8_t flag, SceneContext*) {
        renderObjectFlat(scene, index, flag);
    };
    // These calls hand over the functions without running them, so installing changes no camera
    // value.
    runStartAddReset(renderRunStartReset);
    runRestartAddReset(renderRestartReset);
    runTeardownAddRelease(renderRunTeardownReset);
}
