#pragma once

// Points binned in cubes a little larger than the distance a match must keep, for passes that look
// for the points near each of many others: a point that close to a query lies in one of the 27
// cubes around the query's, so a lookup costs what those cubes hold, not a pass over all points.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/maths/vec.h"

// withinSq is the squared distance. Points that are not finite match nothing (their distances are not
// numbers) and are left out.
class NearPoints {
public:
    explicit NearPoints(float withinSq) : cell_(1.01 * std::sqrt(double(std::max(withinSq, 1e-30f)))) {}

    void add(const Vec3& p, int32_t index)
    {
        int64_t k[3];
        if (cellOf(p, k))
            cells_[key(k[0], k[1], k[2])].push_back(index);
    }
    // fn(index) for every point added in the cubes around p; a point may come twice when two of the
    // cubes share a key, which only a caller counting them would notice.
    template <class Fn>
    void around(const Vec3& p, Fn fn) const
    {
        int64_t k[3];
        if (!cellOf(p, k))
            return;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto it = cells_.find(key(k[0] + dx, k[1] + dy, k[2] + dz));
                    if (it != cells_.end())
                        for (int32_t index : it->second)
                            fn(index);
                }
    }

private:
    bool cellOf(const Vec3& p, int64_t k[3]) const
    {
        const float c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite(c[i]))
                return false;
            // Far out every cube is the last one: such points still meet each other.
            k[i] = int64_t(std::clamp(std::floor(double(c[i]) / cell_), -1e15, 1e15));
        }
        return true;
    }
    static uint64_t key(int64_t x, int64_t y, int64_t z)
    {
        uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= uint64_t(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return h;
    }

    double cell_;
    // A key may hold the points of two cubes whose hashes meet: every candidate is checked anyway.
    std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

