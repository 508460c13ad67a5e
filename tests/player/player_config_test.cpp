/*
 * Checks the reader of the player's three-line configuration file: program path, second line and
 * display mode. The fixture gives each test its own folder; write replaces the file there and read
 * parses it into the fixture's config, displayMode and error, which the test then inspects. The
 * cases cover line ends, missing lines, the length limit and paths that are not regular files.
 */
#include "player/player_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("player_config_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        path = (folder / "player.conf").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void write(const std::string& text) {
        // Binary mode writes the CR and LF bytes exactly as the case gives them.
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    // The results stay in the fixture between calls, so a test with several cases reads over the
    // values of the case before.
    bool read() { return playerConfigRead(path.c_str(), &config, displayMode, &error); }

    std::filesystem::path folder;
    std::string path;
    PlayerConfig config{};
    // One configuration line with its terminating zero, so 1023 characters fit.
    char displayMode[PLAYER_CONF_LINE_SIZE] = {};
    std::string error;
};

}  // namespace

TEST(LineTrimEnd, CutsAtTheFirstLineEnd) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"abc", "abc"}, {"abc\n", "abc"}, {"abc\r\n", "abc"}, {"a\rb\nc", "a"}, {"\nabc", ""}, {"", ""},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::snprintf(buffer, sizeof(buffer), "%s", c.text);
        lineTrimEnd(buffer);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST_F(ConfigFile, ThreeLinesWithAnyLineEnd) {
    struct Case {
        const char* text;
        const char* program;
        const char* second;
        const char* mode;
    };
    // A line ends at its first CR or LF, so a CR in the middle drops the rest of that line but not
    // the next one. Missing lines must come back empty: "only.yub" follows a case that filled all
    // three fields, so leftovers would show.
    const Case cases[] = {
        {"proj/main.yub\nsecond\nfullscreen\n", "proj/main.yub", "second", "fullscreen"},
        {"proj/main.yub\r\nsecond\r\nfullscreen\r\n", "proj/main.yub", "second", "fullscreen"},
        {"proj/main.yub\nsecond\nfullscreen", "proj/main.yub", "second", "fullscreen"},
        {"pro\rj/main.yub\nsec\rond\nfull\rscreen\n", "pro", "sec", "full"},
        {"only.yub\n", "only.yub", "", ""},
        {"only.yub", "only.yub", "", ""},
        {"", "", "", ""},
        {"a\nb\nc\nlater lines are not read\n", "a", "b", "c"},
    };
    for (const Case& c : cases) {
        write(c.text);
        ASSERT_TRUE(read()) << error;
        EXPECT_STREQ(config.programPath, c.program);
        EXPECT_STREQ(config.secondLine, c.second);
        EXPECT_STREQ(displayMode, c.mode);
    }
}

TEST_F(ConfigFile, LinesUpTo1023CharactersAndNoLonger) {
    // The line end does not count towards the limit: the second line has 1023 characters plus CR
    // and LF and is still accepted.
    const std::string full(1023, 'x');
    write(full + "\n" + full + "\r\nwindow\n");
    ASSERT_TRUE(read()) << error;
    EXPECT_EQ(std::string(config.programPath), full);
    EXPECT_EQ(std::string(config.secondLine), full);
    EXPECT_STREQ(displayMode, "window");

    // Puts one character too many in each line in turn; the message must name that line, counting
    // from 1.
    for (int line = 0; line < 3; ++line) {
        std::string lines[3] = {"a", "b", "c"};
        lines[line] = std::string(1024, 'y');
        write(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
        EXPECT_FALSE(read());
        EXPECT_NE(error.find("Line " + std::to_string(line + 1)), std::string::npos) << error;
        EXPECT_NE(error.find("longer than 1023 characters"), std::string::npos);
    }

    // A CR early in an overlong line does not make it short: the rest would shift the next lines.
    write("main.yub\r" + std::string(2000, 'z') + "\nsecond\nfullscreen\n");
    EXPECT_FALSE(read());
}

TEST_F(ConfigFile, MissingOrUnreadableFile) {
    // SetUp creates only the folder, so there is no file yet.
    EXPECT_FALSE(read());
    EXPECT_NE(error.find("Cannot open"), std::string::npos);
    EXPECT_NE(error.find(path), std::string::npos);

    std::filesystem::create_directories(path);  // a folder where the file should be
    EXPECT_FALSE(read());
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

// Neither blocks nor reads for ever: a FIFO is refused before its open, a link to an endless device
// too (and its first line would end at the line bound).
TEST_F(ConfigFile, FifosAndDevicesAreRefused) {
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a reader
    // that opened it would hang the test.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(read());
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // The name must be free before the link can be created.
    std::filesystem::remove(path);
    std::filesystem::create_symlink("/dev/zero", path);
    EXPECT_FALSE(read());
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

    FILE* zero = std::fopen("/dev/zero", "r");
    ASSERT_NE(zero, nullptr);
    EXPECT_FALSE(playerConfigReadStream(zero, "/dev/zero", &config, displayMode, &error));
    std::fclose(zero);
    EXPECT_NE(error.find("Line 1"), std::string::npos) << error;
}
