#include "host/include_reader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "host/script_host_log.h"
#include "script/compile/top_level_compile.h"

EmbeddedFileFinder embeddedFileFinder = nullptr;
IncludeFolderSource includeFolderSource = nullptr;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void refuseTooLarge(const char* name)
{
    const std::string line = std::string("include file \"") + name + "\" is too large";
    scriptHostLog(line.c_str());
}

bool copyOut(const char* name, const char* bytes, size_t size, char* buffer, int32_t capacity)
{
    if (size > static_cast<size_t>(capacity) - 1) {
        refuseTooLarge(name);
        return false;
    }
    std::memcpy(buffer, bytes, size);
    buffer[size] = '\0';
    return true;
}

bool readDiskFile(const char* name, char* buffer, int32_t capacity)
{
    const char* folder = includeFolderSource != nullptr ? includeFolderSource() : nullptr;
    std::string path = folder == nullptr || folder[0] == '\0' ? std::string(name) : std::string(folder) + "/" + name;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return false;
    }
    if (size > static_cast<uintmax_t>(capacity) - 1) {
        refuseTooLarge(name);
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    // The file may have changed since its size was taken: the read stays inside the buffer.
    const size_t read = std::fread(buffer, 1, static_cast<size_t>(capacity) - 1, file.get());
    buffer[read] = '\0';
    return true;
}

}  // namespace

bool readIncludeFile(const char* name, char* buffer, int32_t capacity)
{
    if (name == nullptr || buffer == nullptr || capacity < 1) {
        return false;
    }
    buffer[0] = '\0';
    if (embeddedFileFinder != nullptr) {
        std::string bytes;
        if (embeddedFileFinder(name, &bytes)) {
            return copyOut(name, bytes.data(), bytes.size(), buffer, capacity);
        }
    }
    if (name[0] == '\0') {
        return false;
    }
    return readDiskFile(name, buffer, capacity);
}

void installIncludeReader()
{
    includeReaderHook = readIncludeFile;
}
