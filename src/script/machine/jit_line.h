#pragma once

// The code of one statement line for the machine-code tier: an assignment, a condition, a call
// statement of a built-in, or a value left in float slot 0 for the line's handler. Each builds the
// line's whole code (ending with its 0xC3) in a working buffer; the generate* entries then give it
// to the line as jitCode. A line whose trees have no code form gets none and stays on the tree tier.

#include <cstdint>

struct CompiledFunction;
struct ExprNode;
struct SourceLine;

inline constexpr int32_t JIT_WORK_BUFFER = 16384;

enum JitAssignOperator : int32_t {
    JIT_ASSIGN_SET = 0,  // =
    JIT_ASSIGN_ADD = 1,  // +=
    JIT_ASSIGN_SUB = 2,  // -=
};

// The operator of an assignment line's operator text (none: =), or -1 for one without code.
int32_t jitAssignOperator(const char* text);

// Assignment code. `target` is a prepared scalar node naming the destination: an int or float leaf
// (a plain variable), an element of a one-dimensional int or float array (kinds 20, 21, 23, 38, 39,
// 41, index in next), a character of a local or global text (25, 26), or a float member of an element
// of a local or global struct array (45, 49 with an index). `shallow` picks the register-stack form
// for a float value. Returns the code length including the final 0xC3, or 0.
int32_t jitAssignmentCode(CompiledFunction* function, const ExprNode* target, int32_t op, const ExprNode* value,
                          bool shallow, uint8_t* out, int32_t capacity);

// Element store of `value` into the element target (the part of jitAssignmentCode for elements):
// value code, index code and the index-checked store template. Returns the bytes written (no final
// 0xC3), 0 when the target has no store form (built-in rows, two-dimensional arrays, borrowed texts).
int32_t generateElementStoreCode(CompiledFunction* function, const ExprNode* target, int32_t op,
                                 const ExprNode* value, bool shallow, uint8_t* out, int32_t capacity);

// Condition code: 0 or 1 in eax. Returns the length including 0xC3, or 0.
int32_t jitConditionCode(CompiledFunction* function, const ExprNode* condition, uint8_t* out, int32_t capacity);

// Call statement of an int or float built-in: argument stores, then the handler call. Returns the
// length including 0xC3, or 0.
int32_t jitCallCode(CompiledFunction* function, CompiledFunction* callee, const ExprNode* arguments, uint8_t* out,
                    int32_t capacity);

// Value code: the value of `value` in float slot 0 (for a line finished by its handler).
int32_t jitValueCode(CompiledFunction* function, const ExprNode* value, bool shallow, uint8_t* out, int32_t capacity);

// Index code: the int value of `index` zero-extended in rax (eax on return), for a handler that
// finishes an element store itself. Returns the length including 0xC3, or 0.
int32_t jitIndexCode(CompiledFunction* function, const ExprNode* index, uint8_t* out, int32_t capacity);

// The same, given to the line: its jitCode buffer (allocLineCode) receives the code. False, with
// the line unchanged, when there is no code form or the code does not fit a line.
bool generateAssignmentCode(CompiledFunction* function, SourceLine* line, const ExprNode* target, int32_t op,
                            const ExprNode* value, bool shallow);
bool generateConditionCode(CompiledFunction* function, SourceLine* line, const ExprNode* condition);
bool generateCallCode(CompiledFunction* function, SourceLine* line, CompiledFunction* callee,
                      const ExprNode* arguments);
bool generateValueCode(CompiledFunction* function, SourceLine* line, const ExprNode* value, bool shallow);
// Index code goes to jitCode2 (allocLineCode2).
bool generateIndexCode(CompiledFunction* function, SourceLine* line, const ExprNode* index);

// An operation line with its prepared trees: target tree3, value tree; `shallow` is the value's
// shallowTree hint.
bool generateLineAssignmentCode(CompiledFunction* function, SourceLine* line, int32_t op, bool shallow);
