#pragma once

// Translating the statements of an effect script into HLSL lines: operands and conditions, the
// statement translator with its expressions and keyword statements, flow control, user functions,
// macro calls and the checks that close a pass.

#include "shader/translator.h"

#include <cstdint>
#include <string>

// Operands. The result lives in the temporary string pool (or is the operand itself for matrix and
// scalar variables, or a constant text) until the pool is reset. declare is 1 where the caller declares
// the name (pre-scans); a local variable met first with 0 outside user functions is read before it is
// assigned and raises the syntax error.
const char* shtTranslateOperand(ShaderTranslator& translator, const char* operand, int32_t declare);
const char* shtOperandText(ShaderTranslator& translator, const char* operand);
// Every operand of the condition translated, the comparison and logic characters kept; conditionText.
const char* shtTranslateCondition(ShaderTranslator& translator, const char* condition);

// Widens operand (a writable pool text of 64 bytes) to the reference's component count.
void shtMatchSwizzleWidth(ShaderTranslator& translator, const char* reference, char* operand);
// Index of the "[FUNCTIONS]" record named by the call text before its '('; -1 when none.
int32_t shtFindUserFunction(const ShaderTranslator& translator, const char* call);
// After a pass's statements and after each user function: locals assigned and never read raise the
// deprecated flag (the FSR sources exempt), loops left open the loop flag.
void shtCheckPassEnd(ShaderTranslator& translator);
// A number literal, or a float parameter of the current user function.
bool shtIsScalarOperand(const ShaderTranslator& translator, const char* operand);
// A scalar variable, an operand without swizzle, or one with a two-letter swizzle.
bool shtIsTwoComponentOrFull(const ShaderTranslator& translator, const char* operand);

// Translates the right side statement for the destination dest (a translated operand in a writable text
// of at least 64 bytes; in scalar context ".x" may be appended in place), appending lines to out.
// Returns the operand that holds the value: dest itself when the lines wrote it, otherwise the caller
// emits the move.
const char* shtTranslateStatement(ShaderTranslator& translator, const char* statement, char* dest, LineList& out);

// A keyword statement handler: the expression (blanks removed), the destination, the output list. Null
// hands the expression on to the next keyword.
using StatementHandler = const char* (*)(ShaderTranslator&, const char* expression, char* dest, LineList& out);

// Binds the actual arguments of a call of record against its parameters: arguments is rewritten into the
// translated list. A missing or unknown argument raises the parameters error (unknownName says which).
void shtTranslateCallArguments(ShaderTranslator& translator, const UserFunction& record, std::string& arguments,
                               LineList& out);

// Flow control.
void shtTranslateSection(ShaderTranslator& translator, const char* text, LineList& lines);
void shtEmitFlowControl(ShaderTranslator& translator, const char* statement, LineList& lines, int32_t last);
void shtDeclareAssignmentTarget(ShaderTranslator& translator, const char* statement, LineList& lines);

// The body lines of a user function into lines, its head line in functionHeadText; returns its name.
const char* shtEmitUserFunctions(ShaderTranslator& translator, UserFunction& record, LineList& lines);
// Expands a macro call in place; returns the value operand ("" when the body has none).
const char* shtExpandMacroCall(ShaderTranslator& translator, const MacroRecord& macro, const char* arguments,
                               LineList& lines);
