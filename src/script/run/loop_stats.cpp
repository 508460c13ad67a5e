#include "script/run/loop_stats.h"

#include <cinttypes>
#include <cstdio>

#include "script/compile/function_body.h"

namespace {

std::atomic<uint64_t> entries[LOOP_PATH_COUNT];
std::atomic<uint64_t> fallBacks[LOOP_FALLBACK_COUNT][STATEMENT_CODE_COUNT];

const char* const PATH_NAMES[LOOP_PATH_COUNT] = {"generated code", "loop runner", "line loop"};
const char* const REASON_NAMES[LOOP_FALLBACK_COUNT] = {
    "no generated loop code", "progress hook set", "no room in the block tables", "runner left at a line",
    "head no runner takes"};

}  // namespace

void loopStatsCountSlow(LoopPath path)
{
    entries[path].fetch_add(1, std::memory_order_relaxed);
}

void YUB_MSABI loopStatsCountCode(int32_t path)
{
    if (path >= 0 && path < LOOP_PATH_COUNT) {
        loopStatsCountSlow(static_cast<LoopPath>(path));
    }
}

void loopStatsFallBackSlow(LoopFallBack reason, uint8_t lineType)
{
    const uint8_t type = lineType < STATEMENT_CODE_COUNT ? lineType : 0;
    fallBacks[reason][type].fetch_add(1, std::memory_order_relaxed);
}

uint64_t loopStatsEntries(LoopPath path)
{
    return entries[path].load(std::memory_order_relaxed);
}

uint64_t loopStatsFallBacks()
{
    uint64_t total = 0;
    for (const auto& reason : fallBacks) {
        for (const auto& count : reason) {
            total += count.load(std::memory_order_relaxed);
        }
    }
    return total;
}

void loopStatsReset()
{
    for (auto& count : entries) {
        count.store(0, std::memory_order_relaxed);
    }
    for (auto& reason : fallBacks) {
        for (auto& count : reason) {
            count.store(0, std::memory_order_relaxed);
        }
    }
}

std::string loopStatsReport()
{
    std::string out;
    char line[160];
    for (int32_t p = 0; p < LOOP_PATH_COUNT; ++p) {
        std::snprintf(line, sizeof line, "loop entries in %s: %" PRIu64 "\n", PATH_NAMES[p],
                      loopStatsEntries(static_cast<LoopPath>(p)));
        out += line;
    }
    std::snprintf(line, sizeof line, "loop fall-backs: %" PRIu64 "\n", loopStatsFallBacks());
    out += line;
    for (int32_t r = 0; r < LOOP_FALLBACK_COUNT; ++r) {
        for (int32_t t = 0; t < STATEMENT_CODE_COUNT; ++t) {
            const uint64_t n = fallBacks[r][t].load(std::memory_order_relaxed);
            if (n != 0) {
                const char* name = StatementCodeNames[t] != nullptr ? StatementCodeNames[t] : "?";
                std::snprintf(line, sizeof line, "  %s, %s line: %" PRIu64 "\n", REASON_NAMES[r], name, n);
                out += line;
            }
        }
    }
    return out;
}
