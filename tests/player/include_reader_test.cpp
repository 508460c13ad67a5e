/*
 * Checks how include files are found and how their text is changed before use. Files are written
 * into a temporary folder set as the current data folder, and embeddedFileLookup is switched to
 * embeddedDefs midway to show that it wins over the disk. readIncludeFile returns converted text,
 * while playerIncludeReaderHook fills a caller's buffer with the raw bytes.
 */
#include "player/data_folders.h"
#include "player/include_reader.h"
#include "player/project_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Knows one name only; false for the others sends the reader on to the folder.
bool embeddedDefs(const char* name, std::string* out) {
    if (std::string(name) != "defs.h") return false;
    *out = "int fromPack = $packed$;";
    return true;
}

class IncludeReader : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("include_reader_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "sub");
        folderTextSet(dataFolders.currentFolder, folder.c_str());
        saved = embeddedFileLookup;
    }
    void TearDown() override {
        embeddedFileLookup = saved;
        dataFoldersReset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    EmbeddedFileLookup saved = nullptr;
};

}  // namespace

TEST_F(IncludeReader, EmbeddedFilesComeFirstThenTheCurrentFolder) {
    std::ofstream(folder / "defs.h") << "int fromDisk;";
    std::ofstream(folder / "sub" / "more.h") << "int more = $x$;\r\nint y;";
    std::string text;
    ASSERT_TRUE(readIncludeFile("defs.h", &text));
    // The reader puts a line end before the text, so the expected strings here start with one.
    EXPECT_EQ(text, "\r\nint fromDisk;");
    embeddedFileLookup = embeddedDefs;
    ASSERT_TRUE(readIncludeFile("defs.h", &text));
    EXPECT_EQ(text, "\r\nint fromPack = \"packed\";");
    ASSERT_TRUE(readIncludeFile("sub\\more.h", &text));  // backslashes read as slashes
    EXPECT_EQ(text, "\r\nint more = \"x\";\r\nint y;");
    EXPECT_FALSE(readIncludeFile("none.h", &text));
    EXPECT_FALSE(readIncludeFile(std::string(1100, 'n').c_str(), &text));  // no path of that length
}

TEST(DollarsToQuotes, OnlyOutsideQuotedText) {
    // In the fourth case the escaped quote does not end the string, so the dollar after it stays,
    // while the one behind the real closing quote is converted.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"logs($hi$);", "logs(\"hi\");"},
        {"s = \"a$b\";", "s = \"a$b\";"},
        {"c = '$'; $x$", "c = '$'; \"x\""},
        {"t = \"q\\\"$\" $", "t = \"q\\\"$\" \""},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        dollarsToQuotes(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST_F(IncludeReader, CompilerHookGetsTheBytesAsTheyAreWhenTheyFit) {
    std::ofstream(folder / "inc.h") << "int a = $x$;";  // 12 bytes
    char buffer[13];
    ASSERT_TRUE(playerIncludeReaderHook("inc.h", buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "int a = $x$;");
    // The terminating zero needs a 13th byte, so a size of 12 is refused rather than cut short.
    EXPECT_FALSE(playerIncludeReaderHook("inc.h", buffer, 12));
    EXPECT_FALSE(playerIncludeReaderHook("missing.h", buffer, sizeof(buffer)));
    EXPECT_FALSE(playerIncludeReaderHook(nullptr, buffer, sizeof(buffer)));
}
