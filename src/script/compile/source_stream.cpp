/*
 * Turns a script text into one owned buffer whose line breaks are written as CR LF, then lets a
 * caller walk it by line, by character or by delimiter. sourceStreamFromText does the rewriting in
 * a single pass and puts the cursor at the start. The readers share readPos and lineCounter, so
 * line and character reads can be mixed on one stream. They look only for the CR to find or count
 * a line break. The buffer belongs to the stream until releaseSourceStream.
 */
#include "script/compile/source_stream.h"

#include <cstdlib>
#include <cstring>

#include "script/compile/compile_errors.h"

namespace {

enum CommentState { COMMENT_NONE, COMMENT_LINE, COMMENT_BLOCK };

// The longest text whose worst-case copy (2 x length + 2) still fits an int32 size.
constexpr size_t MAX_SOURCE_TEXT = 0x3FFFFFF0;

}  // namespace

// A null text is treated as an empty one. An earlier buffer is not freed and lineCounter is not
// reset here, so a stream already in use goes through releaseSourceStream first.
bool sourceStreamFromText(SourceStream* stream, const char* text)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    // At the limit, 0x3FFFFFF0 characters may need 0x7FFFFFE2 bytes, just below the int32_t
    // maximum of 0x7FFFFFFF, so the casts to size and textLength below cannot overflow.
    if (length > MAX_SOURCE_TEXT) {
        stream->data = nullptr;
        stream->size = 0;
        stream->readPos = 0;
        stream->lineStartPos = 0;
        stream->textLength = 0;
        return false;
    }
    char* out = static_cast<char*>(std::malloc(2 * length + 2));
    size_t n = 0;
    CommentState comment = COMMENT_NONE;
    bool inDouble = false;
    bool inApostrophe = false;
    for (size_t k = 0; k < length; ++k) {
        char c = text[k];
        // A CR LF pair and a lone CR end a line as an LF does.
        if (c == '\r') {
            if (k + 1 < length && text[k + 1] == '\n') {
                continue;
            }
            c = '\n';
        }
        const bool afterCommentClose = k >= 2 && text[k - 2] == '*' && text[k - 1] == '/';
        if (c == '\n') {
            // Written even inside a block comment, so a dropped comment over three lines keeps its
            // two line breaks and later line numbers stay right.
            out[n++] = '\r';
            out[n++] = '\n';
            if (comment == COMMENT_LINE || (comment == COMMENT_BLOCK && afterCommentClose)) {
                comment = COMMENT_NONE;
            }
            continue;
        }
        if (comment == COMMENT_BLOCK) {
            if (!afterCommentClose) {
                continue;
            }
            comment = COMMENT_NONE;
        } else if (comment == COMMENT_LINE) {
            out[n++] = c;
            continue;
        } else if (!inDouble && !inApostrophe) {
            const char following = k + 1 < length ? text[k + 1] : '\0';
            if (c == '/' && following == '*') {
                comment = COMMENT_BLOCK;
                continue;
            }
            if ((c == '/' && following == '/') || c == '#') {
                comment = COMMENT_LINE;
                out[n++] = c;
                continue;
            }
        }
        const bool escaped = k >= 1 && text[k - 1] == '\\';
        if (c == '\'' && !inDouble) {
            if (!escaped) {
                inApostrophe = !inApostrophe;
            }
            out[n++] = c;
        } else if (c == '"' && !inApostrophe) {
            if (!escaped) {
                inDouble = !inDouble;
            }
            out[n++] = c;
        } else if (inDouble || inApostrophe) {
            out[n++] = c;
        } else {
            out[n++] = c == '$' ? '"' : c;
        }
    }
    // These two characters lie past size. There is room even in the worst case: a text of three
    // LFs fills 6 of its 8 bytes.
    out[n] = '\n';
    out[n + 1] = '\0';
    stream->data = out;
    stream->size = static_cast<int32_t>(n);
    stream->textLength = static_cast<int32_t>(length);
    stream->readPos = 0;
    stream->lineStartPos = 0;
    return true;
}

void readSourceLine(SourceStream* stream, char* buffer, int32_t capacity)
{
    stream->lineCounter += 1;
    if (stream->data == nullptr || stream->readPos >= stream->size) {
        return;
    }
    int32_t end = stream->readPos;
    while (end < stream->size && stream->data[end] != '\r') {
        ++end;
    }
    if (capacity > 0) {
        int32_t length = end - stream->readPos;
        if (length > capacity - 1) {
            length = capacity - 1;
        }
        std::memcpy(buffer, stream->data + stream->readPos, static_cast<size_t>(length));
        buffer[length] = '\0';
    }
    // Without a CR before size this gives size + 1, so readPos can pass size and end tests use >=
    // instead of ==.
    int32_t pos = end + 1;  // past the CR (or one past the end)
    while (pos < stream->size && stream->data[pos] == '\n') {
        ++pos;
    }
    stream->readPos = pos;
}

void releaseSourceStream(SourceStream* stream)
{
    std::free(stream->data);
    std::memset(stream, 0, sizeof(SourceStream));
}

bool readCompilerLine(SourceStream* stream, char* buffer)
{
    if (stream->data != nullptr && stream->readPos < stream->size) {
        int32_t end = stream->readPos;
        while (end < stream->size && stream->data[end] != '\r') {
            ++end;
        }
        // A line of exactly SCRIPT_SOURCE_LINE_SIZE characters is not cut: it goes to
        // readSourceLine below, whose capacity has room for it and the NUL.
        if (end - stream->readPos > SCRIPT_SOURCE_LINE_SIZE) {
            // Cut the over-long line to one character less than the buffer's nominal size.
            std::memcpy(buffer, stream->data + stream->readPos, SCRIPT_SOURCE_LINE_SIZE - 1);
            buffer[SCRIPT_SOURCE_LINE_SIZE - 1] = '\0';
            stream->lineCounter += 1;
            int32_t pos = end + 1;
            while (pos < stream->size && stream->data[pos] == '\n') {
                ++pos;
            }
            stream->readPos = pos;
            return true;
        }
    }
    readSourceLine(stream, buffer, SCRIPT_SOURCE_LINE_SIZE + 1);
    return false;
}

char readStreamChar(SourceStream* stream)
{
    if (stream->data == nullptr || stream->readPos >= stream->size) {
        return 0;
    }
    const char c = stream->data[stream->readPos++];
    // Only the CR counts, so the LF after it does not count the same line twice.
    if (c == '\r') {
        stream->lineCounter += 1;
    }
    return c;
}

void skipToChar(SourceStream* stream, char c)
{
    while (stream->data != nullptr && stream->readPos < stream->size && stream->data[stream->readPos] != c) {
        if (stream->data[stream->readPos] == '\r') {
            stream->lineCounter += 1;
        }
        stream->readPos += 1;
    }
}

bool readDelimitedText(SourceStream* stream, char a, char b, char* destination, int32_t capacity)
{
    if (stream->data == nullptr || stream->readPos >= stream->size) {
        return true;
    }
    int32_t pos = stream->readPos;
    int32_t lines = 0;
    while (pos < stream->size && stream->data[pos] != a && stream->data[pos] != b) {
        lines += stream->data[pos] == '\r' ? 1 : 0;
        ++pos;
    }
    // With `(` as a and `)` as b, `x(12)y` copies 12 and leaves the cursor at y, while `)(12)`
    // ends here with the cursor and line count untouched.
    if (pos < stream->size && stream->data[pos] == b) {
        return false;
    }
    const int32_t from = pos + 1;
    int32_t end = from;
    while (end < stream->size && stream->data[end] != b) {
        lines += stream->data[end] == '\r' ? 1 : 0;
        ++end;
    }
    // When neither delimiter is left, from and end are both size + 1, so the length is 0 and the
    // destination becomes an empty text.
    const int32_t length = end > from ? end - from : 0;
    if (capacity > 0) {
        destination[0] = '\0';
    }
    if (length > capacity - 1) {
        // The cursor and line count still move past the refused text, so reading goes on after b.
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
    } else {
        std::memcpy(destination, stream->data + from, static_cast<size_t>(length));
        destination[length] = '\0';
    }
    stream->lineCounter += lines;
    stream->readPos = end + 1;
    return true;
}
