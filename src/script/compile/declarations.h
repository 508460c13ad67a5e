#pragma once

#include <cstdint>

// Declarations of typed variables inside function bodies and at the top level of a program.

struct CompiledFunction;
struct ScriptProgram;
struct SourceStream;
struct TextScratch;

// Declares the locals of the declaration that starts at the stream's lineStartPos.
void compileLocalDeclaration(TextScratch* ctx, SourceStream* stream, CompiledFunction* function);

// Declares the globals of the declaration that starts at the stream's lineStartPos.
void compileGlobalDeclaration(TextScratch* ctx, SourceStream* stream, ScriptProgram* program);

// How many bracket groups follow each other from the first `[` of the text ("a[4][4][4]" is 3).
// Arrays have one or two indices (char arrays one): a declaration with more is refused.
int32_t arrayBoundGroups(const char* text);
inline constexpr const char* ARRAY_INDICES_MESSAGE = "arrays have one or two indices, not more...";

// Digits, + - * / ( ) only, every inner operator between digits or parentheses.
bool isConstIntExprText(const char* text);
