// Booleans and plane cuts measured as geometry: every result against its operands by ray parity (no
// face kept on the wrong side of the other solid), its signed volume against a quasi-Monte Carlo volume
// of the set operation on the operands (within 0.5 %), in both the default and the exact mode; and plane
// cuts of fine spheres against the half volumes and the sphere's extent.

#include "mesh/bsp/bsp_cut.h"
#include "mesh/bsp/mesh_boolean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/primitives/primitives.h"
#include "mesh_fixtures.h"

namespace {

struct P3 {
    double x, y, z;
};
P3 sub(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 cross(const P3& a, const P3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Tri {
    P3 a, b, c;
};

// A mesh's faces in world space, with a grid over x and y for rays along +z.
class Solid {
public:
    explicit Solid(MeshObject* m, bool turned = false)
    {
        meshUpdateWorldCoords(m);
        for (int32_t i = 0; i < m->faceCount; ++i) {
            const MeshFace& f = m->faces[i];
            const Vec3 &a = f.p0->worldPosition, &b = f.p1->worldPosition, &c = f.p2->worldPosition;
            Tri t{{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}};
            if (turned)
                std::swap(t.b, t.c);
            tris.push_back(t);
        }
        lo = {1e30, 1e30, 1e30};
        hi = {-1e30, -1e30, -1e30};
        for (const Tri& t : tris)
            for (const P3& p : {t.a, t.b, t.c}) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
        cells.assign(N * N, {});
        for (size_t k = 0; k < tris.size(); ++k) {
            const Tri& t = tris[k];
            const int x0 = cell(std::min({t.a.x, t.b.x, t.c.x}), lo.x, hi.x), x1 = cell(std::max({t.a.x, t.b.x, t.c.x}), lo.x, hi.x);
            const int y0 = cell(std::min({t.a.y, t.b.y, t.c.y}), lo.y, hi.y), y1 = cell(std::max({t.a.y, t.b.y, t.c.y}), lo.y, hi.y);
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y)
                    cells[size_t(y * N + x)].push_back(int32_t(k));
        }
    }

    double volume() const
    {
        double sum = 0;
        for (const Tri& t : tris)
            sum += dot(t.a, cross(t.b, t.c));
        return sum / 6;
    }

    // Parity of the faces a ray from p along +z crosses (p nudged off the grid of exact coordinates).
    bool inside(P3 p) const
    {
        p.x += 1.2345e-7;
        p.y += 2.3456e-7;
        if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y || p.z > hi.z)
            return false;
        int crossings = 0;
        for (int32_t k : cells[size_t(cell(p.y, lo.y, hi.y) * N + cell(p.x, lo.x, hi.x))]) {
            const Tri& t = tris[size_t(k)];
            const double d0 = edge(t.a, t.b, p), d1 = edge(t.b, t.c, p), d2 = edge(t.c, t.a, p);
            if (!((d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0)))
                continue;
            // The height of the face's plane over p.
            const P3 n = cross(sub(t.b, t.a), sub(t.c, t.a));
            if (n.z == 0)
                continue;
            const double z = t.a.z - (n.x * (p.x - t.a.x) + n.y * (p.y - t.a.y)) / n.z;
            if (z > p.z)
                ++crossings;
        }
        return (crossings & 1) != 0;
    }

    // Distance from p to the nearest face.
    double distance(const P3& p) const
    {
        double best = 1e30;
        for (const Tri& t : tris)
            best = std::min(best, pointTriangle(p, t));
        return best;
    }

    std::vector<Tri> tris;
    P3 lo, hi;

private:
    static constexpr int N = 64;
    int cell(double v, double a, double b) const { return std::clamp(int((v - a) / (b - a + 1e-12) * N), 0, N - 1); }
    static double edge(const P3& a, const P3& b, const P3& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }
    static double pointTriangle(const P3& p, const Tri& t)
    {
        const P3 ab = sub(t.b, t.a), ac = sub(t.c, t.a), n = cross(ab, ac);
        const double nn = dot(n, n);
        if (nn > 0) {
            // Inside the prism over the face: the distance to its plane.
            const P3 ap = sub(p, t.a);
            const double s = dot(n, ap) / nn;
            const P3 q{p.x - s * n.x, p.y - s * n.y, p.z - s * n.z};
            const double w0 = dot(cross(sub(t.b, t.a), sub(q, t.a)), n), w1 = dot(cross(sub(t.c, t.b), sub(q, t.b)), n),
                         w2 = dot(cross(sub(t.a, t.c), sub(q, t.c)), n);
            if (w0 >= 0 && w1 >= 0 && w2 >= 0)
                return std::fabs(s) * std::sqrt(nn);
        }
        return std::min({segment(p, t.a, t.b), segment(p, t.b, t.c), segment(p, t.c, t.a)});
    }
    static double segment(const P3& p, const P3& a, const P3& b)
    {
        const P3 ab = sub(b, a), ap = sub(p, a);
        const double l = dot(ab, ab);
        const double s = l > 0 ? std::clamp(dot(ap, ab) / l, 0.0, 1.0) : 0.0;
        const P3 d{ap.x - s * ab.x, ap.y - s * ab.y, ap.z - s * ab.z};
        return std::sqrt(dot(d, d));
    }
    std::vector<std::vector<int32_t>> cells;
};

double halton(uint32_t i, uint32_t base)
{
    double f = 1, r = 0;
    for (; i > 0; i /= base) {
        f /= base;
        r += f * double(i % base);
    }
    return r;
}

// Quasi-random points of the box [lo, hi].
template <class Visit>
void boxPoints(const P3& lo, const P3& hi, uint32_t count, Visit visit)
{
    for (uint32_t i = 1; i <= count; ++i)
        visit(P3{lo.x + (hi.x - lo.x) * halton(i, 2), lo.y + (hi.y - lo.y) * halton(i, 3), lo.z + (hi.z - lo.z) * halton(i, 5)});
}

// The volume of {p : in(p)} within the box, from its quasi-random points.
double quasiVolume(const P3& lo, const P3& hi, const std::function<bool(const P3&)>& in)
{
    constexpr uint32_t count = 1u << 17;
    uint32_t hits = 0;
    boxPoints(lo, hi, count, [&](const P3& p) { hits += in(p) ? 1 : 0; });
    return (hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z) * hits / count;
}

MeshPtr shape(const std::function<void(MeshObject*)>& build, const Vec3& at)
{
    MeshPtr m(new MeshObject);
    build(m.get());
    m->position = at;
    return m;
}

MeshPtr booleanOf(MeshObject* a, MeshObject* b, int32_t rule, float bias, uint8_t exact)
{
    BspContext c;
    bspContextInit(&c);
    MeshPtr r(meshBooleanOp(&c, a, b, rule, 1, bias, exact));
    bspTreeFree(&c);
    bspContextReleaseArrays(&c);
    return r;
}

// Faces of a piece set (kept from `from`) whose centroid lies on the wrong side of `other` (inside it
// when the pieces must lie outside, and the reverse) farther than `margin` from its surface.
int wrongSide(MeshObject* pieces, const Solid& other, bool mustBeOutside, double margin, double& worst)
{
    if (pieces == nullptr)
        return 0;
    const Solid s(pieces);
    int bad = 0;
    for (const Tri& t : s.tris) {
        const P3 c{(t.a.x + t.b.x + t.c.x) / 3, (t.a.y + t.b.y + t.c.y) / 3, (t.a.z + t.b.z + t.c.z) / 3};
        if (other.inside(c) != mustBeOutside)
            continue;
        const double d = other.distance(c);
        if (d > margin) {
            ++bad;
            worst = std::max(worst, d);
        }
    }
    return bad;
}

double volumeOf(MeshObject* m, bool turned = false) { return m == nullptr ? 0.0 : Solid(m, turned).volume(); }

struct Pair {
    const char* name;
    std::function<void(MeshObject*)> a, b;
    Vec3 at; // where b stands
};

void sphere(MeshObject* m, int32_t n) { meshBuildSphere(m, 1, n); }

const std::vector<Pair>& pairs()
{
    static const std::vector<Pair> list = {
        {"spheres 16, offset", [](MeshObject* m) { sphere(m, 16); }, [](MeshObject* m) { sphere(m, 16); }, {0.9f, 0.3f, 0}},
        {"spheres 24, offset", [](MeshObject* m) { sphere(m, 24); }, [](MeshObject* m) { sphere(m, 24); }, {0.6f, 0.25f, 0.1f}},
        {"spheres 32, offset", [](MeshObject* m) { sphere(m, 32); }, [](MeshObject* m) { sphere(m, 32); }, {0.5f, -0.4f, 0.3f}},
        {"cube 3 and sphere 24", [](MeshObject* m) { meshBuildCube(m, 3, 3, 3); }, [](MeshObject* m) { sphere(m, 24); },
         {1.3f, 0.4f, 0.2f}},
        {"torus and cylinder", [](MeshObject* m) { meshBuildTorus(m, 1.5f, 0.5f, 24); },
         [](MeshObject* m) { meshBuildCylinder(m, 3, 0.6f, 16); }, {1.5f, 0, 0.1f}},
        {"cubes sharing face planes", [](MeshObject* m) { meshBuildCube(m, 2, 2, 2); },
         [](MeshObject* m) { meshBuildCube(m, 2, 2, 2); }, {1, 0, 0}},
        {"cube in a corner of a cube", [](MeshObject* m) { meshBuildCube(m, 2, 2, 2); },
         [](MeshObject* m) { meshBuildCube(m, 1, 1, 1); }, {0.5f, 0.5f, 0.5f}},
    };
    return list;
}

} // namespace

// Union, common part and difference of every pair in both modes: no face on the wrong side of the other
// operand, and the volumes of the set operations.
TEST(BooleanGeometry, ResultsLieOnTheirSideAndHoldTheVolumes)
{
    for (const Pair& pair : pairs())
        for (uint8_t exact : {0, 1}) {
            SCOPED_TRACE(std::string(pair.name) + (exact ? ", exact" : ", default"));
            MeshPtr a = shape(pair.a, {0, 0, 0}), b = shape(pair.b, pair.at);
            const Solid A(a.get()), B(b.get());
            ASSERT_GT(A.volume(), 0);
            ASSERT_GT(B.volume(), 0);
            MeshPtr a1 = booleanOf(a.get(), b.get(), 1, -1, exact), b1 = booleanOf(b.get(), a.get(), 1, 1, exact);
            MeshPtr a2 = booleanOf(a.get(), b.get(), 2, -1, exact), b2 = booleanOf(b.get(), a.get(), 2, 1, exact);
            const double margin = 5e-3;
            double worst = 0;
            EXPECT_EQ(wrongSide(a1.get(), B, true, margin, worst), 0) << "A's faces kept outside B";
            EXPECT_EQ(wrongSide(b1.get(), A, true, margin, worst), 0) << "B's faces kept outside A";
            EXPECT_EQ(wrongSide(a2.get(), B, false, margin, worst), 0) << "A's faces kept inside B";
            EXPECT_EQ(wrongSide(b2.get(), A, false, margin, worst), 0) << "B's faces kept inside A";
            EXPECT_EQ(worst, 0.0) << "the farthest face on the wrong side";

            const P3 lo{std::min(A.lo.x, B.lo.x), std::min(A.lo.y, B.lo.y), std::min(A.lo.z, B.lo.z)};
            const P3 hi{std::max(A.hi.x, B.hi.x), std::max(A.hi.y, B.hi.y), std::max(A.hi.z, B.hi.z)};
            // The three set operations from one set of points.
            constexpr uint32_t count = 1u << 17;
            uint32_t inJoin = 0, inCommon = 0, inRest = 0;
            boxPoints(lo, hi, count, [&](const P3& p) {
                const bool a = A.inside(p), b = B.inside(p);
                inJoin += a || b ? 1 : 0;
                inCommon += a && b ? 1 : 0;
                inRest += a && !b ? 1 : 0;
            });
            const double box = (hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z) / count;
            const double join = box * inJoin, common = box * inCommon, rest = box * inRest;
            EXPECT_NEAR(volumeOf(a1.get()) + volumeOf(b1.get()), join, 5e-3 * join) << "union";
            EXPECT_NEAR(volumeOf(a2.get()) + volumeOf(b2.get()), common, 5e-3 * common) << "common part";
            EXPECT_NEAR(volumeOf(a1.get()) + volumeOf(b2.get(), true), rest, 5e-3 * rest) << "difference";
        }
}

// A plane through the centre of a sphere: each half holds the sphere's volume on its side of the plane,
// both closed (their volumes add up to the sphere's), and no vertex of either lies outside the sphere.
TEST(BooleanGeometry, PlaneCutsOfSpheresCloseWithTheirCrossSection)
{
    for (int32_t n : {16, 24, 32})
        for (const Vec3& at : {Vec3{0, 0, 0}, Vec3{0.3f, -0.2f, 0.1f}}) {
            SCOPED_TRACE("sphere " + std::to_string(n) + " at " + std::to_string(at.x));
            MeshPtr m(new MeshObject);
            meshBuildSphere(m.get(), 1, n);
            m->position = at;
            const Solid s(m.get());
            MeshObject *first = nullptr, *second = nullptr;
            meshSplitByPlane(m.get(), 0, 1, 0, &first, &second);
            MeshPtr f(first), g(second);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            // Which half lies above the plane through the sphere's origin.
            const bool firstAbove = first->position.y > at.y;
            const auto half = [&](bool above) {
                return quasiVolume(s.lo, s.hi, [&](const P3& p) { return s.inside(p) && (p.y > at.y) == above; });
            };
            const double up = half(true), down = half(false);
            EXPECT_NEAR(volumeOf(first), firstAbove ? up : down, 5e-3 * up);
            EXPECT_NEAR(volumeOf(second), firstAbove ? down : up, 5e-3 * up);
            for (MeshObject* h : {first, second}) {
                meshUpdateWorldCoords(h);
                double far = 0;
                for (int32_t i = 0; i < h->vertexCount; ++i) {
                    const Vec3& w = h->vertices[i].worldPosition;
                    far = std::max(far, std::sqrt(double(w.x - at.x) * (w.x - at.x) + double(w.y - at.y) * (w.y - at.y) +
                                                  double(w.z - at.z) * (w.z - at.z)));
                }
                EXPECT_LE(far, 1.0 + 2e-3) << "a vertex outside the sphere";
            }
        }
}

