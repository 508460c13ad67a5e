#pragma once

// Which vertices of a mesh lie within a tolerance of a point (squared distance below it), found
// through a sorted grid of cells the tolerance's square root wide instead of a scan of every vertex.
// Vertices with a non-finite position are never near anything.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/maths/vec.h"

struct MeshVertex;

class GenNearVertices {
public:
    // Indexes vertices[i] for every i in `which` (or every vertex when `which` is null).
    GenNearVertices(const MeshVertex* vertices, int32_t count, float tolerance,
                    const std::vector<int32_t>* which = nullptr);

    // Calls fn(index) for each indexed vertex within the tolerance of p, in no particular order.
    template <class Fn>
    void forEachNear(const Vec3& p, Fn&& fn) const
    {
        int64_t c[3];
        if (!cellOf(p, c))
            return;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const Key key{c[0] + dx, c[1] + dy, c[2] + dz, 0};
                    for (std::size_t k = lowerBound(key); k < keys_.size() && sameCell(keys_[k], key); ++k)
                        if (near(p, keys_[k].index))
                            fn(keys_[k].index);
                }
    }

private:
    struct Key {
        int64_t x, y, z;
        int32_t index;
    };
    bool cellOf(const Vec3& p, int64_t out[3]) const;
    std::size_t lowerBound(const Key& key) const;
    static bool sameCell(const Key& a, const Key& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    bool near(const Vec3& p, int32_t index) const;

    const MeshVertex* vertices_;
    float tolerance_;
    double inverseCell_;
    std::vector<Key> keys_;
};
