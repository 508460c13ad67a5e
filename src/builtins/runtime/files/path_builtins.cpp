// Paths taken apart and given extensions. The last "/" of a text is looked for from its end down
// to index 1, so a leading "/" never splits. getDirectoryFromPath writes the file part and
// getFileFromPath the folder part: their names read the other way round, and scripts rely on them.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "foundation/streams/file_path.h"
#include "script/script_records.h"

#include <iterator>
#include <string>

namespace {

using Args = ScriptVariable*;

std::string pathTextOf(ScriptVariable& a) {
    const RuntimeText t = runtimeText(&a);
    return t.present() ? std::string(t.text, size_t(t.length())) : std::string();
}

// The index of the last '/' at 1 or later; npos when there is none.
size_t lastSlash(const std::string& path) {
    for (size_t k = path.size(); k > 1; --k)
        if (path[k - 1] == '/') return k - 1;
    return std::string::npos;
}

std::string filePart(const std::string& path) {
    const size_t slash = lastSlash(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int32_t YUB_MSABI getDirectoryFromPath(Args a, int32_t*, const char*) {
    runtimeWriteText(&a[1], filePart(pathSlashCopy(pathTextOf(a[0]).c_str())).c_str());
    return 0;
}

int32_t YUB_MSABI getFileFromPath(Args a, int32_t*, const char*) {
    const std::string path = pathSlashCopy(pathTextOf(a[0]).c_str());
    const size_t slash = lastSlash(path);
    runtimeWriteText(&a[1], slash == std::string::npos ? "" : path.substr(0, slash).c_str());
    return 0;
}

int32_t YUB_MSABI filenameRelative(Args a, int32_t*, const char*) {
    const std::string path = pathTextOf(a[0]);
    if (lastSlash(path) != std::string::npos) runtimeTextSet(runtimeText(&a[0]), filePart(path).c_str());
    return 0;
}

int32_t YUB_MSABI filenameExtension(Args a, int32_t*, const char*) {
    const std::string path = pathTextOf(a[0]);
    if (filePart(path).find('.') == std::string::npos)
        runtimeTextSet(runtimeText(&a[0]), (path + "." + pathTextOf(a[1])).c_str());
    return 0;
}

const RuntimeIntRow pathIntRows[] = {
    {"int getDirectoryFromPath(char *fname,char *dir)", getDirectoryFromPath},
    {"int getFileFromPath(char *fname,char *file)", getFileFromPath},
    {"int filenameRelative(char * _fname)", filenameRelative},
    {"int filenameExtension(char * _fname,char * _ext)", filenameExtension},
};

}  // namespace

RuntimeRowList pathBuiltinRows() { return {pathIntRows, int32_t(std::size(pathIntRows)), nullptr, 0}; }
