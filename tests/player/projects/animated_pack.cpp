// Writes the animated test pack (animated_pack.h) at speed 1 with a program text read from a file:
//   animated_pack OUT.yub SCRIPT.txt

#include "../animated_pack.h"

#include <cstdio>
#include "tool_args.h"

int main(int argc, char** argv) {
    ToolArgs args("animated_pack", "usage: animated_pack OUT.yub SCRIPT.txt\nWrites a pack of the script with objects and an animation block.\n", {});
    if (!args.read(argc, argv, 2, 2)) return args.status();
    std::string text;
    if (!toolReadText(args, args.file(1), &text)) return TOOL_REFUSED;
    std::string error;
    if (!writeAnimatedPack(text, 1, args.file(0), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
