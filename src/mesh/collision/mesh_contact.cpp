#include "mesh/collision/mesh_contact.h"

#include <cmath>

#include "mesh/mesh_record.h"

namespace {

// Whether the other object's minimum lies within this object's range widened by m, on one axis.
bool minimumInside(const MeshObject* self, const MeshObject* other, int axis, float m)
{
    const float lo = self->worldBounds[2 * axis], hi = self->worldBounds[2 * axis + 1];
    const float otherLo = other->worldBounds[2 * axis];
    return otherLo > lo - m && otherLo < hi + m;
}

} // namespace

bool meshTouchesMesh(const MeshObject* a, const MeshObject* b)
{
    const float m = MESH_CONTACT_DISTANCE;
    bool any = false;
    for (int axis = 0; axis < 3 && !any; ++axis)
        any = minimumInside(a, b, axis, m);
    for (int axis = 0; axis < 3 && !any; ++axis)
        any = minimumInside(b, a, axis, m);
    if (!any)
        return false;
    for (int32_t i = 0; i < a->vertexCount; ++i) {
        const Vec3& p = a->vertices[i].worldPosition;
        for (int32_t j = 0; j < b->vertexCount; ++j) {
            const Vec3& q = b->vertices[j].worldPosition;
            const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
            const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (!(distance >= m)) // a distance that is not a number counts as close
                return true;
        }
    }
    return false;
}
