#include "mesh/collision/mesh_contact.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "mesh/mesh_record.h"

namespace {

// Whether the other object's minimum lies within this object's range widened by m, on one axis.
bool minimumInside(const MeshObject* self, const MeshObject* other, int axis, float m)
{
    const float lo = self->worldBounds[2 * axis], hi = self->worldBounds[2 * axis + 1];
    const float otherLo = other->worldBounds[2 * axis];
    return otherLo > lo - m && otherLo < hi + m;
}

// The contact test of one vertex pair, exactly as every caller has always made it.
bool close(const Vec3& p, const Vec3& q, float m)
{
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    return !(distance >= m); // a distance that is not a number counts as close
}

bool finite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// What the vertices that are not finite of one mesh can pair with: a coordinate that is not a number
// makes every distance not a number; an infinity gives one (inf - inf) only against an infinity of
// the same sign on the same axis, and an infinite distance against anything else.
struct Unbounded {
    bool notANumber = false;
    bool infinity[3][2] = {};
    bool any = false;
};

Unbounded unbounded(const MeshObject* o)
{
    Unbounded u;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const Vec3& p = o->vertices[i].worldPosition;
        if (finite(p))
            continue;
        u.any = true;
        const float c[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (std::isnan(c[axis]))
                u.notANumber = true;
            else if (std::isinf(c[axis]))
                u.infinity[axis][c[axis] > 0] = true;
        }
    }
    return u;
}

// Cells twice the contact distance wide, so two close finite vertices always lie in neighbouring
// cells whatever the rounding of the division. Far cells are clamped together, which only adds pairs.
constexpr float CELL_LIMIT = float(1 << 20);

int64_t cellOf(float c, float cell)
{
    const float k = std::floor(c / cell);
    return int64_t(std::min(std::max(k, -CELL_LIMIT), CELL_LIMIT - 1)) + int64_t(1 << 20);
}

uint64_t key(int64_t x, int64_t y, int64_t z) { return uint64_t(x) << 42 | uint64_t(y) << 21 | uint64_t(z); }

// Any close pair of finite vertices, each vertex of `probe` looked up in a grid of `grid`'s.
bool finitePairsClose(const MeshObject* grid, const MeshObject* probe, float m)
{
    const float cell = 2 * m;
    std::vector<std::pair<uint64_t, int32_t>> cells;
    cells.reserve(size_t(grid->vertexCount));
    for (int32_t j = 0; j < grid->vertexCount; ++j) {
        const Vec3& q = grid->vertices[j].worldPosition;
        if (finite(q))
            cells.emplace_back(key(cellOf(q.x, cell), cellOf(q.y, cell), cellOf(q.z, cell)), j);
    }
    if (cells.empty())
        return false;
    std::sort(cells.begin(), cells.end());
    for (int32_t i = 0; i < probe->vertexCount; ++i) {
        const Vec3& p = probe->vertices[i].worldPosition;
        if (!finite(p))
            continue;
        const int64_t cx = cellOf(p.x, cell), cy = cellOf(p.y, cell), cz = cellOf(p.z, cell);
        for (int64_t x = cx - 1; x <= cx + 1; ++x)
            for (int64_t y = cy - 1; y <= cy + 1; ++y)
                for (int64_t z = cz - 1; z <= cz + 1; ++z) {
                    const uint64_t k = key(x, y, z);
                    auto at = std::lower_bound(cells.begin(), cells.end(), std::pair<uint64_t, int32_t>(k, -1));
                    for (; at != cells.end() && at->first == k; ++at)
                        if (close(p, grid->vertices[at->second].worldPosition, m))
                            return true;
                }
    }
    return false;
}

} // namespace

bool meshTouchesMesh(const MeshObject* a, const MeshObject* b)
{
    const float m = MESH_CONTACT_DISTANCE;
    bool any = false;
    for (int axis = 0; axis < 3 && !any; ++axis)
        any = minimumInside(a, b, axis, m);
    for (int axis = 0; axis < 3 && !any; ++axis)
        any = minimumInside(b, a, axis, m);
    if (!any || a->vertexCount <= 0 || b->vertexCount <= 0)
        return false;
    // Small meshes: every pair, cheaper than a grid.
    if (int64_t(a->vertexCount) * b->vertexCount <= 4096) {
        for (int32_t i = 0; i < a->vertexCount; ++i)
            for (int32_t j = 0; j < b->vertexCount; ++j)
                if (close(a->vertices[i].worldPosition, b->vertices[j].worldPosition, m))
                    return true;
        return false;
    }
    const Unbounded ua = unbounded(a), ub = unbounded(b);
    if (ua.notANumber || ub.notANumber)
        return true;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = 0; sign < 2; ++sign)
            if (ua.infinity[axis][sign] && ub.infinity[axis][sign])
                return true;
    return a->vertexCount <= b->vertexCount ? finitePairsClose(a, b, m) : finitePairsClose(b, a, m);
}
