/*
 * Compile errors are formatted from a current line, a current function name and a mode, and
 * collected in a list that belongs to the calling thread. The fixture starts each test in listed
 * mode with an empty list and no function name, and leaves the mode at dropped. The tests then
 * compare whole message strings, so a change of wording or spacing shows up here.
 */
#include "script/compile/compile_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

class CompileErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mode must be set before startCompileLog(), which clears the list only in listed
        // mode.
        setCompileErrorMode(COMPILE_ERRORS_LISTED);
        startCompileLog("");
        setCompileErrorFunction(nullptr);
    }
    void TearDown() override
    {
        setCompileErrorMode(COMPILE_ERRORS_DROPPED);
        setCompileErrorFunction(nullptr);
    }
    const std::vector<std::string>& messages() { return compileErrorList().messages; }
};

}  // namespace

TEST_F(CompileErrors, Formats)
{
    setCompileErrorLine(2);
    setCompileErrorFunction("main code");
    reportCompileError("error definition function...", "int f(");
    setCompileErrorFunction(nullptr);
    reportCompileError("error definition function...", "int f(");
    setCompileErrorFunction("LOOP");
    EXPECT_EQ(reportLineError("field syntax error...", "int a"), COMPILE_ERRORS_LISTED);
    reportProgramError("LOOP function missing...");
    ASSERT_EQ(messages().size(), 4u);
    EXPECT_EQ(messages()[0], "In line 1, In function main code, \"int f(\" -> [error definition function...]");
    EXPECT_EQ(messages()[1], "In line 1, \"int f(\" -> [error definition function...]");
    EXPECT_EQ(messages()[2], "In line 1, \"int a\" -> [field syntax error...]");
    EXPECT_EQ(messages()[3], "In line 0,  -> [LOOP function missing...]");
    EXPECT_EQ(compileErrorList().cursor, -1);
}

TEST_F(CompileErrors, TextIsNormalisedAndCut)
{
    setCompileErrorLine(1);
    // The script receives a backslash followed by t, which becomes a real tab, while the real tab
    // becomes a space and CR and LF vanish.
    reportCompileError("m", "a\\tb\tc\r\nd");
    EXPECT_EQ(messages().back(), "In line 0, \"a\tb cd\" -> [m]");
    const std::string longText(600, 'x');
    reportCompileError("m", longText.c_str());
    EXPECT_EQ(messages().back().size(), 511u);
    appendCompileError(longText.c_str());
    EXPECT_EQ(messages().back().size(), 511u);
}

TEST_F(CompileErrors, ModeLineAndClearing)
{
    // This 7 is lost when the mode is set again, which is why the message shows -1.
    setCompileErrorLine(7);
    setCompileErrorMode(COMPILE_ERRORS_LISTED);  // resets the line
    reportCompileError("m", "t");
    EXPECT_EQ(messages().back(), "In line -1, \"t\" -> [m]");

    setCompileErrorMode(COMPILE_ERRORS_DROPPED);
    reportCompileError("m", "t");
    EXPECT_EQ(reportLineError("m", "t"), COMPILE_ERRORS_DROPPED);
    startCompileLog("");  // not listed: nothing cleared
    EXPECT_EQ(messages().size(), 1u);

    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    startCompileLog("");
    EXPECT_TRUE(messages().empty());
    appendCompileError("x");
    clearCompileErrors();
    EXPECT_TRUE(messages().empty());
}

TEST_F(CompileErrors, StateBelongsToTheThread)
{
    setCompileErrorFunction("mine");
    reportCompileError("here", "t");
    // The new thread starts in dropped mode with its own list, line and function name, so "mine"
    // does not appear in its message and "there" does not reach the outer list.
    std::thread other([] {
        EXPECT_EQ(compileErrorMode(), COMPILE_ERRORS_DROPPED);
        setCompileErrorMode(COMPILE_ERRORS_LISTED);
        reportCompileError("there", "u");
        EXPECT_EQ(compileErrorList().messages.size(), 1u);
        EXPECT_EQ(compileErrorList().messages[0], "In line -1, \"u\" -> [there]");
    });
    other.join();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "In line -1, In function mine, \"t\" -> [here]");
}
