/*
 * Turns closed outlines of vertex indices into triangles by ear clipping, working on plain index
 * vectors rather than on the callers' lists. The geometric entries read tolerances and plane into
 * one Ctx and drop unusable indices, after which the inner functions look vertices up unchecked.
 * Given several outlines, triangulateAll takes one as the outer boundary, splices the others into
 * it through bridges and hands the joined outline to earClip, which copies the vertices out before
 * emitting triangles that refer to them. The exported predicates wrap the same inner tests, and
 * the list functions keep links, ownership and cursor consistent.
 */
#include "mesh/topology/polygon_triangulate.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"

namespace {

using Poly = std::vector<int32_t>;

Vec3 polygonTriangulateSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 cross(const Vec3& a, const Vec3& b)
{
    Vec3 r;
    vec3Cross(r, a, b);
    return r;
}
Vec3 polygonTriangulateUnit(Vec3 v)
{
    vec3Normalize(v);
    return v;
}

// The tolerances and plane of one entry, read once so that a whole call sees one set.
struct Ctx {
    // Borrowed from the caller. The array must stay in place for the whole call, so it can't be
    // the output's own vertex vector, which may move as it grows.
    const MeshVertex* v;
    int32_t count;
    Vec3 n;
    float fine, medium, coarse;

    const Vec3& p(int32_t i) const { return v[i].position; }
};

Ctx makeCtx(const OutlineSource& source, const Vec3& n)
{
    return {source.vertices, source.count, n, tolFine(), tolMedium(), tolCoarse()};
}

// Keeps list order and drops indices outside the array, or all of them when the array is null, so
// the result can be shorter than the list or empty. Code that looks entries up through c.p relies
// on this.
Poly validPoints(const Ctx& c, const IntList& list)
{
    Poly out;
    // The list's count only sizes the reservation; a negative one would turn into a huge size_t.
    out.reserve(size_t(list.count > 0 ? list.count : 0));
    for (const IntListNode* node = list.first; node != nullptr; node = node->next)
        if (node->value >= 0 && node->value < c.count && c.v != nullptr)
            out.push_back(node->value);
    return out;
}

void setPoints(Outline& outline, const Poly& points)
{
    listFreeAllNodes(outline.points);
    for (int32_t i : points)
        intListAppend(outline.points, i);
}

float distSq(const Vec3& a, const Vec3& b) { return vec3LengthSq(polygonTriangulateSub(a, b)); }

// A vertex tested against its own outline finds itself, so 1 means nothing else is near. At
// position 0 the result starts at 2, because the first vertex is counted again after the loop.
int32_t countNear(const Ctx& c, const Poly& o, const Vec3& v)
{
    if (o.empty())
        return 0;
    const float t2 = c.medium * c.medium;
    int32_t count = 0;
    for (int32_t i : o)
        if (distSq(c.p(i), v) <= t2)
            ++count;
    if (distSq(c.p(o[0]), v) <= t2)
        ++count;
    return count;
}

// o need not be the corner's own outline: findBridge passes the outer one for hole corners. The
// unit directions from the corner to its neighbours have a dot product near 1 where the outline
// runs back along itself, 0 at a right angle and -1 on a straight run.
bool isSpike(const Ctx& c, const Poly& o, int32_t corner, int32_t prev, int32_t next)
{
    if (countNear(c, o, c.p(corner)) > 1)
        return true;
    const Vec3 a = polygonTriangulateUnit(polygonTriangulateSub(c.p(next), c.p(corner)));
    const Vec3 b = polygonTriangulateUnit(polygonTriangulateSub(c.p(prev), c.p(corner)));
    return vec3Dot(a, b) > 1.0f - c.medium;
}

bool inWindow(float t, float lo, float hi) { return t >= lo && t <= hi; }

// du and dw are the signed distances of an edge's ends from line a-b, da and db those of a and b
// from the edge's line. du / (du - dw) is how far along the edge the lines meet: du = 3 and dw =
// -1 give 0.75. Strict also counts touching and lying in line with an edge; otherwise the crossing
// must be clear of the ends of both segments.
bool segmentCrosses(const Ctx& c, const Poly& o, int32_t a, int32_t b, bool strict)
{
    const Vec3 pa = c.p(a), pb = c.p(b);
    const Vec3 ab = polygonTriangulateSub(pb, pa);
    const Vec3 m = polygonTriangulateUnit(cross(c.n, ab));
    const size_t k = o.size();
    for (size_t i = 0; i < k; ++i) {
        const int32_t u = o[i], w = o[(i + 1) % k];
        // Compared by index, so edges that meet the segment at a or b don't block it, even where a
        // splice has put the same index in twice.
        if (u == a || u == b || w == a || w == b)
            continue;
        const Vec3 pu = c.p(u), pw = c.p(w);
        const Vec3 uw = polygonTriangulateSub(pw, pu);
        if (!(vec3LengthSq(uw) > c.medium * c.medium))
            continue;
        const float du = vec3Dot(m, polygonTriangulateSub(pu, pa)), dw = vec3Dot(m, polygonTriangulateSub(pw, pa));
        const Vec3 m2 = polygonTriangulateUnit(cross(c.n, uw));
        const float da = vec3Dot(m2, polygonTriangulateSub(pa, pu)), db = vec3Dot(m2, polygonTriangulateSub(pb, pu));
        if (!strict) {
            // Requiring opposite signs also keeps the divisor du - dw away from zero.
            if (!((du > 0.0f && dw < 0.0f) || (du < 0.0f && dw > 0.0f)))
                continue;
            if (!inWindow(du / (du - dw), c.medium, 1.0f - c.medium))
                continue;
            if (!((da > 0.0f && db < 0.0f) || (da < 0.0f && db > 0.0f)))
                continue;
            if (inWindow(da / (da - db), c.medium, 1.0f - c.medium))
                return true;
            continue;
        }
        const float cosine = vec3Dot(polygonTriangulateUnit(ab), polygonTriangulateUnit(uw));
        // Near-parallel lines make the fractions below unstable, so the distance of b from the
        // edge's infinite line decides instead. The edge's extent plays no part: a segment in line
        // with it counts as crossing even when the two don't overlap.
        if (std::fabs(cosine) >= 1.0f - c.medium) {
            const Vec3 e = polygonTriangulateUnit(uw);
            const Vec3 r = polygonTriangulateSub(pb, pu);
            const float along = vec3Dot(r, e);
            const Vec3 off = {r.x - along * e.x, r.y - along * e.y, r.z - along * e.z};
            if (vec3LengthSq(off) < c.medium * c.medium)
                return true;
            continue;
        }
        if (du == dw || da == db)
            continue;
        if (inWindow(du / (du - dw), -c.fine, 1.0f + c.fine) && inWindow(da / (da - db), -c.fine, 1.0f + c.fine))
            return true;
    }
    return false;
}

bool triangleContains(const Ctx& c, const Poly& o, int32_t a, int32_t b, int32_t d)
{
    if (a == b || b == d || a == d)
        return false;
    const Vec3 pa = c.p(a), pb = c.p(b), pd = c.p(d);
    const float t2 = c.medium * c.medium;
    if (!(distSq(pa, pb) > t2) || !(distSq(pb, pd) > t2) || !(distSq(pd, pa) > t2))
        return false;
    const Vec3 m0 = polygonTriangulateUnit(cross(c.n, polygonTriangulateSub(pb, pa)));
    const Vec3 m1 = polygonTriangulateUnit(cross(c.n, polygonTriangulateSub(pd, pb)));
    const Vec3 m2 = polygonTriangulateUnit(cross(c.n, polygonTriangulateSub(pa, pd)));
    for (int32_t i : o) {
        if (i == a || i == b || i == d)
            continue;
        const Vec3 q = c.p(i);
        // Different indices can share a corner's position; counting those would block ears that
        // are free.
        if (!(distSq(q, pa) > t2) || !(distSq(q, pb) > t2) || !(distSq(q, pd) > t2))
            continue;
        if (vec3Dot(m0, polygonTriangulateSub(q, pa)) <= 0.0f && vec3Dot(m1, polygonTriangulateSub(q, pb)) <= 0.0f && vec3Dot(m2, polygonTriangulateSub(q, pd)) <= 0.0f)
            return true;
    }
    return false;
}

// For an edge a-b of a clockwise outline and m = n cross ab, finding no vertex beyond means that
// the edge lies on the hull of o.
bool hasVertexBeyond(const Ctx& c, const Poly& o, const Vec3& m, const Vec3& point, int32_t a, int32_t b)
{
    const float offset = vec3Dot(m, point);
    for (int32_t i : o)
        if (i != a && i != b && vec3Dot(m, c.p(i)) - offset > c.fine)
            return true;
    return false;
}

// Vertices within the fine tolerance of the line belong to neither side, so collinear ones don't
// make a split.
bool splitByLine(const Ctx& c, const Poly& o, int32_t a, int32_t b)
{
    const Vec3 pa = c.p(a);
    const Vec3 m = polygonTriangulateUnit(cross(c.n, polygonTriangulateSub(c.p(b), pa)));
    bool above = false, below = false;
    for (int32_t i : o) {
        if (i == a || i == b)
            continue;
        const float d = vec3Dot(m, polygonTriangulateSub(c.p(i), pa));
        above = above || d > c.fine;
        below = below || d < -c.fine;
    }
    return above && below;
}

// With outer [0,1,2,3], k = 1, hole [4,5,6] and s = 2 the result is [0,1,6,4,5,6,1,2,3]: both
// bridge ends appear twice, two entries more than the inputs together. The hole's order is kept,
// so it has to run against the outer boundary for the joined outline to keep its interior on one
// side.
Poly splice(const Poly& outer, size_t k, const Poly& hole, size_t s)
{
    Poly out(outer.begin(), outer.begin() + std::ptrdiff_t(k) + 1);
    for (size_t i = s; i < hole.size(); ++i)
        out.push_back(hole[i]);
    for (size_t i = 0; i <= s; ++i)
        out.push_back(hole[i]);
    out.push_back(outer[k]);
    out.insert(out.end(), outer.begin() + std::ptrdiff_t(k) + 1, outer.end());
    return out;
}

// Maps source indices to output positions for one earClip call. copyOut must run first, on the
// full outline, because emit looks numbers up with at(), which throws for an index that was not
// copied. A new Emitter starts with an empty map, so a vertex used in two calls is copied twice.
class Emitter {
public:
    Emitter(const Ctx& c, TriangulationOutput& out, const TriangleAttributes& at) : c_(c), out_(out), at_(at) {}

    // Every vertex of the outline gets its output number (repeated indices share one).
    void copyOut(const Poly& o)
    {
        for (int32_t i : o) {
            if (number_.count(i) != 0)
                continue;
            // Taken before push_back, so the size is the position the new vertex will get, after
            // whatever earlier calls have left in the output.
            number_[i] = int32_t(out_.vertices.size());
            const MeshVertex& s = c_.v[i];
            MeshVertex w{};
            w.position = s.position;
            w.worldPosition = s.worldPosition;
            w.normal = s.normal;
            w.uv = s.uv;
            w.colour = s.colour;
            std::memcpy(w.blendIndices, s.blendIndices, sizeof(w.blendIndices));
            w.aux = s.aux;
            out_.vertices.push_back(w);
        }
    }

    void emit(int32_t a, int32_t b, int32_t d)
    {
        // The order must match TriangleRecord's members. Several neighbours share a type, so a
        // swap would still compile.
        out_.triangles.push_back(
            {number_.at(a), number_.at(b), number_.at(d), at_.texture, at_.texture2, at_.origin0, at_.origin1, at_.tag, at_.ref});
    }

private:
    const Ctx& c_;
    TriangulationOutput& out_;
    const TriangleAttributes& at_;
    std::unordered_map<int32_t, int32_t> number_;
};

// Up to four vertices w is left as it was; beyond that it shrinks to the outline the fan covers.
// Only fan triangles are checked for their turn, so the short cases return 1 whatever their
// winding.
int32_t earClip(const Ctx& c, Poly& w, TriangulationOutput& out, const TriangleAttributes& at)
{
    if (w.size() < 3)
        return 1;
    Emitter em(c, out, at);
    em.copyOut(w);
    if (w.size() == 3) {
        em.emit(w[0], w[1], w[2]);
        return 1;
    }
    if (w.size() == 4) {
        // If vertex 3 lies in triangle 0-1-2, or vertex 1 in triangle 0-2-3, the quad is dented
        // there and the diagonal 0-2 would run outside it, so it is cut along 1-3 instead.
        if (triangleContains(c, w, w[0], w[1], w[2]) || triangleContains(c, w, w[0], w[2], w[3])) {
            em.emit(w[0], w[1], w[3]);
            em.emit(w[1], w[2], w[3]);
        } else {
            em.emit(w[0], w[1], w[2]);
            em.emit(w[0], w[2], w[3]);
        }
        return 1;
    }
    size_t cur = 0;
    // Counts down over consecutive hull edges and goes back to the full size at other corners. At
    // 1 all edges but one have passed in a row, so the rest can be fanned. The limit on steps ends
    // the loop when no corner can be cut.
    size_t tries = w.size();
    bool skip = false;
    size_t steps = 0;
    while (tries > 1 && steps < 2 * w.size()) {
        const size_t k = w.size();
        const int32_t p = w[(cur + k - 1) % k], e = w[cur], q = w[(cur + 1) % k];
        const Vec3 pe = c.p(e);
        const Vec3 m = polygonTriangulateUnit(cross(c.n, polygonTriangulateSub(c.p(q), pe)));
        // After a blocked corner, skip turns this shortcut off until an ear is cut, since the next
        // free ear may start on a hull edge.
        if (!skip && !hasVertexBeyond(c, w, m, pe, e, q)) {
            cur = (cur + 1) % k; // e-q is a hull edge of what remains
            --tries;
        } else if (vec3Dot(m, c.p(p)) - vec3Dot(m, pe) > 0.0f || segmentCrosses(c, w, p, q, false) ||
                   triangleContains(c, w, p, e, q)) {
            // The corner can't be cut: it is reflex (p lies in front of the outward normal of
            // e-q), or p-q would cross the outline, or the triangle would cover another vertex.
            cur = (cur + 1) % k;
            tries = k;
            skip = true;
        } else {
            em.emit(p, e, q);
            w.erase(w.begin() + std::ptrdiff_t(cur));
            // An index into the shortened outline: with k = 6 and cur = 3, p was at 2 and (3 + 4)
            // % 5 = 2; with cur = 0, p was last and 4 % 5 = 4. Cutting e changes the corner at p,
            // so it is tried again.
            cur = (cur + k - 2) % (k - 1); // back on p
            skip = false;
            tries = w.size();
            steps = 0;
        }
        ++steps;
    }
    int32_t result = 1;
    // The fan also runs when the step limit ended the loop, so the remainder is covered even if it
    // isn't convex; result then reports triangles that came out turned.
    if (w.size() >= 3) {
        const Vec3 p0 = c.p(w[0]);
        for (size_t k = 1; k + 1 < w.size(); ++k) {
            em.emit(w[0], w[k], w[k + 1]);
            const Vec3 ab = cross(polygonTriangulateSub(c.p(w[k]), p0), polygonTriangulateSub(c.p(w[k + 1]), p0));
            // The length of the cross product is twice the triangle's area, so slivers are not
            // judged. Clockwise triangles give a negative dot product with n.
            if (vec3LengthSq(ab) > c.medium * c.medium && vec3Dot(ab, c.n) > 0.0f)
                result = 0;
        }
    }
    return result;
}

// An empty hole passes as well, and is then left out without being counted in holesDropped.
bool tinyHole(const Ctx& c, const Poly& h)
{
    for (size_t i = 0; i < h.size(); ++i)
        if (!(distSq(c.p(h[i]), c.p(h[(i + 1) % h.size()])) <= c.coarse * c.coarse))
            return false;
    return true;
}

// The shortest admissible bridge from the working outer outline to hole hi; false when none.
bool findBridge(const Ctx& c, const Poly& outer, const std::vector<Poly>& holes, size_t hi, bool strict, size_t& bestK,
                size_t& bestH)
{
    const Poly& hole = holes[hi];
    const size_t no = outer.size(), nh = hole.size();
    // Ends are screened once, before the pairs are tried. Position 0 counts twice in its own
    // outline and so doesn't qualify, and neither do the ends of earlier bridges, which splice has
    // put into outer twice.
    std::vector<uint8_t> okK(no), okH(nh);
    for (size_t k = 0; k < no; ++k) {
        const Vec3& pk = c.p(outer[k]);
        okK[k] = countNear(c, hole, pk) < 2 && countNear(c, outer, pk) < 2 &&
                 !isSpike(c, outer, outer[k], outer[(k + no - 1) % no], outer[(k + 1) % no]);
    }
    for (size_t h = 0; h < nh; ++h) {
        const Vec3& ph = c.p(hole[h]);
        okH[h] = countNear(c, outer, ph) <= 1 && countNear(c, hole, ph) <= 1 &&
                 !isSpike(c, outer, hole[h], hole[(h + nh - 1) % nh], hole[(h + 1) % nh]);
    }
    bool found = false;
    float best = 0.0f;
    for (size_t k = 0; k < no; ++k) {
        if (!okK[k])
            continue;
        for (size_t h = 0; h < nh; ++h) {
            if (!okH[h])
                continue;
            const float d = distSq(c.p(outer[k]), c.p(hole[h]));
            // Distance comes before the crossing tests, which walk all the outlines. Of equally
            // short pairs the first one found stays.
            if (found && !(d < best))
                continue;
            // A NaN taken as the first best would stay, as no later distance compares less than
            // it.
            if (!found && d != d)
                continue;
            bool crosses = segmentCrosses(c, outer, outer[k], hole[h], strict);
            // holes still contains hole hi, so the bridge is also tested against the hole it leads
            // to.
            for (size_t o = 0; !crosses && o < holes.size(); ++o)
                crosses = segmentCrosses(c, holes[o], outer[k], hole[h], strict);
            if (crosses)
                continue;
            found = true;
            best = d;
            bestK = k;
            bestH = h;
        }
    }
    return found;
}

int32_t triangulateAll(const Ctx& c, OutlineList& list, TriangulationOutput& out, const TriangleAttributes& at)
{
    std::vector<Poly> polys;
    for (ListNode<Outline*>* node = list.first; node != nullptr; node = node->next)
        polys.push_back(validPoints(c, node->value->points));
    // Emptied before any return, so the caller's outlines are consumed whatever the result. Their
    // points have been copied by now.
    outlineListClear(list);
    if (polys.empty())
        return 1;
    if (polys.size() == 1)
        return earClip(c, polys[0], out, at);
    // The outline with the longest single edge becomes the outer boundary; neither area nor extent
    // is compared, and a tie keeps the earlier outline.
    size_t outerAt = 0;
    float longest = -1.0f;
    for (size_t i = 0; i < polys.size(); ++i)
        for (size_t k = 0; k < polys[i].size(); ++k) {
            const float d = distSq(c.p(polys[i][k]), c.p(polys[i][(k + 1) % polys[i].size()]));
            if (d > longest) {
                longest = d;
                outerAt = i;
            }
        }
    Poly outer = polys[outerAt];
    std::vector<Poly> holes;
    for (size_t i = 0; i < polys.size(); ++i)
        if (i != outerAt && !tinyHole(c, polys[i]))
            holes.push_back(std::move(polys[i]));
    size_t hi = 0;
    while (hi < holes.size()) {
        size_t k = 0, h = 0;
        // The second search runs only when the strict one finds nothing, and accepts bridges that
        // touch an outline or run along it.
        if (!outer.empty() && !holes[hi].empty() &&
            (findBridge(c, outer, holes, hi, true, k, h) || findBridge(c, outer, holes, hi, false, k, h))) {
            outer = splice(outer, k, holes[hi], h);
            holes.erase(holes.begin() + std::ptrdiff_t(hi));
            // The joined outline has new vertices that may offer a bridge to a hole passed over
            // earlier. A restart follows only the removal of a hole, so the loop ends.
            hi = 0;
        } else {
            ++hi;
        }
    }
    out.holesDropped += int32_t(holes.size());
    return earClip(c, outer, out, at);
}

} // namespace

int32_t polygonTriangulate(const OutlineSource& source, OutlineList& outlines, const Vec3& n, TriangulationOutput& out,
                           int16_t texture, int16_t texture2, int32_t origin0, uint8_t ref)
{
    return polygonTriangulateTagged(source, outlines, n, out, texture, texture2, origin0, ref, 0, 0);
}

int32_t polygonTriangulateTagged(const OutlineSource& source, OutlineList& outlines, const Vec3& n,
                                 TriangulationOutput& out, int16_t texture, int16_t texture2, int32_t origin0,
                                 uint8_t ref, int32_t origin1, int16_t tag)
{
    TriangleAttributes at;
    at.texture = texture;
    at.texture2 = texture2;
    at.origin0 = origin0;
    at.origin1 = origin1;
    at.tag = tag;
    at.ref = ref;
    return outlinesTriangulate(source, outlines, n, out, at);
}

int32_t outlinesTriangulate(const OutlineSource& source, OutlineList& outlines, const Vec3& n, TriangulationOutput& out,
                            const TriangleAttributes& attributes)
{
    return triangulateAll(makeCtx(source, n), outlines, out, attributes);
}

int32_t outlineEarClip(const OutlineSource& source, Outline& outline, const Vec3& n, TriangulationOutput& out,
                       const TriangleAttributes& attributes)
{
    const Ctx c = makeCtx(source, n);
    Poly w = validPoints(c, outline.points);
    const int32_t result = earClip(c, w, out, attributes);
    // Written back even when no ear was cut, so indices that validPoints dropped leave the outline
    // too.
    setPoints(outline, w);
    return result;
}

// Once the vertices with splitting edges are gone, the turn at w[0] decides. Clockwise (0,0),
// (0,1), (1,1), (1,0) with n = +z gives u = (-1,0), v = (0,1) and a product of -1, so sign -1
// returns true. Two vertices or a straight run give zero, hence false for either sign.
bool outlineTurnsWith(const Outline& outline, int32_t sign, const OutlineSource& source, const Vec3& n)
{
    const Ctx c = makeCtx(source, n);
    Poly w = validPoints(c, outline.points);
    size_t i = 0;
    while (i < w.size()) {
        // i stays after a removal, because the next vertex has moved into its place.
        if (splitByLine(c, w, w[i], w[(i + 1) % w.size()]))
            w.erase(w.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    if (w.size() < 2)
        return false;
    const Vec3 u = polygonTriangulateSub(c.p(w[0]), c.p(w.back()));
    const Vec3 v = polygonTriangulateSub(c.p(w[1]), c.p(w[0]));
    return float(sign) * vec3Dot(cross(u, v), n) > 0.0f;
}

int32_t outlineCountNear(const Outline& outline, const OutlineSource& source, int32_t v)
{
    // countNear doesn't use the plane, so a zero normal will do.
    const Ctx c = makeCtx(source, Vec3{0, 0, 0});
    if (v < 0 || v >= c.count)
        return 0;
    return countNear(c, validPoints(c, outline.points), c.p(v));
}

namespace {
// Guards the predicates below: with a null array or an index out of range they answer false
// without reading a vertex.
bool allValid(const Ctx& c, std::initializer_list<int32_t> ids)
{
    for (int32_t i : ids)
        if (i < 0 || i >= c.count)
            return false;
    return c.v != nullptr;
}
} // namespace

bool outlineCornerIsSpike(const Outline& outline, const OutlineSource& source, int32_t c, int32_t p, int32_t q)
{
    const Ctx x = makeCtx(source, Vec3{0, 0, 0});
    return allValid(x, {c, p, q}) && isSpike(x, validPoints(x, outline.points), c, p, q);
}

bool segmentCrossesOutline(const OutlineSource& source, const Outline& outline, const Vec3& n, int32_t a, int32_t b,
                           bool strict)
{
    const Ctx c = makeCtx(source, n);
    return allValid(c, {a, b}) && segmentCrosses(c, validPoints(c, outline.points), a, b, strict);
}

bool triangleContainsOutlineVertex(const OutlineSource& source, const Outline& outline, const Vec3& n, int32_t a,
                                   int32_t b, int32_t c)
{
    const Ctx x = makeCtx(source, n);
    return allValid(x, {a, b, c}) && triangleContains(x, validPoints(x, outline.points), a, b, c);
}

// a and b are only compared, not looked up, so they need no range check, and -1 excludes nothing.
bool outlineHasVertexBeyond(const OutlineSource& source, const Outline& outline, const Vec3& m, const Vec3& point,
                            int32_t a, int32_t b)
{
    const Ctx c = makeCtx(source, Vec3{0, 0, 0});
    return hasVertexBeyond(c, validPoints(c, outline.points), m, point, a, b);
}

bool outlineSplitByLine(const OutlineSource& source, const Outline& outline, const Vec3& n, int32_t a, int32_t b)
{
    const Ctx c = makeCtx(source, n);
    return allValid(c, {a, b}) && splitByLine(c, validPoints(c, outline.points), a, b);
}

// Positions refer to the lists as given, with no indices dropped. Both lists are copied first, so
// outer and hole may be the same object. A position out of range leaves outer and its bridge
// fields unchanged.
void outlineSpliceHole(Outline& outer, int32_t k, const Outline& hole, int32_t s)
{
    const Poly o = intListToVector(outer.points), h = intListToVector(hole.points);
    if (k < 0 || size_t(k) >= o.size() || s < 0 || size_t(s) >= h.size())
        return;
    setPoints(outer, splice(o, size_t(k), h, size_t(s)));
    outer.bridgeOuter = k;
    outer.bridgeHole = s;
}

IntListNode* outlineNodeAt(Outline& outline, int32_t index) { return listNodeAt(outline.points, index); }

// The list owns the new outline; the pointer is valid until the outline is removed or the list is
// cleared or triangulated.
Outline* outlineListAppendNew(OutlineList& list)
{
    Outline* outline = new Outline;
    listAppend(list, outline);
    return outline;
}

namespace {
// node must belong to this list. The cursor is reset because it may refer to the node being
// deleted or to a position that has shifted.
void removeOutlineNode(OutlineList& list, ListNode<Outline*>* node)
{
    if (node == nullptr)
        return;
    (node->prev != nullptr ? node->prev->next : list.first) = node->next;
    (node->next != nullptr ? node->next->prev : list.last) = node->prev;
    listFreeAllNodes(node->value->points);
    delete node->value;
    delete node;
    --list.count;
    list.cursorIndex = -1;
    list.cursorNode = nullptr;
}
} // namespace

void outlineListRemoveFirst(OutlineList& list) { removeOutlineNode(list, list.first); }
void outlineListRemoveLast(OutlineList& list) { removeOutlineNode(list, list.last); }

void outlineListClear(OutlineList& list)
{
    while (list.first != nullptr)
        removeOutlineNode(list, list.first);
    list.count = 0;
    list.cursorIndex = -1;
}

void intListPrepend(IntList& list, int32_t value) { listPrepend(list, value); }

void intListCopy(IntList& destination, const IntList& source)
{
    // Without this check, freeing the destination would empty the source before it is read.
    if (&destination == &source)
        return;
    listFreeAllNodes(destination);
    for (const IntListNode* node = source.first; node != nullptr; node = node->next)
        intListAppend(destination, node->value);
}

void intListRemoveNode(IntList& list, IntListNode* node)
{
    if (node == nullptr)
        return;
    (node->prev != nullptr ? node->prev->next : list.first) = node->next;
    (node->next != nullptr ? node->next->prev : list.last) = node->prev;
    delete node;
    --list.count;
    list.cursorIndex = -1;
    list.cursorNode = nullptr;
}

// On an empty list the node is null and nothing happens.
void intListRemoveFirst(IntList& list) { intListRemoveNode(list, list.first); }
void intListRemoveLast(IntList& list) { intListRemoveNode(list, list.last); }

std::vector<int32_t> intListToVector(const IntList& list)
{
    std::vector<int32_t> out;
    for (const IntListNode* node = list.first; node != nullptr; node = node->next)
        out.push_back(node->value);
    return out;
}
