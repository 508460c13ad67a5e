/*
 * Defines the shared renderer globals with their defaults and tests the camera against a light's
 * cone.
 */
#include "scene/render_hooks.h"

#include <cmath>

#include "scene/vec_ops.h"

Vec3 multiVector{0.0f, 10.0f, 0.0f};
int32_t drawingPhase = 0;
float daylightDistance = 160.0f;
SceneRenderHooks sceneRenderHooks;

bool testPointAgainstLightCone(const Vec3& light, Vec3* direction, const Vec3& camera, float radius)
{
    const float n2 = vec3LengthSq(*direction);
    const float t = vec3Dot(sv::sub(camera, light), *direction) / n2;
    // Written negated so that the NaN from a zero-length direction also returns false, with
    // direction left unscaled.
    if (!(t >= 0.0f)) return false;
    *direction = sv::scale(*direction, t);
    const float d = vec3Length(sv::sub(sv::add(light, *direction), camera));
    if (d >= t * radius) return t > 1.0f;
    return t + radius / std::sqrt(n2) >= 1.0f;
}
