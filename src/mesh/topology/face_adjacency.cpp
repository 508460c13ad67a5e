/*
 * Works out which face lies across each edge, then uses those links to number connected pieces and
 * to flood regions of coplanar faces. Links come in two kinds, stored in the faces by a compute
 * pass or searched by opposite edge direction, and the shared fill takes either through an
 * across() call. A face's tag or mark is both the result and the test for a free face, so earlier
 * values wall off later fills until they are cleared. The part-numbering functions compute the
 * stored links themselves, whereas meshMarkCoplanarRegionInTag and meshLabelConnectedRegion follow
 * whatever links are there.
 */
#include "mesh/topology/face_adjacency.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/searched_neighbours.h"
#include "mesh/topology/vertex_weld.h"

namespace {

bool faceAdjacencyValidFace(const MeshObject* mesh, int32_t f) { return f >= 0 && f < mesh->faceCount; }

// The edge of slot e: (v0, v1), (v1, v2), (v2, v0).
void edgeOf(const MeshFace& f, int e, int32_t& a, int32_t& b)
{
    const int32_t v[3] = {f.v0, f.v1, f.v2};
    a = v[e];
    b = v[(e + 1) % 3];
}

// Scans the face list upwards, so the lowest index wins and one call can cost the whole face
// count. With f's edge running 5 to 9, a face holding 9 then 5 matches; one holding 5 then 9 does
// not.
int32_t searchNeighbour(const MeshObject* mesh, int32_t f, int e)
{
    if (!faceAdjacencyValidFace(mesh, f))
        return -1;
    int32_t a, b;
    edgeOf(mesh->faces[f], e, a, b);
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        if (i == f)
            continue;
        const MeshFace& g = mesh->faces[i];
        if ((g.v0 == b && g.v1 == a) || (g.v1 == b && g.v2 == a) || (g.v2 == b && g.v0 == a))
            return i;
    }
    return -1;
}

// Gives stored links the same across() call as SearchedNeighbours, so fill can take either. A link
// outside the current face range reads as no neighbour.
struct StoredNeighbours {
    const MeshObject* mesh;
    int32_t across(int32_t f, int e) const
    {
        const int32_t n = faceNeighbour(mesh->faces[f], e);
        return n >= 0 && n < mesh->faceCount ? n : -1;
    }
};

// The shared fill on a work stack: a face is entered once, when free and passing, and its three
// neighbours are tried in slot order.
// The visited flags live in a per-thread buffer cleared face by face afterwards, so a pass that fills
// many small regions of a large mesh costs the regions, not the mesh, per fill.
template <class Neighbours, class Enters, class Write>
void fill(MeshObject* mesh, int32_t start, const Neighbours& neighbours, Enters enters, Write write)
{
    // A start face that is already taken or fails the test ends the fill before anything is
    // written.
    if (!enters(start))
        return;
    // Every entry is 0 between calls and the buffer only grows. The callbacks must not start
    // another fill of the same instantiation on this thread, since both would share these flags.
    thread_local std::vector<uint8_t> visited;
    if (visited.size() < size_t(mesh->faceCount))
        visited.resize(size_t(mesh->faceCount), 0);
    // Declared before clear, so it is still alive when clear's destructor walks it to put the
    // flags back to 0.
    std::vector<int32_t> entered = {start};
    struct Clear {
        std::vector<int32_t>& faces;
        ~Clear()
        {
            for (int32_t f : faces)
                visited[size_t(f)] = 0;
        }
    } clear{entered};
    std::vector<int32_t> stack = {start};
    // Needed besides the field test: writing the value 0 leaves a face free, and without the flag
    // two neighbours would keep entering each other.
    visited[size_t(start)] = 1;
    write(start);
    while (!stack.empty()) {
        const int32_t f = stack.back();
        stack.pop_back();
        for (int e = 0; e < 3; ++e) {
            const int32_t n = neighbours.across(f, e);
            if (n < 0 || visited[size_t(n)] != 0 || !enters(n))
                continue;
            visited[size_t(n)] = 1;
            entered.push_back(n);
            write(n);
            stack.push_back(n);
        }
    }
}

float normalDot(const MeshFace& a, const MeshFace& b) { return vec3Dot(a.normal, b.normal); }

// The three coplanar tag fills through searched neighbours.
template <class Passes>
void tagFill(MeshObject* mesh, int32_t start, int32_t reference, int32_t value, Passes passes,
             const SearchedNeighbours* given = nullptr, std::vector<int32_t>* written = nullptr)
{
    if (!faceAdjacencyValidFace(mesh, start) || !faceAdjacencyValidFace(mesh, reference))
        return;
    const MeshFace& r = mesh->faces[reference];
    std::optional<SearchedNeighbours> own;
    // The locally built lookup lives in own until this function returns, so the pointer stays
    // valid for the whole fill.
    if (given == nullptr)
        given = &own.emplace(mesh);
    MeshFace* faces = mesh->faces;
    fill(
        mesh, start, *given, [&](int32_t f) { return faces[f].tag == 0 && passes(faces[f], r); },
        [&](int32_t f) {
            faces[f].tag = value;
            if (written != nullptr)
                written->push_back(f);
        });
}

// The first face at or after `from` whose tag is 0, or -1.
int32_t nextUntagged(const MeshObject* mesh, int32_t& from)
{
    // The cursor only moves forward and stays on the face it returns. Callers must give that face
    // a nonzero tag before asking again, or they get the same one back.
    while (from < mesh->faceCount && mesh->faces[from].tag != 0)
        ++from;
    return from < mesh->faceCount ? from : -1;
}

// Clears the tags, rebuilds the links, then seeds a part at each face still free. Two pieces get 1
// and 2 and the result is 3, the next unused number. Links may be one-way: if face 7 links to face
// 0 but nothing reached from 0 leads to 7, then 7 ends up in a later part.
int32_t tagConnectedParts(MeshObject* mesh, bool welded, int32_t unselectedTag, bool normals = true)
{
    bool anyMark = false;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        mesh->faces[i].tag = 0;
        anyMark = anyMark || mesh->faces[i].mark != 0;
    }
    meshRelinkFaceVertices(mesh);
    if (normals)
        meshCalculateNormals(mesh, -1);
    // Has to come before the unmarked faces are tagged below, because the welded pass resets every
    // tag to 0.
    if (welded)
        meshComputeFaceNeighboursWelded(mesh);
    else
        meshComputeFaceNeighbours(mesh);
    // The nonzero value keeps unmarked faces from seeding a part or letting a fill through, so two
    // marked patches joined only by unmarked faces get different numbers. With no mark anywhere,
    // every face is numbered.
    if (anyMark)
        for (int32_t i = 0; i < mesh->faceCount; ++i)
            if (mesh->faces[i].mark == 0)
                mesh->faces[i].tag = -666; // kept out of every part
    int32_t part = 1;
    int32_t cursor = 0;
    for (int32_t f = nextUntagged(mesh, cursor); f >= 0; f = nextUntagged(mesh, cursor)) {
        meshLabelConnectedRegion(mesh, f, f, part);
        mesh->faces[f].tag = part; // a label of 0 would otherwise leave the seed free
        ++part;
    }
    if (anyMark)
        for (int32_t i = 0; i < mesh->faceCount; ++i)
            if (mesh->faces[i].mark == 0)
                mesh->faces[i].tag = unselectedTag;
    return part;
}

} // namespace

// Lists the faces at each vertex, then looks for a face found in the lists of both ends of an
// edge. Edge direction plays no part, unlike in searchNeighbour. An edge with two equal ends
// matches any other face at that vertex.
void meshComputeFaceNeighbours(MeshObject* mesh)
{
    if (mesh->faceCount <= 0)
        return;
    mesh->navReady = 1;
    std::vector<std::vector<int32_t>> uses(size_t(mesh->vertexCount));
    // Faces are listed in ascending index, so the first match in the search below is the lowest.
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        uses[size_t(f.v0)].push_back(i);
        uses[size_t(f.v1)].push_back(i);
        uses[size_t(f.v2)].push_back(i);
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        int32_t found[3];
        for (int e = 0; e < 3; ++e) {
            int32_t a, b;
            edgeOf(f, e, a, b);
            found[e] = -1;
            for (int32_t g : uses[size_t(a)]) {
                if (g == i)
                    continue;
                bool both = false;
                for (int32_t h : uses[size_t(b)])
                    both = both || h == g;
                if (both) {
                    found[e] = g;
                    break;
                }
            }
        }
        for (int e = 0; e < 3; ++e)
            faceSetNeighbour(f, e, found[e]);
    }
}

// Takes the links from a welded copy, so faces that meet at split vertices become neighbours while
// this mesh keeps its own vertices.
void meshComputeFaceNeighboursWelded(MeshObject* mesh)
{
    if (mesh->faceCount <= 0)
        return;
    mesh->navReady = 1;
    // Stamped before cloning, because origin0 is the way back from a face of the welded mesh to
    // its index here.
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        mesh->faces[i].tag = 0;
        mesh->faces[i].origin0 = i;
    }
    MeshObject* copy = meshClone(mesh);
    MeshObject* welded = meshWeldVerticesKeepFaces(copy, tolFine(), 100.0f);
    meshComputeFaceNeighbours(welded);
    // Both ends of a link are translated: if welded face 4 has origin0 7 and its neighbour 2 has
    // origin0 3, face 7 here gets neighbour 3.
    for (int32_t k = 0; k < welded->faceCount; ++k) {
        const MeshFace& w = welded->faces[k];
        MeshFace& f = mesh->faces[w.origin0];
        for (int e = 0; e < 3; ++e) {
            const int32_t n = faceNeighbour(w, e);
            faceSetNeighbour(f, e, n < 0 ? -1 : welded->faces[n].origin0);
        }
    }
    meshDelete(welded);
    meshDelete(copy);
    mesh->changed = 1;
}

int32_t meshFindNeighbourEdge01(const MeshObject* mesh, int32_t f) { return searchNeighbour(mesh, f, 0); }
int32_t meshFindNeighbourEdge12(const MeshObject* mesh, int32_t f) { return searchNeighbour(mesh, f, 1); }
int32_t meshFindNeighbourEdge20(const MeshObject* mesh, int32_t f) { return searchNeighbour(mesh, f, 2); }

// Ignores marks, unlike tagConnectedParts. Tags are the free test while parts grow; the numbers
// move to origin0 last, since the welded pass fills that field with face indices.
void meshLabelConnectedParts(MeshObject* mesh)
{
    if (mesh->faceCount <= 0)
        return;
    meshComputeFaceNeighboursWelded(mesh);
    MeshFace* faces = mesh->faces;
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        faces[i].tag = 0;
    // Each part is what the seed reaches by following stored links from face to neighbour (the
    // links need not be mutual); a work stack reaches the same faces as repeated sweeps.
    const StoredNeighbours neighbours{mesh};
    int32_t part = 1;
    int32_t cursor = 0;
    std::vector<int32_t> stack;
    for (int32_t seed = nextUntagged(mesh, cursor); seed >= 0; seed = nextUntagged(mesh, cursor), ++part) {
        faces[seed].tag = part;
        stack.assign(1, seed);
        while (!stack.empty()) {
            const int32_t f = stack.back();
            stack.pop_back();
            for (int e = 0; e < 3; ++e) {
                const int32_t n = neighbours.across(f, e);
                if (n >= 0 && faces[n].tag == 0) {
                    // Tagged when pushed rather than when popped, so a face enters the stack at
                    // most once.
                    faces[n].tag = part;
                    stack.push_back(n);
                }
            }
        }
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        faces[i].origin0 = faces[i].tag;
        faces[i].tag = 0;
    }
}

int32_t meshTagConnectedParts(MeshObject* mesh) { return tagConnectedParts(mesh, false, 0); }
// The welded pass also replaces each face's origin0 with its own index; the same goes for
// meshLabelFaceRegions.
int32_t meshTagConnectedPartsWelded(MeshObject* mesh) { return tagConnectedParts(mesh, true, 0); }
int32_t meshLabelFaceRegions(MeshObject* mesh) { return tagConnectedParts(mesh, true, -666, false); }
int32_t meshLabelFaceRegionsPlain(MeshObject* mesh) { return tagConnectedParts(mesh, false, -666, false); }

// Comparing with one reference instead of the previous face keeps small turns from adding up: a
// gently curved strip ends where its total turn from the reference passes the limit. The dot
// product measures that angle only for normals of unit length.
void meshTagCoplanarRegion(MeshObject* mesh, int32_t start, int32_t reference, int32_t value,
                           const SearchedNeighbours* neighbours, std::vector<int32_t>* written)
{
    const float limit = 1.0f - tolMedium();
    tagFill(
        mesh, start, reference, value,
        [limit](const MeshFace& f, const MeshFace& r) {
            // Squared length below 0.01 means length below 0.1: a normal of length 0.05 gives
            // 0.0025 and passes, so the fill can cross a sliver to the faces behind it.
            return normalDot(f, r) > limit || vec3LengthSq(f.normal) < 0.01f; // degenerate faces join any region
        },
        neighbours, written);
}

void meshTagCoplanarRegionFine(MeshObject* mesh, int32_t start, int32_t reference, int32_t value,
                               const SearchedNeighbours* neighbours, std::vector<int32_t>* written)
{
    const float limit = 1.0f - tolFine();
    tagFill(
        mesh, start, reference, value,
        [limit](const MeshFace& f, const MeshFace& r) { return normalDot(f, r) > limit || vec3LengthSq(f.normal) < 0.01f; },
        neighbours, written);
}

// Short normals get no exception here and stop the fill. origin0 must hold a value that faces can
// share: straight after a welded neighbour pass it is each face's own index, and only the
// reference itself could pass.
void meshTagCoplanarRegionSameSurface(MeshObject* mesh, int32_t start, int32_t reference, int32_t value,
                                      const SearchedNeighbours* neighbours, std::vector<int32_t>* written)
{
    const float limit = 1.0f - 0.1f * tolMedium();
    tagFill(
        mesh, start, reference, value,
        [limit](const MeshFace& f, const MeshFace& r) {
            return f.texture == r.texture && f.origin0 == r.origin0 && f.savedTag == r.savedTag && normalDot(f, r) > limit;
        },
        neighbours, written);
}

// Uses mark as the free test and neither reads nor writes tag, so an existing tagging survives.
void meshMarkCoplanarRegion(MeshObject* mesh, int32_t start, int32_t reference, int16_t value)
{
    if (!faceAdjacencyValidFace(mesh, start) || !faceAdjacencyValidFace(mesh, reference))
        return;
    const float limit = 1.0f - tolMedium();
    const MeshFace& r = mesh->faces[reference];
    MeshFace* faces = mesh->faces;
    const SearchedNeighbours neighbours(mesh);
    fill(
        mesh, start, neighbours, [&](int32_t f) { return faces[f].mark == 0 && normalDot(faces[f], r) > limit; },
        [&](int32_t f) { faces[f].mark = value; });
}

void meshMarkCoplanarRegionInTag(MeshObject* mesh, int32_t start, int32_t reference, int16_t value, int32_t tag)
{
    if (!faceAdjacencyValidFace(mesh, start) || !faceAdjacencyValidFace(mesh, reference))
        return;
    const float limit = 1.0f - tolFine();
    const MeshFace& r = mesh->faces[reference];
    MeshFace* faces = mesh->faces;
    fill(
        mesh, start, StoredNeighbours{mesh},
        [&](int32_t f) {
            // A small radius takes the place of the short-normal test, letting tiny faces in
            // whatever their normal says.
            return faces[f].mark == 0 && faces[f].tag == tag && (normalDot(faces[f], r) > limit || faces[f].radius < 0.01f);
        },
        [&](int32_t f) {
            faces[f].mark = value;
            // Starting from 12..12, entering faces 9 and 15 gives 9..15; faces inside that range
            // need not belong to the region.
            if (f < mesh->regionFirstFace)
                mesh->regionFirstFace = f;
            if (f > mesh->regionLastFace)
                mesh->regionLastFace = f;
        });
}

void meshMarkCoplanarFaces(MeshObject* mesh, int32_t face, int16_t value)
{
    if (!faceAdjacencyValidFace(mesh, face))
        return;
    MeshFace* faces = mesh->faces;
    const Vec3 na = faces[face].normal;
    // The plane's offset is its normal dotted with one of its points: for normal (0, 0, 1), points
    // at z = 2 and z = 5 give 2 and 5, which tells parallel planes apart. This reads p0, so the
    // corner pointers must be linked.
    const float da = vec3Dot(na, faces[face].p0->position);
    const float fine = tolFine();
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        if (i == face || faces[i].mark != 0)
            continue;
        const float di = vec3Dot(faces[i].normal, faces[i].p0->position);
        if (vec3Dot(faces[i].normal, na) > 1.0f - fine && std::fabs(da - di) < fine)
            faces[i].mark = value;
    }
    // Written even when this face already had a mark, unlike the others.
    faces[face].mark = value;
}

// The second index is ignored. A start face with a nonzero tag makes the call do nothing.
void meshLabelConnectedRegion(MeshObject* mesh, int32_t start, int32_t /*second*/, int32_t label)
{
    if (!faceAdjacencyValidFace(mesh, start))
        return;
    MeshFace* faces = mesh->faces;
    fill(
        mesh, start, StoredNeighbours{mesh}, [&](int32_t f) { return faces[f].tag == 0; },
        [&](int32_t f) { faces[f].tag = label; });
}

void meshDropUnusedVertices(MeshObject* mesh)
{
    // One common tag makes the extraction below take every face; earlier tags are lost.
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        mesh->faces[i].tag = 0;
    // The extract re-indexes the morph keys with the vertices; the old keys would describe other
    // vertices.
    MeshObject* extract = meshExtractByTag(mesh, 0);
    // Without an extract the geometry stays as it was, though the tags are cleared and changed is
    // still set.
    if (extract != nullptr)
        meshTakeGeometry(mesh, extract);
    mesh->changed = 1;
}
