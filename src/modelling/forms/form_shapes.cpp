/*
 * Fills forms with basic shapes, edits their points in place, and derives new outlines by cutting
 * corners or joining two forms. Counts are limited to the array size before points are read or
 * written. Operations whose output may also be their input gather the new points in a separate
 * vector and store them through setPoints, which cuts off what does not fit.
 */
#include "modelling/forms/form_shapes.h"

#include <cmath>
#include <vector>
#include "mesh/tolerances.h"
#include "modelling/forms/form_records.h"

namespace {

int32_t capped(int32_t count) { return count < 0 ? 0 : count > FORM_MAX_POINTS ? FORM_MAX_POINTS : count; }

void lensOne(Form& form, int32_t count) {
    for (int32_t i = 0; i < count; ++i) form.pointLens[i] = 1.0f;
}

// Writes points as the form's whole point list (capped), lens 1.0.
void setPoints(Form& form, const std::vector<Vec2>& points) {
    const int32_t n = capped(int32_t(points.size() > size_t(FORM_MAX_POINTS) ? FORM_MAX_POINTS : points.size()));
    for (int32_t i = 0; i < n; ++i) form.points[i] = points[size_t(i)];
    form.pointCount = n;
    lensOne(form, n);
}

}  // namespace

void formBuildCircle(Form& form, float radius, int32_t count) {
    const int32_t n = capped(count);
    for (int32_t i = 0; i < n; ++i) {
        // The divisor is the requested count, not the capped one: a request for 8192 points stores
        // 4096 of them, which cover half the circle. A count of 0 never gets here, as the loop has
        // no passes.
        const float a = float(i) * 6.2831855f / float(count);
        vec2Set(form.points[i], radius * std::cos(a), radius * std::sin(a));
    }
    form.pointCount = n;
    form.formTag = 0;
    lensOne(form, n);
}

void formBuildSpiral(Form& form, int32_t count, int32_t turns, float radius) {
    const int32_t n = capped(count);
    for (int32_t i = 0; i < n; ++i) {
        const float a = float(i) * (float(turns) * 2.0f * 3.1415927f) / float(count);
        // Using i + 1 keeps the first point off the centre and puts the last at the full radius:
        // count 4 and radius 2 give 0.5, 1, 1.5 and 2. The angle uses i, so one turn of 4 points
        // ends at 270 degrees.
        const float d = float(i + 1) * radius / float(count);
        vec2Set(form.points[i], d * std::cos(a), d * std::sin(a));
    }
    form.pointCount = n;
    form.formTag = 1;
    lensOne(form, n);
}

void formBuildQuad(Form& form, float halfA, float halfB) {
    vec2Set(form.points[0], -halfA, -halfB);
    vec2Set(form.points[1], halfA, -halfB);
    vec2Set(form.points[2], halfA, halfB);
    vec2Set(form.points[3], -halfA, halfB);
    form.pointCount = 4;
    form.formTag = 0;
    lensOne(form, 4);
}

void formBuildTriangle(Form& form, float side) {
    // Side 2 gives (0, -1), (1, 0.732) and (-1, 0.732): the apex points down and the height is
    // 1.732.
    const float top = 0.8660254f * side - 0.5f * side;
    vec2Set(form.points[0], 0.0f, -0.5f * side);
    vec2Set(form.points[1], 0.5f * side, top);
    vec2Set(form.points[2], -0.5f * side, top);
    form.pointCount = 3;
    form.formTag = 0;
    lensOne(form, 3);
}

void formBuildCopy(Form& destination, const Form& source) {
    const int32_t n = formUsedPoints(source);
    for (int32_t i = 0; i < n; ++i) destination.points[i] = source.points[i];
    destination.pointCount = n;
    lensOne(destination, n);
}

void formPointsRotate(Form& form, float degrees) {
    const int32_t n = formUsedPoints(form);
    if (n == 0) return;
    const double a = double(degrees * 0.017453294f);
    const double c = std::cos(a), s = std::sin(a);
    for (int32_t i = 0; i < n; ++i) {
        // Both coordinates are read before the point is overwritten, since each result needs the
        // two old values. At 90 degrees (1, 0) becomes (0, -1).
        const double x = form.points[i].x, y = form.points[i].y;
        vec2Set(form.points[i], float(x * c + y * s), float(y * c - x * s));
    }
}

void formPointsScale(Form& form, float sx, float sy) {
    const int32_t n = formUsedPoints(form);
    for (int32_t i = 0; i < n; ++i) vec2Set(form.points[i], form.points[i].x * sx, form.points[i].y * sy);
}

void formPointsReverse(Form& form) {
    const int32_t n = formUsedPoints(form);
    for (int32_t i = 0, j = n - 1; i < j; ++i, --j) {
        const Vec2 t = form.points[i];
        form.points[i] = form.points[j];
        form.points[j] = t;
    }
    lensOne(form, n);
}

void formDeletePoint(Form& form, int32_t index) {
    const int32_t n = formUsedPoints(form);
    if (n < 2 || index < 0 || index >= n) return;
    // Later points move down one slot while the lens array does not, so each moved point takes
    // over the lens of its new slot.
    for (int32_t i = index; i + 1 < n; ++i) form.points[i] = form.points[i + 1];
    form.pointCount = n - 1;
}

void formSubdivideThirds(Form& destination, const Form& source) {
    const int32_t n = formUsedPoints(source);
    // Four points give 4 segments and 8 results when closed, 3 segments and 6 results when open.
    // An empty open form gives -1, which the reserve and the loop condition both treat as no
    // segments.
    const int32_t segments = source.formTag == 1 ? n - 1 : n;
    std::vector<Vec2> out;  // apart from the destination, which may be the source
    out.reserve(size_t(segments > 0 ? segments * 2 : 0));
    // Each pass adds two points and the limit is even, so the output stops exactly at the limit,
    // after 2048 segments.
    for (int32_t i = 0; i < segments && out.size() < size_t(FORM_MAX_POINTS); ++i) {
        const Vec2 p = source.points[i], q = source.points[(i + 1) % n];
        out.push_back({(2.0f * p.x + q.x) * 0.33333334f, (2.0f * p.y + q.y) * 0.33333334f});
        out.push_back({(p.x + 2.0f * q.x) * 0.33333334f, (p.y + 2.0f * q.y) * 0.33333334f});
    }
    const int32_t tag = source.formTag;
    setPoints(destination, out);
    destination.formTag = tag;
}

void formCleanUp(Form& form) {
    // Compacted in one pass: the current list is the kept points [0, k) followed by the unread
    // points [r, m), so removing a point costs no move and the point after it is examined next.
    const float t = tolCoarse();
    Vec2* pts = form.points;
    const int32_t m = formUsedPoints(form);
    int32_t k = 0, r = 0;
    while (r < m) {
        const Vec2 p = pts[r];
        // The list is read as a ring whatever the tag: until a point is kept, the previous one is
        // the last of the input, and the last point's next is the first one kept.
        const Vec2 prev = k > 0 ? pts[k - 1] : pts[m - 1];
        const Vec2 next = r + 1 < m ? pts[r + 1] : k > 0 ? pts[0] : p;
        Vec2 b{next.x - p.x, next.y - p.y};
        bool remove = vec2Length(b) < t;
        if (!remove) {
            Vec2 a{p.x - prev.x, p.y - prev.y};
            vec2Normalize(a);
            vec2Normalize(b);
            // The dot product of the unit directions is near 1 on a straight run and near -1 where
            // the path doubles back, and both are removed. A right angle gives 0 and stays.
            remove = std::fabs(a.x * b.x + a.y * b.y) > 1.0f - t;
        }
        if (!remove) {
            pts[k++] = p;
            ++r;
        } else if (k + (m - r) <= 1) {
            // The point in hand is the only one left, so it is not skipped; the loop below copies
            // it to the kept points.
            break;  // never the last point
        } else {
            ++r;
        }
    }
    while (r < m) pts[k++] = pts[r++];
    form.pointCount = k;
}

void formsConcatenate(const Form& a, const Form& b) {
    // Gathered apart first: either operand may be formScratch itself.
    std::vector<Vec2> points(a.points, a.points + formUsedPoints(a));
    points.insert(points.end(), b.points, b.points + formUsedPoints(b));
    // Points past the limit are dropped from the end, before the clean-up: 3000 from a and 2000
    // from b keep only the first 1096 of b.
    setPoints(formScratch, points);
    formCleanUp(formScratch);
    vec2Set(formScratch.offset, 0.0f, 0.0f);
    lensOne(formScratch, formScratch.pointCount);
    formScratch.formTag = 0;
}
