/*
 * Sends spot and projected-texture lights through the shared light pass, the kind choosing between
 * them, and can take the direction from an object's world matrix.
 */
#include "render/passes/lights/spot_passes.h"

#include "mesh/mesh_record.h"
#include "render/passes/lights/point_light_pass.h"

void renderSpotLightPass(SceneContext* scene, int32_t light, const Vec3& direction, bool shadows)
{
    renderLightPassOfKind(scene, light, shadows, LightPassKind::Spot, direction, 0);
}

void renderSpotMapPass(SceneContext* scene, int32_t light, const Vec3& direction, bool shadows, int32_t texture)
{
    renderLightPassOfKind(scene, light, shadows, LightPassKind::SpotMap, direction, texture);
}

void renderSpotMapFromObject(SceneContext* scene, int32_t light, const MeshObject& object, int32_t axisSign,
                             bool shadows, int32_t texture)
{
    const float sign = axisSign < 0 ? -1.0f : 1.0f;
    // The row goes on unnormalised, so an object scaled by 2 gives a direction of length 2.
    const float* m = object.worldMatrix.m;
    renderSpotMapPass(scene, light, {sign * m[4], sign * m[5], sign * m[6]}, shadows, texture);
}
