#pragma once

// Path and file-name helpers of the file selector, the include reader and the file built-ins.

// Longest text the result buffers below hold, terminating zero included; longer input is cut.
inline constexpr int PATH_BUFFER_SIZE = 4096;

// A copy of path with every backslash turned into a slash, in a buffer of the calling thread that
// the next call on the same thread overwrites. A null path gives the empty text.
const char* pathSlashCopy(const char* path);
// Turns every backslash of path into a slash, in place.
void pathSlashInPlace(char* path);
// True when the file can be opened for binary reading.
bool fileCanOpen(const char* path);
// The text after the last '.' of name (all of it when there is none) upper-cased (a-z only), in a
// buffer of the calling thread that the next call on the same thread overwrites.
const char* fileExtensionUpper(const char* name);
