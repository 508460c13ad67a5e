/*
 * Drives the collide built-ins by their declaration strings and checks both the returned 0 or 1
 * and what each call leaves in the global collisionResults. The first tests use small hand-made
 * floors whose hits can be worked out on paper. The last one builds a random scene and replays
 * each probe in double precision through Reference, which reads the same meshes and scene tables
 * as the built-ins. Both sides must use the same reach, margin and object order, so a change to
 * one of those settings has to be made in both places. Results persist between calls, so tests
 * plant marker values or reset the struct before checking what a call wrote.
 */
#include "sim_probe_fixture.h"

#include "mesh/primitives/primitives.h"
#include "physics/physics_settings.h"

#include <cmath>
#include <optional>

namespace {

// These strings are the lookup keys passed to builtinRowOf. If one matches no row, call() fails
// the test and returns -12345 instead of running a handler.
const char* const ADDED = "int collideAdded(int n,vector v,vector dir)";
const char* const ADDED_UP = "int collideAddedUp(int n,vector v,vector dir)";
const char* const WORLD = "int collideWorld(int n,vector v,vector dir)";
const char* const TAGGED = "int collideTagged(vector v,vector dir)";
const char* const CLONE = "int collideClone(int clone,vector v,vector dir)";
const char* const VOXEL = "int collideVoxel(vector v,vector dir)";
const char* const BOUNDS = "int collideBounds(vector v,vector dir,vector mini,vector maxi)";
const char* const ENVELOPE = "int setCollisionEnveloppe(float coef)";

constexpr Vec3 DOWN = {0, 1, 0};  // y grows downwards

// For the property test: a double-precision reference of the same filters and segment test,
// written here from the rules. Probes whose outcome hangs on a rounding (a hit on a triangle's
// edge, a centre on the filter's edge, two hits at one height) are left out of the comparison.

struct D3 {
    double x, y, z;
};
D3 d3(const Vec3& v) { return {v.x, v.y, v.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator*(double k, D3 a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Row vector times matrix, with the translation in elements 12 to 14. Points pass w = 1 to be
// moved; normals pass w = 0 so that they are turned but not shifted.
D3 times(D3 p, const Mat4& m, double w) {
    const float* a = m.m;
    return {p.x * a[0] + p.y * a[4] + p.z * a[8] + w * a[12], p.x * a[1] + p.y * a[5] + p.z * a[9] + w * a[13],
            p.x * a[2] + p.y * a[6] + p.z * a[10] + w * a[14]};
}

// Half-width of the band treated as undecidable. It is applied to the unitless triangle and
// segment fractions as well as to distances and heights in scene units.
constexpr double EDGE = 1e-4;

// The outcome the reference expects from one call. The -1 defaults mean that nothing was hit, and
// ambiguous tells the test to skip the comparison altogether.
struct Ref {
    bool ambiguous = false;
    bool hit = false;
    int32_t face = -1, added = -1, world = -1;
    D3 point{};
    std::vector<double> heights;  // of every accepted candidate, to find ties
};

// The unit direction and the two ends of the tested stretch. The probe position v is kept apart
// from start because the proximity filter measures from v, while the segment begins behind it.
struct Segment {
    D3 dir, start, end, v;
};

// The two-sided segment test; nullopt for a miss. Marks the reference ambiguous near an edge, and for a
// face seen so nearly edge-on that the face test's area threshold (1e-5) may go either way.
std::optional<D3> segmentHit(const Segment& s, D3 a, D3 b, D3 c, Ref& r) {
    const D3 e1 = b - a, e2 = c - a, d = s.end - s.start;
    const double len = std::sqrt(dot(d, d));
    // A segment without length has no direction, and the division by len further down needs a
    // nonzero value.
    if (len == 0) return std::nullopt;
    const D3 p = cross(d, e2);
    const double det = dot(e1, p);
    // A zero determinant means the segment runs parallel to the triangle's plane or the triangle
    // has no area; the divisions by det below rely on this return.
    if (det == 0) return std::nullopt;
    const D3 tv = s.start - a;
    // u and w are the weights of corners b and c, and t is the fraction of the way from start to
    // end. Dividing by the signed det gives the same values from either side, which makes the test
    // two-sided.
    const double u = dot(tv, p) / det;
    const D3 q = cross(tv, e1);
    const double w = dot(d, q) / det, t = dot(e2, q) / det;
    // The smallest slack over the three corner weights and both segment ends; negative means
    // outside. With u = 0.2, w = 0.3 and t = 0.9 the slacks are 0.2, 0.3, 0.5, 0.9 and 0.1, so m
    // is 0.1 and the hit counts.
    const double m = std::min({u, w, 1 - u - w, t, 1 - t});
    // Dividing by the length leaves twice the triangle's area as seen along the segment, so the
    // threshold does not depend on how far the probe reaches.
    const double area = std::fabs(det / len);
    // Below half the threshold the miss is certain even with float rounding, so it returns before
    // anything can be marked ambiguous.
    if (area < 1e-5 * 0.5) return std::nullopt;
    // Between half and twice the threshold the float code could decide either way, but that
    // matters only when the point lies inside, hence the m >= 0.
    if (std::fabs(m) < EDGE || (area < 1e-5 * 2 && m >= 0)) r.ambiguous = true;
    if (m < 0 || area < 1e-5) return std::nullopt;
    return s.start + t * d;
}

// A box test, not a sphere: each axis difference must stay within h. The gap is the slack on the
// tightest axis, and a gap of exactly zero passes. With y false that axis contributes h itself and
// so never limits the result.
bool near(D3 c, D3 v, double h, bool y, Ref& r) {
    const double gap = std::min({h - std::fabs(c.x - v.x), y ? h - std::fabs(c.y - v.y) : h, h - std::fabs(c.z - v.z)});
    if (std::fabs(gap) < EDGE) r.ambiguous = true;
    return gap >= 0;
}

// A face is met from its front when the direction runs against its normal. An inverted object
// flips the sign, and a nearly perpendicular pair is left undecided.
bool facing(D3 dir, D3 n, bool inverted, Ref& r) {
    const double d = dot(dir, n);
    if (std::fabs(d) < 1e-6) r.ambiguous = true;
    return inverted ? d > 0 : d < 0;
}

// Replays one probe over the scene's own tables. It does not own the scene, and it reads the
// meshes' world data, so that data must be up to date before a method is called.
struct Reference {
    const SceneContext* scene;
    Segment seg;
    // Has to equal the collideMargin the built-ins use, since each face's radius is added to it to
    // give the proximity half-width.
    double margin;

    // The range check comes before the table lookup, so a negative or too large texture number
    // counts as not colliding.
    bool textured(const MeshFace& f) const {
        return f.texture >= 0 && f.texture < SCENE_OBJECTS && scene->textureCollides[f.texture] != 0;
    }
    // Records a candidate hit by the acceptance rule (lowest: keep only strictly lower ones).
    static void accept(Ref& r, D3 p, int32_t face, int32_t added, int32_t world, double* lowest) {
        // A null lowest means that every candidate overwrites the one before, so the last face in
        // the array wins.
        if (lowest != nullptr) {
            for (double h : r.heights)
                if (std::fabs(h - p.y) < EDGE) r.ambiguous = true;
            // The height is stored even when the candidate is then rejected, because a later face
            // at almost the same height is still a tie that rounding could turn.
            r.heights.push_back(p.y);
            // The comparison is strict, so of two hits at exactly the same height the first one
            // tested stays.
            if (!(p.y < *lowest)) return;
            *lowest = p.y;
        }
        r.hit = true;
        r.point = p, r.face = face, r.added = added, r.world = world;
    }
    // Adds this object's candidates to r and leaves earlier ones in place, which lets the tagged
    // probe run several objects through one Ref. A face dropped by one filter never reaches the
    // later ones and cannot be marked ambiguous by them.
    void worldObject(const MeshObject* w, int32_t n, Ref& r, double* lowest) const {
        for (int32_t f = 0; f < w->faceCount; ++f) {
            const MeshFace& face = w->faces[f];
            const D3 a = d3(face.p0->worldPosition), b = d3(face.p1->worldPosition), c = d3(face.p2->worldPosition);
            if (!facing(seg.dir, d3(face.worldNormal), w->meshFlags != 0, r) || !textured(face) ||
                !near((1.0 / 3) * (a + b + c), seg.v, margin + face.radius, true, r))
                continue;
            if (auto p = segmentHit(seg, a, b, c, r)) accept(r, *p, f, -1, n, lowest);
        }
    }
    void addedObject(int32_t n, Ref& r, double* lowest) const {
        const MeshObject* A = scene->addedObjects[n];
        // The proxy is looked at before the clone source and ends the function. Its faces skip the
        // texture and proximity filters, and a hit still reports the probed number n, not the
        // proxy's.
        if (A->navObject >= 0) {
            const MeshObject* P = scene->addedObjects[A->navObject];
            for (int32_t f = 0; f < P->faceCount; ++f) {
                const MeshFace& face = P->faces[f];
                if (!facing(seg.dir, d3(face.worldNormal), false, r)) continue;
                if (auto p = segmentHit(seg, d3(face.p0->worldPosition), d3(face.p1->worldPosition),
                                        d3(face.p2->worldPosition), r))
                    accept(r, *p, f, n, -1, lowest);
            }
            return;
        }
        // The source's stored world positions describe its own placement, so its local corners and
        // normals are carried through the probed object's matrix instead. The face radius is taken
        // from the source unscaled.
        if (A->cloneSource >= 0) {
            const MeshObject* G = scene->addedObjects[A->cloneSource];
            Mat4 m;
            meshObjectMatrix(A, m);
            for (int32_t f = 0; f < G->faceCount; ++f) {
                const MeshFace& face = G->faces[f];
                const D3 a = times(d3(face.p0->position), m, 1), b = times(d3(face.p1->position), m, 1),
                         c = times(d3(face.p2->position), m, 1);
                if (!textured(face) || !facing(seg.dir, times(d3(face.normal), m, 0), false, r) ||
                    !near((1.0 / 3) * (a + b + c), seg.v, margin + face.radius, true, r))
                    continue;
                if (auto p = segmentHit(seg, a, b, c, r)) accept(r, *p, f, n, -1, lowest);
            }
            return;
        }
        for (int32_t f = 0; f < A->faceCount; ++f) {
            const MeshFace& face = A->faces[f];
            const D3 a = d3(face.p0->worldPosition), b = d3(face.p1->worldPosition), c = d3(face.p2->worldPosition);
            if (!textured(face) || !facing(seg.dir, d3(face.worldNormal), false, r) ||
                !near((1.0 / 3) * (a + b + c), seg.v, margin + face.radius, true, r))
                continue;
            if (auto p = segmentHit(seg, a, b, c, r)) accept(r, *p, f, n, -1, lowest);
        }
    }
    // Has no texture filter and keeps the last hit. A hit is recognised by -666 in added, with
    // world left at -1.
    void voxel(const MeshObject* m, Ref& r) const {
        for (int32_t f = 0; f < m->faceCount; ++f) {
            const MeshFace& face = m->faces[f];
            const D3 a = d3(face.p0->worldPosition), b = d3(face.p1->worldPosition), c = d3(face.p2->worldPosition);
            if (!facing(seg.dir, d3(face.worldNormal), false, r) ||
                !near((1.0 / 3) * (a + b + c), seg.v, margin + face.radius, true, r))
                continue;
            if (auto p = segmentHit(seg, a, b, c, r)) accept(r, *p, f, -666, -1, nullptr);
        }
    }
};


class SimProbes : public SimProbeTest {
protected:
    // Each test gets a new fixture object, so the sequence starts over from this value and does
    // not depend on which tests ran before.
    uint32_t seed = 20261218;
    float rnd(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the fraction runs
        // from 0 up to but not including 1.
        return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
    }
    MeshObject* place(MeshObject* m, Vec3 p, Vec3 r) {
        m->position = p;
        m->rotation = r;
        // Textures cycle through 0 to 3, so switching off texture 3 in the scene hides about a
        // quarter of every shape's faces.
        for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].texture = int16_t(f % 4);
        // Must follow the new pose: the filters compare world-space centres and radii, and stale
        // ones would belong to the old place.
        meshComputeFaceCentres(m);
        m->boundingRadius = meshGetRadius(m);
        return m;
    }
    // Braced initialisers are evaluated left to right, so x, y and z draw from the sequence in
    // that order.
    Vec3 somewhere() { return {rnd(-4, 4), rnd(-4, 4), rnd(-4, 4)}; }
    Vec3 turned() { return {rnd(0, 360), rnd(0, 360), rnd(0, 360)}; }
    MeshObject* shape(int kind) {
        MeshObject* m = new MeshObject;
        if (kind == 0) meshBuildCube(m, rnd(1, 4), rnd(1, 4), rnd(1, 4));
        else if (kind == 1) meshBuildSphere(m, rnd(0.5f, 2.5f), 8);
        else {
            meshBuildGrid(m, 8, 8, 16);  // 512 faces
            // The bumps go in before place(), so the face centres and radii are made from the
            // uneven shape rather than the flat one.
            for (int32_t i = 0; i < m->vertexCount; ++i) m->vertices[i].position.y = rnd(-0.4f, 0.4f);
        }
        return place(m, somewhere(), turned());
    }
    // Puts m into the slot after releasing the mesh that was there. The count only grows: filling
    // slot 5 makes it at least 6, and filling a lower slot later does not shrink it.
    void table(MeshObject** slots, int32_t& count, int32_t n, MeshObject* m) {
        sceneReleaseMesh(slots[n]);
        slots[n] = m;
        count = std::max(count, n + 1);
    }
    // The VecArgs object holds the floats that the argument list refers to, so it has to live
    // until call() returns.
    int32_t numbered(const char* decl, int32_t n, Vec3 v, Vec3 dir) {
        VecArgs a;
        a.i(0, n).v(1, v).v(2, dir);
        return call(decl, a.args);
    }
    int32_t unnumbered(const char* decl, Vec3 v, Vec3 dir) {
        VecArgs a;
        a.v(0, v).v(1, dir);
        return call(decl, a.args);
    }
    // Two floors under (0.3, 0.2): faces 0 and 1 at y = 0, faces 2 and 3 at y = 1 (further down).
    static std::vector<Tri> twoFloors(int16_t texture = 0) {
        // floorAt adds two triangles per floor, so a face number divided by 2 names the floor: 0
        // and 1 give 0, 2 and 3 give 1.
        std::vector<Tri> t;
        floorAt(t, 0, 0, 0, 1);
        floorAt(t, 0, 1, 0, 1);
        for (Tri& x : t) x.texture = texture;
        return t;
    }
};

// x and z differ so that the probe stays off the diagonal shared by a floor's two triangles and
// crosses exactly one triangle per floor.
const Vec3 ABOVE = {0.3f, -1.0f, 0.2f};

TEST_F(SimProbes, TwoFacesCrossedKeepTheLastOrTheLowest) {
    added(0, twoFloors());
    world(0, twoFloors());
    EXPECT_EQ(numbered(ADDED, 0, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.face / 2, 1) << "the later face in the array";
    EXPECT_FLOAT_EQ(collisionResults.point.y, 1.0f);
    EXPECT_EQ(collisionResults.added, 0);
    EXPECT_EQ(collisionResults.world, -1);

    EXPECT_EQ(numbered(ADDED_UP, 0, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.face / 2, 0) << "the lower hit (smaller y)";
    EXPECT_FLOAT_EQ(collisionResults.point.y, 0.0f);

    EXPECT_EQ(numbered(WORLD, 0, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.face / 2, 1);
    EXPECT_EQ(collisionResults.added, -1);
    EXPECT_EQ(collisionResults.world, 0);

    // Tagged: the world object and an added copy at the same heights; the first tested stays.
    scene->worldTags[0] = 1;
    scene->addedTags[0] = 1;
    // Marker values, so that the zero checked below can only come from the tagged probe writing
    // its result.
    collisionResults.result = {5, 5, 5};
    EXPECT_EQ(unnumbered(TAGGED, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.face / 2, 0);
    EXPECT_EQ(collisionResults.world, 0);
    EXPECT_EQ(collisionResults.added, -1);
    EXPECT_FLOAT_EQ(collisionResults.result.x, 0.0f);
    EXPECT_FLOAT_EQ(collisionResults.normal.y, -1.0f);
}

TEST_F(SimProbes, TaggedSkipsNoCollideAddedObjectsOnly) {
    std::vector<Tri> low, high;
    floorAt(low, 0, 0, 0, 1);
    floorAt(high, 0, 1, 0, 1);
    world(0, high);
    scene->worldTags[0] = 1;
    MeshObject* a = added(0, low);
    scene->addedTags[0] = 1;
    EXPECT_EQ(unnumbered(TAGGED, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.added, 0) << "the added floor is lower";
    // Only the flag changes between the two calls, so the answer moving from the added floor at y
    // = 0 to the world floor at y = 1 is due to it alone.
    a->noCollide = 1;
    EXPECT_EQ(unnumbered(TAGGED, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.world, 0);
    EXPECT_EQ(collisionResults.added, -1);
    // A tagged world object with the keyword is still tested.
    scene->worldObjects[0]->noCollide = 1;
    // The previous call already left 0 here, so a marker is needed to show that this call wrote it
    // again.
    collisionResults.world = 77;
    EXPECT_EQ(unnumbered(TAGGED, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.world, 0);
}

TEST_F(SimProbes, ProximityPassesAtExactlyTheHalfWidth) {
    // A wall at x = 5 looking back at the probe; its centre radius is set to make |c - v| = 3 + r.
    std::vector<Tri> t = {{{5, -1, -1}, {5, 1, -1}, {5, 0, 1}, {-1, 0, 0}}};
    struct Row {
        float radius;
        int32_t hit;
    } rows[] = {{2.0f, 1}, {1.99f, 0}};
    for (const Row& r : rows) {
        MeshObject* m = added(0, t);
        // Overrides the radius meshOf computed. The wall's centre is 5 away along x: 3 + 2 = 5
        // just passes, while 3 + 1.99 = 4.99 falls short.
        m->faces[0].radius = r.radius;
        EXPECT_EQ(numbered(ADDED, 0, {0, 0, 0}, {1, 0, 0}), r.hit) << r.radius;
    }
    // The margin widens it.
    collisionSettings.collideMargin = 3.5f;
    // The mesh from the last row is still in slot 0, and 3.5 + 1.99 = 5.49 now covers the distance
    // of 5.
    EXPECT_EQ(numbered(ADDED, 0, {0, 0, 0}, {1, 0, 0}), 1);
}

TEST_F(SimProbes, TextureFlagHidesFacesExceptThroughAProxyOrTheVoxelObject) {
    scene->textureCollides[5] = 0;
    added(0, twoFloors(5));
    world(0, twoFloors(5));
    scene->worldTags[0] = 1;
    scene->addedTags[0] = 1;
    CloneSlot& c = scene->cloneSlots[3];
    c.sourceKind = 2;
    c.source = 0;
    EXPECT_EQ(numbered(ADDED, 0, ABOVE, DOWN), 0);
    EXPECT_EQ(numbered(WORLD, 0, ABOVE, DOWN), 0);
    EXPECT_EQ(unnumbered(TAGGED, ABOVE, DOWN), 0);
    EXPECT_EQ(numbered(CLONE, 3, ABOVE, DOWN), 0);
    EXPECT_EQ(collisionResults.face, -1);

    // Added object 1 stands in for 2 as its proxy: no texture filter there.
    added(1, twoFloors(5));
    // The proxy's faces carry the same switched-off texture 5, so a hit here can only mean that
    // the filter was skipped.
    added(2, twoFloors(5))->navObject = 1;
    EXPECT_EQ(numbered(ADDED, 2, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.added, 2);

    scene->voxelMesh = meshOf(twoFloors(5));
    EXPECT_EQ(unnumbered(VOXEL, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.added, -666);
    EXPECT_EQ(collisionResults.world, -1);
}

TEST_F(SimProbes, AddedUpWithoutHitLeavesTheHeightMark) {
    added(0, twoFloors());
    collisionResults.point = {7, 8, 9};
    collisionResults.face = 42;
    // Upwards is the way the floors look, so every face is rejected as seen from behind. The
    // height is still overwritten with the search's starting value, while x, z and the face keep
    // their markers.
    EXPECT_EQ(numbered(ADDED_UP, 0, ABOVE, {0, -1, 0}), 0);
    EXPECT_FLOAT_EQ(collisionResults.point.x, 7.0f);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 10000.0f);
    EXPECT_FLOAT_EQ(collisionResults.point.z, 9.0f);
    EXPECT_EQ(collisionResults.face, 42);
}

TEST_F(SimProbes, CloneSourceHitReportsTheSourceFaceAndTheProbedNumber) {
    std::vector<Tri> t;
    floorAt(t, 0, 0, 0, 1);
    floorAt(t, 0, 0, 0, 1);  // faces 2 and 3 lie on 0 and 1
    // The source stands far away at x = 50, so a probe that used its world positions would find
    // nothing near x = 10.
    added(0, t, {50, 0, 0});
    MeshObject* a = added(1, twoFloors());
    a->cloneSource = 0;
    a->transformMode = 512;
    mat4Identity(a->worldMatrix);
    mat4AddTranslation(a->worldMatrix, 10, 0, 0);
    const Vec3 v = {10.3f, -1.0f, 0.2f};
    EXPECT_EQ(numbered(ADDED, 1, v, DOWN), 1);
    EXPECT_EQ(collisionResults.added, 1);
    // The source's four faces all lie at y = 0, so the later pair wins by array order alone. The
    // object's own second floor at y = 1 is not what is hit.
    EXPECT_EQ(collisionResults.face / 2, 1);
    EXPECT_FLOAT_EQ(collisionResults.point.x, 10.3f);
    // Nothing at the source's own place.
    EXPECT_EQ(numbered(ADDED, 1, ABOVE, DOWN), 0);
}

TEST_F(SimProbes, CloneProbesByType) {
    added(0, twoFloors());
    CloneSlot& c = scene->cloneSlots[7];
    c.source = 0;
    // Element 13 is the y translation, so the floors land at y = 2 and y = 3, and the last one hit
    // gives the 3 expected below.
    c.worldMatrix[13] = 2.0f;  // moved down by 2
    collisionResults.face = 42;
    EXPECT_EQ(numbered(CLONE, 7, ABOVE, DOWN), 0) << "type 0 is not tested";
    EXPECT_EQ(collisionResults.face, 42);
    c.sourceKind = 2;
    EXPECT_EQ(numbered(CLONE, 7, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.face / 2, 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 3.0f);
    EXPECT_EQ(collisionResults.added, 0);
    EXPECT_EQ(numbered(CLONE, 7, {5, -1, 0}, DOWN), 0) << "outside the clone's square";
    // One below the first slot and one past the last, the two nearest numbers outside the table.
    for (int32_t bad : {-1, SCENE_CLONE_SLOTS}) EXPECT_EQ(numbered(CLONE, bad, ABOVE, DOWN), 0);
    c.sourceKind = 3;
    EXPECT_EQ(numbered(CLONE, 7, ABOVE, DOWN), 0) << "a morph clone of a source without keys";
}

TEST_F(SimProbes, MorphClonesBlendTheirKeys) {
    // Key 0 is the two floors as they are, key 1 the same floors 4 lower; t = 0.25 places them 1 lower.
    for (int32_t type : {3, 1}) {
        // Kind 3 takes its source from the added table and kind 1 from the world table, so the
        // same floors are built in whichever one applies.
        MeshObject* m = type == 3 ? added(0, twoFloors()) : world(0, twoFloors());
        m->morphKeyCount = 2;
        for (int k = 0; k < 2; ++k) {
            m->morphKeys[k] = new MorphKeyEntry[size_t(m->vertexCount)]();
            for (int32_t i = 0; i < m->vertexCount; ++i) {
                m->morphKeys[k][i].position = m->vertices[i].position;
                m->morphKeys[k][i].position.y += 4.0f * float(k);
            }
        }
        CloneSlot& c = scene->cloneSlots[9];
        c.sourceKind = uint8_t(type);
        c.source = 0;
        c.keyA = 0;
        // Set again on each pass, because the end of the previous pass left the slot pointing at a
        // missing key.
        c.keyB = 1;
        c.tPair = 0.25f;
        ASSERT_EQ(numbered(CLONE, 9, ABOVE, DOWN), 1) << type;
        // A quarter of the way from +0 to +4 is +1, so the floors at 0 and 1 move to 1 and 2, and
        // the later one gives 2.
        EXPECT_FLOAT_EQ(collisionResults.point.y, 2.0f) << "the later floor, 1 lower";
        // A clone of a world object names neither table: both added and world stay at -1 although
        // there is a hit.
        EXPECT_EQ(collisionResults.added, type == 3 ? 0 : -1);
        EXPECT_EQ(collisionResults.world, -1);
        c.keyB = 2;  // no such key
        collisionResults.face = 42;
        EXPECT_EQ(numbered(CLONE, 9, ABOVE, DOWN), 0);
        EXPECT_EQ(collisionResults.face, 42);
    }
}

TEST_F(SimProbes, NumbersNamingNothingAnswerZero) {
    added(0, twoFloors());
    world(0, twoFloors());
    // Below zero, the first slot past the count of 1, and the first number past the whole table.
    for (int32_t bad : {-1, 1, SCENE_OBJECTS}) {
        EXPECT_EQ(numbered(ADDED, bad, ABOVE, DOWN), 0);
        EXPECT_EQ(numbered(ADDED_UP, bad, ABOVE, DOWN), 0);
        EXPECT_EQ(numbered(WORLD, bad, ABOVE, DOWN), 0);
    }
    EXPECT_EQ(unnumbered(VOXEL, ABOVE, DOWN), 0) << "no voxel object";
    EXPECT_EQ(numbered(ADDED, 0, ABOVE, {0, 0, 0}), 0) << "a zero direction";
    EXPECT_EQ(collisionResults.face, -1);
}

TEST_F(SimProbes, InvertedWorldObjectsAreHitFromTheOtherSide) {
    // With the flag set, faces are hit along their normal instead of against it, so the probe from
    // above misses and the one from below gets through.
    world(0, twoFloors())->meshFlags = 1;
    EXPECT_EQ(numbered(WORLD, 0, ABOVE, DOWN), 0);
    EXPECT_EQ(numbered(WORLD, 0, {0.3f, 2.0f, 0.2f}, {0, -1, 0}), 1);
    EXPECT_EQ(collisionResults.face / 2, 1) << "both floors, the later in the array stays";
}

TEST_F(SimProbes, BoundsAndEnvelope) {
    collisionResults.face = 42;
    float box[2][3] = {{-1, -1, -1}, {1, 1, 1}};
    VecArgs a;
    // A zero direction is accepted here because both ends of the segment are already inside the
    // box; collideAdded answers 0 for one.
    a.v(0, {0, 0.5f, 0}).v(1, {0, 0, 0});
    a.args.vec(2, box[0]).vec(3, box[1]);
    EXPECT_EQ(call(BOUNDS, a.args), 1) << "the segment's ends lie inside";
    a.v(0, {5, 5, 5}).v(1, {1, 0, 0});
    EXPECT_EQ(call(BOUNDS, a.args), 0);
    // Only the position is replaced; the direction (1, 0, 0) and both box corners remain from the
    // earlier calls. The segment enters the box at x = -1, 4 units ahead.
    a.v(0, {-5, 0, 0});
    EXPECT_EQ(call(BOUNDS, a.args), 1);
    EXPECT_EQ(collisionResults.face, 42);

    for (float coef : {-2.5f, 0.25f}) {
        EXPECT_EQ(call(ENVELOPE, BuiltinArgs().f(0, coef)), 0);
        EXPECT_EQ(collisionEnvelope.load(), coef);
    }
    // NaN is not stored, so the 0.25 from the last loop pass has to survive.
    EXPECT_EQ(call(ENVELOPE, BuiltinArgs().f(0, NAN)), 0);
    EXPECT_EQ(collisionEnvelope.load(), 0.25f);
    // This value is global and TearDown does not reset it, so it is put back by hand to keep it
    // from reaching later tests.
    collisionEnvelope.store(0.0f);
}

// Random segments through a scene of boxes, spheres and a 512-face bumpy grid, with a clone-source
// object, a proxy, tags, texture flags and an inverted world object.
TEST_F(SimProbes, EveryMemberAgreesWithADoublePrecisionReference) {
    // Added 0..4: boxes, spheres, the grid; 5 shows 4's geometry (clone source) at its own pose;
    // 6 is tested through its proxy 1; world 0..2 a box, a sphere and a grid, 1 wound the other way.
    for (int32_t n = 0; n < 5; ++n) table(scene->addedObjects, scene->addedCount, n, shape(n == 4 ? 2 : n % 2));
    table(scene->addedObjects, scene->addedCount, 5, shape(0));
    // Object 5's own box is not what gets tested; only its pose matters, applied to the grid's
    // faces.
    scene->addedObjects[5]->cloneSource = 4;
    table(scene->addedObjects, scene->addedCount, 6, shape(0));
    scene->addedObjects[6]->navObject = 1;
    for (int32_t n = 0; n < 3; ++n) table(scene->worldObjects, scene->worldCount, n, shape(n));
    scene->worldObjects[1]->meshFlags = 1;
    scene->voxelMesh = shape(1);
    scene->textureCollides[3] = 0;
    for (int32_t n : {0, 2, 4, 5, 6}) scene->addedTags[n] = 1;
    // Object 2 is tagged as well, so the tagged probe must skip it while the numbered probes still
    // hit it.
    scene->addedObjects[2]->noCollide = 1;
    for (int32_t n : {1, 2}) scene->worldTags[n] = 1;
    // Must agree with the 12 units the reference segment reaches ahead of v below.
    collisionSettings.testDown = 12.0f;

    int32_t compared = 0, left = 0, hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vec3 v = somewhere();
        Vec3 dir = {rnd(-1, 1), rnd(-1, 1), rnd(-1, 1)};
        const double len = std::sqrt(double(dir.x) * dir.x + double(dir.y) * dir.y + double(dir.z) * dir.z);
        const D3 u = (1 / len) * d3(dir);
        // The stretch runs from 1 unit behind v to 12 ahead: for v at the origin and a downward
        // direction, from y = -1 to y = 12. The built-ins get the raw direction, so this also
        // checks that its length does not matter.
        Reference ref{scene, {u, d3(v) - 1.0 * u, d3(v) + 12.0 * u, d3(v)}, 3.0};

        // One built-in call with its expected outcome. An n of -1 means the declaration takes no
        // object number, which decides the argument layout further down.
        struct Member {
            const char* decl;
            int32_t n;
            Ref r;
        };
        std::vector<Member> members;
        for (int32_t n = 0; n < 7; ++n) {
            Member a{"int collideAdded(int n,vector v,vector dir)", n, {}};
            ref.addedObject(n, a.r, nullptr);
            members.push_back(a);
            Member up{"int collideAddedUp(int n,vector v,vector dir)", n, {}};
            double lowest = 10000.0;
            ref.addedObject(n, up.r, &lowest);
            members.push_back(up);
        }
        for (int32_t n = 0; n < 3; ++n) {
            Member w{"int collideWorld(int n,vector v,vector dir)", n, {}};
            ref.worldObject(scene->worldObjects[n], n, w.r, nullptr);
            members.push_back(w);
        }
        Member tagged{"int collideTagged(vector v,vector dir)", -1, {}};
        // One running lowest height is shared by all tagged objects, with the world table before
        // the added one, as the built-in has to do for the winner to match.
        double best = 100000.0;
        for (int32_t n = 0; n < 3; ++n)
            if (scene->worldTags[n]) ref.worldObject(scene->worldObjects[n], n, tagged.r, &best);
        for (int32_t n = 0; n < 7; ++n)
            if (scene->addedTags[n] && !scene->addedObjects[n]->noCollide) ref.addedObject(n, tagged.r, &best);
        members.push_back(tagged);
        Member voxel{"int collideVoxel(vector v,vector dir)", -1, {}};
        ref.voxel(scene->voxelMesh, voxel.r);
        members.push_back(voxel);

        for (Member& m : members) {
            if (m.r.ambiguous) {
                ++left;
                continue;
            }
            // Reset before each call, so that a miss must leave the face at -1 and no value from
            // the previous member can pass as this one's.
            collisionResults = CollisionResults{};
            VecArgs a;
            if (m.n >= 0) a.i(0, m.n).v(1, v).v(2, dir);
            else a.v(0, v).v(1, dir);
            const int32_t got = call(m.decl, a.args);
            ++compared;
            hits += got;
            SCOPED_TRACE(testing::Message() << m.decl << " n " << m.n << " probe " << i);
            // Stops the test at the first disagreement, since comparing faces and points makes no
            // sense when only one side has a hit.
            ASSERT_EQ(got, m.r.hit ? 1 : 0);
            if (!m.r.hit) {
                EXPECT_EQ(collisionResults.face, -1);
                continue;
            }
            EXPECT_EQ(collisionResults.face, m.r.face);
            EXPECT_EQ(collisionResults.added, m.r.added);
            EXPECT_EQ(collisionResults.world, m.r.world);
            EXPECT_NEAR(collisionResults.point.x, m.r.point.x, 1e-3);
            EXPECT_NEAR(collisionResults.point.y, m.r.point.y, 1e-3);
            EXPECT_NEAR(collisionResults.point.z, m.r.point.z, 1e-3);
        }
    }
    // 19 calls per probe make 38000 in all, so at most 1809 may be skipped. Without this limit a
    // reference that marked nearly everything ambiguous would still pass.
    EXPECT_LT(left * 20, compared) << "few probes hang on a rounding";
    // Guards against a scene the probes hardly touch, where both sides would agree on nothing but
    // misses.
    EXPECT_GT(hits, 500) << "the probes meet the scene often";
}

}  // namespace
