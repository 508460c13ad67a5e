// Reading a 10 MB text file line by line: fileGetS from a script loop over a disk slot against
// std::getline on the same file, and the same loop over a memory slot (the file embedded in the
// scene) against the disk slot.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include "script_open_loop.h"

#include "player/data_folders.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

constexpr int LINE_CHARS = 62;
constexpr int LINES = 10 * 1024 * 1024 / (LINE_CHARS + 2);

// The file on disk as "disk.txt" in a data folder of its own, and the same bytes embedded in the
// main scene as "pack.txt".
const std::filesystem::path& textFile() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("file_read_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::string bytes;
        bytes.reserve(size_t(LINES) * (LINE_CHARS + 2));
        for (int k = 0; k < LINES; ++k) {
            std::string line(LINE_CHARS, char('a' + k % 26));
            line.replace(0, std::to_string(k).size(), std::to_string(k));
            bytes += line;
            bytes += "\r\n";
        }
        const std::filesystem::path file = folder / "disk.txt";
        std::ofstream(file, std::ios::binary) << bytes;
        const std::string data = folder.string() + "/";
        std::strncpy(dataFolders.dataFolder, data.c_str(), sizeof(dataFolders.dataFolder) - 1);
        sceneAddEmbeddedFile(&mainScene, "pack.txt", reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
        currentScene = &mainScene;
        return file;
    }();
    return path;
}

std::string readLoop(const char* name) {
    return "char line[600];\nint h;\nvoid OPEN()\n{\nint k;\nh = fileOpen(\"" + std::string(name) +
           "\", READ);\nfor (k = 0; k < " + std::to_string(LINES) +
           "; k++) {\nfileGetS(h, \"line\");\n}\nfileClose(h);\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
}

void fileGetSDisk(benchmark::State& state) {
    textFile();
    benchScriptOpen(state, readLoop("disk.txt"), LINES);
}

void fileGetSMemory(benchmark::State& state) {
    textFile();
    benchScriptOpen(state, readLoop("pack.txt"), LINES);
}

void getlineCpp(benchmark::State& state) {
    const std::filesystem::path& file = textFile();
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        int64_t n = 0;
        while (std::getline(in, line)) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * LINES);
}

BENCHMARK(fileGetSDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(fileGetSMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(getlineCpp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int status = runRatioBenchmarks(argc, argv, true, {
        {"10 MB of text, 163,840 lines", "fileGetS from a script, disk slot / std::getline", "fileGetSDisk", "getlineCpp"},
        {"10 MB of text, 163,840 lines", "fileGetS, memory slot / disk slot", "fileGetSMemory", "fileGetSDisk"},
    });
    std::error_code error;
    std::filesystem::remove_all(textFile().parent_path(), error);
    return status;
}
