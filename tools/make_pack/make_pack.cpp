// make_pack OUTPUT SCRIPT [EMBEDDED...]
// Writes a scene pack whose main program is the text of SCRIPT, with each EMBEDDED file stored
// under its base name (include files a program reads from its pack).

#include "scene/scene_pack_stub_writer.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool readFile(const char* path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_pack OUTPUT SCRIPT [EMBEDDED...]\n");
        return 2;
    }
    ScenePackStub stub;
    std::vector<uint8_t> script;
    if (!readFile(argv[2], &script)) {
        std::fprintf(stderr, "make_pack: cannot read \"%s\"\n", argv[2]);
        return 1;
    }
    stub.scriptTexts[0].assign(script.begin(), script.end());
    if (stub.scriptTexts[0].find('\0') != std::string::npos) {
        std::fprintf(stderr, "make_pack: \"%s\" holds a NUL byte; a script text cannot\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        ScenePackStubFile file;
        file.name = argv[i];
        if (!readFile(argv[i], &file.bytes)) {
            std::fprintf(stderr, "make_pack: cannot read \"%s\"\n", argv[i]);
            return 1;
        }
        stub.embeddedFiles.push_back(std::move(file));
    }
    std::string error;
    if (!scenePackStubWrite(stub, argv[1], &error)) {
        std::fprintf(stderr, "make_pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
