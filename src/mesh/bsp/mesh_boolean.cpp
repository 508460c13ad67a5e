#include "mesh/bsp/mesh_boolean.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/maths/mat4.h"
#include "mesh/bsp/bsp_cut.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_hooks.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"

namespace {

struct MeshDeleter {
    void operator()(MeshObject* m) const { meshDelete(m); }
};
using MeshPtr = std::unique_ptr<MeshObject, MeshDeleter>;

// The tree and the work arrays go on every path out of an operation.
struct WorkRelease {
    BspContext* context;
    ~WorkRelease()
    {
        bspTreeFree(context);
        bspContextReleaseArrays(context);
    }
};

void prepare(MeshObject* m)
{
    meshCalculateNormals(m, -1);
    meshUpdateWorldCoords(m);
}

bool meshBooleanFinite3(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Operands the work can take: counts within the cap and finite world coordinates.
bool usable(const MeshObject* m)
{
    if (m->vertexCount > bspWorkCap || m->faceCount > bspWorkCap)
        return false;
    for (int32_t i = 0; i < m->vertexCount; ++i)
        if (!meshBooleanFinite3(m->vertices[i].worldPosition))
            return false;
    return true;
}

// Checked before the weld, which could otherwise drop the bad vertices quietly.
bool finiteOperand(const MeshObject* m)
{
    if (!meshBooleanFinite3(m->position) || !meshBooleanFinite3(m->rotation))
        return false;
    for (int32_t i = 0; i < m->vertexCount; ++i)
        if (!meshBooleanFinite3(m->vertices[i].position))
            return false;
    return true;
}

bool anyTouched(const MeshObject* m)
{
    for (int32_t i = 0; i < m->faceCount; ++i)
        if (m->faces[i].tag == 0)
            return true;
    return false;
}

// Work vertex i is q's vertex i; the work polygons are q's touched faces.
bool fillWork(BspContext* c, const MeshObject* q)
{
    int64_t touched = 0;
    for (int32_t i = 0; i < q->faceCount; ++i)
        touched += q->faces[i].tag == 0 ? 1 : 0;
    c->vertexCount = c->polygonCount = 0;
    if (!bspContextReserve(c, q->vertexCount, touched))
        return false;
    for (int32_t i = 0; i < q->vertexCount; ++i) {
        const MeshVertex& v = q->vertices[i];
        c->vertices[i] = BspWorkVertex{v.position, v.worldPosition, v.uv, 0, 0.0f, i};
    }
    c->vertexCount = q->vertexCount;
    for (int32_t i = 0; i < q->faceCount; ++i) {
        const MeshFace& f = q->faces[i];
        if (f.tag == 0)
            c->polygons[c->polygonCount++] = BspWorkPolygon{f.v0, f.v1, f.v2, f.texture, f.texture2, f.origin0, 0, 0, f.ref};
    }
    return true;
}

void cutWork(BspContext* c, float bias)
{
    if (c->planeListMode == 0) {
        bspCutByTree(c, 0, 0, c->root, bias);
        return;
    }
    bspCollectCutPlanes(c, c->root);
    c->polygonCount = bspCutByPlaneList(c, 0, c->polygonCount, bias);
    listFreeAllNodes(c->cutPlanes);
}

// Every work vertex, colour and blend indices from its source vertex of q, and room for the work
// polygons and q's faces.
MeshPtr newResult(const BspContext* c, const MeshObject* q)
{
    MeshPtr r(new MeshObject);
    meshAllocArrays(r.get(), c->vertexCount, c->polygonCount + q->faceCount);
    for (int32_t i = 0; i < c->vertexCount; ++i) {
        const BspWorkVertex& w = c->vertices[i];
        MeshVertex& v = r->vertices[i];
        v.position = w.position;
        v.worldPosition = w.worldPosition;
        v.uv = w.uv;
        const MeshVertex& s = q->vertices[w.sourceVertex];
        v.colour = s.colour;
        std::memcpy(v.blendIndices, s.blendIndices, sizeof v.blendIndices);
    }
    return r;
}

// The results' faces in order, the work polygons then q's untouched faces; sort(v0, v1, v2, face) names
// the mesh (0, 1) whose next face slot takes the face, or -1 to drop it (face: q's face index for an
// untouched face, -1 for a work polygon).
template <class Sort>
void meshBooleanWriteFaces(const BspContext* c, const MeshObject* q, MeshObject* const* meshes, int32_t* counts, Sort sort)
{
    auto write = [&](int32_t v0, int32_t v1, int32_t v2, int32_t face, const auto& src) {
        const int k = sort(v0, v1, v2, face);
        if (k < 0)
            return;
        MeshObject* m = meshes[k];
        MeshFace& f = m->faces[counts[k]++];
        f.v0 = v0;
        f.v1 = v1;
        f.v2 = v2;
        f.p0 = &m->vertices[v0];
        f.p1 = &m->vertices[v1];
        f.p2 = &m->vertices[v2];
        f.texture = src.texture;
        f.texture2 = src.texture2;
        f.origin0 = src.origin0;
        f.ref = src.ref;
        f.tag = 0;
    };
    for (int32_t i = 0; i < c->polygonCount; ++i) {
        const BspWorkPolygon& p = c->polygons[i];
        write(p.v0, p.v1, p.v2, -1, p);
    }
    for (int32_t i = 0; i < q->faceCount; ++i) {
        const MeshFace& f = q->faces[i];
        if (f.tag == -1)
            write(f.v0, f.v1, f.v2, i, f);
    }
}

// True when the triangle of work vertices ends in a back leaf of the context's tree.
bool meshBooleanClassify(BspContext* c, int32_t v0, int32_t v1, int32_t v2, float bias)
{
    return bspClassifyPoint(c, c->root, c->vertices[v0].worldPosition, c->vertices[v1].worldPosition,
                            c->vertices[v2].worldPosition, bias);
}

void finishResult(MeshObject* r, int32_t faces, const MeshObject* q)
{
    r->faceCount = faces;
    if (faces == 0) {
        delete[] r->faces;
        r->faces = nullptr;
    }
    meshRelinkFaceVertices(r);
    meshCalculateNormals(r, -1);
    r->rotation = q->rotation;
    r->position = q->position;
    std::memcpy(r->planes, q->planes, sizeof r->planes);
    r->planeCount = q->planeCount;
    std::memcpy(r->intTableA, q->intTableA, sizeof r->intTableA);
    r->renderFlags0 = q->renderFlags0;
    r->renderFlags2 = q->renderFlags2;
    r->renderFlagByte = q->renderFlagByte;
    r->renderFlags3 = q->renderFlags3;
}

// Rebuilds the tree from every face of the cutting mesh.
void rebuildFromAllFaces(BspContext* c, MeshObject* cutter, float sign)
{
    bspTreeFree(c);
    for (int32_t i = 0; i < cutter->faceCount; ++i)
        cutter->faces[i].tag = 0;
    bspBuildFromMesh(c, cutter, sign, c->buildToleranceScale);
}

// The cutting mesh's faces for ray parity. Rays run along (MESH_BOOLEAN_RAY_X, MESH_BOOLEAN_RAY_Y, 1), which no axis or face
// diagonal of a built shape lies along; in coordinates sheared along it (X = x - MESH_BOOLEAN_RAY_X z, Y = y -
// MESH_BOOLEAN_RAY_Y z) a ray is one point, and a grid over X, Y lists each face in the cells its sheared box
// covers, so a test visits the faces above one cell only.
constexpr double MESH_BOOLEAN_RAY_X = 0.0137482, MESH_BOOLEAN_RAY_Y = 0.0291637;

struct MeshBooleanRays {
    struct Face {
        double p[3][3];
        double s[3][2]; // sheared corners
    };
    std::vector<Face> faces;
    std::vector<std::vector<int32_t>> cells;
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    int32_t n = 1;
    double volume = 0;

    explicit MeshBooleanRays(const MeshObject* r)
    {
        faces.resize(static_cast<size_t>(r->faceCount));
        lo[0] = lo[1] = INFINITY;
        hi[0] = hi[1] = -INFINITY;
        for (int32_t i = 0; i < r->faceCount; ++i) {
            const MeshFace& f = r->faces[i];
            Face& g = faces[size_t(i)];
            const Vec3* w[3] = {&f.p0->worldPosition, &f.p1->worldPosition, &f.p2->worldPosition};
            for (int k = 0; k < 3; ++k) {
                g.p[k][0] = w[k]->x, g.p[k][1] = w[k]->y, g.p[k][2] = w[k]->z;
                g.s[k][0] = g.p[k][0] - MESH_BOOLEAN_RAY_X * g.p[k][2];
                g.s[k][1] = g.p[k][1] - MESH_BOOLEAN_RAY_Y * g.p[k][2];
                for (int a = 0; a < 2; ++a)
                    lo[a] = std::min(lo[a], g.s[k][a]), hi[a] = std::max(hi[a], g.s[k][a]);
            }
            volume += g.p[0][0] * (g.p[1][1] * g.p[2][2] - g.p[1][2] * g.p[2][1]) +
                      g.p[0][1] * (g.p[1][2] * g.p[2][0] - g.p[1][0] * g.p[2][2]) +
                      g.p[0][2] * (g.p[1][0] * g.p[2][1] - g.p[1][1] * g.p[2][0]);
        }
        n = std::clamp(int32_t(std::sqrt(double(r->faceCount))), 1, 256);
        cells.assign(size_t(n) * size_t(n), {});
        for (size_t i = 0; i < faces.size(); ++i) {
            const Face& g = faces[i];
            const int32_t x0 = cell(std::min({g.s[0][0], g.s[1][0], g.s[2][0]}), 0), x1 = cell(std::max({g.s[0][0], g.s[1][0], g.s[2][0]}), 0);
            const int32_t y0 = cell(std::min({g.s[0][1], g.s[1][1], g.s[2][1]}), 1), y1 = cell(std::max({g.s[0][1], g.s[1][1], g.s[2][1]}), 1);
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x)
                    cells[size_t(y) * size_t(n) + size_t(x)].push_back(int32_t(i));
        }
    }

    int32_t cell(double v, int a) const
    {
        const double span = hi[a] - lo[a];
        return span > 0 ? std::clamp(int32_t((v - lo[a]) / span * n), 0, n - 1) : 0;
    }

    // Parity of the faces the ray from p crosses; a ray that passes within rounding of an edge or
    // starts on a face is cast again along the three fixed directions of the brute-force count.
    bool inside(const double p[3]) const
    {
        const double P[2] = {p[0] - MESH_BOOLEAN_RAY_X * p[2], p[1] - MESH_BOOLEAN_RAY_Y * p[2]};
        if (!(P[0] >= lo[0] && P[0] <= hi[0] && P[1] >= lo[1] && P[1] <= hi[1]))
            return false;
        const double d[3] = {MESH_BOOLEAN_RAY_X, MESH_BOOLEAN_RAY_Y, 1};
        int crossings = 0;
        for (int32_t i : cells[size_t(cell(P[1], 1)) * size_t(n) + size_t(cell(P[0], 0))]) {
            const Face& g = faces[size_t(i)];
            double e[3];
            double scale = 0;
            for (int k = 0; k < 3; ++k) {
                const double* a = g.s[k];
                const double* b = g.s[(k + 1) % 3];
                e[k] = (b[0] - a[0]) * (P[1] - a[1]) - (b[1] - a[1]) * (P[0] - a[0]);
                scale = std::max({scale, std::fabs(b[0] - a[0]), std::fabs(b[1] - a[1])});
            }
            const double tol = 1e-9 * scale * (scale + std::fabs(P[0]) + std::fabs(P[1]));
            const bool in = (e[0] > 0 && e[1] > 0 && e[2] > 0) || (e[0] < 0 && e[1] < 0 && e[2] < 0);
            const bool near = std::fabs(e[0]) <= tol || std::fabs(e[1]) <= tol || std::fabs(e[2]) <= tol;
            if (!in && !near)
                continue;
            // Where the ray meets the face's plane.
            const double u[3] = {g.p[1][0] - g.p[0][0], g.p[1][1] - g.p[0][1], g.p[1][2] - g.p[0][2]};
            const double v[3] = {g.p[2][0] - g.p[0][0], g.p[2][1] - g.p[0][1], g.p[2][2] - g.p[0][2]};
            const double m[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const double md = m[0] * d[0] + m[1] * d[1] + m[2] * d[2];
            if (md == 0)
                continue;
            const double t = (m[0] * (g.p[0][0] - p[0]) + m[1] * (g.p[0][1] - p[1]) + m[2] * (g.p[0][2] - p[2])) / md;
            const double span = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]) / std::fabs(md);
            if (near || std::fabs(t) <= 1e-9 * (1 + span))
                return bruteInside(p);
            if (t > 0)
                ++crossings;
        }
        return (crossings & 1) != 0;
    }

    bool bruteInside(const double p[3]) const
    {
        static const double directions[3][3] = {{0.8017837257, 0.5345224838, 0.2672612419},
                                                {-0.3015113446, 0.9045340337, -0.3015113446},
                                                {0.2182178902, -0.4364357805, 0.8728715609}};
        int votes = 0;
        for (const auto& d : directions) {
            int crossings = 0;
            for (const Face& g : faces) {
                const double e1[3] = {g.p[1][0] - g.p[0][0], g.p[1][1] - g.p[0][1], g.p[1][2] - g.p[0][2]};
                const double e2[3] = {g.p[2][0] - g.p[0][0], g.p[2][1] - g.p[0][1], g.p[2][2] - g.p[0][2]};
                const double h[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
                const double det = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
                if (std::fabs(det) < 1e-18)
                    continue;
                const double s[3] = {p[0] - g.p[0][0], p[1] - g.p[0][1], p[2] - g.p[0][2]};
                const double u = (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]) / det;
                if (u < 0 || u > 1)
                    continue;
                const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
                const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
                if (v < 0 || u + v > 1)
                    continue;
                if ((e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det > 0)
                    ++crossings;
            }
            votes += crossings & 1;
        }
        return votes >= 2;
    }

    // Whether a face passes within `reach` of p: the faces listed in the cells around p's sheared
    // point (a point within reach lies within reach x 1.05 there).
    bool near(const double p[3], double reach) const
    {
        const double P[2] = {p[0] - MESH_BOOLEAN_RAY_X * p[2], p[1] - MESH_BOOLEAN_RAY_Y * p[2]};
        const double r = reach * 1.05;
        const int32_t x0 = cell(P[0] - r, 0), x1 = cell(P[0] + r, 0), y0 = cell(P[1] - r, 1), y1 = cell(P[1] + r, 1);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                for (int32_t i : cells[size_t(y) * size_t(n) + size_t(x)])
                    if (meshBooleanPointTriangle(p, faces[size_t(i)].p) <= reach)
                        return true;
        return false;
    }

    static double meshBooleanPointTriangle(const double p[3], const double (&t)[3][3])
    {
        auto sub = [](const double* a, const double* b, double* o) { o[0] = a[0] - b[0], o[1] = a[1] - b[1], o[2] = a[2] - b[2]; };
        auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
        auto crossP = [](const double* a, const double* b, double* o) {
            o[0] = a[1] * b[2] - a[2] * b[1], o[1] = a[2] * b[0] - a[0] * b[2], o[2] = a[0] * b[1] - a[1] * b[0];
        };
        double ab[3], ac[3], nrm[3], ap[3];
        sub(t[1], t[0], ab);
        sub(t[2], t[0], ac);
        crossP(ab, ac, nrm);
        sub(p, t[0], ap);
        const double nn = dot(nrm, nrm);
        if (nn > 0) {
            const double k = dot(nrm, ap) / nn;
            const double q[3] = {p[0] - k * nrm[0], p[1] - k * nrm[1], p[2] - k * nrm[2]};
            bool inTriangle = true;
            for (int i = 0; i < 3 && inTriangle; ++i) {
                double e[3], w[3], c[3];
                sub(t[(i + 1) % 3], t[i], e);
                sub(q, t[i], w);
                crossP(e, w, c);
                inTriangle = dot(c, nrm) >= 0;
            }
            if (inTriangle)
                return std::fabs(k) * std::sqrt(nn);
        }
        double best = INFINITY;
        for (int i = 0; i < 3; ++i) {
            double e[3], w[3];
            sub(t[(i + 1) % 3], t[i], e);
            sub(p, t[i], w);
            const double l = dot(e, e);
            const double s = l > 0 ? std::clamp(dot(w, e) / l, 0.0, 1.0) : 0.0;
            const double d[3] = {w[0] - s * e[0], w[1] - s * e[1], w[2] - s * e[2]};
            best = std::min(best, std::sqrt(dot(d, d)));
        }
        return best;
    }
};

bool meshBooleanClosed(const MeshObject* r)
{
    for (int32_t i = 0; i < r->faceCount; ++i)
        for (int e = 0; e < 3; ++e)
            if (faceNeighbour(r->faces[i], e) < 0)
                return false;
    return r->faceCount > 0;
}

// The side of the cutting mesh each untouched face of q lies on, as the tree's leaves name it (back[i]
// 1: a back leaf). An untouched face crosses none of the cutting mesh's faces (their boxes do not even
// meet), so faces of q joined through shared corners lie on one side: one parity test per connected set.
void meshBooleanUntouchedSides(const MeshObject* q, const MeshBooleanRays& rays, bool frontIsInside, std::vector<uint8_t>& back)
{
    const int32_t nv = q->vertexCount;
    std::vector<int32_t> parent(static_cast<size_t>(nv));
    for (int32_t i = 0; i < nv; ++i)
        parent[size_t(i)] = i;
    auto root = [&](int32_t x) {
        while (parent[size_t(x)] != x)
            x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
        return x;
    };
    auto join = [&](int32_t a, int32_t b) {
        a = root(a), b = root(b);
        if (a != b)
            parent[size_t(std::max(a, b))] = std::min(a, b);
    };
    std::vector<int32_t> byPosition(static_cast<size_t>(nv));
    for (int32_t i = 0; i < nv; ++i)
        byPosition[size_t(i)] = i;
    auto less = [&](int32_t a, int32_t b) {
        const Vec3 &p = q->vertices[a].worldPosition, &s = q->vertices[b].worldPosition;
        return p.x < s.x || (p.x == s.x && (p.y < s.y || (p.y == s.y && p.z < s.z)));
    };
    std::sort(byPosition.begin(), byPosition.end(), less);
    for (size_t k = 1; k < byPosition.size(); ++k)
        if (!less(byPosition[k - 1], byPosition[k]))
            join(byPosition[k - 1], byPosition[k]);
    for (int32_t i = 0; i < q->faceCount; ++i) {
        const MeshFace& f = q->faces[i];
        if (f.tag == -1) {
            join(f.v0, f.v1);
            join(f.v0, f.v2);
        }
    }
    std::vector<int8_t> side(static_cast<size_t>(nv), -1);
    back.assign(size_t(q->faceCount), 0);
    for (int32_t i = 0; i < q->faceCount; ++i) {
        const MeshFace& f = q->faces[i];
        if (f.tag != -1)
            continue;
        int8_t& s = side[size_t(root(f.v0))];
        if (s < 0) {
            const Vec3 &a = f.p0->worldPosition, &b = f.p1->worldPosition, &d = f.p2->worldPosition;
            const double c[3] = {(double(a.x) + b.x + d.x) / 3, (double(a.y) + b.y + d.y) / 3, (double(a.z) + b.z + d.z) / 3};
            s = rays.inside(c) ? 1 : 0;
        }
        back[size_t(i)] = uint8_t((s == 1) != frontIsInside);
    }
}

MeshObject* booleanOp(BspContext* c, MeshObject* first, MeshObject* second, int32_t keepRule, float sign, float bias,
                      uint8_t exact)
{
    WorkRelease release{c};
    MeshObject* cutter = second->booleanSource != nullptr ? second->booleanSource : second;
    if (!finiteOperand(first) || !finiteOperand(cutter)) {
        c->failed = 1;
        return nullptr;
    }
    MeshPtr q(meshClone(first));
    MeshPtr r(meshWeldAndSimplify(cutter));
    prepare(q.get());
    prepare(r.get());
    // A run that must stop fails the operation here, as an operand that cannot be used does.
    if (!usable(q.get()) || !usable(r.get()) || meshWorkMustStop()) {
        c->failed = 1;
        return nullptr;
    }
    meshComputeFaceNeighboursWelded(r.get());
    bspDetectTouchedFaces(q.get(), r.get(), exact);
    if (!anyTouched(r.get()))
        return nullptr;
    if (!fillWork(c, q.get()))
        return nullptr;
    c->regionMode = 1;
    bspBuildFromMesh(c, r.get(), sign, c->buildToleranceScale);
    if (c->failed)
        return nullptr;
    cutWork(c, bias);
    if (c->failed)
        return nullptr;
    if (exact) {
        // Untouched faces and pieces are sorted by the whole cutting mesh, not by planes of the pierced
        // faces that reach past it.
        rebuildFromAllFaces(c, r.get(), sign);
        if (c->failed)
            return nullptr;
    }
    // A closed cutting mesh answers by ray parity: the tree's planes reach past the faces that made
    // them (in the default mode it holds only the touched faces), so pieces clear of the cutting mesh's
    // surface go by parity and only those on it by the tree and its bias; untouched faces go by parity,
    // one test per connected set.
    std::unique_ptr<MeshBooleanRays> rays;
    bool frontIsInside = true;
    std::vector<uint8_t> untouchedBack;
    if (meshBooleanClosed(r.get())) {
        rays = std::make_unique<MeshBooleanRays>(r.get());
        // The planes face along the stored normals times sign; an outward-wound solid's point inwards.
        frontIsInside = (sign >= 0) == (rays->volume > 0);
        if (rays->volume == 0)
            rays.reset();
        else
            meshBooleanUntouchedSides(q.get(), *rays, frontIsInside, untouchedBack);
    }
    const double onSurface = tolMedium();
    MeshPtr result = newResult(c, q.get());
    MeshObject* meshes[1] = {result.get()};
    int32_t kept = 0;
    meshBooleanWriteFaces(c, q.get(), meshes, &kept,
               [&](int32_t a, int32_t b, int32_t d, int32_t face) {
                   if (face >= 0 && !untouchedBack.empty())
                       return (untouchedBack[size_t(face)] != 0) == (keepRule == 1) ? 0 : -1;
                   if (rays != nullptr && face < 0) {
                       const Vec3 &pa = c->vertices[a].worldPosition, &pb = c->vertices[b].worldPosition,
                                  &pd = c->vertices[d].worldPosition;
                       const double m[3] = {(double(pa.x) + pb.x + pd.x) / 3, (double(pa.y) + pb.y + pd.y) / 3,
                                            (double(pa.z) + pb.z + pd.z) / 3};
                       if (!rays->near(m, onSurface))
                           return (rays->inside(m) != frontIsInside) == (keepRule == 1) ? 0 : -1;
                   }
                   return meshBooleanClassify(c, a, b, d, bias) == (keepRule == 1) ? 0 : -1;
               });
    if (kept == 0)
        return nullptr;
    finishResult(result.get(), kept, q.get());
    bspTreeFree(c);
    return meshClone(result.get());
}

void booleanSplit(BspContext* c, MeshObject* first, MeshObject* second, int32_t keepRule, float sign, float bias,
                  MeshObject** keptOut, MeshObject** restOut)
{
    WorkRelease release{c};
    const MeshObject* cutter = second->booleanSource != nullptr ? second->booleanSource : second;
    if (!finiteOperand(first) || !finiteOperand(cutter)) {
        c->failed = 1;
        return;
    }
    MeshPtr q(meshClone(first));
    MeshPtr p(meshClone(cutter));
    prepare(q.get());
    prepare(p.get());
    if (!usable(q.get()) || !usable(p.get()) || meshWorkMustStop()) {
        c->failed = 1;
        return;
    }
    bspDetectTouchedFaces(q.get(), p.get(), 1);
    if (!anyTouched(p.get()))
        return;
    if (!fillWork(c, q.get()))
        return;
    bspBuildFromMesh(c, p.get(), sign, c->buildToleranceScale);
    if (c->root == nullptr)
        return;
    cutWork(c, bias);
    if (c->failed)
        return;
    MeshPtr kept = newResult(c, q.get()), rest = newResult(c, q.get());
    listFreeAllNodes(c->cutPlanes);
    rebuildFromAllFaces(c, p.get(), sign);
    if (c->root == nullptr)
        return;
    MeshObject* meshes[2] = {kept.get(), rest.get()};
    int32_t counts[2] = {0, 0};
    meshBooleanWriteFaces(c, q.get(), meshes, counts,
               [&](int32_t a, int32_t b, int32_t d, int32_t) { return meshBooleanClassify(c, a, b, d, bias) == (keepRule == 1) ? 0 : 1; });
    if (counts[0] == 0)
        return;
    finishResult(kept.get(), counts[0], q.get());
    finishResult(rest.get(), counts[1], q.get());
    bspTreeFree(c);
    *keptOut = meshClone(kept.get());
    *restOut = meshClone(rest.get());
}

// One closed half: the cap and the pieces merged, simplified, recentred, named after the source.
MeshObject* buildHalf(const MeshObject* source, const MeshObject* cap, const MeshObject* pieces, int16_t texture2)
{
    MeshBuilder builder;
    const int64_t nv = int64_t(cap->vertexCount) + (pieces != nullptr ? pieces->vertexCount : 0);
    const int64_t nf = int64_t(cap->faceCount) + (pieces != nullptr ? pieces->faceCount : 0);
    if (nv > INT32_MAX || nf > INT32_MAX)
        return nullptr;
    meshBuilderInit(&builder, int32_t(nv), int32_t(nf));
    struct Release {
        MeshBuilder* b;
        ~Release() { meshBuilderRelease(b); }
    } releaseBuilder{&builder};
    meshBuilderAppendLocal(&builder, cap);
    if (pieces != nullptr)
        meshBuilderAppendLocal(&builder, pieces);
    MeshPtr h(meshBuilderToMesh(&builder));
    if (h->faceCount == 0)
        return nullptr;
    MeshPtr s(meshSimplifyRepeatedKeepParts(h.get()));
    if (s->faceCount == 0)
        return nullptr;
    for (int32_t i = 0; i < s->vertexCount; ++i)
        s->vertices[i].mark = 0;
    for (int32_t i = 0; i < s->faceCount; ++i)
        s->faces[i].texture2 = texture2;
    s->renderFlagByte = source->renderFlagByte;
    const Vec3 c = meshGetCentroid(s.get());
    s->position = {source->position.x + c.x, source->position.y + c.y, source->position.z + c.z};
    meshRecenterOnCentroid(s.get());
    s->rotation = source->rotation;
    meshCopyName(s.get(), source);
    s->renderFlags0 = source->renderFlags0;
    s->renderFlags1 = source->renderFlags1;
    return s.release();
}

} // namespace

MeshObject* meshBooleanOp(BspContext* context, MeshObject* first, MeshObject* second, int32_t keepRule,
                          float cutTreeSign, float onPlaneBias, uint8_t exact)
{
    context->failed = 0;
    try {
        return booleanOp(context, first, second, keepRule, cutTreeSign, onPlaneBias, exact);
    } catch (const std::bad_alloc&) {
        context->failed = 1;
        return nullptr;
    }
}

void meshBooleanSplit(BspContext* context, MeshObject* first, MeshObject* second, int32_t keepRule, float cutTreeSign,
                      float onPlaneBias, MeshObject** kept, MeshObject** rest)
{
    context->failed = 0;
    *kept = nullptr;
    *rest = nullptr;
    try {
        booleanSplit(context, first, second, keepRule, cutTreeSign, onPlaneBias, kept, rest);
    } catch (const std::bad_alloc&) {
        context->failed = 1;
        meshDelete(*kept);
        *kept = nullptr;
        meshDelete(*rest);
        *rest = nullptr;
    }
}

void meshSplitByPlane(MeshObject* mesh, float nx, float ny, float nz, MeshObject** firstHalf, MeshObject** secondHalf)
{
    const float radius = meshGetRadius(mesh) * 1.732f * 1.322f;
    MeshPtr o(meshClone(mesh));
    meshUpdateWorldCoords(o.get());
    meshLabelConnectedParts(o.get());
    int32_t parts = 0;
    int16_t texture = 0, texture2 = 0;
    uint8_t ref = 0;
    for (int32_t i = 0; i < o->faceCount; ++i) {
        o->faces[i].tag = 0;
        parts = std::max(parts, o->faces[i].origin0);
    }
    if (o->faceCount > 0) {
        const MeshFace& last = o->faces[o->faceCount - 1];
        texture = last.texture;
        texture2 = last.texture2;
        ref = last.ref;
    }
    // An outward mesh's faces point inwards, so the part of the cutter inside it lies in front of them.
    const bool outward = meshSignedVolume(o.get()) > 0;
    Vec3 direction{nx, ny, nz};
    vec3Normalize(direction);
    Mat4 m;
    mat4Identity(m);
    mat4OrientYToDir(m, Vec3{0, 0, 0}, direction);
    MeshPtr cutter(new MeshObject);
    meshBuildTriangle(cutter.get(), radius);
    meshTransformInPlace(cutter.get(), m, m);
    if (cutter->faceCount > 0) {
        cutter->faces[0].texture = texture;
        cutter->faces[0].ref = ref;
        cutter->faces[0].origin0 = parts + 1;
    }
    cutter->position = o->position;
    cutter->rotation = o->rotation;

    BspContext context;
    bspContextInit(&context);
    MeshPtr cap(meshBooleanOp(&context, cutter.get(), o.get(), outward ? 2 : 1, +1.0f, -1.0f, 0));
    bspTreeFree(&context);
    MeshObject* kept = nullptr;
    MeshObject* rest = nullptr;
    if (cap != nullptr) {
        context.regionMode = 1;
        context.buildToleranceScale = 1.0f;
        meshBooleanSplit(&context, o.get(), cutter.get(), 1, +1.0f, 0.0f, &kept, &rest);
        bspTreeFree(&context);
    }
    MeshPtr keptPtr(kept), restPtr(rest);
    if (cap == nullptr || context.failed) {
        *firstHalf = meshClone(mesh);
        *secondHalf = nullptr;
        return;
    }
    // Each half is closed with its source's winding: the cap faces the half's outside.
    if (outward)
        meshInvertOrientation(cap.get());
    *firstHalf = buildHalf(mesh, cap.get(), keptPtr.get(), texture2);
    meshInvertOrientation(cap.get());
    *secondHalf = buildHalf(mesh, cap.get(), restPtr.get(), texture2);
}
