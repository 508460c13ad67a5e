#pragma once

// The one-time note of a file a built-in could not take, on standard error:
// `loadImage: "a.png" cannot be read: has a chunk that runs past its end at offset 33`. Once per file
// name in the process (note_once.h), whichever built-in met it.

#include <string>

void noteUnreadableFile(const char* builtin, const char* name, const std::string& why);
