#include "player/data_folders.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

DataFolders dataFolders{};
int32_t baseProgram = 0;
char executingProgramName[FOLDER_TEXT_SIZE] = {};

namespace {

// Index of the last '/' (or '\\' when backslashes count) at index 1 or later; -1 when none.
int32_t lastSeparator(const char* text, bool backslashes) {
    for (int32_t i = int32_t(std::strlen(text)) - 1; i >= 1; --i) {
        if (text[i] == '/' || (backslashes && text[i] == '\\')) return i;
    }
    return -1;
}

void setPrefix(char (&field)[FOLDER_TEXT_SIZE], const char* text, int32_t length) {
    const int32_t n = length < FOLDER_TEXT_SIZE - 1 ? length : FOLDER_TEXT_SIZE - 1;
    std::memcpy(field, text, size_t(n));
    field[n] = '\0';
}

}  // namespace

void folderTextSet(char (&field)[FOLDER_TEXT_SIZE], const char* text) {
    std::snprintf(field, FOLDER_TEXT_SIZE, "%s", text ? text : "");
}

void dataFoldersFromProgramPath(const char* programPath, const char* exePath) {
    const int32_t exeCut = lastSeparator(exePath, true);
    setPrefix(dataFolders.executableFolder, exePath, exeCut < 0 ? 0 : exeCut);
    // Only '/' separates here: a program path with backslashes only gives the executable's folder.
    const int32_t cut = lastSeparator(programPath, false);
    if (cut >= 0)
        setPrefix(dataFolders.projectFolder, programPath, cut);
    else
        folderTextSet(dataFolders.projectFolder, dataFolders.executableFolder);
    std::snprintf(dataFolders.dataFolder, FOLDER_TEXT_SIZE, "%.1022s/", dataFolders.projectFolder);
    folderTextSet(dataFolders.currentFolder, dataFolders.projectFolder);
}

void dataFoldersForProjectLoad(const char* path, bool firstLoad) {
    char absolute[FOLDER_TEXT_SIZE];
    if (path[0] != '\0' && (path[1] == ':' || path[0] == '/')) {
        folderTextSet(absolute, path);
    } else {
        std::error_code error;
        const std::string here = std::filesystem::current_path(error).string();
        std::snprintf(absolute, FOLDER_TEXT_SIZE, "%s/%s", here.c_str(), path);
    }
    const int32_t cut = lastSeparator(absolute, true);
    setPrefix(dataFolders.programFilesFolder, absolute, cut < 0 ? 0 : cut);
    if (firstLoad) std::snprintf(dataFolders.dataFolder, FOLDER_TEXT_SIZE, "%.1022s/", dataFolders.programFilesFolder);
    folderTextSet(dataFolders.previousProgramName, dataFolders.programName);
    folderTextSet(dataFolders.programName, absolute + (cut < 0 ? 0 : cut + 1));
}

void executablePath(char (&out)[FOLDER_TEXT_SIZE]) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    folderTextSet(out, error ? "" : path.c_str());
}

void dataFoldersReset() {
    dataFolders = DataFolders{};
    baseProgram = 0;
    executingProgramName[0] = '\0';
}
