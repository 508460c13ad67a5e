// fxtranslate: runs the stages of the shader translator over an effect-script file and prints what
// they make of it.
//
//   fxtranslate [--kind N] --prepare FILE   the text after comment removal and expansion of the
//                                           vertex-transform calls for effect kind N (default -1)
//
// Exit status: 0 done, 1 the effect script is ill-formed (message on stderr), 2 usage or file error.
#include "shader/effect_source.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: fxtranslate [--kind N] --prepare FILE\n");
    return 2;
}

bool parseKind(const char* text, int32_t& kind) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    kind = int32_t(value);
    return true;
}

bool readFile(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    int32_t kind = EFFECT_BUILT_IN;
    const char* prepareFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc) {
            if (!parseKind(argv[++i], kind))
                return usage();
        } else if (std::strcmp(argv[i], "--prepare") == 0 && i + 1 < argc && prepareFile == nullptr) {
            prepareFile = argv[++i];
        } else {
            return usage();
        }
    }
    if (prepareFile == nullptr)
        return usage();

    std::string text;
    if (!readFile(prepareFile, text)) {
        std::fprintf(stderr, "%s: cannot read the file\n", prepareFile);
        return 2;
    }
    char* prepared = shtPrepareEffectSource(text.c_str(), kind);
    if (prepared == nullptr) {
        std::fprintf(stderr, "%s: error: Illegal call of function.\n", prepareFile);
        return 1;
    }
    std::fputs(prepared, stdout);
    std::free(prepared);
    return 0;
}
