#pragma once

// Read-only look-ups over a compiled program: functions, variables, struct fields and host values
// by name, and the variable, nature and data that a coded variable reference stands for.
// Names compare exactly; the first match in the stated order wins; absence is -1 or null.

#include <cstdint>

struct CompiledFunction;
struct ScriptVariable;
struct StructType;

// The function's number: its slot in the program's function index once that is built, otherwise
// its position in the chain from chainHead.
int32_t findFunctionIndex(CompiledFunction* function, const char* name);
int32_t findFunctionPosition(CompiledFunction* function, const CompiledFunction* target);

// Locals first, then globals, then parameters.
ScriptVariable* findScriptVariable(CompiledFunction* function, const char* name);
ScriptVariable* findLocalVariable(CompiledFunction* function, const char* name);
int32_t findLocalIndex(CompiledFunction* function, const char* name);
int32_t findGlobalIndex(CompiledFunction* function, const char* name);
int32_t findHostValueIndex(CompiledFunction* function, const char* name);
int32_t findStructFieldIndex(const StructType* type, const char* name);

// Coded variable references: `G`, `P` or `V` and an index byte (128 + i), optionally ":(" index
// ")", optionally a member (`~` 128 + m, or `@` m for m >= 128) and ":(" sub-index ")".
ScriptVariable* resolveVariableCode(CompiledFunction* function, const char* reference);
bool referenceIsText(CompiledFunction* function, const char* reference);
bool referenceIsStructValue(CompiledFunction* function, const char* reference);

// Copies n words of the struct element and member the reference names into `destination`. An
// element index outside the variable reports the run-time index error and copies nothing.
void readMemberWords(CompiledFunction* function, const char* reference, void* destination, int32_t n);

// The reference of the first float of the value the reference names, in a per-thread buffer that
// the next call overwrites; null for a reference too long for it.
const char* firstElementReference(const char* reference);

ScriptVariable* lineTargetVariable(CompiledFunction* function, int32_t lineIndex);
void bindLineFastPointer(CompiledFunction* function, int32_t lineIndex, int32_t fastMode);

// Evaluates the coded index expression in [start, start + length). Until the coded-text evaluator
// installs itself, index texts are read as constant int expressions.
using CodedIndexEvaluator = int32_t (*)(CompiledFunction* function, const char* text, int32_t start, int32_t length);
extern CodedIndexEvaluator codedIndexEvaluator;
