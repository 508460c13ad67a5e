/*
 * Keeps a cubic block of points and moves it one step at a time past a list of point sources. A
 * field is created, given sources and a size, and seeded with random positions, after which each
 * step rewrites every point in place. A point's new position depends only on its own old position,
 * the sources and two axes drawn once per step. Seeding and stepping take numbers from one random
 * table, so the order of calls decides the result.
 */
#include "physics/particles/ibliss_field.h"

#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"

#include <cmath>
#include <new>

namespace {

// (0, 0, length) turned by the Euler angles (degrees); points are row vectors, so the result is
// `length` times the matrix's third row.
Vec3 turnedAxis(float length, float ax, float ay, float az) {
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerDeg(m, ax, ay, az);
    return Vec3{length * m.m[8], length * m.m[9], length * m.m[10]};
}

// Three values of the random table make the angles (r3 mod k, k r2, k r1) in degrees.
Vec3 randomAxis(float length, int32_t k) {
    // The draws sit in separate statements because the evaluation order of function arguments is
    // not fixed in C++. k must not be 0 here, which iblissStepField checks first; the 64-bit
    // products keep k times a table value from overflowing.
    const int32_t r1 = tableRandom();
    const int32_t r2 = tableRandom();
    const int32_t r3 = tableRandom();
    return turnedAxis(length, float(r3 % k), float(int64_t(k) * r2), float(int64_t(k) * r1));
}

// For r of 0 or more the result runs from -extent to just under +extent: r 7500 with extent 300
// gives 2500 * 300 * 0.0002 = 150.
float randomCoordinate(int32_t r, float extent) { return float(r % 10000 - 5000) * extent * 0.0002f; }

void placeAtRandom(IblissField& field) {
    const int32_t n = 2 * field.halfCount;
    const float e = field.extent;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            for (int32_t z = 0; z < n; ++z) {
                const int32_t r1 = tableRandom();
                const int32_t r2 = tableRandom();
                const int32_t r3 = tableRandom();
                field.points[x + n * (y + n * z)] =
                    Vec3{randomCoordinate(r3, e), randomCoordinate(r2, e), randomCoordinate(r1, e)};
            }
        }
    }
}

// Shifts by one cube width at most: with extent 300, 310 becomes -290.
float wrap(float c, float extent) {
    if (c > extent) c -= 2.0f * extent;
    if (c < -extent) c += 2.0f * extent;
    return c;
}

}  // namespace

std::unique_ptr<IblissField> iblissCreate() {
    auto field = std::unique_ptr<IblissField>(new (std::nothrow) IblissField{});
    if (!field) return nullptr;
    // calloc leaves the untouched part of the block unmapped until a point is written.
    field->points.reset(static_cast<Vec3*>(std::calloc(IBLISS_POINT_CAPACITY, sizeof(Vec3))));
    if (!field->points) return nullptr;
    // These defaults must agree with iblissSetKD: 15 * 20 = 300.
    field->halfCount = 24;
    field->spacing = 20.0f;
    field->extent = 300.0f;
    return field;
}

bool iblissValidKD(int32_t halfCount, float spacing) {
    return halfCount >= 1 && halfCount <= IBLISS_MAX_HALF_COUNT && std::isfinite(spacing) && spacing > 0.0f;
}

// Checking first leaves the field whole on failure. Changing K also changes the index stride, so
// the stored points answer to other (x, y, z) until the field is seeded again.
bool iblissSetKD(IblissField& field, int32_t halfCount, float spacing) {
    if (!iblissValidKD(halfCount, spacing)) return false;
    field.halfCount = halfCount;
    field.spacing = spacing;
    field.extent = 15.0f * spacing;
    return true;
}

bool iblissAddSource(IblissField& field, float x, float y, float z, float strength) {
    if (field.sourceCount >= IBLISS_MAX_SOURCES) return false;
    // A source that is not a number would make every point of the field not a number.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(strength)) return false;
    field.sourceStrength[field.sourceCount] = strength;
    field.sourcePosition[field.sourceCount] = Vec3{x, y, z};
    ++field.sourceCount;
    return true;
}

// With K 24, n is 48 and point (1, 2, 3) sits at 1 + 48 * (2 + 48 * 3) = 7009.
Vec3* iblissPoint(IblissField& field, int32_t x, int32_t y, int32_t z) {
    const int32_t n = 2 * field.halfCount;
    if (x < 0 || y < 0 || z < 0 || x >= n || y >= n || z >= n) return nullptr;
    return &field.points[x + n * (y + n * z)];
}

float iblissFieldPotential(const IblissField& field, float x, float y, float z) {
    float sum = 0.0f;
    for (int32_t s = 0; s < field.sourceCount; ++s) {
        const Vec3& q = field.sourcePosition[s];
        const float d = std::sqrt((x - q.x) * (x - q.x) + (y - q.y) * (y - q.y) + (z - q.z) * (z - q.z));
        if (d > 0.0f) sum += field.sourceStrength[s] / d;  // a point on a source skips it
    }
    return sum;
}

void iblissSeedCia(IblissField& field) {
    // Emptying the list first puts the new source in slot 0 and guarantees room for it.
    field.sourceCount = 0;
    iblissAddSource(field, field.extent / 2.0f, 0.0f, 0.0f, 500.0f);
    placeAtRandom(field);
}

bool iblissSeedWith(IblissField& field, int32_t halfCount, float spacing) {
    if (!iblissSetKD(field, halfCount, spacing)) return false;
    placeAtRandom(field);
    return true;
}

bool iblissStepField(IblissField& field, int32_t k1, int32_t k2, float dt) {
    // Tested before any draw, so a refused step leaves the random sequence where it was.
    if (k1 == 0 || k2 == 0) return false;
    const Vec3 axisOdd = randomAxis(10.0f, k1);
    const Vec3 axisEven = randomAxis(-10.0f, k2);
    const int32_t n = 2 * field.halfCount;
    const int32_t count = n * n * n;
    const float e = field.extent;
    for (int32_t i = 0; i < count; ++i) {
        Vec3& p = field.points[i];
        const float v = 10.0f * iblissFieldPotential(field, p.x, p.y, p.z);
        float gx = 0.0f, gy = 0.0f, gz = 0.0f;
        for (int32_t s = 0; s < field.sourceCount; ++s) {
            const Vec3& q = field.sourcePosition[s];
            const float ox = p.x - q.x, oy = p.y - q.y, oz = p.z - q.z;
            const float d2 = ox * ox + oy * oy + oz * oz;
            if (d2 == 0.0f) continue;
            // Offset over the fourth power of the distance: the sum points away from positive
            // sources, and only its direction is used below.
            const float w = 2.0f * field.sourceStrength[s] / (d2 * d2);
            gx += w * ox;
            gy += w * oy;
            gz += w * oz;
        }
        // Without a direction (no source, or the pulls cancel) the cross term is 0.
        float cx = 0.0f, cy = 0.0f, cz = 0.0f;
        const float gl = std::sqrt(gx * gx + gy * gy + gz * gz);
        if (gl > 0.0f && std::isfinite(gl)) {
            // i % n is the point's x index, so neighbouring x layers turn about different axes.
            const Vec3& a = (i % n) % 2 == 1 ? axisOdd : axisEven;
            const float fx = gx / gl, fy = gy / gl, fz = gz / gl;
            cx = v * (a.y * fz - a.z * fy);
            cy = v * (a.z * fx - a.x * fz);
            cz = v * (a.x * fy - a.y * fx);
        }
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        const float l = len > 0.0f ? 100.0f / len : 0.0f;  // the centre skips the swirl
        const float nx = p.x + dt * (cx - l * p.y);
        // The rise of 10 is per step and not scaled by dt. At (100, 0, 0) l is 1, so the swirl
        // adds 100 dt to y.
        const float ny = p.y + dt * (cy + l * p.x) + 10.0f;
        const float nz = p.z + dt * (cz - l * p.z);
        p = Vec3{wrap(nx, e), wrap(ny, e), wrap(nz, e)};
    }
    return true;
}
