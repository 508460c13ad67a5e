#include "player/data_folders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

TEST(DataFolders, ProjectFolderFromTheProgramPath) {
    struct Case {
        const char* program;
        const char* exe;
        const char* project;
        const char* executable;
    } cases[] = {
        {"games/p/main.yub", "/opt/yub/player", "games/p", "/opt/yub"},
        {"main.yub", "/opt/yub/player", "/opt/yub", "/opt/yub"},
        {"games\\p\\main.yub", "/opt/yub/player", "/opt/yub", "/opt/yub"},  // only '/' separates
        {"/main.yub", "/opt/yub/player", "/opt/yub", "/opt/yub"},           // not before index 1
        {"x/main.yub", "player", "x", ""},
    };
    for (const Case& c : cases) {
        dataFoldersReset();
        dataFoldersFromProgramPath(c.program, c.exe);
        EXPECT_STREQ(dataFolders.projectFolder, c.project) << c.program;
        EXPECT_STREQ(dataFolders.executableFolder, c.executable) << c.program;
        EXPECT_EQ(std::string(dataFolders.dataFolder), std::string(c.project) + "/");
        EXPECT_STREQ(dataFolders.currentFolder, c.project);
    }
    dataFoldersReset();
}

TEST(DataFolders, ProjectLoadNamesTheProgram) {
    dataFoldersReset();
    const std::string here = std::filesystem::current_path().string();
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
