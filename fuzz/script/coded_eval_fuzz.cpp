// Coded expression text straight into the coded-text evaluators, the coded-reference stores and
// the executor's member-call lines: each line of the input is one coded text, read against a small
// program with scalars, arrays, a text, struct values and constant rows.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/run/coded_eval.h"
#include "script/run/executor.h"
#include "script/run/stores.h"
#include "script/run/tree_eval.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// Fills one variable with zeroed storage that suits its kind; scalar kinds get no buffer here. For
// arrays, `count` is a number of four-byte cells and for text a number of bytes, while a struct
// ignores the `count` passed in and works it out from `elements` and `bytes`.
void variable(ScriptVariable* v, int32_t kind, int32_t count, int32_t structType, int32_t elements, int32_t bytes)
{
    v->kind = kind;
    v->count = count;
    v->count2 = 1;
    if (kind == VAR_TEXT) {
        v->text = static_cast<char*>(std::calloc(static_cast<size_t>(count), 1));
    } else if (kind == VAR_STRUCT) {
        v->structType = structType;
        v->elements = elements;
        // A struct's count is its whole size in bytes: 2 elements of 12 bytes give 24, hence the
        // element size of 1 in the allocation below.
        v->count = bytes * elements;
        v->intData = static_cast<int32_t*>(std::calloc(static_cast<size_t>(v->count), 1));
        v->floatData = reinterpret_cast<float*>(v->intData);
    } else if (kind == VAR_INT_ARRAY || kind == VAR_FLOAT_ARRAY) {
        v->intData = static_cast<int32_t*>(std::calloc(static_cast<size_t>(count), 4));
        // Both pointers view one allocation, so a float store shows through the integer view as
        // its bit pattern.
        v->floatData = reinterpret_cast<float*>(v->intData);
    }
}

float scale = 0.5f;
int32_t table[4] = {1, 2, 3, 4};
// The tables are handed over without a length; the BUILTIN_END row here and the -1 row in `hosts`
// close them.
BuiltinRow rows[] = {
    {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FLOAT, "S", nullptr, &scale, nullptr, nullptr, nullptr},
    {BUILTIN_INT_ARRAY, "T", table, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};
HostValueRow hosts[] = {{1, "h"}, {2, "k"}, {-1, nullptr}};
int32_t hostCells[2];

CompiledFunction* makeProgram()
{
    ScriptProgram* p = createScriptProgram(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram))));
    CompiledFunction* f = appendScriptFunction(p, "f");
    f->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
    // Every slot is initialised, not only the seven filled below, so a reference to a later local
    // meets a defined variable.
    for (int32_t i = 0; i < SCRIPT_VARIABLE_LIMIT; ++i) {
        initScriptVariable(&f->locals[i]);
    }
    variable(&f->locals[0], VAR_INT, -1, -1, 0, 0);
    variable(&f->locals[1], VAR_FLOAT, -1, -1, 0, 0);
    variable(&f->locals[2], VAR_INT_ARRAY, 3, -1, 0, 0);
    variable(&f->locals[3], VAR_TEXT, 8, -1, 0, 0);
    variable(&f->locals[4], VAR_STRUCT, 0, 0, 2, 12);
    variable(&f->locals[5], VAR_STRUCT, 0, 1, 1, 64);
    variable(&f->locals[6], VAR_FLOAT_ARRAY, 4, -1, 0, 0);
    f->localCount = 7;
    f->params[0].kind = VAR_INT;
    f->paramCount = 1;
    bindFunctionsToProgram(p, rows, hosts, p->functions);
    // Entry 0 of the function table is this same function.
    p->functionIndex[0] = f;
    f->functionTable = p->functionIndex;
    f->structTypes = p->structTypes;
    f->structTypeCount = &p->structTypeCount;
    f->program = p;
    // Integer and float host values share the same two cells, matching the count of 2.
    f->hostInts = hostCells;
    f->hostFloats = reinterpret_cast<float*>(hostCells);
    f->hostValueCount = 2;
    f->lines = new SourceLine[1]{};
    f->lineCount = 1;
    f->lines[0].type = TYPE_ACTION;
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first call and kept for the process, so values stored by one line remain for
    // later lines and inputs.
    static CompiledFunction* f = makeProgram();
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    // With `<=`, empty input still gives one empty line, and "a\n" gives "a" and then an empty
    // line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        // Advanced before the length test, so skipping a long line cannot loop forever.
        start = end + 1;
        if (line.size() > 4096) {
            continue;
        }
        const char* coded = line.c_str();
        // Stops at an embedded NUL, so the length may be shorter than the line.
        const auto length = static_cast<int32_t>(std::strlen(coded));
        evalCodedText(f, coded, 0, length);
        evalCodedTextFloat(f, coded, 0, length);
        float values[8];
        evalCodedArgumentsFloat(f, coded, 0, length, values, 8);
        storeFloatToCodedRef(f, coded, 1.5f);
        storeIntToCodedRef(f, coded, 300);
        const float words[16] = {};
        copyWordsToCodedRef(f, coded, words, 3);
        textOfCodedRef(f, coded);
        // The same text as a member-call line of the function.
        f->lines[0].expression = const_cast<char*>(coded);
        runScriptFunction(f, nullptr, nullptr);
        // The pointer borrows this iteration's string; clearing it keeps the long-lived function
        // from holding freed text.
        f->lines[0].expression = nullptr;
    }
    return 0;
}
