/*
 * Gathers compile errors in a list kept per thread. Callers set the mode, function name and line
 * as they go; the report functions put these into a text, normalise it and append it, but only in
 * the listed mode. appendCompileError itself does not look at the mode.
 */
#include "script/compile/compile_errors.h"

#include <cstdio>
#include <cstring>

#include "script/compile/text_scanners.h"

namespace {

struct CompileErrorState {
    int32_t mode = COMPILE_ERRORS_DROPPED;
    int32_t line = 0;
    bool hasFunction = false;
    std::string function;
    CompileErrorList list;
};

// Each thread has its own mode, position and list, so a mode set on one thread has no effect on
// another.
CompileErrorState& state()
{
    thread_local CompileErrorState perThread;
    return perThread;
}

void appendFormatted(char* text)
{
    srcNormalise(nullptr, text);
    appendCompileError(text);
}

}  // namespace

// Resets the line but keeps the function name and the messages already gathered.
void setCompileErrorMode(int32_t mode)
{
    state().mode = mode;
    state().line = 0;
}

int32_t compileErrorMode()
{
    return state().mode;
}

void setCompileErrorFunction(const char* name)
{
    // The flag keeps null apart from an empty name: null drops the "In function" part, an empty
    // name keeps it.
    state().hasFunction = name != nullptr;
    state().function = name != nullptr ? name : "";
}

void setCompileErrorLine(int32_t line)
{
    state().line = line;
}

int32_t compileErrorLine()
{
    return state().line;
}

CompileErrorList& compileErrorList()
{
    return state().list;
}

void startCompileLog(const char*)
{
    if (state().mode == COMPILE_ERRORS_LISTED) {
        clearCompileErrors();
    }
}

void clearCompileErrors()
{
    state().list.messages.clear();
    // Any change to the list sets the cursor back to -1.
    state().list.cursor = -1;
}

void appendCompileError(const char* message)
{
    std::string text(message != nullptr ? message : "");
    // Longer messages are cut to one byte less than the limit, leaving room for a terminator.
    if (text.size() > COMPILE_ERROR_TEXT_SIZE - 1) {
        text.resize(COMPILE_ERROR_TEXT_SIZE - 1);
    }
    state().list.messages.push_back(std::move(text));
    state().list.cursor = -1;
}

void reportCompileError(const char* message, const char* text)
{
    CompileErrorState& s = state();
    if (s.mode != COMPILE_ERRORS_LISTED) {
        return;
    }
    char formatted[COMPILE_ERROR_TEXT_SIZE];
    if (s.hasFunction) {
        std::snprintf(formatted, sizeof formatted, "In line %d, In function %s, \"%s\" -> [%s]", s.line - 1,
                      s.function.c_str(), text != nullptr ? text : "", message != nullptr ? message : "");
    } else {
        std::snprintf(formatted, sizeof formatted, "In line %d, \"%s\" -> [%s]", s.line - 1, text != nullptr ? text : "",
                      message != nullptr ? message : "");
    }
    appendFormatted(formatted);
}

// Leaves out the function name and returns the current mode, whether or not a message was added.
int32_t reportLineError(const char* message, const char* text)
{
    CompileErrorState& s = state();
    if (s.mode == COMPILE_ERRORS_LISTED) {
        char formatted[COMPILE_ERROR_TEXT_SIZE];
        std::snprintf(formatted, sizeof formatted, "In line %d, \"%s\" -> [%s]", s.line - 1, text != nullptr ? text : "",
                      message != nullptr ? message : "");
        appendFormatted(formatted);
    }
    return s.mode;
}

void reportProgramError(const char* message)
{
    if (state().mode != COMPILE_ERRORS_LISTED) {
        return;
    }
    char formatted[COMPILE_ERROR_TEXT_SIZE];
    std::snprintf(formatted, sizeof formatted, "In line 0, %s -> [%s]", "", message != nullptr ? message : "");
    appendFormatted(formatted);
}
