// Code that scripts compile while they run: the first line of the input is the parameter list, the
// rest the function body, compiled into a small program with a define, a global and a function.
#include <cstdint>
#include <new>
#include <string>

#include "host/runtime_code.h"
#include "script/compile/compile_errors.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"
#include "script/script_program.h"

namespace {

int32_t YUB_MSABI fuzzHandler(ScriptVariable*, int32_t*, const char*)
{
    return 0;
}

BuiltinRow fuzzBuiltins[] = {
    {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int fn_void()", nullptr, nullptr, fuzzHandler, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int executeCode(...)", nullptr, nullptr, fuzzHandler, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

const char* const PROGRAM = "{\n#define TWICE 2*\nint g;\nchar t[8];\nint f(int a)\n{\nreturn a;\n}\n"
                            "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n}\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string params = lineEnd == std::string::npos ? "" : input.substr(0, lineEnd);
    const std::string code = lineEnd == std::string::npos ? input : input.substr(lineEnd + 1);

    void* storage = ::operator new(sizeof(ScriptProgram));
    ScriptProgram* program = createScriptProgram(static_cast<ScriptProgram*>(storage));
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    clearCompileErrors();
    SourceStream stream{};
    sourceStreamFromText(&stream, PROGRAM);
    compileTopLevel(program, &stream);
    releaseSourceStream(&stream);
    compileScriptUnit(program, fuzzBuiltins, nullptr);
    clearCompileErrors();

    // Twice: the second compile of the same name must leave the program as consistent as the first.
    compileRuntimeFunction(program, "fuzzed", params.c_str(), code.c_str());
    compileRuntimeFunction(program, "fuzzed2", code.c_str(), params.c_str());

    clearScriptProgram(program);
    destroyScriptProgram(program);
    ::operator delete(storage);
    return 0;
}
