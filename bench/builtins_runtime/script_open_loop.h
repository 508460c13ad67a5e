// Shared by the runtime built-in benchmarks: times OPEN() of a main program compiled from a text.
#pragma once

#include <benchmark/benchmark.h>

#include "apps/player_setup.h"
#include "host/main_program.h"
#include "script/run/executor.h"
#include "script/script_program.h"

#include <cstdint>
#include <string>

// Compiles `text` as the main program and runs its OPEN() once a round, counting `items` a round.
// With `warmUp` one untimed run goes first (for programs whose first run fills their tables).
inline void benchScriptOpen(benchmark::State& state, std::string text, int64_t items, bool warmUp = false) {
    playerStaticSetup();
    mainProgramText = std::move(text);
    if (!compileMainProgram(1)) {
        state.SkipWithError("the program did not compile");
        return;
    }
    if (warmUp) runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    for (auto _ : state) runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    state.SetItemsProcessed(state.iterations() * items);
    dropMainProgram();
}
