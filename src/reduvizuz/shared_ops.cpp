#include "reduvizuz/shared_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"

MeshObject* genFurStrand(float a, float b)
{
    MeshObject* mesh = new MeshObject;
    meshAllocArrays(mesh, 16, 12);
    std::strcpy(mesh->name, "OBJ");
    const float g = tolCoarse();
    // Pairs of vertices (left, right) along the strand: height and depth of each row.
    const float rise[4] = {0.0f, b, b, b}, depth[4] = {0.0f, a, 2.0f * a, 3.0f * a};
    const float row[4] = {0.0f, 0.333f, 0.666f, 1.0f};
    for (int layer = 0; layer < 2; ++layer)
        for (int r = 0; r < 4; ++r)
            for (int side = 0; side < 2; ++side) {
                MeshVertex& v = mesh->vertices[8 * layer + 2 * r + side];
                vec3Set(v.position, side == 0 ? -a : a, rise[r] + (layer == 1 ? g : 0.0f), depth[r]);
                vec2Set(v.uv, side == 0 ? 0.0f : 1.0f, row[r]);
            }
    meshSetQuadFaces(mesh, 0, 0, 1, 3, 2);
    meshSetQuadFaces(mesh, 2, 2, 3, 5, 4);
    meshSetQuadFaces(mesh, 4, 4, 5, 7, 6);
    meshSetQuadFaces(mesh, 6, 10, 11, 9, 8);
    meshSetQuadFaces(mesh, 8, 12, 13, 11, 10);
    meshSetQuadFaces(mesh, 10, 14, 15, 13, 12);
    for (int32_t i = 0; i < 12; ++i)
        mesh->faces[i].tag = 0;
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
    return mesh;
}

namespace {

float distance(const Vec3& p, const Vec3& q)
{
    return vec3Length(Vec3{p.x - q.x, p.y - q.y, p.z - q.z});
}

} // namespace

int32_t genPickFractureFace(const MeshObject* mesh, float x, float y, float z, float s)
{
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerDeg(m, x, y, z);
    const float* r = m.m;
    int32_t best = 0;
    float longest = 0.0f;
    for (int32_t j = 0; j < mesh->faceCount; ++j) {
        const MeshFace& f = mesh->faces[j];
        const int32_t c[3] = {f.v0, f.v1, f.v2};
        bool valid = true;
        for (int32_t k : c)
            valid = valid && k >= 0 && k < mesh->vertexCount;
        if (!valid)
            continue;
        const Vec3 &p0 = mesh->vertices[c[0]].position, &p1 = mesh->vertices[c[1]].position,
                   &p2 = mesh->vertices[c[2]].position;
        const Vec3 centre{(p0.x + p1.x + p2.x) / 3.0f, (p0.y + p1.y + p2.y) / 3.0f, (p0.z + p1.z + p2.z) / 3.0f};
        // The centre as a row vector times the matrix, then scaled by -s.
        Vec3 t{(centre.x * r[0] + centre.y * r[4] + centre.z * r[8] + r[12]) * -s,
               (centre.x * r[1] + centre.y * r[5] + centre.z * r[9] + r[13]) * -s,
               (centre.x * r[2] + centre.y * r[6] + centre.z * r[10] + r[14]) * -s};
        if (vec3LengthSq(t) > 0.0f)
            vec3Normalize(t);
        const float shortest = std::min({distance(p0, p1), distance(p1, p2), distance(p2, p0)});
        if (std::fabs(vec3Dot(t, f.normal)) < 0.9f && shortest > longest) {
            longest = shortest;
            best = j;
        }
    }
    return best;
}

GenEdgeEntry* genEdgeList = nullptr;
int32_t genEdgeCount = 0;
int32_t genEdgeCapacity = 0;

void genEdgeListReset(int32_t capacity)
{
    genEdgeListFree();
    genEdgeCapacity = std::max(0, capacity);
    genEdgeList = genEdgeCapacity > 0 ? new GenEdgeEntry[size_t(genEdgeCapacity)]() : nullptr;
}

void genEdgeListFree()
{
    delete[] genEdgeList;
    genEdgeList = nullptr;
    genEdgeCount = 0;
    genEdgeCapacity = 0;
}

void genEdgeListAddUnique(int32_t a, int32_t b)
{
    const int32_t key = int32_t(uint32_t(a) + uint32_t(b));
    for (int32_t i = 0; i < genEdgeCount; ++i) {
        const GenEdgeEntry& e = genEdgeList[i];
        if (e.key == key && e.b == b && e.a == a)
            return;
    }
    if (genEdgeCount >= genEdgeCapacity)
        return;
    GenEdgeEntry& e = genEdgeList[genEdgeCount++];
    e = GenEdgeEntry{};
    e.a = a;
    e.b = b;
    e.key = key;
}

namespace {

// One partition of p[first .. last] around the key of p[first] (first < last): the right index where
// the range splits into first .. right and right + 1 .. last.
int32_t partitionDescending(GenPair* p, int32_t first, int32_t last)
{
    const float x = p[first].key;
    int32_t i = first - 1, j = last + 1;
    for (;;) {
        do
            --j;
        while (j > first && p[j].key < x);
        do
            ++i;
        while (i < last && p[i].key > x);
        if (i >= j)
            break;
        std::swap(p[i], p[j]);
    }
    return std::min(j, last - 1);
}

// True when the keys of the range are pairwise different numbers: then every sort gives the one
// descending order, and a library sort reaches it faster than the partition sort on ordered data.
bool sortedWithoutTies(GenPair* p, int32_t first, int32_t last)
{
    std::vector<GenPair> copy(p + first, p + last + 1);
    for (const GenPair& e : copy)
        if (std::isnan(e.key))
            return false;
    std::sort(copy.begin(), copy.end(), [](const GenPair& l, const GenPair& r) { return l.key > r.key; });
    for (size_t i = 1; i < copy.size(); ++i)
        if (!(copy[i - 1].key > copy[i].key))
            return false;
    std::copy(copy.begin(), copy.end(), p + first);
    return true;
}

} // namespace

void genSortPairsByKey(GenPair* pairs, int32_t count, int32_t first, int32_t last)
{
    if (pairs == nullptr || first < 0 || last >= count || first >= last)
        return;
    if (sortedWithoutTies(pairs, first, last))
        return;
    // Each subrange is partitioned as the recursion would partition it; the order in which disjoint
    // subranges are handled does not change the result, so the smaller one goes first and the stack
    // stays logarithmic.
    std::vector<std::pair<int32_t, int32_t>> stack;
    stack.emplace_back(first, last);
    while (!stack.empty()) {
        auto [lo, hi] = stack.back();
        stack.pop_back();
        while (lo < hi) {
            const int32_t right = partitionDescending(pairs, lo, hi);
            if (right - lo < hi - right - 1) {
                stack.emplace_back(right + 1, hi);
                hi = right;
            } else {
                stack.emplace_back(lo, right);
                lo = right + 1;
            }
        }
    }
}
