/*
 * Prepares the process for a run: it fills the static tables, installs the hooks through which
 * libraries reach each other's functions, and registers the built-ins. All of this happens in
 * setUp, which playerStaticSetup runs once and whose result it keeps. playerMain calls it before
 * its program's own install hook and before WinMain, so the run starts with everything in place.
 */
#include "apps/player_setup.h"

#include "audio/audio_player_hooks.h"
#include "builtins/modelling/builtins_modelling.h"
#include "builtins/runtime/builtins_runtime.h"
#include "builtins/scene/builtins_scene.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/simulation/builtins_simulation.h"
#include "device/lights/light_geometry.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/gui_install.h"
#include "gui/windowing.h"
#include "modelling/modelling_install.h"
#include "net/net_discovery.h"
#include "physics/collision/obb_tree.h"
#include "physics/bodies/physics_motion.h"
#include "physics/bodies/physics_props.h"
#include "platform/timer/startup_trace.h"
#include "player/run/run_start.h"
#include "player/run/script_host_adapter.h"
#include "player/static_setup.h"
#include "render/effects/effects_install.h"
#include "render/render_install.h"
#include "reduvizuz/reduvizuz_install.h"
#include "scene/scene_player_hooks.h"
#include "scene/pack/scene_project_reader.h"
#include "scene/scene_static_setup.h"
#include "scene/textures/slot_uploads.h"
#include "shader/shader_literals.h"

namespace {

bool setUp() {
    // The rows only carry the libraries' set-up functions, so they have to be filled before
    // staticSetup receives them.
    StaticSetupRows rows;
    rows.mainScene = sceneStaticSetup;
    rows.modelling = modellingStaticSetup;
    rows.netDiscovery = netStaticSetup;
    rows.gui = guiStaticSetup;
    staticSetup(rows);
    startupTraceStep("static tables");
    // The libraries above the player hand it their parts before it starts.
    scenePackInstallProjectReader();
    sceneInstallTextureHooks();
    sceneInstallPlayerHooks();
    audioInstallPlayerHooks();
    physicsRegisterMeshHooks();
    physicsRegisterSceneHooks();
    devBodyMatrixHooks = {physicsComposeBodyMatrix, physicsComposeBodyRotation};
    guiInstall();
    sceneFontHooks = {currentFontDrawChar, currentFontSpaceWidth, currentFontCharSpacing};
    bool registered = builtinsRuntimeRegister();
    modellingInstall();
    // The call stands left of && on purpose: written the other way round, one failed registration
    // would skip all those after it. This way each one runs, and a single failure still makes the
    // result false.
    registered = builtinsSimulationRegister() && registered;
    registered = builtinsSceneRegister() && registered;
    registered = builtinsModellingRegister() && registered;
    renderInstall();
    renderEffectsInstall();
    reduvizuzInstall();
    scriptHostInstall();
    shtInstallRunStartReset(runStartShaderLiteralsReset);
    return registered;
}

}  // namespace

bool playerStaticSetup() {
    // A static local is initialised once, even with several threads calling, so repeated calls
    // install nothing twice and return the first result.
    static const bool result = setUp();
    return result;
}
