#pragma once

// World fixtures: closed boxes placed by their centre (the object's position), with world
// coordinates and bounds ready, added to a scene as world or added objects.

#include <cstring>

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "scene/scene_context.h"

// A box of half extents h around centre c, twelve faces.
inline MeshObject* boxObject(const Vec3& c, const Vec3& h, int32_t kind = 0)
{
    MeshObject* o = new MeshObject;
    meshAllocArrays(o, 8, 12);
    for (int32_t v = 0; v < 8; ++v)
        o->vertices[v].position = {(v & 1) ? h.x : -h.x, (v & 2) ? h.y : -h.y, (v & 4) ? h.z : -h.z};
    static const int32_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                         {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (int32_t k = 0; k < 12; ++k) {
        o->faces[k].v0 = faces[k][0];
        o->faces[k].v1 = faces[k][1];
        o->faces[k].v2 = faces[k][2];
    }
    meshRelinkFaceVertices(o);
    meshCalculateNormals(o, -1);
    o->position = c;
    o->renderFlags0 = kind;
    meshUpdateWorldCoords(o);
    const float b[6] = {c.x - h.x, c.x + h.x, c.y - h.y, c.y + h.y, c.z - h.z, c.z + h.z};
    std::memcpy(o->worldBounds, b, sizeof b);
    return o;
}

// A box from its minimum and maximum corners.
inline MeshObject* boxBetween(const Vec3& lo, const Vec3& hi, int32_t kind = 0)
{
    return boxObject({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2},
                     {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2}, kind);
}

inline int32_t addWorldObject(SceneContext* s, MeshObject* o)
{
    s->worldObjects[s->worldCount] = o;
    return s->worldCount++;
}

inline int32_t addAddedObject(SceneContext* s, MeshObject* o)
{
    s->addedObjects[s->addedCount] = o;
    return s->addedCount++;
}

inline std::vector<int16_t> linksOf(const SceneContext* s, int32_t k)
{
    return std::vector<int16_t>(s->zoneLinks[k].objects, s->zoneLinks[k].objects + s->zoneLinks[k].count);
}
