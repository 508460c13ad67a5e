// Replays fuzz inputs without libFuzzer: every file named on the command line, or found in a folder
// named there, is passed to the target once. Used by the tests and for reproducing a crash.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tool_args.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void replayFile(const std::filesystem::path& path, int& count)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++count;
}

int main(int argc, char** argv)
{
    // Each fuzz target is a program of its own: its usage names it.
    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "fuzz_replay";
    const std::string usage = "usage: " + name +
                              " [FILE|FOLDER]...\nPasses every file named, and every file in the folders named, to "
                              "the fuzz target once.\n";
    ToolArgs args(name.c_str(), usage.c_str(), {});
    if (!args.read(argc, argv, 0, -1)) return args.status();
    int count = 0;
    for (const char* name : args.files()) {
        std::filesystem::path path(name);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file())
                    replayFile(entry.path(), count);
        } else {
            replayFile(path, count);
        }
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
