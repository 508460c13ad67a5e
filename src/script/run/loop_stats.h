#pragma once

// Where the loops of script runs go round, counted while counting is on (scriptrun --stats): each
// loop the executor enters, by the path its rounds take (generated loop code, a loop runner, the
// line loop), and each fall-back from the faster path to a slower one, by its reason and the kind
// of line that caused it. Off, a count costs one relaxed load and a branch not taken.

#include <atomic>
#include <cstdint>
#include <string>

#include "foundation/abi.h"

enum LoopPath : uint8_t {
    LOOP_PATH_CODE,       // the loop's generated routine
    LOOP_PATH_RUNNER,     // a loop runner of the executor
    LOOP_PATH_LINE_LOOP,  // the executor's line loop
    LOOP_PATH_COUNT,
};

enum LoopFallBack : uint8_t {
    LOOP_FALLBACK_NO_CODE,        // machine code tier: the loop has no generated routine (the line that refused it)
    LOOP_FALLBACK_PROGRESS_HOOK,  // a progress hook is set: the generated routine runs without reports
    LOOP_FALLBACK_ROOM,           // the block tables have no room for the blocks the routine may open
    LOOP_FALLBACK_RUNNER_LINE,    // a loop runner met a line it does not take and left the rounds to the line loop
    LOOP_FALLBACK_HEAD,           // a loop whose head no runner takes (a general for loop)
    LOOP_FALLBACK_COUNT,
};

inline std::atomic<bool> loopStatsOn{false};
static_assert(sizeof(loopStatsOn) == 1 && std::atomic<bool>::is_always_lock_free, "generated code reads it as a byte");

void loopStatsCountSlow(LoopPath path);
void loopStatsFallBackSlow(LoopFallBack reason, uint8_t lineType);

// The count as generated code calls it (counting is on).
void YUB_MSABI loopStatsCountCode(int32_t path);

inline void loopStatsCount(LoopPath path)
{
    if (loopStatsOn.load(std::memory_order_relaxed)) [[unlikely]] {
        loopStatsCountSlow(path);
    }
}

inline void loopStatsFallBack(LoopFallBack reason, uint8_t lineType)
{
    if (loopStatsOn.load(std::memory_order_relaxed)) [[unlikely]] {
        loopStatsFallBackSlow(reason, lineType);
    }
}

// Loop entries counted on `path`, and fall-backs of every reason, since the last reset.
uint64_t loopStatsEntries(LoopPath path);
uint64_t loopStatsFallBacks();
void loopStatsReset();
// The counts as text: one line per path, the fall-backs' total, then one line per reason and line
// kind that occurred.
std::string loopStatsReport();
