/*
 * Checks how a program's path is turned into the project, data, current and executable folders. A
 * path is first made absolute and then split into the global dataFolders, which a project load
 * later updates. Since that state is shared, tests that fill it reset it before and after.
 * Expected folders are built from the actual working folder, so the tests can run from anywhere.
 */
#include "player/data_folders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

// Every spelling of the pack's place gives the folders of its real place, against the working
// folder; the executable's folder is kept apart.
TEST(DataFolders, ProjectFolderIsThePacksRealFolder) {
    const std::string here = std::filesystem::current_path().string();
    const std::string parent = std::filesystem::current_path().parent_path().string();
    struct Case {
        const char* program;
        std::string project;
    } cases[] = {
        {"main.yub", here},
        {"./main.yub", here},
        {"games/p/main.yub", here + "/games/p"},
        {"games/./p//main.yub", here + "/games/p"},
        {"../main.yub", parent},
        {"games\\p\\main.yub", here},  // a backslash is part of the name here
        {"/abs/dir/main.yub", "/abs/dir"},
        {"/main.yub", "/"},
    };
    for (const Case& c : cases) {
        // Clears what the case before left, so that a field this case fails to set cannot pass
        // with an old value.
        dataFoldersReset();
        char absolute[FOLDER_TEXT_SIZE];
        std::string error;
        ASSERT_TRUE(programPathAbsolute(c.program, absolute, &error)) << c.program << ": " << error;
        dataFoldersFromProgramPath(absolute, "/opt/yub/player");
        EXPECT_EQ(std::string(dataFolders.projectFolder), c.project) << c.program;
        EXPECT_STREQ(dataFolders.executableFolder, "/opt/yub") << c.program;
        // The data folder is the project folder with a slash added, unlike the other fields; for a
        // program in the root that makes two slashes.
        EXPECT_EQ(std::string(dataFolders.dataFolder), c.project + "/") << c.program;
        EXPECT_EQ(std::string(dataFolders.currentFolder), c.project) << c.program;
    }
    dataFoldersReset();
}

TEST(DataFolders, ProgramPathsThatGiveNoFolderAreRefusedNamingThem) {
    // The relative path alone has 1,210 characters, so it is over the limit whatever the working
    // folder is.
    const std::string deep = std::string(600, 'd') + "/" + std::string(600, 'e') + "/main.yub";
    struct Case {
        std::string program;
        const char* expect;
    } cases[] = {
        {"", "is empty"},
        {deep, "longer than 1023 characters"},
    };
    for (const Case& c : cases) {
        char absolute[FOLDER_TEXT_SIZE];
        std::string error;
        EXPECT_FALSE(programPathAbsolute(c.program.c_str(), absolute, &error)) << c.program;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        // The message must quote the start of the path. For the empty program this search matches
        // any text, so only the check above it counts there.
        EXPECT_NE(error.find(c.program.substr(0, 20)), std::string::npos) << error;
    }
}

TEST(DataFolders, ProjectLoadNamesTheProgram) {
    dataFoldersReset();
    const std::string here = std::filesystem::current_path().string();
    // True marks a first load, which sets the data folder; the later call with false moves only
    // the program's files folder and names.
    dataFoldersForProjectLoad("sub/first.yub", true);
    EXPECT_EQ(std::string(dataFolders.programFilesFolder), here + "/sub");
    EXPECT_EQ(std::string(dataFolders.dataFolder), here + "/sub/");
    EXPECT_STREQ(dataFolders.programName, "first.yub");
    dataFoldersForProjectLoad("/abs/dir/second.yub", false);
    EXPECT_STREQ(dataFolders.programFilesFolder, "/abs/dir");
    EXPECT_EQ(std::string(dataFolders.dataFolder), here + "/sub/");  // a reload keeps the data folder
    EXPECT_STREQ(dataFolders.programName, "second.yub");
    EXPECT_STREQ(dataFolders.previousProgramName, "first.yub");
    const std::string longPath = "/" + std::string(3000, 'd') + "/x.yub";
    dataFoldersForProjectLoad(longPath.c_str(), true);  // cut to fit, never past the fields
    EXPECT_LT(std::strlen(dataFolders.programFilesFolder), size_t(FOLDER_TEXT_SIZE));
    dataFoldersReset();
}
