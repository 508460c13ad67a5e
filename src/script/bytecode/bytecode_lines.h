#pragma once

// The bytecode tier's share of function code generation: where the machine-code tier emits code
// for a line, these give the line its bytecode block, set its statement code and the run state,
// and finish every block once the function's lines are done. The caller has made the same tests
// as for machine code (a qualifying value tree, eligible call arguments) before calling.

#include <cstdint>

#include "script/bytecode/bytecode_builder.h"

struct CompiledFunction;
struct ExprNode;
struct SourceLine;

inline constexpr const char* BYTECODE_TEXT_POINTER_MESSAGE = "pointer variable not initialized";
inline constexpr uint8_t BYTECODE_LINE_CONDITIONCODE = 25;
inline constexpr uint8_t BYTECODE_LINE_ACTIONCODE = 27;

// An assignment line (its trees prepared, `targetMode` from preparing the target). The line keeps
// a block only when it has instructions of its own; the spare block is always released. NONE
// leaves the line as it was, for the tree tier.
BytecodeLineResult generateBytecodeAssignment(CompiledFunction* function, int32_t lineIndex, SourceLine* line,
                                              int32_t targetMode);

// A condition line whose tree qualifies: true when it got a condition block (statement code 25,
// TYPE_CONDITIONCODE); the open run ends either way.
bool generateBytecodeCondition(CompiledFunction* function, SourceLine* line);

// A call statement with argument nodes, callee and arguments tested as for machine code: an int or
// float built-in becomes a plain code line (PLAIN, joined to the run or its head); a script callee
// gets the argument stores and statement code 27 (TYPE_ACTIONCODE), ending the run (VALUE). NONE
// (the line unchanged apart from its jump target) otherwise.
BytecodeLineResult generateBytecodeCall(CompiledFunction* function, int32_t lineIndex, SourceLine* line,
                                        CompiledFunction* callee, ExprNode* arguments);

// After all lines: reports "pointer variable not initialized" for every text local without buffer
// that no assignment line names as its whole target, then finishes every line's block and empties
// the offset-register cache.
void finishFunctionBytecode(CompiledFunction* function);
