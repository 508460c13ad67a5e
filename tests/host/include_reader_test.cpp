/*
 * Checks how include files are found and read, and how dollar signs become quotes. The fixture
 * gives the reader two sources through global function pointers: a map of embedded files and a
 * temporary folder on disk. Tests fill either source, call the reader directly or compile a main
 * program through it, and compare the text. Because those pointers are shared by the whole
 * process, teardown resets them and drops the compiled program.
 */
#include "host/include_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/main_program.h"
#include "script/compile/dollars_to_quotes.h"
#include "script/compile/top_level_compile.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// The reader takes a plain function pointer, which cannot carry a fixture object, so the map lives
// in a static that both findEmbedded and the tests reach.
std::map<std::string, std::string>& embedded()
{
    static std::map<std::string, std::string> files;
    return files;
}

std::string& testFolder()
{
    static std::string folder;
    return folder;
}

const char* testFolderText()
{
    // The pointer stays valid until the folder string is next assigned or changed.
    return testFolder().c_str();
}

bool findEmbedded(const char* name, std::string* bytes)
{
    const auto found = embedded().find(name);
    if (found == embedded().end()) {
        return false;
    }
    *bytes = found->second;
    return true;
}

class IncludeReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so files left by one test do not turn up in
        // another.
        folder = std::filesystem::temp_directory_path() /
                 ("yub_include_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "sub");
        testFolder() = folder.string();
        includeFolderSource = testFolderText;
        embeddedFileFinder = findEmbedded;
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        includeFolderSource = nullptr;
        embeddedFileFinder = nullptr;
        embedded().clear();
        includeReaderHook = nullptr;
        dropMainProgram();
        mainProgramText.clear();
    }
    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string read(const char* name, int32_t capacity = 64)
    {
        // Filled with 'x' so that no zero byte is there beforehand: the string built below ends
        // correctly only if the reader wrote the terminator itself.
        std::vector<char> buffer(static_cast<size_t>(capacity), 'x');
        return readIncludeFile(name, buffer.data(), capacity) ? std::string(buffer.data()) : "(none)";
    }

    std::filesystem::path folder;
};

}  // namespace

TEST_F(IncludeReader, EmbeddedFilesFirstThenTheFolder)
{
    write("both.h", "disk");
    write("disk.h", "int d;\r\n");
    write("sub/nested.h", "nested");
    // The same name exists in both sources with different bytes, so the result shows which one was
    // used.
    embedded()["both.h"] = "embedded";
    EXPECT_EQ(read("both.h"), "embedded");
    EXPECT_EQ(read("disk.h"), "int d;\r\n");  // bytes as they are: the compiler turns line ends
    EXPECT_EQ(read("sub/nested.h"), "nested");
    // A backslash works as a folder separator too, whatever the platform.
    EXPECT_EQ(read("sub\\nested.h"), "nested");
    EXPECT_EQ(read("absent.h"), "(none)");
    EXPECT_EQ(read(""), "(none)");
    EXPECT_EQ(read("sub"), "(none)");  // a folder is no file

    // The embedded look-up takes the name alone: a folder part matches no embedded file.
    embedded()["nested.h"] = "embedded nested";
    EXPECT_EQ(read("sub/nested.h"), "nested");
    embeddedFileFinder = nullptr;  // no scene yet
    EXPECT_EQ(read("both.h"), "disk");
    testFolder() = (folder / "sub").string();  // the folder is asked at every read
    EXPECT_EQ(read("nested.h"), "nested");
}

TEST_F(IncludeReader, FilesThatDoNotFitAreRefusedNotCut)
{
    // The buffer holds 64 bytes and one goes to the terminator, so 63 characters are the most that
    // fit and 64 are refused.
    write("fits.h", std::string(63, 'a'));
    write("large.h", std::string(64, 'a'));
    embedded()["large_embedded.h"] = std::string(64, 'b');
    EXPECT_EQ(read("fits.h"), std::string(63, 'a'));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(read("large.h"), "(none)");
    EXPECT_EQ(read("large_embedded.h"), "(none)");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("include file \"large.h\" is too large"), std::string::npos) << err;
    EXPECT_NE(err.find("large_embedded.h"), std::string::npos) << err;
}

TEST_F(IncludeReader, TheMainProgramReadsItsIncludes)
{
    installIncludeReader();
    write("values.h", "int fromDisk = 4;\nstring s = $quoted$;\n");
    // One include leads to another: the embedded file pulls in the one on disk before its own
    // global. The globals therefore come out as fromDisk, s, fromScene. Its lines end in a lone
    // CR, which the compiler must accept as a line end.
    embedded()["shared.h"] = "#include \"values.h\"\rint fromScene = 5;\r";
    mainProgramText = "#include \"shared.h\"\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(666)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
    ASSERT_EQ(mainProgram->globalCount, 3);
    EXPECT_STREQ(mainProgram->globals[0].name, "fromDisk");
    EXPECT_EQ(mainProgram->globals[0].intValue, 4);
    EXPECT_STREQ(mainProgram->globals[1].text, "quoted");
    EXPECT_EQ(mainProgram->globals[2].intValue, 5);
}

TEST(DollarsToQuotes, OutsideQuotedStretchesOnly)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"s = $word$;", "s = \"word\";"},
        {"s = \"a$b\";", "s = \"a$b\";"},
        {"c = '$'; t = $x$;", "c = '$'; t = \"x\";"},
        {"s = \"it's $\"; $", "s = \"it's $\"; \""},     // a single quote inside a string opens nothing
        {"s = \"a\\\"$b\";", "s = \"a\\\"$b\";"},        // an escaped quote does not close the string
        {"c = '\\'' $", "c = '\\'' \""},
        {"$$", "\"\""},                                    // a made quote opens no string
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // Works in place: one character replaces one character, so the string's length stays
        // right.
        dollarsToQuotes(text.data());
        EXPECT_EQ(text, c.expected) << c.text;
    }
}
