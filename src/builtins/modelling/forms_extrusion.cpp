// Forms to world objects of the main scene (whatever scene is current): a slab of the current form
// between y = -1 and +1, one mesh of slabs of every form at their offsets, and the current form swept
// along the previous one. Caps are triangulated; an extrusion or sweep that would pass the builder's
// or the triangulator's capacity, or find the world table full, is refused whole (-1).

#include "builtins/modelling/forms_state.h"

#include "builtins/scene/objects/added_objects.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/topology/polygon_triangulate.h"
#include "modelling/forms/form_picking.h"
#include "modelling/forms/form_records.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>
#include <new>
#include <vector>

namespace {

using Args = ScriptVariable*;

// Each limit applies to the triangulator's output for a single cap, not to the running total; the
// total is bounded by the builder's own capacity.
constexpr int32_t EXTRUDE_SCRATCH = 10000, EXTRUDE_ALL_SCRATCH = 100000, SWEEP_SCRATCH = 150000;
const Vec3 UP{0, 1, 0}, DOWN{0, -1, 0};

// The builder being filled; any append past a capacity marks it cut short.
class Assembly {
public:
    explicit Assembly(int32_t scratch) : scratch_(scratch) { meshBuilderInitDefault(&b_); }
    ~Assembly() { meshBuilderRelease(&b_); }
    // The builder's buffers are released in the destructor, so a copied Assembly would release the
    // same buffers twice.
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    int32_t vertexCount() const { return b_.vertexCount; }
    int32_t faceCount() const { return b_.faceCount; }
    // Once set, this never goes back to false. Loops may stop early on it, and finish then refuses
    // the whole mesh, so a partial one never reaches the scene.
    bool cut() const { return cut_; }
    const MeshVertex* vertices() const { return b_.vertices; }

    void vertex(const Vec3& p) {
        if (b_.vertexCount >= b_.vertexCapacity) {
            cut_ = true;
            return;
        }
        MeshVertex& v = b_.vertices[b_.vertexCount++];
        // The slot is reset before the position is stored, so every field but the position starts
        // at its default.
        v = MeshVertex{};
        v.position = p;
    }
    void face(int32_t a, int32_t b, int32_t c) {
        // Indices are checked against the vertices appended so far, so a face can only follow its
        // vertices. A face naming a vertex that was dropped for lack of room is refused here too.
        if (b_.faceCount >= b_.faceCapacity || a >= b_.vertexCount || b >= b_.vertexCount || c >= b_.vertexCount) {
            cut_ = true;
            return;
        }
        MeshFace& f = b_.faces[b_.faceCount++];
        f = MeshFace{};
        f.v0 = a;
        f.v1 = b;
        f.v2 = c;
    }
    // The polygon over the positions (indices into them) triangulated facing n: the copies appended,
    // then the triangles, as (first, third, second) when swapped.
    void cap(const std::vector<Vec3>& positions, const std::vector<int32_t>& polygon, const Vec3& n, bool swapped) {
        std::vector<MeshVertex> source(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) source[i].position = positions[i];
        capOver(source.data(), int32_t(source.size()), polygon, n, swapped);
    }
    // The same over the builder's own vertices.
    void capOverBuilder(const std::vector<int32_t>& polygon, const Vec3& n) {
        // The vertices are copied first, so the triangulator reads a list apart from the array
        // capOver appends to. The cap gets vertices of its own and shares none with the wall.
        const std::vector<MeshVertex> source(b_.vertices, b_.vertices + b_.vertexCount);
        capOver(source.data(), int32_t(source.size()), polygon, n, false);
    }
    // The finished object; null when cut short or without faces.
    MeshObject* finish() {
        // This may be called once: the builder is released as soon as the mesh object exists, and
        // the Assembly holds nothing to build from afterwards.
        if (cut_ || b_.faceCount == 0) return nullptr;
        MeshObject* o = meshBuilderToMesh(&b_);
        meshBuilderRelease(&b_);
        if (o == nullptr) return nullptr;
        meshRelinkFaceVertices(o);
        meshCalculateNormals(o, -1);
        meshClearFaceAttributes(o);
        o->position = {0, 0, 0};
        o->rotation = {0, 0, 0};
        o->flags = 0;
        o->renderFlags1 = 0;
        o->envMapped = 0;
        o->changed = 1;
        meshMappingPlanarBounds(o);
        return o;
    }

private:
    void capOver(const MeshVertex* source, int32_t count, const std::vector<int32_t>& polygon, const Vec3& n,
                 bool swapped) {
        // Too few points for a cap is not counted as being cut short: a form of 2 points still
        // gets its wall.
        if (polygon.size() < 3) return;
        OutlineList outlines;
        Outline* outline = outlineListAppendNew(outlines);
        for (int32_t i : polygon) intListAppend(outline->points, i);
        TriangulationOutput out;
        polygonTriangulate(OutlineSource{source, count}, outlines, n, out, 0, 0, 0, 0);
        // The outlines are freed before the size test, so both ways out of the function leave
        // nothing behind.
        outlineListClear(outlines);
        // The size is tested before anything is appended, so a cap that is too large adds no
        // vertices at all.
        if (int64_t(out.vertices.size()) > scratch_ || int64_t(out.triangles.size()) > scratch_) {
            cut_ = true;
            return;
        }
        // The triangulator numbers its vertices from 0, so they are moved up by the count already
        // present. With base 8, triangle (0, 1, 2) becomes (8, 9, 10), or (8, 10, 9) when swapped.
        const int32_t base = b_.vertexCount;
        for (const MeshVertex& v : out.vertices) vertex(v.position);
        for (const TriangleRecord& t : out.triangles)
            face(base + t.i0, base + (swapped ? t.i2 : t.i1), base + (swapped ? t.i1 : t.i2));
    }

    MeshBuilder b_{};
    int32_t scratch_;
    bool cut_ = false;
};

// The slab's positions at height y, placed by (dx, dy).
std::vector<Vec3> ring(const Form& f, float y, Vec2 shift) {
    const int32_t n = formUsedPoints(f);
    std::vector<Vec3> out(static_cast<size_t>(n));
    // The form's y becomes the world's z, so forms lie flat and are extruded upwards. Point (1, 2)
    // with shift (10, 0) at height 1 gives (11, 1, 2).
    for (int32_t j = 0; j < n; ++j) out[size_t(j)] = {f.points[j].x + shift.x, y, f.points[j].y + shift.y};
    return out;
}

std::vector<int32_t> forward(int32_t n) {
    std::vector<int32_t> out(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) out[size_t(j)] = j;
    return out;
}
// For 4 points this gives 3, 2, 1, 0. The bottom cap faces the other way from the top one, so its
// outline runs in the opposite order.
std::vector<int32_t> backward(int32_t n) {
    std::vector<int32_t> out(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) out[size_t(j)] = n - 1 - j;
    return out;
}

// The side wall between the ring at e (bottom) and the ring at e + n (top), always closed.
void wall(Assembly& a, int32_t e, int32_t n) {
    // Two triangles fill each side. With e = 0 and n = 4, side 3 wraps to u = 0 and gives (3, 4,
    // 0) and (3, 7, 4).
    for (int32_t j = 0; j < n; ++j) {
        const int32_t u = (j + 1) % n;
        a.face(e + j, e + n + u, e + u);
        a.face(e + j, e + n + j, e + n + u);
    }
}

void appendRing(Assembly& a, const std::vector<Vec3>& positions) {
    for (const Vec3& p : positions) a.vertex(p);
}

// The object into the main scene's world table; -1 (freed) when there is none or the table is full.
int32_t toMainScene(Assembly& a) {
    MeshObject* o = a.finish();
    if (o == nullptr) return -1;
    // The scene's number is set before the append. From a successful append on, the world table
    // holds the object and the result is its index there.
    o->sceneId = mainScene.sceneId;
    const int32_t n = sceneAppendWorld(&mainScene, o);
    if (n < 0) meshDelete(o);
    return n;
}

// The slab is built around the form's own origin, leaving out the offset that
// formsUploadObjectExtrudeAll applies. Room in the world table is checked first, so a full table
// costs no triangulation.
int32_t YUB_MSABI extrude(Args, int32_t*, const char*) {
    const Form* f = formSelected;
    if (f == nullptr || formUsedPoints(*f) == 0 || !worldRoomFor(&mainScene, 1)) return -1;
    const int32_t n = formUsedPoints(*f);
    const std::vector<Vec3> top = ring(*f, 1.0f, {0, 0}), bottom = ring(*f, -1.0f, {0, 0});
    Assembly a(EXTRUDE_SCRATCH);
    a.cap(top, forward(n), UP, true);
    a.cap(bottom, backward(n), DOWN, true);
    // The caps append as many vertices as the triangulator returns, so the start of the wall's
    // rings is read from the builder and not worked out from n.
    const int32_t b = a.vertexCount();
    appendRing(a, bottom);
    appendRing(a, top);
    wall(a, b, n);
    return toMainScene(a);
}

// All forms go into one object and take one world slot. Forms without points are skipped, and if
// no faces come out, finish gives null and the row answers -1.
int32_t YUB_MSABI extrudeAll(Args, int32_t*, const char*) {
    if (formSets.first == nullptr || !worldRoomFor(&mainScene, 1)) return -1;
    Assembly a(EXTRUDE_ALL_SCRATCH);
    for (FormSetNode* set = formSets.first; set != nullptr && !a.cut(); set = set->next) {
        for (FormNode* node = set->value.forms.first; node != nullptr && !a.cut(); node = node->next) {
            const Form& f = node->value;
            const int32_t n = formUsedPoints(f);
            if (n == 0) continue;
            const std::vector<Vec3> top = ring(f, 1.0f, f.offset), bottom = ring(f, -1.0f, f.offset);
            a.cap(bottom, backward(n), DOWN, true);
            const int32_t e = a.vertexCount();
            appendRing(a, bottom);
            a.cap(top, forward(n), UP, true);
            appendRing(a, top);
            wall(a, e, n);
        }
    }
    return toMainScene(a);
}

Vec3 normalised(Vec3 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector stays zero, where dividing by its length would give values that are not
    // numbers.
    return l > 0.0f ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0, 0, 0};
}

Vec3 minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The current form is the profile and the previous one the path. Each path point produces one ring
// of n vertices, so ring k starts at vertex k * n; the face indices below depend on that.
int32_t YUB_MSABI sweep(Args, int32_t*, const char*) {
    const Form* profile = formSelected;
    const Form* path = formsEditor.previousForm;
    if (profile == nullptr || path == nullptr || !worldRoomFor(&mainScene, 1)) return -1;
    const int32_t n = formUsedPoints(*profile), L = formUsedPoints(*path);
    if (n == 0 || L < 2) return -1;
    // Any nonzero tag makes the path open here. The profile's own tag is not looked at, and its
    // outline is always joined up.
    const bool open = path->formTag != 0;
    std::vector<Vec3> p(static_cast<size_t>(L));
    for (int32_t k = 0; k < L; ++k) p[size_t(k)] = {path->points[k].x, 0.0f, path->points[k].y};
    // The rings alone must fit the builder. The end caps of an open path add more vertices, and
    // running out of room there is caught by the cut flag.
    if (int64_t(L) * n > MESH_BUILDER_DEFAULT_VERTICES) return -1;
    Assembly a(SWEEP_SCRATCH);
    for (int32_t k = 0; k < L; ++k) {
        Vec3 t;
        if (open && k == 0) {
            t = minus(p[1], p[0]);
        } else if (open && k == L - 1) {
            t = minus(p[size_t(L - 1)], p[size_t(L - 2)]);
        } else {
            // Inside the path, and everywhere on a closed one, the direction is the mean of the
            // edges before and after the point. Adding L before the modulo avoids a negative
            // index: with L = 5, point 0 has point 4 before it.
            const Vec3 before = p[size_t((k + L - 1) % L)], here = p[size_t(k)], after = p[size_t((k + 1) % L)];
            const Vec3 d1 = minus(here, before), d2 = minus(after, here);
            t = {(d1.x + d2.x) * 0.5f, (d1.y + d2.y) * 0.5f, (d1.z + d2.z) * 0.5f};
        }
        // The direction is turned a quarter in the horizontal plane: (1, 0, 0) gives (0, 0, 1).
        // Where the path doubles straight back the mean is zero, so is s, and the ring shrinks to
        // a vertical line.
        const Vec3 s = normalised({-t.z, 0.0f, t.x});
        // The position starts at 0 and never reaches 1: four path points give 0, 0.25, 0.5 and
        // 0.75, on an open path as well.
        const float position = float(k) / float(L);
        const float r = path->pointLens[k] * formRevolutionScale(position);
        const float lift = formRevolutionHeight(position);
        for (int32_t j = 0; j < n; ++j) {
            const float px = profile->points[j].x, py = profile->points[j].y;
            // The profile's x goes sideways along s and its y goes up, both scaled by r. At path
            // point (3, 0, 0) with s = (0, 0, 1), r = 2 and no lift, profile point (1, 0.5) lands
            // at (3, 1, 2).
            a.vertex({p[size_t(k)].x + r * px * s.x, p[size_t(k)].y + r * py + lift, p[size_t(k)].z + r * px * s.z});
        }
    }
    // A closed path joins its last ring to ring 0, while an open one stops a ring earlier and gets
    // caps.
    const int32_t rings = open ? L - 1 : L;
    for (int32_t k = 0; k < rings && !a.cut(); ++k) {
        const int32_t k2 = (k + 1) % L;
        for (int32_t j = 0; j < n; ++j) {
            const int32_t j2 = (j + 1) % n;
            // With n = 4, the first side of the first ring gives (0, 5, 1) and (0, 4, 5).
            a.face(k * n + j, k2 * n + j2, k * n + j2);
            a.face(k * n + j, k2 * n + j, k2 * n + j2);
        }
    }
    if (open && !a.cut()) {
        std::vector<int32_t> first(static_cast<size_t>(n)), last(static_cast<size_t>(n));
        for (int32_t j = 0; j < n; ++j) {
            first[size_t(j)] = j;
            // The last ring is listed backwards: with 3 rings of 4 points the indices are 11, 10,
            // 9, 8.
            last[size_t(j)] = (L - 1) * n + (n - 1 - j);
        }
        a.capOverBuilder(first, normalised(minus(p[size_t(L - 1)], p[0])));
        // The first cap appends its vertices behind the rings, so the ring indices in last are
        // still right when this one is built.
        a.capOverBuilder(last, normalised(minus(p[size_t(L - 2)], p[size_t(L - 1)])));
    }
    return toMainScene(a);
}

const BuiltinIntRow formsExtrusionIntRows[] = {
    {"int formsUploadObjectExtrude()", extrude},
    {"int formsUploadObjectExtrudeAll()", extrudeAll},
    {"int formsUploadObjectRev()", sweep},
};

}  // namespace

BuiltinRowList formsExtrusionRows() { return {formsExtrusionIntRows, int32_t(std::size(formsExtrusionIntRows)), nullptr, 0}; }
