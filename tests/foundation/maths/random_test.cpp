/*
 * Checks two sources of pseudo-random numbers: a seeded generator whose state belongs to the
 * calling thread, and a table read through one position that the threads share. The table holds
 * the generator's output from seed 1, so one list of expected values serves both. Seeds and
 * positions outlast a test, so the tests set their own before drawing.
 */
#include "foundation/maths/crt_random.h"
#include "foundation/maths/table_random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

// The first value follows from seed 1: 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
const int firstValues[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};

TEST(CrtRandom, SeedOneGivesTheRuntimeSequence)
{
    crtSrand(1);
    for (int expected : firstValues)
        EXPECT_EQ(crtRand(), expected);
}

TEST(CrtRandom, SrandRestartsTheSequence)
{
    crtSrand(12345);
    const int a = crtRand();
    const int b = crtRand();
    crtSrand(12345);
    EXPECT_EQ(crtRand(), a);
    EXPECT_EQ(crtRand(), b);
    crtSrand(0);
    EXPECT_EQ(crtRand(), 38); // (2531011 >> 16) & 0x7FFF
}

TEST(CrtRandom, EachNewThreadStartsFromSeedOne)
{
    crtSrand(777);
    crtRand();
    // A draw is never negative, so -1 would reveal a thread that stored nothing.
    std::vector<int> seen(2, -1);
    std::thread first([&] { seen[0] = crtRand(); crtSrand(99); crtRand(); });
    // Joining here makes the second thread start after the first has reseeded; if the state were
    // shared, the second would not draw 41.
    first.join();
    std::thread second([&] { seen[1] = crtRand(); });
    second.join();
    EXPECT_EQ(seen[0], 41);
    EXPECT_EQ(seen[1], 41);
    // The other threads' draws and seeds left this thread's sequence alone.
    crtSrand(777);
    const int again = crtRand();
    crtSrand(777);
    EXPECT_EQ(crtRand(), again);
}

TEST(TableRandom, StartsWithTheRuntimeSequenceAndMatchesTheGenerator)
{
    tableRandomSetPosition(0);
    for (int expected : firstValues)
        EXPECT_EQ(tableRandom(), expected);
    // The position names the next entry to be drawn: eight draws from 0 leave it at 8.
    EXPECT_EQ(tableRandomPosition(), 8);

    uint32_t state = 1;
    // Stops at the first mismatch, since one wrong step would make the later entries fail too.
    for (int32_t i = 0; i < TABLE_RANDOM_SIZE; ++i)
        ASSERT_EQ(tableRandomAt(i), crtRandStep(state)) << "index " << i;
}

TEST(TableRandom, WrapsAfterTheLastEntry)
{
    tableRandomSetPosition(0);
    for (int32_t i = 0; i < TABLE_RANDOM_SIZE; ++i)
        tableRandom();
    EXPECT_EQ(tableRandomPosition(), 0);
    EXPECT_EQ(tableRandom(), 41);

    tableRandomSetPosition(65535);
    EXPECT_EQ(tableRandom(), tableRandomAt(65535));
    EXPECT_EQ(tableRandomPosition(), 0);
}

TEST(TableRandom, SetPositionKeepsTheLow16Bits)
{
    // 65539 & 0xFFFF = 3, and -1 keeps sixteen set bits, 65535.
    tableRandomSetPosition(65536 + 3);
    EXPECT_EQ(tableRandomPosition(), 3);
    tableRandomSetPosition(-1);
    EXPECT_EQ(tableRandomPosition(), 65535);
    EXPECT_EQ(tableRandomAt(-1), tableRandomAt(65535));
    EXPECT_EQ(tableRandomAt(65536), 41);
}

TEST(TableRandom, ConcurrentDrawsEachTakeOnePosition)
{
    // Four threads draw the whole table once between them: with one atomic step per draw every
    // position is taken exactly once, so the position ends where it began.
    tableRandomSetPosition(100);
    constexpr int threads = 4;
    std::vector<std::vector<int32_t>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop goes on changing it. Each worker appends to its
        // own inner vector, so no lock is needed.
        workers.emplace_back([&, t] {
            for (int i = 0; i < TABLE_RANDOM_SIZE / threads; ++i)
                drawn[t].push_back(tableRandom());
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(tableRandomPosition(), 100);
    // Which thread gets which value varies from run to run, so order is ignored; a multiset still
    // counts the repeated values.
    std::multiset<int32_t> all;
    for (const auto& values : drawn)
        all.insert(values.begin(), values.end());
    std::multiset<int32_t> table;
    for (int32_t i = 0; i < TABLE_RANDOM_SIZE; ++i)
        table.insert(tableRandomAt(i));
    EXPECT_EQ(all, table);
}

} // namespace
