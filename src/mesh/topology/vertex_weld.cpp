/*
 * Merges vertices that lie close together into a new mesh, and in the opposite direction splits
 * shared vertices in place. The window welds sort the source, give each merged vertex an earlier
 * representative, number the kept vertices in order and rewrite the faces through that numbering.
 * windowWeld keeps this state in the source's own vertices (mark, aux, aux2), while weldMarked
 * holds it in side arrays and writes it back last. The grid weld skips the sort and finds partners
 * by hashing. Welds write to their source, so two of them must not run on one mesh at the same
 * time.
 */
#include "mesh/topology/vertex_weld.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "mesh/mesh_hooks.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/near_points.h"
#include "mesh/topology/spatial_sort.h"

namespace {

// Windows up to this wide are scanned: cheaper than binning for the few vertices they hold.
constexpr int64_t WINDOW_SCAN_LIMIT = 64;

// Squared, like the other distance helpers, so limits passed to a comparison must be squared as
// well. A NaN coordinate gives NaN, which is never below a limit, so such a pair does not merge.
float uvDistanceSq(const MeshVertex& a, const MeshVertex& b)
{
    const float du = a.uv.x - b.uv.x, dv = a.uv.y - b.uv.y;
    return du * du + dv * dv;
}

float positionDistanceSq(const MeshVertex& a, const MeshVertex& b)
{
    const float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y, dz = a.position.z - b.position.z;
    return dx * dx + dy * dy + dz * dz;
}

// The second texture pair kept in the blend-index bytes.
float secondPairDistanceSq(const MeshVertex& a, const MeshVertex& b)
{
    // The eight bytes are read as two floats through memcpy, which avoids the alignment and
    // aliasing problems of a pointer cast.
    float pa[2], pb[2];
    std::memcpy(pa, a.blendIndices, 8);
    std::memcpy(pb, b.blendIndices, 8);
    const float du = pa[0] - pb[0], dv = pa[1] - pb[1];
    return du * du + dv * dv;
}

// aux2 is unsigned, so "no representative" is stored as 0xFFFFFFFF and comes back as -1 through
// this cast. Going through rootOf and setRoot keeps the sign test valid.
int32_t rootOf(const MeshVertex& v) { return int32_t(v.aux2); }
void setRoot(MeshVertex& v, int32_t root) { v.aux2 = uint32_t(root); }

// The window search: each seeking vertex j merges into the first of the 2W vertices before it that
// passes; its root is that vertex's root, so a chain always ends at its earliest member. Roots go to
// aux2 (-1 kept), mark becomes 0 on merged vertices, aux numbers the kept ones. Returns the number
// kept. Callers set mark first (their selection state).
// Every test includes a squared position distance below positionLimit; it is checked first on a
// packed copy of the positions, which keeps the scan in cache.
template <class Seeks, class Passes>
int32_t windowMerge(MeshObject* mesh, int32_t window, float positionLimit, Seeks seeks, Passes passes)
{
    MeshVertex* v = mesh->vertices;
    const int32_t n = mesh->vertexCount;
    // The copy is taken once before the search, so positions must not change while the merge runs.
    std::vector<Vec3> packed(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
        setRoot(v[j], -1);
        packed[size_t(j)] = v[j].position;
    }
    // Widened to 64 bits because twice a window near the int32 maximum would overflow. An unsorted
    // mesh of 100 vertices has window 100 and reach 200, so each vertex is compared with all
    // earlier ones.
    const int64_t reach = 2 * int64_t(window);
    for (int32_t j = 0; j < n; ++j) {
        // A stopped run leaves the later vertices unmerged.
        if ((j & 4095) == 0 && meshWorkMustStop())
            break;
        if (!seeks(v[j]))
            continue;
        const Vec3 pj = packed[size_t(j)];
        // Scanning upwards from the far end of the window makes the lowest passing index win, so
        // the result depends only on the vertex order.
        for (int32_t m = int32_t(std::max<int64_t>(0, j - reach)); m < j; ++m) {
            const Vec3& pm = packed[size_t(m)];
            const float dx = pj.x - pm.x, dy = pj.y - pm.y, dz = pj.z - pm.z;
            // Written as a negated "less than" so that a NaN distance is rejected. The limit is
            // strict: with a limit of 0 even identical positions stay apart.
            if (!(dx * dx + dy * dy + dz * dz < positionLimit) || !passes(v[j], v[m]))
                continue;
            v[j].mark = 0;
            // Taking over the root of m keeps every chain one step long. With limit distance 1 and
            // vertices at x = 0, 0.9 and 1.8, vertex 1 takes root 0; vertex 2 is too far from 0
            // but passes against 1 and also gets root 0. Members of one group can therefore lie
            // further apart than the limit.
            setRoot(v[j], rootOf(v[m]) >= 0 ? rootOf(v[m]) : m);
            break;
        }
    }
    // Numbering runs after the search, in source order, so aux is a dense index from 0 to kept -
    // 1. Merged vertices keep their old aux, which is why mapped goes through the root.
    int32_t kept = 0;
    for (int32_t j = 0; j < n; ++j)
        if (rootOf(v[j]) < 0)
            v[j].aux = kept++;
    return kept;
}

// The result index of a source vertex after windowMerge.
int32_t mapped(const MeshObject* mesh, int32_t i)
{
    // One lookup is enough because a root is itself always unmerged. If vertices 0 and 2 are kept
    // and 1 has root 0, the results for 0, 1, 2 are 0, 0, 1.
    const MeshVertex& v = mesh->vertices[i];
    return rootOf(v) < 0 ? v.aux : mesh->vertices[rootOf(v)].aux;
}

// Tests result indices, not positions: a face whose corners merged into two or fewer vertices
// fails.
bool distinct(int32_t a, int32_t b, int32_t c) { return a != b && b != c && a != c; }

// The vertex fields the selective welds carry.
void copyWeldVertex(MeshVertex& w, const MeshVertex& v)
{
    w.position = v.position;
    w.normal = v.normal;
    w.uv = v.uv;
    w.colour = v.colour;
    std::memcpy(w.blendIndices, v.blendIndices, sizeof(w.blendIndices));
    w.mark = v.mark;
    w.aux = v.aux;
    w.group = v.group;
}

} // namespace

// Leaves out the name, text, bounds, renderFlags1 and packWordB, which the welds here treat
// differently and copy themselves where they want them.
void meshCarryHeader(MeshObject* to, const MeshObject* from)
{
    to->position = from->position;
    to->rotation = from->rotation;
    std::memcpy(to->planes, from->planes, sizeof(to->planes));
    to->planeCount = from->planeCount;
    std::memcpy(to->intTableA, from->intTableA, sizeof(to->intTableA));
    to->renderFlags0 = from->renderFlags0;
    to->renderFlags2 = from->renderFlags2;
    to->renderFlags3 = from->renderFlags3;
    to->renderFlagByte = from->renderFlagByte;
    to->packWordA = from->packWordA;
}

namespace {

// Morph keys of the kept vertices (those whose root is -1), in order.
void copyKeptMorphKeys(MeshObject* to, const MeshObject* from, int32_t kept)
{
    to->morphKeyCount = from->morphKeyCount;
    for (int32_t k = 0; k < from->morphKeyCount; ++k) {
        // Entries are packed in ascending source order, the same order in which windowMerge
        // numbers the kept vertices, so entry number and result index match. Changing one order
        // without the other would attach keys to the wrong vertices.
        to->morphKeys[k] = new MorphKeyEntry[size_t(kept)];
        int32_t at = 0;
        for (int32_t i = 0; i < from->vertexCount; ++i)
            if (rootOf(from->vertices[i]) < 0)
                to->morphKeys[k][at++] = from->morphKeys[k][i];
    }
}

// Sizes the face array of the result, so its test has to stay the same as the one in windowWeld's
// face loop; a face accepted there but not counted here would be written past the end.
int32_t countKeptFaces(const MeshObject* mesh, bool keepAll)
{
    int32_t count = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        if (keepAll || distinct(mapped(mesh, f.v0), mapped(mesh, f.v1), mapped(mesh, f.v2)))
            ++count;
    }
    return count;
}

// Selects what may merge in windowWeld. Scaled and ScaledUv2 stay within one vertex group,
// WithinTags within one face tag, Roots accepts only unmerged targets, and KeepFaces limits the
// seekers but drops no face.
enum class WindowKind { Scaled, ScaledUv2, Roots, KeepFaces, WithinTags };

// Shared body of the five window welds; a and b are the distance and texture tolerance, or the
// factor and an unused value for the scaled kinds. The order is fixed: sort, prepare the fields
// the tests read, merge, allocate, copy. Anything indexed by vertex has to be built after the
// sort, because the sort renumbers the vertices.
MeshObject* windowWeld(MeshObject* mesh, WindowKind kind, float a, float b)
{
    const int32_t window = meshSpatialSortVertices(mesh);
    MeshVertex* v = mesh->vertices;
    const int32_t n = mesh->vertexCount;
    bool anyTag = false;
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        anyTag = anyTag || mesh->faces[i].tag != 0;
    // The face tag each vertex belongs to (the last face using it decides).
    std::vector<int32_t> vertexTag;
    // Tags go to a side array here, so they keep their full width and the vertices' group field
    // stays untouched. A vertex that no face uses has tag 0.
    if (kind == WindowKind::WithinTags) {
        vertexTag.assign(size_t(n), 0);
        for (int32_t i = 0; i < mesh->faceCount; ++i) {
            const MeshFace& f = mesh->faces[i];
            for (const int32_t c : {f.v0, f.v1, f.v2})
                if (c >= 0 && c < n)
                    vertexTag[size_t(c)] = f.tag;
        }
    }
    if (kind == WindowKind::Scaled || kind == WindowKind::ScaledUv2)
        for (int32_t i = 0; i < mesh->faceCount; ++i) {
            const MeshFace& f = mesh->faces[i];
            // When faces with different tags share a vertex, the last face in order decides its
            // group. Vertices used by no face keep the group they came with.
            v[f.v0].group = v[f.v1].group = v[f.v2].group = int16_t(f.tag);
        }
    // Without a tagged face there is nothing to select by, so every vertex seeks.
    const bool selective = kind == WindowKind::KeepFaces && anyTag;
    for (int32_t i = 0; i < n; ++i)
        v[i].mark = selective ? 0 : 1;
    // Vertices of tagged faces become seekers, even where an untagged face shares them. The
    // targets are not restricted: a seeker may merge into an earlier vertex that does not seek
    // itself.
    if (selective)
        for (int32_t i = 0; i < mesh->faceCount; ++i) {
            const MeshFace& f = mesh->faces[i];
            if (f.tag != 0)
                v[f.v0].mark = v[f.v1].mark = v[f.v2].mark = 1;
        }

    int32_t kept = 0;
    switch (kind) {
    case WindowKind::Scaled:
    case WindowKind::ScaledUv2: {
        // The product is used directly as the squared limit. With factor 4 and a fine tolerance of
        // 0.01 the limit is 0.04, so vertices merge below a distance of 0.2.
        const float pos = a * tolFine(), uv = tolMedium();
        const bool second = kind == WindowKind::ScaledUv2;
        kept = windowMerge(
            mesh, window, pos, [](const MeshVertex&) { return true; },
            [=](const MeshVertex& j, const MeshVertex& m) {
                return j.group == m.group && positionDistanceSq(j, m) < pos && uvDistanceSq(j, m) < uv &&
                       (!second || secondPairDistanceSq(j, m) < uv);
            });
        break;
    }
    case WindowKind::WithinTags: {
        const float pos = a * a, uv = b * b;
        // The test gets references, not indices, and recovers an index by subtracting the array
        // start. This holds only while windowMerge passes elements of mesh->vertices itself and
        // not copies.
        const MeshVertex* base = v;
        kept = windowMerge(
            mesh, window, pos, [](const MeshVertex&) { return true; },
            [&, pos, uv](const MeshVertex& j, const MeshVertex& m) {
                return vertexTag[size_t(&j - base)] == vertexTag[size_t(&m - base)] && positionDistanceSq(j, m) < pos &&
                       uvDistanceSq(j, m) < uv;
            });
        break;
    }
    case WindowKind::Roots: {
        const float pos = a * a, uv = b * b;
        kept = windowMerge(
            mesh, window, pos, [](const MeshVertex&) { return true; },
            [=](const MeshVertex& j, const MeshVertex& m) {
                // Merged vertices have mark 0 and are passed over, so each merge goes directly to
                // a kept vertex and no chains form. With distance 1 and vertices at x = 0, 0.9 and
                // 1.8, vertex 1 merges into 0 but vertex 2 stays, since only vertex 1 was near
                // enough.
                return m.mark == 1 && positionDistanceSq(j, m) < pos && uvDistanceSq(j, m) < uv;
            });
        break;
    }
    case WindowKind::KeepFaces: {
        // A negative texture tolerance becomes a squared limit of 1000000, so coordinates may lie
        // anywhere below 1000 apart.
        const float pos = a * a, uv = b < 0.0f ? 1000000.0f : b * b;
        kept = windowMerge(
            mesh, window, pos, [](const MeshVertex& j) { return j.mark == 1; },
            [=](const MeshVertex& j, const MeshVertex& m) {
                return positionDistanceSq(j, m) < pos && uvDistanceSq(j, m) < uv;
            });
        break;
    }
    }

    const bool keepAll = kind == WindowKind::KeepFaces;
    MeshObject* out = new MeshObject;
    // The merge has to be finished here, since both counts depend on the final roots and
    // numbering.
    meshAllocArrays(out, kept, countKeptFaces(mesh, keepAll));
    for (int32_t i = 0; i < n; ++i) {
        if (rootOf(v[i]) >= 0)
            continue;
        MeshVertex& w = out->vertices[v[i].aux];
        if (kind == WindowKind::KeepFaces)
            copyWeldVertex(w, v[i]);
        else
            w = v[i];
    }
    int32_t at = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const int32_t a0 = mapped(mesh, f.v0), a1 = mapped(mesh, f.v1), a2 = mapped(mesh, f.v2);
        // KeepFaces lets faces with equal corners through, so its result has as many faces as the
        // source, in the same order, and face indices stay valid across the weld.
        if (!keepAll && !distinct(a0, a1, a2))
            continue;
        MeshFace& g = out->faces[at++];
        if (kind == WindowKind::KeepFaces) {
            g.normal = f.normal;
            g.tag = f.tag;
            g.radius = f.radius;
            std::memcpy(g.corner, f.corner, sizeof(g.corner));
            g.texture = f.texture;
            g.texture2 = f.texture2;
            g.ref = f.ref;
            g.origin0 = f.origin0;
            g.origin1 = f.origin1;
            g.mark = f.mark;
            g.faceByte = f.faceByte;
            g.savedTag = f.savedTag;
        } else {
            g = f;
            // Roots clears the corner data that the whole-face copy brought along; the other kinds
            // carry it over.
            if (kind == WindowKind::Roots)
                std::memset(g.corner, 0, sizeof(g.corner));
        }
        faceSetVertexIndices(g, a0, a1, a2);
    }
    // Only these two kinds bring morph keys and text along. The text pointer is moved, so the
    // source has none afterwards.
    if (kind == WindowKind::Roots || kind == WindowKind::KeepFaces) {
        copyKeptMorphKeys(out, mesh, kept);
        // One owner for the property text.
        out->text = mesh->text;
        mesh->text = nullptr;
    }
    meshRelinkFaceVertices(out);
    meshCalculateNormals(out, -1);
    meshCarryHeader(out, mesh);
    if (kind == WindowKind::KeepFaces) {
        out->renderFlags1 = mesh->renderFlags1;
        out->packWordB = mesh->packWordB;
        std::memcpy(out->name, mesh->name, sizeof(out->name));
    } else {
        meshCopyName(out, mesh);
    }
    return out;
}

bool vertexWeldFinite3(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

// Vertices are marked in a first pass because the face test reads the marks of all three corners.
// The former face tags and vertex marks are lost even when nothing is wrong, so callers that need
// them must save them first. Texture coordinates are repaired in place, while a bad position
// removes the vertex along with its faces.
int32_t meshSanitize(MeshObject* mesh)
{
    bool changed = false, badPosition = false;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        v.mark = 1;
        if (!vertexWeldFinite3(v.position)) {
            v.mark = 0;
            badPosition = true;
        }
        for (float* c : {&v.uv.x, &v.uv.y})
            if (!std::isfinite(*c)) {
                *c = 0.0f;
                changed = true;
            }
    }
    bool dropped = false;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        // A corner outside the vertex array counts as an invalid position.
        auto valid = [&](int32_t c) { return c >= 0 && c < mesh->vertexCount && mesh->vertices[c].mark == 1; };
        // The range check comes before the mark is read, so an index outside the array never
        // reaches the vertices.
        f.tag = valid(f.v0) && valid(f.v1) && valid(f.v2) ? 1 : 0;
        dropped = dropped || f.tag == 0;
    }
    // A bad position alone is enough to rebuild, even if no face uses that vertex; otherwise it
    // would stay in the mesh.
    if (dropped || badPosition) {
        // The morph keys go with the vertices they describe.
        MeshObject* extract = meshExtractByTag(mesh, 1);
        // No extract means no face was left, and the mesh gets empty arrays instead of its old
        // geometry.
        if (extract == nullptr) {
            extract = new MeshObject;
            meshAllocArrays(extract, 0, 0);
        }
        meshTakeGeometry(mesh, extract);
        changed = true;
    }
    for (float* c : {&mesh->position.x, &mesh->position.y, &mesh->position.z, &mesh->rotation.x, &mesh->rotation.y,
                     &mesh->rotation.z})
        if (!std::isfinite(*c)) {
            *c = 0.0f;
            changed = true;
        }
    return changed ? 1 : 0;
}

MeshObject* meshWeldVerticesScaled(MeshObject* mesh, float factor)
{
    return windowWeld(mesh, WindowKind::Scaled, factor, 0.0f);
}

MeshObject* meshWeldVerticesScaledUv2(MeshObject* mesh, float factor)
{
    return windowWeld(mesh, WindowKind::ScaledUv2, factor, 0.0f);
}

MeshObject* meshWeldWithinTags(MeshObject* mesh, float distance, float textureTolerance)
{
    return windowWeld(mesh, WindowKind::WithinTags, distance, textureTolerance);
}

MeshObject* meshWeldVerticesRoots(MeshObject* mesh, float distance, float textureTolerance)
{
    return windowWeld(mesh, WindowKind::Roots, distance, textureTolerance);
}

MeshObject* meshWeldVerticesKeepFaces(MeshObject* mesh, float distance, float textureTolerance)
{
    // Checked before windowWeld, so a mesh without faces is neither reordered nor has its working
    // fields touched.
    if (mesh->faceCount <= 0)
        return nullptr;
    return windowWeld(mesh, WindowKind::KeepFaces, distance, textureTolerance);
}

MeshObject* meshWeldVertices(MeshObject* mesh, float distance, float textureTolerance)
{
    return meshWeldMarkedVertices(mesh, distance, textureTolerance, 1);
}

namespace {

// Common body of the marked weld and the stoppable weld. nullOnStop decides what a stop during the
// search means: true returns null with nothing allocated for the result, false goes on with the
// merges found so far. The source has already been sanitized and sorted by then, so it is changed
// in either case.
MeshObject* weldMarked(MeshObject* mesh, float distance, float textureTolerance, int32_t keepOrigin, bool nullOnStop)
{
    // Must come first: it may replace the vertex and face arrays, and it removes faces with
    // corners outside the array, which the unchecked indexing below relies on. It also rewrites
    // the face tags, so the copies carry its tags and not the caller's.
    meshSanitize(mesh);
    if (mesh->faceCount <= 0)
        return nullptr;
    const int32_t window = meshSpatialSortVertices(mesh);
    MeshVertex* v = mesh->vertices;
    const int32_t n = mesh->vertexCount;
    bool anyMark = false;
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        anyMark = anyMark || mesh->faces[i].mark != 0;
    // The seekers: vertices of the marked faces, or all. They are worked out beside the vertices so
    // that the copies keep the source's fields as they came in; the source's working fields (mark,
    // aux, representative in aux2) are written at the end.
    std::vector<uint8_t> seeks(size_t(n), anyMark ? 0 : 1);
    // Only seeking is limited to marked faces. An unmarked vertex never moves, but a marked one
    // may merge into it.
    if (anyMark)
        for (int32_t i = 0; i < mesh->faceCount; ++i) {
            const MeshFace& f = mesh->faces[i];
            if (f.mark != 0)
                seeks[size_t(f.v0)] = seeks[size_t(f.v1)] = seeks[size_t(f.v2)] = 1;
        }
    const float pos = distance * distance, uv = textureTolerance < 0.0f ? 1000000.0f : textureTolerance * textureTolerance;
    std::vector<int32_t> root(size_t(n), -1);
    // With 32 unsorted vertices the window is 32 and the reach 64, so they are scanned; with 33
    // the reach is 66 and the search is binned, provided the distance is not zero.
    const int64_t reach = 2 * std::min<int64_t>(n, window);
    // Each seeker takes the first vertex of the window before it that is close enough. A wide window
    // (many vertices on one sorting plane, as a bevel's faces leave them) is searched by position:
    // the same first vertex, without a pass over the whole window for each seeker.
    const bool binned = reach > WINDOW_SCAN_LIMIT && pos > 0.0f;
    // The 1.0 is only a placeholder for the constructor; without binning nothing is added or
    // looked up.
    NearPoints earlier(binned ? pos : 1.0f);
    for (int32_t j = 0; j < n; ++j) {
        // Asked once per 4096 vertices, starting with vertex 0, so a run that is already stopped
        // ends before any merge.
        if ((j & 4095) == 0 && meshWorkMustStop()) {
            if (nullOnStop)
                return nullptr;
            break;
        }
        if (seeks[size_t(j)] != 0) {
            const int64_t from = std::max<int64_t>(0, j - reach);
            int32_t first = -1;
            auto consider = [&](int32_t m) {
                // Candidates from the bins may come in any order and from before the window, so
                // the range is tested here and the lowest index kept. That makes both searches
                // agree on the same vertex. Testing the index first also skips the distance work
                // for candidates that cannot win.
                if (m >= from && m < j && (first < 0 || m < first) && positionDistanceSq(v[j], v[m]) < pos &&
                    uvDistanceSq(v[j], v[m]) < uv)
                    first = m;
            };
            if (binned) {
                earlier.around(v[j].position, consider);
            } else {
                for (int32_t m = int32_t(from); m < j && first < 0; ++m)
                    consider(m);
            }
            if (first >= 0) {
                // The root of first is final because first comes before j, so one step always
                // reaches a kept vertex.
                root[size_t(j)] = root[size_t(first)] >= 0 ? root[size_t(first)] : first;
                seeks[size_t(j)] = 0;
            }
        }
        // Added after its own search, and also when it does not seek or was merged, because later
        // vertices may still reach a group through it.
        if (binned)
            earlier.add(v[j].position, j);
    }
    std::vector<int32_t> index(size_t(n), -1);
    int32_t kept = 0;
    for (int32_t j = 0; j < n; ++j)
        if (root[size_t(j)] < 0)
            index[size_t(j)] = kept++;
    // Result index of a source vertex. It reads only the side arrays, so it works before and after
    // the working fields are written.
    auto target = [&](int32_t i) { return index[size_t(root[size_t(i)] < 0 ? i : root[size_t(i)])]; };
    // Has to wait until the vertices are copied, or the copies would carry these values in place
    // of the incoming mark, aux and aux2. Merged seekers had their flag cleared, so mark 1 is left
    // on those that stayed.
    auto writeWorkingFields = [&] {
        for (int32_t j = 0; j < n; ++j) {
            v[j].mark = seeks[size_t(j)];
            v[j].aux = target(j);
            v[j].aux2 = uint32_t(root[size_t(j)]);
        }
    };
    int32_t faces = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        faces += distinct(target(f.v0), target(f.v1), target(f.v2)) ? 1 : 0;
    }
    // Decided before the result is allocated, so there is nothing to free. The working fields are
    // still written, and a caller can read the merge from the source even though it gets null.
    if (faces == 0) {
        writeWorkingFields();
        return nullptr;
    }

    MeshObject* out = new MeshObject;
    meshAllocArrays(out, kept, faces);
    out->morphKeyCount = mesh->morphKeyCount;
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
        out->morphKeys[k] = new MorphKeyEntry[size_t(kept)];
    for (int32_t j = 0; j < n; ++j) {
        const int32_t at = index[size_t(j)];
        if (at < 0)
            continue;
        MeshVertex& w = out->vertices[at];
        w = v[j];
        // The whole-vertex copy brings these two along, and they are reset to zero in the result.
        w.worldPosition = Vec3{};
        w.worldNormal = Vec3{};
        for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
            out->morphKeys[k][at] = mesh->morphKeys[k][j];
    }
    int32_t at = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const int32_t a0 = target(f.v0), a1 = target(f.v1), a2 = target(f.v2);
        if (!distinct(a0, a1, a2))
            continue;
        MeshFace& g = out->faces[at++];
        g = f;
        faceSetVertexIndices(g, a0, a1, a2);
        // The index counts faces as they stand after meshSanitize, so it matches the source's list
        // as the caller finds it afterwards.
        if (keepOrigin == 0)
            g.origin0 = i;
    }
    writeWorkingFields();
    meshRelinkFaceVertices(out);
    meshCalculateNormals(out, -1);
    meshCarryHeader(out, mesh);
    out->boundsMin = mesh->boundsMin;
    out->boundsMax = mesh->boundsMax;
    out->boundsCentre = mesh->boundsCentre;
    std::memcpy(out->worldBounds, mesh->worldBounds, sizeof(out->worldBounds));
    out->renderFlags1 = mesh->renderFlags1;
    std::memcpy(out->name, mesh->name, sizeof(out->name));
    // The text is duplicated here, so source and result each have their own, unlike in windowWeld
    // where it moves.
    out->text = meshCopyText(mesh);
    out->packWordB = mesh->packWordB;
    return out;
}

} // namespace

MeshObject* meshWeldMarkedVertices(MeshObject* mesh, float distance, float textureTolerance, int32_t keepOrigin)
{
    return weldMarked(mesh, distance, textureTolerance, keepOrigin, false);
}

MeshObject* meshWeldVerticesOrStop(MeshObject* mesh, float distance, float textureTolerance)
{
    return weldMarked(mesh, distance, textureTolerance, 1, true);
}

MeshObject* meshWeldDefault(MeshObject* mesh) { return meshWeldMarkedVertices(mesh, tolFine(), 0.001f, 1); }

namespace {

// A grid cell as three truncated floats; -0 and +0 are one cell.
struct VertexWeldCell {
    float x, y, z;
    // Float comparison treats -0 and +0 as equal, and the hash has to agree with it.
    bool operator==(const VertexWeldCell& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct VertexWeldCellHash {
    size_t operator()(const VertexWeldCell& c) const
    {
        uint32_t b[3];
        // Equal keys must hash equally, but -0 and +0 differ in their bits. Truncating -0.5 gives
        // -0 and 0.5 gives +0, so without the addition two vertices of one cell could land in
        // different buckets and stay apart.
        const float f[3] = {c.x + 0.0f, c.y + 0.0f, c.z + 0.0f}; // folds -0 into +0
        std::memcpy(b, f, sizeof b);
        return size_t(b[0]) * 73856093u ^ size_t(b[1]) * 19349663u ^ size_t(b[2]) * 83492791u;
    }
};

} // namespace

// Works in a single pass without sorting, so kept vertices stay in source order. Nearness is
// decided by the cell alone: two vertices close together on either side of a cell border do not
// merge.
MeshObject* meshWeldVerticesGrid(MeshObject* mesh, float cellSize)
{
    MeshObject* out = new MeshObject;
    meshCopyName(out, mesh);
    // The scale is a whole number, so the cells can be wider than asked for: a size of 0.4 gives
    // 2.5, truncated to 2, and cells 0.5 wide.
    const float scale = std::trunc(1.0f / cellSize);
    // Without a finite grid (a zero or non-finite size) only equal positions share a cell.
    const bool grid = std::isfinite(scale);
    MeshVertex* v = mesh->vertices;
    const int32_t n = mesh->vertexCount;
    // The first earlier vertex of each cell, found by hashing rather than by scanning every earlier
    // vertex; a NaN cell matches nothing.
    std::unordered_map<VertexWeldCell, int32_t, VertexWeldCellHash> first;
    first.reserve(size_t(n));
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        const Vec3& p = v[i].position;
        // With size 0.25 the scale is 4: x = 0.26 and 0.49 give 1.04 and 1.96 and share cell 1,
        // while 0.51 falls in cell 2. Truncation goes towards zero, so the cell at 0 is twice as
        // wide and -0.2 and 0.2 share it.
        const VertexWeldCell c = grid ? VertexWeldCell{std::trunc(scale * p.x), std::trunc(scale * p.y), std::trunc(scale * p.z)}
                            : VertexWeldCell{p.x, p.y, p.z};
        v[i].mark = 1;
        // A NaN never equals itself, so such a cell could not be found again; the vertex is kept
        // without being entered in the map.
        const bool comparable = !std::isnan(c.x) && !std::isnan(c.y) && !std::isnan(c.z);
        if (comparable) {
            const auto [it, added] = first.try_emplace(c, i);
            if (!added) {
                v[i].mark = 0;
                // The map holds only the first vertex of each cell, which is always a kept one, so
                // its aux is already the result index and no root is needed.
                v[i].aux = v[it->second].aux;
                continue;
            }
        }
        v[i].aux = kept++;
    }
    int32_t faces = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const int32_t a = v[f.v0].aux, b = v[f.v1].aux, c = v[f.v2].aux;
        // Only a face collapsed to a single vertex is left out; one with two equal corners stays.
        // The copy loop below repeats this test and has to match it.
        faces += (a == b && b == c) ? 0 : 1;
    }
    meshAllocArrays(out, kept, faces);
    out->morphKeyCount = mesh->morphKeyCount;
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
        out->morphKeys[k] = new MorphKeyEntry[size_t(kept)]();
    for (int32_t i = 0; i < n; ++i) {
        if (v[i].mark != 1)
            continue;
        MeshVertex& w = out->vertices[v[i].aux];
        w.position = v[i].position;
        w.normal = v[i].normal;
        w.uv = v[i].uv;
        w.colour = v[i].colour;
        std::memcpy(w.blendIndices, v[i].blendIndices, sizeof(w.blendIndices));
        for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
            out->morphKeys[k][v[i].aux] = mesh->morphKeys[k][i];
    }
    int32_t at = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const int32_t a = v[f.v0].aux, b = v[f.v1].aux, c = v[f.v2].aux;
        if (a == b && b == c)
            continue;
        MeshFace& g = out->faces[at++];
        faceSetVertexIndices(g, a, b, c);
        g.normal = f.normal;
        g.tag = f.tag;
        g.texture = f.texture;
        g.texture2 = f.texture2;
        g.ref = f.ref;
        std::memcpy(g.corner, f.corner, sizeof(g.corner));
        // Only the low 16 bits fit: face 40000 is stored as -25536.
        g.mark = int16_t(i);
    }
    meshRelinkFaceVertices(out);
    meshCarryHeader(out, mesh);
    out->packWordB = mesh->packWordB;
    return out;
}

MeshObject* meshWeldVerticesDefault(MeshObject* mesh) { return meshWeldVerticesGrid(mesh, tolMedium()); }

// Everything is built in local arrays first, and the mesh is changed only after the size check.
// The first corner to reach a vertex sets its uv; later corners either agree within the fine
// tolerance or get a vertex of their own. Normals are not carried, since they are calculated again
// at the end.
void meshSplitVerticesByCornerUV(MeshObject* mesh)
{
    const int32_t n = mesh->vertexCount;
    // Grows as corners need vertices of their own; source[i] is the vertex a working vertex copies.
    std::vector<MeshVertex> work(static_cast<size_t>(n));
    std::vector<int32_t> source(static_cast<size_t>(n));
    // Counts the corners placed on each working vertex. Zero means its uv has not been set yet, so
    // the first corner takes it without comparison.
    std::vector<int32_t> uses(size_t(n), 0);
    for (int32_t i = 0; i < n; ++i) {
        MeshVertex& w = work[size_t(i)];
        w.position = mesh->vertices[i].position;
        w.colour = mesh->vertices[i].colour;
        std::memcpy(w.blendIndices, mesh->vertices[i].blendIndices, sizeof(w.blendIndices));
        w.aux = mesh->vertices[i].aux;
        source[size_t(i)] = i;
    }
    const float tol = tolFine() * tolFine();
    std::vector<MeshFace> faces(size_t(mesh->faceCount));
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        int32_t corner[3] = {f.v0, f.v1, f.v2};
        for (int k = 0; k < 3; ++k) {
            int32_t vi = corner[k];
            const Vec2 c = faceCornerUv(f, k);
            const Vec2 have = work[size_t(vi)].uv;
            const float du = have.x - c.x, dv = have.y - c.y;
            if (uses[size_t(vi)] > 0 && du * du + dv * dv > tol) {
                // Filled completely before push_back, which may move the array and would leave a
                // reference into work dangling. Splits are not shared: if corners with u = 0, 0,
                // 0.5 and 0.5 meet at a vertex, the first two keep it and the other two get a new
                // vertex each.
                MeshVertex split{};
                split.position = work[size_t(vi)].position;
                split.colour = work[size_t(vi)].colour;
                std::memcpy(split.blendIndices, work[size_t(vi)].blendIndices, sizeof(split.blendIndices));
                split.aux = work[size_t(vi)].aux;
                source.push_back(source[size_t(vi)]);
                work.push_back(split);
                uses.push_back(0);
                vi = int32_t(work.size() - 1);
            }
            // Also runs for a corner that matched within tolerance, so the vertex holds the latest
            // such corner's coordinate and the next corner is compared with that one.
            work[size_t(vi)].uv = c;
            ++uses[size_t(vi)];
            corner[k] = vi;
        }
        MeshFace& g = faces[size_t(i)];
        faceSetVertexIndices(g, corner[0], corner[1], corner[2]);
        std::memcpy(g.corner, f.corner, 12); // the stored neighbours' bytes
        g.ref = f.ref;
        g.texture = f.texture;
        g.texture2 = f.texture2;
        g.origin0 = f.origin0;
        g.tag = f.tag;
        g.mark = f.mark;
        g.mark2 = f.mark2;
        g.savedTag = f.savedTag;
        g.radius = f.radius;
    }
    const size_t total = work.size();
    if (total > size_t(INT32_MAX))
        return; // cannot be numbered; the mesh stays as it was
    // Done while the old keys are still in place; source maps each entry back to its original
    // vertex, and the new arrays have the enlarged vertex count that is set below.
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k) {
        // Each new vertex moves with the vertex it was split from.
        MorphKeyEntry* key = new MorphKeyEntry[total];
        for (size_t i = 0; i < total; ++i)
            key[i] = mesh->morphKeys[k][source[i]];
        delete[] mesh->morphKeys[k];
        mesh->morphKeys[k] = key;
    }
    delete[] mesh->vertices;
    delete[] mesh->faces;
    mesh->vertices = nullptr;
    mesh->faces = nullptr;
    meshAllocArrays(mesh, int32_t(total), int32_t(faces.size()));
    if (total > 0)
        std::memcpy(static_cast<void*>(mesh->vertices), work.data(), sizeof(MeshVertex) * total);
    if (!faces.empty())
        std::memcpy(static_cast<void*>(mesh->faces), faces.data(), sizeof(MeshFace) * faces.size());
    // Runs once the new arrays hold their final contents, because face pointers to vertices would
    // not survive the replacement of the vertex array.
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
}
