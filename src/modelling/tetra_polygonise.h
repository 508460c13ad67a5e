#pragma once

// The cell method shared by the iso-surface makers: a cubic cell is cut into five tetrahedra and each
// tetrahedron that straddles the level gives one or two triangles. The maker fills the corners and
// values and supplies the vertex operation and the triangle sink as template parameters, so the edge
// loop makes no indirect call.

#include <cstdint>
#include "foundation/maths/vec.h"

struct TetraCell {
    int32_t dx[8], dy[8], dz[8]; // corner offsets of the cell in hand
    int32_t parity = 0;
    int32_t winding = 1;
    Vec3 position[8];
    float value[8];
    int32_t cache[8][8];
};

inline constexpr int32_t TETRA_CORNERS[5][4] = {{4, 1, 7, 2}, {0, 1, 4, 2}, {5, 7, 4, 1}, {3, 1, 2, 7}, {6, 2, 4, 7}};
inline constexpr int32_t TETRA_ROTATIONS[4][4] = {{0, 1, 2, 3}, {1, 2, 0, 3}, {2, 3, 0, 1}, {3, 0, 2, 1}};

// Base corner table: corner c sits at (bit 2, bit 1, bit 0) of c.
inline void tetraBaseCorners(TetraCell& cell) {
    for (int32_t c = 0; c < 8; ++c) {
        cell.dx[c] = (c >> 2) & 1;
        cell.dy[c] = (c >> 1) & 1;
        cell.dz[c] = c & 1;
    }
    cell.winding = 1;
}

// Mirrors the cube along every axis whose index is odd (two's-complement low bit: -1 is odd), so the
// face diagonals of neighbouring cells agree.
inline void tetraMirror(TetraCell& cell, int32_t i, int32_t j, int32_t k) {
    const int32_t bi = static_cast<int32_t>(static_cast<uint32_t>(i) & 1u);
    const int32_t bj = static_cast<int32_t>(static_cast<uint32_t>(j) & 1u);
    const int32_t bk = static_cast<int32_t>(static_cast<uint32_t>(k) & 1u);
    const int32_t m = 4 * bi + 2 * bj + bk;
    for (int32_t c = 0; c < 8; ++c) {
        const int32_t b = c ^ m;
        cell.dx[c] = (b >> 2) & 1;
        cell.dy[c] = (b >> 1) & 1;
        cell.dz[c] = b & 1;
    }
    cell.parity = bi ^ bj ^ bk;
}

// makeVertex(Vec3 p1, float v1, Vec3 p2, float v2) -> int32_t index (negative: none);
// emit(int32_t a, int32_t b, int32_t c) takes one triangle. Returns false when the cell is skipped.
template <class MakeVertex, class Emit>
bool tetraPolygoniseCell(TetraCell& cell, float level, MakeVertex&& makeVertex, Emit&& emit) {
    int32_t above = 0;
    for (int32_t c = 0; c < 8; ++c)
        if (cell.value[c] > level) ++above;
    if (above == 0 || above == 8) return false;
    for (auto& row : cell.cache)
        for (int32_t& e : row) e = -1;
    const float* v = cell.value;
    auto crosses = [&](int32_t p, int32_t q) {
        return (v[p] > level && v[q] < level) || (v[p] < level && v[q] > level);
    };
    auto edge = [&](int32_t p, int32_t q) {
        if (cell.cache[p][q] >= 0) return cell.cache[p][q];
        const int32_t index = makeVertex(cell.position[p], v[p], cell.position[q], v[q]);
        cell.cache[p][q] = index;
        cell.cache[q][p] = index;
        return index;
    };
    auto put = [&](int32_t a, int32_t b, int32_t c) {
        if (a >= 0 && b >= 0 && c >= 0) emit(a, b, c);
    };
    for (int32_t t = 0; t < 5; ++t) {
        for (int32_t r = 0; r < 4; ++r) {
            const int32_t a = TETRA_CORNERS[t][TETRA_ROTATIONS[r][0]];
            const int32_t b = TETRA_CORNERS[t][TETRA_ROTATIONS[r][1]];
            const int32_t c = TETRA_CORNERS[t][TETRA_ROTATIONS[r][2]];
            const int32_t d = TETRA_CORNERS[t][TETRA_ROTATIONS[r][3]];
            const bool x = crosses(a, b), y = crosses(a, c), z = crosses(a, d);
            const int32_t n = int32_t(x) + int32_t(y) + int32_t(z);
            if (n == 3) {
                const int32_t s = int32_t(v[a] < level) ^ int32_t(cell.parity == 1);
                const int32_t eb = edge(a, b), ec = edge(a, c), ed = edge(a, d);
                if (s == cell.winding) put(eb, ec, ed);
                else put(eb, ed, ec);
            } else if (n == 2 && r == 0) {
                const bool bc = crosses(b, c), cd = crosses(c, d), bd = crosses(b, d);
                int32_t e;
                int32_t q1p, q1q, q2p, q2q;
                if (bc && cd) { q1p = b; q1q = c; q2p = c; q2q = d; e = c; }
                else if (bd && cd) { q1p = c; q1q = d; q2p = d; q2q = b; e = d; }
                else if (bd && bc) { q1p = d; q1q = b; q2p = b; q2q = c; e = b; }
                else continue;
                int32_t p1, p2;
                if (y && x) { p1 = edge(a, b); p2 = edge(a, c); }
                else if (y && z) { p1 = edge(a, c); p2 = edge(a, d); }
                else { p1 = edge(a, d); p2 = edge(a, b); }
                const int32_t q1 = edge(q1p, q1q), q2 = edge(q2p, q2q);
                const int32_t s = int32_t(v[e] < level) ^ int32_t(cell.parity == 1);
                if (s == cell.winding) { put(p1, p2, q1); put(p1, q1, q2); }
                else { put(p1, q1, p2); put(p1, q2, q1); }
            }
        }
    }
    return true;
}
