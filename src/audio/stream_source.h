#pragma once

// One reader over two kinds of input: an open file or a block in memory. Every source knows its
// size; a read past the end copies what is left, leaves the rest of the caller's buffer as it was
// and sets `fault`, which the loaders check.

#include <cstdint>
#include <cstdio>

struct StreamSource {
    std::FILE* file;      // null for a memory source
    const uint8_t* data;  // the block (not owned); unused by a file source
    int32_t offset;       // read offset into data
    int32_t size;         // bytes of the block, or the file's length
    int32_t fault;        // 1 once a read went past the end (or a seek outside it)
};

// A memory source over `size` bytes.
StreamSource sndStreamFromMemory(const void* data, int32_t size);
// Opens the file ("rb") and takes its length; false (nothing open) when it does not open or is
// longer than a source can address.
bool sndStreamOpenFile(StreamSource* source, const char* path);

// Reads count items of itemSize bytes; the result is always itemSize × count.
int64_t sndStreamRead(void* buffer, int32_t itemSize, int32_t count, StreamSource* source);
// Single fields, little-endian; 0 for the bytes a read past the end did not deliver.
uint8_t sndStreamReadByte(StreamSource* source);
uint16_t sndStreamReadU16(StreamSource* source);
uint32_t sndStreamReadU32(StreamSource* source);
// `length` bytes into text, which gets a NUL after them (text holds length + 1 bytes).
void sndStreamReadText(StreamSource* source, char* text, int32_t length);
// From the start; a place outside 0..size sets the fault and the offset to the nearer end.
void sndStreamSeek(StreamSource* source, int32_t offset);
// A file is closed; a memory source goes back to offset 0.
void sndStreamClose(StreamSource* source);
