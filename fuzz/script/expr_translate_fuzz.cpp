// Script expressions through translation, tree building and evaluation: each line of the input is
// pre-processed and translated as an expression, a condition and a member call against a small
// program, and its coded results (and the raw line read as coded text) are built into trees,
// prepared and evaluated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/compile/compile_errors.h"
#include "script/compile/source_stream.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_translate.h"
#include "script/expressions/expr_tree.h"
#include "script/expressions/member_calls.h"
#include "script/run/condition_eval.h"
#include "script/run/tree_eval.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// The copy takes strlen + 1 bytes, so the terminator fits. It belongs to the record that stores
// it, which is why even literal names are copied.
char* heapText(const char* text)
{
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// Fills a record that initScriptVariable has already reset, since only the fields its kind needs
// are written here. Scalars pass a count of -1 and get no storage.
void variable(ScriptVariable* v, const char* name, int32_t kind, int32_t count, int32_t count2, int32_t structType,
              int32_t elements, int32_t structBytes)
{
    v->kind = kind;
    v->name = heapText(name);
    v->count = count;
    v->count2 = count2;
    if (kind == VAR_TEXT) {
        // Zero-filled, so the text starts empty: "s" with a count of 8 holds up to 7 characters
        // and the terminator.
        v->text = static_cast<char*>(std::calloc(static_cast<size_t>(count), 1));
    } else if (kind == VAR_STRUCT) {
        v->structType = structType;
        v->elements = elements;
        // For a struct, count becomes the size in bytes and replaces the argument stored above:
        // "v" has 2 elements of 12 bytes, so 24. The allocation below relies on it.
        v->count = structBytes * elements;
        v->intData = static_cast<int32_t*>(std::calloc(static_cast<size_t>(v->count), 1));
        // Both pointers name one block, so a value stored through either view changes the other,
        // and the block may be freed only once.
        v->floatData = reinterpret_cast<float*>(v->intData);
    } else if (kind == VAR_INT_ARRAY || kind == VAR_FLOAT_ARRAY) {
        // count2 has to be at least 1 for there to be any storage, so the one-dimensional "g"
        // passes 1 (4 * 1 * 4 = 16 bytes), while "a" gets 3 * 2 * 4 = 24.
        v->intData = static_cast<int32_t*>(std::calloc(static_cast<size_t>(count * count2), 4));
        v->floatData = reinterpret_cast<float*>(v->intData);
    }
}

float pi = 3.14159265f;
int32_t table[4] = {1, 2, 3, 4};
BuiltinRow rows[] = {
    {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FLOAT, "PI", nullptr, &pi, nullptr, nullptr, nullptr},
    {BUILTIN_INT_ARRAY, "TABLE", table, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Builds the program that the expressions are translated against and returns its function "f",
// whose locals, parameter and tables name resolution works from. The functions are appended first,
// because the binding and the index loop below walk the finished list.
CompiledFunction* makeProgram()
{
    ScriptProgram* p = createScriptProgram(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram))));
    CompiledFunction* f = appendScriptFunction(p, "f");
    CompiledFunction* add = appendScriptFunction(p, "add");
    add->nativeMode = NATIVE_INT;
    add->paramCount = 2;
    add->params[0].kind = VAR_INT;
    add->params[1].kind = VAR_TEXT;
    CompiledFunction* many = appendScriptFunction(p, "many");
    many->nativeMode = NATIVE_FLOAT;
    many->variadic = 1;
    // The whole array is allocated and reset, although just the first eight records are given
    // names.
    f->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
    for (int32_t i = 0; i < SCRIPT_VARIABLE_LIMIT; ++i) {
        initScriptVariable(&f->locals[i]);
    }
    variable(&f->locals[0], "x", VAR_INT, -1, 0, -1, 0, 0);
    variable(&f->locals[1], "y", VAR_FLOAT, -1, 0, -1, 0, 0);
    variable(&f->locals[2], "a", VAR_INT_ARRAY, 3, 2, -1, 0, 0);
    variable(&f->locals[3], "s", VAR_TEXT, 8, 0, -1, 0, 0);
    variable(&f->locals[4], "v", VAR_STRUCT, 0, 0, 0, 2, 12);
    variable(&f->locals[5], "m", VAR_STRUCT, 0, 0, 1, 1, 64);
    variable(&f->locals[6], "q", VAR_STRUCT, 0, 0, 3, 1, 16);
    variable(&f->locals[7], "p", VAR_STRUCT, 0, 0, 2, 1, 8);
    // Has to match the records filled above, indices 0 to 7; a new local needs both its own line
    // and a higher count.
    f->localCount = 8;
    variable(&p->globals[0], "g", VAR_FLOAT_ARRAY, 4, 1, -1, 0, 0);
    p->globalCount = 1;
    f->paramData = heapText("n");
    f->params[0].kind = VAR_INT;
    // The name shares the paramData block instead of having its own copy, so it stays valid only
    // as long as that block.
    f->params[0].name = f->paramData;
    f->paramCount = 1;
    bindFunctionsToProgram(p, rows, nullptr, p->functions);
    int32_t n = 0;
    for (CompiledFunction* fn = p->functions; fn != nullptr; fn = fn->next) {
        p->functionIndex[n++] = fn;
        // Each function gets the address of the shared index, so entries that later rounds add are
        // visible to functions handled earlier.
        fn->functionTable = p->functionIndex;
        fn->structTypes = p->structTypes;
        fn->structTypeCount = &p->structTypeCount;
        fn->program = p;
    }
    borrowScratchBuffers(&f->scratch, &p->scratch);
    return f;
}

// Builds, prepares, evaluates and frees one tree. The flag picks the builder and the evaluators
// together, so a condition tree never reaches the plain evaluators.
void evaluate(CompiledFunction* f, const char* coded, bool condition)
{
    // A translation may give no text, and strlen below needs a real pointer.
    if (coded == nullptr) {
        return;
    }
    const auto length = static_cast<int32_t>(std::strlen(coded));
    ExprNode* tree = condition ? buildConditionTree(f, coded, 0, length) : buildExprTree(f, coded, 0, length);
    prepareExprTree(f, 0, tree);
    if (condition) {
        evalCondition(f, tree);
        quickIntCondition(f, tree);
        quickFloatCondition(f, tree);
    } else {
        evalTreeInt(f, tree);
        evalTreeFloat(f, tree);
    }
    freeExprTree(tree);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built at the first input and kept for the whole process, so later inputs start with the
    // variables as earlier ones left them.
    static CompiledFunction* f = makeProgram();
    const std::string text(reinterpret_cast<const char*>(data), size);
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    startCompileLog("");

    SourceStream stream{};
    // The stream gets no length, so the text ends at the first zero byte: the input a, 0, b is
    // read as "a".
    sourceStreamFromText(&stream, text.c_str());
    char line[SCRIPT_SOURCE_LINE_SIZE + 8];
    while (!sourceStreamAtEnd(&stream)) {
        readCompilerLine(&stream, line);
        // These steps rewrite line in place, so every later call in the round, including those
        // that take it as coded text, sees the result.
        replaceCharLiterals(line, static_cast<int32_t>(sizeof line));
        replaceSizeof(f, line);
        srcStripWhitespace(&f->scratch, line);
        evaluate(f, translateExpression(f, line), false);
        evaluate(f, translateCondition(f, line), true);
        translateMemberCall(f, line);
        usesWholeStruct(f, line);
        usesOtherStruct(f, line);
        // The raw line read as coded text.
        evaluate(f, line, false);
        evaluate(f, line, true);
        int32_t start = 0;
        auto length = static_cast<int32_t>(std::strlen(line));
        stripAllSpanParens(line, &start, &length);
        // Comes last in the round, when none of the line's texts are in use any more.
        freeScratchTexts(&f->scratch);
    }
    releaseSourceStream(&stream);
    clearCompileErrors();
    return 0;
}
