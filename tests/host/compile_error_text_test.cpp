/*
 * Feeds sample compiler messages into the global error list, has collectCompileErrorText() turn
 * them into compileErrorText, and checks the result. The list and the text outlive a single test,
 * so the order is clear, append, collect. One test covers prefixes and skipped messages, the other
 * a list too long for the buffer.
 */
#include "host/compile_error_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/compile/compile_errors.h"

namespace {

class CompileErrorText : public ::testing::Test {
protected:
    void TearDown() override
    {
        clearCompileErrors();
        lastCompileError = nullptr;
    }
};

}  // namespace

TEST_F(CompileErrorText, EachMessageBecomesOneLineWithoutItsPrefix)
{
    clearCompileErrors();
    appendCompileError("In line 3, In function LOOP, \"x = y;\" -> [unknown operand]");
    appendCompileError("no comma here");
    // The tab inside the quotes is dropped, so the text reads intz.
    appendCompileError("In line 7, \"int\tz\" -> [missing semi-colon]");
    appendCompileError("In line 8, In function f without a second comma");
    collectCompileErrorText();
    ASSERT_EQ(lastCompileError, compileErrorText);
    // The skipped last message still leaves the LF after the line before it.
    EXPECT_STREQ(compileErrorText, "\"x = y;\" -> [unknown operand]\n\"intz\" -> [missing semi-colon]\n");

    clearCompileErrors();
    appendCompileError("In line 1, \"a\" -> [one]");
    collectCompileErrorText();
    EXPECT_STREQ(compileErrorText, "\"a\" -> [one]");  // the old text is gone, the last line has no LF
}

TEST_F(CompileErrorText, TextThatWouldNotFitEndsAtAWholeLine)
{
    clearCompileErrors();
    const std::string body(400, 'e');
    const int messages = COMPILE_ERROR_TEXT_CAPACITY / 400 + 10;
    for (int i = 0; i < messages; ++i) {
        appendCompileError(("In line 1, \"" + std::to_string(i) + "\" -> [" + body + "]").c_str());
    }
    collectCompileErrorText();
    const std::string text(compileErrorText);
    ASSERT_LT(text.size(), static_cast<size_t>(COMPILE_ERROR_TEXT_CAPACITY));
    // A line here is 409 characters for number 0 and slightly longer later, so stopping before the
    // first that does not fit leaves a gap under 500.
    ASSERT_GT(text.size(), static_cast<size_t>(COMPILE_ERROR_TEXT_CAPACITY) - 500);
    EXPECT_EQ(text.back(), ']');
    size_t lines = 0;
    for (size_t start = 0; start < text.size(); ++lines) {
        // The last line has no LF: npos becomes the size, and start then passes it.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(line, "\"" + std::to_string(lines) + "\" -> [" + body + "]");
        start = end + 1;
    }
    EXPECT_LT(lines, static_cast<size_t>(messages));
}
