/*
 * Sorts vertices by grid cell so that a range query needs a binary search per cell and not a full
 * scan. The constructor builds the sorted keys; a query then looks up its own cell and the ones
 * around it and settles each candidate by its exact distance. The vertex array is only pointed to,
 * so it must outlive this object, with positions unchanged.
 */
#include "reduvizuz/near_vertices.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_record.h"

namespace {

bool keyLess(int64_t ax, int64_t ay, int64_t az, int64_t bx, int64_t by, int64_t bz)
{
    if (ax != bx)
        return ax < bx;
    if (ay != by)
        return ay < by;
    return az < bz;
}

} // namespace

GenNearVertices::GenNearVertices(const MeshVertex* vertices, int32_t count, float tolerance,
                                 const std::vector<int32_t>* which)
    : vertices_(vertices), tolerance_(tolerance)
{
    // Cells as wide as the distance limit, so a near vertex lies in the point's cell or one beside it.
    const double width = tolerance > 0.0f ? std::sqrt(double(tolerance)) : 0.0;
    // A tolerance of 0.25 gives cells 0.5 wide and an inverse of 2, so x = 1.3 falls in cell 2. An
    // inverse of 0 puts all finite points in cell 0, and the distance test alone decides.
    inverseCell_ = width > 0.0 && std::isfinite(width) ? 1.0 / width : 0.0;
    auto add = [&](int32_t i) {
        int64_t c[3];
        if (i >= 0 && i < count && cellOf(vertices[i].position, c))
            keys_.push_back(Key{c[0], c[1], c[2], i});
    };
    if (which != nullptr)
        for (const int32_t i : *which)
            add(i);
    else
        for (int32_t i = 0; i < count; ++i)
            add(i);
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        return keyLess(a.x, a.y, a.z, b.x, b.y, b.z) || (GenNearVertices::sameCell(a, b) && a.index < b.index);
    });
}

bool GenNearVertices::cellOf(const Vec3& p, int64_t out[3]) const
{
    // Far coordinates share the outermost cells; distances still decide.
    constexpr double LIMIT = 1099511627776.0; // 2^40
    const float c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(c[k]))
            return false;
        const double cell = std::floor(double(c[k]) * inverseCell_);
        // Clamped while still a double, because converting an out-of-range value to int64_t is
        // undefined.
        out[k] = int64_t(std::clamp(cell, -LIMIT, LIMIT));
    }
    return true;
}

std::size_t GenNearVertices::lowerBound(const Key& key) const
{
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key, [](const Key& a, const Key& b) {
        return keyLess(a.x, a.y, a.z, b.x, b.y, b.z);
    });
    return std::size_t(it - keys_.begin());
}

bool GenNearVertices::near(const Vec3& p, int32_t index) const
{
    const Vec3& q = vertices_[index].position;
    const float x = q.x - p.x, y = q.y - p.y, z = q.z - p.z;
    // Strictly less: a tolerance of 0 matches nothing, not even a vertex exactly at p.
    return x * x + y * y + z * z < tolerance_;
}
