#include "builtins/scene/builtins_scene.h"

#include "builtins/scene/camera_view.h"
#include "builtins/scene/collision_results.h"
#include "builtins/scene/scene_handlers.h"
#include "player/run_start.h"
#include "render/quad_textures.h"

bool builtinsSceneRegister() {
    static bool done = false;
    static bool result = false;
    if (done) return result;
    done = true;
    runStartAddReset(quadRunStartReset);
    runStartAddReset(collisionSettingsRunStartReset);
    runStartAddReset(renderControlsRunStartReset);
    pickViewHooksInstall();
    runTeardownAddRelease(heightmapEffectRelease);
    const bool cells = collisionSettingsBindCells();
    result = registerBuiltinRowLists({quadBuiltinRows(), spriteBuiltinRows(), renderBuiltinRows(), placementBuiltinRows(),
                                     nameTagBuiltinRows(), boundsBuiltinRows(), queryBuiltinRows(),
                                     vertexBuiltinRows(), worldCoordBuiltinRows(), cameraBuiltinRows(),
                                     viewBuiltinRows(), targetBuiltinRows(), pickBuiltinRows()}) &&
             cells;
    return result;
}
