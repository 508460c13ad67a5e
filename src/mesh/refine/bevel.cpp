#include "mesh/refine/bevel.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/lists/pair_list.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/refine/refine_common.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/near_points.h"
#include "mesh/topology/searched_neighbours.h"
#include "mesh/topology/spatial_sort.h"

namespace {

bool bevelValidFace(const MeshObject* mesh, int32_t f) { return f >= 0 && f < mesh->faceCount; }

float bevelDistanceSq(const Vec3& a, const Vec3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The lowest face at or after `from` whose tag is 0, or -1.
int32_t nextFree(const MeshObject* mesh, int32_t& from)
{
    while (from < mesh->faceCount && mesh->faces[from].tag != 0)
        ++from;
    return from < mesh->faceCount ? from : -1;
}

// The faces a fill from `start` tagged, with `start` itself (tagged even when it failed its own
// test), in index order: what a scan for the tag from `start` on gives, since every face before the
// start belongs to an earlier region.
void sortedRegion(std::vector<int32_t>& faces, int32_t start)
{
    faces.push_back(start);
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
}

// The distinct vertices of the faces, in index order.
std::vector<int32_t> verticesOf(const MeshObject* mesh, const std::vector<int32_t>& faces)
{
    std::vector<int32_t> out;
    out.reserve(faces.size() * 3);
    for (int32_t f : faces) {
        out.push_back(mesh->faces[f].v0);
        out.push_back(mesh->faces[f].v1);
        out.push_back(mesh->faces[f].v2);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void copySettingsUnnamed(MeshObject* out, const MeshObject* source)
{
    refineCopySettings(out, source);
    std::memset(out->name, 0, sizeof(out->name));
}

// Appends whatever the list holds; the capacity is sized by the caller to hold every pair.
void appendPair(PairList& list, int32_t a, int32_t b)
{
    if (list.count >= list.capacity)
        return;
    PairItem& item = list.items[list.count++];
    item = PairItem{};
    item.a = a;
    item.b = b;
}

// A working vertex of the result with only its position written.
MeshVertex positionVertex(const Vec3& p)
{
    MeshVertex v{};
    v.position = p;
    return v;
}

MeshFace resultFace(int32_t a, int32_t b, int32_t c, int16_t texture, uint8_t ref)
{
    MeshFace f{};
    faceSetVertexIndices(f, a, b, c);
    f.texture = texture;
    f.ref = ref;
    return f;
}

// The region halving: h ends as the largest w / 2^k with 2h at most every edge of the region. The
// count of halvings is bounded so that an infinite width cannot loop forever.
float insetWidth(const MeshObject* mesh, const std::vector<int32_t>& faces, float width)
{
    float h = width;
    int halvings = 0;
    for (int32_t i : faces) {
        const MeshFace& f = mesh->faces[i];
        const Vec3 &p0 = mesh->vertices[f.v0].position, &p1 = mesh->vertices[f.v1].position,
                   &p2 = mesh->vertices[f.v2].position;
        const float l01 = refineDistance(p0, p1), l12 = refineDistance(p1, p2), l20 = refineDistance(p2, p0);
        while ((l01 < 2.0f * h || l12 < 2.0f * h || l20 < 2.0f * h) && halvings < 400) {
            h *= 0.5f;
            ++halvings;
        }
    }
    return h;
}

} // namespace

void meshFloodTagFlatRegion(MeshObject* mesh, int32_t start, int32_t reference, int32_t value,
                            std::vector<int32_t>* written)
{
    if (!bevelValidFace(mesh, start) || !bevelValidFace(mesh, reference))
        return;
    MeshFace* faces = mesh->faces;
    const Vec3 m = faces[reference].normal;
    const float limit = 1.0f - tolMedium();
    // A face entered has its tag set, which keeps it from being entered again; only a fill with value
    // 0 needs a table of the faces seen (one per fill would make many fills cost faces x regions).
    std::vector<uint8_t> visited(value == 0 ? size_t(mesh->faceCount) : 0, 0);
    auto seen = [&](int32_t f) { return value == 0 && visited[size_t(f)] != 0; };
    auto enter = [&](int32_t f) {
        if (value == 0)
            visited[size_t(f)] = 1;
        faces[f].tag = value;
        if (written != nullptr)
            written->push_back(f);
    };
    auto enters = [&](int32_t f) {
        return faces[f].tag == 0 && (vec3Dot(faces[f].normal, m) > limit || vec3LengthSq(faces[f].normal) < 0.01f);
    };
    if (!enters(start))
        return;
    // A work stack: a flat region can hold every face of the mesh.
    std::vector<int32_t> stack = {start};
    enter(start);
    while (!stack.empty()) {
        const int32_t f = stack.back();
        stack.pop_back();
        for (int e = 0; e < 3; ++e) {
            const int32_t n = faceNeighbour(faces[f], e);
            if (n < 0 || n >= mesh->faceCount || seen(n) || !enters(n))
                continue;
            enter(n);
            stack.push_back(n);
        }
    }
}

MeshObject* meshSplitFlatRegions(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        mesh->faces[i].mark = 0;
        mesh->faces[i].tag = 0;
    }
    meshComputeFaceNeighbours(mesh);
    std::vector<MeshVertex> vertices;
    std::vector<MeshFace> faces;
    vertices.reserve(size_t(mesh->faceCount) * 3);
    faces.reserve(size_t(mesh->faceCount));
    std::vector<int32_t> remap(size_t(mesh->vertexCount), -1);
    std::vector<int32_t> lastRegion;
    int32_t cursor = 0;
    std::vector<int32_t> region;
    for (int32_t j = 1, f = nextFree(mesh, cursor); f >= 0; ++j, f = nextFree(mesh, cursor)) {
        region.clear();
        meshFloodTagFlatRegion(mesh, f, f, j, &region);
        mesh->faces[f].tag = j; // a face whose normal is not a number passes no test; it is a region of its own
        sortedRegion(region, f);
        lastRegion = verticesOf(mesh, region);
        for (int32_t v : lastRegion) {
            remap[size_t(v)] = int32_t(vertices.size());
            vertices.push_back(mesh->vertices[v]);
            vertices.back().mark = 1;
        }
        for (int32_t i : region) {
            MeshFace g = mesh->faces[i];
            faceSetVertexIndices(g, remap[size_t(g.v0)], remap[size_t(g.v1)], remap[size_t(g.v2)]);
            faces.push_back(g);
        }
    }
    // The source's vertex marks as the last region left them.
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].mark = 0;
    for (int32_t v : lastRegion)
        mesh->vertices[v].mark = 1;

    MeshObject* out = new MeshObject;
    meshAllocArrays(out, int32_t(vertices.size()), int32_t(faces.size()));
    if (!vertices.empty())
        std::memcpy(static_cast<void*>(out->vertices), vertices.data(), sizeof(MeshVertex) * vertices.size());
    if (!faces.empty())
        std::memcpy(static_cast<void*>(out->faces), faces.data(), sizeof(MeshFace) * faces.size());
    meshRelinkFaceVertices(out);
    meshCalculateNormals(out, -1);
    copySettingsUnnamed(out, mesh);
    return out;
}

MeshObject* meshBevel(MeshObject* source, float width)
{
    if (source->faceCount <= 0) {
        MeshObject* empty = new MeshObject;
        meshAllocArrays(empty, 0, 0);
        refineCopySettings(empty, source);
        return empty;
    }
    // The order a weld would leave behind: the result's order follows the source's.
    meshSpatialSortVertices(source);
    for (int32_t i = 0; i < source->faceCount; ++i) {
        source->faces[i].mark = 0;
        source->faces[i].tag = 0;
    }
    for (int32_t i = 0; i < source->vertexCount; ++i) {
        MeshVertex& v = source->vertices[i];
        std::memset(v.blendIndices, 0, sizeof(v.blendIndices));
        v.uv = {0.0f, 0.0f};
    }
    meshTakeGeometry(source, meshSplitFlatRegions(source));
    meshRelinkFaceVertices(source);

    MeshVertex* sv = source->vertices;
    MeshFace* sf = source->faces;
    const int16_t texture0 = sf[0].texture;
    PairList borders; // S: the border edges of every region, as source vertex pairs
    pairListAlloc(borders, 3 * source->faceCount);
    for (int32_t i = 0; i < source->faceCount; ++i)
        sf[i].tag = 0;
    for (int32_t i = 0; i < source->vertexCount; ++i)
        sv[i].aux = -1;
    // The result grows as it needs; each vertex or face is written whole.
    std::vector<MeshVertex> rv;
    std::vector<MeshFace> rf;

    // Regions: shrunk towards the mean of their border vertices. Every fill shares one neighbour table
    // (the faces' corners stay as they are meanwhile) and hands back the faces it tagged, so the
    // regions together cost what the mesh does, not faces x regions.
    const SearchedNeighbours neighbours(source);
    std::vector<int32_t> faces;
    int32_t region = 0;
    int32_t cursor = 0;
    for (int32_t f = nextFree(source, cursor); f >= 0; f = nextFree(source, cursor)) {
        ++region;
        faces.clear();
        meshTagCoplanarRegion(source, f, f, region, &neighbours, &faces);
        sf[f].tag = region; // a face whose normal is not a number joins no region, not even its own
        sortedRegion(faces, f);
        const float h = insetWidth(source, faces, width);

        PairList outline; // E: edges used once within the region, in winding direction
        pairListAlloc(outline, 3 * int32_t(faces.size()));
        for (int32_t i : faces) {
            const MeshFace& g = sf[i];
            pairListToggle(outline, g.v0, g.v1);
            pairListToggle(outline, g.v1, g.v2);
            pairListToggle(outline, g.v2, g.v0);
        }
        const std::vector<int32_t> used = verticesOf(source, faces);
        for (int32_t v : used) {
            sv[v].mark = 0;
            sv[v].group = 1;
        }
        for (int32_t k = 0; k < outline.count; ++k) {
            const PairItem& e = outline.items[k];
            appendPair(borders, e.a, e.b);
            sv[e.a].mark = 1;
            sv[e.b].mark = 1;
        }
        pairListFree(outline);

        Vec3 centre = {0.0f, 0.0f, 0.0f};
        int32_t borderCount = 0;
        for (int32_t v : used)
            if (sv[v].mark == 1) {
                centre = {centre.x + sv[v].position.x, centre.y + sv[v].position.y, centre.z + sv[v].position.z};
                ++borderCount;
            }
        if (borderCount > 0) {
            const float inv = 1.0f / float(borderCount);
            centre = {centre.x * inv, centre.y * inv, centre.z * inv};
        }
        for (int32_t v : used) {
            const Vec3 p = sv[v].position;
            MeshVertex r{};
            r.position = p;
            if (sv[v].mark == 1) {
                Vec3 d = {p.x - centre.x, p.y - centre.y, p.z - centre.z};
                vec3Normalize(d);
                r.position = {p.x - h * d.x, p.y - h * d.y, p.z - h * d.z};
            }
            r.uv = sv[v].uv;
            r.aux = v;
            sv[v].aux = int32_t(rv.size());
            rv.push_back(r);
        }
        for (int32_t i : faces) {
            const MeshFace& g = sf[i];
            rf.push_back(resultFace(sv[g.v0].aux, sv[g.v2].aux, sv[g.v1].aux, g.texture, g.ref));
        }
        for (int32_t v : used)
            sv[v].group = 0; // the next region starts with every group 0
    }

    // Strips: each border edge meets the same edge of the neighbouring region running the other way.
    const float fine = tolFine();
    PairList ends; // C: the open ends of the strips, as result vertex pairs
    pairListAlloc(ends, 3 * borders.count);
    // Edges are found by where they end, not by a pass over all of them for each one.
    NearPoints borderEnds(fine);
    for (int32_t k = 0; k < borders.count; ++k) {
        borders.items[k].flag = 0;
        borderEnds.add(sv[borders.items[k].b].position, k);
    }
    for (int32_t k = 0; k < borders.count; ++k) {
        PairItem& m = borders.items[k];
        m.flag = 1;
        const Vec3 px = sv[m.a].position, py = sv[m.b].position;
        int32_t partner = -1;
        borderEnds.around(px, [&](int32_t j) {
            const PairItem& n = borders.items[j];
            if (j > partner && n.flag == 0 && bevelDistanceSq(px, sv[n.b].position) < fine &&
                bevelDistanceSq(py, sv[n.a].position) < fine)
                partner = j; // the last one in list order
        });
        if (partner < 0)
            continue;
        PairItem& n = borders.items[partner];
        n.flag = 1;
        const int32_t t = int32_t(rv.size());
        for (int32_t src : {m.a, m.b, n.a, n.b})
            rv.push_back(positionVertex(rv[size_t(sv[src].aux)].position));
        // Both pairs are of new vertices: a toggle would only ever add them.
        appendPair(ends, t + 1, t + 2);
        appendPair(ends, t + 3, t);
        rf.push_back(resultFace(t, t + 1, t + 2, texture0, 0));
        rf.push_back(resultFace(t, t + 2, t + 3, texture0, 0));
    }
    pairListFree(borders);

    // Corners: chains of strip ends, each end starting where the last one stopped, closed by a fan.
    NearPoints endStarts(fine);
    for (int32_t k = 0; k < ends.count; ++k) {
        ends.items[k].flag = 0;
        endStarts.add(rv[size_t(ends.items[k].a)].position, k);
    }
    std::vector<int32_t> chain;
    for (int32_t k = 0; k < ends.count; ++k) {
        PairItem& m = ends.items[k];
        m.flag = 1;
        const int32_t o = m.a;
        const Vec3 start = rv[size_t(o)].position;
        Vec3 current = rv[size_t(m.b)].position;
        chain.clear();
        for (;;) {
            int32_t found = -1;
            endStarts.around(current, [&](int32_t j) {
                if ((found < 0 || j < found) && ends.items[j].flag == 0 &&
                    bevelDistanceSq(rv[size_t(ends.items[j].a)].position, current) < fine)
                    found = j; // the first one in list order
            });
            if (found < 0)
                break; // an open chain
            PairItem& n = ends.items[found];
            n.flag = 1;
            if (chain.empty())
                chain.push_back(n.a);
            else
                chain.back() = n.a;
            chain.push_back(n.b);
            current = rv[size_t(n.b)].position;
            if (!(bevelDistanceSq(current, start) > fine))
                break; // closed: the last triangle has two coincident corners
        }
        const int32_t pairs = int32_t(chain.size()) - 1;
        for (int32_t i = 1; i <= pairs && pairs >= 2; ++i) {
            const int32_t t = int32_t(rv.size());
            rv.push_back(positionVertex(start));
            rv.push_back(positionVertex(rv[size_t(chain[size_t(i - 1)])].position));
            rv.push_back(positionVertex(rv[size_t(chain[size_t(i)])].position));
            rf.push_back(resultFace(t, t + 2, t + 1, texture0, 0));
        }
    }
    pairListFree(ends);

    MeshObject* work = new MeshObject;
    meshAllocArrays(work, int32_t(rv.size()), int32_t(rf.size()));
    if (!rv.empty())
        std::memcpy(static_cast<void*>(work->vertices), rv.data(), sizeof(MeshVertex) * rv.size());
    if (!rf.empty())
        std::memcpy(static_cast<void*>(work->faces), rf.data(), sizeof(MeshFace) * rf.size());
    meshRelinkFaceVertices(work);
    meshCalculateNormals(work, -1);
    refineCopySettings(work, source);
    MeshObject* out = meshClone(work);
    meshDelete(work);
    for (int32_t i = 0; i < out->vertexCount; ++i) {
        out->vertices[i].mark = 0;
        out->vertices[i].aux = 0;
    }
    for (int32_t i = 0; i < out->faceCount; ++i) {
        out->faces[i].mark = 0;
        out->faces[i].tag = 0;
    }
    return out;
}
