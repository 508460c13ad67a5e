/*
 * Fills a connected region of a character grid breadth first, using a growing queue of cell
 * indices instead of recursion. Each filled cell is written both to the grid and to a blank
 * result, which can replace the grid at the end and is what gets counted.
 */
#include "foundation/char_grid_fill.h"

#include <cstring>
#include <vector>

int32_t charGridFloodFill(char* grid, int32_t w, int32_t h, int32_t x, int32_t y, char c, int32_t mask,
                          int32_t diagonal)
{
    if (grid == nullptr || w <= 0 || h <= 0 || x < 0 || x >= w || y < 0 || y >= h)
        return 0;
    const int64_t cells = static_cast<int64_t>(w) * h;
    // Cell indices are kept as int32_t, so the cell count must fit one.
    if (cells > INT32_MAX)
        return 0;
    const size_t size = static_cast<size_t>(cells);

    const char target = grid[x + static_cast<size_t>(w) * y];
    std::vector<unsigned char> visited(size, 0);
    std::vector<char> result(size, ' ');
    // Every cell is queued at most once, so a flat array with a read index is the whole queue.
    std::vector<int32_t> queue;
    queue.reserve(64);
    const int32_t start = x + w * y;
    visited[start] = 1;
    queue.push_back(start);

    static const int32_t stepX[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
    static const int32_t stepY[8] = {0, 0, -1, 1, -1, -1, 1, 1};
    const int neighbours = diagonal ? 8 : 4;

    for (size_t head = 0; head < queue.size(); ++head) {
        const int32_t cell = queue[head];
        grid[cell] = c;
        result[cell] = c;
        const int32_t cx = cell % w;
        const int32_t cy = cell / w;
        for (int k = 0; k < neighbours; ++k) {
            const int32_t nx = cx + stepX[k];
            const int32_t ny = cy + stepY[k];
            // Without the column test, a step right from the last column would land in the next
            // row.
            if (nx < 0 || nx >= w || ny < 0 || ny >= h)
                continue;
            const int32_t next = nx + w * ny;
            // The visited mark is what ends the fill when c equals target, since filled cells then
            // still match.
            if (visited[next] || grid[next] != target)
                continue;
            visited[next] = 1;
            queue.push_back(next);
        }
    }

    if (mask)
        std::memcpy(grid, result.data(), size);
    int32_t matches = 0;
    // If c is a space, the blank cells match too: a 4 x 3 grid returns 12.
    for (char byte : result)
        matches += byte == c;
    return matches;
}
