// Lines for the log file: a text, a number, or a row of eight cells.

#include "builtins/runtime/runtime_handlers.h"

#include "device/device_log.h"
#include "script/script_records.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <iterator>

namespace {

int32_t YUB_MSABI logs(ScriptVariable* args, int32_t*, const char*) {
    const ScriptVariable& arg = args[0];
    if (!arg.text) return 0;
    // A text with a known size is read no further than that, ended or not.
    if (arg.count > 0) {
        devLog(std::string(arg.text, strnlen(arg.text, size_t(arg.count))).c_str());
    } else {
        devLog(arg.text);
    }
    return 0;
}

int32_t YUB_MSABI logi(ScriptVariable* args, int32_t*, const char*) {
    char line[24];
    std::snprintf(line, sizeof(line), "(%d)", args[0].intValue);
    devLog(line);
    return 0;
}

int32_t YUB_MSABI logi8(ScriptVariable* args, int32_t*, const char*) {
    char line[] = "|........|";
    for (int k = 0; k < 8; ++k) {
        if (args[k].intValue == 1) line[k + 1] = 'o';
        else if (args[k].intValue == -1) line[k + 1] = 'x';
    }
    devLog(line);
    return 0;
}

const RuntimeIntRow logIntRows[] = {
    {"int logs(char *str)", logs},
    {"int logi(int n)", logi},
    {"int logi8(int n1,int n2,int n3,int n4,int n5,int n6,int n7,int n8)", logi8},
};

}  // namespace

RuntimeRowList logBuiltinRows() { return {logIntRows, int32_t(std::size(logIntRows)), nullptr, 0}; }
