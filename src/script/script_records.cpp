/*
 * Creates, resets and releases the records a compiled program consists of: variables, functions
 * with their source lines, and expression trees. Functions form a chain that starts at the
 * program, and appending or removing one keeps the chain head stored in the records and the
 * program's end-of-chain hint in step. The resets put values back without giving up storage. The
 * releases follow ownership, so borrowed pointers are only forgotten, and a function's trees go
 * before its code because they are reached through its line array.
 */
#include "script/script_records.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "script/bytecode/call_plan.h"
#include "script/compile/struct_type.h"
#include "script/expressions/expr_node.h"
#include "script/machine/code_memory.h"
#include "script/owned_text.h"
#include "script/run/call_records.h"
#include "script/script_program.h"

void (*destroyBytecodeBlockHook)(BytecodeBlock* block) = nullptr;
// Owned variable texts are released through this pointer, so it has to match the allocator they
// came from; the default suits malloc and calloc blocks.
void (*scriptTextBlockRelease)(char* block) = [](char* block) { std::free(block); };

// Overwrites without freeing, so it is meant for fresh or already released records. The -1 values
// mark "none" where 0 would mean something: struct type 0 is the first predefined type, and a
// negative count makes resetGlobalByName measure a text instead of using a stored size.
void initScriptVariable(ScriptVariable* variable)
{
    std::memset(variable, 0, sizeof(ScriptVariable));
    variable->structType = -1;
    variable->count = -1;
    variable->ownsData = 1;
}

char* functionTextBuffer(char*& slot)
{
    // The buffer is made on first use and kept in the slot. Later calls return it with whatever it
    // then holds; only a new one is zeroed.
    if (slot == nullptr) {
        slot = static_cast<char*>(std::calloc(FUNCTION_LINE_TEXT_SIZE, 1));
        if (slot == nullptr) {
            throw std::bad_alloc();
        }
    }
    return slot;
}

void createCompiledFunction(CompiledFunction* function)
{
    // Clears the whole record bytewise, discarding any pointers in it, so it must not be applied
    // to a function that still owns something. The parts whose starting state is not all zeros
    // follow.
    std::memset(static_cast<void*>(function), 0, sizeof(CompiledFunction));
    initTextScratch(&function->scratch);
    for (ScriptVariable& param : function->params) {
        initScriptVariable(&param);
    }
    function->fastMode = 1;
    function->callLimit = 1;
}

namespace {

void releaseLineCode(SourceLine* line)
{
    // The native code pointers are only forgotten; releaseFunctionCode gives back the function's
    // code block as a whole.
    line->jitCode = nullptr;
    line->jitCode2 = nullptr;
    line->jitCodeSize = 0;
    line->jitCode2Size = 0;
    freeText(line->operand);
    freeText(line->value);
    freeText(line->extra);
    freeText(line->expression);
    // Iterating over the addresses of both fields lets the loop set each one to null after its
    // block is destroyed.
    for (BytecodeBlock** block : {&line->bytecode, &line->bytecode2}) {
        if (*block != nullptr && destroyBytecodeBlockHook != nullptr) {
            destroyBytecodeBlockHook(*block);
        }
        *block = nullptr;
    }
}

// Points every record of the chain at its (possibly new) head.
void setChainHeads(ScriptProgram* program)
{
    for (CompiledFunction* f = program->functions; f != nullptr; f = f->next) {
        f->chainHead = program->functions;
    }
}

}  // namespace

CompiledFunction* appendScriptFunction(ScriptProgram* program, const char* name)
{
    CompiledFunction* function = new CompiledFunction;
    createCompiledFunction(function);
    function->name = copyText(name);
    if (program->functions == nullptr) {
        program->functions = function;
    } else {
        // Starting from the remembered end avoids walking the whole chain on each append. The hint
        // need not be exact: findLastFunction goes on from it to the real end.
        CompiledFunction* hint = program->lastFunction != nullptr ? program->lastFunction : program->functions;
        findLastFunction(program, hint)->next = function;
    }
    program->lastFunction = function;
    // Set after linking, because the first function of a program is its own chain head.
    function->chainHead = program->functions;
    return function;
}

// Any record of the chain will do as the start, and null gives null.
CompiledFunction* findLastFunction(ScriptProgram*, CompiledFunction* function)
{
    if (function == nullptr) {
        return nullptr;
    }
    while (function->next != nullptr) {
        function = function->next;
    }
    return function;
}

void bindFunctionsToProgram(ScriptProgram* program, BuiltinRow* builtinRows, HostValueRow* hostTable,
                            CompiledFunction* first)
{
    // Starts at the given record, so functions added later can be bound without touching earlier
    // ones. The counts are copied, not referenced: if the program's globalCount changes, a
    // function sees it only after another bind.
    for (CompiledFunction* f = first; f != nullptr; f = f->next) {
        f->chainHead = program->functions;
        f->builtinRows = builtinRows;
        f->hostTable = hostTable;
        f->hostValueCount = static_cast<int16_t>(program->hostValueCount);
        f->globals = program->globals;
        f->globalCount = program->globalCount;
    }
}

void freeFunctionScratch(CompiledFunction*) {}

void resetLocals(CompiledFunction* function)
{
    if (function->locals == nullptr) {
        return;
    }
    for (int32_t i = 0; i < function->localCount; ++i) {
        ScriptVariable& v = function->locals[i];
        // A variable with an initialiser gets its array contents copied back here. Other kinds
        // with hasInit set are left as they are, since the continue below skips the clearing.
        if (v.hasInit != 0) {
            if (v.initData != nullptr && v.elements > 0) {
                if (v.kind == VAR_INT_ARRAY && v.intData != nullptr) {
                    // elements is used as a byte count, not a number of cells: three 32-bit
                    // initial values take 12.
                    std::memcpy(v.intData, v.initData, static_cast<size_t>(v.elements));
                } else if (v.kind == VAR_FLOAT_ARRAY && v.floatData != nullptr) {
                    std::memcpy(v.floatData, v.initData, static_cast<size_t>(v.elements));
                }
            }
            continue;
        }
        v.intValue = 0;
        v.floatValue = 0.0f;
        // A 3 by 4 array has 12 cells and so clears 48 bytes. If either dimension is zero or
        // negative the product is 0 and nothing is cleared, which also keeps a count of -1 from
        // turning into a huge size.
        const size_t cells = v.count > 0 && v.count2 > 0 ? static_cast<size_t>(v.count) * static_cast<size_t>(v.count2) : 0;
        if (v.kind == VAR_STRUCT && v.intData != nullptr && v.count > 0) {
            // For a struct, count is already the size in bytes, unlike the cell counts of the
            // arrays.
            std::memset(v.intData, 0, static_cast<size_t>(v.count));
        } else if (v.kind == VAR_INT_ARRAY && v.intData != nullptr) {
            std::memset(v.intData, 0, cells * sizeof(int32_t));
        } else if (v.kind == VAR_FLOAT_ARRAY && v.floatData != nullptr) {
            std::memset(v.floatData, 0, cells * sizeof(float));
        }
    }
}

void resetFunctionLocals(ScriptProgram* program)
{
    // The loop, open and close functions are not in this chain; resetEntryFunctionLocals handles
    // them.
    for (CompiledFunction* f = program->functions; f != nullptr; f = f->next) {
        resetLocals(f);
    }
}

void resetEntryFunctionLocals(ScriptProgram* program)
{
    for (CompiledFunction* f : {program->openFn, program->loopFn, program->closeFn}) {
        if (f != nullptr) {
            resetLocals(f);
        }
    }
}

void resetGlobalByName(ScriptProgram* program, const char* name)
{
    if (program->globals == nullptr || name == nullptr) {
        return;
    }
    // Only the first global with this name is reset, and an unknown name changes nothing. Ints and
    // floats return to their initial values, while texts, arrays and structs are zeroed.
    for (int32_t i = 0; i < program->globalCount && i < SCRIPT_GLOBAL_LIMIT; ++i) {
        ScriptVariable& v = program->globals[i];
        if (v.name == nullptr || std::strcmp(v.name, name) != 0) {
            continue;
        }
        switch (v.kind) {
        case VAR_INT:
            v.intValue = v.intInit;
            break;
        case VAR_FLOAT:
            v.floatValue = v.floatInit;
            break;
        case VAR_TEXT:
            if (v.text != nullptr) {
                // With a stored size of 64 all 64 bytes are cleared, even behind a short text.
                // With a negative count only the current characters are, as the buffer's extent is
                // not known.
                const size_t size = v.count >= 0 ? static_cast<size_t>(v.count) : std::strlen(v.text);
                std::memset(v.text, 0, size);
            }
            break;
        case VAR_INT_ARRAY:
            if (v.intData != nullptr && v.count > 0) {
                std::memset(v.intData, 0, static_cast<size_t>(v.count) * sizeof(int32_t));
            }
            break;
        case VAR_FLOAT_ARRAY:
            if (v.floatData != nullptr && v.count > 0) {
                std::memset(v.floatData, 0, static_cast<size_t>(v.count) * sizeof(float));
            }
            break;
        case VAR_STRUCT:
            if (v.intData != nullptr && v.count > 0) {
                std::memset(v.intData, 0, static_cast<size_t>(v.count));
            }
            break;
        default:
            break;
        }
        return;
    }
}

void releaseScriptVariable(ScriptVariable* v)
{
    if (v->ownsData) {
        // Both pointers may refer to one block, so the addresses are compared to free it once.
        if (v->floatData != nullptr && static_cast<void*>(v->floatData) != static_cast<void*>(v->intData)) {
            std::free(v->floatData);
        }
        std::free(v->intData);
        v->intData = nullptr;
        v->floatData = nullptr;
    }
    // A borrowed text (shared storage, a caller's buffer) belongs to someone else.
    if (v->kind == VAR_TEXT && scriptTextOwned(v)) {
        scriptTextBlockRelease(v->text);
    }
    // Reset only after the ownership test above; doing it earlier would make a borrowed text look
    // like the variable's own.
    v->textBorrow = TEXT_OWN;
    v->count = -1;
    std::free(v->name);
    std::free(v->initData);
    v->elements = 0;
    v->name = nullptr;
    v->initData = nullptr;
    v->text = nullptr;
}

// Releases one variable copy of a recursion level. Unlike releaseScriptVariable it does not free
// name and initData but only drops them, because the copy does not own them.
void releaseRecursionCopy(ScriptVariable* copy)
{
    if (copy->ownsData) {
        if (copy->floatData != nullptr && static_cast<void*>(copy->floatData) != static_cast<void*>(copy->intData)) {
            std::free(copy->floatData);
        }
        std::free(copy->intData);
        copy->intData = nullptr;
        copy->floatData = nullptr;
    }
    // Only a text with a positive count is treated as the copy's own buffer.
    if (copy->kind == VAR_TEXT && copy->count > 0) {
        std::free(copy->text);
    }
    copy->count = -1;
    copy->elements = 0;
    copy->initData = nullptr;
    copy->name = nullptr;
    copy->text = nullptr;
}

ExprNode* createExprNode()
{
    ExprNode* node = new ExprNode{};
    // Both fields get explicit "unset" marks after the node is value-initialised.
    node->kind = EXPR_KIND_UNSET;
    node->memberPos = EXPR_MEMBER_POS_UNSET;
    return node;
}

// Frees everything reachable from the node, including the nodes linked through next, so a node
// that should survive must be unlinked first. No node may be reachable by two links, or it would
// be deleted twice.
void freeExprTree(ExprNode* node)
{
    if (node == nullptr) {
        return;
    }
    freeExprTree(node->secondIndex);
    freeExprTree(node->next);
    freeExprTree(node->left);
    freeExprTree(node->right);
    std::free(node->text);
    if (node->argRecords != nullptr) {
        // The array is taken to hold SCRIPT_PARAM_COUNT records however many arguments the call
        // has, so all of them must have been initialised.
        for (int32_t i = 0; i < SCRIPT_PARAM_COUNT; ++i) {
            releaseScriptVariable(&node->argRecords[i]);
        }
        delete[] node->argRecords;
    }
    delete node;
}

void releaseFunctionTrees(CompiledFunction* function)
{
    // The plan points into the trees.
    releaseCallPlan(function);
    // Functions of other modes have only their call plan released here.
    if (function->nativeMode != NATIVE_SCRIPT || function->lines == nullptr) {
        return;
    }
    for (int32_t i = 0; i < function->lineCount; ++i) {
        SourceLine& line = function->lines[i];
        freeExprTree(line.tree);
        freeExprTree(line.tree2);
        freeExprTree(line.tree3);
        // Nulling the three links makes a repeated call harmless, as freeExprTree returns at once
        // on null.
        line.tree = nullptr;
        line.tree2 = nullptr;
        line.tree3 = nullptr;
    }
}

// Empties the function but keeps the record itself. The expression trees must be gone already: the
// line array deleted here holds the only links this code follows to free them.
void releaseFunctionCode(CompiledFunction* function)
{
    if (function->nativeMode == NATIVE_SCRIPT) {
        if (function->locals != nullptr) {
            for (int32_t i = 0; i < function->localCount; ++i) {
                releaseScriptVariable(&function->locals[i]);
            }
        }
        if (function->recursive) {
            if (function->recursionLocals != nullptr) {
                // There is one copy of each local per recursion level, so 3 locals make 256 * 3 =
                // 768 records. localCount must therefore still be the value the array was
                // allocated with.
                const int32_t copies = SCRIPT_RECURSION_LIMIT * function->localCount;
                for (int32_t i = 0; i < copies; ++i) {
                    releaseRecursionCopy(&function->recursionLocals[i]);
                }
            }
            delete[] function->recursionLocals;
            delete[] function->recursionParams;
            function->recursionLocals = nullptr;
            function->recursionParams = nullptr;
            function->recursive = 0;
            function->recursionDepth = 0;
        }
        if (function->lines != nullptr) {
            for (int32_t i = 0; i < function->lineCount; ++i) {
                releaseLineCode(&function->lines[i]);
            }
        }
        if (function->codeBlock != nullptr) {
            // Needs the block's size, so the size field is zeroed only afterwards.
            releaseCodeBlock(function->codeBlock, function->codeBlockSize);
        }
        function->codeBlock = nullptr;
        function->codeBlockUsed = 0;
        function->codeBlockSize = 0;
        releaseCallSiteRecords(function);
    }
    freeText(function->paramData);
    freeText(function->name);
    function->paramDataUsed = 0;
    // Not owned by the function, so it is forgotten without a release; the same goes for hostInts
    // and hostFloats below.
    function->functionTable = nullptr;
    // The arrays go last because the loops above still release what their elements hold.
    delete[] function->lines;
    delete[] function->locals;
    function->lines = nullptr;
    function->locals = nullptr;
    function->copyBackStrings = 0;
    function->usesStringFunctions = 0;
    function->hostInts = nullptr;
    function->hostFloats = nullptr;
    std::free(function->conditionTemps);
    std::free(function->intTemps);
    std::free(function->floatTemps);
    std::free(function->spareTemps);
    function->conditionTemps = nullptr;
    function->intTemps = nullptr;
    function->floatTemps = nullptr;
    function->spareTemps = nullptr;
}

void deleteCompiledFunction(CompiledFunction* function)
{
    std::free(function->lineText);
    std::free(function->suggestionText);
    // Has to precede releaseFunctionCode, which deletes the lines the trees hang on.
    releaseFunctionTrees(function);
    releaseFunctionCode(function);
    freeFunctionScratch(function);
    delete function;
}

// Unlinks the first script function of this name and deletes it. The mode test passes over records
// that are not script functions, even if they carry the same name; without a match nothing
// changes.
void removeScriptFunction(ScriptProgram* program, const char* name)
{
    CompiledFunction* previous = nullptr;
    CompiledFunction* found = program->functions;
    while (found != nullptr &&
           !(found->nativeMode == NATIVE_SCRIPT && found->name != nullptr && std::strcmp(found->name, name) == 0)) {
        previous = found;
        found = found->next;
    }
    if (found == nullptr) {
        return;
    }
    if (previous == nullptr) {
        program->functions = found->next;
    } else {
        previous->next = found->next;
    }
    // The end hint moves back to the predecessor. If the removed function was the only one, that
    // is null, which agrees with the now empty chain.
    if (program->lastFunction == found) {
        program->lastFunction = previous;
    }
    // Removing the first function changes the head, and the remaining records would otherwise keep
    // pointing at the deleted one.
    setChainHeads(program);
    // The index slot of the removed function is emptied in place: compiled calls hold index
    // numbers, and shifting the followers down would make them call the wrong functions.
    for (int32_t i = 0; i < SCRIPT_FUNCTION_LIMIT; ++i) {
        if (program->functionIndex[i] == found) {
            program->functionIndex[i] = nullptr;
        }
    }
    // Deleted only once the chain, the end hint and the index no longer refer to it.
    deleteCompiledFunction(found);
}
