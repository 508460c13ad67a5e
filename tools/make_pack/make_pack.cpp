// make_pack OUTPUT SCRIPT [EMBEDDED...] (--help: the usage)
// Writes a scene pack whose main program is the text of SCRIPT, with each EMBEDDED file stored
// under its base name (include files a program reads from its pack).

#include "scene/scene_pack_header.h"
#include "scene/scene_pack_parse.h"
#include "scene/scene_pack_writer.h"
#include "tool_args.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char* const USAGE =
    "usage: make_pack OUTPUT SCRIPT [EMBEDDED...]\n"
    "Writes the scene pack OUTPUT whose main program is the text of SCRIPT, with each EMBEDDED file\n"
    "stored under its base name. The pack is read back as the player reads it. Status 1 when a file\n"
    "or the pack is refused (an empty script, two files of one base name), 2 for a wrong command line.\n";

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

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("make_pack", USAGE, {});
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
