/*
 * Splits a mesh into coplanar regions and lays a texture rectangle over each.
 * meshBuildPlanarCharts refreshes the normals, numbers the regions through the face tags, then has
 * chartRegion pick a boundary edge, fit the rectangle and write chart coordinates into the
 * vertices. The tags link the steps: regionFaces finds a region by its number, so they must stay
 * intact until the last chart is done. Vertex marks are scratch space, reset for each charted
 * region.
 */
#include "mesh/mapping/planar_charts.h"

#include <cstring>

#include "mesh/mapping/region_frame.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/face_adjacency.h"

namespace {

// Overwrites the vertex's blendIndices with the raw bytes of two floats, so the old indices are
// lost. vertexChartUv reads them back the same way; memcpy avoids aliasing one type as another.
void setChartUv(MeshVertex& vertex, const Vec2& uv) { std::memcpy(vertex.blendIndices, &uv, sizeof(uv)); }

// The regions in index order of their seeds; every face's tag becomes its region number.
int32_t tagRegions(MeshObject* mesh, std::vector<int32_t>* seeds)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        mesh->faces[i].tag = 0;
    int32_t r = 0;
    for (int32_t seed = 0; seed < mesh->faceCount; ++seed) {
        if (mesh->faces[seed].tag != 0)
            continue;
        // Numbers start at 1 because tag 0 means not yet visited.
        ++r;
        meshTagCoplanarRegion(mesh, seed, seed, r);
        // Tags the seed explicitly, so it carries its region number whatever the call above did
        // with it.
        mesh->faces[seed].tag = r;
        if (seeds != nullptr)
            seeds->push_back(seed);
    }
    return r;
}

float distance(const MeshObject* mesh, int32_t a, int32_t b)
{
    return vec3Length(vecSub(mesh->vertices[b].position, mesh->vertices[a].position));
}

void chartRegion(MeshObject* mesh, int32_t seed, int32_t r, PlanarChart& chart)
{
    const std::vector<int32_t> faces = regionFaces(mesh, r);
    const Vec3 n = regionNormal(mesh, seed, faces);
    PairList boundary;
    regionBoundary(mesh, faces, boundary);
    // Returning here, or below when no edge qualifies, leaves the chart record zeroed and the
    // vertices' chart coordinates untouched.
    if (boundary.count <= 2)
        return;
    float best = 0.0f;
    int32_t p = -1, b = -1, q = -1;
    for (int32_t i = 0; i < boundary.count; ++i) {
        int32_t c;
        if (!boundaryEdgeSupports(mesh, boundary, i, n, c))
            continue;
        const int32_t ea = boundary.items[i].a, eb = boundary.items[i].b;
        // Adds the edge length to the distance from its start to the end of the following edge. On
        // a 4 by 3 rectangle the long edge scores 4 + 5 and the short one 3 + 5, so the long one
        // sets the direction; on a tie the earlier edge stays.
        const float score = distance(mesh, ea, eb) + (c >= 0 ? distance(mesh, ea, c) : 0.0f);
        if (score > best) {
            best = score;
            p = ea;
            b = eb;
            q = c;
        }
    }
    if (p < 0)
        return;
    const Vec3 pb = mesh->vertices[b].position;
    // u runs from b back to p, against the edge direction used in boundaryEdgeSupports. That makes
    // v the opposite of the outward vector tested there, so it points to the side where the
    // boundary lies.
    Vec3 u = vecSub(mesh->vertices[p].position, pb);
    vec3Normalize(u);
    const Vec3 v = vecUnitCross(n, u);
    const BoundaryRectangle rect = boundaryRectangle(mesh, boundary, pb, u, v);
    const Vec2 uvB = mesh->vertices[b].uv, uvP = mesh->vertices[p].uv;
    // Without a continuation at b the third corner is b itself (a zero delta).
    const Vec2 uvQ = q >= 0 ? mesh->vertices[q].uv : uvB;
    chart.origin = rect.origin;
    chart.cornerU = vecAdd(rect.origin, vecScale(u, rect.width));
    chart.cornerV = vecAdd(rect.origin, vecScale(v, rect.height));
    chart.normal = n;
    chart.textureDeltaA = {uvP.x - uvB.x, uvP.y - uvB.y, 0.0f};
    chart.textureDeltaB = {uvQ.x - uvB.x, uvQ.y - uvB.y, 0.0f};
    // Marks left by the previous region would make the last loop rewrite that region's
    // coordinates.
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].mark = 0;
    for (int32_t f : faces) {
        const MeshFace& face = mesh->faces[f];
        mesh->vertices[face.v0].mark = mesh->vertices[face.v1].mark = mesh->vertices[face.v2].mark = 1;
    }
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& w = mesh->vertices[i];
        if (w.mark != 1)
            continue;
        const Vec3 d = vecSub(w.position, rect.origin);
        setChartUv(w, {chartQuotient(vec3Dot(d, u), rect.width), chartQuotient(vec3Dot(d, v), rect.height)});
    }
}

} // namespace

Vec2 vertexChartUv(const MeshVertex& vertex)
{
    Vec2 uv;
    std::memcpy(&uv, vertex.blendIndices, sizeof(uv));
    return uv;
}

PlanarChart* meshBuildPlanarCharts(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        mesh->faces[i].tag = 0;
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
    const int32_t count = tagRegions(mesh, nullptr);
    // Zero-filled by the trailing parentheses. Records are indexed by region number, so slot 0 is
    // spare, and a mesh without faces still gets two records.
    PlanarChart* charts = new PlanarChart[size_t(count) + 2]();
    std::vector<int32_t> seeds;
    tagRegions(mesh, &seeds);
    // seeds counts from 0 and regions from 1, hence r - 1.
    for (int32_t r = 1; r <= count; ++r)
        chartRegion(mesh, seeds[size_t(r - 1)], r, charts[r]);
    return charts;
}
