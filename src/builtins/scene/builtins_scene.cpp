#include "builtins/scene/builtins_scene.h"

#include "builtins/scene/scene_handlers.h"
#include "player/run_start.h"
#include "render/quad_textures.h"

bool builtinsSceneRegister() {
    static bool done = false;
    static bool result = false;
    if (done) return result;
    done = true;
    runStartAddReset(quadRunStartReset);
    result = registerBuiltinRowLists({quadBuiltinRows(), spriteBuiltinRows(), renderBuiltinRows(), placementBuiltinRows(),
                                     nameTagBuiltinRows(), boundsBuiltinRows()});
    return result;
}
