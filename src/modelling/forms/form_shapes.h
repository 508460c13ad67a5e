#pragma once

// Shape builders and point edits of 2D forms. Builders write points, count and (where they say) the
// tag, and leave offset and offsetExtra; every operation that rewrites points sets their lens to 1.0
// unless it says otherwise. No result holds more than FORM_MAX_POINTS points: larger requests stop
// there.

#include <cstdint>

struct Form;

// n points on the circle of radius r from angle 0, counter-clockwise (y up); closed. n < 1: none.
void formBuildCircle(Form& form, float radius, int32_t count);
// n points over `turns` turns, at distances r/n .. r; open.
void formBuildSpiral(Form& form, int32_t count, int32_t turns, float radius);
// (-a, -b), (a, -b), (a, b), (-a, b); closed.
void formBuildQuad(Form& form, float halfA, float halfB);
// The triangle of side s about the origin, counter-clockwise; closed.
void formBuildTriangle(Form& form, float side);
// The source's points and count; the destination keeps its tag.
void formBuildCopy(Form& destination, const Form& source);

// Clockwise by the angle in degrees (y up) about the form's own origin; lens unchanged.
void formPointsRotate(Form& form, float degrees);
void formPointsScale(Form& form, float sx, float sy);
// Reverses the order; every lens becomes 1.0.
void formPointsReverse(Form& form);
// Removes point k when the form holds at least 2 points and k is one of them; lens stay in place.
void formDeletePoint(Form& form, int32_t index);
// One step of corner cutting: two points at the thirds of each segment (an open source without its
// closing segment); the source's tag, the destination's own offset.
void formSubdivideThirds(Form& destination, const Form& source);
// Removes points whose next point is nearer than the coarse tolerance or which lie on one line with
// their neighbours; never the last point; lens stay in place.
void formCleanUp(Form& form);
// A's then B's points (offsets dropped) into formScratch, cleaned up: closed, offset (0, 0), lens 1.0.
void formsConcatenate(const Form& a, const Form& b);
