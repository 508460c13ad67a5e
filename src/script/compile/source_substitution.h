#pragma once

// The preprocessor's rewrite of the rest of a program text: every later use of a name becomes its
// replacement, and with class forms Name.method(args) becomes a call of the secondary-scene method
// routines.

#include <cstdint>

struct ScriptProgram;
struct SourceStream;

// Rewrites the stream's text from readPos on. A name matches as a whole identifier only (neither
// neighbour is a letter, digit or underscore) and never inside a string literal. With
// `classForms`, element and method-call forms of the name are rewritten too. -1 when the text was
// rewritten; otherwise the position of the first use left unrewritten, and nothing changed.
int32_t substituteInSource(SourceStream* stream, const char* name, const char* replacement, bool classForms);

// True when the `length` characters at `position` equal the word, end before the stream's size,
// and are followed by a character that is not a letter, digit or underscore.
bool streamMatchesWord(const SourceStream* stream, int32_t position, const char* word, int32_t length);

// Applies every stored define entry of the program, in order, to the stream's text from its read
// position (class entries with their method-call forms), as a code text compiled later needs.
void applyDefineEntries(const ScriptProgram* program, SourceStream* stream);
