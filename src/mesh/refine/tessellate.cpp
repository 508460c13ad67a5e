#include "mesh/refine/tessellate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "mesh/mesh_hooks.h"
#include "mesh/mesh_object.h"
#include "mesh/refine/edge_midpoint_map.h"
#include "mesh/refine/refine_common.h"
#include "mesh/tolerances.h"

namespace {

// How often the passes of a stoppable split look at the stop request.
constexpr int32_t STOP_EVERY = 16384;

bool stopAt(bool stoppable, int64_t i) { return stoppable && i % STOP_EVERY == 0 && meshWorkMustStop(); }

// Inserts the three edges of every face that splits; returns how many split, -1 when stopped.
template <class Splits>
int32_t insertSplitEdges(EdgeMidpointMap& map, const MeshObject* source, Splits splits, bool stoppable = false)
{
    int32_t count = 0;
    for (int32_t i = 0; i < source->faceCount; ++i) {
        if (stopAt(stoppable, i))
            return -1;
        const MeshFace& f = source->faces[i];
        if (!splits(f))
            continue;
        ++count;
        edgeMidpointMapAdd(map, f.v0, f.v1);
        edgeMidpointMapAdd(map, f.v1, f.v2);
        edgeMidpointMapAdd(map, f.v2, f.v0);
    }
    edgeMidpointMapFinish(map);
    return count;
}

// The result with the source vertices copied and room for the midpoints and faces.
MeshObject* allocateResult(const MeshObject* source, const EdgeMidpointMap& map, int32_t splitFaces)
{
    MeshObject* out = new MeshObject;
    meshAllocArrays(out, source->vertexCount + map.edgeCount, source->faceCount + 3 * splitFaces);
    if (source->vertexCount > 0)
        std::memcpy(static_cast<void*>(out->vertices), source->vertices, sizeof(MeshVertex) * size_t(source->vertexCount));
    return out;
}

// False when stopped (the faces past that point are left as allocated).
template <class Splits>
bool tessellateWriteFaces(MeshObject* out, const MeshObject* source, const EdgeMidpointMap& map, Splits splits, RefineCarry carry,
                bool stoppable = false)
{
    int32_t at = 0;
    for (int32_t i = 0; i < source->faceCount; ++i) {
        if (stopAt(stoppable, i))
            return false;
        const MeshFace& f = source->faces[i];
        const MeshFace carried = refineCarriedFace(f, carry);
        if (splits(f)) {
            refineWriteFourWay(out->faces + at, carried, f, map, source->vertexCount);
            at += 4;
        } else {
            refineWriteFace(out->faces[at++], carried, refineSourceCorner(f, 0), refineSourceCorner(f, 1),
                            refineSourceCorner(f, 2));
        }
    }
    return true;
}

// The fields every straight midpoint shares: position, normal (normalised sum), uv, and the low
// endpoint's colour and blend indices.
MeshVertex straightMidpoint(const MeshVertex& low, const MeshVertex& high)
{
    MeshVertex m{};
    m.position = refineMean(low.position, high.position);
    m.normal = {low.normal.x + high.normal.x, low.normal.y + high.normal.y, low.normal.z + high.normal.z};
    vec3Normalize(m.normal);
    m.uv = refineMean(low.uv, high.uv);
    m.colour = low.colour;
    std::memcpy(m.blendIndices, low.blendIndices, sizeof(m.blendIndices));
    return m;
}

// Null only when stoppable and the run must stop part way.
MeshObject* tesselatePlain(const MeshObject* source, bool tagged, int32_t tag, bool stoppable)
{
    auto splits = [&](const MeshFace& f) { return !tagged || f.tag == tag; };
    EdgeMidpointMap map(source->vertexCount);
    const int32_t splitFaces = insertSplitEdges(map, source, splits, stoppable);
    if (splitFaces < 0)
        return nullptr;
    MeshObject* out = allocateResult(source, map, splitFaces);
    const auto stopped = [&](int64_t i) {
        if (!stopAt(stoppable, i))
            return false;
        meshDelete(out);
        return true;
    };
    const MeshVertex* v = source->vertices;
    for (int32_t k = 0; k < map.edgeCount; ++k) {
        if (stopped(k))
            return nullptr;
        const MeshVertex& low = v[map.lowOf[size_t(k)]];
        const MeshVertex& high = v[map.highOf[size_t(k)]];
        MeshVertex m = straightMidpoint(low, high);
        if (tagged) {
            m.position2 = m.position;
            m.aux = 1;
        } else {
            m.aux = low.aux != 0 && high.aux != 0 ? 1 : 0;
        }
        out->vertices[source->vertexCount + k] = m;
    }
    if (!tessellateWriteFaces(out, source, map, splits, tagged ? RefineCarry::Tagged : RefineCarry::Whole, stoppable)) {
        meshDelete(out);
        return nullptr;
    }
    refineFinish(out, source, !tagged, !tagged);
    return out;
}

// A cell of the representatives' grid. Coordinates far outside any mesh saturate, which keeps
// neighbouring points in neighbouring cells.
struct TessellateCell {
    int64_t x, y, z;
    bool operator==(const TessellateCell& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct TessellateCellHash {
    size_t operator()(const TessellateCell& c) const
    {
        uint64_t h = uint64_t(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= uint64_t(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};

int64_t cellCoordinate(float c, double inverse)
{
    constexpr double LIMIT = 1152921504606846976.0; // 2^60
    const double q = std::floor(double(c) * inverse);
    return int64_t(std::clamp(q, -LIMIT, LIMIT));
}

float tessellateDistanceSq(const Vec3& a, const Vec3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Position representatives: each vertex j takes the last earlier representative closer than
// toleranceMedium, or itself. Marks end 1 on representatives, 0 on the others. Representatives sit
// in a grid of cells twice the tolerance wide, so a match is always in one of the 27 cells around a
// vertex and the pass gives what comparing every pair would give.
std::vector<int32_t> positionRepresentatives(MeshObject* source)
{
    const float tol = tolMedium();
    const float tolSq = tol * tol;
    MeshVertex* v = source->vertices;
    std::vector<int32_t> rep(size_t(source->vertexCount));
    for (int32_t j = 0; j < source->vertexCount; ++j) {
        v[j].mark = 1;
        rep[size_t(j)] = j;
    }
    if (!(tol > 0.0f) || !std::isfinite(tol))
        return rep; // nothing is closer than a tolerance of zero
    const double inverse = 1.0 / (2.0 * double(tol));
    std::unordered_map<TessellateCell, std::vector<int32_t>, TessellateCellHash> grid;
    for (int32_t j = 0; j < source->vertexCount; ++j) {
        const Vec3 p = v[j].position;
        // A coordinate that is not finite is at no finite distance from anything.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            continue;
        const TessellateCell c = {cellCoordinate(p.x, inverse), cellCoordinate(p.y, inverse), cellCoordinate(p.z, inverse)};
        int32_t best = -1;
        for (int64_t dz = -1; dz <= 1; ++dz)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dx = -1; dx <= 1; ++dx) {
                    const auto it = grid.find({c.x + dx, c.y + dy, c.z + dz});
                    if (it == grid.end())
                        continue;
                    // Each list ascends: the first match from the back is that cell's last.
                    const std::vector<int32_t>& list = it->second;
                    for (auto i = list.rbegin(); i != list.rend() && *i > best; ++i)
                        if (tessellateDistanceSq(v[*i].position, p) < tolSq) {
                            best = *i;
                            break;
                        }
                }
        if (best >= 0) {
            rep[size_t(j)] = best;
            v[j].mark = 0;
        } else {
            grid[c].push_back(j);
        }
    }
    return rep;
}

MeshObject* tesselateRound(MeshObject* source, float factor, bool selected)
{
    std::vector<int32_t> rep;
    if (selected) {
        rep.resize(size_t(source->vertexCount));
        for (int32_t j = 0; j < source->vertexCount; ++j) {
            rep[size_t(j)] = j;
            source->vertices[j].mark = 1;
        }
    } else {
        rep = positionRepresentatives(source);
    }
    auto splits = [&](const MeshFace& f) { return !selected || f.tag != 0; };
    EdgeMidpointMap map(source->vertexCount);
    const int32_t splitFaces = insertSplitEdges(map, source, splits);
    MeshObject* out = allocateResult(source, map, splitFaces);
    const int32_t nv = source->vertexCount, total = nv + map.edgeCount;
    out->morphKeyCount = source->morphKeyCount;
    for (int32_t key = 0; key < source->morphKeyCount; ++key) {
        out->morphKeys[key] = new MorphKeyEntry[size_t(total)]();
        std::memcpy(out->morphKeys[key], source->morphKeys[key], sizeof(MorphKeyEntry) * size_t(nv));
    }
    const MeshVertex* v = source->vertices;
    for (int32_t k = 0; k < map.edgeCount; ++k) {
        const int32_t lo = map.lowOf[size_t(k)], hi = map.highOf[size_t(k)];
        const int32_t rlo = rep[size_t(lo)], rhi = rep[size_t(hi)];
        // Border edges of a selection stay straight.
        const float length = selected && map.sharedOf[size_t(k)] == 0 ? 0.0f : refineDistance(v[lo].position, v[hi].position);
        const float shift = length * factor;
        auto displaced = [shift](const Vec3& a, const Vec3& b, const Vec3& n) {
            const Vec3 mean = refineMean(a, b);
            return Vec3{mean.x - shift * n.x, mean.y - shift * n.y, mean.z - shift * n.z};
        };
        MeshVertex& m = out->vertices[nv + k];
        m.normal = refineMean(v[rlo].normal, v[rhi].normal);
        m.position = displaced(v[lo].position, v[hi].position, m.normal);
        m.uv = refineMean(v[lo].uv, v[hi].uv);
        m.colour = v[lo].colour;
        std::memcpy(m.blendIndices, v[lo].blendIndices, sizeof(m.blendIndices));
        m.mark = v[lo].mark;
        for (int32_t key = 0; key < source->morphKeyCount; ++key) {
            const MorphKeyEntry* e = source->morphKeys[key];
            MorphKeyEntry& me = out->morphKeys[key][nv + k];
            me.normal = refineMean(e[rlo].normal, e[rhi].normal);
            me.position = displaced(e[lo].position, e[hi].position, me.normal);
        }
    }
    tessellateWriteFaces(out, source, map, splits, RefineCarry::Round);
    refineFinish(out, source, true, true);
    return out;
}

} // namespace

MeshObject* meshTesselate(const MeshObject* source) { return tesselatePlain(source, false, 0, false); }

MeshObject* meshTesselateTagged(const MeshObject* source, int32_t tag) { return tesselatePlain(source, true, tag, false); }

MeshObject* meshTesselateOrStop(const MeshObject* source) { return tesselatePlain(source, false, 0, true); }

MeshObject* meshTesselateTaggedOrStop(const MeshObject* source, int32_t tag)
{
    return tesselatePlain(source, true, tag, true);
}

MeshObject* meshTesselateRound(MeshObject* source, float factor) { return tesselateRound(source, factor, false); }

MeshObject* meshTesselateRoundSelected(MeshObject* source, float factor)
{
    return tesselateRound(source, factor, true);
}
