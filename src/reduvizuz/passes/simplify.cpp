/*
 * Reduces a triangle mesh by collapsing edges, cheapest first by rising threshold, with the error
 * measured by quadrics summed at the vertices. Loading copies the mesh into working arrays; the
 * run then alternates between rebuilding the lists of triangles around each vertex and collapsing
 * edges below the current threshold. Each vertex owns a slice of the shared reference array, given
 * by firstRef and refCount, and a collapse may move that slice to the array's end. Deleted
 * triangles stay in place, flagged, until the next update or the final compaction. The conversion
 * back splits vertices whose corners disagree on texture coordinates.
 */
#include "reduvizuz/passes/simplify.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "reduvizuz/passes/pass_common.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_vec.h"

namespace {

Vec3 crossOf(const Vec3& a, const Vec3& b)
{
    Vec3 c;
    vec3Cross(c, a, b);
    return c;
}

// Determinant of the 3 x 3 matrix of quadric entries named by index.
double det3(const float* q, int a11, int a12, int a13, int a21, int a22, int a23, int a31, int a32, int a33)
{
    // Products are taken in double, as the terms can nearly cancel when the planes are almost
    // parallel.
    return double(q[a11]) * q[a22] * q[a33] + double(q[a13]) * q[a21] * q[a32] + double(q[a12]) * q[a23] * q[a31] -
           double(q[a13]) * q[a22] * q[a31] - double(q[a11]) * q[a23] * q[a32] - double(q[a12]) * q[a21] * q[a33];
}

// The ten entries are the upper triangle of a symmetric 4 x 4 matrix, row by row, so the
// off-diagonal ones count twice. The result is the sum of squared distances to the planes added
// in: for the plane z = 0 only q[7] is 1, and a point at height 0.5 gives 0.25.
float quadricError(const float* q, float x, float y, float z)
{
    return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y + 2 * q[5] * y * z +
           2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
}

// Edge j runs from corner j to the next one. The fourth entry is the smallest of the three, so
// genSimplifyRun can pass over a triangle with one comparison.
void setErrors(const SimplifyMesh* s, SimplifyTriangle& t)
{
    Vec3 p;
    for (int j = 0; j < 3; ++j)
        t.err[j] = genSimplifyEdgeError(s, t.v[j], t.v[(j + 1) % 3], p);
    t.err[3] = std::min(t.err[0], std::min(t.err[1], t.err[2]));
}

// True when moving vertex i (whose other end is partner) to p would fold one of its triangles over or
// make two of its edges nearly collinear; flags[k] = 1 for the triangles the collapse removes.
bool flips(const SimplifyMesh* s, const Vec3& p, int32_t i, int32_t partner, std::vector<uint8_t>& flags)
{
    const SimplifyVertex& v = s->vertices[i];
    // The vector only grows, so entries of deleted triangles or beyond refCount may be left from
    // another vertex. Readers therefore test deleted first, and use the flags only after a false
    // result.
    if (flags.size() < size_t(v.refCount))
        flags.resize(size_t(v.refCount));
    for (int32_t k = 0; k < v.refCount; ++k) {
        const SimplifyRef& r = s->refs[size_t(v.firstRef + k)];
        const SimplifyTriangle& t = s->triangles[r.triangle];
        if (t.deleted != 0)
            continue;
        const int32_t a = t.v[(r.corner + 1) % 3], b = t.v[(r.corner + 2) % 3];
        // A triangle holding both ends of the edge shrinks to a line, so it needs no fold test.
        if (a == partner || b == partner) {
            flags[size_t(k)] = 1;
            continue;
        }
        const Vec3 d1 = rzUnit(rzSub(s->vertices[a].position, p));
        const Vec3 d2 = rzUnit(rzSub(s->vertices[b].position, p));
        // Above 0.999 the two edges are within about 2.6 degrees of one line, in the same or the
        // opposite direction.
        if (std::fabs(vec3Dot(d1, d2)) > 0.999f)
            return true;
        const Vec3 n = rzUnit(crossOf(d1, d2));
        flags[size_t(k)] = 0;
        // Rejects a turn of more than about 84 degrees. The stored normal dates from iteration 0
        // and is not refreshed by collapses, so the turn is measured from the starting orientation
        // and cannot build up over many small moves.
        if (vec3Dot(n, t.normal) < 0.1f)
            return true;
    }
    return false;
}

// The corners of vertex i follow p by barycentric interpolation inside their triangles (as they are
// before the move). A triangle without area has no barycentric coordinates and keeps its own. A p
// outside the triangle takes the nearest mix of its corners (negative weights dropped), so texture
// coordinates never leave the range the corners span.
void moveTextureCoordinates(SimplifyMesh* s, const Vec3& p, int32_t i, const std::vector<uint8_t>& flags)
{
    const SimplifyVertex& v = s->vertices[i];
    for (int32_t k = 0; k < v.refCount; ++k) {
        const SimplifyRef& r = s->refs[size_t(v.firstRef + k)];
        SimplifyTriangle& t = s->triangles[r.triangle];
        if (t.deleted != 0 || flags[size_t(k)] != 0)
            continue;
        // Reads the corner positions as stored, so it has to run for both ends of the edge before
        // the surviving vertex is moved.
        const Vec3& c0 = s->vertices[t.v[0]].position;
        const Vec3 e1 = rzSub(s->vertices[t.v[1]].position, c0), e2 = rzSub(s->vertices[t.v[2]].position, c0);
        const Vec3 q = rzSub(p, c0);
        const float d00 = vec3Dot(e1, e1), d01 = vec3Dot(e1, e2), d11 = vec3Dot(e2, e2);
        const float d20 = vec3Dot(q, e1), d21 = vec3Dot(q, e2);
        // Without area this divides by zero, and the finite test below then leaves the corner as
        // it was.
        const float rr = 1.0f / (d11 * d00 - d01 * d01);
        float b1 = (d20 * d11 - d21 * d01) * rr, b2 = (d21 * d00 - d20 * d01) * rr, b0 = 1.0f - b1 - b2;
        if (!std::isfinite(b0) || !std::isfinite(b1) || !std::isfinite(b2))
            continue;
        // The weights add up to 1 before negative ones are dropped, so the sum is not below 1
        // apart from rounding. Weights -0.2, 0.7, 0.5 become 0, 0.583, 0.417.
        b0 = std::max(b0, 0.0f);
        b1 = std::max(b1, 0.0f);
        b2 = std::max(b2, 0.0f);
        const float sum = b0 + b1 + b2;
        b0 /= sum;
        b1 /= sum;
        b2 /= sum;
        float out[3];
        for (int c = 0; c < 3; ++c)
            out[c] = b0 * t.uvw[0][c] + b1 * t.uvw[1][c] + b2 * t.uvw[2][c];
        if (std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]))
            std::memcpy(t.uvw[r.corner], out, sizeof(out));
    }
}

// The triangles of vertex i after the collapse into i0: removed ones counted, the others renamed,
// their errors recomputed and their references appended.
void updateTriangles(SimplifyMesh* s, int32_t i0, int32_t i, const std::vector<uint8_t>& flags, int64_t& deleted)
{
    const SimplifyVertex v = s->vertices[i];
    for (int32_t k = 0; k < v.refCount; ++k) {
        const SimplifyRef r = s->refs[size_t(v.firstRef + k)];
        SimplifyTriangle& t = s->triangles[r.triangle];
        if (t.deleted != 0)
            continue;
        // A triangle on the collapsed edge is listed at both ends. The first call deletes it and
        // the second skips it, so an edge between two triangles adds 2 to the count, not 4.
        if (flags[size_t(k)] != 0) {
            t.deleted = 1;
            ++deleted;
            continue;
        }
        t.v[r.corner] = i0;
        // Keeps the triangle out of further collapses in this pass, as its shape and errors have
        // just changed.
        t.dirty = 1;
        // Needs the new position and the summed quadric of i0 in place already, which is why the
        // caller writes them first.
        setErrors(s, t);
        s->refs.push_back(r);
    }
}

} // namespace

bool genSimplifyLoad(SimplifyMesh* s, MeshObject* source, int32_t freeze)
{
    const int64_t nf = std::max(source->faceCount, 0), nv = std::max(source->vertexCount, 0);
    // Checked before anything is released, so a refused load leaves the previous contents of s
    // alone.
    if (2 * nf > genSizeCap || 2 * nv > genSizeCap)
        return false;
    genSimplifyFree(s);
    // The trailing parentheses value-initialise the entries; the frozen flag is built up with |=
    // below and relies on starting at 0.
    s->triangles = new SimplifyTriangle[size_t(2 * nf)]();
    s->vertices = new SimplifyVertex[size_t(2 * nv)]();
    s->refs.reserve(size_t(16 * nv));
    std::vector<int32_t> neighbours;
    if (freeze != 0)
        neighbours = genNeighboursBeside(source);
    // All vertices are copied under their own index, used or not, so the face corners stay valid
    // as they are.
    for (int32_t i = 0; i < nv; ++i) {
        const MeshVertex& m = source->vertices[i];
        SimplifyVertex& v = s->vertices[i];
        v.position = m.position;
        std::memcpy(v.blend16, m.blendIndices, sizeof(v.blend16));
        v.blend32 = m.colour;
    }
    s->vertexCount = int32_t(nv);
    // Counts the triangles kept. Faces with a corner outside the vertex range are dropped and the
    // rest close up, so at can fall behind i.
    int32_t at = 0;
    for (int32_t i = 0; i < nf; ++i) {
        const MeshFace& f = source->faces[i];
        const int32_t c[3] = {f.v0, f.v1, f.v2};
        if (std::any_of(c, c + 3, [&](int32_t x) { return x < 0 || x >= nv; }))
            continue;
        SimplifyTriangle& t = s->triangles[at++];
        std::memcpy(t.v, c, sizeof(c));
        t.normal = f.normal;
        for (int k = 0; k < 3; ++k) {
            // Undefined coordinates read as 0, so that none reaches the result.
            const Vec2 uv = faceCornerUv(f, k);
            t.uvw[k][0] = std::isfinite(uv.x) ? uv.x : 0.0f;
            t.uvw[k][1] = std::isfinite(uv.y) ? uv.y : 0.0f;
        }
        t.texture = f.texture;
        t.secondTexture = f.texture2;
        t.reflective = f.ref;
        if (freeze != 0)
            for (int k = 0; k < 3; ++k)
                t.frozen |= neighbours[3 * size_t(i) + size_t(k)] < 0 ? 1 : 0;
    }
    s->triangleCount = at;
    return true;
}

void genSimplifyFree(SimplifyMesh* s)
{
    // Deleting a null pointer does nothing, so this also works on a mesh that was already freed.
    delete[] s->triangles;
    delete[] s->vertices;
    s->triangles = nullptr;
    s->vertices = nullptr;
    s->refs.clear();
    s->refs.shrink_to_fit();
    s->triangleCount = s->vertexCount = s->refCount = 0;
}

float genSimplifyEdgeError(const SimplifyMesh* s, int32_t a, int32_t b, Vec3& position)
{
    const SimplifyVertex& va = s->vertices[a];
    const SimplifyVertex& vb = s->vertices[b];
    float q[10];
    for (int i = 0; i < 10; ++i)
        q[i] = va.quadric[i] + vb.quadric[i];
    const bool border = va.border != 0 && vb.border != 0;
    // The determinant of the 3 x 3 part is 0 when the planes do not fix a single point, as on a
    // flat area; the ends and the midpoint are then tried instead. An edge with both ends on a
    // border takes that way as well.
    const double det = det3(q, 0, 1, 2, 1, 4, 5, 2, 5, 7);
    if (det != 0 && !std::isnan(det) && !border) {
        // Cramer's rule for the point where the gradient vanishes. The last column holds the
        // right-hand side, and moving it there sets the signs. For the planes x = 1, y = 2, z = 3
        // the determinant is 1 and x = -(-1) / 1 = 1.
        position.x = float(-det3(q, 1, 2, 3, 4, 5, 6, 5, 7, 8) / det);
        position.y = float(det3(q, 0, 2, 3, 1, 5, 6, 2, 7, 8) / det);
        position.z = float(-det3(q, 0, 1, 3, 1, 4, 6, 2, 5, 8) / det);
        return quadricError(q, position.x, position.y, position.z);
    }
    const Vec3 pa = va.position, pb = vb.position;
    const Vec3 mid{(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f, (pa.z + pb.z) * 0.5f};
    const float ea = quadricError(q, pa.x, pa.y, pa.z), eb = quadricError(q, pb.x, pb.y, pb.z),
                em = quadricError(q, mid.x, mid.y, mid.z);
    // Ties: the midpoint before b, b before a.
    float best = ea;
    position = pa;
    if (eb <= best) {
        best = eb;
        position = pb;
    }
    if (em <= best) {
        best = em;
        position = mid;
    }
    return best;
}

void genSimplifyUpdate(SimplifyMesh* s, int32_t iteration)
{
    // References hold triangle indices, so the deleted triangles must be squeezed out before the
    // lists are rebuilt below.
    if (iteration > 0) {
        int32_t dst = 0;
        for (int32_t i = 0; i < s->triangleCount; ++i)
            if (s->triangles[i].deleted == 0)
                s->triangles[dst++] = s->triangles[i];
        s->triangleCount = dst;
    }
    // Quadrics start from the planes once; afterwards they grow by addition when vertices merge,
    // which keeps the memory of the original surface.
    if (iteration == 0) {
        for (int32_t i = 0; i < s->vertexCount; ++i)
            std::fill(std::begin(s->vertices[i].quadric), std::end(s->vertices[i].quadric), 0.0f);
        for (int32_t i = 0; i < s->triangleCount; ++i) {
            SimplifyTriangle& t = s->triangles[i];
            const Vec3& c0 = s->vertices[t.v[0]].position;
            const Vec3 n = rzUnit(crossOf(rzSub(s->vertices[t.v[1]].position, c0), rzSub(s->vertices[t.v[2]].position, c0)));
            t.normal = n;
            const float d = -vec3Dot(n, c0);
            // Outer product of (n, d) with itself for the plane n . p + d = 0, in the entry order
            // quadricError reads.
            const float plane[10] = {n.x * n.x, n.x * n.y, n.x * n.z, n.x * d, n.y * n.y,
                                     n.y * n.z, n.y * d,   n.z * n.z, n.z * d, d * d};
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 10; ++k)
                    s->vertices[t.v[j]].quadric[k] += plane[k];
        }
        // A loop of its own, because an edge error needs the complete quadrics of both ends.
        for (int32_t i = 0; i < s->triangleCount; ++i)
            setErrors(s, s->triangles[i]);
    }
    for (int32_t i = 0; i < s->vertexCount; ++i) {
        s->vertices[i].firstRef = 0;
        s->vertices[i].refCount = 0;
    }
    // Counting sort of corners by vertex: count, turn the counts into starts, then fill. Counts 2,
    // 3, 1 give starts 0, 2, 5; refCount is zeroed in between and serves as the fill position.
    for (int32_t i = 0; i < s->triangleCount; ++i)
        for (int j = 0; j < 3; ++j)
            ++s->vertices[s->triangles[i].v[j]].refCount;
    int32_t sum = 0;
    for (int32_t i = 0; i < s->vertexCount; ++i) {
        s->vertices[i].firstRef = sum;
        sum += s->vertices[i].refCount;
        s->vertices[i].refCount = 0;
    }
    // Also cuts off the entries that collapses of the previous pass appended.
    s->refs.resize(size_t(3) * size_t(s->triangleCount));
    for (int32_t i = 0; i < s->triangleCount; ++i)
        for (int j = 0; j < 3; ++j) {
            SimplifyVertex& v = s->vertices[s->triangles[i].v[j]];
            s->refs[size_t(v.firstRef + v.refCount++)] = SimplifyRef{i, j};
        }
    s->refCount = 3 * s->triangleCount;
    // Borders are found once, on the uncollapsed mesh, and keep their value for the later
    // iterations.
    if (iteration == 0) {
        std::vector<int32_t> ids, counts;
        for (int32_t i = 0; i < s->vertexCount; ++i)
            s->vertices[i].border = 0;
        for (int32_t i = 0; i < s->vertexCount; ++i) {
            const SimplifyVertex& v = s->vertices[i];
            ids.clear();
            counts.clear();
            for (int32_t k = 0; k < v.refCount; ++k) {
                const SimplifyTriangle& t = s->triangles[s->refs[size_t(v.firstRef + k)].triangle];
                for (int j = 0; j < 3; ++j) {
                    // Counts how often each vertex occurs in the triangles around v. In a closed
                    // fan each rim vertex occurs twice; one that occurs once shares a single
                    // triangle with v, so the edge between them is open.
                    const auto it = std::find(ids.begin(), ids.end(), t.v[j]);
                    if (it == ids.end()) {
                        ids.push_back(t.v[j]);
                        counts.push_back(1);
                    } else {
                        ++counts[size_t(it - ids.begin())];
                    }
                }
            }
            for (size_t j = 0; j < ids.size(); ++j)
                if (counts[j] == 1)
                    s->vertices[ids[j]].border = 1;
        }
    }
}

void genSimplifyRun(SimplifyMesh* s, int32_t target, float aggressiveness)
{
    for (int32_t i = 0; i < s->triangleCount; ++i)
        s->triangles[i].deleted = 0;
    const int64_t start = s->triangleCount;
    int64_t deleted = 0;
    std::vector<uint8_t> flags0(static_cast<size_t>(start)), flags1(static_cast<size_t>(start));
    for (int32_t iteration = 0; iteration < 100; ++iteration) {
        if (start - deleted <= target)
            break;
        genSimplifyUpdate(s, iteration);
        for (int32_t i = 0; i < s->triangleCount; ++i)
            s->triangles[i].dirty = 0;
        // Rises with each pass, so cheap edges go first. For an aggressiveness of 7 it is about
        // 2.2e-6 in pass 0 and about 0.063 in pass 10.
        const double threshold = 1e-9 * std::pow(double(iteration + 3), double(aggressiveness));
        for (int32_t i = 0; i < s->triangleCount; ++i) {
            SimplifyTriangle& t = s->triangles[i];
            if (t.err[3] > threshold || t.deleted != 0 || t.dirty != 0 || t.frozen != 0)
                continue;
            for (int j = 0; j < 3; ++j) {
                // Written as a negation so that an undefined error is skipped too; the test on
                // err[3] above would let it through.
                if (!(t.err[j] < threshold))
                    continue;
                const int32_t i0 = t.v[j], i1 = t.v[(j + 1) % 3];
                // A border vertex is not merged with an inner one, which would pull the outline
                // inwards.
                if (s->vertices[i0].border != s->vertices[i1].border)
                    continue;
                Vec3 p;
                // Called for the position, which setErrors throws away.
                genSimplifyEdgeError(s, i0, i1, p);
                // Both ends are tested before anything is changed, so a rejected edge leaves the
                // mesh untouched.
                if (flips(s, p, i0, i1, flags0) || flips(s, p, i1, i0, flags1))
                    continue;
                moveTextureCoordinates(s, p, i0, flags0);
                moveTextureCoordinates(s, p, i1, flags1);
                // i0 survives and carries the planes of both ends; no remaining triangle names i1
                // after the updates below.
                SimplifyVertex& v0 = s->vertices[i0];
                v0.position = p;
                for (int k = 0; k < 10; ++k)
                    v0.quadric[k] += s->vertices[i1].quadric[k];
                const size_t first = s->refs.size();
                updateTriangles(s, i0, i0, flags0, deleted);
                updateTriangles(s, i0, i1, flags1, deleted);
                const size_t n = s->refs.size() - first;
                SimplifyVertex& w = s->vertices[i0];
                // The new list goes back into the old slice if it fits, else the slice moves to
                // the appended tail. Two vertices with 6 triangles each that share 2 leave 4 + 4 =
                // 8, more than 6, so the tail is used.
                if (n <= size_t(w.refCount))
                    std::copy(s->refs.begin() + std::ptrdiff_t(first), s->refs.end(), s->refs.begin() + w.firstRef);
                else
                    w.firstRef = int32_t(first);
                w.refCount = int32_t(n);
                s->refCount = int32_t(s->refs.size());
                // One collapse per triangle and pass: this one is now deleted or dirty, and its
                // remaining edges wait for the next update.
                break;
            }
            // Tested after each triangle as well as each pass. A collapse may remove two triangles
            // at once, so the result can end just below the target.
            if (start - deleted <= target)
                break;
        }
    }
    genSimplifyCompact(s);
}

void genSimplifyCompact(SimplifyMesh* s)
{
    // Here refCount only flags vertices in use and firstRef becomes the new index, so the
    // reference lists no longer hold afterwards.
    for (int32_t i = 0; i < s->vertexCount; ++i)
        s->vertices[i].refCount = 0;
    int32_t dst = 0;
    for (int32_t i = 0; i < s->triangleCount; ++i) {
        if (s->triangles[i].deleted != 0)
            continue;
        SimplifyTriangle& t = s->triangles[dst++];
        // dst never passes i, so the copy overwrites no triangle that is still to be read.
        t = s->triangles[i];
        for (int j = 0; j < 3; ++j)
            s->vertices[t.v[j]].refCount = 1;
    }
    s->triangleCount = dst;
    int32_t used = 0;
    for (int32_t i = 0; i < s->vertexCount; ++i) {
        SimplifyVertex& v = s->vertices[i];
        if (v.refCount == 0)
            continue;
        // The new index is stored at the old place, and the copy below leaves firstRef alone, so
        // the map survives the move. With vertices 0, 2 and 5 in use, the triangle (0, 2, 5)
        // becomes (0, 1, 2).
        v.firstRef = used;
        SimplifyVertex& to = s->vertices[used++];
        to.position = v.position;
        std::memcpy(to.blend16, v.blend16, sizeof(to.blend16));
        to.blend32 = v.blend32;
    }
    for (int32_t i = 0; i < s->triangleCount; ++i)
        for (int j = 0; j < 3; ++j)
            s->triangles[i].v[j] = s->vertices[s->triangles[i].v[j]].firstRef;
    s->vertexCount = used;
}

MeshObject* genSimplifyToMesh(const SimplifyMesh* s)
{
    const int64_t nv = s->vertexCount, nt = s->triangleCount;
    // Leaves space for up to eight times the vertices, limited by genSizeCap but never less than
    // nv.
    const int64_t room = std::max<int64_t>(nv, std::min<int64_t>(8 * nv, genSizeCap));
    MeshObject* work = new MeshObject;
    meshAllocArrays(work, int32_t(room), int32_t(nt));
    for (int64_t i = 0; i < nv; ++i) {
        MeshVertex& v = work->vertices[i];
        v.position = s->vertices[i].position;
        v.colour = s->vertices[i].blend32;
        std::memcpy(v.blendIndices, s->vertices[i].blend16, sizeof(v.blendIndices));
        v.mark = 0;
        v.aux = 0;
    }
    int64_t count = nv;
    const float tol = tolMedium();
    for (int64_t i = 0; i < nt; ++i) {
        const SimplifyTriangle& t = s->triangles[i];
        int32_t corner[3];
        for (int k = 0; k < 3; ++k) {
            int32_t vi = t.v[k];
            const Vec2 uv{t.uvw[k][0], t.uvw[k][1]};
            const Vec2 have = work->vertices[vi].uv;
            // mark counts the corners that already use the vertex. The first one sets its
            // coordinates; a later one that differs by more than the tolerance gets a copy. Once
            // the room is used up, the corner shares the vertex and its coordinates replace the
            // stored ones.
            if (work->vertices[vi].mark > 0 && count < room &&
                std::hypot(have.x - uv.x, have.y - uv.y) > tol) {
                work->vertices[count] = work->vertices[vi];
                // The copy starts without users, so the increment below counts this corner as its
                // first.
                work->vertices[count].mark = 0;
                vi = int32_t(count++);
            }
            work->vertices[vi].uv = uv;
            ++work->vertices[vi].mark;
            corner[k] = vi;
        }
        MeshFace& f = work->faces[i];
        faceSetVertexIndices(f, corner[0], corner[1], corner[2]);
        f.ref = t.reflective;
        f.texture = int16_t(t.texture);
        f.texture2 = int16_t(t.secondTexture);
        f.tag = 0;
        f.mark = 0;
    }
    // The arrays were allocated for room vertices; the count is set to those in use before the
    // mesh is processed further.
    work->vertexCount = int32_t(count);
    meshRelinkFaceVertices(work);
    meshCalculateNormals(work, -1);
    MeshObject* out = meshClone(work);
    meshDelete(work);
    return out;
}
