// Script files by handle: opens in the data folder, as given or in the script temporary folder,
// closes, seeks and the transfers of variables, lines, tokens and blocks; whole-file reads and the
// existence tests, which look at the current scene's embedded files before the disk. Paths a
// script names are used as given. A handle that names no open slot makes every row answer -1.

#include "builtins/runtime/files/file_slots.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "foundation/streams/file_path.h"
#include "player/data_folders.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

using Args = ScriptVariable*;

// Transfers return 0 whether or not bytes moved, so a script learns from -1 only that its handle
// is dead.
constexpr int32_t NO_SLOT = -1;

// A text argument used as text; the empty text when it has none or it is not ended in its storage.
const char* fileTextArg(ScriptVariable& a) {
    const RuntimeText t = runtimeText(&a);
    return t.readable() ? t.text : "";
}

// Works on its own copy, so the caller's name keeps its backslashes and can still serve as the
// embedded-file key.
std::string slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Joins without adding a separator, so the folder text must bring its own: "d/" and "a.txt" give
// "d/a.txt".
std::string inDataFolder(const char* name) { return std::string(dataFolders.dataFolder) + name; }

// fileOpenTemporary's and temporaryFileExists' path.
std::string temporaryPath(const char* name) {
    // The folder set by fileTemporary wins. Without one, the data folder stands in, and only that
    // path has its backslashes turned.
    if (scriptTemporaryFolder[0] != '\0') return std::string(scriptTemporaryFolder) + name;
    return slashed(inDataFolder(name));
}

// ---- Opens and closes ----

int32_t YUB_MSABI fileOpen(Args a, int32_t*, const char*) {
    // Two names go down: the disk path and the bare name, which is the embedded-file key. In read
    // mode the key is tried first, so an embedded file hides a disk file. A mode that matches
    // neither cell gives -1.
    const char* name = fileTextArg(a[0]);
    return fileSlotOpen(inDataFolder(name).c_str(), name, a[1].intValue);
}

// Adds no folder. A name "a\b.txt" opens "a/b.txt" on disk, while the embedded lookup still gets
// it with the backslash.
int32_t YUB_MSABI fileOpenPath(Args a, int32_t*, const char*) {
    const char* name = fileTextArg(a[0]);
    return fileSlotOpen(slashed(name).c_str(), name, a[1].intValue);
}

int32_t YUB_MSABI fileOpenTemporary(Args a, int32_t*, const char*) {
    const char* name = fileTextArg(a[0]);
    return fileSlotOpen(temporaryPath(name).c_str(), name, a[1].intValue);
}

// Closing the same handle twice answers -1 the second time, unless an open has given that handle
// out again in between.
int32_t YUB_MSABI fileClose(Args a, int32_t*, const char*) { return fileSlotClose(a[0].intValue) ? 0 : NO_SLOT; }

// Answers 0 for any open slot; whether the stream's own seek worked is not reported.
int32_t YUB_MSABI fileSeek(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    if (!slot) return NO_SLOT;
    fileSlotSeek(slot, a[1].intValue);
    return 0;
}

// This is the length recorded at open. Writing does not update it, so a slot opened for writing
// does not report its growth.
int32_t YUB_MSABI fileSize(Args a, int32_t*, const char*) {
    const ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    return slot ? slot->size : NO_SLOT;
}

// ---- Transfers ----

// The bytes a binary transfer moves for v and where they lie; none for a kind without one.
struct VariableBytes {
    // The defaults mean "move nothing": fileSlotRead and fileSlotWrite both return early for a
    // size of 0, so the null pointer is not used.
    void* data = nullptr;
    int64_t size = 0;
};

// Takes the variable by reference because, for a single int or float, the pointer aims at the
// field inside it. Arrays count elements of 4 bytes, so a count of 10 moves 40 bytes, while a
// struct's count is already in bytes, so 10 moves 10. Text gets no bytes here; fileRead and
// fileWrite handle it before they call this.
VariableBytes binaryBytes(ScriptVariable& v) {
    switch (v.kind) {
    case VAR_INT: return {&v.intValue, 4};
    case VAR_FLOAT: return {&v.floatValue, 4};
    case VAR_INT_ARRAY: return v.intData && v.count > 0 ? VariableBytes{v.intData, int64_t(v.count) * 4} : VariableBytes{};
    case VAR_FLOAT_ARRAY:
        return v.floatData && v.count > 0 ? VariableBytes{v.floatData, int64_t(v.count) * 4} : VariableBytes{};
    case VAR_STRUCT: return v.intData && v.count > 0 ? VariableBytes{v.intData, v.count} : VariableBytes{};
    default: return {};
    }
}

int32_t YUB_MSABI fileRead(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    if (!slot) return NO_SLOT;
    // The argument names the variable to fill; a name that finds none leaves the file position
    // alone.
    ScriptVariable* v = runtimeNamedVariable(a[1]);
    if (!v) return 0;
    if (v->kind == VAR_TEXT) {
        const RuntimeText t = runtimeText(v);
        if (!t.writable) return 0;
        // The string is taken from the file first, so the file position moves on by the string's
        // length there, however much the variable can hold.
        const std::string s = fileSlotReadString(slot);
        runtimeTextSet(t, s.c_str());
        return 0;
    }
    const VariableBytes b = binaryBytes(*v);
    // When fewer bytes remain than the variable holds, its tail keeps the old values and the
    // script still gets 0.
    fileSlotRead(slot, b.data, b.size);
    return 0;
}

int32_t YUB_MSABI fileWrite(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    if (!slot) return NO_SLOT;
    ScriptVariable* v = runtimeNamedVariable(a[1]);
    if (!v) return 0;
    if (v->kind == VAR_TEXT) {
        const RuntimeText t = runtimeText(v);
        if (!t.present()) return 0;
        fileSlotWrite(slot, t.text, t.length());
        // One byte more than the text's length goes out, so "abc" takes 4 bytes. fileRead needs an
        // ending zero to know where a text stops.
        fileSlotWrite(slot, "", 1);
        return 0;
    }
    const VariableBytes b = binaryBytes(*v);
    fileSlotWrite(slot, b.data, b.size);
    return 0;
}

// The reader is a template argument, so fileGetS and fileScan share this body and each still has
// the plain signature the row table needs. The variable is checked before reading, so an
// unwritable one does not use up a line or token. At the end of the file the text becomes empty
// and the answer is still 0.
template <std::string (*Read)(ScriptFileSlot*)>
int32_t YUB_MSABI readTextInto(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    if (!slot) return NO_SLOT;
    const RuntimeText t = runtimeNamedText(a[1]);
    if (!t.writable) return 0;
    runtimeTextSet(t, Read(slot).c_str());
    return 0;
}

int32_t YUB_MSABI filePutS(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    if (!slot) return NO_SLOT;
    const RuntimeText t = runtimeNamedText(a[1]);
    if (!t.present()) return 0;
    fileSlotWrite(slot, t.text, t.length());
    // Write streams are opened as binary, so these two bytes reach the file unchanged. An empty
    // text writes just the break, and fileGetS later swallows runs of breaks: "a", "" and "b" read
    // back as "a" and "b".
    fileSlotWrite(slot, "\r\n", 2);
    return 0;
}

// A block's size must lie within the text's storage; otherwise nothing moves.
int32_t YUB_MSABI blockRead(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    if (!slot) return NO_SLOT;
    const RuntimeText t = runtimeNamedText(a[1]);
    // The bytes are stored raw, and no zero is added after them.
    if (t.writable && runtimeRangeInside(0, a[2].intValue, 1, t.capacity)) fileSlotRead(slot, t.text, a[2].intValue);
    return 0;
}

int32_t YUB_MSABI blockWrite(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    if (!slot) return NO_SLOT;
    const RuntimeText t = runtimeNamedText(a[1]);
    // The limit is the storage, not the text's length, so a block may include bytes beyond the
    // text's end.
    if (t.present() && runtimeRangeInside(0, a[2].intValue, 1, t.capacity)) fileSlotWrite(slot, t.text, a[2].intValue);
    return 0;
}

// ---- Whole files and existence ----

// The length of the embedded file of that name, else of the regular file at path; -1 when neither.
int32_t existingLength(const char* name, const std::string& path) {
    // An embedded file answers before the disk is looked at. One without data counts as present
    // with length 0, not as absent.
    if (currentScene)
        if (const EmbeddedFile* f = sceneFindEmbeddedFile(currentScene, name)) return f->data ? std::max(f->size, 0) : 0;
    // With an error code the test reports a bad path as false instead of throwing into the script
    // call.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return -1;
    StreamSource s;
    // Opening serves to learn the length, and also makes a file that cannot be opened count as
    // absent.
    if (!sndStreamOpenFile(&s, path.c_str())) return -1;
    sndStreamClose(&s);
    return s.size;
}

// Answers the file's full length, not the bytes copied: a 100-byte file read into 40 bytes of
// storage copies 40 and returns 100. The result is read after the close, so it relies on
// sndStreamClose leaving size alone.
int32_t YUB_MSABI fileReadText(Args a, int32_t*, const char*) {
    const char* name = fileTextArg(a[0]);
    StreamSource source{};
    if (const EmbeddedFile* f = currentScene ? sceneFindEmbeddedFile(currentScene, name) : nullptr) {
        // Reads the scene's bytes in place; fileSlotOpen copies them because its slot lives on
        // after the call.
        source = sndStreamFromMemory(f->data, f->size);
    } else {
        const std::string path = inDataFolder(name);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error) || !sndStreamOpenFile(&source, path.c_str())) return -1;
    }
    const RuntimeText t = runtimeNamedText(a[1]);
    if (t.writable && t.capacity > 0) sndStreamRead(t.text, 1, std::min(source.size, t.capacity), &source);
    sndStreamClose(&source);
    return source.size;
}

// The answer is a length, so an empty file gives 0 and only a negative value means there is none.
int32_t YUB_MSABI fileExists(Args a, int32_t*, const char*) {
    const char* name = fileTextArg(a[0]);
    return existingLength(name, slashed(inDataFolder(name)));
}

// Builds its path as fileOpenTemporary does, so both look in the same place.
int32_t YUB_MSABI temporaryFileExists(Args a, int32_t*, const char*) {
    const char* name = fileTextArg(a[0]);
    return existingLength(name, temporaryPath(name));
}

int32_t YUB_MSABI fullPathFileExist(Args a, int32_t*, const char*) {
    const char* name = fileTextArg(a[0]);
    return existingLength(name, name);
}

// Turns the length into yes or no; an empty file has length 0 and still counts as 1.
int32_t YUB_MSABI isAFile(Args a, int32_t*, const char*) {
    const char* name = fileTextArg(a[0]);
    return existingLength(name, name) >= 0 ? 1 : 0;
}

// ---- Temporary names ----

// The folder is made with the library's call, so the working folder other threads use stays.
int32_t YUB_MSABI fileTemporary(Args a, int32_t*, const char*) {
    const std::string folder = std::string(dataFolders.userFolder) + fileTextArg(a[0]);
    const std::string withSlash = folder + "/";
    // At most 1023 characters are copied, which leaves the last of the 1024 places for the ending
    // zero.
    const size_t n = std::min(withSlash.size(), size_t(SCRIPT_TEMPORARY_FOLDER_SIZE - 1));
    std::memcpy(scriptTemporaryFolder, withSlash.data(), n);
    scriptTemporaryFolder[n] = '\0';
    std::error_code error;
    // Makes one level only, so the parent must exist. A folder already there is no error, and a
    // failure is not reported to the script.
    std::filesystem::create_directory(folder, error);
    return 0;
}

// Only composes the path; nothing is created or opened.
int32_t YUB_MSABI temporaryFilename(Args a, int32_t*, const char*) {
    runtimeWriteText(&a[0], (std::string(dataFolders.tempFolder) + fileTextArg(a[1])).c_str());
    return 0;
}

// Handlers read their arguments by position, so a[1] is the second parameter of the declaration
// beside them. Change a parameter's order in both places together.
const RuntimeIntRow fileIntRows[] = {
    {"int fileOpen(char *_fname,int rw)", fileOpen},
    {"int fileOpenPath(char *_fname,int rw)", fileOpenPath},
    {"int fileOpenTemporary(char *_fname,int rw)", fileOpenTemporary},
    {"int fileClose(int file)", fileClose},
    {"int fileSeek(int file,int pos)", fileSeek},
    {"int fileSize(int file)", fileSize},
    {"int fileRead(int file,char * _var)", fileRead},
    {"int fileWrite(int file,char * _var)", fileWrite},
    {"int fileGetS(int file,char * _var)", readTextInto<fileSlotReadLine>},
    {"int fileScan(int file,char * _var)", readTextInto<fileSlotReadToken>},
    {"int filePutS(int file,char * _var)", filePutS},
    {"int blockRead(int file,char * _var,int size)", blockRead},
    {"int blockWrite(int file,char * _var,int size)", blockWrite},
    {"int fileReadText(char *_fname,char * _var)", fileReadText},
    {"int fileExists(char *_fname)", fileExists},
    {"int temporaryFileExists(char * _fname)", temporaryFileExists},
    {"int fullPathFileExist(char * _fname)", fullPathFileExist},
    {"int isAFile(char *fname)", isAFile},
    {"int fileTemporary(char * _dirname)", fileTemporary},
    {"int temporaryFilename(char * dest,char * name)", temporaryFilename},
};

}  // namespace

// The count comes from the table itself, so a new row needs no other change here.
RuntimeRowList fileBuiltinRows() { return {fileIntRows, int32_t(std::size(fileIntRows)), nullptr, 0}; }
