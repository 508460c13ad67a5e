/*
 * Fits a plane through the chosen vertices of a mesh and turns meshes by it or by their oriented
 * boxes. genOrientToPlane and genAddApproxPlane both go through genFitPlane, which first rewrites
 * the vertex marks, so marks set before those calls are lost. genRegionsUpright uses no fit: it
 * labels connected regions through the face tags, then handles one label at a time with a box
 * built for it. Vertex marks, face marks and face tags are the working state here, and the calls
 * leave them changed on the mesh.
 */
#include "reduvizuz/bodies/plane_fit.h"

#include "foundation/maths/mat_n.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "mesh/primitives/primitives.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/vertex_weld.h"
#include "physics/collision/obb_tree.h"
#include "reduvizuz/passes/regions.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "scene/scene_context.h"

#include <cmath>
#include <cstdio>

namespace {

// Sets every vertex mark afresh by priority: aux, then face selection, then everything. With no
// aux set and one face selected in a 100-vertex mesh, just that face's three corners end up
// marked.
void markTakingPart(MeshObject* o)
{
    bool anyAux = false, anyFace = false;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        anyAux = anyAux || o->vertices[i].aux != 0;
    for (int32_t f = 0; f < o->faceCount && !anyAux; ++f)
        anyFace = anyFace || o->faces[f].mark != 0;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].mark = anyAux ? o->vertices[i].aux : anyFace ? 0 : 1;
    // The loop above has zeroed all marks in this case, so only the corners of selected faces are
    // raised again.
    if (!anyAux && anyFace)
        for (int32_t f = 0; f < o->faceCount; ++f)
            if (o->faces[f].mark != 0)
                o->vertices[o->faces[f].v0].mark = o->vertices[o->faces[f].v1].mark = o->vertices[o->faces[f].v2].mark = 1;
}

// The 3 x 3 matrix counts as singular when its determinant is negligible beside its diagonal.
bool singular(const MatN& m)
{
    const float* d = m.data;
    // Expanded along the first row in double, because the entries are sums of products and nearly
    // equal terms cancel. Points (0,0), (1,1), (2,2) give rows 5 5 3, 5 5 3, 3 3 3 and a
    // determinant of 0: a line, not a plane.
    const double det = double(d[0]) * (double(d[4]) * d[8] - double(d[5]) * d[7]) -
                       double(d[1]) * (double(d[3]) * d[8] - double(d[5]) * d[6]) +
                       double(d[2]) * (double(d[3]) * d[7] - double(d[4]) * d[6]);
    const double scale = std::fabs(double(d[0]) * d[4] * d[8]);
    // The limit is relative, so scaling x and y alike does not alter the verdict. A zero on the
    // diagonal, as when every x is 0, is singular too.
    return !std::isfinite(det) || !(std::fabs(det) > 1e-7 * scale) || scale == 0.0;
}

} // namespace

// Solves the normal equations (At A) s = At z for s = (a, b, c). The fit is written only after the
// last check, so callers may rely on it only when the result is true.
bool genFitPlane(MeshObject* o, GenPlaneFit& fit)
{
    if (o == nullptr || o->vertexCount <= 0)
        return false;
    meshSanitize(o);
    markTakingPart(o);
    int32_t k = 0;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        k += o->vertices[i].mark != 0 ? 1 : 0;
    // Three unknowns need three points; coincident or collinear ones pass here and are caught by
    // singular().
    if (k < 3)
        return false;
    MatN A, z;
    matNResize(A, k, 3);
    matNResize(z, k, 1);
    if (A.data == nullptr || z.data == nullptr)
        return false;
    int32_t row = 0;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const MeshVertex& v = o->vertices[i];
        if (v.mark == 0)
            continue;
        // One row per marked vertex: (2, 3, 7) gives the row 2 3 1 and the right side 7, which
        // asks for 2a + 3b + c = 7.
        A.data[3 * row] = v.position.x;
        A.data[3 * row + 1] = v.position.y;
        A.data[3 * row + 2] = 1.0f;
        z.data[row++] = v.position.z;
    }
    const std::unique_ptr<MatN> At = matNTransposed(A);
    MatN AtA, Atz, s;
    matNMul(AtA, *At, A);
    matNMul(Atz, *At, z);
    // Tested before matNInvert, which replaces AtA with its inverse in place.
    if (AtA.data == nullptr || singular(AtA))
        return false;
    matNInvert(AtA);
    matNMul(s, AtA, Atz);
    if (s.data == nullptr || !std::isfinite(s.data[0]) || !std::isfinite(s.data[1]) || !std::isfinite(s.data[2]))
        return false;
    fit.a = s.data[0];
    fit.b = s.data[1];
    fit.c = s.data[2];
    // The plane written as a x + b y - z + c = 0 has the normal (a, b, -1). Its z part keeps it
    // from having zero length, even for a level fit with a = b = 0.
    Vec3 n{fit.a, fit.b, -1.0f}, side, up;
    vec3Normalize(n);
    vec3OrthoAxisFromDir(side, n, 1);
    vec3OrthoAxisFromDir(up, n, 0);
    Mat4 M;
    mat4InitIdentity(M);
    const Vec3 rows[3] = {side, n, up};
    for (int r = 0; r < 3; ++r) {
        M.m[4 * r] = rows[r].x;
        M.m[4 * r + 1] = rows[r].y;
        M.m[4 * r + 2] = rows[r].z;
    }
    mat4Inverse(fit.rotation, M);
    return true;
}

// The fit is in local coordinates, so the new angles replace the old rotation and do not build on
// it.
bool genOrientToPlane(MeshObject* o)
{
    GenPlaneFit fit;
    if (!genFitPlane(o, fit))
        return false;
    mat4ToEulerDegVec(fit.rotation, o->rotation);
    o->changed = 1;
    return true;
}

int32_t genAddApproxPlane(SceneContext* scene, MeshObject* o)
{
    GenPlaneFit fit;
    // The full-table test comes first, so in that case the object's marks are not touched. b = 0
    // is refused because the placement below divides by b.
    if (scene->worldCount >= GEN_OBJECT_SLOTS || !genFitPlane(o, fit) || fit.b == 0.0f)
        return -1;
    const float r = meshGetRadius(o);
    MeshObject* g = meshObjectInit(new MeshObject);
    meshBuildQuadFromPoints(g, {-r, 0, -r}, {r, 0, -r}, {r, 0, r}, {-r, 0, r});
    mat4ToEulerDegVec(fit.rotation, g->rotation);
    meshWakeIfSwapped(o);
    Vec3 lo, hi;
    meshGetBounds(o, lo, hi);
    const float xc = (lo.x + hi.x) * 0.5f, zc = (lo.z + hi.z) * 0.5f;
    std::snprintf(g->name, MESH_NAME_SIZE, "PLANE");
    meshClearFaceAttributes(g);
    // The plane solved for y at the centre of the bounds: with a = 0, b = 2, c = 1 and zc = 5, y
    // is (5 - 1) / 2 = 2. The object's position is added, its rotation is not.
    g->position = {xc + o->position.x, (zc - fit.a * xc - fit.c) / fit.b + o->position.y, zc + o->position.z};
    g->renderFlags0 = 2;
    g->renderFlags1 = 0;
    for (int32_t i = 0; i < g->vertexCount; ++i)
        g->vertices[i].mark = g->vertices[i].aux = 0;
    for (int32_t f = 0; f < g->faceCount; ++f) {
        g->faces[f].tag = 0;
        g->faces[f].mark = 0;
        g->faces[f].faceByte = 0;
    }
    return genAppendWorld(scene, g);
}

void genRegionsUpright(MeshObject* o)
{
    if (o == nullptr || o->faceCount <= 0)
        return;
    bool any = false;
    for (int32_t f = 0; f < o->faceCount; ++f)
        any = any || o->faces[f].mark != 0;
    // Without this no region would get a label and nothing would turn.
    if (!any)
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].mark = 1;
    meshComputeFaceNeighbours(o);
    // Tag 0 means "not reached yet" for the flood below, so old tags must go first.
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].tag = 0;
    int32_t labels = 0;
    // A region holding several selected faces gets one label: the first flood tags the others, and
    // they are then skipped.
    for (int32_t f = 0; f < o->faceCount; ++f)
        if (o->faces[f].mark != 0 && o->faces[f].tag == 0)
            genFloodTag(o, f, ++labels);
    constexpr float HALF_PI = 1.57079633f;
    for (int32_t k = 1; k <= labels; ++k) {
        int32_t counters[2] = {0, 0};
        ObbTreeNode* box = physicsBuildObbTree(counters, o, k, 0);
        const float e[3] = {box->halfExtent.x, box->halfExtent.y, box->halfExtent.z};
        int32_t largest = 0;
        if (e[1] > e[largest])
            largest = 1;
        if (e[2] > e[largest])
            largest = 2;
        static constexpr int32_t OTHERS[3][2] = {{1, 2}, {2, 0}, {0, 1}};
        // The two axes beside the longest, copied before the box is freed. Extents (1, 4, 2) give
        // largest = 1, so U is axis 2 and V is axis 0; on a tie the lower index counts as longest.
        const Vec3 U = box->axis[OTHERS[largest][0]], V = box->axis[OTHERS[largest][1]];
        physicsFreeObbTree(box);
        // V x U, which runs along the longest axis of the box. The flip below leaves n.y <= 0, so
        // the angle stays between 0 and pi/2.
        Vec3 n{V.y * U.z - V.z * U.y, V.z * U.x - V.x * U.z, V.x * U.y - V.y * U.x};
        vec3Normalize(n);
        if (n.y > 0)
            n = {-n.x, -n.y, -n.z};
        // Horizontal and at right angles to n; it has no length when n is vertical.
        Vec3 w{-n.z, 0.0f, n.x};
        if (vec3Normalize(w) <= 0.0f)
            continue;  // no turning axis
        // Clamped because rounding can push -n.y just past 1, where acos gives NaN. For n = (0.6,
        // -0.8, 0) the angle is 0.644 and the turn 1.571 - 0.644 = 0.927; a horizontal n turns by
        // 0.
        const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, -n.y)));
        if (std::fabs(angle) <= 0.001f)
            continue;
        Mat4 R;
        mat4InitIdentity(R);
        mat4RotateAxisRad(R, w, HALF_PI - angle);
        Vec3 c{0, 0, 0};
        int32_t count = 0;
        // Reads the vertex marks as they stand after the box was built for this label. The
        // centroid is complete before any vertex moves, so all turn about the same point.
        for (int32_t i = 0; i < o->vertexCount; ++i)
            if (o->vertices[i].mark != 0) {
                const Vec3& p = o->vertices[i].position;
                c = {c.x + p.x, c.y + p.y, c.z + p.z};
                ++count;
            }
        if (count == 0)
            continue;
        c = {c.x / float(count), c.y / float(count), c.z / float(count)};
        const float* m = R.m;
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            Vec3& p = o->vertices[i].position;
            if (o->vertices[i].mark == 0)
                continue;
            const Vec3 q{p.x - c.x, p.y - c.y, p.z - c.z};
            p = {q.x * m[0] + q.y * m[4] + q.z * m[8] + c.x, q.x * m[1] + q.y * m[5] + q.z * m[9] + c.y,
                 q.x * m[2] + q.y * m[6] + q.z * m[10] + c.z};
        }
    }
    // Set even when every region was skipped.
    o->changed = 1;
}
