#pragma once

// Whole-file reads and writes for the image codecs: the readers parse a block held in memory, so
// every read is checked against its length.

#include <cstddef>
#include <cstdint>
#include <vector>

// False when the file does not open or cannot be read whole; `bytes` is then left empty.
bool imageFileRead(const char* path, std::vector<uint8_t>& bytes);
// False when the file cannot be created or the write is short.
bool imageFileWrite(const char* path, const uint8_t* data, size_t size);
