#pragma once

// Whole-file reads and writes for the image codecs: the readers parse a block held in memory, so
// every read is checked against its length.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// False when the file does not open or cannot be read whole; `bytes` is then left empty.
bool imageFileRead(const char* path, std::vector<uint8_t>& bytes);
// False when the file cannot be created or the write is short.
bool imageFileWrite(const char* path, const uint8_t* data, size_t size);

// Why the last decode on this thread refused its data, in the reader's words ("has a chunk that runs
// past its end"); empty when it took the data. The built-ins' one-time notes name the file with it.
const std::string& imageRefusal();
// The readers set it: a refusal with its reason, or clear once they take the data.
void imageRefuse(std::string why);
void imageRefusalClear();
// The text of a size that does not fit the memory budget, for the readers' refusals.
std::string imageBudgetRefusal(uint64_t bytes);
