// Writes the animated test pack (animated_pack.h) at speed 1 with a program text read from a file:
//   animated_pack OUT.yub SCRIPT.txt

#include "../animated_pack.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: animated_pack OUT.yub SCRIPT.txt\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s cannot be read\n", argv[2]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!writeAnimatedPack(text.str(), 1, argv[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
