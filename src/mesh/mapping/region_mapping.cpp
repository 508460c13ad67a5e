/*
 * Grows regions one after another from the lowest untagged face and gives each its own texture
 * frame. mapByRegions uses the face tag as region label, and mapRegion turns one label into a
 * boundary, a frame and finally uv values. Vertex marks are scratch space, rewritten for each
 * region to say which vertices belong to it. The public functions choose only how regions grow and
 * how the frame is turned.
 */
#include "mesh/mapping/region_mapping.h"

#include <cmath>

#include "foundation/maths/mat4.h"
#include "mesh/mapping/region_frame.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/face_adjacency.h"

namespace {

// Nonzero, so the seed scan skips the face, and negative, so it can never equal a region label,
// which count up from 1.
constexpr int32_t UNSELECTED = -666;

enum class Regions { Coplanar, Connected };
enum class Frame { Planar, Radial };

Vec3 turnRow(const Vec3& p, const Mat4& m)
{
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8], p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10]};
}

// Turns (u, v) about the summed vertex normal so that v points away from the vertical axis.
void radialFrame(const MeshObject* mesh, Vec3& u, Vec3& v)
{
    // Relies on the marks mapRegion has just set. The position sum is not divided by a count
    // because only its horizontal direction is used.
    Vec3 s{0, 0, 0}, nsum{0, 0, 0};
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        if (mesh->vertices[i].mark == 1) {
            s = vecAdd(s, mesh->vertices[i].position);
            nsum = vecAdd(nsum, mesh->vertices[i].normal);
        }
    vec3Normalize(nsum);
    v = vecUnitCross(nsum, u);
    Vec3 r{s.x, 0.0f, s.z};
    vec3Normalize(r);
    // When u lies closer to the outward direction than v does, four quarter turns about the normal
    // are tried and the best v is kept. With u at 0.9 and v at 0.1, a quarter turn brings v to
    // about 0.9.
    if (std::fabs(vec3Dot(u, r)) > std::fabs(vec3Dot(v, r))) {
        float best = -10000.0f;
        Vec3 bestU = u, bestV = v;
        for (int k = 0; k < 4; ++k) {
            Mat4 m;
            mat4Identity(m);
            mat4RotateAxisRad(m, nsum, float(k) * 1.5707964f);
            const Vec3 uk = turnRow(u, m), vk = turnRow(v, m);
            const float score = std::fabs(vec3Dot(vk, r));
            if (score > best) {
                best = score;
                bestU = uk;
                bestV = vk;
            }
        }
        u = bestU;
        v = bestV;
    }
    const float side = vec3Dot(v, r);
    // The self-comparison is true only for NaN, so an undefined side flips v as well.
    if (side < 0.0f || side != side)
        vec3Negate(v);
}

void mapRegion(MeshObject* mesh, int32_t seed, int32_t label, Frame frame)
{
    const std::vector<int32_t> faces = regionFaces(mesh, label);
    const Vec3 n = regionNormal(mesh, seed, faces);
    PairList boundary;
    regionBoundary(mesh, faces, boundary);
    // Too few edges to enclose an area, so the region keeps the coordinates it had.
    if (boundary.count < 3)
        return;
    int32_t a = -1, b = -1;
    for (int32_t i = 0; i < boundary.count && a < 0; ++i) {
        int32_t c;
        if (boundaryEdgeSupports(mesh, boundary, i, n, c)) {
            a = boundary.items[i].a;
            b = boundary.items[i].b;
        }
    }
    if (a < 0)
        return;
    const Vec3 pb = mesh->vertices[b].position;
    Vec3 u = vecSub(mesh->vertices[a].position, pb);
    vec3Normalize(u);
    // Cleared for every region; otherwise vertices of earlier regions would be mapped again in
    // this frame.
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].mark = 0;
    for (int32_t f : faces) {
        const MeshFace& face = mesh->faces[f];
        mesh->vertices[face.v0].mark = mesh->vertices[face.v1].mark = mesh->vertices[face.v2].mark = 1;
    }
    Vec3 v;
    if (frame == Frame::Planar)
        v = vecUnitCross(n, u);
    else
        radialFrame(mesh, u, v);
    const BoundaryRectangle rect = boundaryRectangle(mesh, boundary, pb, u, v);
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& w = mesh->vertices[i];
        if (w.mark != 1)
            continue;
        // With a rectangle 4 wide, a vertex 1 along u from the origin gets 0.25. The rectangle
        // covers boundary vertices only, so inner vertices of a curved region may fall outside 0
        // to 1.
        const Vec3 d = vecSub(w.position, rect.origin);
        w.uv = {chartQuotient(vec3Dot(u, d), rect.width), chartQuotient(vec3Dot(v, d), rect.height)};
    }
}

void mapByRegions(MeshObject* mesh, Regions regions, Frame frame)
{
    bool anyMarked = false;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        mesh->faces[i].tag = 0;
        anyMarked = anyMarked || mesh->faces[i].mark != 0;
    }
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
    if (regions == Regions::Connected)
        meshComputeFaceNeighbours(mesh);
    if (anyMarked)
        for (int32_t i = 0; i < mesh->faceCount; ++i)
            if (mesh->faces[i].mark == 0)
                mesh->faces[i].tag = UNSELECTED;
    int32_t seedFrom = 0;
    for (int32_t label = 1;; ++label) {
        while (seedFrom < mesh->faceCount && mesh->faces[seedFrom].tag != 0)
            ++seedFrom;
        if (seedFrom >= mesh->faceCount)
            break;
        const int32_t seed = seedFrom;
        if (regions == Regions::Coplanar)
            meshTagCoplanarRegion(mesh, seed, seed, label);
        else
            meshLabelConnectedRegion(mesh, seed, seed, label);
        // Tagging the seed here guarantees that the scan moves on and that regionFaces finds at
        // least this face.
        mesh->faces[seed].tag = label;
        mapRegion(mesh, seed, label, frame);
    }
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        mesh->vertices[i].mark = 0;
        mesh->vertices[i].aux = 0;
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        // If nothing was marked on entry every mark stays 0, which meshMappingInvertV again takes
        // as the whole mesh.
        f.mark = int16_t(anyMarked && f.tag != UNSELECTED ? 1 : 0);
        f.tag = 0;
    }
    if (frame == Frame::Planar)
        meshMappingInvertV(mesh);
}

} // namespace

void meshMappingPlanar(MeshObject* mesh) { mapByRegions(mesh, Regions::Coplanar, Frame::Planar); }
void meshMappingPlanarByRegion(MeshObject* mesh) { mapByRegions(mesh, Regions::Connected, Frame::Planar); }
void meshMappingRadial(MeshObject* mesh) { mapByRegions(mesh, Regions::Connected, Frame::Radial); }
void meshMappingPlanarRadial(MeshObject* mesh) { mapByRegions(mesh, Regions::Coplanar, Frame::Radial); }
