#pragma once

// The folders and program names of the player shell: where the project's files are, the folder
// scripts and include files work in, and the names of the loaded and the previous program file.

#include <cstdint>
#include <string>

inline constexpr int32_t FOLDER_TEXT_SIZE = 1024;
inline constexpr int32_t USER_FOLDER_TEXT_SIZE = 4096;

struct DataFolders {
    char executableFolder[FOLDER_TEXT_SIZE];    // no trailing separator
    char projectFolder[FOLDER_TEXT_SIZE];       // folder of the configured program path, absolute
    char dataFolder[FOLDER_TEXT_SIZE];          // projectFolder + "/": base of the scripts' file names
    char currentFolder[FOLDER_TEXT_SIZE];       // chdir and the include reader work here
    char savedCurrentFolder[FOLDER_TEXT_SIZE];  // run start saves currentFolder, teardown restores it
    char programFilesFolder[FOLDER_TEXT_SIZE];  // folder of the loaded program file
    char programName[FOLDER_TEXT_SIZE];         // getNameYUB
    char previousProgramName[FOLDER_TEXT_SIZE]; // getNamePreviousYUB
    char userFolder[USER_FOLDER_TEXT_SIZE];     // the user's data folder + "YUB/": scripts' temporary files
    char tempFolder[USER_FOLDER_TEXT_SIZE];     // private folder under the temporary folder, ending in "/"
};
extern DataFolders dataFolders;

extern int32_t baseProgram;  // 1 while the program loaded at start-up runs (isBaseYUB)
// The name executeYUB compares and replaces; run start copies programName into it.
extern char executingProgramName[FOLDER_TEXT_SIZE];

// Copies text into a folder field, cut to fit.
void folderTextSet(char (&field)[FOLDER_TEXT_SIZE], const char* text);

// The program path made absolute against the working folder, "." and ".." segments taken out, so
// that a bare name, "./name" and "sub/name" give the folders of the pack's real place. False, with
// a message naming the path, when it is empty or longer than a folder field.
bool programPathAbsolute(const char* path, char (&out)[FOLDER_TEXT_SIZE], std::string* error);

// The run function's folders: executableFolder from the executable's path (cut at its last
// separator after the first character, else empty), kept for what the player itself ships;
// projectFolder the folder of the absolute program path (programPathAbsolute); dataFolder and
// currentFolder from it.
void dataFoldersFromProgramPath(const char* absoluteProgramPath, const char* executablePath);

// Project load's names: the absolute path of `path` against the working folder, programFilesFolder
// its folder, programName its file name (the old one becomes previousProgramName); a first load
// also makes dataFolder programFilesFolder + "/".
void dataFoldersForProjectLoad(const char* path, bool firstLoad);

// A tool that runs a script file outside the player: the folders the player gives a pack, taken
// from the script's path (project, data, current and program-files folder its folder, programName
// its name), and the user folders. False, with the reason, for a path programPathAbsolute refuses.
bool dataFoldersForScriptRun(const char* scriptPath, std::string* error);

// The path of the running executable; empty when the system does not say.
void executablePath(char (&out)[FOLDER_TEXT_SIZE]);

void dataFoldersReset();

// Start-up's user folders. userFolder is "<dataHome>/YUB/" (dataHome: XDG_DATA_HOME, else
// "<HOME>/.local/share"), made when missing together with the folders above it (0700). tempFolder is "<temporary>/YUB/" (temporary: TMPDIR,
// else "/tmp"), kept private (0700); a "YUB" there that is not a folder of this user, or is a link,
// is left alone and a fresh "YUB-XXXXXX" is made and used instead (empty when none can be made).
// A folder that cannot be made is noted once on standard error with its path; existing folders are
// kept.
void userFoldersMake(const char* dataHome, const char* home, const char* temporary);
void userFoldersFromEnvironment();
