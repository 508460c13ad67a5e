#pragma once

// A cursor over the normalised copy of a script text, read one CR LF-terminated line at a time.

#include <cstdint>

#include "script/script_limits.h"

struct SourceStream {
    char* data;             // normalised text, owned; freed with releaseSourceStream
    int32_t readPos;        // next character to read
    int32_t size;           // characters of the normalised text (an LF and a NUL follow)
    int32_t lineStartPos;   // readPos at the start of the line being compiled
    int32_t charMarkPos;    // readPos before the last character of the multi-line reader
    int32_t textLength;     // length of the given text
    int32_t lineCounter;    // lines read so far
    int32_t lineStartLine;  // lineCounter belonging to lineStartPos
    int32_t charMarkLine;   // lineCounter belonging to charMarkPos
};

// Fills a zero-filled stream from a NUL-terminated text: line ends become CR LF, block comments
// are dropped and `$` outside quotes becomes a double quote. LF, CR LF and a lone CR all end a
// line. A text too long for the stream gives an empty stream and false.
bool sourceStreamFromText(SourceStream* stream, const char* text);

// Reads the next line (at most capacity - 1 characters, the rest of the line skipped) and counts
// it. At the end of the stream the buffer is left as it was; the line is still counted.
void readSourceLine(SourceStream* stream, char* buffer, int32_t capacity);

inline bool sourceStreamAtEnd(const SourceStream* stream)
{
    return stream->readPos >= stream->size;
}

// Frees the normalised text and zero-fills the stream.
void releaseSourceStream(SourceStream* stream);

// Reads the next line as the compiler's line readers do: a line of up to SCRIPT_SOURCE_LINE_SIZE
// characters whole, a longer one cut to SCRIPT_SOURCE_LINE_SIZE - 1 (the rest skipped). The buffer
// holds SCRIPT_SOURCE_LINE_SIZE + 1 characters. True when the line was cut.
bool readCompilerLine(SourceStream* stream, char* buffer);

// Character moves; each carriage return passed counts one line.
// The next character, or 0 at the end.
char readStreamChar(SourceStream* stream);
// Moves to the next occurrence of c (or the end).
void skipToChar(SourceStream* stream, char c);
// From the read position to the first a or b: at b, false and nothing moves; otherwise the text
// after it up to the next b (or the end) is copied into the destination and the read position
// goes past that b. True at the end of the stream, with nothing changed. A text that does not fit
// `capacity` is refused with a compile error (the destination is left empty).
bool readDelimitedText(SourceStream* stream, char a, char b, char* destination, int32_t capacity);
