#pragma once

// The records of a compiled script program: variables, statement lines and function records.
// Generated machine code addresses ScriptVariable, SourceLine and CompiledFunction fields directly,
// so all three are standard-layout and never move once created.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "script/builtin_row.h"
#include "script/script_limits.h"
#include "script/text_scratch.h"

struct ExprNode;
struct BytecodeBlock;
struct StructType;
struct CompiledFunction;
struct SourceLine;

enum ScriptVariableKind : int32_t {
    VAR_NONE = 0,
    VAR_INT = 1,
    VAR_FLOAT = 2,
    VAR_TEXT = 3,
    VAR_INT_ARRAY = 4,
    VAR_FLOAT_ARRAY = 6,
    VAR_STRUCT = 7,
    VAR_HASH = 8,
};

// One variable, parameter or argument. 88 bytes on x64.
struct ScriptVariable {
    int32_t kind;          // ScriptVariableKind; 0 in a parameter record holding no parameter
    int32_t structType;    // struct type of a kind-7 value, -1 for none
    char* name;            // owned (malloc), except in parameter records (points into paramData)
    int32_t intValue;
    float floatValue;
    char* text;            // kind 3: owned (malloc) buffer of count bytes, or borrowed when count is -1
    int32_t intInit;       // declared initial int (hash: -1; pixel: bound texture slot)
    float floatInit;
    int32_t* intData;      // int elements (kind 4) or value bytes (kind 7); malloc
    float* floatData;      // float elements (kind 6); kind 7: the same buffer as intData
    void* initData;        // owned (malloc) copy of the declared initial array elements
    int32_t elements;      // kind 7: number of values; kinds 4 and 6: bytes of initData
    int32_t count;         // first dimension; text buffer bytes (-1 unbounded); struct bytes
    int32_t count2;        // second dimension (1 for one-dimensional), 0 for a char buffer
    int32_t declLine;
    uint8_t ownsData;      // intData/floatData belong to this record
    uint8_t byReference;   // text parameter sharing the caller's text
    int16_t hasInit;       // a declared initial value is restored on reset
    uint8_t textBorrow;    // kind 3: TEXT_OWN, TEXT_BORROWED or TEXT_READ_ONLY
};
static_assert(std::is_standard_layout_v<ScriptVariable>);
#if defined(__x86_64__)
static_assert(sizeof(ScriptVariable) == 88);
static_assert(offsetof(ScriptVariable, intValue) == 16);
static_assert(offsetof(ScriptVariable, floatValue) == 20);
static_assert(offsetof(ScriptVariable, text) == 24);
static_assert(offsetof(ScriptVariable, intData) == 40);
static_assert(offsetof(ScriptVariable, floatData) == 48);
static_assert(offsetof(ScriptVariable, elements) == 64);
static_assert(offsetof(ScriptVariable, count) == 68);
static_assert(offsetof(ScriptVariable, count2) == 72);
#elif defined(__i386__)
static_assert(sizeof(ScriptVariable) == 68);
static_assert(offsetof(ScriptVariable, intValue) == 12);
static_assert(offsetof(ScriptVariable, floatValue) == 16);
static_assert(offsetof(ScriptVariable, text) == 20);
static_assert(offsetof(ScriptVariable, intData) == 32);
static_assert(offsetof(ScriptVariable, floatData) == 36);
static_assert(offsetof(ScriptVariable, elements) == 44);
static_assert(offsetof(ScriptVariable, count) == 48);
static_assert(offsetof(ScriptVariable, count2) == 52);
#endif

// Who holds a text record's buffer. A borrowed text (a char* parameter bound to the caller's
// variable or to a literal) keeps the size of the buffer it was bound to in `count`, so every read
// and store through it is checked against the real buffer; a literal's may only be read.
enum ScriptTextBorrow : uint8_t {
    TEXT_OWN = 0,        // malloc'ed buffer of count bytes (count > 0), freed with the record
    TEXT_BORROWED = 1,
    TEXT_READ_ONLY = 2,
};

// The record owns its text buffer (and frees it).
inline bool scriptTextOwned(const ScriptVariable* v)
{
    return v->text != nullptr && v->count > 0 && v->textBorrow == TEXT_OWN;
}

// Lets go of the text block a record owned when the script itself gives the record new storage (an
// assignment of "malloc", alloc, free). std::free unless set: the runtime's shared text storage
// keeps a block other variables borrow until the run ends.
extern void (*scriptTextBlockRelease)(char* block);

// A store into character `element` of the text stays inside its buffer; a read-only text takes none.
inline bool scriptTextWritable(const ScriptVariable* v, int64_t element)
{
    return v->text != nullptr && v->textBorrow != TEXT_READ_ONLY && element >= 0 && element < v->count;
}

using StatementHandler = void (*)(SourceLine* line);

// One compiled statement.
struct SourceLine {
    uint8_t type;                  // TYPE_ statement code
    char* operand;                 // owned texts (malloc)
    char* expression;
    char* value;
    char* extra;                   // the condition text of a for loop
    int32_t jumpTarget;            // line to continue at when the test fails or the line jumps
    int32_t elseTarget;
    ExprNode* tree;                // owned trees (freeExprTree)
    ExprNode* tree2;
    ExprNode* tree3;               // target tree of an operation
    int32_t step;                  // step of a for loop
    uint8_t depth;
    uint8_t singleStatement;
    uint8_t handlerRow;            // row of the statement-handler table
    uint8_t codeFlag;              // the line assigns a whole struct value
    int32_t elementWords;          // words per struct element behind fastPointer
    CompiledFunction* ownerFunction;
    uint8_t* jitCode;              // into the function's code block, not owned
    uint8_t* jitCode2;
    int16_t jitCodeSize;
    int16_t jitCode2Size;
    void* fastPointer;             // address a fast handler writes through
    StatementHandler handler;
    int32_t sourceLine;            // source line of the statement
    BytecodeBlock* bytecode;       // owned (destroyBytecodeBlockHook)
    BytecodeBlock* bytecode2;
};
static_assert(std::is_standard_layout_v<SourceLine>);
#if defined(__x86_64__)
static_assert(offsetof(SourceLine, operand) == 8);
static_assert(offsetof(SourceLine, tree) == 48);
static_assert(offsetof(SourceLine, elementWords) == 80);
static_assert(offsetof(SourceLine, fastPointer) == 120);
static_assert(sizeof(SourceLine) == 160);
#elif defined(__i386__)
static_assert(offsetof(SourceLine, operand) == 4);
static_assert(offsetof(SourceLine, tree) == 28);
static_assert(offsetof(SourceLine, elementWords) == 48);
static_assert(offsetof(SourceLine, fastPointer) == 68);
static_assert(sizeof(SourceLine) == 88);
#endif

enum NativeMode : int32_t {
    NATIVE_SCRIPT = 0,
    NATIVE_INT = 1,
    NATIVE_FLOAT = 2,
    NATIVE_CONTEXT = 3,
};

enum ScriptReturnType : int32_t {
    RETURN_VOID = 0,
    RETURN_INT = 1,
    RETURN_FLOAT = 2,
};

inline constexpr int32_t FUNCTION_TEMP_COUNT = 128;   // int and float temporaries
inline constexpr int32_t FUNCTION_CONDITION_TEMPS = 128;
inline constexpr int32_t FUNCTION_SPARE_TEMPS = 512;
inline constexpr int16_t CODE_RUN_NONE_START = -666;  // no run of code lines open, generation start
inline constexpr int16_t CODE_RUN_NONE = -1;          // no run of code lines open
inline constexpr int32_t FUNCTION_LINE_TEXT_SIZE = 512;

using ProgressHook = void (*)(float progress);

// One function of a program: a script function or the stand-in for one built-in function row.
struct CompiledFunction {
    TextScratch scratch;               // borrowed from the program; never owned
    BuiltinRow* builtinRows;
    HostValueRow* hostTable;
    char* name;                        // owned (malloc)
    int32_t localCount;
    int32_t lineCount;                 // at most SCRIPT_LINE_LIMIT
    SourceLine* lines;                 // owned (new[]) array of lineCount lines
    ScriptVariable* locals;            // owned (new[]) array of SCRIPT_VARIABLE_LIMIT records
    ScriptVariable params[SCRIPT_PARAM_COUNT];  // handlers read argument i in record i
    int32_t paramCount;
    StructType* structTypes;           // the program's
    int32_t* structTypeCount;          // the program's
    ScriptVariable* globals;           // the program's
    int32_t globalCount;
    IntHandler intHandler;
    FloatHandler floatHandler;
    ContextHandler contextHandler;
    int32_t nativeMode;                // NativeMode
    int32_t* hostInts;                 // the program's host values
    float* hostFloats;                 // the same array read as floats
    int32_t* callerHostValues;         // host values of the current caller, set on every run
    CompiledFunction* next;
    CompiledFunction* chainHead;
    CompiledFunction** functionTable;  // the program's function index
    ScriptProgram* program;
    ProgressHook progressHook;         // cleared at the start and end of every run
    uint8_t copyBackStrings;
    int32_t callPlan;                  // number of its call plan, 0 for none, negative: loop code only (call_plan.h)
    char* paramData;                   // owned (malloc) storage of the parameter names
    int32_t paramDataUsed;
    uint8_t recursive;
    ScriptVariable* recursionLocals;   // owned (new[]), SCRIPT_RECURSION_LIMIT x localCount copies
    ScriptVariable* recursionParams;   // owned (new[]), SCRIPT_RECURSION_LIMIT x paramCount copies
    int32_t recursionDepth;
    uint8_t usesStringFunctions;
    int32_t returnType;                // ScriptReturnType
    int16_t hostValueCount;
    uint8_t structOperandAllowed;
    uint8_t* conditionTemps;           // owned (malloc, as the three below), FUNCTION_CONDITION_TEMPS bytes
    int32_t* intTemps;                 // owned, FUNCTION_TEMP_COUNT
    float* floatTemps;                 // owned, FUNCTION_TEMP_COUNT
    uint8_t* spareTemps;               // owned, FUNCTION_SPARE_TEMPS bytes
    float valueCell;                   // value of an element assignment
    int16_t conditionTop;
    int16_t intTop;
    int16_t floatTop;
    // Cells the function's generated code addresses.
    float floatReturnCell;
    int32_t intConvertCell;
    int32_t sineTurns;
    float sineAngle;
    float sineWork;
    int16_t fastMode;                  // 1 at construction; cleared when a tree cannot take code
    int16_t callCount;
    int16_t inlinable;
    uint8_t* codeBlock;                // executable block (mmap, codeBlockSize bytes), null until generated
    int32_t codeBlockUsed;
    int32_t codeBlockSize;
    int16_t lastCodeLine;              // CODE_RUN_NONE_START / CODE_RUN_NONE: no run open
    int16_t mergeHead;
    uint8_t shallowTree;
    uint8_t parallel;
    uint8_t variadic;
    char* lineText;                    // member-call line text: FUNCTION_LINE_TEXT_SIZE bytes, owned,
                                       // made by functionTextBuffer when a compile first needs it
    int32_t patchCursor;
    uint8_t hasStringMember;
    uint8_t hasArrayMember;
    uint8_t parallelRunning;           // a parallel run of it is under way (atomic access only)
    int32_t callLimit;                 // 1 at construction
    char* suggestionText;              // likewise; one record per built-in row never needs either
    int32_t headerLine;                // source line of a script function's header, for errors
};
static_assert(std::is_standard_layout_v<CompiledFunction>);
static_assert(offsetof(CompiledFunction, scratch) == 0);
#if defined(__x86_64__)
// Generated code reaches these through the record; keep them where they are.
static_assert(sizeof(TextScratch) == 280);
static_assert(offsetof(CompiledFunction, params) == 328);
static_assert(offsetof(CompiledFunction, paramData) == 1880);
static_assert(offsetof(CompiledFunction, floatTemps) == 1944);
static_assert(offsetof(CompiledFunction, valueCell) == 1960);
static_assert(offsetof(CompiledFunction, floatReturnCell) == 1972);
static_assert(offsetof(CompiledFunction, intConvertCell) == 1976);
static_assert(offsetof(CompiledFunction, sineTurns) == 1980);
static_assert(offsetof(CompiledFunction, sineAngle) == 1984);
static_assert(offsetof(CompiledFunction, sineWork) == 1988);
static_assert(sizeof(CompiledFunction) == 2064);
#elif defined(__i386__)
static_assert(sizeof(TextScratch) == 144);
static_assert(offsetof(CompiledFunction, params) == 172);
static_assert(offsetof(CompiledFunction, paramData) == 1336);
static_assert(offsetof(CompiledFunction, floatTemps) == 1380);
static_assert(offsetof(CompiledFunction, valueCell) == 1388);
static_assert(offsetof(CompiledFunction, floatReturnCell) == 1400);
static_assert(offsetof(CompiledFunction, intConvertCell) == 1404);
static_assert(offsetof(CompiledFunction, sineTurns) == 1408);
static_assert(offsetof(CompiledFunction, sineAngle) == 1412);
static_assert(offsetof(CompiledFunction, sineWork) == 1416);
static_assert(sizeof(CompiledFunction) == 1472);
#endif

// The text buffer of FUNCTION_LINE_TEXT_SIZE bytes behind `slot` (lineText or suggestionText of a
// record), made on first use.
char* functionTextBuffer(char*& slot);

// Initialises a record in place: ownership none, angle factor 1, pointers null, counts 0,
// fastMode and callLimit 1, every parameter record fresh.
void createCompiledFunction(CompiledFunction* function);

// A fresh variable record: kind 0, structType -1, count -1, ownsData 1, everything else 0/null.
void initScriptVariable(ScriptVariable* variable);

// Allocates a function named `name`, appends it to the program's chain and sets its chainHead.
CompiledFunction* appendScriptFunction(ScriptProgram* program, const char* name);

CompiledFunction* findLastFunction(ScriptProgram* program, CompiledFunction* function);

// Binds `first` and every record after it to the program's tables.
void bindFunctionsToProgram(ScriptProgram* program, BuiltinRow* builtinRows, HostValueRow* hostTable,
                            CompiledFunction* first);

// A function record never owns scratch buffers: nothing to free.
void freeFunctionScratch(CompiledFunction* function);

void resetLocals(CompiledFunction* function);
void resetEntryFunctionLocals(ScriptProgram* program);
void resetFunctionLocals(ScriptProgram* program);
void resetGlobalByName(ScriptProgram* program, const char* name);

void releaseScriptVariable(ScriptVariable* variable);
void releaseRecursionCopy(ScriptVariable* copy);
void releaseFunctionTrees(CompiledFunction* function);
void releaseFunctionCode(CompiledFunction* function);

// Releases and deletes a function record (trees, code, scratch, then the record).
void deleteCompiledFunction(CompiledFunction* function);

// Unlinks and deletes the first script function named `name`. Its slot in the function index is
// emptied and every other function keeps its index, so calls compiled against the index stay valid.
void removeScriptFunction(ScriptProgram* program, const char* name);

// Releases one bytecode block; set by the bytecode builder (no block exists before it is linked in).
extern void (*destroyBytecodeBlockHook)(BytecodeBlock* block);
