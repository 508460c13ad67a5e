/*
 * Supplies the geometric steps for fitting a rectangle to one tagged region: its faces, a normal,
 * its outline, a test for usable outline edges and the rectangle itself. The face list feeds the
 * normal and the outline, and the outline feeds the last two. Nothing here changes the mesh, but
 * the edge test borrows flags in the boundary list, so one list cannot serve two such tests at
 * once.
 */
#include "mesh/mapping/region_frame.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"

std::vector<int32_t> regionFaces(const MeshObject* mesh, int32_t value)
{
    std::vector<int32_t> faces;
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        if (mesh->faces[i].tag == value)
            faces.push_back(i);
    return faces;
}

// The last face in the list whose normal is longer than 0.5 wins, which passes over the near-zero
// normals of degenerate faces. The seed's own normal remains if none qualifies.
Vec3 regionNormal(const MeshObject* mesh, int32_t seed, const std::vector<int32_t>& faces)
{
    Vec3 n = mesh->faces[seed].normal;
    for (int32_t f : faces)
        if (vec3Length(mesh->faces[f].normal) > 0.5f)
            n = mesh->faces[f].normal;
    return n;
}

// An edge shared by two faces is toggled twice and an outline edge once, which is how the list
// comes to hold the outline.
void regionBoundary(const MeshObject* mesh, const std::vector<int32_t>& faces, PairList& boundary)
{
    pairListAlloc(boundary, int32_t(3 * faces.size() + 3));
    for (int32_t i : faces) {
        const MeshFace& f = mesh->faces[i];
        pairListToggle(boundary, f.v0, f.v1);
        pairListToggle(boundary, f.v1, f.v2);
        pairListToggle(boundary, f.v2, f.v0);
    }
}

bool boundaryEdgeSupports(const MeshObject* mesh, PairList& boundary, int32_t i, const Vec3& n, int32_t& c)
{
    PairItem& edge = boundary.items[i];
    const int32_t a = edge.a, b = edge.b;
    // Flagged before the search for an edge touching b, and cleared again before returning so that
    // the next edge starts from a clean list.
    edge.flag = 1;
    const int32_t next = pairListFindFirst(boundary, b);
    c = next >= 0 ? boundary.items[next].b : -1;
    if (next >= 0)
        boundary.items[next].flag = 1;
    const Vec3 pa = mesh->vertices[a].position;
    const Vec3 h = vecUnitCross(n, vecSub(mesh->vertices[b].position, pa));
    const float offset = vec3Dot(h, pa), fine = tolFine();
    bool supports = true;
    // h is a unit vector, so the difference is a distance from the edge's line. With the edge
    // along y = 0 and h pointing to -y, a vertex at y = 3 gives -3 and passes, one at y = -1 gives
    // 1 and fails. The neighbour's far end c is exempt.
    for (int32_t k = 0; k < boundary.count && supports; ++k)
        for (int32_t w : {boundary.items[k].a, boundary.items[k].b})
            if (w != a && w != b && w != c && vec3Dot(h, mesh->vertices[w].position) - offset > fine)
                supports = false;
    edge.flag = 0;
    if (next >= 0)
        boundary.items[next].flag = 0;
    return supports;
}

BoundaryRectangle boundaryRectangle(const MeshObject* mesh, const PairList& boundary, const Vec3& b, const Vec3& u,
                                    const Vec3& v)
{
    // Starting from 0 keeps b inside the rectangle. Offsets along u from -1 to 3 move the origin
    // back by 1 and give a width of 4.
    float minU = 0.0f, minV = 0.0f;
    for (int32_t k = 0; k < boundary.count; ++k)
        for (int32_t w : {boundary.items[k].a, boundary.items[k].b}) {
            const Vec3 d = vecSub(mesh->vertices[w].position, b);
            minU = std::min(minU, vec3Dot(u, d));
            minV = std::min(minV, vec3Dot(v, d));
        }
    BoundaryRectangle r{vecAdd(b, vecAdd(vecScale(u, minU), vecScale(v, minV))), 0.0f, 0.0f};
    // Needs the finished origin, hence a second pass; u and v must be perpendicular unit vectors
    // for these to be lengths.
    for (int32_t k = 0; k < boundary.count; ++k)
        for (int32_t w : {boundary.items[k].a, boundary.items[k].b}) {
            const Vec3 d = vecSub(mesh->vertices[w].position, r.origin);
            r.width = std::max(r.width, std::fabs(vec3Dot(u, d)));
            r.height = std::max(r.height, std::fabs(vec3Dot(v, d)));
        }
    return r;
}
