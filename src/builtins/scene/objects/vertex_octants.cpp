/*
 * Sorts an object's vertices into eight octants around its origin and uses the stored codes to
 * shorten nearest-vertex searches. setOctantCodes writes the codes, and nearestVertex computes the
 * query's code by the same formula and radius. Codes must be written again after vertices move or
 * the radius changes, since the ready flag does not notice either.
 */
#include "builtins/scene/objects/vertex_octants.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "scene/vec_ops.h"

#include <cmath>

namespace {

constexpr float START_SQUARED = 10000000.0f;

// Truncation towards zero that stays defined for any float (NaN gives 0, the rest is clamped).
int32_t truncated(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}

// The code's terms added in 64 bits: far points may give any value but never overflow.
int32_t codeWith(const Vec3& q, float c) {
    // For radius 3, c is about 0.222: the point (1, -1, 2) gives terms 1.22, 0.78 and 1.44,
    // truncated to 1, 0 and 1, so the code is 1 + 0 + 4 = 5.
    const int64_t code = int64_t(truncated(q.x * c + 1.0f)) + 2 * int64_t(truncated(q.y * c + 1.0f)) +
                         4 * int64_t(truncated(q.z * c + 1.0f));
    return int32_t(uint32_t(uint64_t(code)));
}

}  // namespace

int32_t octantCode(const Vec3& q, float radius) { return codeWith(q, 0.6666667f / radius); }

void setOctantCodes(MeshObject* o, bool fromWorld) {
    if (o->boundingRadius < 0.0f) o->boundingRadius = meshGetRadius(o);
    const float radius = o->boundingRadius;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const MeshVertex& v = o->vertices[i];
        o->vertices[i].aux = octantCode(fromWorld ? sv::sub(v.worldPosition, o->position) : v.position, radius);
    }
    o->precalcFlag = 1;
}

int32_t nearestVertex(const MeshObject* o, const Vec3& p, bool world) {
    const auto scan = [&](bool octantOnly, int32_t code) {
        int32_t best = -1;
        float bestSquared = START_SQUARED;
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const MeshVertex& v = o->vertices[i];
            if (octantOnly && v.aux != code) continue;
            const float d = vec3LengthSq(sv::sub(world ? v.worldPosition : v.position, p));
            // The strict comparison keeps the lowest index among equally near vertices and rejects
            // a distance that is not a number.
            if (d < bestSquared) {
                bestSquared = d;
                best = i;
            }
        }
        return best;
    };
    const Vec3 q = world ? sv::sub(p, o->position) : p;
    const float radius = o->boundingRadius;
    if (o->precalcFlag != 0 && vec3Length(q) < 1.5f * radius) {
        const int32_t found = scan(true, octantCode(q, radius));
        if (found >= 0) return found;
    }
    return scan(false, 0);
}
