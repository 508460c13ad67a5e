/*
 * Projects a caster, either a mesh or a square grid, away from a light onto the polygons of a
 * receiver and writes the resulting triangles into the device's dynamic buffer. The two entry
 * points place the meshes in the world and build the caster, then share writeLightGeometry, which
 * sorts the receiver's polygons by material and hands each to projectPolygon. There the caster is
 * cut by a tree built from the light and the polygon, and the surviving pieces are flattened onto
 * the polygon's plane. A Run carries the write positions and scratch arrays from polygon to
 * polygon.
 */
#include "device/lights/light_geometry.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/buffers/face_group.h"
#include "device/device_log.h"
#include "device/device_options.h"
#include "device/device_utils.h"
#include "device/draw/object_draw.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "mesh/bsp/bsp_cut.h"
#include "mesh/bsp/bsp_environment.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/bsp/light_edge_tree.h"
#include "mesh/collision/collision_object.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"

// Both hooks must be set before devPlaceMeshInWorld uses either; with one missing, a physics mesh
// is placed like an ordinary one.
BodyMatrixHooks devBodyMatrixHooks;

namespace {

Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 scaled(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

std::atomic<bool> bodyWithoutPhysicsLogged{false};

// The caster as cut-context records, copied in afresh for every receiver polygon (the cut splits
// and relabels them in place).
struct Caster {
    std::vector<BspWorkVertex> vertices;
    std::vector<BspWorkPolygon> polygons;
};

// Both positions start out equal. projectPolygon later projects worldPosition and measures the Ex
// depth from position.
BspWorkVertex casterVertex(const Vec3& position, const Vec2& uv, int32_t index) {
    BspWorkVertex v{};
    v.position = position;
    v.worldPosition = position;
    v.uv = uv;
    v.sourceVertex = index;
    return v;
}

BspWorkPolygon casterTriangle(int32_t a, int32_t b, int32_t c) {
    BspWorkPolygon p{};
    p.v0 = a;
    p.v1 = b;
    p.v2 = c;
    return p;  // route 0: every triangle starts at the root's back side
}

// State of one writeLightGeometry call. The vertex and triangle positions and the context's arrays
// carry on from polygon to polygon, while map, used and depth are refilled for each polygon that
// keeps a piece. The first eight members are filled in declaration order, so moving one changes
// what the initialiser sets.
struct Run {
    RenderDevice& device;
    EffectBuffer& buffer;
    const MeshObject* receiver;
    const Caster& caster;
    Vec3 light;
    Vec3 dir;
    bool ex;
    float dropAtOrBelow;  // Ex: a triangle with a vertex whose d is at or below this is dropped
    int32_t vertex = 0;    // next buffer vertex
    int32_t triangle = 0;  // next buffer triangle
    BspContext context{};
    std::vector<int32_t> map{};   // work vertex -> buffer vertex, -1 when not written
    std::vector<uint8_t> used{};  // work vertex belongs to a kept triangle
    std::vector<float> depth{};   // Ex: |projected - L| - |grid point - L|
};

// The uv of the face's corners at a point of its plane, by the point's weights along the face's two
// edges from its first corner.
Vec2 receiverUv(const MeshObject* mesh, const MeshFace& face, const Vec3& p) {
    const MeshVertex& a = mesh->vertices[face.v0];
    const MeshVertex& b = mesh->vertices[face.v1];
    const MeshVertex& c = mesh->vertices[face.v2];
    const Vec3 e1 = sub(b.worldPosition, a.worldPosition), e2 = sub(c.worldPosition, a.worldPosition);
    const Vec3 q = sub(p, a.worldPosition);
    // Solves p = a + s * e1 + t * e2 through dot products. For e1 = (2, 0, 0), e2 = (0, 0, 4) and
    // q = (1, 0, 1), den is 64, s is 32 / 64 = 0.5 and t is 16 / 64 = 0.25. Weights outside 0 to 1
    // are not clamped, so the uv extends past the face.
    const float d11 = vec3Dot(e1, e1), d12 = vec3Dot(e1, e2), d22 = vec3Dot(e2, e2);
    const float q1 = vec3Dot(q, e1), q2 = vec3Dot(q, e2);
    const float den = d11 * d22 - d12 * d12;
    // The face has no area, so no weights exist; its first corner's uv stands in.
    if (den == 0.0f) return a.uv;
    const float s = (d22 * q1 - d12 * q2) / den, t = (d11 * q2 - d12 * q1) / den;
    return {a.uv.x + s * (b.uv.x - a.uv.x) + t * (c.uv.x - a.uv.x), a.uv.y + s * (b.uv.y - a.uv.y) + t * (c.uv.y - a.uv.y)};
}

// Checks the face number and its three vertex indices, so callers can index the mesh arrays
// without further tests.
bool validFace(const MeshObject* mesh, int32_t f) {
    if (f < 0 || f >= mesh->faceCount) return false;
    const MeshFace& face = mesh->faces[f];
    for (int32_t v : {face.v0, face.v1, face.v2})
        if (v < 0 || v >= mesh->vertexCount) return false;
    return true;
}

// One receiver polygon: facing test, wedge, clip, projection onto its plane, vertices and triangles.
void projectPolygon(Run& run, const EnvPolygon& polygon) {
    if (!polygon.faces || !polygon.faces->first) return;
    // The first face in the list stands for the whole polygon: its normal gives the plane and, in
    // Ex, its corners give the uv.
    const int32_t f = polygon.faces->first->value;
    if (!validFace(run.receiver, f)) return;
    const MeshFace& face = run.receiver->faces[f];
    const MeshVertex* rv = run.receiver->vertices;
    const Vec3 n = face.worldNormal;
    const Vec3& p0 = rv[face.v0].worldPosition;
    // Negative when the face looks against the light's direction, that is, towards the light.
    const float facing = vec3Dot(n, run.dir);
    if (run.ex) {
        const Vec3 c = scaled(add(add(p0, rv[face.v1].worldPosition), rv[face.v2].worldPosition), 1.0f / 3.0f);
        // Ex accepts shallower angles than the other mode but also tests the ray to the face's own
        // centre, because dir points at the square and may differ much from it. The negated
        // comparisons also reject a NaN.
        if (!(facing < 0.0f) || !(vec3Dot(n, devNormalized(sub(c, run.light))) < 0.0f)) return;
    } else if (!(facing < -0.1f)) {
        return;
    }
    // The last term puts p0, and so the whole face, at distance zero.
    const Plane plane{n.x, n.y, n.z, -vec3Dot(n, p0)};
    const float lightDistance = planeDistance(plane, run.light);
    if (run.ex) {
        // Every grid point must lie near or beyond the plane along its ray from the light.
        for (const BspWorkVertex& v : run.caster.vertices) {
            // The ratio is where the ray from the light through v meets the plane, with v itself
            // at 1. With the light 10 above the plane, a point 2 above gives 10 / 8 = 1.25 and
            // passes; one 2 below gives 10 / 12 = 0.83 and the polygon is skipped. A point higher
            // than the light gives a negative ratio and is refused too.
            const float den = lightDistance - planeDistance(plane, v.position);
            if (den == 0.0f || !(lightDistance / den > 0.9f)) return;
        }
    }
    BspContext& ctx = run.context;
    const int32_t nv = int32_t(run.caster.vertices.size()), np = int32_t(run.caster.polygons.size());
    // The context is reused, so a failed cut of an earlier polygon must not condemn this one.
    ctx.failed = 0;
    if (!bspContextReserve(&ctx, nv, np)) return;
    std::memcpy(ctx.vertices, run.caster.vertices.data(), size_t(nv) * sizeof(BspWorkVertex));
    std::memcpy(ctx.polygons, run.caster.polygons.data(), size_t(np) * sizeof(BspWorkPolygon));
    ctx.vertexCount = nv;
    ctx.polygonCount = np;
    // The tree is freed on failure too, as the build may have left part of one behind.
    if (!bspBuildLightEdgeTree(&ctx.root, run.receiver, &polygon, -1.0f, -1.0f, run.light) || !ctx.root) {
        bspTreeFree(&ctx);
        return;
    }
    bspCutByTree(&ctx, 0, 0, ctx.root, -1.0f);
    // The tree belongs to this polygon alone. The work arrays stay for the next one, and the
    // results below are read from them.
    bspTreeFree(&ctx);
    if (ctx.failed) return;  // a partial cut sorts nothing reliably

    // Sized from the context and not the caster, since the cut can add vertices.
    run.used.assign(size_t(ctx.vertexCount), 0);
    bool kept = false;
    for (int32_t i = 0; i < ctx.polygonCount; ++i) {
        const BspWorkPolygon& p = ctx.polygons[i];
        // Route -1 marks the pieces to keep. Only their vertices are projected, so discarded
        // pieces take no room in the buffer.
        if (p.route != -1) continue;
        run.used[size_t(p.v0)] = run.used[size_t(p.v1)] = run.used[size_t(p.v2)] = 1;
        kept = true;
    }
    if (!kept) return;

    Mat4 m;
    // With w = 1 the light is a point, so the projection is perspective and each result must be
    // divided by its fourth component.
    mat4PlanarShadow(m, Vec4{run.light.x, run.light.y, run.light.z, 1.0f}, plane);
    run.map.assign(size_t(ctx.vertexCount), -1);
    if (run.ex) run.depth.assign(size_t(ctx.vertexCount), 0.0f);
    EffectBuffer& buffer = run.buffer;
    for (int32_t v = 0; v < ctx.vertexCount; ++v) {
        if (!run.used[size_t(v)]) continue;
        const BspWorkVertex& w = ctx.vertices[v];
        const float x[4] = {w.worldPosition.x, w.worldPosition.y, w.worldPosition.z, 1.0f};
        float h[4];
        // The point is a row vector multiplied from the left, so m[12] to m[15] hold the constant
        // terms.
        for (int c = 0; c < 4; ++c) h[c] = x[0] * m.m[c] + x[1] * m.m[4 + c] + x[2] * m.m[8 + c] + x[3] * m.m[12 + c];
        // A point level with the light has no projection.
        if (h[3] == 0.0f) continue;
        const Vec3 projected{h[0] / h[3], h[1] / h[3], h[2] / h[3]};
        if (!std::isfinite(projected.x) || !std::isfinite(projected.y) || !std::isfinite(projected.z)) continue;
        // The vertex keeps -1 in the map, and the triangle loop then leaves out each triangle that
        // uses it. Later vertices are still visited but find the buffer just as full.
        if (run.vertex >= buffer.vertexCapacity) continue;
        const int32_t i = run.vertex++;
        run.map[size_t(v)] = i;
        devBufferSetPositionFrom(buffer, i, &projected.x);
        // Ex writes two uv sets: the receiver's own at the projected point, then the grid's. The
        // other mode writes the caster's uv and a white colour.
        if (run.ex) {
            const Vec2 uv = receiverUv(run.receiver, face, projected);
            devBufferSetUv(buffer, i, uv.x, uv.y);
            devBufferSetUv1From(buffer, i, &w.uv.x);
            // Negative when the receiver is nearer the light than the grid point. A projected
            // point 91 away and a grid point 100 away give -9.
            run.depth[size_t(v)] = vec3Length(sub(projected, run.light)) - vec3Length(sub(w.position, run.light));
        } else {
            devBufferSetUvFrom(buffer, i, &w.uv.x);
            devBufferSetColour(buffer, i, 1.0f, 1.0f, 1.0f);
        }
    }
    for (int32_t k = 0; k < ctx.polygonCount; ++k) {
        const BspWorkPolygon& p = ctx.polygons[k];
        if (p.route != -1) continue;
        const int32_t corner[3] = {p.v0, p.v1, p.v2};
        bool whole = true;
        for (int32_t v : corner) {
            // A triangle whose vertex did not fit (or has no projection) is not written.
            whole = whole && run.map[size_t(v)] >= 0;
            // One vertex at or below the limit drops the whole triangle: with a limit of -5, the
            // depth -9 fails and -4 passes.
            if (run.ex) whole = whole && !(run.depth[size_t(v)] <= run.dropAtOrBelow);
        }
        // The 64-bit product cannot overflow, and the test demands room for all three indices.
        // Nothing is written for a refused triangle, so the written ones stay consecutive.
        if (!whole || int64_t(run.triangle) * 3 + 3 > buffer.indexCapacity) continue;
        devBufferSetTriangle(buffer, run.triangle++, run.map[size_t(p.v0)], run.map[size_t(p.v1)],
                             run.map[size_t(p.v2)]);
    }
}

void appendGroup(EffectBuffer& buffer, int32_t firstTriangle, int32_t endTriangle, int16_t texture,
                 int16_t secondTexture) {
    // Groups count indices, not triangles, and the end is exclusive: triangles 4 up to 10 become
    // indices 12 to 30.
    const FaceGroup group{3 * firstTriangle, 3 * endTriangle, texture, secondTexture, -1, 0, 0, 0, -1};
    ListRecord48 record{};
    faceGroupWrite(record, group);
    recordListAppend48(buffer.groups, record.bytes);
}

// The common part of both operations, after the meshes are placed and the caster is built.
void writeLightGeometry(RenderDevice& device, EffectBuffer& buffer, CollisionObject* receiver, const Caster& caster,
                        const Vec3& light, const Vec3& dir, int32_t flags, bool ex, float dropAtOrBelow,
                        const Vec3* square) {
    // With a square only the polygons found by the region query are visited; without one the whole
    // environment is.
    LinkedList<EnvPolygon*>* found = square ? bspEnvQueryRegion(&receiver->environment, square, receiver->worldMatrix)
                                            : bspEnvListPolygons(&receiver->environment);
    // Polygons by material, materials in order of first appearance.
    std::vector<int16_t> materials;
    std::vector<std::vector<const EnvPolygon*>> groups;
    for (const ListNode<EnvPolygon*>* node = found ? found->first : nullptr; node; node = node->next) {
        const EnvPolygon* polygon = node->value;
        // A linear search keeps first-appearance order; materials[g] and groups[g] always describe
        // the same material.
        size_t g = 0;
        while (g < materials.size() && materials[g] != polygon->texture) ++g;
        if (g == materials.size()) {
            materials.push_back(polygon->texture);
            groups.emplace_back();
        }
        groups[g].push_back(polygon);
    }

    devBufferMap(buffer);
    devBufferMapIndices(buffer);
    // Both cursors are needed. Leaving here happens before the restart, so the old groups and
    // counts survive a failed map.
    if (!buffer.vertexCursor || !buffer.indexCursor) {
        devBufferUnmap(buffer);
        devBufferUnmapIndices(buffer);
        return;
    }
    Run run{device, buffer, receiver->mesh, caster, light, dir, ex, dropAtOrBelow};
    bspContextInit(&run.context);
    // A restart writes from vertex 0 and triangle 0. Otherwise new geometry goes after the
    // buffer's present contents, with the counts clamped so that writing cannot begin outside the
    // capacity.
    if (flags & LIGHT_GEOMETRY_RESTART) {
        listFreeAllNodes(buffer.groups);
    } else {
        run.vertex = std::clamp(buffer.vertexCount, 0, buffer.vertexCapacity);
        run.triangle = std::clamp(buffer.indexCount / 3, 0, buffer.indexCapacity / 3);
    }
    buffer.grouped = 1;
    const int32_t firstTriangle = run.triangle;
    // Only Ex with the receiver-uv flag gives groups the receiver's material; otherwise the
    // texture of stage 0 goes in both places.
    const bool byMaterial = ex && (flags & LIGHT_GEOMETRY_RECEIVER_UV);
    const int16_t stage0 = int16_t(device.stageSlots[0]);
    for (size_t g = 0; g < groups.size(); ++g) {
        // One material's polygons are written back to back, so a single index range covers them. A
        // material that yields no triangle gets no group.
        const int32_t start = run.triangle;
        for (const EnvPolygon* polygon : groups[g]) projectPolygon(run, *polygon);
        if (run.triangle > start) appendGroup(buffer, start, run.triangle, byMaterial ? materials[g] : stage0, stage0);
    }
    bspTreeFree(&run.context);
    bspContextReleaseArrays(&run.context);

    // The vertices are already in world space, so the device's world matrix must be the identity
    // when they are drawn. It is left that way even when nothing is drawn here.
    Mat4 identity;
    mat4Identity(identity);
    devSetWorld(device, identity);
    // The counts include what was there before an appending call, and they must be set before the
    // draw below.
    buffer.vertexCount = run.vertex;
    buffer.indexCount = 3 * run.triangle;
    devBufferUnmap(buffer);
    devBufferUnmapIndices(buffer);
    // Draws at once only when this call added triangles. State 11 is 4 for that draw and goes to 0
    // afterwards, whatever it was before.
    if (run.triangle > firstTriangle && devOption(device, OPTION_KIND17_FLAG) == 1) {
        devSetGeometry(device, &buffer);
        devSetState(device, 11, 4);
        devDrawBuffer(device);
        devSetState(device, 11, 0);
    } else if (!byMaterial) {
        // Triangles after the last group (written by someone else before an appending call) get one.
        int32_t covered = 0;
        // An end index of 30 means the groups cover 10 triangles. If this call wrote any, its own
        // last group already reaches run.triangle, so this adds a group only when it wrote none.
        if (buffer.groups.last) covered = faceGroupRead(buffer.groups.last->value).endIndex / 3;
        if (run.triangle > covered) appendGroup(buffer, covered, run.triangle, stage0, stage0);
    }
}

// What both operations check first: drawing on, a light slot, a receiver with a mesh, a buffer.
EffectBuffer* preparedBuffer(RenderDevice& device, int32_t light, CollisionObject* receiver) {
    if (!device.drawingEnabled || light < 0 || light >= LIGHT_SLOT_COUNT || !receiver || !receiver->mesh)
        return nullptr;
    // May be null; both callers test the result before using it.
    return device.dynamicBuffer;
}

}  // namespace

void devPlaceMeshInWorld(MeshObject* mesh) {
    if (mesh->flags & MESH_FLAG_PHYSICS_BODY) {
        const BodyMatrixHooks& hooks = devBodyMatrixHooks;
        if (hooks.composeBodyMatrix && hooks.composeBodyRotation) {
            Mat4 placement, rotation;
            hooks.composeBodyMatrix(&mesh->physics, placement);
            hooks.composeBodyRotation(&mesh->physics, rotation);
            meshUpdateWorldCoordsFromMatrix(mesh, placement, rotation);
            return;
        }
        // exchange returns the former value, so the message appears once however many meshes or
        // threads get here.
        if (!bodyWithoutPhysicsLogged.exchange(true))
            devLog("Light geometry: a mesh moved by its physics body is placed by its own position (no physics).");
    }
    meshUpdateWorldCoords(mesh);
}

void devObjectLightGeometry(RenderDevice& device, int32_t light, MeshObject* caster, CollisionObject* receiver,
                            int32_t flags) {
    EffectBuffer* buffer = preparedBuffer(device, light, receiver);
    if (!buffer || !caster) return;
    // The receiver is updated and both meshes placed before any world position is read, as the
    // caster is copied from them below.
    collisionObjectUpdate(receiver);
    devPlaceMeshInWorld(receiver->mesh);
    devPlaceMeshInWorld(caster);
    const Vec3 L = device.lights[light].position;
    const Vec3 dir = devNormalized(sub(caster->position, L));
    Caster work;
    work.vertices.reserve(size_t(std::max(caster->vertexCount, 0)));
    // Every vertex is copied, used or not, so the face indices stay valid as work indices.
    for (int32_t i = 0; i < caster->vertexCount; ++i)
        work.vertices.push_back(casterVertex(caster->vertices[i].worldPosition, caster->vertices[i].uv, i));
    for (int32_t f = 0; f < caster->faceCount; ++f)
        if (validFace(caster, f))
            work.polygons.push_back(casterTriangle(caster->faces[f].v0, caster->faces[f].v1, caster->faces[f].v2));
    // An oversized caster becomes an empty one and the call goes on, so a restart still clears the
    // old groups and the counts and world matrix are still set.
    if (int64_t(work.vertices.size()) > bspWorkCap || int64_t(work.polygons.size()) > bspWorkCap) work = Caster{};
    // The drop limit of 0 is unused outside Ex.
    writeLightGeometry(device, *buffer, receiver, work, L, dir, flags, false, 0.0f, nullptr);
}

void devObjectLightGeometryEx(RenderDevice& device, int32_t light, const Vec3& centre, float halfSizeU,
                              float halfSizeV, CollisionObject* receiver, int32_t subdivisions, int32_t flags) {
    EffectBuffer* buffer = preparedBuffer(device, light, receiver);
    if (!buffer || subdivisions < 1) return;
    // 64-bit, since the squares can exceed 32 bits: 50000 subdivisions make 5000000000 triangles.
    // Unlike an oversized mesh, an oversized grid returns with the buffer untouched.
    const int64_t s = subdivisions, side = s + 1;
    // The grid is refused, as the cut's work arrays would be, past the work cap.
    if (side * side > bspWorkCap || 2 * s * s > bspWorkCap) return;
    collisionObjectUpdate(receiver);
    devPlaceMeshInWorld(receiver->mesh);
    const Vec3 L = device.lights[light].position;
    const Vec3 dir = devNormalized(sub(centre, L));
    Vec3 axisU, axisV;
    vec3OrthoAxisFromDir(axisU, dir, 0);
    vec3OrthoAxisFromDir(axisV, dir, 1);
    const Vec3 u = scaled(axisU, halfSizeU), v = scaled(axisV, halfSizeV);
    // Near the vertical a square centred on the point; otherwise one reaching forward from it along u.
    const Vec3 a = std::fabs(dir.y) > 0.9f ? sub(sub(centre, u), v) : sub(centre, v);
    // Full edges from corner a. Away from the vertical, with half sizes 3 and 4, the square runs
    // from 0 to 6 along u and from -4 to 4 along v, measured from centre.
    const Vec3 e1 = scaled(u, 2.0f), e2 = scaled(v, 2.0f);
    Caster grid;
    grid.vertices.reserve(size_t(side * side));
    grid.polygons.reserve(size_t(2 * s * s));
    for (int64_t j = 0; j <= s; ++j)
        for (int64_t i = 0; i <= s; ++i) {
            const float fi = float(i) / float(s), fj = float(j) / float(s);
            // Rows of side vertices, the uv running from 0 to 1 along each edge. The cell loop
            // below relies on the index j * side + i.
            grid.vertices.push_back(casterVertex(add(a, add(scaled(e1, fi), scaled(e2, fj))), Vec2{fi, fj},
                                                 int32_t(j * side + i)));
        }
    for (int64_t j = 0; j < s; ++j)
        for (int64_t i = 0; i < s; ++i) {
            // Corners in order around the cell. With 2 subdivisions side is 3, so cell i = 1, j =
            // 0 has p 1, q 2, r 5 and t 4, giving triangles (1, 2, 5) and (1, 5, 4).
            const int32_t p = int32_t(j * side + i), q = p + 1, r = int32_t(p + side + 1), t = int32_t(p + side);
            grid.polygons.push_back(casterTriangle(p, q, r));
            grid.polygons.push_back(casterTriangle(p, r, t));
        }
    // The region query: the square's four corners and its centre.
    const Vec3 square[5] = {a, add(a, e1), add(add(a, e1), e2), add(a, e2), add(a, scaled(add(e1, e2), 0.5f))};
    // Minus half the square's diagonal: half sizes 3 and 4 give -5. The receiver may thus be
    // nearer the light than the grid point by less than that before its triangles are dropped.
    const float drop = -std::sqrt(halfSizeU * halfSizeU + halfSizeV * halfSizeV);
    writeLightGeometry(device, *buffer, receiver, grid, L, dir, flags, true, drop,
                       (flags & LIGHT_GEOMETRY_NEAR_SQUARE) ? square : nullptr);
}
