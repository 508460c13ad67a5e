#include "script/compile/source_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string normalised(const char* text)
{
    SourceStream stream{};
    sourceStreamFromText(&stream, text);
    std::string result(stream.data, static_cast<size_t>(stream.size));
    EXPECT_EQ(stream.data[stream.size], '\n');
    EXPECT_EQ(stream.data[stream.size + 1], '\0');
    releaseSourceStream(&stream);
    return result;
}

}  // namespace

TEST(SourceStream, Normalisation)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a\nb", "a\r\nb"},
        {"", ""},
        {"s = $abc$;", "s = \"abc\";"},
        {"s = \"a$b\";", "s = \"a$b\";"},
        {"c = '$';", "c = '$';"},
        {"x = 1; // a $b$ comment\ny", "x = 1; // a $b$ comment\r\ny"},
        {"#include $f$\nz", "#include $f$\r\nz"},
        {"a /* gone */ b", "a  b"},
        {"a /* one\ntwo */ b\nc", "a \r\n b\r\nc"},
        {"a/*/b", "ab"},
        {"a = \"x\\\"$\"; $", "a = \"x\\\"$\"; \""},
        {"c = '\\''; $", "c = '\\''; \""},
        {"s = \"open\n$ // x", "s = \"open\r\n$ // x"},
        // Every kind of line end reads as one line end.
        {"a\r\nb\rc\n", "a\r\nb\r\nc\r\n"},
        {"\"/* not a comment */\"", "\"/* not a comment */\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalised(c.text), c.expected) << c.text;
    }
}

TEST(SourceStream, ReadsLinesAndCountsThem)
{
    SourceStream stream{};
    sourceStreamFromText(&stream, "a\nb");
    EXPECT_EQ(stream.size, 4);
    char line[256] = "unchanged";
    readSourceLine(&stream, line, sizeof line);
    EXPECT_STREQ(line, "a");
    readSourceLine(&stream, line, sizeof line);
    EXPECT_STREQ(line, "b");
    EXPECT_EQ(stream.lineCounter, 2);
    EXPECT_TRUE(sourceStreamAtEnd(&stream));
    readSourceLine(&stream, line, sizeof line);
    EXPECT_STREQ(line, "b");
    EXPECT_EQ(stream.lineCounter, 3);
    releaseSourceStream(&stream);

    SourceStream empty{};
    EXPECT_TRUE(sourceStreamAtEnd(&empty));
    readSourceLine(&empty, line, sizeof line);
    EXPECT_EQ(empty.lineCounter, 1);
}

TEST(SourceStream, LongLinesAreCut)
{
    const std::string longLine(300, 'x');
    const std::string exact(256, 'y');
    const std::string text = longLine + "\n" + exact + "\n" + longLine + "\nnext";
    SourceStream stream{};
    sourceStreamFromText(&stream, text.c_str());
    char line[SCRIPT_SOURCE_LINE_SIZE + 1];
    readSourceLine(&stream, line, 256);
    EXPECT_EQ(std::string(line), std::string(255, 'x'));
    readCompilerLine(&stream, line);
    EXPECT_EQ(std::string(line), exact);
    readCompilerLine(&stream, line);
    EXPECT_EQ(std::string(line), std::string(255, 'x'));
    readCompilerLine(&stream, line);
    EXPECT_STREQ(line, "next");
    EXPECT_EQ(stream.lineCounter, 4);
    releaseSourceStream(&stream);
}
