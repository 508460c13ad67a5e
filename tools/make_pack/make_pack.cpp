// make_pack OUTPUT SCRIPT [EMBEDDED...]
// Writes a scene pack whose main program is the text of SCRIPT, with each EMBEDDED file stored
// under its base name (include files a program reads from its pack).

#include "scene/scene_pack_header.h"
#include "scene/scene_pack_writer.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Embedded files are capped like the project image, the largest block the player reads.
constexpr std::uintmax_t EMBEDDED_FILE_LIMIT = SCENE_IMAGE_LIMIT;

// Reads a regular file of at most `limit` bytes; anything else is refused with the reason.
bool readFile(const char* path, std::uintmax_t limit, std::vector<uint8_t>* out) {
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    if (code || !std::filesystem::is_regular_file(status)) {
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_pack OUTPUT SCRIPT [EMBEDDED...]\n");
        return 2;
    }
    std::vector<uint8_t> script;
    if (!readFile(argv[2], SCENE_SCRIPT_TEXT_LIMIT, &script)) return 1;
    ScenePackRecord record = scenePackProgramRecord(std::string(script.begin(), script.end()));
    if (record.project.scriptTexts[0].find('\0') != std::string::npos) {
        std::fprintf(stderr, "make_pack: \"%s\" holds a NUL byte; a script text cannot\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        PackEmbeddedFile file;
        file.name = argv[i];  // the writer stores its base name
        if (!readFile(argv[i], EMBEDDED_FILE_LIMIT, &file.bytes)) return 1;
        record.embeddedFiles.push_back(std::move(file));
    }
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_PROGRAM_FLAGS;
    std::string error;
    if (!scenePackWriteRecord(record, argv[1], options, &error)) {
        std::fprintf(stderr, "make_pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
