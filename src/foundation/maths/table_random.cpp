#include "foundation/maths/table_random.h"

#include "foundation/maths/crt_random.h"

#include <array>
#include <atomic>

namespace {

constexpr std::array<int32_t, TABLE_RANDOM_SIZE> makeTable()
{
    std::array<int32_t, TABLE_RANDOM_SIZE> table{};
    uint32_t state = 1;
    for (int32_t& value : table)
        value = crtRandStep(state);
    return table;
}

// Built at compile time, so it is complete before any static initialiser may draw from it.
constinit const std::array<int32_t, TABLE_RANDOM_SIZE> randomTable = makeTable();

// Kept unmasked and advanced with fetch_add; every read masks it to 16 bits, which gives the
// wrap from 65535 to 0 (2^32 is a multiple of 65536).
constinit std::atomic<uint32_t> randomPosition{0};

constexpr uint32_t POSITION_MASK = TABLE_RANDOM_SIZE - 1;

} // namespace

int32_t tableRandom()
{
    const uint32_t position = randomPosition.fetch_add(1, std::memory_order_relaxed);
    return randomTable[position & POSITION_MASK];
}

int32_t tableRandomPosition()
{
    return static_cast<int32_t>(randomPosition.load(std::memory_order_relaxed) & POSITION_MASK);
}

void tableRandomSetPosition(int32_t position)
{
    randomPosition.store(static_cast<uint32_t>(position) & POSITION_MASK, std::memory_order_relaxed);
}

int32_t tableRandomAt(int32_t index)
{
    return randomTable[static_cast<uint32_t>(index) & POSITION_MASK];
}
