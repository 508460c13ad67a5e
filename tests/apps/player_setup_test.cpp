// The set-up the players, scriptrun, the fuzz replay programs, the benchmarks and the test fixtures
// share: after it every row of the built-in table has its handler, whichever library owns it.

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "script/builtin_row.h"

#include <gtest/gtest.h>

TEST(PlayerSetup, EveryRowOfTheTableHasItsHandler) {
    ASSERT_TRUE(playerStaticSetup());
    std::string pending;
    for (int32_t r = 0; r < BUILTIN_FUNCTION_ROWS; ++r)
        if (builtinRowPending(r)) pending += std::string(builtinFunctionRow(r)->text) + "\n";
    EXPECT_EQ(pending, "");
    EXPECT_EQ(builtinPendingCount(), 0);
    EXPECT_TRUE(playerStaticSetup());  // a second call does nothing and answers the same
}
