#pragma once

// The reader of #include files for programs the player compiles: the current scene's embedded
// files by bare name first, then the file under the script's current folder.

#include <cstdint>
#include <string>

// The bytes of the current scene's embedded file of exactly that base name; false when there is
// none. The scene installs it; until then no embedded file exists.
using EmbeddedFileFinder = bool (*)(const char* name, std::string* bytes);
extern EmbeddedFileFinder embeddedFileFinder;

// The folder disk include files are read from, asked at every read: the player answers its current
// folder. While null, or when it answers null or an empty text, the working folder.
using IncludeFolderSource = const char* (*)();
extern IncludeFolderSource includeFolderSource;

// The compiler's include reader hook: the file's bytes into `buffer` (at most capacity - 1 of them,
// then a NUL). False when no embedded or regular disk file of that name exists, or the file does
// not fit (refused with a log line rather than cut).
bool readIncludeFile(const char* name, char* buffer, int32_t capacity);

// Makes readIncludeFile the compiler's include reader.
void installIncludeReader();
