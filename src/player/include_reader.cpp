/*
 * Finds an include by name, among the embedded files first and then on disk, and returns it in one
 * of two forms. The hook form copies the raw bytes into a fixed buffer, while the string form cuts
 * at the first NUL, converts the dollars and puts a line break in front.
 */
#include "player/include_reader.h"

#include "player/data_folders.h"
#include "player/project_texts.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The embedded file of that base name, else the file under the current folder, as it is stored.
bool readIncludeBytes(const char* name, std::string* text) {
    if (!name) return false;
    char path[FOLDER_TEXT_SIZE];
    // A path that would be cut short is refused, even when an embedded file has the name.
    const int written = std::snprintf(path, sizeof(path), "%s/%s", dataFolders.currentFolder, name);
    if (written < 0 || written >= int(sizeof(path))) return false;
    for (char* p = path; *p; ++p) {
        if (*p == '\\') *p = '/';
    }
    // The look-up gets the name as written; only the disk path has its backslashes turned.
    if (embeddedFileLookup(name, text)) return true;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    // The size is checked before the string grows to it.
    if (size < 0 || size_t(size) > INCLUDE_FILE_LIMIT || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    text->resize(size_t(size));
    return size == 0 || std::fread(text->data(), 1, size_t(size), file.get()) == size_t(size);
}

}  // namespace

bool playerIncludeReaderHook(const char* name, char* buffer, int32_t capacity) {
    std::string text;
    if (!buffer || capacity <= 0 || !readIncludeBytes(name, &text)) return false;
    // One byte is kept for the NUL: a capacity of 10 takes at most 9 bytes.
    if (text.size() > size_t(capacity) - 1) return false;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return true;
}

void dollarsToQuotes(std::string& text) { dollarsToQuotes(text.data()); }

bool readIncludeFile(const char* name, std::string* out) {
    std::string text;
    if (!readIncludeBytes(name, &text)) return false;
    // The text ends at its first NUL, as the compiler reads it.
    text.resize(std::strlen(text.c_str()));
    dollarsToQuotes(text);
    *out = "\r\n" + text;
    return true;
}
