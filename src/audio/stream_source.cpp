/*
 * Reads bytes, little-endian numbers and text from a file or a memory block through one set of
 * calls. The field readers go through sndStreamRead, which picks the input by whether `file` is
 * set. Errors gather in `fault`, which no call here clears except a new open, so a loader can read
 * a whole header and test once at the end.
 */
#include "audio/stream_source.h"

#include <cstring>

StreamSource sndStreamFromMemory(const void* data, int32_t size) {
    StreamSource s{};
    s.data = static_cast<const uint8_t*>(data);
    s.size = data && size > 0 ? size : 0;
    return s;
}

bool sndStreamOpenFile(StreamSource* source, const char* path) {
    *source = StreamSource{};
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    // ftell gives -1 on failure, and a length above INT32_MAX would not fit `size`; the second
    // seek puts the reading position back at the start.
    if (length < 0 || length > INT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    source->file = file;
    source->size = int32_t(length);
    return true;
}

int64_t sndStreamRead(void* buffer, int32_t itemSize, int32_t count, StreamSource* source) {
    const int64_t wanted = int64_t(itemSize) * int64_t(count);
    // A zero or negative request touches neither the buffer nor the fault.
    if (wanted <= 0) return wanted;
    if (source->file) {
        const size_t got = std::fread(buffer, size_t(itemSize), size_t(count), source->file);
        if (got < size_t(count)) source->fault = 1;
        return wanted;
    }
    const int64_t left = source->offset < source->size ? int64_t(source->size) - source->offset : 0;
    const int64_t copied = wanted < left ? wanted : left;
    // With size 10, offset 8 and 4 bytes wanted, 2 are copied, the fault is set, the offset
    // becomes 10 and the result is still 4.
    if (copied > 0) std::memcpy(buffer, source->data + source->offset, size_t(copied));
    if (copied < wanted) source->fault = 1;
    source->offset += int32_t(copied);
    return wanted;
}

uint8_t sndStreamReadByte(StreamSource* source) {
    uint8_t b = 0;
    sndStreamRead(&b, 1, 1, source);
    return b;
}

uint16_t sndStreamReadU16(StreamSource* source) {
    uint8_t b[2] = {0, 0};
    sndStreamRead(b, 1, 2, source);
    // Put together from bytes, so the host's byte order does not matter: 0x34, 0x12 gives 0x1234.
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t sndStreamReadU32(StreamSource* source) {
    uint8_t b[4] = {0, 0, 0, 0};
    sndStreamRead(b, 1, 4, source);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

void sndStreamReadText(StreamSource* source, char* text, int32_t length) {
    if (length <= 0) {
        if (text) text[0] = '\0';
        return;
    }
    // Clearing length + 1 bytes first means a short read leaves NULs after the text it got.
    std::memset(text, 0, size_t(length) + 1);
    sndStreamRead(text, 1, length, source);
    text[length] = '\0';
}

void sndStreamSeek(StreamSource* source, int32_t offset) {
    if (offset < 0 || offset > source->size) {
        source->fault = 1;
        offset = offset < 0 ? 0 : source->size;
    }
    if (source->file) {
        std::fseek(source->file, offset, SEEK_SET);
    } else {
        source->offset = offset;
    }
}

void sndStreamClose(StreamSource* source) {
    if (source->file) {
        std::fclose(source->file);
        source->file = nullptr;
    } else {
        // The block pointer, size and fault stay, so the source can be read again from the start.
        source->offset = 0;
    }
}
