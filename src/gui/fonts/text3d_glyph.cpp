/*
 * Turns one FreeType outline into an extruded solid lying in the X-Z plane, with its thickness
 * along Y. Contours are flattened to points, cleaned, sorted by area and grouped into outer
 * contours with their holes; each group is triangulated into a cap, and rings of points along each
 * contour form the walls. Contours hold indices into one shared point array, so that array stays
 * unchanged once the flattening is done. Sizes are checked before the mesh is allocated, and a
 * glyph over a limit gives null with refused set in the report. The caller owns the returned mesh.
 */
#include "gui/fonts/text3d_glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/lists/linked_list.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/bsp/outline_bsp.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/polygon_triangulate.h"

namespace {

const Vec3 UP{0, 1, 0};

// Starts inside out, so the first point sets all four sides.
struct Box {
    float minX = 1000000, minZ = 1000000, maxX = -1000000, maxZ = -1000000;
};

// Owns one contour's point list.
struct Contour {
    IntList points;
    Box box;
    bool turnsWith = false;
    int32_t group = -1;
    Contour() = default;
    Contour(const Contour&) = delete;
    Contour& operator=(const Contour&) = delete;
    ~Contour() { listFreeAllNodes(points); }
};

struct Flattener {
    const FT_Outline& outline;
    int32_t steps;
    float minX, zBase;
    std::vector<GlyphPoint>& points;
    std::vector<int32_t>& list;
    bool full = false;

    // Input is in 1/64 pixel of a 128-pixel em, so one em becomes 1. X starts at the glyph's
    // leftmost point, and Z grows downwards while the font's Y grows upwards.
    GlyphPoint map(const FT_Vector& v) const
    {
        return {float(double(v.x) - minX) / 8192.0f, (zBase - float(v.y) / 64.0f) / 128.0f};
    }
    // Each list entry is the index of a new point in the shared array. At the limit nothing more
    // is stored, and full makes the whole glyph be refused instead of cut short.
    void add(GlyphPoint p)
    {
        if (points.size() >= size_t(GLYPH_MAX_POINTS)) {
            full = true;
            return;
        }
        list.push_back(int32_t(points.size()));
        points.push_back(p);
    }
    // The start and the inner points of the quadratic piece; the end comes as what follows.
    void curve(GlyphPoint a, GlyphPoint c, GlyphPoint b)
    {
        // With 2 steps the piece gives a and the point at t = 0.5: a (0, 0), c (1, 0) and b (1, 1)
        // add (0, 0) and (0.75, 0.25).
        add(a);
        for (int32_t i = 1; i < steps; ++i) {
            const float t = float(i) / float(steps), u = 1.0f - t;
            add({u * u * a.x + 2 * t * u * c.x + t * t * b.x, u * u * a.z + 2 * t * u * c.z + t * t * b.z});
        }
    }
};

// Between two control points in a row a quadratic outline has an unwritten on-curve point halfway.
GlyphPoint midpoint(GlyphPoint a, GlyphPoint b) { return {(a.x + b.x) * 0.5f, (a.z + b.z) * 0.5f}; }

// Signed area, with the last point joined to the first; the sign gives the direction of turning.
// The square (0, 0), (1, 0), (1, 1), (0, 1) in (X, Z) gives +1, and the same points in reverse
// give -1.
double shoelace(const std::vector<MeshVertex>& v, const IntList& list)
{
    double area = 0;
    for (const IntListNode* n = list.first; n != nullptr; n = n->next) {
        const IntListNode* m = n->next != nullptr ? n->next : list.first;
        const Vec3 &a = v[size_t(n->value)].position, &b = v[size_t(m->value)].position;
        area += double(a.x) * b.z - double(b.x) * a.z;
    }
    return area * 0.5;
}

// A cheap test before the one on vertices. The slack is 5 percent of the outer box on each side,
// so an outer box from 0 to 1 accepts an inner one from -0.05 to 1.05.
bool boxInside(const Box& inner, const Box& outer)
{
    const float gx = (outer.maxX - outer.minX) * 0.05f, gz = (outer.maxZ - outer.minZ) * 0.05f;
    return inner.minX >= outer.minX - gx && inner.maxX <= outer.maxX + gx && inner.minZ >= outer.minZ - gz &&
           inner.maxZ <= outer.maxZ + gz;
}

struct Cap {
    std::vector<GlyphPoint> vertices;
    std::vector<int32_t> triangles;  // three a triangle
};

// One group's cap, its triangles turned like its outer contour; false when the triangulation fails.
bool triangulateGroup(const std::vector<MeshVertex>& vertices, const std::vector<const Contour*>& members, Cap& cap)
{
    OutlineList outlines;
    for (const Contour* c : members) {
        Outline* o = outlineListAppendNew(outlines);
        intListCopy(o->points, c->points);
    }
    TriangulationOutput out;
    int32_t result;
    {
        // The finer tolerances hold only inside this block, as glyph details are small when the
        // whole em is 1.
        const float fine = tolFine();
        ToleranceOverrideScope lowered(fine, fine, fine);
        result = polygonTriangulate(OutlineSource{vertices.data(), int32_t(vertices.size())}, outlines, UP, out, 0, 0,
                                    0, 0);
    }
    outlineListClear(outlines);
    if (result == 0 || out.triangles.empty())
        return false;
    double area = 0;
    for (const TriangleRecord& t : out.triangles) {
        const Vec3 &a = out.vertices[size_t(t.i0)].position, &b = out.vertices[size_t(t.i1)].position,
                   &c = out.vertices[size_t(t.i2)].position;
        area += double(b.x - a.x) * (c.z - a.z) - double(c.x - a.x) * (b.z - a.z);
    }
    // The area of the triangles is signed the same way as shoelace, so differing signs mean the
    // triangles turn against the contour. The walls follow the contour's direction, and caps
    // turned otherwise would face inwards.
    const bool flip = (area > 0) != (shoelace(vertices, members[0]->points) > 0);
    // Groups share one cap array, so each group's indices are shifted by the vertices already
    // there: after a group of 10, its index 3 becomes 13.
    const int32_t base = int32_t(cap.vertices.size());
    for (const MeshVertex& v : out.vertices)
        cap.vertices.push_back({v.position.x, v.position.z});
    for (const TriangleRecord& t : out.triangles) {
        cap.triangles.push_back(base + t.i0);
        cap.triangles.push_back(base + (flip ? t.i2 : t.i1));
        cap.triangles.push_back(base + (flip ? t.i1 : t.i2));
    }
    return true;
}

struct SlotLook {
    Vec4 colour;
    int16_t texture;
    int32_t tag;
};

// An effect replaces the slot's texture number and sets tag 1, by which font3dBuildTextMesh later
// separates the faces.
SlotLook slotLook(const GlyphStyle& s, int32_t slot)
{
    const float* c = s.colours[slot];
    const bool effect = s.effects[slot] >= 0;
    return {{c[0], c[1], c[2], c[3]}, int16_t(effect ? s.effects[slot] : s.textures[slot]), effect ? 1 : 0};
}

// Unit direction from a to b in (X, Z); zero for equal points.
void unitDirection(GlyphPoint a, GlyphPoint b, float* dx, float* dz)
{
    const float x = b.x - a.x, z = b.z - a.z, l = std::sqrt(x * x + z * z);
    *dx = l > 0 ? x / l : 0;
    *dz = l > 0 ? z / l : 0;
}

}  // namespace

bool text3dFlattenContour(const FT_Outline_& outline, int32_t contour, int32_t steps, float minX, float zBase,
                          std::vector<GlyphPoint>& points, std::vector<int32_t>& list)
{
    // The contours array holds the index of each contour's last point, so a contour starts one
    // after the end of the previous one.
    const int32_t first = contour == 0 ? 0 : outline.contours[contour - 1] + 1;
    const int32_t last = outline.contours[contour];
    // An unusable range counts as an empty contour, not as a failure; its empty list is dropped
    // later for having fewer than 3 points.
    if (first < 0 || last < first || last >= outline.n_points)
        return true;
    Flattener f{outline, std::clamp(steps, 1, 64), minX, zBase, points, list};
    // Bit 0 of a tag marks a point on the curve; the others are control points.
    auto on = [&](int32_t i) { return (outline.tags[i] & 1) != 0; };
    auto at = [&](int32_t i) { return f.map(outline.points[i]); };
    bool skip = false;
    for (int32_t i = first; i <= last && !f.full; ++i) {
        if (skip) {
            skip = false;
            continue;
        }
        const int32_t prev = i == first ? last : i - 1, next = i == last ? first : i + 1;
        const bool p = on(prev), c = on(i), n = on(next);
        // Each step adds the start of its piece and leaves the end to the next one. Four on-curve
        // points 0 to 3 give 3, 0, 1, 2, and the last step adds 3 again to close the loop.
        if (p && c) {
            f.add(at(prev));
            if (i == last)
                f.add(at(i));
        } else if (!c) {
            // The piece starts at the previous point if that is on the curve, otherwise halfway
            // between the two control points.
            const GlyphPoint start = p ? at(prev) : midpoint(at(prev), at(i));
            if (n) {
                f.curve(start, at(i), at(next));
                if (i == last)
                    f.add(at(next));
                // The curve already reaches the next point, so that step is passed over; the step
                // after it adds the point as its own start.
                skip = true;
            } else {
                f.curve(start, at(i), midpoint(at(i), at(next)));
            }
        }
    }
    return !f.full;
}

MeshObject* text3dGlyphMesh(const FT_Outline_& outline, float topBearing, float curveSteps, int32_t mode,
                            const GlyphStyle& style, GlyphBuildReport* report)
{
    GlyphBuildReport local;
    GlyphBuildReport& r = report != nullptr ? *report : local;
    r = GlyphBuildReport{};
    if (outline.n_contours <= 0 || outline.n_points <= 0 || outline.points == nullptr || outline.tags == nullptr ||
        outline.contours == nullptr)
        return nullptr;
    if (outline.n_contours > GLYPH_MAX_CONTOURS || outline.n_points > GLYPH_MAX_POINTS) {
        r.refused = true;
        return nullptr;
    }
    // Fractions are cut, so 2.9 gives 2 steps. NaN and infinity are caught first, since neither
    // converts to an integer in a defined way.
    const int32_t steps = std::isfinite(curveSteps) ? int32_t(std::clamp(curveSteps, 1.0f, 64.0f)) : 1;
    double minX = 100000, maxY = -100000;
    for (int32_t i = 0; i < outline.n_points; ++i) {
        minX = std::min(minX, double(outline.points[i].x));
        maxY = std::max(maxY, double(outline.points[i].y));
    }
    // Puts back the fraction that the floor took off the top bearing. With maxY 5850, or 91.40625
    // pixels, and a bearing of 91, zBase is 0.40625 and the top point gets Z = (0.40625 -
    // 91.40625) / 128 = -0.711, exactly -91 / 128.
    const float zBase = float(maxY / 64.0 - topBearing);

    // Flatten, then the mesh layer's vertices for cleaning, windings and caps.
    std::vector<GlyphPoint> points;
    std::vector<std::vector<int32_t>> lists(size_t(outline.n_contours));
    for (int32_t c = 0; c < outline.n_contours; ++c)
        if (!text3dFlattenContour(outline, c, steps, float(minX), zBase, points, lists[size_t(c)])) {
            r.refused = true;
            return nullptr;
        }
    // Vertices match points one to one, so an index from a contour list is good for both arrays.
    std::vector<MeshVertex> vertices(points.size(), MeshVertex{});
    for (size_t i = 0; i < points.size(); ++i)
        vertices[i].position = {points[i].x, 0.0f, points[i].z};
    const OutlineSource source{vertices.data(), int32_t(vertices.size())};

    std::vector<std::unique_ptr<Contour>> contours;
    for (const std::vector<int32_t>& list : lists) {
        auto c = std::make_unique<Contour>();
        for (int32_t index : list)
            intListAppend(c->points, index);
        meshCleanOutline(c->points, vertices.data());
        // Fewer than 3 points enclose no area, so such a contour gets neither cap nor walls.
        if (c->points.count < 3)
            continue;
        for (const IntListNode* n = c->points.first; n != nullptr; n = n->next) {
            const Vec3& p = vertices[size_t(n->value)].position;
            c->box.minX = std::min(c->box.minX, p.x);
            c->box.maxX = std::max(c->box.maxX, p.x);
            c->box.minZ = std::min(c->box.minZ, p.z);
            c->box.maxZ = std::max(c->box.maxZ, p.z);
        }
        Outline o;
        intListCopy(o.points, c->points);
        c->turnsWith = outlineTurnsWith(o, 1, source, UP);
        listFreeAllNodes(o.points);
        contours.push_back(std::move(c));
    }
    r.contours = int32_t(contours.size());
    if (contours.empty())
        return nullptr;
    // Larger contours first, so an outer contour opens its group even where the font lists its
    // holes before it.
    std::vector<double> areas;
    for (const auto& k : contours)
        areas.push_back(std::fabs(shoelace(vertices, k->points)));
    std::vector<size_t> order(contours.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable, so contours of equal area keep the font's order and the result does not vary between
    // runs.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return areas[a] > areas[b]; });
    std::vector<std::unique_ptr<Contour>> sorted;
    for (size_t i : order)
        sorted.push_back(std::move(contours[i]));
    contours = std::move(sorted);

    // Groups: an outer contour with the later contours of the other winding inside it.
    std::vector<std::vector<const Contour*>> groups;
    // Each contour ends up in exactly one group. One that turns like the outer contour, such as a
    // separate part inside a ring, is no hole and opens a group of its own. The groups point at
    // the Contour objects, so contours must not be changed from here on.
    for (size_t i = 0; i < contours.size(); ++i) {
        Contour& outer = *contours[i];
        if (outer.group >= 0)
            continue;
        outer.group = int32_t(groups.size());
        groups.push_back({&outer});
        for (size_t j = i + 1; j < contours.size(); ++j) {
            Contour& hole = *contours[j];
            if (hole.group >= 0 || hole.turnsWith == outer.turnsWith || !boxInside(hole.box, outer.box))
                continue;
            // A result of 0 means that the outer contour contains at least one vertex of the
            // other.
            if (outlineContainsNoVertexOf(outer.points, vertices.data(), UP, hole.points) == 0) {
                hole.group = outer.group;
                groups.back().push_back(&hole);
            }
        }
    }
    r.groups = int32_t(groups.size());
    Cap cap;
    for (const auto& members : groups) {
        // A group that cannot be triangulated has no cap but still gets its walls; the report
        // shows it as cappedGroups below groups.
        if (triangulateGroup(vertices, members, cap))
            ++r.cappedGroups;
        if (cap.vertices.size() > size_t(GLYPH_MAX_CAP) || cap.triangles.size() > size_t(GLYPH_MAX_CAP) * 3) {
            r.refused = true;
            return nullptr;
        }
    }
    const int32_t c = int32_t(cap.vertices.size()), t = int32_t(cap.triangles.size() / 3);
    r.capVertices = c;
    r.capTriangles = t;

    const bool bevelled = mode == GLYPH_BEVELLED;
    // Neighbouring rings are joined by two faces per edge, so 2 rings need 2 and 4 rings need 6.
    const int32_t rings = bevelled ? 4 : 2, wallFaces = bevelled ? 6 : 2;
    int32_t ringVertices = 0, edges = 0;
    for (const auto& k : contours) {
        ringVertices += k->points.count + 1;
        edges += k->points.count;
    }
    auto* mesh = meshObjectInit(new MeshObject);
    // These counts must match what is written below, as vertex and face do not check the ends of
    // the arrays. A square with 4 cap vertices and 2 triangles takes 8 + 2 * 5 = 18 vertices and 4
    // + 2 * 4 = 12 faces, or 28 and 28 when bevelled.
    meshAllocArrays(mesh, 2 * c + rings * ringVertices, 2 * t + wallFaces * edges);

    float minCapX = 0, maxCapX = 0, minCapZ = 0, maxCapZ = 0;
    if (c > 0) {
        minCapX = maxCapX = cap.vertices[0].x;
        minCapZ = maxCapZ = cap.vertices[0].z;
        for (const GlyphPoint& p : cap.vertices) {
            minCapX = std::min(minCapX, p.x);
            maxCapX = std::max(maxCapX, p.x);
            minCapZ = std::min(minCapZ, p.z);
            maxCapZ = std::max(maxCapZ, p.z);
        }
    }
    // The caps' texture spans the whole glyph once from 0 to 1; a span of zero gives coordinate 0
    // instead of a division by zero.
    const float spanX = maxCapX - minCapX, spanZ = maxCapZ - minCapZ;
    int32_t nv = 0, nf = 0;
    auto vertex = [&](float x, float y, float z, float u, float v, int32_t slot) {
        MeshVertex& m = mesh->vertices[nv];
        m.position = {x, y, z};
        m.uv = {u, v};
        m.colour = slotLook(style, slot).colour;
        return nv++;
    };
    auto face = [&](int32_t a, int32_t b, int32_t d, int32_t slot) {
        MeshFace& f = mesh->faces[nf++];
        faceSetVertexIndices(f, a, b, d);
        const SlotLook look = slotLook(style, slot);
        f.texture = look.texture;
        f.tag = look.tag;
    };

    // Caps: the front as triangulated, the back with its last two corners swapped.
    const float depth = style.depth;
    // The front lies at +depth with slot 0 and the back at -depth with slot 1. All front vertices
    // come first, which is why the back's indices are shifted by c.
    for (int32_t side = 0; side < 2; ++side)
        for (const GlyphPoint& p : cap.vertices)
            vertex(p.x, side == 0 ? depth : -depth, p.z, spanX > 0 ? (p.x - minCapX) / spanX : 0,
                   spanZ > 0 ? (p.z - minCapZ) / spanZ : 0, side);
    for (int32_t i = 0; i < t; ++i) {
        const int32_t* k = &cap.triangles[size_t(i) * 3];
        face(k[0], k[1], k[2], 0);
    }
    for (int32_t i = 0; i < t; ++i) {
        const int32_t* k = &cap.triangles[size_t(i) * 3];
        face(c + k[0], c + k[2], c + k[1], 1);
    }

    // Walls: rings of each contour's points with the first again, two triangles per edge between
    // neighbouring rings.
    for (const auto& k : contours) {
        std::vector<GlyphPoint> ring;
        for (const IntListNode* n = k->points.first; n != nullptr; n = n->next)
            ring.push_back(points[size_t(n->value)]);
        const int32_t p = int32_t(ring.size());
        // The rim pushes each point outwards by half the rim width over the cosine of half its turn.
        std::vector<GlyphPoint> pushed(ring);
        if (bevelled)
            for (int32_t i = 0; i < p; ++i) {
                float ax, az, bx, bz;
                // Indices wrap round, so the first point's incoming edge comes from the last
                // point.
                unitDirection(ring[size_t((i + p - 1) % p)], ring[size_t(i)], &ax, &az);
                unitDirection(ring[size_t(i)], ring[size_t((i + 1) % p)], &bx, &bz);
                const float sx = ax + bx, sz = az + bz, sl = std::sqrt(sx * sx + sz * sz);
                const float cosTurn = ax * bx + az * bz;
                // An edge that turns straight back has no usable outward direction and would push
                // the point very far, so the point stays in place.
                if (sl < 1e-6f || cosTurn < -0.999f)
                    continue;
                // At a right angle cosTurn is 0, so a bevelWidth of 0.015 gives d = 0.0075 * 1.414
                // = 0.0106. The corner (1, 0) of the square (0, 0), (1, 0), (1, 1), (0, 1) moves
                // to (1.0075, -0.0075), which shifts both its edges by 0.0075. A hole turns the
                // other way, so its points move into the hole, away from the solid.
                const float d = style.bevelWidth * 0.5f * std::sqrt(2.0f / (1.0f + cosTurn));
                pushed[size_t(i)] = {ring[size_t(i)].x + sz / sl * d, ring[size_t(i)].z - sx / sl * d};
            }
        struct Ring {
            const std::vector<GlyphPoint>* at;
            float y, v;
            int32_t slot;
        };
        // With depth 0.1 and bevelRatio 0.8 the rings lie at -0.1, 0.08, 0.12 and 0.1, so the wall
        // widens to the rim, passes the front by 0.02 and comes back to it. The layout points at
        // ring and pushed and is used only within this pass of the loop.
        std::vector<Ring> layout;
        if (bevelled)
            layout = {{&ring, -depth, 0, 2},
                      {&pushed, style.bevelRatio * depth, 1, 3},
                      {&pushed, (2.0f - style.bevelRatio) * depth, 1, 3},
                      {&ring, depth, 0, 4}};
        else
            layout = {{&ring, -depth, 0, 2}, {&ring, depth, 1, 4}};
        std::vector<int32_t> firsts;
        for (const Ring& g : layout) {
            firsts.push_back(nv);
            // The first point is stored twice so that u can end at sideRepeat instead of running
            // back to 0 over the last edge: 4 points with sideRepeat 4 get u = 0, 1, 2, 3, 4.
            for (int32_t i = 0; i <= p; ++i) {
                const GlyphPoint& q = (*g.at)[size_t(i % p)];
                vertex(q.x, g.y, q.z, float(i) * style.sideRepeat / float(p), g.v, g.slot);
            }
        }
        // Texture and effect come from the slot of the band between two rings, while the colour
        // comes from the slot of each ring. A plain wall has one band and uses the first entry.
        const int32_t faceSlots[3] = {3, 4, 4};
        for (size_t g = 0; g + 1 < layout.size(); ++g)
            for (int32_t i = 0; i < p; ++i) {
                // No wrap is needed for lo + 1 and hi + 1, because the repeated point closes each
                // ring.
                const int32_t lo = firsts[g] + i, hi = firsts[g + 1] + i;
                face(lo, lo + 1, hi + 1, faceSlots[g]);
                face(lo, hi + 1, hi, faceSlots[g]);
            }
    }
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
    return mesh;
}
