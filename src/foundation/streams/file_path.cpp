#include "foundation/streams/file_path.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Per thread, so that loader threads cannot overwrite each other's results.
thread_local char slashBuffer[PATH_BUFFER_SIZE];
thread_local char extensionBuffer[PATH_BUFFER_SIZE];

void copyCut(char* buffer, const char* text)
{
    // memmove: callers may pass a result of the previous call, which lies in the buffer.
    const size_t length = strnlen(text, PATH_BUFFER_SIZE - 1);
    std::memmove(buffer, text, length);
    buffer[length] = 0;
}

} // namespace

const char* pathSlashCopy(const char* path)
{
    copyCut(slashBuffer, path != nullptr ? path : "");
    pathSlashInPlace(slashBuffer);
    return slashBuffer;
}

void pathSlashInPlace(char* path)
{
    if (path == nullptr)
        return;
    for (char* p = path; *p != 0; ++p) {
        if (*p == '\\')
            *p = '/';
    }
}

bool fileCanOpen(const char* path)
{
    if (path == nullptr)
        return false;
    // glibc opens a folder for reading; the content expects only files to open.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

const char* fileExtensionUpper(const char* name)
{
    if (name == nullptr)
        name = "";
    const char* dot = std::strrchr(name, '.');
    copyCut(extensionBuffer, dot != nullptr ? dot + 1 : name);
    for (char* p = extensionBuffer; *p != 0; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    }
    return extensionBuffer;
}
