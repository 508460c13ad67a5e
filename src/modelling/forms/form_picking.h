#pragma once

// The forms editor's view and pointer, the closest-point pick, the point marker and the two profile
// curves the revolution of a form reads at each path point.

#include <cstdint>
#include "foundation/maths/vec.h"

struct Form;
struct RenderDevice;

inline constexpr int32_t FORM_CURVE_SAMPLES = 64;

// The editor's camera sits at (-panX, -panY, -zoom).
struct FormView {
    float panX = 0.0f;
    float panY = 0.0f;
    float zoom = 12.0f;
};

struct FormRevolutionCurves {
    float scale[FORM_CURVE_SAMPLES] = {};
    float height[FORM_CURVE_SAMPLES] = {};
    float scaleFrequency = 1.0f;
    float scaleAmplitude = 1.0f;
    float scaleOffset = 1.0f;
    float heightFrequency = 1.0f;
    float heightAmplitude = 1.0f;
};

extern FormView formView;
extern Vec2 formPointer;          // the last pointer position in form space
extern Vec2 formPickedPoint;      // the last picked point, without its form's offset
extern Form* formSelected;        // the form of the last picked point, or null
extern int32_t formSelectedSetIndex;  // its set's position in formSets, or -1
extern FormRevolutionCurves formRevolutionCurves;

// Puts the pointer (inputState's mouse position over the view size, through the device's pick ray)
// into formPointer and picks the closest form point with its offset, over every form or only `only`
// when given: its index (the selection updated), or -1 (the selection kept) when none is nearer
// than sqrt(100000). Ties keep the point found first.
int32_t formPickClosestPoint(const RenderDevice& device, const Form* only);
// Binds texture 1023 to stage 0 and queues the outline of the square of half-size 0.1 about the
// point, at its z.
void formDrawPointMarker(RenderDevice& device, const Vec3& point, float r, float g, float b);
// The profile scale and height at path position t, interpolated circularly in the curves.
float formRevolutionScale(float t);
float formRevolutionHeight(float t);
