/*
 * Drives the piece readers, which take a text and a cursor, return the next piece in a reused
 * buffer and give null at the end. Table cases go through readAll, which records the pieces and
 * the final cursor. The remaining tests pin down the 256-character cap, the line counter
 * txtLinesRead, which readers overwrite each other's result, and that buffers and counter belong
 * to the calling thread. Since a later call may overwrite a returned piece, callers have to copy
 * what they want to keep.
 */
#include "shader/text/text_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Reader = const char* (*)(const char*, int32_t&);

// Reads pieces until null; each piece as text, then "<null@N>" with the final cursor.
std::vector<std::string> readAll(const char* text, Reader reader) {
    std::vector<std::string> pieces;
    int32_t cursor = 0;
    // The guard ends the loop for a reader that never moves its cursor; the list then lacks its
    // null entry and the comparison fails.
    for (int guard = 0; guard < 20; ++guard) {
        const char* piece = reader(text, cursor);
        if (piece == nullptr) {
            pieces.push_back("<null@" + std::to_string(cursor) + ">");
            break;
        }
        // Makes a copy, because the next call may reuse the buffer behind piece.
        pieces.emplace_back(piece);
    }
    return pieces;
}

// These two fix the delimiter so that the readers fit the Reader signature.
const char* fieldComma(const char* text, int32_t& cursor) { return txtNextField(text, cursor, ','); }
const char* argumentComma(const char* text, int32_t& cursor) { return txtNextArgument(text, cursor, ','); }

struct ReaderCase {
    const char* name;
    Reader reader;
    const char* text;
    std::vector<std::string> expected;
};

TEST(TextReaders, PieceSequences) {
    // In each case the final cursor equals the text length. A comma inside parentheses does not
    // split an argument, even when the parenthesis is never closed. txtNextStatement discards a
    // tail without a semicolon, whereas txtNextStatementInLine keeps the semicolon in the piece
    // and also ends at either line character, so CR LF yields an empty piece between them. Words
    // treat a carriage return as part of the word.
    const ReaderCase cases[] = {
        {"field empty middle", fieldComma, "a,,b", {"a", "", "b", "<null@4>"}},
        {"field keeps blanks", fieldComma, "a, b", {"a", " b", "<null@4>"}},
        {"field no delimiter", fieldComma, "abc", {"abc", "<null@3>"}},
        {"field empty text", fieldComma, "", {"<null@0>"}},
        {"argument nested", argumentComma, "a(b,c),d", {"a(b,c)", "d", "<null@8>"}},
        {"argument unclosed", argumentComma, "f(a,b", {"f(a,b", "<null@5>"}},
        {"line", txtNextLine, "x\ny", {"x", "y", "<null@3>"}},
        {"line empty lines", txtNextLineQuiet, "\n\nz", {"", "", "z", "<null@3>"}},
        {"statement drops rest", txtNextStatement, "a=1;b=2", {"a=1", "<null@7>"}},
        {"statement in line", txtNextStatementInLine, "a=1;b\nc;", {"a=1;", "b", "c;", "<null@8>"}},
        {"statement in line crlf", txtNextStatementInLine, "a\r\nb;", {"a", "", "b;", "<null@5>"}},
        {"word", txtNextWord, "\t  abc\r def", {"abc\r", "def", "<null@11>"}},
        {"word only blanks", txtNextWord, " \t\n ", {"<null@4>"}},
    };
    for (const ReaderCase& c : cases)
        EXPECT_EQ(readAll(c.text, c.reader), c.expected) << c.name;
}

TEST(TextReaders, NullTextIsTheEnd) {
    int32_t cursor = 0;
    // Null text must leave the cursor untouched, as the check on 0 below confirms.
    EXPECT_EQ(txtNextField(nullptr, cursor, ','), nullptr);
    EXPECT_EQ(txtNextWord(nullptr, cursor), nullptr);
    EXPECT_EQ(cursor, 0);
}

// A piece of 256 characters is handed out; one of 257 gives null with the cursor where the table of
// each reader puts it.
TEST(TextReaders, PieceCapAndCursor) {
    struct CapCase {
        const char* name;
        Reader reader;
        std::string suffix;      // what follows the piece
        int32_t prefix;          // characters before the piece that the reader skips
        bool cursorOnStop;       // on an over-long piece: cursor on the stop character
    };
    // Only the word reader gets a prefix: it skips the two blanks, so its over-long piece starts
    // at 2.
    const CapCase cases[] = {
        {"field", fieldComma, ",x", 0, false},
        {"argument", argumentComma, ",x", 0, false},
        {"line", txtNextLine, "\nx", 0, false},
        {"line quiet", txtNextLineQuiet, "\nx", 0, false},
        {"statement", txtNextStatement, ";x;", 0, true},
        {"statement in line", txtNextStatementInLine, "\nx;", 0, true},
        {"word", txtNextWord, " x", 2, false},
    };
    for (const CapCase& c : cases) {
        for (int32_t length : {256, 257}) {
            const std::string text = std::string(size_t(c.prefix), ' ') + std::string(size_t(length), 'a') + c.suffix;
            int32_t cursor = 0;
            const char* piece = c.reader(text.c_str(), cursor);
            if (length == 256) {
                ASSERT_NE(piece, nullptr) << c.name;
                EXPECT_EQ(std::string(piece), std::string(256, 'a')) << c.name;
                // The cursor moves past the stop character: 256 letters plus 1, after any prefix.
                EXPECT_EQ(cursor, c.prefix + 257) << c.name;
            } else {
                EXPECT_EQ(piece, nullptr) << c.name;
                // Most readers stay at the start of the over-long piece, so calling again gives
                // null again. The two statement readers stop on the character at 257, and a next
                // call would continue from there.
                EXPECT_EQ(cursor, c.cursorOnStop ? 257 : c.prefix) << c.name;
            }
        }
    }
    // A statement-in-line piece counts its ';': 256 characters and the ';' are too many.
    const std::string withSemicolon = std::string(256, 'a') + ";";
    int32_t cursor = 0;
    EXPECT_EQ(txtNextStatementInLine(withSemicolon.c_str(), cursor), nullptr);
    // The cursor rests on the semicolon at index 256, the character that did not fit.
    EXPECT_EQ(cursor, 256);
}

TEST(TextReaders, LinesReadCountsCallsThatFindALine) {
    // The counter carries over between tests on the same thread, so it is cleared before counting.
    txtLinesRead = 0;
    int32_t cursor = 0;
    EXPECT_STREQ(txtNextLine("x\ny", cursor), "x");
    EXPECT_STREQ(txtNextLine("x\ny", cursor), "y");
    EXPECT_EQ(txtLinesRead, 2);
    EXPECT_EQ(txtNextLine("x\ny", cursor), nullptr);
    EXPECT_EQ(txtLinesRead, 2);
    // An over-long line is counted although it is not returned; the quiet reader counts nothing.
    const std::string longLine(300, 'q');
    cursor = 0;
    EXPECT_EQ(txtNextLine(longLine.c_str(), cursor), nullptr);
    int32_t quietCursor = 0;
    EXPECT_STREQ(txtNextLineQuiet("a\nb", quietCursor), "a");
    // Two short lines plus the over-long one make 3; the quiet read added nothing.
    EXPECT_EQ(txtLinesRead, 3);
}

TEST(TextReaders, ReadersSharingABufferOverwriteEachOther) {
    int32_t lineCursor = 0;
    int32_t fieldCursor = 0;
    int32_t wordCursor = 0;
    const char* line = txtNextLine("one\ntwo", lineCursor);
    const char* word = txtNextWord("word", wordCursor);
    // Called only for its side effect: fields and lines share a buffer, so line now reads "field",
    // while words have a buffer of their own.
    txtNextField("field", fieldCursor, ',');
    EXPECT_STREQ(line, "field");
    EXPECT_STREQ(word, "word");
}

// Two threads alternating reads over their own texts see their own pieces and their own line counts.
TEST(TextReaders, ThreadsHaveTheirOwnBuffersAndCounter) {
    // Runs once per thread and clears that thread's own counter. The results go out through
    // references, because the counter cannot be read from the main thread.
    auto reader = [](char letter, std::vector<std::string>& seen, int32_t& lines) {
        txtLinesRead = 0;
        std::string text;
        for (int i = 0; i < 500; ++i)
            text += std::string(1, letter) + std::to_string(i) + "\n";
        int32_t cursor = 0;
        int32_t wordCursor = 0;
        while (const char* line = txtNextLine(text.c_str(), cursor)) {
            // The copy is taken before yielding, so damage to the line buffer by the other thread
            // shows up in the later pieces rather than in this one.
            const std::string copy = line;
            std::this_thread::yield();
            const char* word = txtNextWord(text.c_str(), wordCursor);
            // Joins results from three routines; blanks include the newline, so the word reader
            // keeps step with the line reader.
            seen.push_back(copy + "|" + (word ? word : "") + "|" + txtInsideParentheses(("(" + copy + ")").c_str()));
        }
        lines = txtLinesRead;
    };
    std::vector<std::string> seenA, seenB;
    int32_t linesA = 0, linesB = 0;
    // std::thread copies its arguments, so std::ref is needed for the results to reach these
    // variables.
    std::thread a(reader, 'a', std::ref(seenA), std::ref(linesA));
    std::thread b(reader, 'b', std::ref(seenB), std::ref(linesB));
    a.join();
    b.join();
    // Stops the test on a wrong size, since the loop below indexes both vectors up to 499.
    ASSERT_EQ(seenA.size(), 500u);
    ASSERT_EQ(seenB.size(), 500u);
    EXPECT_EQ(linesA, 500);
    EXPECT_EQ(linesB, 500);
    for (size_t i = 0; i < 500; ++i) {
        const std::string a0 = "a" + std::to_string(i);
        const std::string b0 = "b" + std::to_string(i);
        EXPECT_EQ(seenA[i], a0 + "|" + a0 + "|" + a0);
        EXPECT_EQ(seenB[i], b0 + "|" + b0 + "|" + b0);
    }
}

} // namespace
