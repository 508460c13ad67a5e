/*
 * Computes face and vertex normals for a mesh's current pose, its morph keys or single tags. The
 * vertex passes zero the normals, add each face's normal to the vertices it reaches, then
 * normalise the sums. Averaging reaches a face's own corners by index; smoothing also reaches
 * other vertices at the same place, found by a full scan, an index window or a grid. The vertices'
 * mark, aux and aux2 are scratch: aux switches a vertex into smoothing, and aux2 holds a cell key
 * that must first be computed from the current positions.
 */
#include "mesh/mesh_normals.h"

#include <cmath>
#include <memory>
#include <unordered_set>

#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/spatial_sort.h"

namespace {

Vec3 meshNormalsSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
void addTo(Vec3& a, const Vec3& b)
{
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
}

// Multiplies by the reciprocal length; a zero (or non-finite) length leaves the vector as it is.
void normaliseVertexNormal(Vec3& n)
{
    const float length = std::sqrt(vec3LengthSq(n));
    if (length > 0.0f && std::isfinite(length)) {
        const float r = 1.0f / length;
        n.x *= r;
        n.y *= r;
        n.z *= r;
    }
}

void normaliseAll(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        normaliseVertexNormal(mesh->vertices[i].normal);
}

// Crosses the edge to c with the edge to b; robustNormal keeps to this order so that both give the
// same side.
Vec3 plainNormal(const Vec3& a, const Vec3& b, const Vec3& c)
{
    Vec3 n;
    vec3Cross(n, meshNormalsSub(c, a), meshNormalsSub(b, a));
    vec3Normalize(n);
    return n;
}

// The robust unit normal; false when no corner has two long, non-parallel edges.
bool robustNormal(const Vec3& a, const Vec3& b, const Vec3& c, Vec3& out)
{
    const float tol = tolFine();
    // Each row is a corner and the ends of its two edges, tried in turn. A needle with almost no
    // angle at a has nearly parallel edges there, but they can stand nearly square at b.
    const Vec3 corners[3][3] = {{a, b, c}, {b, a, c}, {c, b, a}};
    for (int k = 0; k < 3; ++k) {
        const Vec3& p = corners[k][0];
        Vec3 e1 = meshNormalsSub(corners[k][1], p);
        Vec3 e2 = meshNormalsSub(corners[k][2], p);
        const float l1 = vec3Length(e1);
        const float l2 = vec3Length(e2);
        if (!(l1 > tol) || !(l2 > tol))
            continue;
        e1 = {e1.x / l1, e1.y / l1, e1.z / l1};
        e2 = {e2.x / l2, e2.y / l2, e2.z / l2};
        // The edges have unit length here, so this is the cosine of their angle; near 1 or -1 the
        // cross product has no reliable direction.
        if (!(std::fabs(vec3Dot(e1, e2)) < 1.0f - tol))
            continue;
        // The operands swap to keep the side. For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0), row
        // 0 crosses (0, 1, 0) with (1, 0, 0), and row 1 crosses a to the left of b with c up and
        // left of it; both results point the same way along z.
        if (k == 0)
            vec3Cross(out, e2, e1);
        else
            vec3Cross(out, e1, e2);
        vec3Normalize(out);
        return true;
    }
    out = {0.0f, 0.0f, 0.0f};
    return false;
}

// Adds the unit normal, so a face weighs the same whatever its size. A face that robustNormal
// rejects gets a zero normal and adds nothing. The caller zeroes the sums before and normalises
// them after.
bool accumulate(MeshFace& face, MeshObject* mesh, bool markedOnly)
{
    MeshVertex* v = mesh->vertices;
    Vec3 n;
    const bool ok = robustNormal(v[face.v0].position, v[face.v1].position, v[face.v2].position, n);
    face.normal = n;
    if (!ok)
        return false;
    for (int32_t i : {face.v0, face.v1, face.v2})
        if (!markedOnly || v[i].mark == 0)
            addTo(v[i].normal, n);
    return true;
}

// A float cell coordinate as an integer in [0, limit]; NaN and negatives give 0.
int32_t clampCell(float f, int32_t limit)
{
    // Clamps before converting, because turning a float outside the integer's range into an
    // int32_t is undefined.
    if (!(f >= 0.0f))
        return 0;
    if (f >= float(limit))
        return limit;
    return int32_t(f);
}

// The key is a cheap first filter, so vertices with different keys never match, however close. tol
// is held against the squared distance: a tol of 0.0001 would accept distances below 0.01.
bool sharesPosition(const MeshVertex& a, const MeshVertex& b, float tol)
{
    if (a.aux2 != b.aux2)
        return false;
    const Vec3 d = meshNormalsSub(a.position, b.position);
    return vec3LengthSq(d) < tol;
}

// Adds n once to candidate j when it participates and lies at one of the face's corners.
inline void spreadTo(MeshObject* mesh, const MeshFace& face, int32_t j, const Vec3& n, float tol)
{
    MeshVertex& w = mesh->vertices[j];
    if (w.aux == 0)
        return;
    const MeshVertex* v = mesh->vertices;
    if (sharesPosition(w, v[face.v0], tol) || sharesPosition(w, v[face.v1], tol) || sharesPosition(w, v[face.v2], tol)) {
        addTo(w.normal, n);
        // Counts the faces added, so mark changes during spreading; that is why aux and not mark
        // selects the vertices taking part.
        w.mark += 1;
    }
}

Vec3 storePlainNormal(MeshFace& face, MeshObject* mesh)
{
    const MeshVertex* v = mesh->vertices;
    face.normal = plainNormal(v[face.v0].position, v[face.v1].position, v[face.v2].position);
    return face.normal;
}

// Gives the candidates from begin up to, but not including, end. In a mesh of 100 vertices,
// corners 40, 42 and 50 with a window of 8 give 32 to 57. A negative window means all vertices.
void windowOf(const MeshFace& face, const MeshObject* mesh, int32_t& begin, int32_t& end)
{
    const int32_t w = mesh->normalSearchWindow;
    begin = 0;
    end = mesh->vertexCount;
    if (w < 0)
        return;
    const int64_t lo = std::min(face.v0, std::min(face.v1, face.v2));
    const int64_t hi = std::max(face.v0, std::max(face.v1, face.v2));
    begin = int32_t(std::max<int64_t>(0, lo - w));
    end = int32_t(std::min<int64_t>(mesh->vertexCount, hi + w));
}

struct MeshNormalsBox {
    Vec3 lo, hi;
};

// Starts inside out, so a mesh without vertices returns lo above hi. NaN coordinates are passed
// over, since std::min and std::max then keep their first argument.
MeshNormalsBox vertexBox(const MeshObject* mesh, float start)
{
    MeshNormalsBox b{{start, start, start}, {-start, -start, -start}};
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        b.lo.x = std::min(b.lo.x, p.x);
        b.lo.y = std::min(b.lo.y, p.y);
        b.lo.z = std::min(b.lo.z, p.z);
        b.hi.x = std::max(b.hi.x, p.x);
        b.hi.y = std::max(b.hi.y, p.y);
        b.hi.z = std::max(b.hi.z, p.z);
    }
    return b;
}

// Runs pass on every morph key's positions and stores the vertex normals into the key.
template <class Pass>
void forEachMorphKey(MeshObject* mesh, Pass pass)
{
    // The vertices are the working space: each key's positions replace the current ones, and after
    // the loop they still hold the last key's positions and normals. A key needs an entry for each
    // vertex.
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k) {
        MorphKeyEntry* key = mesh->morphKeys[k];
        for (int32_t i = 0; i < mesh->vertexCount; ++i)
            mesh->vertices[i].position = key[i].position;
        pass(mesh);
        for (int32_t i = 0; i < mesh->vertexCount; ++i)
            key[i].normal = mesh->vertices[i].normal;
    }
}

// Distinct face tags in order of first appearance.
std::vector<int32_t> distinctTags(const MeshObject* mesh)
{
    std::vector<int32_t> tags;
    std::unordered_set<int32_t> seen;
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        if (seen.insert(mesh->faces[i].tag).second)
            tags.push_back(mesh->faces[i].tag);
    return tags;
}

// f gets the unrounded cell coordinates, c the clamped integers. With 5 cells over an extent of
// 10, an offset of 6 gives 4 * 6 / 10 = 2.4, so cell 2. With nx = 4 and ny = 3, c = (2, 1, 1) has
// the index 2 + 4 * (1 + 3 * 1) = 18.
int32_t gridCellIndex(const NormalGrid& g, const Vec3& p, float f[3], int32_t c[3])
{
    const int32_t n[3] = {g.nx, g.ny, g.nz};
    const float pv[3] = {p.x - g.minimum.x, p.y - g.minimum.y, p.z - g.minimum.z};
    const float ev[3] = {g.extent.x, g.extent.y, g.extent.z};
    for (int a = 0; a < 3; ++a) {
        f[a] = ev[a] > 0.0f ? float(n[a] - 1) * pv[a] / ev[a] : 0.0f;
        if (!std::isfinite(f[a]))
            f[a] = 0.0f;
        c[a] = clampCell(f[a], n[a] - 1);
    }
    return c[0] + g.nx * (c[1] + g.ny * c[2]);
}

// Links a node to the end of the cell's list. The lists point straight into nodes, so its room
// must be reserved beforehand; growth would leave the pointers dangling.
void gridAppend(NormalGrid& g, int32_t cell, int32_t vertex)
{
    g.nodes.push_back(NormalGridNode{vertex, nullptr, g.cells[cell].last});
    NormalGridNode* node = &g.nodes.back();
    NormalGridCell& c = g.cells[cell];
    if (c.last != nullptr)
        c.last->next = node;
    else
        c.first = node;
    c.last = node;
    ++c.count;
}

// The cell keys of a face's corners, to skip candidates by one integer test.
struct CornerKeys {
    uint32_t k0, k1, k2;
    CornerKeys(const MeshFace& face, const MeshObject* mesh)
        : k0(mesh->vertices[face.v0].aux2), k1(mesh->vertices[face.v1].aux2), k2(mesh->vertices[face.v2].aux2)
    {
    }
    bool matches(uint32_t key) const { return key == k0 || key == k1 || key == k2; }
};

// A vertex's key where it takes part in smoothing, else a value no key takes: the hot loops of the
// window and grid searches then read four bytes per candidate instead of the whole vertex.
constexpr uint32_t NOT_SMOOTHED = 0xFFFFFFFFu;

// A snapshot, so aux and aux2 must be final before it is taken. The largest key, with 1024 on each
// axis, is 1074791424, well below NOT_SMOOTHED.
std::vector<uint32_t> smoothingKeys(const MeshObject* mesh)
{
    std::vector<uint32_t> keys(size_t(mesh->vertexCount));
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        keys[size_t(i)] = mesh->vertices[i].aux != 0 ? mesh->vertices[i].aux2 : NOT_SMOOTHED;
    return keys;
}

// The keys only save time: a candidate that passes them still gets the full test in spreadTo.
void spreadInWindow(MeshFace& face, MeshObject* mesh, const uint32_t* keys)
{
    const Vec3 n = storePlainNormal(face, mesh);
    const float tol = tolFine();
    int32_t begin, end;
    windowOf(face, mesh, begin, end);
    if (keys == nullptr) {
        for (int32_t j = begin; j < end; ++j)
            spreadTo(mesh, face, j, n, tol);
        return;
    }
    const CornerKeys corner(face, mesh);
    for (int32_t j = begin; j < end; ++j)
        if (corner.matches(keys[j]))
            spreadTo(mesh, face, j, n, tol);
}

// Looks only in the grid cells around the face, and there only at vertices inside the index
// window. The search number, visited table and cell cursors live in the shared grid, so faces must
// be handled one at a time.
void spreadInGrid(MeshFace& face, MeshObject* mesh, const uint32_t* keys)
{
    NormalGrid* g = mesh->normalGrid;
    if (g == nullptr) {
        spreadInWindow(face, mesh, keys);
        return;
    }
    const Vec3 n = storePlainNormal(face, mesh);
    const float tol = tolFine();
    int32_t begin, end;
    windowOf(face, mesh, begin, end);
    const MeshVertex* v = mesh->vertices;
    const Vec3& a = v[face.v0].position;
    const Vec3& b = v[face.v1].position;
    const Vec3& c = v[face.v2].position;
    const Vec3 centroid = {(a.x + b.x + c.x) * 0.33333334f, (a.y + b.y + c.y) * 0.33333334f,
                           (a.z + b.z + c.z) * 0.33333334f};
    // The centroid's cell and each corner's own cell, so a corner far from the centroid is found.
    const Vec3* points[4] = {&centroid, &a, &b, &c};
    int32_t cells[4];
    // A new number per face makes older visited entries stale without clearing the table. The
    // first is 1, as the table starts at 0.
    const int32_t search = ++g->search;
    const CornerKeys corner(face, mesh);
    for (int k = 0; k < 4; ++k) {
        float f[3];
        int32_t ci[3];
        cells[k] = gridCellIndex(*g, *points[k], f, ci);
        bool seen = false;
        for (int m = 0; m < k; ++m)
            seen = seen || cells[m] == cells[k];
        if (seen)
            continue;
        NormalGridCell& cell = g->cells[cells[k]];
        for (cell.cursor = cell.first; cell.cursor != nullptr; cell.cursor = cell.cursor->next) {
            const int32_t j = cell.cursor->vertex;
            // A vertex near a cell border is listed in more than one cell; without the visited
            // test it could receive this normal twice.
            if (j < begin || j >= end || g->visited[size_t(j)] == search)
                continue;
            g->visited[size_t(j)] = search;
            if (keys == nullptr || corner.matches(keys[j]))
                spreadTo(mesh, face, j, n, tol);
        }
    }
}

} // namespace

bool faceAccumulateNormal(MeshFace& face, MeshObject* mesh) { return accumulate(face, mesh, false); }
bool faceAccumulateNormalMarked(MeshFace& face, MeshObject* mesh) { return accumulate(face, mesh, true); }

// Returns true even for a face without area, unlike faceAccumulateNormal.
bool faceComputeNormal(MeshFace& face, MeshObject* mesh)
{
    storePlainNormal(face, mesh);
    return true;
}

bool faceComputeWorldNormal(MeshFace& face, MeshObject* mesh)
{
    const MeshVertex* v = mesh->vertices;
    face.worldNormal = plainNormal(v[face.v0].worldPosition, v[face.v1].worldPosition, v[face.v2].worldPosition);
    return true;
}

// Cuts the mesh's box into 1024 steps per axis and packs a vertex's three steps into aux2. With an
// extent of 2, a vertex 0.5 above the minimum lands in step 256. Moved vertices need new keys.
void meshComputeCellKeys(MeshObject* mesh)
{
    const MeshNormalsBox b = vertexBox(mesh, 10000000.0f);
    const float lo[3] = {b.lo.x, b.lo.y, b.lo.z};
    const float extent[3] = {b.hi.x - b.lo.x, b.hi.y - b.lo.y, b.hi.z - b.lo.z};
    float scale[3];
    for (int a = 0; a < 3; ++a)
        scale[a] = extent[a] > 0.0f && std::isfinite(extent[a]) ? 1024.0f / extent[a] : 0.0f;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        const float p[3] = {v.position.x, v.position.y, v.position.z};
        uint32_t c[3];
        for (int a = 0; a < 3; ++a)
            c[a] = uint32_t(clampCell(scale[a] * (p[a] - lo[a]), 1024));
        // Steps run from 0 to 1024, so two cells can share a key: (1024, 0, 0) and (0, 1, 0) both
        // give 1024. The distance test in sharesPosition tells such vertices apart.
        v.aux2 = (c[2] * 1024u + c[1]) * 1024u + c[0];
    }
}

void faceSpreadNormalByPosition(MeshFace& face, MeshObject* mesh)
{
    const Vec3 n = storePlainNormal(face, mesh);
    const float tol = tolFine();
    for (int32_t j = 0; j < mesh->vertexCount; ++j)
        spreadTo(mesh, face, j, n, tol);
}

void faceSpreadNormalInWindow(MeshFace& face, MeshObject* mesh) { spreadInWindow(face, mesh, nullptr); }

void faceSpreadNormalInGrid(MeshFace& face, MeshObject* mesh) { spreadInGrid(face, mesh, nullptr); }

// Sizes the cells by the mean edge length: a box diagonal of 100 and a mean edge of 2 give 100 / 2
// * 0.25 = 12.5, so 12 cells on the longest axis and 6 on one half as long. The caller must empty
// the cells first; only nodes, visited and search are reset here.
void meshBuildNormalGrid(NormalGrid* grid, MeshObject* mesh)
{
    NormalGrid& g = *grid;
    const MeshNormalsBox b = vertexBox(mesh, 100000.0f);
    const float pad = tolCoarse();
    g.minimum = {b.lo.x - pad, b.lo.y - pad, b.lo.z - pad};
    g.maximum = {b.hi.x + pad, b.hi.y + pad, b.hi.z + pad};
    g.extent = meshNormalsSub(g.maximum, g.minimum);

    double edgeSum = 0.0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const Vec3& pa = mesh->vertices[f.v0].position;
        edgeSum += vec3Length(meshNormalsSub(mesh->vertices[f.v1].position, pa));
        edgeSum += vec3Length(meshNormalsSub(mesh->vertices[f.v2].position, pa));
    }
    const float meanEdge = mesh->faceCount > 0 ? float(edgeSum / (2.0 * mesh->faceCount)) : 0.0f;
    const float wf = vec3Length(g.extent) / meanEdge * 0.25f;
    // A zero or non-finite mean edge length still gives 1..64 cells.
    const int32_t w = wf >= 64.0f ? 64 : (wf >= 1.0f ? int32_t(wf) : 1);

    const float e[3] = {g.extent.x, g.extent.y, g.extent.z};
    int longest = 0;
    for (int a = 1; a < 3; ++a)
        if (e[a] > e[longest])
            longest = a;
    int32_t n[3];
    for (int a = 0; a < 3; ++a) {
        if (a == longest) {
            n[a] = w;
            continue;
        }
        const float cells = e[longest] > 0.0f ? e[a] * float(w) / e[longest] : 1.0f;
        n[a] = std::max(1, clampCell(cells, NORMAL_GRID_MAX));
    }
    g.nx = n[0];
    g.ny = n[1];
    g.nz = n[2];

    g.nodes.clear();
    g.nodes.reserve(size_t(mesh->vertexCount) * 7); // a vertex and at most six neighbour cells
    g.visited.assign(size_t(mesh->vertexCount), 0);
    g.search = 0;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        float f[3];
        int32_t c[3];
        const int32_t own = gridCellIndex(g, mesh->vertices[i].position, f, c);
        gridAppend(g, own, i);
        const int32_t stride[3] = {1, g.nx, g.nx * g.ny};
        // A vertex close to a cell border is also listed in the cell across it, so that a corner
        // just over the border still finds it: f = 2.97 puts the vertex in cells 2 and 3 of that
        // axis.
        for (int a = 0; a < 3; ++a)
            if (f[a] - float(c[a]) < 0.05f && c[a] > 0)
                gridAppend(g, own - stride[a], i);
        for (int a = 0; a < 3; ++a)
            if (f[a] - float(c[a]) > 0.95f && c[a] < n[a] - 1)
                gridAppend(g, own + stride[a], i);
    }
}

// Sums by index, so vertices that share a place but not an index keep separate normals and the
// edge there stays hard.
void meshAverageNormalsPose(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        v.mark = 0;
        v.normal = {0.0f, 0.0f, 0.0f};
        v.aux = 1;
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        faceAccumulateNormal(mesh->faces[i], mesh);
    normaliseAll(mesh);
}

void meshSmoothNormalsPose(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        mesh->vertices[i].mark = 0;
        mesh->vertices[i].normal = {0.0f, 0.0f, 0.0f};
    }
    // Needed on each call, since sharesPosition compares these keys and each morph key brings
    // other positions.
    meshComputeCellKeys(mesh);
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].aux = 1;
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        faceSpreadNormalByPosition(mesh->faces[i], mesh);
    normaliseAll(mesh);
}

void meshSmoothNormals(MeshObject* mesh)
{
    forEachMorphKey(mesh, meshSmoothNormalsPose);
    meshSmoothNormalsPose(mesh);
}

// Tag -1 averages over the whole mesh; another tag recomputes only the vertices its faces use and
// leaves the other base normals alone. Tag -2 also switches the morph keys to smoothing by
// position, but in the base pose it is matched against face tags like the rest. With morph keys,
// the world positions and normals are overwritten.
void meshCalculateNormals(MeshObject* mesh, int32_t tag)
{
    if (mesh->faceCount <= 0)
        return;
    MeshVertex* v = mesh->vertices;
    if (mesh->morphKeyCount > 0) {
        // The base pose waits in the world slots while the keys take the positions.
        for (int32_t i = 0; i < mesh->vertexCount; ++i) {
            v[i].worldPosition = v[i].position;
            v[i].worldNormal = v[i].normal;
        }
        forEachMorphKey(mesh, tag == -2 ? meshSmoothNormalsPose : meshAverageNormalsPose);
        for (int32_t i = 0; i < mesh->vertexCount; ++i) {
            v[i].position = v[i].worldPosition;
            v[i].normal = v[i].worldNormal;
        }
    }
    if (tag == -1) {
        for (int32_t i = 0; i < mesh->vertexCount; ++i)
            v[i].normal = {0.0f, 0.0f, 0.0f};
        for (int32_t i = 0; i < mesh->faceCount; ++i)
            faceAccumulateNormal(mesh->faces[i], mesh);
        normaliseAll(mesh);
        return;
    }
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        v[i].mark = -1;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        if (f.tag == tag)
            v[f.v0].mark = v[f.v1].mark = v[f.v2].mark = 0;
    }
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        if (v[i].mark == 0)
            v[i].normal = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        if (mesh->faces[i].tag == tag)
            faceAccumulateNormalMarked(mesh->faces[i], mesh);
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        if (v[i].mark == 0)
            normaliseVertexNormal(v[i].normal);
}

// Smooths across vertices at the same place, but adds only the normals of faces with this tag, so
// other tags do not bend the result. Tag -1 takes all faces.
void meshSmoothNormalsInTag(MeshObject* mesh, int32_t tag)
{
    MeshVertex* v = mesh->vertices;
    const bool all = tag == -1;
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        v[i].mark = all ? 0 : -1;
    if (!all)
        for (int32_t i = 0; i < mesh->faceCount; ++i) {
            const MeshFace& f = mesh->faces[i];
            if (f.tag == tag)
                v[f.v0].mark = v[f.v1].mark = v[f.v2].mark = 0;
        }
    meshComputeCellKeys(mesh);
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        if (v[i].mark == 0)
            v[i].normal = {0.0f, 0.0f, 0.0f};
        v[i].aux = 0;
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        if (all || f.tag == tag)
            v[f.v0].aux = v[f.v1].aux = v[f.v2].aux = 1;
    }
    const std::vector<uint32_t> keys = smoothingKeys(mesh);
    if (mesh->faceCount > NORMAL_GRID_FACE_LIMIT) {
        auto grid = std::make_unique<NormalGrid>();
        // gridAppend reads a cell's last node, so the lists have to be empty before the build.
        for (NormalGridCell& cell : grid->cells)
            cell = NormalGridCell{nullptr, nullptr, nullptr, 0};
        mesh->normalGrid = grid.get();
        meshBuildNormalGrid(grid.get(), mesh);
        for (int32_t i = 0; i < mesh->faceCount; ++i)
            if (all || mesh->faces[i].tag == tag)
                spreadInGrid(mesh->faces[i], mesh, keys.data());
        // The grid is freed at the end of this block, so the mesh must not keep a pointer to it.
        mesh->normalGrid = nullptr;
    } else {
        for (int32_t i = 0; i < mesh->faceCount; ++i)
            if (all || mesh->faces[i].tag == tag)
                spreadInWindow(mesh->faces[i], mesh, keys.data());
    }
    normaliseAll(mesh);
}

void meshCalculateNormalsAll(MeshObject* mesh)
{
    // Stored before the tag passes, which search only this far around a face's indices and so rely
    // on the vertex order the sort leaves.
    mesh->normalSearchWindow = meshSpatialSortVertices(mesh);
    forEachMorphKey(mesh, meshSmoothNormalsPose);
    for (int32_t tag : distinctTags(mesh))
        meshSmoothNormalsInTag(mesh, tag);
}

void meshCalculateNormalsPerTag(MeshObject* mesh)
{
    forEachMorphKey(mesh, meshSmoothNormalsPose);
    // A vertex used by faces of two tags ends with what the later tag's call gives it, since that
    // call starts again from zero.
    for (int32_t tag : distinctTags(mesh))
        meshCalculateNormals(mesh, tag);
}

// The cross products are not normalised, so a face counts by its size: a right triangle with legs
// 3 and 4 adds a vector of length 12, twice its area. The stored face normals keep that length.
void meshAreaWeightedNormals(MeshObject* mesh)
{
    MeshVertex* v = mesh->vertices;
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        v[i].normal = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        const Vec3& a = v[f.v0].position;
        vec3Cross(f.normal, meshNormalsSub(v[f.v2].position, a), meshNormalsSub(v[f.v1].position, a));
        addTo(v[f.v0].normal, f.normal);
        addTo(v[f.v1].normal, f.normal);
        addTo(v[f.v2].normal, f.normal);
    }
    normaliseAll(mesh);
}
