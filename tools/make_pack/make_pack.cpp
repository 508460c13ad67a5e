// make_pack OUTPUT SCRIPT [EMBEDDED...] [--check] (--help: the usage)
// Writes a scene pack whose main program is the text of SCRIPT, with each EMBEDDED file stored
// under its base name (include files a program reads from its pack), and the files the script's
// #include lines name, found beside the script. --check compiles the script first.

#include "apps/player_setup.h"
#include "host/include_reader.h"
#include "host/main_program.h"
#include "scene/pack/scene_pack_header.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/pack/scene_pack_writer.h"
#include "tool_args.h"
#include "host/script_source_lines.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char* const USAGE =
    "usage: make_pack OUTPUT SCRIPT [EMBEDDED...] [--check]\n"
    "Writes the scene pack OUTPUT whose main program is the text of SCRIPT, with each EMBEDDED file\n"
    "stored under its base name. The files that the #include lines of the script (and of the files it\n"
    "includes) name are packed too, found beside the script unless given as EMBEDDED; one named with a\n"
    "folder is read from the project's folder when the program runs, so it is checked but not packed.\n"
    "--check compiles the script against the built-in table first, as the player does, and refuses it\n"
    "with its errors as FILE:LINE: message. The pack is read back as the player reads it. Status 1\n"
    "when a file, the script or the pack is refused (an empty script, two files of one base name, an\n"
    "include that is not there, a compile error), 2 for a wrong command line.\n";

// Reads a regular file of at most `limit` bytes; anything else is refused with the reason.
bool readFile(const char* path, std::uintmax_t limit, std::vector<uint8_t>* out) {
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    if (code || !std::filesystem::exists(status)) {
        std::fprintf(stderr, "make_pack: \"%s\": no such file\n", path);
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        std::fprintf(stderr, "make_pack: \"%s\" is not a regular file\n", path);
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code || size > limit) {
        std::fprintf(stderr, "make_pack: \"%s\" is larger than the %ju bytes a pack takes\n", path, limit);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out->resize(size_t(size));
    if (!in || !in.read(reinterpret_cast<char*>(out->data()), std::streamsize(size)) || in.gcount() != std::streamsize(size)) {
        std::fprintf(stderr, "make_pack: cannot read \"%s\"\n", path);
        return false;
    }
    return true;
}

bool hasFolder(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

// The files a pack is made of, and how an include name finds its file: among the files given (by
// base name, as the player finds embedded files), else beside the script.
struct PackFiles {
    std::filesystem::path scriptFolder;
    std::vector<PackEmbeddedFile>* embedded = nullptr;

    const PackEmbeddedFile* packed(const std::string& name) const {
        if (hasFolder(name)) return nullptr;
        for (const PackEmbeddedFile& file : *embedded)
            if (std::filesystem::path(file.name).filename().string() == name) return &file;
        return nullptr;
    }

    bool read(const std::string& name, std::string* text, std::string* path) const {
        if (const PackEmbeddedFile* file = packed(name)) {
            text->assign(file->bytes.begin(), file->bytes.end());
            *path = file->name;
            return true;
        }
        std::string slashed = name;
        for (char& c : slashed)
            if (c == '\\') c = '/';
        const std::filesystem::path found = scriptFolder.empty() ? std::filesystem::path(slashed) : scriptFolder / slashed;
        std::error_code code;
        if (!std::filesystem::is_regular_file(found, code)) return false;
        std::ifstream in(found, std::ios::binary);
        text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        *path = found.string();
        return bool(in) || in.eof();
    }
};

// Adds the files that the #include lines of `text` (shown as `path`) name and that are not packed
// yet, then theirs in turn; false, with the line named, for one that is not there.
bool packIncludes(const PackFiles& files, const std::string& path, const std::string& text, int depth) {
    for (const ScriptInclude& include : scriptIncludes(text)) {
        std::string bytes, found;
        if (!files.read(include.name, &bytes, &found)) {
            std::fprintf(stderr, "make_pack: %s:%d: the included file \"%s\" is neither beside the script nor given\n",
                         path.c_str(), include.line, include.name.c_str());
            return false;
        }
        if (!hasFolder(include.name) && !files.packed(include.name)) {
            if (bytes.size() > sceneEmbeddedFileMaxBytes(include.name.size())) {
                std::fprintf(stderr, "make_pack: \"%s\" is larger than a pack takes\n", found.c_str());
                return false;
            }
            PackEmbeddedFile file;
            file.name = found;
            file.bytes.assign(bytes.begin(), bytes.end());
            files.embedded->push_back(std::move(file));
        }
        // The compiler stops at 256 includes: a file that includes itself ends there too.
        if (depth < 256 && !packIncludes(files, found, bytes, depth + 1)) return false;
    }
    return true;
}

const PackFiles* checkedFiles = nullptr;

bool findPackedFile(const char* name, std::string* bytes) {
    const PackEmbeddedFile* file = checkedFiles->packed(name);
    if (file) bytes->assign(file->bytes.begin(), file->bytes.end());
    return file != nullptr;
}

std::string checkedFolderText;
const char* checkedFolder() { return checkedFolderText.c_str(); }

// Compiles the script as the player compiles its project (includes from the pack, then from the
// script's folder); false, with each error shown against the file and line it stands on.
bool scriptCompiles(const PackFiles& files, const char* scriptPath, const std::string& script) {
    // The built-in table as the player has it when it compiles a project.
    playerStaticSetup();
    checkedFiles = &files;
    checkedFolderText = files.scriptFolder.empty() ? "." : files.scriptFolder.string();
    embeddedFileFinder = findPackedFile;
    includeFolderSource = checkedFolder;
    installIncludeReader();
    std::vector<std::string> errors;
    freeCompiledProgram(compileProgramText(script, &errors));
    if (errors.empty()) return true;
    const ScriptSourceLines lines(scriptPath, script, [&](const std::string& name, std::string* text, std::string* path) {
        return files.read(name, text, path);
    });
    for (const std::string& error : errors) std::fprintf(stderr, "%s\n", lines.errorLine(error).c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("make_pack", USAGE, {{"--check", 0}});
    if (!args.read(argc, argv, 2, -1)) return args.status();
    const std::vector<const char*>& files = args.files();
    std::vector<uint8_t> script;
    if (!readFile(files[1], SCENE_SCRIPT_TEXT_MAX_BYTES, &script)) return 1;
    if (script.empty()) {
        std::fprintf(stderr, "make_pack: \"%s\" is empty; a pack needs a script text\n", files[1]);
        return 1;
    }
    ScenePackRecord record = scenePackProgramRecord(std::string(script.begin(), script.end()));
    if (record.project.scriptTexts[0].find('\0') != std::string::npos) {
        std::fprintf(stderr, "make_pack: \"%s\" holds a NUL byte; a script text cannot\n", files[1]);
        return 1;
    }
    for (size_t i = 2; i < files.size(); ++i) {
        // Files are found by base name: a second of the same name would never be read.
        const std::string base = std::filesystem::path(files[i]).filename().string();
        for (size_t k = 2; k < i; ++k)
            if (std::filesystem::path(files[k]).filename().string() == base) {
                std::fprintf(stderr, "make_pack: \"%s\" and \"%s\" would both be stored as \"%s\"\n", files[k],
                             files[i], base.c_str());
                return 1;
            }
        PackEmbeddedFile file;
        file.name = files[i];  // the writer stores its base name
        if (!readFile(files[i], sceneEmbeddedFileMaxBytes(base.size()), &file.bytes)) return 1;
        record.embeddedFiles.push_back(std::move(file));
    }
    PackFiles packFiles{std::filesystem::path(files[1]).parent_path(), &record.embeddedFiles};
    const std::string& text = record.project.scriptTexts[0];
    if (!packIncludes(packFiles, files[1], text, 0)) return 1;
    if (args.has("--check") && !scriptCompiles(packFiles, files[1], text)) return 1;
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_PROGRAM_FLAGS;
    std::string error;
    if (!scenePackWriteRecord(record, files[0], options, &error)) {
        std::fprintf(stderr, "make_pack: %s\n", error.c_str());
        return 1;
    }
    // The pack is read back as the player reads it: one it would refuse is not left behind.
    ScenePackRecord check;
    if (!scenePackParse(files[0], &check, &error)) {
        std::fprintf(stderr, "make_pack: %s\n", error.c_str());
        std::remove(files[0]);
        return 1;
    }
    return 0;
}
