/*
 * Hands each line to the optional hook first, then prints it.
 */
#include "host/script_host_log.h"

#include <cstdio>

ScriptHostLogHook scriptHostLogHook = nullptr;

void scriptHostLog(const char* line)
{
    // Null prints as an empty line, since %s needs a string.
    const char* text = line != nullptr ? line : "";
    if (scriptHostLogHook != nullptr) {
        scriptHostLogHook(text);
    }
    std::fprintf(stderr, "%s\n", text);
}
