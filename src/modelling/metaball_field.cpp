/*
 * Sums the potentials of the balls and tubes of a field, derives surface normals from that sum,
 * and works out the index box its grid must cover. Sources are appended to fixed arrays and read
 * below their counts, so setting the counts to 0 empties the field. The polygoniser takes its
 * samples, edge refinement and normals from the functions here. Level and cell size must be set
 * before the grid is prepared, because the level divides the strengths and the cell size divides
 * the bounds.
 */
#include "modelling/metaball_field.h"

#include <cmath>
#include <cstring>
#include <vector>
#include "device/buffers/effect_storage.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"

// 16777216 cells, for example 256 along each axis.
int64_t modellingGridCap = int64_t(1) << 24;

namespace {

Vec3 metaballFieldSub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float metaballFieldDot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void addBall(MetaballField* field, Vec3 centre, float strength, int32_t negative) {
    if (field->ballCount >= METABALL_MAX_SOURCES) return;
    field->balls[field->ballCount++] = {centre, strength, negative};
}

void addTube(MetaballField* field, Vec3 a, Vec3 b, float ra, float rb, int32_t negative) {
    if (field->tubeCount >= METABALL_MAX_SOURCES) return;
    field->tubes[field->tubeCount++] = {a, b, ra, rb, negative};
}

// A float index truncated toward zero, or false when it lies outside what the grid can address.
bool truncIndex(double value, int32_t* out) {
    // 1e9 is under half the int32 range, which leaves room for the polygoniser to widen the box.
    // Truncation moves a negative lower bound inwards, -2.7 to -2, which that widening also
    // covers.
    if (!std::isfinite(value) || value > 1e9 || value < -1e9) return false;
    *out = static_cast<int32_t>(std::trunc(value));
    return true;
}

} // namespace

void metaballsConstruct(MetaballField* field) {
    field->tolerance = 0.0f;
    field->level = 0.0f;
    field->ballCount = 0;
    field->tubeCount = 0;
    // Sources are read below their counts only, and an added one is written whole: the 240 kB of
    // source records are left as they are, untouched pages until a program adds to them.
    field->centreMesh = 1;
    field->vertexBuffer = 1;
    field->environmentMapped = 0;
    field->cache = nullptr;
    meshObjectInit(&field->mesh);
    constructEffectBuffer(&field->buffer);
    field->meshMade = 0;
    field->centroid = {0, 0, 0};
    // Counts only while vertexBuffer is 0; otherwise metaballsPolygonize overwrites it with 1.
    field->refineIterations = 4;
    field->initialBound = 100000.0f;
    field->cellSize = 0.0f;
}

void metaballsAddBall(MetaballField* field, Vec3 centre, float strength) { addBall(field, centre, strength, 0); }
void metaballsSubBall(MetaballField* field, Vec3 centre, float strength) { addBall(field, centre, strength, 1); }
void metaballsAddTube(MetaballField* field, Vec3 a, Vec3 b, float ra, float rb) { addTube(field, a, b, ra, rb, 0); }
void metaballsSubTube(MetaballField* field, Vec3 a, Vec3 b, float ra, float rb) { addTube(field, a, b, ra, rb, 1); }

void metaballsSetThreshold(MetaballField* field, float level, float tolerance) {
    field->level = level;
    field->tolerance = tolerance * 0.01f;
}

// A ball of strength 50 gives 50 / 100 = 0.5 at distance 10. Negative sources subtract their term,
// so the sum can fall below zero.
float metaballsPotential(const MetaballField* field, Vec3 p) {
    float sum = 0.0f;
    for (int32_t i = 0; i < field->ballCount; ++i) {
        const MetaballBall& ball = field->balls[i];
        const Vec3 d = metaballFieldSub(p, ball.centre);
        const float term = ball.strength / metaballFieldDot(d, d); // infinite on the centre, as the field says
        sum += ball.negative ? -term : term;
    }
    for (int32_t i = 0; i < field->tubeCount; ++i) {
        const MetaballTube& tube = field->tubes[i];
        const Vec3 ab = metaballFieldSub(tube.b, tube.a);
        // Foot of p on the axis, 0 at A and 1 at B. Outside that range the nearer end acts like a
        // ball; between, the strength is blended, so ra 10, rb 20 and t 0.25 give 12.5.
        const float t = metaballFieldDot(metaballFieldSub(p, tube.a), ab) / metaballFieldDot(ab, ab);
        Vec3 d;
        float r;
        if (t <= 0.0f) {
            d = metaballFieldSub(p, tube.a);
            r = tube.ra;
        } else if (t >= 1.0f) {
            d = metaballFieldSub(p, tube.b);
            r = tube.rb;
        } else {
            d = metaballFieldSub(p, {tube.a.x + t * ab.x, tube.a.y + t * ab.y, tube.a.z + t * ab.z});
            r = tube.ra + (tube.rb - tube.ra) * t;
        }
        const float term = r / metaballFieldDot(d, d);
        sum += tube.negative ? -term : term;
    }
    return sum;
}

Vec3 metaballsNormal(const MetaballField* field, Vec3 p) {
    Vec3 g{0, 0, 0};
    if (field->tubeCount > 0) {
        // With tubes present, central differences of the whole sum replace the closed form below.
        // The division by 2h is left out, since only the direction survives the normalising.
        const float h = tolMedium();
        g.x = metaballsPotential(field, {p.x + h, p.y, p.z}) - metaballsPotential(field, {p.x - h, p.y, p.z});
        g.y = metaballsPotential(field, {p.x, p.y + h, p.z}) - metaballsPotential(field, {p.x, p.y - h, p.z});
        g.z = metaballsPotential(field, {p.x, p.y, p.z + h}) - metaballsPotential(field, {p.x, p.y, p.z - h});
    } else {
        for (int32_t i = 0; i < field->ballCount; ++i) {
            const MetaballBall& ball = field->balls[i];
            const Vec3 d = metaballFieldSub(p, ball.centre);
            const float d2 = metaballFieldDot(d, d);
            // The gradient of strength / d2 is -2 * strength * d / (d2 * d2); the sign turns round
            // for a negative ball.
            const float f = 2.0f * ball.strength / (d2 * d2);
            const float s = ball.negative ? f : -f;
            g.x += s * d.x;
            g.y += s * d.y;
            g.z += s * d.z;
        }
    }
    const float length = std::sqrt(metaballFieldDot(g, g));
    // The negated test also catches NaN, which a point on a ball's centre produces.
    if (!(length > 0.0f) || !std::isfinite(length)) return {0, 0, 0}; // a zero gradient stays zero
    Vec3 n{g.x / length, g.y / length, g.z / length};
    // Probes 0.1 along the normal and turns it round when the potential rises there, so the result
    // points to the falling side, out of the surface.
    if (metaballsPotential(field, p) < metaballsPotential(field, {p.x + 0.1f * n.x, p.y + 0.1f * n.y, p.z + 0.1f * n.z}))
        n = {-n.x, -n.y, -n.z};
    return n;
}

void metaballsPrepareGrid(MetaballField* field) {
    for (int32_t a = 0; a < 3; ++a) {
        field->boundMin[a] = field->initialBound;
        field->boundMax[a] = -field->initialBound;
    }
    auto extend = [&](Vec3 c, float reach) {
        const float v[3] = {c.x, c.y, c.z};
        for (int32_t a = 0; a < 3; ++a) {
            field->boundMin[a] = std::fmin(field->boundMin[a], v[a] - reach);
            field->boundMax[a] = std::fmax(field->boundMax[a], v[a] + reach);
        }
    };
    if (field->level > 0.0f) {
        for (int32_t i = 0; i < field->ballCount; ++i)
            extend(field->balls[i].centre, field->balls[i].strength / field->level);
        for (int32_t i = 0; i < field->tubeCount; ++i) {
            extend(field->tubes[i].a, 2.0f * field->tubes[i].ra / field->level);
            extend(field->tubes[i].b, field->tubes[i].rb / field->level);
        }
    }
    // A lone ball's surface lies at sqrt(strength / level), but its reach is strength / level,
    // which is smaller below 1: 0.25 against 0.5. The extra unit keeps it inside.
    for (int32_t a = 0; a < 3; ++a) {
        field->boundMin[a] -= 1.0f;
        field->boundMax[a] += 1.0f;
    }
    if (field->cellSize > 0.0f) {
        field->gridValid = 1;
        for (int32_t a = 0; a < 3; ++a) {
            int32_t lo = 0, hi = 0;
            if (truncIndex(double(field->boundMin[a]) / field->cellSize, &lo) &&
                truncIndex(double(field->boundMax[a]) / field->cellSize, &hi)) {
                field->gridMin[a] = lo;
                field->gridEnd[a] = hi;
            } else {
                field->gridValid = 0; // unaddressable: the polygoniser refuses it
            }
        }
    }
    field->vertexCount = 0;
    field->triangleCount = 0;
    tetraBaseCorners(field->cell);
}

void metaballsFreeMesh(MetaballField* field) {
    // Cleared so that the next isoFillMesh does not free the arrays again.
    field->meshMade = 0;
    if (field->vertexBuffer) devBufferFree(field->buffer);
    meshFree(&field->mesh);
    field->cache = nullptr;
}
