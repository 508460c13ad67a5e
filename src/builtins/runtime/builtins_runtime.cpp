/*
 * Collects the row lists of the runtime built-ins and hands them to the built-in table in four
 * groups, the last through the call for main-thread rows. It then adds the callbacks that clear
 * run-bound state, such as message boxes, script lists, buffer pointers and text parameters, at
 * run start and, for buffer pointers, at teardown too. A hook for the script host resets the
 * on-screen text states. The work happens on the first call alone, and its outcome is kept for
 * later callers.
 */
#include "builtins/runtime/builtins_runtime.h"

#include "builtins/runtime/gui/gui_row_lookups.h"
#include "builtins/runtime/memory/list_array_builtins.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/shared_text_storage.h"
#include "builtins/runtime/sound/sound_builtins.h"
#include "gui/fonts/text_params.h"
#include "host/main_program.h"
#include "player/run/run_start.h"
#include "host/builtin_table.h"
#include "script/script_records.h"

#include <cstdint>

#include <cstdio>
#include <cstring>

bool builtinsRuntimeRegister() {
    static bool done = false;
    static bool result = false;
    if (done) return result;
    // Set before any work, so a nested call would not register again; it would get false, since
    // the result is not yet known.
    done = true;
    const bool ok = registerBuiltinRowLists({runBuiltinRows(), timeBuiltinRows(), inputBuiltinRows(),
                                             logBuiltinRows(), codeBuiltinRows(), threadBuiltinRows(),
                                             stringBuiltinRows(), textExtractBuiltinRows(), dictionaryBuiltinRows(),
                                             scanFormatBuiltinRows(), listArrayBuiltinRows(), platformBuiltinRows(), settingsBuiltinRows(), programBuiltinRows(), methodBuiltinRows(), scriptTextBuiltinRows(), ruleLineBuiltinRows(),
                                             scalarMathsBuiltinRows(), randomBuiltinRows(), vectorBuiltinRows(),
                                             matrixBuiltinRows(), quaternionBuiltinRows(), associationBuiltinRows(),
                                             selectedObjectBuiltinRows(), variableQueryBuiltinRows(), memoryBuiltinRows(),
                                             objectBufferBuiltinRows(), projectionBuiltinRows(), intersectionBuiltinRows(),
                                             longerDirectionBuiltinRows(), pointSetBuiltinRows(),
                                             fileBuiltinRows(), machineStateBuiltinRows(), pathBuiltinRows(), folderBuiltinRows(),
                                             compressBuiltinRows(),
                                             packHeaderBuiltinRows(), cloneFileBuiltinRows(), listFileBuiltinRows(),
                                             imageSaveBuiltinRows(),
                                             fontBuiltinRows(), textDrawBuiltinRows(), textParamBuiltinRows(),
                                             textAnimBuiltinRows(), consoleBuiltinRows(), interfaceBuiltinRows()});
    // Each group keeps its own flag instead of being chained with &&, so a failure in one group
    // does not stop the next from being registered.
    const bool netOk = registerBuiltinRowLists({netBuiltinRows(), webBuiltinRows()});
    const bool soundOk = registerBuiltinRowLists({soundBuiltinRows(), musicBuiltinRows(), synchroBuiltinRows(),
                                                  waveMemoryBuiltinRows()});
    // The toolkit's records are made, freed and drawn by the main thread only.
    const bool guiOk = registerMainThreadRowLists({dialogBuiltinRows(), messageBoxBuiltinRows(), windowingBuiltinRows(),
                                                menuBuiltinRows(), toolbarBuiltinRows(), widgetContentBuiltinRows(),
                                                fileSelectorBuiltinRows()});
    // These additions sit behind the `done` check, so repeated calls of this function do not add
    // the same callbacks twice.
    runStartAddReset(messageBoxRunStart);
    runStartAddReset(synchroRunStartReset);
    runStartAddReset(scriptListArraysRelease);
    runStartAddReset(bufferPointerTableResetMain);
    // The same reset serves both ends of a run: the table is cleared at teardown as well as before
    // the next start.
    runTeardownAddRelease(bufferPointerTableResetMain);
    // Text parameters point into the program's own texts: none outlives it.
    runStartAddReset([] { textParamReset(textParams); });
    runStartAddReset(animTextDefaultsReset);
    scriptHostHooks.resetScreenTextStates = [] {
        animSlotsProgramCompiled();
        textParamReset(textParams);
    };
    // One failed group makes the answer false, yet the callbacks and the hook above are installed
    // by then and nothing is rolled back. With `soundOk` false and the other three true, this call
    // and later ones return false.
    result = ok && soundOk && netOk && guiOk;
    return result;
}
