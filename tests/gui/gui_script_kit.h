#pragma once

// A script program for the GUI pass tests, compiled against the built-in table with two rows of the
// tests' own: guiLog(v) appends v to a log, guiAct(v) runs the test's action v (free a dialog, a
// menu, add a binding...). Functions are looked up by name.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "foundation/abi.h"
#include "host/builtin_table.h"
#include "script/compile/compile_errors.h"
#include "script/compile/name_lookups.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

inline std::vector<int32_t> guiScriptLog;
inline std::function<void(int32_t)> guiScriptAction;

inline int32_t YUB_MSABI guiLogRow(ScriptVariable* args, int32_t*, const char*) {
    guiScriptLog.push_back(args[0].intValue);
    return 0;
}

inline int32_t YUB_MSABI guiActRow(ScriptVariable* args, int32_t*, const char*) {
    if (guiScriptAction) guiScriptAction(args[0].intValue);
    return 0;
}

class GuiScript {
public:
    // Compiles the functions with empty OPEN, LOOP and CLOSE; false (with the errors reported) on errors.
    bool compile(const std::string& functions) {
        static const BuiltinRow rows[] = {
            {BUILTIN_FUNCTION, "int guiLog(int v)", nullptr, nullptr, guiLogRow, nullptr, nullptr},
            {BUILTIN_FUNCTION, "int guiAct(int v)", nullptr, nullptr, guiActRow, nullptr, nullptr},
        };
        static std::vector<BuiltinRow> table = builtinTableWithRows(rows, std::size(rows));
        const std::string text =
            "{\n" + functions + "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n\n}\n";
        setCompileErrorMode(COMPILE_ERRORS_LISTED);
        clearCompileErrors();
        setCompileErrorFunction(nullptr);
        SourceStream stream{};
        sourceStreamFromText(&stream, text.c_str());
        program = createScriptProgram(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram))));
        compileTopLevel(program, &stream);
        releaseSourceStream(&stream);
        if (compileErrorList().messages.empty())
            compileScriptUnit(program, table.data(), const_cast<HostValueRow*>(mainHostValueTable));
        const std::vector<std::string> errors = compileErrorList().messages;
        clearCompileErrors();
        EXPECT_TRUE(errors.empty()) << errors[0];
        return errors.empty();
    }
    CompiledFunction* function(const char* name) const {
        CompiledFunction* f = functionTableEntry(program->openFn, findFunctionIndex(program->openFn, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    ~GuiScript() {
        guiScriptLog.clear();
        guiScriptAction = nullptr;
        if (program == nullptr) return;
        clearScriptProgram(program);
        destroyScriptProgram(program);
        ::operator delete(program);
    }

    ScriptProgram* program = nullptr;
};
