#pragma once

// Declarations of typed variables inside function bodies and at the top level of a program.

struct CompiledFunction;
struct ScriptProgram;
struct SourceStream;
struct TextScratch;

// Declares the locals of the declaration that starts at the stream's lineStartPos.
void compileLocalDeclaration(TextScratch* ctx, SourceStream* stream, CompiledFunction* function);

// Declares the globals of the declaration that starts at the stream's lineStartPos.
void compileGlobalDeclaration(TextScratch* ctx, SourceStream* stream, ScriptProgram* program);

// Digits, + - * / ( ) only, every inner operator between digits or parentheses.
bool isConstIntExprText(const char* text);
