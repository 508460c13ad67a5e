/*
 * Adds the lights found by carried::collect to a mirrored view one by one: the basic light column
 * is chosen, the light's constants are sent, then a point or spot-map pass draws it. The device's
 * light counter is raised over the collected lights while their passes run and put back at the
 * end, so their slots are borrowed for the length of one call.
 */
#include "render/passes/reflections/reflection_lights.h"

#include <algorithm>
#include <vector>

#include "device/render_device.h"
#include "render/passes/lights/dynamic_lights.h"
#include "render/passes/lights/light_pass_selections.h"
#include "render/passes/lights/point_light_pass.h"
#include "scene/scene_context.h"

void renderReflectionPointLight(SceneContext* s, int32_t light, int32_t secondaries, int32_t clones)
{
    renderReflectionLightPass(s, light, LightPassKind::Point, {}, 0, secondaries != 0, clones != 0);
}

void renderReflectionSpotMap(SceneContext* s, int32_t light, const Vec3& direction, int32_t texture,
                             int32_t secondaries, int32_t clones)
{
    renderReflectionLightPass(s, light, LightPassKind::SpotMap, direction, texture, secondaries != 0, clones != 0);
}

int32_t renderReflectionDynamicLights(SceneContext* s, int32_t secondaries, int32_t clones, float, float)
{
    if (s == nullptr || s->device == nullptr) return 0;
    RenderDevice& d = *s->device;
    const int32_t base = std::clamp(d.lightCounter, 0, LIGHT_SLOT_COUNT);
    std::vector<CarriedLight> lights;
    int32_t next = base;
    carried::collect(s, s, {s->zfarShadowDistance, true, true, false}, nullptr, lights, next);
    if (lights.empty()) return base;
    d.lightCounter = next;
    for (const CarriedLight& l : lights) {
        renderSelectLightColumn(s, LIGHT_COLUMN_BASIC, false);
        carried::sendConstants(s, l);
        // Plain and spot lights alike go through the point pass; only spot maps project.
        if (l.caster == 0 || l.type != 4)
            renderReflectionPointLight(s, l.slot, secondaries, clones);
        else
            renderReflectionSpotMap(s, l.slot, carried::axisOf(l), l.parameter, secondaries, clones);
    }
    d.lightCounter = base;
    // The total is reported although the counter is already back: with base 5 and two lights this
    // returns 7 while lightCounter is 5 again.
    return base + int32_t(lights.size());
}
