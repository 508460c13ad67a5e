// The values lined up for the placeholders of the formatted texts: 32 slots, a 33rd refused. A
// text parameter keeps the caller's own storage, so the list is emptied whenever the program that
// filled it is dropped or started again.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "gui/fonts/text_params.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

int32_t YUB_MSABI setiTextParam(Args a, int32_t*, const char*) { return textParamAddInt(textParams, a[0].intValue); }
int32_t YUB_MSABI setfTextParam(Args a, int32_t*, const char*) { return textParamAddFloat(textParams, a[0].floatValue); }

int32_t YUB_MSABI setsTextParam(Args a, int32_t*, const char*) {
    const RuntimeText text = runtimeText(&a[0]);
    return textParamAddText(textParams, text.readable() ? text.text : nullptr);
}

int32_t YUB_MSABI resetTextParam(Args, int32_t*, const char*) {
    textParamReset(textParams);
    return 0;
}

const RuntimeIntRow textParamIntRows[] = {
    {"int setiTextParam(int n)", setiTextParam},
    {"int setcTextParam(int n)", setiTextParam},
    {"int setfTextParam(float f)", setfTextParam},
    {"int setsTextParam(char *s)", setsTextParam},
    {"int resetTextParam()", resetTextParam},
};

}  // namespace


RuntimeRowList textParamBuiltinRows() { return {textParamIntRows, int32_t(std::size(textParamIntRows)), nullptr, 0}; }
