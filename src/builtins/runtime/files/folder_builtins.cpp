// The scripts' working folder (the player's current folder, a text of its own: the process's
// working directory is never changed, as other threads open relative paths meanwhile), folders made
// in it, files imported into it and listed from it, and whole-file copies. Paths a script names are
// used as given.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "foundation/streams/file_path.h"
#include "player/data_folders.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Args = ScriptVariable*;

const char* folderTextArg(ScriptVariable& a) {
    const RuntimeText t = runtimeText(&a);
    return t.readable() ? t.text : "";
}

std::string inWorkFolder(const std::string& name) { return std::string(dataFolders.currentFolder) + "/" + name; }

// The whole of a regular file; false when it is none or does not open.
bool readWhole(const char* path, std::string* bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return false;  // a read error throws from the stream's buffer
    }
    return true;
}

void writeWhole(const std::string& path, const std::string& bytes) {
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

int32_t YUB_MSABI chdirRow(Args a, int32_t*, const char*) {
    const std::string to = folderTextArg(a[0]);
    std::string folder = dataFolders.currentFolder;
    if (to == ".") return 0;
    if (to == "..") {
        const size_t cut = folder.find_last_of("/\\");
        folder = cut == std::string::npos ? std::string() : folder.substr(0, cut);
    } else if (!to.empty() && to[0] == '/') {
        folder = to;
    } else {
        folder += "/" + to;
    }
    folderTextSet(dataFolders.currentFolder, folder.c_str());
    return 0;
}

int32_t YUB_MSABI mkdirRow(Args a, int32_t*, const char*) {
    std::error_code error;
    std::filesystem::create_directory(inWorkFolder(folderTextArg(a[0])), error);
    return 0;
}

int32_t YUB_MSABI getdir(Args a, int32_t*, const char*) {
    runtimeWriteText(&a[0], dataFolders.currentFolder);
    return 0;
}

int32_t YUB_MSABI setCurrentPath(Args a, int32_t*, const char*) {
    const char* dir = folderTextArg(a[0]);
    folderTextSet(dataFolders.currentFolder, dir);
    folderTextSet(dataFolders.dataFolder, dir);
    return 0;
}

int32_t YUB_MSABI getQuenmarlDir(Args a, int32_t*, const char*) {
    runtimeWriteText(&a[0], dataFolders.executableFolder);
    return 0;
}

// The file's name: after the last '/' or '\' at index 1 or later, else the whole text.
int32_t YUB_MSABI importFile(Args a, int32_t*, const char*) {
    const std::string source = folderTextArg(a[0]);
    std::string bytes;
    if (!readWhole(source.c_str(), &bytes)) return 0;
    const size_t cut = source.size() > 1 ? source.find_last_of("/\\") : std::string::npos;
    const std::string name = cut == std::string::npos || cut < 1 ? source : source.substr(cut + 1);
    writeWhole(inWorkFolder(name), bytes);
    return 0;
}

int32_t YUB_MSABI copyFile(Args a, int32_t*, const char*) {
    std::string bytes;
    if (readWhole(folderTextArg(a[0]), &bytes)) writeWhole(folderTextArg(a[1]), bytes);
    return 0;
}

// A file the next saved pack carries, under its base name (the pack's loader finds files by base
// name only): 1 added, 0 one of that base name is there already, -1 the file does not open.
int32_t YUB_MSABI insideAddFile(Args a, int32_t*, const char*) {
    const char* path = folderTextArg(a[0]);
    std::string bytes;
    if (!currentScene || !readWhole(path, &bytes) || bytes.size() > size_t(std::numeric_limits<int32_t>::max()))
        return -1;
    const char* base = pathBaseName(path);
    if (sceneFindEmbeddedFile(currentScene, base)) return 0;
    sceneAddEmbeddedFile(currentScene, base, reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    currentScene->embeddedFiles.cursorNode = nullptr;
    currentScene->embeddedFiles.cursorIndex = -1;
    return 1;
}

// Regular files of the working folder whose upper-case extension is _ext exactly, name k at byte
// k × size, each cut to size - 1; names stop where the next would pass the variable.
int32_t YUB_MSABI listdirString(Args a, ScriptProgram* program, const char*) {
    const RuntimeText names = runtimeNamedText(a[1], program);
    if (!names.writable) return 0;
    const std::string extension = folderTextArg(a[0]);
    const int64_t size = a[2].intValue;
    int32_t count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(dataFolders.currentFolder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string name = it->path().filename().string();
        if (extension != fileExtensionUpper(name.c_str())) continue;
        if (!runtimeElementPut(names, size, count, name.data(), int64_t(name.size()))) break;
        ++count;
    }
    return count;
}

const RuntimeIntRow folderIntRows[] = {
    {"int chdir(char *str)", chdirRow},
    {"int mkdir(char *str)", mkdirRow},
    {"int getdir(char *str)", getdir},
    {"int setCurrentPath(char * dir)", setCurrentPath},
    {"int getQuenmarlDir(char *dir)", getQuenmarlDir},
    {"int importFile(char * _srcfile)", importFile},
    {"int copyFile(char * _srcfile,char * _destfile)", copyFile},
    {"int insideAddFile(char * filename)", insideAddFile},
};

const RuntimeContextRow folderContextRows[] = {
    {"int listdirString(char *_ext,char *_svar,int size)", listdirString},
};

}  // namespace

RuntimeRowList folderBuiltinRows() {
    return {folderIntRows, int32_t(std::size(folderIntRows)), nullptr, 0, folderContextRows, int32_t(std::size(folderContextRows))};
}
