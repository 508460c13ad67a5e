/*
 * Runs the flood fill over small grids stored as one string of joined rows, and compares both the
 * returned count and the whole grid afterwards. One table covers plain and diagonal steps, mask
 * mode and refused starts or sizes, and a second test covers large sizes.
 */
#include "foundation/char_grid_fill.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FillCase {
    const char* what;
    const char* grid; // rows joined, w characters each
    int32_t w, h, x, y;
    char c;
    int32_t mask, diagonal;
    const char* expectedGrid;
    // Cells outside the region turn to spaces in mask mode, so filling with a space makes all 4
    // cells of a 2 x 2 grid count, though the region is one cell.
    int32_t expectedCount;
};

// The 5 x 3 grid used below, rows joined:
//   ..#..
//   ##.#.
//   ..#..
// From (0, 0) the dots join only through diagonal steps.
const char* const GRID = "..#..##.#...#..";

TEST(CharGridFloodFill, Cases)
{
    const FillCase cases[] = {
        {"fill the left region", GRID, 5, 3, 0, 0, 'x', 0, 0, "xx#..##.#...#..", 2},
        {"diagonal steps join every dot", GRID, 5, 3, 0, 0, 'x', 0, 1, "xx#xx##x#xxx#xx", 10},
        {"mask keeps only the region", GRID, 5, 3, 3, 0, 'o', 1, 0, "   oo    o   oo", 5},
        {"mask with diagonal", "ab", 2, 1, 0, 0, 'z', 1, 1, "z ", 1},
        {"lone cell", "aba", 3, 1, 1, 0, 'q', 0, 0, "aqa", 1},
        {"space fill in mask mode counts the whole grid", "abcd", 2, 2, 0, 0, ' ', 1, 0, "    ", 4},
        {"refill with the same character ends", "aaaa", 2, 2, 1, 1, 'a', 0, 0, "aaaa", 4},
        {"start outside: right", "aaaa", 2, 2, 2, 0, 'x', 1, 0, "aaaa", 0},
        {"start outside: below", "aaaa", 2, 2, 0, 2, 'x', 1, 0, "aaaa", 0},
        {"start outside: negative", "aaaa", 2, 2, -1, 0, 'x', 1, 0, "aaaa", 0},
        {"zero width", "aaaa", 0, 2, 0, 0, 'x', 0, 0, "aaaa", 0},
        {"negative height", "aaaa", 2, -2, 0, 0, 'x', 0, 0, "aaaa", 0},
    };
    for (const FillCase& c : cases) {
        // The fill writes in place, so each case works on its own copy.
        std::string grid = c.grid;
        EXPECT_EQ(charGridFloodFill(grid.data(), c.w, c.h, c.x, c.y, c.c, c.mask, c.diagonal), c.expectedCount)
            << c.what;
        EXPECT_EQ(grid, c.expectedGrid) << c.what;
    }
}

TEST(CharGridFloodFill, LargeOpenGridAndHugeSizes)
{
    std::string grid(300 * 200, '.');
    EXPECT_EQ(charGridFloodFill(grid.data(), 300, 200, 150, 100, '#', 0, 1), 300 * 200);
    EXPECT_EQ(grid, std::string(300 * 200, '#'));

    // A size whose cell count does not fit the index type is refused before anything is touched.
    std::string small = "ab";
    // 70000 x 70000 is 4,900,000,000, beyond the 2,147,483,647 of a signed 32-bit index, while the
    // buffer holds two characters.
    EXPECT_EQ(charGridFloodFill(small.data(), 70000, 70000, 0, 0, 'x', 0, 0), 0);
    EXPECT_EQ(small, "ab");
}

} // namespace
