/*
 * Works out the byte limit afresh on each call, from the environment first and the machine's
 * memory otherwise.
 */
#include "foundation/memory_budget.h"

#include <cstdlib>
#include <unistd.h>

uint64_t scenePackMemoryBudget() {
    if (const char* text = std::getenv("YUB_PACK_MEMORY_MB")) {
        char* end = nullptr;
        const unsigned long long mb = std::strtoull(text, &end, 10);
        // Trailing text such as "512MB" rejects the setting; the upper bound keeps the shift from
        // overflowing.
        if (end != text && *end == '\0' && mb > 0 && mb <= (UINT64_MAX >> 20)) return uint64_t(mb) << 20;
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return uint64_t(1) << 30;
    return uint64_t(pages) * uint64_t(pageSize) / 4;
}
