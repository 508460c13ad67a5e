#include "mesh/refine/tessellate.h"

#include <cstring>
#include <vector>

#include "mesh/mesh_object.h"
#include "mesh/refine/edge_midpoint_map.h"
#include "mesh/refine/refine_common.h"
#include "mesh/tolerances.h"

namespace {

// Inserts the three edges of every face that splits; returns how many split.
template <class Splits>
int32_t insertSplitEdges(EdgeMidpointMap& map, const MeshObject* source, Splits splits)
{
    int32_t count = 0;
    for (int32_t i = 0; i < source->faceCount; ++i) {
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

template <class Splits>
void writeFaces(MeshObject* out, const MeshObject* source, const EdgeMidpointMap& map, Splits splits, RefineCarry carry)
{
    int32_t at = 0;
    for (int32_t i = 0; i < source->faceCount; ++i) {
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

MeshObject* tesselatePlain(const MeshObject* source, bool tagged, int32_t tag)
{
    auto splits = [&](const MeshFace& f) { return !tagged || f.tag == tag; };
    EdgeMidpointMap map(source->vertexCount);
    const int32_t splitFaces = insertSplitEdges(map, source, splits);
    MeshObject* out = allocateResult(source, map, splitFaces);
    const MeshVertex* v = source->vertices;
    for (int32_t k = 0; k < map.edgeCount; ++k) {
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
    writeFaces(out, source, map, splits, tagged ? RefineCarry::Tagged : RefineCarry::Whole);
    refineFinish(out, source, !tagged, !tagged);
    return out;
}

// Position representatives: each vertex j takes the last earlier representative closer than
// toleranceMedium, or itself. Marks end 1 on representatives, 0 on the others.
std::vector<int32_t> positionRepresentatives(MeshObject* source)
{
    const float tol = tolMedium();
    const float tolSq = tol * tol;
    MeshVertex* v = source->vertices;
    std::vector<int32_t> rep(size_t(source->vertexCount));
    for (int32_t j = 0; j < source->vertexCount; ++j) {
        v[j].mark = 1;
        rep[size_t(j)] = j;
        if (!(tol > 0.0f))
            continue; // nothing is closer than a tolerance of zero
        for (int32_t i = j - 1; i >= 0; --i) {
            if (v[i].mark != 1)
                continue;
            const float dx = v[i].position.x - v[j].position.x, dy = v[i].position.y - v[j].position.y,
                        dz = v[i].position.z - v[j].position.z;
            if (dx * dx + dy * dy + dz * dz < tolSq) {
                rep[size_t(j)] = i; // scanning down, the first match is the last in index order
                v[j].mark = 0;
                break;
            }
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
    writeFaces(out, source, map, splits, RefineCarry::Round);
    refineFinish(out, source, true, true);
    return out;
}

} // namespace

MeshObject* meshTesselate(const MeshObject* source) { return tesselatePlain(source, false, 0); }

MeshObject* meshTesselateTagged(const MeshObject* source, int32_t tag) { return tesselatePlain(source, true, tag); }

MeshObject* meshTesselateRound(MeshObject* source, float factor) { return tesselateRound(source, factor, false); }

MeshObject* meshTesselateRoundSelected(MeshObject* source, float factor)
{
    return tesselateRound(source, factor, true);
}
