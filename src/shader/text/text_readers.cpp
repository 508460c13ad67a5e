#include "shader/text/text_routines.h"

#include <cstring>

thread_local int32_t txtLinesRead = 0;

namespace {

// Result buffers of the calling thread. Readers return at most TXT_PIECE_MAX characters, so every
// reader's piece fits its buffer.
thread_local char fieldBuffer[1024];
thread_local char argumentBuffer[2048];
thread_local char wordBuffer[1024];

// Where the scan of the cursor readers stops. An over-long piece needs one character more than the cap
// to be recognised, so the readers that leave the cursor unchanged on it stop scanning there.
enum class Stop { Field, Argument, Line, Statement, StatementInLine, Word };

bool stopsAt(Stop kind, char c, char delimiter, int32_t depth) {
    switch (kind) {
    case Stop::Field: return c == delimiter;
    case Stop::Argument: return c == delimiter && depth <= 0;
    case Stop::Line: return c == '\n';
    case Stop::Statement: return c == ';';
    case Stop::StatementInLine: return c == ';' || c == '\n' || c == '\r';
    case Stop::Word: return c == '\t' || c == ' ' || c == '\n';
    }
    return false;
}

const char* readPiece(const char* text, int32_t& cursor, Stop kind, char delimiter, char* buffer) {
    if (text == nullptr || text[cursor] == '\0')
        return nullptr;
    const char* start = text + cursor;
    // These three leave the cursor alone on an over-long piece, so they need not look further.
    const bool boundedScan = kind == Stop::Field || kind == Stop::Argument || kind == Stop::Line;
    int32_t length = 0;
    int32_t depth = 0;
    while (start[length] != '\0' && !stopsAt(kind, start[length], delimiter, depth)) {
        if (start[length] == '(')
            ++depth;
        else if (start[length] == ')')
            --depth;
        ++length;
        if (boundedScan && length > TXT_PIECE_MAX)
            return nullptr;
    }
    const char stop = start[length];
    if (stop == '\0' && (kind == Stop::Statement || kind == Stop::StatementInLine)) {
        // An unterminated rest is never handed out.
        cursor += length;
        return nullptr;
    }
    const int32_t pieceLength = length + (kind == Stop::StatementInLine && stop == ';' ? 1 : 0);
    if (pieceLength > TXT_PIECE_MAX) {
        if (kind == Stop::Statement || kind == Stop::StatementInLine)
            cursor += length;
        return nullptr;
    }
    std::memcpy(buffer, start, size_t(pieceLength));
    buffer[pieceLength] = '\0';
    cursor += length + (stop != '\0' ? 1 : 0);
    return buffer;
}

} // namespace

const char* txtNextField(const char* text, int32_t& cursor, char delimiter) {
    return readPiece(text, cursor, Stop::Field, delimiter, fieldBuffer);
}

const char* txtNextArgument(const char* text, int32_t& cursor, char delimiter) {
    return readPiece(text, cursor, Stop::Argument, delimiter, argumentBuffer);
}

const char* txtNextLine(const char* text, int32_t& cursor) {
    if (text != nullptr && text[cursor] != '\0')
        ++txtLinesRead;
    return readPiece(text, cursor, Stop::Line, 0, fieldBuffer);
}

const char* txtNextLineQuiet(const char* text, int32_t& cursor) {
    return readPiece(text, cursor, Stop::Line, 0, fieldBuffer);
}

const char* txtNextStatement(const char* text, int32_t& cursor) {
    return readPiece(text, cursor, Stop::Statement, 0, fieldBuffer);
}

const char* txtNextStatementInLine(const char* text, int32_t& cursor) {
    return readPiece(text, cursor, Stop::StatementInLine, 0, fieldBuffer);
}

const char* txtNextWord(const char* text, int32_t& cursor) {
    if (text == nullptr)
        return nullptr;
    while (text[cursor] == '\t' || text[cursor] == '\n' || text[cursor] == ' ')
        ++cursor;
    return readPiece(text, cursor, Stop::Word, 0, wordBuffer);
}
