/*
 * Edits one statement of a known good program, compiles it and checks that the diagnostics point
 * at the line and column of that edit. The expected line is computed from the edited text by
 * lineOf, so it moves with the program file, while messageLine and hasMessageForm take the
 * reported message apart. The last test skips the compiler and feeds raw front-end logs straight
 * to the formatter.
 */
#include <gtest/gtest.h>

#include <string>

#include "hlsl_test_programs.h"
#include "platform/hlsl/hlsl_messages.h"

namespace {

// 1-based line of the first line of text that contains needle.
int lineOf(const std::string& text, const std::string& needle) {
  size_t at = text.find(needle);
  EXPECT_NE(at, std::string::npos) << needle;
  int line = 1;
  // The comparison adds 1 for each newline before the match: in "a\nb\nx" the needle "x" sits at
  // 4, newlines at 1 and 3 are counted, and the result is 3.
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

// The number between the first "(" and the first "," of a message, as the device layer reads it.
int messageLine(const std::string& message) {
  // Searching for the first "(" lets a source name stand before it: "pass0.vs(7,3): ..." gives 7.
  // A message without a place, such as "error: Linking ...", gives -1 rather than reaching stoi
  // with no digits.
  size_t open = message.find('('), comma = message.find(',');
  if (open == std::string::npos || comma == std::string::npos || comma < open) return -1;
  return std::stoi(message.substr(open + 1, comma - open - 1));
}

// Without a newline find returns npos, and substr then yields the whole text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// "(line,col): error: text" or the same with "warning".
bool hasMessageForm(const std::string& line) {
  // The cursor is shared with the digits lambda, which moves it past a run of digits and reports
  // whether there was one. The && and || chain below therefore depends on its left-to-right order,
  // and the size test before the comma keeps the index inside the line.
  size_t i = 0;
  auto digits = [&] {
    size_t from = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    return i > from;
  };
  if (line.empty() || line[i++] != '(' || !digits() || i >= line.size() || line[i++] != ',' || !digits()) return false;
  std::string rest = line.substr(i);
  return (rest.rfind("): error: ", 0) == 0 || rest.rfind("): warning: ", 0) == 0) && rest.size() > 11;
}

}  // namespace

TEST(HlslMessages, ErrorsNameTheLineOfTheTextAsGiven) {
  struct Case {
    const char* statement;   // replaces "r2 = 0.0f;" in the vertex program
    uint32_t flags;
    const char* expected;    // the first message after its "(line,col): "
    int column;
  };
  // Columns are 1-based and count the indentation. In "r2 = r1 + undeclaredThing;" the name is the
  // 11th character of the statement, which two leading spaces turn into column 13; "xyzq" goes
  // from 9 to 11 and "fmod" from 6 to 8 in the same way. The first statement runs with two flag
  // values because the place must not depend on them.
  const Case cases[] = {
      {"r2 = r1 + undeclaredThing;", VS_FLAGS, "error: unknown variable 'undeclaredThing'", 13},
      {"r2 = r1 + undeclaredThing;", 0, "error: unknown variable 'undeclaredThing'", 13},
      {"r2 = r1.xyzq;", VS_FLAGS, "error: invalid subscript 'xyzq': ", 11},
      {"r2 = r1.xyzwx;", VS_FLAGS, "error: invalid subscript 'xyzwx': ", 11},
      // Matrices have no fmod of their own here; the message names fmod, not its stand-in.
      {"r2 = fmod(A, B)[0];", VS_FLAGS, "error: no matching overloaded function found 'fmod'", 8},
  };
  for (const Case& c : cases) {
    std::string text = VERTEX_PROGRAM;
    // 10 is the length of "r2 = 0.0f;". Each case edits a fresh copy, so no earlier error is left
    // in the text.
    text.replace(text.find("r2 = 0.0f;"), 10, c.statement);
    CompileResult r = compileProgram(text, "RenderPassVS0", "vs_5_0", c.flags);
    ASSERT_EQ(r.hr, HLSL_E_FAIL) << c.statement;
    const std::string first = firstLine(r.messages);
    const int line = lineOf(text, c.statement);
    EXPECT_EQ(messageLine(first), line) << r.messages;
    std::string place = "(";
    place += std::to_string(line);
    place += ',';
    place += std::to_string(c.column);
    place += "): ";
    // rfind with position 0 is a prefix test, so the front end's own wording after the expected
    // part is left open.
    EXPECT_EQ(first.rfind(place + c.expected, 0), 0u) << first;
    // Every line has the form the device layer parses.
    size_t pos = 0;
    while (pos < r.messages.size()) {
      // This has to stop the test: with npos, nl + 1 wraps to 0 and the loop would start over
      // without end. It also demands a newline after the last message.
      size_t nl = r.messages.find('\n', pos);
      ASSERT_NE(nl, std::string::npos);
      EXPECT_TRUE(hasMessageForm(r.messages.substr(pos, nl - pos))) << r.messages;
      pos = nl + 1;
    }
  }
}

TEST(HlslMessages, ErrorInAUserFunctionOfThePixelProgram) {
  std::string text = PIXEL_PROGRAM;
  // 24 is the length of the replaced call. The undeclared name sits inside a function other than
  // the entry point, and its line must still count from the top of the whole text.
  text.replace(text.find("r0.w = fmod(r0.w, 1.0f);"), 24, "r0.w = fmod(r0.w, missing.x);");
  CompileResult r = compileProgram(text, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  ASSERT_EQ(r.hr, HLSL_E_FAIL);
  EXPECT_EQ(messageLine(r.messages), lineOf(text, "missing.x"));
  EXPECT_NE(r.messages.find("'missing'"), std::string::npos) << r.messages;
}

TEST(HlslMessages, SourceNameStartsEachLine) {
  std::string text = VERTEX_PROGRAM;
  text.replace(text.find("r2 = 0.0f;"), 10, "r2 = nothing;");
  HlslBlobPtr code, errors;
  ASSERT_EQ(hlslCompile(text.data(), text.size(), "pass0.vs", "RenderPassVS0", "vs_5_0", VS_FLAGS, 0, &code, &errors),
            HLSL_E_FAIL);
  const std::string messages = hlslBlobText(errors.get());
  // The column is left open here; what matters is that the name stands directly before the
  // parenthesis on the edited line.
  std::string start = "pass0.vs(";
  start += std::to_string(lineOf(text, "r2 = nothing;"));
  start += ',';
  EXPECT_EQ(messages.rfind(start, 0), 0u) << messages;
}

TEST(HlslMessages, FormatsTheFrontEndLog) {
  const std::string source = "a\nb\n  r0.x = r0.xyzq;\n";
  struct Case {
    const char* log;
    const char* expected;
  };
  const Case cases[] = {
      {"ERROR: 0:3: 'xyzq' : vector swizzle selectors not from the same set \n"
       "ERROR: 0:3: 'declaration' : Expected \n"
       "(3): error at column 17, HLSL parsing failed.\n"
       "ERROR: 3 compilation errors.  No code generated.\n\n",
       "(3,13): error: invalid subscript 'xyzq': vector swizzle selectors not from the same set\n"
       "(3,17): error: Expected 'declaration'\n"
       "(3,17): error: HLSL parsing failed\n"},
      {"WARNING: 0:2: 'b' : something odd\n", "(2,1): warning: something odd 'b'\n"},
      {"ERROR: 0:9: '' : no token\n", "(9,1): error: no token\n"},
      {"ERROR: Linking vertex stage: Missing entry point\n", "error: Linking vertex stage: Missing entry point\n"},
      {"ERROR: 0:x: broken\nrandom banner\n", "error: 0:x: broken\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    HlslMessages m = hlslFormatMessages(c.log, source, "");
    EXPECT_EQ(m.text, c.expected) << c.log;
  }
  // Three messages come out, and the log's closing line with the number of compilation errors must
  // not be counted as a fourth.
  HlslMessages counted = hlslFormatMessages(cases[0].log, source, "");
  EXPECT_EQ(counted.errorCount, 3);
  EXPECT_EQ(counted.warningCount, 0);
}
