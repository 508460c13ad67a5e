/*
 * Registers the modelling script builtins in one call, joining the row lists of forms, extrusion
 * and surfaces with two clipboard functions that forward to a replaceable hook.
 */
#include "builtins/modelling/builtins_modelling.h"

#include "builtins/modelling/forms_state.h"
#include "builtins/modelling/surface_builtins.h"

#include "host/builtin_registration.h"
#include "script/script_records.h"

#include <iterator>

// While this is null, both clipboard builtins do nothing and still return 0.
MeshCopyToClipboardFn meshCopyToClipboard = nullptr;

namespace {

// Kind is fixed per row because the builtin signature has no place for it: 1 for added objects, 0
// for world objects.
template <int32_t Kind>
int32_t YUB_MSABI copyToClipboard(ScriptVariable* a, int32_t*, const char*) {
    if (meshCopyToClipboard != nullptr) meshCopyToClipboard(Kind, a[0].intValue);
    return 0;
}

const BuiltinIntRow builtinsModellingIntRows[] = {
    {"int addedCopyToClipboard(int wo)", copyToClipboard<1>},
    {"int worldCopyToClipboard(int wo)", copyToClipboard<0>},
};

}  // namespace

bool builtinsModellingRegister() {
    static bool done = false;
    static bool result = false;
    if (done) return result;
    // Set before registering, so a failed first call is not retried and later calls repeat its
    // result.
    done = true;
    // Surfaces become added objects: the main thread's only.
    const bool surfaces = registerMainThreadRowLists({surfaceBuiltinRows()});
    result = registerBuiltinRowLists({{builtinsModellingIntRows, int32_t(std::size(builtinsModellingIntRows)), nullptr, 0}, formsStateRows(),
                                     formsEditingRows(), formsDrawingRows(), formsExtrusionRows()}) &&
             surfaces;
    return result;
}
