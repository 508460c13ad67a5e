#pragma once

// The reader of #include files: the current scene's embedded files by bare name first, then the
// file under the script's current folder. '$' outside quoted text becomes '"'.

#include <cstddef>
#include <cstdint>
#include <string>

#include "script/dollars_to_quotes.h"

// Largest include file read from disk; a larger one is refused rather than read.
inline constexpr size_t INCLUDE_FILE_LIMIT = 16u * 1024 * 1024;

// On success *out holds CR, LF, then the file's text. False when no embedded file and no readable
// file of that name exists, the folder and name do not fit a path, or the file is too large.
bool readIncludeFile(const char* name, std::string* out);

// The same look-up in the form the compiler's include hook takes: the file's bytes as they are (the
// compiler turns '$' and line ends itself) into buffer, at most capacity - 1 of them and a NUL.
// False when the file is missing or does not fit.
bool playerIncludeReaderHook(const char* name, char* buffer, int32_t capacity);

// dollarsToQuotes over the text up to its first NUL.
void dollarsToQuotes(std::string& text);
