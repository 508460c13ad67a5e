/*
 * Turns the program path, the executable's path and the environment into the fixed-size folder and
 * name fields of the global dataFolders. A program path is first made absolute and normalised,
 * then split at its last separator into folder and file name. dataFoldersForScriptRun shows the
 * order the steps rely on: the project folders, then the load's folder and names, then the saved
 * current folder, then the user folders. Only the user folder functions change the disk; the
 * others just fill text fields.
 */
#include "player/data_folders.h"

#include "foundation/note_once.h"
#include "platform/files/private_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <system_error>

DataFolders dataFolders{};
int32_t baseProgram = 0;
char executingProgramName[FOLDER_TEXT_SIZE] = {};

namespace {

// Index of the last '/' (or '\\' when backslashes count) at index 1 or later; -1 when none.
int32_t lastSeparator(const char* text, bool backslashes) {
    // The leading character is not looked at: "/pack/main" gives 5, while "/main" gives -1. Empty
    // text starts the loop at -1 and also gives -1.
    for (int32_t i = int32_t(std::strlen(text)) - 1; i >= 1; --i) {
        if (text[i] == '/' || (backslashes && text[i] == '\\')) return i;
    }
    return -1;
}

// Copies at most 1023 bytes and always terminates the field. The length must not be negative or
// run past the text, so callers turn a missing separator into 0 first.
void setPrefix(char (&field)[FOLDER_TEXT_SIZE], const char* text, int32_t length) {
    const int32_t n = length < FOLDER_TEXT_SIZE - 1 ? length : FOLDER_TEXT_SIZE - 1;
    std::memcpy(field, text, size_t(n));
    field[n] = '\0';
}

}  // namespace

void folderTextSet(char (&field)[FOLDER_TEXT_SIZE], const char* text) {
    std::snprintf(field, FOLDER_TEXT_SIZE, "%s", text ? text : "");
}

bool programPathAbsolute(const char* path, char (&out)[FOLDER_TEXT_SIZE], std::string* error) {
    // Cleared first, so that each failure leaves an empty string in out.
    out[0] = '\0';
    if (path == nullptr || path[0] == '\0') {
        *error = "The program path is empty: it must name the project's program file";
        return false;
    }
    std::filesystem::path absolute;
    // Reading path[1] is valid because the path is not empty here. A path with a colon as its
    // second character counts as absolute and is not joined to the working folder.
    if (path[0] == '/' || path[1] == ':') {
        absolute = path;
    } else {
        std::error_code failed;
        absolute = std::filesystem::current_path(failed) / path;
        if (failed) {
            *error = std::string("The program path \"") + path + "\" cannot be made absolute: " + failed.message();
            return false;
        }
    }
    // "." segments go lexically; ".." goes through the links on the way, as the system's own open
    // resolves it, so the folders are those of the file that is read.
    bool climbs = false;
    // Only a whole segment counts as climbing; a name such as "a..b" does not.
    for (const std::filesystem::path& segment : absolute) climbs = climbs || segment == "..";
    std::error_code failed;
    // With /a/link pointing to /x/y, "/a/link/../main" becomes "/x/main", where a purely lexical
    // pass would give "/a/main". Parts that do not exist yet are allowed. If the links cannot be
    // followed, the lexical form is used instead of failing.
    std::filesystem::path clean = climbs ? std::filesystem::weakly_canonical(absolute, failed) : absolute.lexically_normal();
    if (failed) clean = absolute.lexically_normal();
    const std::string text = clean.string();
    // 1023 characters is the longest text that leaves room for the terminator. A longer path is
    // refused, since a cut one would name another file.
    if (text.size() >= size_t(FOLDER_TEXT_SIZE)) {
        *error = std::string("The program path \"") + path + "\" is longer than " +
                 std::to_string(FOLDER_TEXT_SIZE - 1) + " characters once made absolute (" + text.substr(0, 64) + "...)";
        return false;
    }
    folderTextSet(out, text.c_str());
    return true;
}

void dataFoldersFromProgramPath(const char* absoluteProgramPath, const char* exePath) {
    const int32_t exeCut = lastSeparator(exePath, true);
    setPrefix(dataFolders.executableFolder, exePath, exeCut < 0 ? 0 : exeCut);
    // Only '/' separates here, while the executable's path above may also use backslashes.
    // "/pack/main" cuts at 5, giving the project folder "/pack" and the data folder "/pack/".
    const int32_t cut = lastSeparator(absoluteProgramPath, false);
    if (cut >= 0)
        setPrefix(dataFolders.projectFolder, absoluteProgramPath, cut);
    else
        folderTextSet(dataFolders.projectFolder, "/");  // a pack in the root folder
    // 1022 characters, the slash and the terminator fill the 1024 bytes exactly, so the slash
    // survives even when the folder is cut.
    std::snprintf(dataFolders.dataFolder, FOLDER_TEXT_SIZE, "%.1022s/", dataFolders.projectFolder);
    folderTextSet(dataFolders.currentFolder, dataFolders.projectFolder);
}

void dataFoldersForProjectLoad(const char* path, bool firstLoad) {
    char absolute[FOLDER_TEXT_SIZE];
    std::string unused;
    // A path the run function did not check first (a reload's) is cut to fit.
    if (!programPathAbsolute(path, absolute, &unused)) {
        std::error_code error;
        const std::string here = std::filesystem::current_path(error).string();
        std::snprintf(absolute, FOLDER_TEXT_SIZE, "%s/%s", here.c_str(), path);
        // A path that is already absolute replaces the joined text, which would otherwise have the
        // working folder in front of it.
        if (path[0] != '\0' && (path[1] == ':' || path[0] == '/')) folderTextSet(absolute, path);
    }
    // Backslashes count here, unlike for projectFolder, so "/pack/sub\main" gives the folder
    // "/pack/sub" and the name "main".
    const int32_t cut = lastSeparator(absolute, true);
    setPrefix(dataFolders.programFilesFolder, absolute, cut < 0 ? 0 : cut);
    if (firstLoad) std::snprintf(dataFolders.dataFolder, FOLDER_TEXT_SIZE, "%.1022s/", dataFolders.programFilesFolder);
    // The old name has to be saved before the next line overwrites it. Loading the same file again
    // makes both names equal.
    folderTextSet(dataFolders.previousProgramName, dataFolders.programName);
    folderTextSet(dataFolders.programName, absolute + (cut < 0 ? 0 : cut + 1));
}

void executablePath(char (&out)[FOLDER_TEXT_SIZE]) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    folderTextSet(out, error ? "" : path.c_str());
}

bool dataFoldersForScriptRun(const char* scriptPath, std::string* error) {
    char absolute[FOLDER_TEXT_SIZE];
    // A refused path returns before any field of dataFolders has changed.
    if (!programPathAbsolute(scriptPath, absolute, error)) return false;
    char exe[FOLDER_TEXT_SIZE];
    executablePath(exe);
    dataFoldersFromProgramPath(absolute, exe);
    dataFoldersForProjectLoad(absolute, true);
    folderTextSet(dataFolders.savedCurrentFolder, dataFolders.currentFolder);
    userFoldersFromEnvironment();
    return true;
}

void dataFoldersReset() {
    dataFolders = DataFolders{};
    baseProgram = 0;
    executingProgramName[0] = '\0';
}

namespace {

template <size_t N>
void folderWithSlash(char (&field)[N], const std::string& folder) {
    std::snprintf(field, N, "%s/", folder.c_str());
}

// A folder of this user that is no link: the private temporary folder may be used.
bool ownFolder(const std::string& path) {
    // lstat looks at the link itself, so a link to a folder fails the directory test.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

void noteCannotMake(const char* kind, const std::string& path, const std::string& why) {
    noteOnce("folder " + path, std::string("The ") + kind + " folder \"" + path + "\" cannot be made: " + why);
}

// "/home/u//" becomes "/home/u"; a lone "/" and an empty path stay as they are.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

void userFoldersMake(const char* dataHome, const char* home, const char* temporary) {
    std::string data;
    // An empty variable is treated like an unset one.
    if (dataHome && *dataHome)
        data = withoutTrailingSlash(dataHome);
    else
        data = withoutTrailingSlash(std::string(home ? home : "") + "/.local/share");
    const std::string user = data + "/YUB";
    std::string why;
    // A fresh account has no ~/.local/share yet: the folders above are made too, private as the
    // data base folders are meant to be. What scripts then save there fails as its built-in does.
    if (!folderMakeWithParents(user, 0700, &why)) noteCannotMake("user data", user, why);
    // Filled even when the folder could not be made, so scripts still get a definite path.
    folderWithSlash(dataFolders.userFolder, user);

    const std::string parent = withoutTrailingSlash(temporary && *temporary ? temporary : "/tmp");
    const std::string shared = parent + "/YUB";
    if (!folderMakeWithParents(parent, 0700, &why)) noteCannotMake("temporary", parent, why);
    ::mkdir(shared.c_str(), 0700);
    // The result of mkdir is not needed: a folder left by an earlier run makes it fail and may
    // still be used. The ownership test must come before chmod, which follows links and would
    // change the mode of their target. chmod then tightens an existing folder, for example from
    // 0755 to 0700.
    if (ownFolder(shared) && ::chmod(shared.c_str(), 0700) == 0) {
        folderWithSlash(dataFolders.tempFolder, shared);
        return;
    }
    const std::string fresh = privateFolderCreate(parent, "YUB-");
    if (fresh.empty()) {
        // Emptied so that the folder of an earlier call does not stay in use.
        dataFolders.tempFolder[0] = '\0';
        noteCannotMake("temporary", parent + "/YUB", "no private folder could be made there");
    } else {
        folderWithSlash(dataFolders.tempFolder, fresh);
    }
}

void userFoldersFromEnvironment() {
    userFoldersMake(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), std::getenv("TMPDIR"));
}
