#pragma once

// Small routines over the operand and declaration texts of the effect language: where a character of
// an operand is, whether it is simple, a number, known, how wide it is, which swizzle a result needs;
// the per-thread pool of short texts they hand back; temporary registers; user-function records; the
// register-name tables of the HLSL target.

#include "shader/translator.h"

#include <cstdint>

// Temporary string pool of the calling thread: 1,024 slots of 64 bytes, handed out in order and valid
// until the next reset (before each statement). A text over 63 characters or a 1,025th slot in one
// statement marks the pool failed (the slot then holds a cut text and writes stay inside it); the
// statement layer turns that into the syntax error.
constexpr int32_t SHT_POOL_SLOTS = 1024;
constexpr int32_t SHT_POOL_SLOT_SIZE = 64;
char* shtPoolString();
// A slot holding text (at most length characters when length >= 0).
char* shtPoolCopy(const char* text, int32_t length = -1);
void shtResetPool();
bool shtPoolFailed();

// Where c is in an operand, skipping structure prefixes ("i.", "o.", "in...", "pixel.") and bracketed
// text; -1 when absent.
int32_t shtOperandIndexOf(const char* operand, char c);
// No operator after an optional "-" or "1-" (numbers count as simple); true for null.
bool shtIsSimpleOperand(const char* operand);
// Digits, '-' and '.', optionally one final 'f' (not alone); the empty text is a number, null is not.
bool shtIsNumericLiteral(const char* operand);
// The statement begins with name followed by '('.
bool shtIsCallOf(const char* statement, const char* name);
// Splits at the first '-' (1) or '+' (2) whose two sides are both balanced and which is no sign after
// '*', '/', '|' or '^'; 0 without such a split.
int32_t shtSplitAtAdditive(const char* text, char** left, char** right);
// A pool slot with text (mode 0), "-text" (1) or "1-text" (2).
char* shtApplySign(const char* text, int32_t mode);
// Gives destination (room for size bytes) the width of source's swizzle, or ".x" for a scalar variable,
// when it has no swizzle of its own.
void shtAppendSwizzleOf(ShaderTranslator& translator, const char* source, char* destination, int32_t size);
// 'c[3]' gives 'c[' and 3; 'c[i]' gives 'c[A0.x+' and 0; 'c' gives 'c[' and 0. out has size bytes.
void shtSplitArrayOperand(const char* operand, char* out, int32_t size, int32_t& index);
// Length of the type word of a declaration ('float3normal' gives 6); 0 without one.
int32_t shtTypeWordLength(const char* text);
// The operand (sign and swizzle off) names an input or output of the target.
bool shtIsIoOperand(ShaderTranslator& translator, const char* operand);
// Appends the destination without its swizzle to assignmentTargets; a full table or a name over 31
// characters raises the syntax error.
void shtRecordAssignedName(ShaderTranslator& translator, const char* destination);
// Gives the last pixel constant called name the initializer text (owned, handed over on a match) and
// registers 4; returns foundConstantIndex (unchanged without a match: the text stays the caller's).
int32_t shtSetPixelConstantInitializer(ShaderTranslator& translator, const char* name, char* text);
// Up to four / sixteen comma-separated values read with "%f"; missing or unreadable ones are 0. The
// result is a buffer of the calling thread.
const float* shtParseFourFloats(const char* text);
const float* shtParseFloatList(const char* text);

// Classification against the translator's names.
bool shtIsScalarVariable(const ShaderTranslator& translator, const char* operand);
int32_t shtSwizzleLength(const ShaderTranslator& translator, const char* operand);
int32_t shtExplicitSwizzleLength(const ShaderTranslator& translator, const char* operand);
int32_t shtOperandComponentCount(const ShaderTranslator& translator, const char* operand);
// 666 when the operand is a number, a parameter, a constant, an input or output, "Out", a named scalar
// constant or a temporary register; -1 otherwise.
int32_t shtOperandKnown(ShaderTranslator& translator, const char* operand);
// As shtOperandKnown, but a name assigned in the current program gives its assignmentTargets index.
int32_t shtOperandVariableIndex(ShaderTranslator& translator, const char* operand);
// The last rename pair of the name: in user-function mode from functionInputRenames only (and then
// pixelInputStatics is set), otherwise from outputRenames. Null when none.
const RegisterRename* shtFindRegisterRename(ShaderTranslator& translator, const char* name);

// Constant look-ups (foundConstantIndex and foundConstantRegisters take the match).
const char* shtFindVertexConstant(ShaderTranslator& translator, const char* name); // first match
const char* shtFindPixelConstant(ShaderTranslator& translator, const char* name);  // last match
int32_t shtFindPixelVector(const ShaderTranslator& translator, const char* name);  // -1 when absent
// 0 when an undefaulted vertex constant or a pixel vector is called "Range", else 1 when one is called
// "value_coef", else 0.
uint8_t shtUsesValueCoef(const ShaderTranslator& translator);

// out (size bytes) = expression, completed with the operand's width when it has no swizzle. A result
// that does not fit raises the syntax error.
void shtFormatWithSwizzle(ShaderTranslator& translator, char* out, int32_t size, const char* expression,
                          const char* operand);
void shtFormatWithSwizzleOfTwo(ShaderTranslator& translator, char* out, int32_t size, const char* expression,
                               const char* a, const char* b);

// Splits at commas outside parentheses into pool slots, storing at most capacity pointers; returns
// the number of pieces (0 for an empty text), or -1 when a piece is over 63 characters.
int32_t shtSplitArguments(const char* text, char** out, int32_t capacity);
// Name and parameter list of the function whose head precedes position, blanks removed ("f(float2m)"),
// or "<Unknown space-time>"; a buffer of the calling thread.
const char* shtFunctionNameOfHead(const char* text, int32_t position);

// Temporary registers: the lowest free one, marked; -1 (nothing marked) when none is free.
int32_t shtAllocTempRegister(ShaderTranslator& translator);
int32_t shtReserveRegister(ShaderTranslator& translator);

// Letter or '_', then letters, digits and '_'.
bool shtIsIdentifier(const char* name);

// User-function records from a collected "[FUNCTIONS]" / "[PSFUNCTIONS]" text, appended to the bank.
// A 25th function, a fifth parameter, a field that does not fit its record, a name that is no
// identifier or text outside any function raise the syntax error with the head in errorText.
void shtParseVertexFunctions(ShaderTranslator& translator, const char* text);
void shtParsePixelFunctions(ShaderTranslator& translator, const char* text);
// Index of the pixel user function named by the call text before its '('; -1 when none.
int32_t shtFindPixelUserFunction(const ShaderTranslator& translator, const char* call);

// Register-name tables. Selector 2 (Direct3D, HLSL): outputRenames 22 pairs, functionInputRenames 11,
// inputRenames "Address"; no other target is built.
void shtBuildRegisterNameTables(ShaderTranslator& translator, int32_t selector);
