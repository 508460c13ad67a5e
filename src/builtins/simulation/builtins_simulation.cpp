#include "builtins/simulation/builtins_simulation.h"

#include "builtins/simulation/simulation_handlers.h"
#include "player/run_start.h"

bool builtinsSimulationRegister() {
    static bool done = false;
    static bool result = false;
    if (done) return result;
    done = true;
    runStartAddReset(iblissResetSlots);
    result = registerBuiltinRowLists({physics2dBuiltinRows(), iblissBuiltinRows()});
    return result;
}
