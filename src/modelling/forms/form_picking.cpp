/*
 * Turns the mouse position into a point in the plane of the forms, finds the form point nearest to
 * it, and also draws point markers and reads the revolution's profile curves. A pick reports
 * through the globals below as well as its return value: the pointer position changes on every
 * call, the selection only when a point is found near enough.
 */
#include "modelling/forms/form_picking.h"

#include <cmath>
#include "device/draw/line_batches.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "modelling/forms/form_records.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"

FormView formView;
Vec2 formPointer{0.0f, 0.0f};
Vec2 formPickedPoint{0.0f, 0.0f};
Form* formSelected = nullptr;
int32_t formSelectedSetIndex = -1;
FormRevolutionCurves formRevolutionCurves;

namespace {

// Linear between samples i and i + 1 of the table read circularly; a position that is not finite
// reads sample 0.
float curveValue(const float* samples, float t, float frequency) {
    // The factor 63 makes t = 1 land on the last sample at frequency 1, and t = 0.5 gives 31.5,
    // halfway between samples 31 and 32. At frequency 2, t = 1 gives 126, which wraps to sample
    // 62.
    float a = t * 63.0f * frequency;
    a = std::isfinite(a) ? std::fmod(a, float(FORM_CURVE_SAMPLES)) : 0.0f;
    // fmod keeps the sign of its input, so -1 becomes 63 here. A tiny negative value can round up
    // to exactly 64, which the modulo on the sample index brings back to 0.
    if (a < 0.0f) a += float(FORM_CURVE_SAMPLES);
    const int32_t i = int32_t(a);
    const float f = a - float(i);
    return (1.0f - f) * samples[i % FORM_CURVE_SAMPLES] + f * samples[(i + 1) % FORM_CURVE_SAMPLES];
}

}  // namespace

int32_t formPickClosestPoint(const RenderDevice& device, const Form* only) {
    Vec3 d;
    devPickRay(device, d, float(inputState.mouseX), float(inputState.mouseY), float(viewWidth), float(viewHeight));
    const Vec3 c{-formView.panX, -formView.panY, -formView.zoom};
    // With panX 2, zoom 12 and d.x -1.5, c.x is -2, the difference 0.5, and p.x = 0.5 * 12 - 2 =
    // 4.
    const Vec2 p{(d.x - c.x) * formView.zoom - formView.panX, (d.y - c.y) * formView.zoom - formView.panY};
    formPointer = p;
    float best = 100000.0f;
    int32_t result = -1;
    int32_t s = 0;
    // s advances with every set, even one whose forms are all skipped by the filter, so it stays
    // the set's position in the list.
    for (FormSetNode* set = formSets.first; set != nullptr; set = set->next, ++s) {
        for (FormNode* node = set->value.forms.first; node != nullptr; node = node->next) {
            Form& f = node->value;
            if (only != nullptr && &f != only) continue;
            const int32_t n = formUsedPoints(f);
            for (int32_t i = 0; i < n; ++i) {
                const float dx = f.points[i].x + f.offset.x - p.x, dy = f.points[i].y + f.offset.y - p.y;
                const float q = dx * dx + dy * dy;
                if (q < best) {
                    best = q;
                    formPickedPoint = f.points[i];
                    formSelected = &f;
                    formSelectedSetIndex = s;
                    result = i;
                }
            }
        }
    }
    return result;
}

void formDrawPointMarker(RenderDevice& device, const Vec3& point, float r, float g, float b) {
    devBindStage0(device, 1023);
    const Vec3 corners[4] = {{point.x - 0.1f, point.y - 0.1f, point.z},
                             {point.x + 0.1f, point.y - 0.1f, point.z},
                             {point.x + 0.1f, point.y + 0.1f, point.z},
                             {point.x - 0.1f, point.y + 0.1f, point.z}};
    for (int i = 0; i < 4; ++i) devLine3d(device, &corners[i], &corners[(i + 1) % 4], r, g, b);
}

float formRevolutionScale(float t) {
    const FormRevolutionCurves& c = formRevolutionCurves;
    return curveValue(c.scale, t, c.scaleFrequency) * c.scaleAmplitude + c.scaleOffset;
}

float formRevolutionHeight(float t) {
    const FormRevolutionCurves& c = formRevolutionCurves;
    return curveValue(c.height, t, c.heightFrequency) * c.heightAmplitude;
}
