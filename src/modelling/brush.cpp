/*
 * Sculpts an added object by pushing the vertices near a point along their normals and refining
 * the faces this stretches. One application measures the rest perimeters, marks the vertices in
 * reach, moves them, picks the oversized faces and may replace the mesh in the scene's table with
 * a tessellated one. The vertex marks and face tags are scratch whose meaning changes between
 * these steps, so the order matters. The shared brush state carries the radius settings from one
 * application to the next.
 */
#include "modelling/brush.h"

#include <algorithm>
#include <cmath>

#include "device/draw/line_batches.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/refine/adaptive_tessellate.h"
#include "mesh/tolerances.h"
#include "reduvizuz/reduvizuz_state.h"
#include "scene/scene_context.h"

BrushState brushState;

void brushResetSettings() {
    BrushState& b = brushState;
    b.scale = 0.4f;
    b.force = 0.02f;
    b.objectSize = -1.0f;  // the working value; the engine keeps no buffer to release
    b.target = -1;
}

namespace {

float distance(Vec3 a, Vec3 b) {
    const Vec3 d{a.x - b.x, a.y - b.y, a.z - b.z};
    return std::sqrt(vec3LengthSq(d));
}

float perimeter(const MeshObject* o, const MeshFace& f) {
    const Vec3 a = o->vertices[f.v0].position, b = o->vertices[f.v1].position, c = o->vertices[f.v2].position;
    return distance(a, b) + distance(b, c) + distance(c, a);
}

// The split meshTesselateMarked would make, counted as it counts: one face per face plus one per
// split edge use; one new vertex at most per split edge use.
bool refinementFits(const MeshObject* o) {
    // Counted in 64 bits so the sum cannot overflow before it meets the cap. A lone face with
    // three marked corners counts as 4 faces and 3 new vertices.
    int64_t faces = 0, vertices = o->vertexCount;
    for (int32_t i = 0; i < o->faceCount; ++i) {
        const MeshFace& f = o->faces[i];
        const int32_t v[3] = {f.v0, f.v1, f.v2};
        ++faces;
        for (int e = 0; e < 3; ++e)
            if (o->vertices[v[e]].mark != 0 && o->vertices[v[(e + 1) % 3]].mark != 0) {
                ++faces;
                ++vertices;
            }
    }
    return faces <= genSizeCap && vertices <= genSizeCap;
}

} // namespace

void brushApplyToAdded(SceneContext* scene, int32_t n, int32_t f, Vec3 p) {
    if (scene == nullptr || n < 0 || n >= SCENE_OBJECTS || n >= scene->addedCount) return;
    MeshObject* o = scene->addedObjects[n];
    if (o == nullptr || f < 0 || f >= o->faceCount) return;
    BrushState& b = brushState;
    meshUpdateWorldCoords(o);
    double restSum = 0.0;
    for (int32_t i = 0; i < o->faceCount; ++i) {
        MeshFace& face = o->faces[i];
        // Measured before any vertex moves, so the stored perimeter describes the unstretched
        // face; later applications compare against this same value.
        if (face.radius < 0.0f) face.radius = perimeter(o, face);
        restSum += face.radius;
    }
    b.objectSize = o->boundingRadius;
    const float r = b.objectSize * b.scale;
    Vec3 u, v;
    vec3OrthoAxisFromDir(u, o->faces[f].normal, 0);
    vec3OrthoAxisFromDir(v, o->faces[f].normal, 1);
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& x = o->vertices[i];
        const Vec3 d{p.x - x.worldPosition.x, p.y - x.worldPosition.y, p.z - x.worldPosition.z};
        // The sense is inverted here: 1 means outside the brush sphere, 0 means within reach.
        x.mark = vec3LengthSq(d) > r * r ? 1 : 0;
        x.position2 = {vec3Dot(d, u) / r, vec3Dot(d, v) / r, 0.0f};
    }
    bool touched = false;
    for (int32_t i = 0; i < o->faceCount; ++i) {
        MeshFace& face = o->faces[i];
        face.tag = o->vertices[face.v0].mark != 0 && o->vertices[face.v1].mark != 0 && o->vertices[face.v2].mark != 0;
        touched = touched || face.tag == 0;
    }
    if (touched) {
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            MeshVertex& x = o->vertices[i];
            if (x.mark != 0) continue;
            // The falloff uses the offset along the two axes taken from the hit face, in units of
            // the brush radius. At reach 0.25 and force 0.02 the push is 0.015; from reach 1 on it
            // is zero.
            const float reach = std::sqrt(x.position2.x * x.position2.x + x.position2.y * x.position2.y);
            const float g = (1.0f - std::min(reach, 1.0f)) * b.force;
            x.position = {x.position.x + x.normal.x * g, x.position.y + x.normal.y * g, x.position.z + x.normal.z * g};
        }
        const float mean = o->faceCount > 0 ? float(restSum / o->faceCount) : 0.0f;
        const float edge = tolCoarse();
        bool split = false;
        for (int32_t i = 0; i < o->faceCount; ++i) {
            MeshFace& face = o->faces[i];
            face.tag = 0;
            const float rest = face.radius;
            if (!(rest > 0.0f)) continue;
            const float t = perimeter(o, face);
            // With koef 1.73 and method nonzero, a face whose rest perimeter is 3 is split once it
            // exceeds 5.19; method 0 puts the mean in place of the 3.
            const float limit = b.method != 0 ? b.koef * rest : mean * b.koef;
            if (t > edge && t > limit) {
                face.tag = 1;
                split = true;
            }
        }
        if (split) {
            // From here a mark means "corner of a face to split". The brush marks are no longer
            // needed, as the push is done.
            for (int32_t i = 0; i < o->vertexCount; ++i) o->vertices[i].mark = 0;
            for (int32_t i = 0; i < o->faceCount; ++i) {
                const MeshFace& face = o->faces[i];
                if (face.tag == 0) continue;
                o->vertices[face.v0].mark = o->vertices[face.v1].mark = o->vertices[face.v2].mark = 1;
            }
            // A refinement past the size cap is not made; the push stays.
            if (refinementFits(o)) {
                MeshObject* refined = meshTesselateMarked(o);
                meshDelete(o);
                o = refined;
                // The old mesh is gone by now, so the scene's table must point to the new one.
                scene->addedObjects[n] = o;
            }
        }
        meshCalculateNormals(o, -1);
        o->changed = 1;
        const float radius = meshGetRadius(o);
        // Keeps the brush the same absolute size as the object grows: with radius 10 and scale 0.4
        // it reaches 4; when the radius becomes 12.5, scale drops to 0.32 and the reach is still
        // 4.
        if (radius > 0.0f) b.scale *= b.objectSize / radius;
        b.objectSize = radius;
        o->boundingRadius = radius;
    }
    if (b.showPointer != 0 && scene->device != nullptr) {
        const Vec3 ends[3][2] = {{{p.x - 20, p.y, p.z}, {p.x + 20, p.y, p.z}},
                                 {{p.x, p.y - 20, p.z}, {p.x, p.y + 20, p.z}},
                                 {{p.x, p.y, p.z - 20}, {p.x, p.y, p.z + 20}}};
        for (const auto& line : ends) devLine3d(*scene->device, &line[0], &line[1], 0.0f, 0.0f, 1.0f);
    }
}
