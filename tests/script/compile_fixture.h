/*
 * Does the whole compile in the constructor of CompiledProgram, so a test builds one object and
 * then reads its results. The constructor works through shared settings (the code generation hook,
 * the error mode, the error list) and copies the messages out before it ends. The free functions
 * wrap a loop body into a full program and turn a compiled function's lines into strings that can
 * be compared whole.
 */
#pragma once

// Compiles a program text the way the script host does ("{" line, text, "}" line) with the error
// list switched on, and gives access to functions, globals, lines and errors.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "script/compile/compile_errors.h"
#include "script/compile/function_body.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"
#include "script/script_records.h"

struct CompiledProgram {
    // Code generation stays off unless asked for: the front-end tests read the raw statement texts.
    explicit CompiledProgram(const std::string& text, BuiltinRow* builtins = nullptr, bool complete = true,
                             bool generate = false)
    {
        const GenerateFunctionCodeHook generator = generateFunctionCodeHook;
        // The hook is shared by the whole process, so it is cleared just for this compile and put
        // back at the end.
        if (!generate) {
            generateFunctionCodeHook = nullptr;
        }
        setCompileErrorMode(COMPILE_ERRORS_LISTED);
        clearCompileErrors();
        setCompileErrorFunction(nullptr);
        SourceStream stream{};
        const std::string wrapped = "{\n" + text + "\n}\n";
        sourceStreamFromText(&stream, wrapped.c_str());
        topOk = compileTopLevel(holder.program, &stream);
        // Without this stage unitOk stays false, which then means "not run" and not "failed". A
        // false topOk does not stop the stage.
        if (complete) {
            unitOk = compileScriptUnit(holder.program, builtins, nullptr);
        }
        releaseSourceStream(&stream);
        // A copy, because the next CompiledProgram clears the shared list.
        errors = compileErrorList().messages;
        setCompileErrorMode(COMPILE_ERRORS_DROPPED);
        generateFunctionCodeHook = generator;
    }

    ScriptProgram* program() const { return holder.program; }

    CompiledFunction* function(const char* name) const
    {
        // The three fixed functions are tried before the list, so they win over a list entry of
        // the same name.
        for (CompiledFunction* f : {program()->openFn, program()->loopFn, program()->closeFn}) {
            if (f != nullptr && std::strcmp(f->name, name) == 0) {
                return f;
            }
        }
        for (CompiledFunction* f = program()->functions; f != nullptr; f = f->next) {
            if (f->name != nullptr && std::strcmp(f->name, name) == 0) {
                return f;
            }
        }
        return nullptr;
    }

    ScriptVariable* global(const char* name) const
    {
        for (int32_t i = 0; i < program()->globalCount; ++i) {
            if (std::strcmp(program()->globals[i].name, name) == 0) {
                return &program()->globals[i];
            }
        }
        return nullptr;
    }

    ProgramHolder holder;
    bool topOk = false;
    bool unitOk = false;
    std::vector<std::string> errors;
};

// A program whose LOOP holds `body`; OPEN and CLOSE are empty.
inline std::string loopProgram(const std::string& body)
{
    return "void OPEN() {}\nvoid CLOSE() {}\nvoid LOOP()\n{\n" + body + "\n}\n";
}

// An empty text stays empty, so it can be told from a missing one.
inline const char* lineText(const char* text)
{
    return text != nullptr ? text : "-";
}

// "CODE operand|expression|value" per line, with "-" for a missing text; FOR adds "|extra".
inline std::vector<std::string> describeLines(const CompiledFunction* f)
{
    std::vector<std::string> out;
    // A null function gives an empty list, so the result of function() can be passed in unchecked.
    for (int32_t i = 0; f != nullptr && i < f->lineCount; ++i) {
        const SourceLine& l = f->lines[i];
        // Adding 5 skips a prefix as long as "TYPE_" in the table's name.
        std::string s = std::string(StatementCodeNames[l.type] + 5) + " " + lineText(l.operand) + "|" +
                        lineText(l.expression) + "|" + lineText(l.value);
        if (l.type == TYPE_FOR) {
            s += std::string("|") + lineText(l.extra);
        }
        out.push_back(s);
    }
    return out;
}

inline std::vector<std::string> codes(const CompiledFunction* f)
{
    std::vector<std::string> out;
    for (int32_t i = 0; f != nullptr && i < f->lineCount; ++i) {
        out.push_back(StatementCodeNames[f->lines[i].type] + 5);
    }
    return out;
}
