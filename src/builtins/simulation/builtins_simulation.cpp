/*
 * Connects the simulation library to the rest of the program. Registration adds reset functions to
 * the run-start list and release functions to the teardown list. It then fills the function
 * pointers through which scripted effects, secondary scenes, immediate drawing, rendering and the
 * frame loop reach simulation code, and finally enters the handler row lists in the built-in
 * table. The constraint-pivot walker is local to this file and is reached only through its render
 * hook.
 */
#include "builtins/simulation/builtins_simulation.h"

#include "builtins/simulation/particles/petals_draw.h"
#include "builtins/simulation/particles/petals_system.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "builtins/simulation/simulation_handlers.h"
#include "builtins/simulation/volumes/effect_draws.h"
#include "builtins/simulation/volumes/volume_state.h"
#include "builtins/scene/drawing/immediate_draw.h"
#include "builtins/scene/effects/script_effects.h"
#include "modelling/brush.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/deformables/physics_deformables.h"
#include "physics/physics_math.h"
#include "physics/bodies/physics_motion.h"
#include "physics/physics_world.h"
#include "player/frame/frame_hooks.h"
#include "player/run/run_start.h"
#include "render/frame/frame_helpers.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_build.h"

namespace {

// Every constraint of every physics world of the scene: its body-local pivot through its body's
// composed matrix, for the plain display's pivot marks.
void simulationConstraintPivots(SceneContext* scene, void (*visit)(const Vec3& pivot)) {
    if (scene == nullptr) return;
    for (PhysicsWorld* world : scene->physicsWorlds) {
        if (world == nullptr) continue;
        // Each chain head starts a list linked through next, so both levels are walked; an empty
        // chain contributes nothing.
        for (int32_t c = 0; c < world->constraintChainCount; ++c)
            for (const PhysicsConstraint* r = world->constraintChains[c]; r != nullptr; r = r->next) {
                // The anchor is local to body A, so without that body there is no matrix to place
                // it with.
                if (r->bodyA == nullptr) continue;
                Mat4 m;
                visit(transformPoint(r->anchorA, physicsComposeBodyMatrix(r->bodyA, m)));
            }
    }
}

}  // namespace

bool builtinsSimulationRegister() {
    // The flag is set before any work, so the lists get their entries once. A later call returns
    // the stored outcome, which also means a failed registration stays false and is not tried
    // again.
    static bool done = false;
    static bool result = false;
    if (done) return result;
    done = true;
    runStartAddReset(iblissResetSlots);
    runStartAddReset(physicsResetDeformableSettings);
    runStartAddReset(simEnvironmentsRunStartReset);
    runStartAddReset(petalsRunStartReset);
    runTeardownAddRelease(petalsDisposeAll);
    scriptEffectReleasedHook = petalsForgetEffect;
    // The same reset serves run start, the secondary-scene hook and teardown, so it has to
    // tolerate running several times in one run.
    runStartAddReset(sphRunReset);
    secondarySceneHooks.interactionsOn = sphRunReset;
    runStartAddReset(brushResetSettings);
    runTeardownAddRelease(sphRunReset);
    runTeardownAddRelease(fxKindsRelease);
    runTeardownAddRelease(volumeBufferRelease);
    immediateVoxelShapeBuffer = volumeShapeBuffer;
    immediateMetaballBuffer = metaballShapeBuffer;
    renderLaterHooks.deformableComputeMatrices = deformablePoseForRender;
    renderLaterHooks.particleSystemKind = petalsRenderPass;
    renderLaterHooks.particleRenderSystem = petalsRenderSlot;
    renderLaterHooks.forEachConstraintPivot = simulationConstraintPivots;
    frameHooks.particleReset = particleReset;
    ruleWordsShareTables();
    // RedUvizuz lines make, replace and free the scene's objects: the main thread's only.
    const bool modelling = registerMainThreadRowLists({reduvizuzBuiltinRows()});
    // The main-thread list was registered into a local first. Were that call the right operand of
    // &&, a failure here would skip it, and its rows would be neither entered nor reported.
    result = registerBuiltinRowLists({physics2dBuiltinRows(), iblissBuiltinRows(), linkBuiltinRows(), deformableBuiltinRows(), envBuiltinRows(),
                                      staticBuiltinRows(), propBuiltinRows(),
                                      contactBuiltinRows(), collideBuiltinRows(), stageBuiltinRows(),
                                      placedBuiltinRows(), placementProbeBuiltinRows(),
                                      navBuiltinRows(), astarBuiltinRows(), ruleWordBuiltinRows(),
                                      petalsBuiltinRows(), sphBuiltinRows(), patternBuiltinRows(),
                                      volumeBuiltinRows(), volumeMorphBuiltinRows(), thickLineBuiltinRows(), brushBuiltinRows(),
                                      textureFillBuiltinRows(), voxelObjectBuiltinRows(),
                                      metaballBuiltinRows(), quickballBuiltinRows(), effectDrawBuiltinRows(),
                                      lightningBuiltinRows(), firePatchBuiltinRows()}) &&
             modelling;
    return result;
}
