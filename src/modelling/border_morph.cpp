/*
 * Deforms meshes on the CPU in two independent ways: pushing vertices that face open edges along a
 * face normal, and interpolating an added object between two of its morph keys. The offset first
 * collects one direction per vertex, then applies them all. The blend rewrites the object's own
 * vertices and then copies them into its mapped device buffer; in high-quality mode it just
 * records the keys and ratio on the object.
 */
#include "modelling/border_morph.h"

#include <algorithm>
#include <cmath>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "scene/scene_context.h"

void meshOffsetBorderVertices(MeshObject* mesh, float amount) {
    // The negated comparison also turns away a NaN amount, which a plain "less than" test would
    // let through.
    if (mesh == nullptr || !(amount >= tolFine())) return;
    meshComputeFaceNeighbours(mesh);
    MeshVertex* v = mesh->vertices;
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        // Zero stands for no displacement, so a face corner that no border edge picks out below
        // stays where it is.
        v[face.v0].worldPosition = v[face.v1].worldPosition = v[face.v2].worldPosition = {0, 0, 0};
    }
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        const bool border[3] = {faceNeighbour(face, 0) < 0, faceNeighbour(face, 1) < 0, faceNeighbour(face, 2) < 0};
        // A face with no neighbour at all gives no direction, so it moves none of its corners.
        if (border[0] && border[1] && border[2]) continue;
        // Edge k's opposite vertex: v0-v1 faces v2, v1-v2 faces v0, v2-v0 faces v1.
        const int32_t opposite[3] = {face.v2, face.v0, face.v1};
        for (int32_t k = 0; k < 3; ++k)
            if (border[k]) v[opposite[k]].worldPosition = face.normal;
    }
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3 d = v[i].worldPosition;
        v[i].position = {v[i].position.x - amount * d.x, v[i].position.y - amount * d.y,
                         v[i].position.z - amount * d.z};
    }
}

void addedMorphBlend(SceneContext* scene, int32_t n, int32_t k1, int32_t k2, float t) {
    if (scene == nullptr || n < 0 || n >= SCENE_OBJECTS || n >= scene->addedCount) return;
    MeshObject* o = scene->addedObjects[n];
    if (o == nullptr) return;
    // Raised before the key checks, so the flag is set even when there are no keys to blend.
    scene->addedMorphedThisFrame[n] = 1;
    k1 = std::max(k1, 0);
    k2 = std::max(k2, 0);
    if (scene->highQualityMode != 0) {
        const MeshObject* keys = o;
        // A clone takes its key count from its source object; without a usable source, the
        // object's own count applies.
        if (o->cloneSource >= 0 && o->cloneSource < scene->addedCount && o->cloneSource < SCENE_OBJECTS &&
            scene->addedObjects[o->cloneSource] != nullptr)
            keys = scene->addedObjects[o->cloneSource];
        const int32_t count = keys->morphKeyCount;
        if (count < 1) return;
        o->morphBlend = t;
        o->morphKeyA = std::min(count - 1, k1);
        o->morphKeyB = std::min(count - 1, k2);
        return;
    }
    const int32_t count = std::min(o->morphKeyCount, MESH_MAX_MORPH_KEYS);
    if (count < 1) return;
    const MorphKeyEntry* a = o->morphKeys[std::min(count - 1, k1)];
    const MorphKeyEntry* b = o->morphKeys[std::min(count - 1, k2)];
    if (a == nullptr || b == nullptr) return;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& x = o->vertices[i];
        const Vec3 pa = a[i].position, pb = b[i].position, na = a[i].normal, nb = b[i].normal;
        // t is not clamped: 0 gives key a, 1 gives key b, and 1.5 runs past b by half the
        // distance.
        x.position = {pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t, pa.z + (pb.z - pa.z) * t};
        Vec3 normal{na.x + (nb.x - na.x) * t, na.y + (nb.y - na.y) * t, na.z + (nb.z - na.z) * t};
        const float length = std::sqrt(vec3LengthSq(normal));
        // Opposite normals blended half way have no direction: key 1's stays.
        x.normal = length > 0.0f && std::isfinite(length)
                       ? Vec3{normal.x / length, normal.y / length, normal.z / length}
                       : na;
        const Vec3 wn = x.worldNormal;
        // Uses the world normal already stored, not the one just blended. (0, 0, 1) gives 0.5,
        // while (1, 0, 0) gives 1.0 and is cut to 0.8.
        const float e = std::clamp(wn.x + 0.3f * wn.y + 0.5f * wn.z, 0.3f, 0.8f);
        x.colour = {e, e, e, 1.0f};
    }
    EffectBuffer* buffer = scene->addedBuffers[n];
    if (buffer == nullptr) return;
    devBufferMap(*buffer);
    const int32_t vertices = std::min(buffer->vertexCount, o->vertexCount);
    for (int32_t k = 0; k < vertices; ++k) {
        const MeshVertex& x = o->vertices[k];
        if (o->full != 0) {
            devBufferSetPositionFrom(*buffer, k, &x.position.x);
            devBufferSetNormal(*buffer, k, &x.normal.x);
        } else {
            devBufferSetColour(*buffer, k, x.colour.x, x.colour.y, x.colour.z);
            devBufferSetPositionFrom(*buffer, k, &x.position.x);
        }
    }
    devBufferUnmap(*buffer);
}
