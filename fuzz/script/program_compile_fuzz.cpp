// Whole program texts through the front end: preprocessor lines, struct types, declarations,
// function bodies and completion, then every string function on every source line.
#include <cstdint>
#include <cstring>
#include <string>

#include "script/compile/compile_errors.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"
#include "script/run/string_functions.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// Every include names the same small file, which includes itself again.
bool fuzzIncludeReader(const char*, char* buffer, int32_t capacity)
{
    // Mixes a lone carriage return with newlines as line ends. Each read succeeds with the same
    // text, so nothing here ends the nesting of includes; that is left to the compiler.
    const char* text = "int included;\r#include \"again.h\"\n#define K 3\n";
    // The text has 45 characters, so a capacity of 45 is refused and 46 is the smallest that also
    // holds the terminator.
    if (static_cast<int32_t>(std::strlen(text)) >= capacity) {
        return false;
    }
    std::strcpy(buffer, text);
    return true;
}

// Stands in for each native function: it ignores its arguments and returns 0, so calls to the
// built-ins have no effects.
int32_t YUB_MSABI fuzzHandler(ScriptVariable*, int32_t*, const char*)
{
    return 0;
}

// Value rows run up to the first end row, function rows up to the second; a new row has to go into
// its own part.
BuiltinRow fuzzBuiltins[] = {
    {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_INT, "LIMIT", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int setGravity(float g, vector v, char* t)", nullptr, nullptr, fuzzHandler, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int printAll(...)", nullptr, nullptr, fuzzHandler, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static ScriptProgram* program =
        createScriptProgram(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram))));
    includeReaderHook = fuzzIncludeReader;
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    startCompileLog("");

    SourceStream stream{};
    // The input becomes a braced block: "int x;" turns into "{", "int x;" and "}" on separate
    // lines, so an unfinished last line cannot run into the closing brace. c_str() cuts the input
    // at its first zero byte.
    const std::string wrapped = "{\n" + std::string(text.c_str()) + "\n}\n";
    sourceStreamFromText(&stream, wrapped.c_str());
    compileTopLevel(program, &stream);
    compileScriptUnit(program, fuzzBuiltins, nullptr);
    releaseSourceStream(&stream);

    // Stays null when the compile left no function at all, and the string functions are then
    // skipped.
    CompiledFunction* function = program->loopFn != nullptr ? program->loopFn : program->functions;
    if (function != nullptr) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // The last line may lack a newline: "ab\ncd" gives "ab" from 0 to 2, then "cd" from 3
            // to 5, and start = 6 ends the loop.
            end = end == std::string::npos ? text.size() : end;
            const std::string line = text.substr(start, end - start);
            for (int32_t code = 0; code <= STRFN_STRCPYOFS; ++code) {
                runStringFunction(function, code, line.c_str());
            }
            start = end + 1;
        }
    }
    // Runs after the last use of function, which belongs to the program, and empties the static
    // program for the next input.
    clearScriptProgram(program);
    clearCompileErrors();
    includeReaderHook = nullptr;
    return 0;
}
