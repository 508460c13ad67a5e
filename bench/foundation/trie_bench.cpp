// Dictionary trie against std::unordered_map: insert and look-up per key. After the runs the
// program prints each trie figure as a ratio of the map's figure from the same run.

#include "foundation/lists/trie.h"
#include "foundation/maths/crt_random.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>
#include "ratio_reporter.h"

namespace {

constexpr int KEY_COUNT = 4096;

// Script-like dictionary words: a common stem, a few letters and a number, so that many keys share
// their first bytes and each still has a tail of its own.
const std::vector<std::string>& benchKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        crtSrand(1);
        const char* stems[] = {"player", "enemy", "tex", "sound", "mesh", "light", "cam", "gui"};
        for (int i = 0; i < KEY_COUNT; ++i) {
            std::string key = stems[crtRand() % 8];
            const int extra = 1 + crtRand() % 3;
            for (int k = 0; k < extra; ++k)
                key += static_cast<char>('a' + crtRand() % 26);
            key += std::to_string(i);
            made.push_back(key);
        }
        return made;
    }();
    return keys;
}

void trieInsertKeys(benchmark::State& state)
{
    const auto& keys = benchKeys();
    for (auto _ : state) {
        TrieNode* root = trieNewNode();
        for (int i = 0; i < KEY_COUNT; ++i)
            trieInsert(root, keys[i].c_str(), i);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        trieFree(root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}
BENCHMARK(trieInsertKeys)->Unit(benchmark::kMicrosecond);

void mapInsertKeys(benchmark::State& state)
{
    const auto& keys = benchKeys();
    for (auto _ : state) {
        auto* map = new std::unordered_map<std::string, int32_t>;
        for (int i = 0; i < KEY_COUNT; ++i)
            (*map)[keys[i]] = i;
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}
BENCHMARK(mapInsertKeys)->Unit(benchmark::kMicrosecond);

void trieLookupKeys(benchmark::State& state)
{
    const auto& keys = benchKeys();
    TrieNode* root = trieNewNode();
    for (int i = 0; i < KEY_COUNT; ++i)
        trieInsert(root, keys[i].c_str(), i);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < KEY_COUNT; ++i)
            sum += trieLookup(root, keys[i].c_str());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
    trieFree(root);
}
BENCHMARK(trieLookupKeys)->Unit(benchmark::kMicrosecond);

void mapLookupKeys(benchmark::State& state)
{
    const auto& keys = benchKeys();
    std::unordered_map<std::string, int32_t> map;
    for (int i = 0; i < KEY_COUNT; ++i)
        map[keys[i]] = i;
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < KEY_COUNT; ++i) {
            auto found = map.find(keys[i]);
            sum += found != map.end() ? found->second : -1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}
BENCHMARK(mapLookupKeys)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Keep freed memory in the process: otherwise every run hands the trie's pages back and the
    // next run measures the host's page faults (very slow on some virtual machines), not the trie.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("insert per key", "trie / unordered_map", "trieInsertKeys", "mapInsertKeys");
    reporter.printRatio("look-up per key", "trie / unordered_map", "trieLookupKeys", "mapLookupKeys");
    benchmark::Shutdown();
    return 0;
}
