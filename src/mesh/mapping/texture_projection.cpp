/*
 * Writes texture coordinates from vertex positions and edits those already there. The face tags
 * hold the working selection, and the vertex marks are derived from them. Projections about an
 * axis run through projectFaces, which sees a whole face at once and can mend the seam; the box
 * projections work vertex by vertex with a Range per axis. Edits go through editSelected, which
 * hands each callback the old uv and the uv box measured before the first write.
 */
#include "mesh/mapping/texture_projection.h"

#include <cmath>
#include <initializer_list>

#include "mesh/mesh_hooks.h"
#include "mesh/mesh_record.h"

namespace {

// The limits start inverted, so the first value added replaces both. This holds for coordinates
// within plus or minus 10000000.
constexpr float START_MIN = 10000000.0f;
constexpr float START_MAX = -10000000.0f;
// This is 1 / (2 pi): a quarter turn of 1.5707964 becomes 0.25.
constexpr float TURN_TO_UNIT = 0.15915494f;

float quotient(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// tag := 1 on every face, or := mark (sign-widened) on every face when any face is marked.
void workingSelection(MeshObject* mesh)
{
    // Whether the marks count is known only after every face has been seen, hence the second pass
    // that replaces the tags.
    bool anyMark = false;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        mesh->faces[i].tag = 1;
        anyMark = anyMark || mesh->faces[i].mark != 0;
    }
    if (anyMark)
        for (int32_t i = 0; i < mesh->faceCount; ++i)
            mesh->faces[i].tag = mesh->faces[i].mark;
}

// Reads the tags, so workingSelection must run first. A vertex shared by a selected and an
// unselected face counts as selected.
void markSelectedVertices(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].mark = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        if (f.tag != 0)
            mesh->vertices[f.v0].mark = mesh->vertices[f.v1].mark = mesh->vertices[f.v2].mark = 1;
    }
}

void selectVertices(MeshObject* mesh)
{
    workingSelection(mesh);
    markSelectedVertices(mesh);
}

// The direction of (a, b) from the +a axis towards +b, in [0, 2 pi).
float angleOf(float a, float b)
{
    // atan covers only the half plane a > 0 and is negative below the axis, so a full turn is
    // added there: (1, -1) gives -0.785 + 6.283 = 5.498.
    if (a > 0.0f) {
        const float t = std::atan(b / a);
        return t < 0.0f ? t + 6.2831855f : t;
    }
    // Handled apart to avoid dividing by zero. The point (0, 0) also takes the second value, which
    // becomes u = 0.75.
    if (a == 0.0f)
        return b > 0.0f ? 1.5707964f : 4.712389f;
    // For a < 0 the angle is measured back from half a turn: (-1, 1) gives 3.1416 - 0.7854 =
    // 2.356, or 135 degrees.
    return 3.1415927f - std::atan(-b / a);
}

void clearAfterProjection(MeshObject* mesh, bool clearAux)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        mesh->faces[i].tag = 0;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        mesh->vertices[i].mark = 0;
        if (clearAux)
            mesh->vertices[i].aux = 0;
    }
}

// Face by face: (u, v) of each corner of every selected face, the seam rule, then the three vertices.
template <class Coordinates>
void projectFaces(MeshObject* mesh, Coordinates coordinates)
{
    // A vertex holds one uv, so where selected faces share a corner the face with the highest
    // index decides its value.
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        if (f.tag == 0)
            continue;
        MeshVertex* corner[3] = {&mesh->vertices[f.v0], &mesh->vertices[f.v1], &mesh->vertices[f.v2]};
        Vec2 uv[3];
        for (int k = 0; k < 3; ++k)
            uv[k] = coordinates(corner[k]->position);
        // A face with corners at 0.95, 0.97 and 0.05 straddles the seam. Raising 0.05 to 1.05
        // makes it span 0.1 instead of running backwards across almost the whole texture.
        if (uv[0].x > 0.85f || uv[1].x > 0.85f || uv[2].x > 0.85f)
            for (Vec2& c : uv)
                if (c.x < 0.15f)
                    c.x += 1.0f;
        for (int k = 0; k < 3; ++k)
            corner[k]->uv = uv[k];
    }
    clearAfterProjection(mesh, true);
}

float textureProjectionComponent(const Vec3& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

struct Range {
    float lo = START_MIN, hi = START_MAX;
    void add(float x)
    {
        // fmin and fmax return the other operand when one is NaN, so a NaN coordinate does not
        // spoil the range.
        lo = std::fmin(lo, x);
        hi = std::fmax(hi, x);
    }
    // Maps lo to 0 and hi to 1: with the range 2 to 6, x = 3 gives 0.25. A range of zero width
    // gives 0.
    float unit(float x) const { return quotient(x - lo, hi - lo); }
};

// The box of the selected vertices' local positions.
void selectedBox(const MeshObject* mesh, Range box[3])
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        if (mesh->vertices[i].mark == 1)
            for (int k = 0; k < 3; ++k)
                box[k].add(textureProjectionComponent(mesh->vertices[i].position, k));
}

// The selected vertices' uv box, found before anything changes.
void uvBox(const MeshObject* mesh, Range& u, Range& v)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        if (mesh->vertices[i].mark == 1) {
            u.add(mesh->vertices[i].uv.x);
            v.add(mesh->vertices[i].uv.y);
        }
}

// Works per vertex rather than per face, so a vertex shared by several selected faces is edited
// once. The box must be complete before the loop, since the loop overwrites the values it is
// measured from.
template <class Edit>
void editSelected(MeshObject* mesh, Edit edit)
{
    selectVertices(mesh);
    Range u, v;
    uvBox(mesh, u, v);
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        if (mesh->vertices[i].mark == 1)
            mesh->vertices[i].uv = edit(mesh->vertices[i].uv, u, v);
}

} // namespace

void meshMappingCylindrical(MeshObject* mesh)
{
    workingSelection(mesh);
    // The height range takes in every vertex, not just the selected ones, so mapping parts of a
    // mesh separately still gives one common v scale.
    Range y;
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        y.add(mesh->vertices[i].position.y);
    const float inv = quotient(1.0f, y.hi - y.lo);
    // The angle starts at +z and grows towards +x, so a point on the +x axis gets u = 0.25.
    projectFaces(mesh, [&](const Vec3& p) { return Vec2{angleOf(p.z, p.x) * TURN_TO_UNIT, (p.y - y.lo) * inv}; });
}

void meshMappingCylindricalOrtho(MeshObject* mesh)
{
    Range box[3];
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        for (int k = 0; k < 3; ++k)
            box[k].add(textureProjectionComponent(mesh->vertices[i].position, k));
    const float dx = box[0].hi - box[0].lo, dy = box[1].hi - box[1].lo, dz = box[2].hi - box[2].lo;
    // Both comparisons are strict, so y or z must be longer than each other axis; a tie for the
    // longest falls through to x.
    const int k = (dy > dx && dy > dz) ? 1 : ((dz > dx && dz > dy) ? 2 : 0);
    workingSelection(mesh);
    const float inv = quotient(1.0f, box[k].hi - box[k].lo);
    const float lo = box[k].lo;
    projectFaces(mesh, [&](const Vec3& p) {
        // Taking the other two axes in cyclic order keeps the turning direction the same for every
        // k. For k = 1 they are z and x, the same pair as in meshMappingCylindrical.
        return Vec2{angleOf(textureProjectionComponent(p, (k + 1) % 3), textureProjectionComponent(p, (k + 2) % 3)) * TURN_TO_UNIT, (textureProjectionComponent(p, k) - lo) * inv};
    });
}

void meshMappingSpherical(MeshObject* mesh)
{
    workingSelection(mesh);
    projectFaces(mesh, [](const Vec3& p) {
        // asin gives -pi/2 to pi/2, and 0.31830987 is 1 / pi, so v runs from 0 at the lower pole
        // over 0.5 at the equator to 1 at the upper one. A point at the origin gets v = 0.5
        // through quotient.
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return Vec2{angleOf(p.z, p.x) * TURN_TO_UNIT, std::asin(quotient(p.y, length)) * 0.31830987f + 0.5f};
    });
}

void meshMappingPlanarBounds(MeshObject* mesh)
{
    selectVertices(mesh);
    Range box[3];
    selectedBox(mesh, box);
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        if (v.mark != 1)
            continue;
        const float ax = std::fabs(v.normal.x), ay = std::fabs(v.normal.y), az = std::fabs(v.normal.z);
        const float x = box[0].unit(v.position.x), y = box[1].unit(v.position.y), z = box[2].unit(v.position.z);
        // The axis the normal mostly follows is dropped and the other two become u and v, so a
        // vertex facing along x is mapped by z and y.
        if (ax > ay && ax > az)
            v.uv = {z, y};
        else if (ay > ax && ay > az)
            v.uv = {z, x};
        else if (az > ax && az > ay)
            v.uv = {x, y};
        // No single largest textureProjectionComponent: the vertex keeps its coordinates.
    }
    clearAfterProjection(mesh, false);
}

void meshMappingPlanarBoundsOrtho(MeshObject* mesh)
{
    selectVertices(mesh);
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Both hooks are needed, one to build the tree and one to read its axes. The axes are copied
    // out before the node is released, and releasing depends on a third, optional hook.
    if (meshHooks.physicsBuildObbTree != nullptr && meshHooks.physicsObbTreeAxes != nullptr) {
        int32_t counters[2] = {0, 0};
        ObbTreeNode* node = meshHooks.physicsBuildObbTree(counters, mesh, 1, 0);
        meshHooks.physicsObbTreeAxes(node, axis);
        if (meshHooks.physicsFreeObbTree != nullptr)
            meshHooks.physicsFreeObbTree(nullptr, node);
    } else {
        // Without physics the box axes are the coordinate axes; the selection is still the faces
        // tagged 1, as the box builder would mark them.
        for (int32_t i = 0; i < mesh->vertexCount; ++i)
            mesh->vertices[i].mark = 0;
        for (int32_t i = 0; i < mesh->faceCount; ++i) {
            const MeshFace& f = mesh->faces[i];
            if (f.tag == 1)
                mesh->vertices[f.v0].mark = mesh->vertices[f.v1].mark = mesh->vertices[f.v2].mark = 1;
        }
    }
    Range d[3];
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        if (mesh->vertices[i].mark == 1)
            for (int k = 0; k < 3; ++k)
                d[k].add(vec3Dot(mesh->vertices[i].position, axis[k]));
    // Picks whichever of the last two axes has the larger y component. With the coordinate axes as
    // fallback that is axis 1, giving an (x, y) projection.
    const int second = axis[1].y > axis[2].y ? 1 : 2;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        if (v.mark == 1)
            v.uv = {d[0].unit(vec3Dot(v.position, axis[0])), d[second].unit(vec3Dot(v.position, axis[second]))};
    }
    clearAfterProjection(mesh, false);
}

void meshMappingPlanarBoundsXYZ(MeshObject* mesh, const Vec3& mini, const Vec3& maxi)
{
    selectVertices(mesh);
    // The signed extents go into the quotients and the absolute ones into the comparisons. If mini
    // and maxi are swapped on an axis, mini still maps to 0 and maxi to 1.
    const float sx = maxi.x - mini.x, sy = maxi.y - mini.y, sz = maxi.z - mini.z;
    const float ex = std::fabs(sx), ey = std::fabs(sy), ez = std::fabs(sz);
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        if (v.mark != 1)
            continue;
        // World positions are read as stored, so they must be up to date before the call.
        const Vec3& w = v.worldPosition;
        const float x = quotient(w.x - mini.x, sx), y = quotient(w.y - mini.y, sy), z = quotient(w.z - mini.z, sz);
        // The thinnest axis of the box is dropped: extents 1, 5 and 8 use z and y. When no axis is
        // strictly thinnest, x and z are used.
        if (ex < ey && ex < ez)
            v.uv = {z, y};
        else if (ey < ex && ey < ez)
            v.uv = {x, 1.0f - z};
        else if (ez < ex && ez < ey)
            v.uv = {x, y};
        else
            v.uv = {x, z};
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        mesh->faces[i].mark = 0;
    clearAfterProjection(mesh, true);
}

void meshMappingAxisPlanar(MeshObject* mesh, int32_t type)
{
    selectVertices(mesh);
    if (type < 0 || type > 2)
        return;
    Range box[3];
    selectedBox(mesh, box);
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        if (v.mark != 1)
            continue;
        const float x = box[0].unit(v.position.x), y = box[1].unit(v.position.y), z = box[2].unit(v.position.z);
        // Each axis is scaled on its own, so a selection measuring 4 by 1 still fills 0 to 1 both
        // ways and its proportions are not kept.
        v.uv = type == 0 ? Vec2{x, z} : (type == 1 ? Vec2{y, z} : Vec2{x, y});
    }
}

void meshMappingScale(MeshObject* mesh, float su, float sv)
{
    // Scales about the uv origin, not the centre of the selection, so coordinates away from 0 also
    // shift.
    editSelected(mesh, [=](const Vec2& uv, const Range&, const Range&) { return Vec2{su * uv.x, sv * uv.y}; });
}

// Leaves tags and marks alone, so a selection held there survives the call.
void meshScaleUVs(MeshObject* mesh, float su, float sv)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        mesh->vertices[i].uv.x *= su;
        mesh->vertices[i].uv.y *= sv;
    }
}

void meshMappingInvertU(MeshObject* mesh)
{
    // Mirrors about 0.5, taking 0.2 to 0.8; a second call restores the values, up to rounding.
    editSelected(mesh, [](const Vec2& uv, const Range&, const Range&) { return Vec2{1.0f - uv.x, uv.y}; });
}

void meshMappingInvertV(MeshObject* mesh)
{
    editSelected(mesh, [](const Vec2& uv, const Range&, const Range&) { return Vec2{uv.x, 1.0f - uv.y}; });
}

void meshMappingInvertLocalX(MeshObject* mesh)
{
    editSelected(mesh, [](const Vec2& uv, const Range& u, const Range&) { return Vec2{u.hi - uv.x, uv.y}; });
}

void meshMappingInvertLocalY(MeshObject* mesh)
{
    editSelected(mesh, [](const Vec2& uv, const Range&, const Range& v) { return Vec2{uv.x, v.hi - uv.y}; });
}

void meshMappingRotateLeft(MeshObject* mesh)
{
    // A quarter turn about (0.5, 0.5): (1, 0) goes to (0, 0) and (0, 0) to (0, 1).
    // meshMappingRotateRight undoes it.
    editSelected(mesh, [](const Vec2& uv, const Range&, const Range&) { return Vec2{uv.y, 1.0f - uv.x}; });
}

void meshMappingRotateRight(MeshObject* mesh)
{
    editSelected(mesh, [](const Vec2& uv, const Range&, const Range&) { return Vec2{1.0f - uv.y, uv.x}; });
}

void meshMappingRotateLocalLeft(MeshObject* mesh)
{
    // The turn happens in box fractions and is then stretched back, so the result fills the same
    // box even when it is not square. In a box 4 wide and 1 high at the origin, corner (4, 1) goes
    // to (4, 0).
    editSelected(mesh, [](const Vec2& uv, const Range& u, const Range& v) {
        const float w = u.hi - u.lo, h = v.hi - v.lo;
        const float s = quotient(uv.x - u.lo, w), t = quotient(uv.y - v.lo, h);
        return Vec2{u.lo + w * t, v.lo + h * (1.0f - s)};
    });
}

void meshMappingRotateLocalRight(MeshObject* mesh)
{
    editSelected(mesh, [](const Vec2& uv, const Range& u, const Range& v) {
        const float w = u.hi - u.lo, h = v.hi - v.lo;
        const float s = quotient(uv.x - u.lo, w), t = quotient(uv.y - v.lo, h);
        return Vec2{u.lo + w * (1.0f - t), v.lo + h * s};
    });
}

void meshMappingRotateDegrees(MeshObject* mesh, float degrees)
{
    const float phi = degrees * 0.017453294f;
    const float c = std::cos(phi), sn = std::sin(phi);
    // Fractions run from -0.5 to 0.5 about the box centre, so a corner lies 0.7071 from it. The
    // factor 0.70710677 brings that to 0.5, which keeps every angle inside the old box. The
    // shrinking applies at 0 degrees too, so repeated calls make the coordinates smaller.
    editSelected(mesh, [=](const Vec2& uv, const Range& u, const Range& v) {
        const float w = u.hi - u.lo, h = v.hi - v.lo;
        const float cu = (u.lo + u.hi) * 0.5f, cv = (v.lo + v.hi) * 0.5f;
        const float s = quotient(uv.x - cu, w), t = quotient(uv.y - cv, h);
        return Vec2{cu + w * 0.70710677f * (s * c + t * sn), cv + h * 0.70710677f * (t * c - s * sn)};
    });
}

// The copy is a snapshot: later edits of the vertex uv do not reach the corners until this runs
// again.
void meshStoreCornerUVs(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        const int32_t corner[3] = {f.v0, f.v1, f.v2};
        for (int k = 0; k < 3; ++k)
            faceSetCornerUv(f, k, mesh->vertices[corner[k]].uv);
    }
}
