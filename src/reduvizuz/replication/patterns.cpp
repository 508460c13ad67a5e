/*
 * Builds the four replication patterns by cloning one source, posing the clones and handing them
 * to place. Taking a focused source removes it from the scene, so conditions that can be known
 * beforehand are tested before takeSource. Grid, fractal and populated read the placement point
 * after the taking, so it comes from the focus that remains then. Fractal and populated also share
 * the random table position with the rest of the program, so adding, dropping or reordering a draw
 * changes their layouts and whatever draws next.
 */
#include "reduvizuz/replication/patterns.h"

#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "player/window/view_camera.h"
#include "reduvizuz/delete_selected.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/rz_vec.h"
#include "render/editing_state.h"
#include "scene/scene_context.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

int32_t genPatternSourceIndex = 0;
int32_t genFractalDepth = 3;
int32_t genFractalChildren = 10;
int32_t genFractalSpread = 66;
int32_t genFractalSkip = 0;
int32_t genPopulatedSpacing = 66;
int32_t genPopulatedSide = 8;
int32_t genPopulatedFill = 10;
int32_t genPopulatedSkip = 0;

namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

bool tableFull(const SceneContext* s) { return s->worldCount >= GEN_OBJECT_SLOTS; }

// The source the command would take, without taking it.
const MeshObject* peekSource(SceneContext* s)
{
    // A bank index past the last slot gives null, which usableSource turns into a refusal.
    if (genPatternSourceIndex >= 0)
        return genPatternSourceIndex < GEN_BANK_SLOTS ? objectBank[genPatternSourceIndex] : nullptr;
    return genFocused(s);
}

bool usableSource(SceneContext* s)
{
    const MeshObject* m = peekSource(s);
    if (m == nullptr || m->vertexCount <= 0)
        return false;
    // A positive, finite radius is required because the fractal and shaped patterns divide by it.
    const float r = meshGetRadius(m);
    return r > 0.0f && std::isfinite(r);
}

// Owns the mesh the clones are made from and deletes it on whichever return ends the pattern. It
// is passed by reference; a copied Source would delete the same mesh twice.
struct Source {
    MeshObject* mesh = nullptr;
    bool fromBank = false;
    ~Source() { meshDelete(mesh); }
};

// A copy of a bank slot, or of the focused object, which then leaves its table. The copies go to the
// world table, whose objects are wound the other way round from added objects and bank copies: those
// sources are turned.
bool takeSource(SceneContext* s, Source& out)
{
    // Tested before anything is cloned or removed, so a refusal leaves the scene as it was.
    if (!usableSource(s))
        return false;
    if (genPatternSourceIndex >= 0) {
        out.mesh = meshCloneInverted(objectBank[genPatternSourceIndex]);
        out.fromBank = true;
        return true;
    }
    // The clone has to be made first, because the delete call below takes the focused object out
    // of its table.
    out.mesh = addedSelectionMode == 1 ? meshCloneInverted(genFocused(s)) : meshClone(genFocused(s));
    if (addedSelectionMode == 1)
        genDeleteSelectedAdded(s);
    else
        genDeleteSelectedWorld(s);
    return true;
}

// Appends a finished copy; false (the copy released) when the table is full.
bool place(SceneContext* s, MeshObject* copy, const char* name, bool leftShift)
{
    std::snprintf(copy->name, MESH_NAME_SIZE, "%s", name);
    copy->sceneId = s->genCurrentLayer;
    if (leftShift)
        meshClearFaceAttributes(copy);
    copy->changed = 1;
    // genAppendWorld has already deleted the copy when it returns -1, so nothing may use copy
    // after that. The name, layer and flags are therefore set before the append.
    const int32_t slot = genAppendWorld(s, copy);
    if (slot < 0)
        return false;
    genFocusNew(s, slot);
    viewCamera.zoom = 10.0f;
    return true;
}

// Scales about the mesh's own origin and leaves its position in the scene alone.
void scalePositions(MeshObject* m, float factor)
{
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        Vec3& p = m->vertices[i].position;
        p = {p.x * factor, p.y * factor, p.z * factor};
    }
}

// Drops count values (modulo the table's length: the position is all a draw depends on).
void skipDraws(int64_t count)
{
    // The mask wraps the position: 65530 plus 10 dropped values gives 4. A count of zero or less
    // drops nothing.
    if (count > 0)
        tableRandomSetPosition(int32_t((uint32_t(tableRandomPosition()) + uint32_t(count % TABLE_RANDOM_SIZE)) & 0xffffu));
}

std::vector<Vec3> shapePoints()
{
    std::vector<Vec3> points;
    for (ListNode<Vec3>* node = genShapePoints.first; node != nullptr; node = node->next)
        points.push_back(node->value);
    return points;
}

float length(const Vec3& d) { return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z); }

// Segments are half open. With lengths 3 and 4, t = 3 gives segment 1 with start 3, and t = 7
// gives -1 with start 7. A segment of length zero can never match, which lets genPatternShaped
// divide by the length of the segment found.
int32_t segmentAt(const std::vector<Vec3>& p, float t, float& start)
{
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const float l = length(rzSub(p[i + 1], p[i]));
        if (sum <= t && t < sum + l) {
            start = sum;
            return int32_t(i);
        }
        sum += l;
    }
    start = sum;
    return -1;
}

} // namespace

int32_t genShapeSegmentAt(float t, float& start) { return segmentAt(shapePoints(), t, start); }

// For an even d = 2h the sum is S(h) + S(h) x c^h; an odd d adds one more power. With c = 10 and
// depth 3, the half gives sum 1 and power 10, doubling gives 11 and 100, and the odd step gives
// 111. Masking at each level keeps the products within 32 bits without changing the result modulo
// 65536.
uint32_t genFractalNodeCountMod(uint32_t c, int32_t depth)
{
    // S(d) = 1 + c + ... + c^(d-1) and c^d, both modulo 65536, by halving d.
    struct Pair {
        uint32_t sum, power;
    };
    auto rec = [c](auto&& self, int32_t d) -> Pair {
        if (d <= 0)
            return {0u, 1u};
        const Pair h = self(self, d / 2);
        Pair r{(h.sum + h.sum * h.power) & 0xffffu, (h.power * h.power) & 0xffffu};
        if (d % 2 == 1)
            r = {(r.sum + r.power) & 0xffffu, (r.power * c) & 0xffffu};
        return r;
    };
    return rec(rec, depth).sum;
}

int32_t genPatternGrid(SceneContext* s, int32_t a, int32_t b, int32_t c, int32_t spacing, bool leftShift)
{
    // The full-table test comes before takeSource, so a focused source is not lost when no copy
    // could be placed.
    if (scriptStopRequested() || tableFull(s))
        return s->worldCount;
    Source source;
    if (!takeSource(s, source))
        return s->worldCount;
    Vec3 lo{10000.0f, 10000.0f, 10000.0f}, hi{-10000.0f, -10000.0f, -10000.0f};
    for (int32_t v = 0; v < source.mesh->vertexCount; ++v) {
        const Vec3& p = source.mesh->vertices[v].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vec3 P = genPlaceNewObject(s);
    // The pitch is the source's extent times this factor: spacing 50 gives 1.5, so an extent of 2
    // puts copies 3 apart. The 64-bit sum cannot overflow for a large spacing.
    const float f = float(int64_t(spacing) + 100) * 0.01f;
    // The counters are 64 bit so that negating a, or stepping past the largest 32-bit value,
    // cannot overflow. a = 1 with b = c = 0 gives three copies, the middle one at P. A negative
    // count gives none, although the source has been taken by then.
    for (int64_t i = -int64_t(a); i <= a; ++i)
        for (int64_t j = -int64_t(b); j <= b; ++j)
            for (int64_t k = -int64_t(c); k <= c; ++k) {
                if (tableFull(s) || scriptStopRequested())
                    return s->worldCount;
                MeshObject* copy = meshClone(source.mesh);
                copy->rotation = {0, 0, 0};
                copy->position = {P.x + (hi.x - lo.x) * f * float(i), P.y + (hi.y - lo.y) * f * float(j),
                                  P.z + (hi.z - lo.z) * f * float(k)};
                if (source.fromBank && copy->renderFlags0 != 666 && copy->renderFlags0 != 667)
                    copy->renderFlags0 = 0;
                place(s, copy, "GRID", leftShift);
            }
    return s->worldCount;
}

namespace {

struct FractalNode {
    float radius;
    Vec3 centre;
    Vec3 angles;
};

} // namespace

int32_t genPatternFractal(SceneContext* s, bool wide, bool leftShift)
{
    if (scriptStopRequested())
        return s->worldCount;
    // The values are dropped before the source is tested, so the table position moves even when no
    // source is found.
    skipDraws(genFractalSkip);
    Source source;
    if (!takeSource(s, source))
        return s->worldCount;
    const Vec3 P = genPlaceNewObject(s);
    const float r0 = meshGetRadius(source.mesh);
    const int32_t depth = genFractalDepth;
    const int32_t children = std::clamp(genFractalChildren, 0, GEN_FRACTAL_MAX_CHILDREN);
    const float spread = float(genFractalSpread) / 100.0f;
    // With spread 0.66 and a parent radius of 10, a child has radius 6.6. Its centre lies 16.6
    // away, where the two spheres touch, or 23.2 away when wide, which leaves a gap of one child
    // radius.
    const float distance = wide ? 1.0f + 2.0f * spread : 1.0f + spread;

    // The tree in pre-order, built as deep first as the nested build goes, kept to the table's room.
    const int32_t room = GEN_OBJECT_SLOTS - s->worldCount;
    const int32_t start = tableRandomPosition();
    std::vector<FractalNode> nodes;
    struct Frame {
        int32_t node, depth, slot;
    };
    std::vector<Frame> stack;
    // Draws the node's three angles in x, y, z order and puts the node on the stack, so its
    // subtree is built before its next sibling. The push may move both vectors, so references into
    // them are invalid after a call.
    auto make = [&](int32_t d, const Vec3& centre, float radius) {
        FractalNode n{radius, centre, {}};
        const int32_t x = tableRandom() % 360, y = tableRandom() % 360, z = tableRandom() % 360;
        n.angles = {float(x), float(y), float(z)};
        nodes.push_back(n);
        stack.push_back({int32_t(nodes.size()) - 1, d, 0});
    };
    if (depth > 0 && room > 0)
        make(0, P, r0);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.slot >= children) {
            stack.pop_back();
            continue;
        }
        ++top.slot;
        // Copied rather than referenced, because make can reallocate nodes.
        const FractalNode parent = nodes[size_t(top.node)];
        const int32_t childDepth = top.depth + 1;
        const float dist = distance * parent.radius;
        // Both draws happen even when the child would lie too deep to exist. Nodes at the last
        // depth thus use as many values as the others: 3 for the angles and 2 for each child slot.
        const float theta = float(tableRandom() % 360) * DEG;
        const float phi = float(tableRandom() % 360) * DEG;
        if (childDepth >= depth)
            continue;
        if (int32_t(nodes.size()) >= room)
            break;
        const Vec3 centre{parent.centre.x + dist * std::sin(phi) * std::cos(theta),
                          parent.centre.y + dist * std::sin(phi) * std::sin(theta), parent.centre.z + dist * std::cos(phi)};
        make(childDepth, centre, spread * parent.radius);
    }
    // The position is computed from the whole tree, since the build may have stopped early for
    // lack of room. With 10 children and depth 3 this is 111 x 23 = 2553 draws. It is set before
    // placing starts, so a stop during placing does not change it.
    const uint32_t draws = genFractalNodeCountMod(uint32_t(children), depth) * uint32_t(3 + 2 * children);
    tableRandomSetPosition(int32_t((uint32_t(start) + draws) & 0xffffu));

    Mat4 identity;
    mat4InitIdentity(identity);
    for (const FractalNode& n : nodes) {
        if (tableFull(s) || scriptStopRequested())
            break;
        MeshObject* copy = meshClone(source.mesh);
        // First brought to radius 1, then scaled to the node's radius: a source of radius 10 is
        // multiplied by 0.1 and, for a first child at spread 0.66, by 6.6.
        scalePositions(copy, 1.0f / meshGetRadius(copy));
        Mat4 scale;
        mat4InitIdentity(scale);
        mat4Scale(scale, n.radius, n.radius, n.radius);
        meshTransformInPlace(copy, scale, identity);
        copy->rotation = n.angles;
        copy->position = n.centre;
        place(s, copy, "FRACTAL", leftShift);
    }
    return s->worldCount;
}

int32_t genPatternPopulated(SceneContext* s, bool leftShift)
{
    const int32_t n = genPopulatedSide;
    if (n < 1 || n > GEN_POPULATED_MAX_SIDE || scriptStopRequested() || !usableSource(s))
        return s->worldCount;
    skipDraws(genPopulatedSkip);
    const int32_t N = n * n * n;
    std::vector<int32_t> cells(static_cast<size_t>(N));
    std::iota(cells.begin(), cells.end(), 0);
    // The shuffle reads the table directly; the position is written back once. Nothing is taken or
    // placed until it has run to the end.
    uint32_t at = uint32_t(tableRandomPosition());
    // The default side of 8 gives 512 cells, 130816 pairs per pass and 66977792 reads in all,
    // hence the stop test after each pass. The counter may wrap at 32 bits, because that is a
    // multiple of the 65536 positions the mask keeps.
    for (int32_t pass = 0; pass < N; ++pass) {
        for (int32_t x = 0; x < N; ++x)
            for (int32_t y = x + 1; y < N; ++y)
                if (tableRandomAt(int32_t(at++ & 0xffffu)) % 1000 > 500)
                    std::swap(cells[size_t(x)], cells[size_t(y)]);
        if (scriptStopRequested()) {
            tableRandomSetPosition(int32_t(at & 0xffffu));
            return s->worldCount;
        }
    }
    tableRandomSetPosition(int32_t(at & 0xffffu));

    Source source;
    if (!takeSource(s, source))
        return s->worldCount;
    const Vec3 P = genPlaceNewObject(s);
    const float r = meshGetRadius(source.mesh);
    // Spacing 66 and radius 10 give a step of 16.6. For n = 8 the cells lie at -4 to 3 steps from
    // P along each axis.
    const float step = float(int64_t(genPopulatedSpacing) + 100) * r * 0.01f;
    const float half = float(n) * 0.5f;
    // 512 cells at fill 10 give 51 copies. The clamp keeps m inside cells when fill is negative or
    // above 100.
    const int64_t count = std::clamp<int64_t>(int64_t(N) * genPopulatedFill / 100, 0, N);
    for (int64_t m = 0; m < count; ++m) {
        if (tableFull(s) || scriptStopRequested())
            break;
        const int32_t c = cells[size_t(m)];
        // Splits the cell number into base-n digits: for n = 8, cell 100 becomes i = 4, j = 4, k =
        // 1.
        const int32_t i = c % n, j = (c / n) % n, k = c / (n * n);
        MeshObject* copy = meshClone(source.mesh);
        // The factor runs from 1 to 1.495. Its draw comes before the three angles, and that order
        // is part of what makes a pattern repeat.
        scalePositions(copy, 1.0f + float(tableRandom() % 100) * 0.005f);
        const int32_t ax = tableRandom() % 360, ay = tableRandom() % 360, az = tableRandom() % 360;
        copy->rotation = {float(ax), float(ay), float(az)};
        copy->position = {P.x + (float(i) - half) * step, P.y + (float(j) - half) * step, P.z + (float(k) - half) * step};
        place(s, copy, "POPULATED", leftShift);
    }
    return s->worldCount;
}

int32_t genPatternShaped(SceneContext* s, int32_t type, int32_t spacing, bool leftShift)
{
    const std::vector<Vec3> p = shapePoints();
    if (p.size() < 2 || scriptStopRequested() || !usableSource(s))
        return s->worldCount;
    // The radius is read through peekSource, since the count must be known before the source is
    // taken.
    const float r = meshGetRadius(peekSource(s));
    float L = 0.0f;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        L += length(rzSub(p[i + 1], p[i]));
    // A path of length 100 with radius 5 and spacing 100 gives 10 copies, 10 apart. The negated
    // comparison below also catches NaN, and the finite test catches the division by zero at
    // spacing -100.
    const double wanted = std::trunc(double(100.0f / (r * float(int64_t(spacing) + 100)) * L));
    if (!(wanted > 0.0) || !std::isfinite(wanted))
        return s->worldCount;
    // The loop ends once the table is full, long before a count this large.
    const int64_t count = int64_t(std::min(wanted, 4.0e18));
    Source source;
    if (!takeSource(s, source))
        return s->worldCount;
    const int32_t pointCount = int32_t(p.size());
    for (int64_t k = 0; k < count; ++k) {
        if (tableFull(s) || scriptStopRequested())
            break;
        // k stays below count, so the copies stop one step short of the end: at 0, 10, up to 90 in
        // the example above. On a closed path the first point is therefore not used twice.
        const float d = float(k) * L / float(count);
        float start = 0.0f;
        int32_t i = segmentAt(p, d, start);
        Vec3 position;
        Vec3 D;
        // Rounding can put d at or past the summed lengths. The copy then takes the last point and
        // the direction of the last segment.
        if (i < 0) {
            i = pointCount - 2;
            D = rzSub(p[size_t(i + 1)], p[size_t(i)]);
            position = p.back();
        } else {
            const Vec3& A = p[size_t(i)];
            D = rzSub(p[size_t((i + 1) % pointCount)], A);
            const float f = (d - start) / length(D);
            position = {A.x + f * D.x, A.y + f * D.y, A.z + f * D.z};
        }
        MeshObject* copy = meshClone(source.mesh);
        copy->rotation = {0, 0, 0};
        copy->position = position;
        // Horizontal and at right angles to the segment: D = (1, 0, 0) gives (0, 0, -1).
        const Vec3 side{D.z, 0.0f, -D.x};
        const Vec3 origin{0, 0, 0};
        Mat4 m;
        mat4InitIdentity(m);
        if (type == 1) {
            mat4RotateEulerDeg(m, 90.0f, 0.0f, 0.0f);
            mat4OrientYToDir(m, origin, side);
        } else if (type == 2) {
            mat4OrientZToDir(m, origin, side);
        } else if (type == 3) {
            mat4RotateEulerDeg(m, 180.0f, 0.0f, 0.0f);
            mat4RotateEulerDeg(m, 0.0f, 180.0f, 0.0f);
            mat4OrientXToDir(m, origin, side);
        }
        // The turn goes into the mesh itself while copy->rotation stays zero. Other types keep the
        // source's own orientation.
        if (type >= 1 && type <= 3)
            meshTransformInPlace(copy, m, m);
        place(s, copy, "SHAPED", leftShift);
    }
    return s->worldCount;
}
