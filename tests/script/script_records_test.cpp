/*
 * Checks who owns what in variable, function and program records, and what resetting and releasing
 * them does. Helpers fill records with heap blocks behind their owning pointers, so that a leak or
 * a double release shows up under a memory checker. The tests then append, bind, reset, remove and
 * release in the order a program would. Shared pointers are the main risk: scratch buffers,
 * borrowed texts, recursion copies and parameter names all point into memory that another record
 * owns.
 */
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "program_fixture.h"
#include "script/expressions/expr_node.h"
#include "script/script_program.h"

namespace {

// The copy comes from malloc, so whoever owns it must release it with free, not delete.
char* recordsHeapText(const char* text)
{
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// Fills the n x m elements with 1, 2, 3 and so on, so that a reset to zero is visible in each one;
// a 3 x 2 array holds 1 to 6. An earlier value of the record is overwritten, not released.
void makeIntArray(ScriptVariable* v, const char* name, int32_t n, int32_t m)
{
    initScriptVariable(v);
    v->kind = VAR_INT_ARRAY;
    v->name = recordsHeapText(name);
    v->count = n;
    v->count2 = m;
    v->intData = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * static_cast<size_t>(n * m)));
    for (int32_t i = 0; i < n * m; ++i) {
        v->intData[i] = i + 1;
    }
}

// Gives a function locals, lines with trees and texts, and the code-generation scratch, so that
// releasing it exercises every owned pointer.
void fillFunction(CompiledFunction* f)
{
    f->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
    for (int32_t i = 0; i < SCRIPT_VARIABLE_LIMIT; ++i) {
        initScriptVariable(&f->locals[i]);
    }
    makeIntArray(&f->locals[0], "arr", 3, 2);
    f->locals[1].kind = VAR_TEXT;
    f->locals[1].name = recordsHeapText("s");
    f->locals[1].count = 8;
    f->locals[1].text = static_cast<char*>(std::calloc(8, 1));
    // Must match the records filled above: resets and the recursion arrays are sized by it.
    f->localCount = 2;
    f->lines = new SourceLine[2]{};
    f->lineCount = 2;
    f->lines[0].operand = recordsHeapText("x");
    f->lines[0].expression = recordsHeapText("=1");
    f->lines[1].value = recordsHeapText("2");
    f->lines[1].extra = recordsHeapText("i<3");
    // Uses each kind of link a node has, left, right, next and second index, plus a text and
    // argument records, so that releasing the tree has to follow them all.
    ExprNode* root = createExprNode();
    root->left = createExprNode();
    root->right = createExprNode();
    root->next = createExprNode();
    root->secondIndex = createExprNode();
    root->text = recordsHeapText("T");
    root->argRecords = new ScriptVariable[SCRIPT_PARAM_COUNT];
    for (int32_t i = 0; i < SCRIPT_PARAM_COUNT; ++i) {
        initScriptVariable(&root->argRecords[i]);
    }
    f->lines[0].tree = root;
    f->lines[1].tree3 = createExprNode();
    f->paramData = recordsHeapText("a");
    f->params[0].kind = VAR_INT;
    // Points into paramData and is no block of its own, so releasing the parameters must not free
    // the name separately.
    f->params[0].name = f->paramData;
    f->paramCount = 1;
    f->conditionTemps = static_cast<uint8_t*>(std::calloc(FUNCTION_CONDITION_TEMPS, 1));
    f->intTemps = static_cast<int32_t*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(int32_t)));
    f->floatTemps = static_cast<float*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(float)));
    f->spareTemps = static_cast<uint8_t*>(std::calloc(FUNCTION_SPARE_TEMPS, 1));
}

// Numbers the chained functions from 0 in chain order and gives each one the shared table. The
// numbers are what compiled calls use, so this runs after the chain is complete.
void indexChain(ScriptProgram* p)
{
    int32_t i = 0;
    for (CompiledFunction* f = p->functions; f != nullptr; f = f->next) {
        p->functionIndex[i++] = f;
        f->functionTable = p->functionIndex;
    }
    p->functionIndexCount = i;
}

}  // namespace

TEST(ScriptRecords, FreshFunctionAndParameterRecords)
{
    auto* f = new CompiledFunction;
    createCompiledFunction(f);
    EXPECT_EQ(f->scratch.scratchOwnership, SCRATCH_NONE);
    EXPECT_EQ(f->scratch.angleFactor, 1.0f);
    EXPECT_EQ(f->fastMode, 1);
    EXPECT_EQ(f->callLimit, 1);
    EXPECT_EQ(f->lines, nullptr);
    EXPECT_EQ(f->localCount, 0);
    // -1 stands for no count and no struct type, and ownsData starts at 1: a record owns its data
    // unless something says otherwise.
    for (const ScriptVariable& p : f->params) {
        EXPECT_EQ(p.kind, 0);
        EXPECT_EQ(p.structType, -1);
        EXPECT_EQ(p.count, -1);
        EXPECT_EQ(p.ownsData, 1);
        EXPECT_EQ(p.name, nullptr);
    }
    // A plain delete is enough, as nothing has been attached to the record yet.
    delete f;
}

TEST(ScriptRecords, AppendBindAndBorrow)
{
    ProgramHolder holder;
    ScriptProgram* p = holder.program;
    CompiledFunction* a = appendScriptFunction(p, "a");
    CompiledFunction* b = appendScriptFunction(p, "b");
    CompiledFunction* c = appendScriptFunction(p, "c");
    EXPECT_EQ(p->functions, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    // Each function keeps a pointer to the first one, so a change of the head has to reach the
    // whole chain.
    EXPECT_EQ(c->chainHead, a);
    EXPECT_EQ(findLastFunction(p, a), c);
    EXPECT_STREQ(b->name, "b");

    p->globalCount = 3;
    p->hostValueCount = 2;
    // A table with nothing but its end row; only its address matters here.
    BuiltinRow rows[1] = {{BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
    HostValueRow host[1] = {{-1, nullptr}};
    // Binding starts at b and runs to the end of the chain, so a keeps its null tables.
    bindFunctionsToProgram(p, rows, host, b);
    EXPECT_EQ(a->builtinRows, nullptr);
    EXPECT_EQ(b->builtinRows, rows);
    EXPECT_EQ(c->hostTable, host);
    EXPECT_EQ(c->globals, p->globals);
    EXPECT_EQ(c->globalCount, 3);
    EXPECT_EQ(c->hostValueCount, 2);

    borrowScratchBuffers(&a->scratch, &p->scratch);
    EXPECT_EQ(a->scratch.scratchOwnership, SCRATCH_BORROWED);
    // Borrowing copies the buffer pointers, not the buffers; the text count still starts at 0 for
    // the borrower.
    EXPECT_EQ(a->scratch.work1, p->scratch.work1);
    EXPECT_EQ(a->scratch.translateBuffers[15], p->scratch.translateBuffers[15]);
    EXPECT_EQ(a->scratch.scratchTextCount, 0);
    freeProgramScratch(&a->scratch);  // borrowed: nothing freed
    EXPECT_NE(a->scratch.work1, nullptr);
}

TEST(ScriptRecords, ResetLocalsAndGlobalByName)
{
    ProgramHolder holder;
    ScriptProgram* p = holder.program;
    CompiledFunction* f = appendScriptFunction(p, "f");
    fillFunction(f);
    f->locals[2].kind = VAR_INT;
    f->locals[2].intValue = 7;
    // Raised to 3 so that the scalar just set is covered by the reset.
    f->localCount = 3;
    p->openFn = appendScriptFunction(p, "OPEN");
    // Move OPEN out of the chain: entry functions are held apart.
    f->next = nullptr;

    resetFunctionLocals(p);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f->locals[0].intData[i], 0);  // all n x m elements
    }
    EXPECT_EQ(f->locals[2].intValue, 0);

    // An array with initial values is restored from them.
    f->locals[0].hasInit = 1;
    f->locals[0].initData = std::malloc(6 * sizeof(int32_t));
    const int32_t init[6] = {9, 8, 7, 6, 5, 4};
    std::memcpy(f->locals[0].initData, init, sizeof init);
    // Holds the size of the initial data in bytes here, 6 * 4 = 24, not the number of elements.
    f->locals[0].elements = sizeof init;
    resetLocals(f);
    EXPECT_EQ(f->locals[0].intData[5], 4);

    // The same array as a global: only the first dimension is zeroed.
    makeIntArray(&p->globals[0], "g", 3, 2);
    p->globals[1].kind = VAR_TEXT;
    p->globals[1].name = recordsHeapText("t");
    p->globals[1].text = recordsHeapText("abc");  // count -1: text owned elsewhere
    char* borrowed = p->globals[1].text;
    p->globals[2].kind = VAR_TEXT;
    p->globals[2].name = recordsHeapText("n");
    p->globals[3].kind = VAR_INT;
    p->globals[3].name = recordsHeapText("i");
    p->globals[3].intValue = 5;
    p->globals[3].intInit = 2;
    p->globalCount = 4;
    resetGlobalByName(p, "g");
    EXPECT_EQ(p->globals[0].intData[2], 0);
    // Only count = 3 elements are zeroed, so of the values 1 to 6 the fourth keeps its 4.
    // Resetting locals, above, clears count times count2.
    EXPECT_EQ(p->globals[0].intData[3], 4);
    resetGlobalByName(p, "t");
    // Without a count the text's own length decides: the three letters become zero and the
    // terminator stays, which makes four zero bytes.
    EXPECT_EQ(std::memcmp(borrowed, "\0\0\0", 4), 0);
    resetGlobalByName(p, "n");  // null text: left alone
    resetGlobalByName(p, "i");
    // A scalar goes back to its initial value, not to 0.
    EXPECT_EQ(p->globals[3].intValue, 2);
    resetGlobalByName(p, "missing");
    // Takes the text away from the global before freeing it, since the holder clears the program
    // afterwards and must not meet a dangling pointer.
    p->globals[1].text = nullptr;
    std::free(borrowed);

    // OPEN is held in openFn, apart from the chain, so it has a reset of its own.
    p->openFn->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
    initScriptVariable(&p->openFn->locals[0]);
    p->openFn->locals[0].kind = VAR_FLOAT;
    p->openFn->locals[0].floatValue = 3.0f;
    p->openFn->localCount = 1;
    resetEntryFunctionLocals(p);
    EXPECT_EQ(p->openFn->locals[0].floatValue, 0.0f);
}

// Releasing leaves null pointers and a count of -1 behind, which is what makes a second release
// harmless.
TEST(ScriptRecords, ReleaseVariableAndRecursionCopy)
{
    ScriptVariable v;
    makeIntArray(&v, "v", 2, 1);
    v.initData = std::malloc(8);
    releaseScriptVariable(&v);
    EXPECT_EQ(v.intData, nullptr);
    EXPECT_EQ(v.name, nullptr);
    EXPECT_EQ(v.initData, nullptr);
    EXPECT_EQ(v.count, -1);
    releaseScriptVariable(&v);  // a second release frees nothing twice

    // A struct value: floatData is the same buffer as intData and is freed once.
    ScriptVariable s;
    initScriptVariable(&s);
    s.kind = VAR_STRUCT;
    s.intData = static_cast<int32_t*>(std::malloc(12));
    s.floatData = reinterpret_cast<float*>(s.intData);
    releaseScriptVariable(&s);

    // A recursion copy shares name and initial data with its variable.
    ScriptVariable original;
    makeIntArray(&original, "r", 2, 1);
    // Copies the record with its pointers; only the data block allocated next belongs to the copy.
    ScriptVariable copy = original;
    copy.intData = static_cast<int32_t*>(std::malloc(8));
    releaseRecursionCopy(&copy);
    // The copy's name pointer is dropped without being freed, so the original can still be read
    // and then released.
    EXPECT_EQ(copy.name, nullptr);
    EXPECT_STREQ(original.name, "r");
    releaseScriptVariable(&original);
}

// A text borrowing another variable's block leaves it to its owner: the owner frees it once.
TEST(ScriptRecords, ReleaseKeepsBorrowedText)
{
    ScriptVariable owner;
    initScriptVariable(&owner);
    owner.kind = VAR_TEXT;
    owner.text = static_cast<char*>(std::calloc(16, 1));
    owner.count = 16;
    // Both records now hold the same text pointer; the flag set on the next line is what keeps the
    // borrower from freeing it.
    ScriptVariable borrower = owner;
    borrower.textBorrow = TEXT_BORROWED;
    char* block = owner.text;
    releaseScriptVariable(&borrower);
    EXPECT_EQ(borrower.text, nullptr);
    // The flag falls back to own, so the emptied record can take a text of its own later.
    EXPECT_EQ(borrower.textBorrow, TEXT_OWN);
    block[15] = 'x';  // still the owner's (ASan reports a use after free here otherwise)
    releaseScriptVariable(&owner);
}

// Compiled calls refer to functions by number, so removal empties the slot and never moves later
// entries down.
TEST(ScriptRecords, RemoveFunctionKeepsIndicesOfOthers)
{
    ProgramHolder holder;
    ScriptProgram* p = holder.program;
    CompiledFunction* a = appendScriptFunction(p, "a");
    CompiledFunction* b = appendScriptFunction(p, "b");
    CompiledFunction* c = appendScriptFunction(p, "c");
    fillFunction(a);
    fillFunction(b);
    indexChain(p);

    removeScriptFunction(p, "a");
    EXPECT_EQ(p->functions, b);
    // With the first function gone, the remaining ones must point to the new head.
    EXPECT_EQ(b->chainHead, b);
    EXPECT_EQ(c->chainHead, b);
    // Compiled calls name b as 1 and c as 2; they still do.
    EXPECT_EQ(p->functionIndex[0], nullptr);
    EXPECT_EQ(p->functionIndex[1], b);
    EXPECT_EQ(p->functionIndex[2], c);

    // Removing the last function cuts the link before it; the head does not change.
    removeScriptFunction(p, "c");
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(p->functionIndex[2], nullptr);
    removeScriptFunction(p, "missing");
    EXPECT_EQ(p->functionIndex[1], b);

    // A built-in stand-in is never removed by name.
    CompiledFunction* builtin = appendScriptFunction(p, "abs");
    // A native mode marks the function as built in, and that alone protects it from removal by
    // name.
    builtin->nativeMode = NATIVE_INT;
    removeScriptFunction(p, "abs");
    EXPECT_EQ(b->next, builtin);
}

TEST(ScriptRecords, RecursiveFunctionReleasesCopies)
{
    ProgramHolder holder;
    ScriptProgram* p = holder.program;
    CompiledFunction* f = appendScriptFunction(p, "f");
    fillFunction(f);
    f->recursive = 1;
    // One set of local copies for each recursion depth, laid out as one array of depth limit times
    // local count.
    f->recursionLocals = new ScriptVariable[SCRIPT_RECURSION_LIMIT * f->localCount];
    for (int32_t i = 0; i < SCRIPT_RECURSION_LIMIT * f->localCount; ++i) {
        initScriptVariable(&f->recursionLocals[i]);
        // Clears ownership everywhere first; just the first copy gets a block of its own below, so
        // only that one may free its data.
        f->recursionLocals[i].ownsData = 0;
    }
    f->recursionLocals[0].ownsData = 1;
    f->recursionLocals[0].intData = static_cast<int32_t*>(std::malloc(24));
    f->recursionParams = new ScriptVariable[SCRIPT_RECURSION_LIMIT];
    // Trees go first, while the lines that hold them still exist; the next step drops the lines
    // array.
    releaseFunctionTrees(f);
    EXPECT_EQ(f->lines[0].tree, nullptr);
    releaseFunctionCode(f);
    // The recursive mark goes too, as the copies it stands for no longer exist.
    EXPECT_EQ(f->recursive, 0);
    EXPECT_EQ(f->recursionLocals, nullptr);
    EXPECT_EQ(f->lines, nullptr);
    EXPECT_EQ(f->name, nullptr);
    EXPECT_EQ(f->intTemps, nullptr);
}
