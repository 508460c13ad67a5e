// menuAppendFonts over a folder of 2,000 font files (the menus made and freed each round) against
// listing the same folder with std::filesystem alone: what is left is the menus, the grouping and
// the font list.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "apps/player_setup.h"
#include "gui/dialog_model.h"
#include "host/builtin_table.h"
#include "platform/fonts/system_fonts.h"
#include "ratio_reporter.h"
#include "script/builtin_row.h"
#include "script/script_records.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder of tiny files stands in for the system's fonts, and both benchmarks walk it.
// folder() builds it on first use and points the platform's font directories at it, so it has to
// run before the built-in is called. The built-in is reached through its table row, with
// hand-filled arguments. Both sides are measured in process CPU time, and main prints the ratio,
// lifts the override and deletes the folder.
constexpr int32_t FILES = 2000;

const fs::path& folder() {
    static const fs::path path = [] {
        const fs::path made = fs::temp_directory_path() / ("menu_fonts_bench_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, so the count is exactly
        // FILES.
        fs::remove_all(made);
        fs::create_directories(made);
        for (int32_t i = 0; i < FILES; ++i) {
            // Spreads the names over 26 first letters, afont0.ttf, bfont1.ttf and on to
            // afont26.ttf: 2,000 files give a to x 77 names each, and y and z 76.
            const char first = char('a' + i % 26);
            std::ofstream(made / (std::string(1, first) + "font" + std::to_string(i) + ".ttf")).put('\0');
        }
        platformFontDirectoriesOverride({made.string()});
        return made;
    }();
    return path;
}

// Null means no row has exactly this declaration; the caller must check before calling.
IntHandler rowHandler(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text != nullptr && std::string(row->text) == declaration) return row->intHandler;
    }
    return nullptr;
}

void menuAppendFonts(benchmark::State& state) {
    folder();
    playerStaticSetup();
    const IntHandler append = rowHandler("int menuAppendFonts(int menu,int contextual,char * func)");
    if (append == nullptr) {
        state.SkipWithError("no menuAppendFonts row");
        return;
    }
    ScriptVariable args[16];
    for (ScriptVariable& v : args) initScriptVariable(&v);
    char func[] = "none";
    args[1].intValue = 0;
    args[2].kind = VAR_TEXT;
    args[2].text = func;
    // sizeof takes in the terminating zero, so "none" gives 5.
    args[2].count = int32_t(sizeof func);
    int32_t fonts = 0;
    for (auto _ : state) {
        // Every round needs a new menu, since the last round's was destroyed with the tables.
        args[0].intValue = menuNew();
        fonts = append(args, nullptr, nullptr);
        menuTablesDestroyAll();
    }
    // Checks the last round's return value, so a run that missed the folder or part of it is
    // reported as an error, not as a fast time.
    if (fonts != FILES) state.SkipWithError("not every font was listed");
}
BENCHMARK(menuAppendFonts)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void listing(benchmark::State& state) {
    const fs::path& path = folder();
    for (auto _ : state) {
        int32_t count = 0;
        std::error_code error;
        // The error_code forms don't throw; a failure to open or advance ends the walk.
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error) && it->path().extension() == ".ttf") ++count;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(listing)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // MeasureProcessCPUTime adds "/process_time" to the registered names, so the lookup needs the
    // suffix.
    reporter.printRatio("menuAppendFonts", "2,000 files / the same folder listed with std::filesystem",
                        "menuAppendFonts/process_time", "listing/process_time");
    platformFontDirectoriesOverride({});
    // If no benchmark ran, this call creates the folder just to delete it.
    fs::remove_all(folder());
    return 0;
}
