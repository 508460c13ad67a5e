/*
 * Holds the process-wide collision record and probe settings, ties the two probe lengths to their
 * script constants, restores them at run start, and tests a line against a sphere.
 */
#include "builtins/scene/collision_results.h"

#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"

CollisionResults collisionResults;
CollisionSettings collisionSettings;
Vec3 lastContactPoint{};

bool collisionSettingsBindCells() {
    return bindBuiltinFloatCell(BUILTIN_CONST_TEST_UP, &collisionSettings.testUp) &&
           bindBuiltinFloatCell(BUILTIN_CONST_TEST_DOWN, &collisionSettings.testDown);
}

void collisionSettingsRunStartReset() {
    collisionSettings.testUp = 1.0f;
    collisionSettings.testDown = 100.0f;
}

bool testLineHitsSphere(const Vec3& a, const Vec3& b, float cx, float cy, float cz, float radius) {
    const Vec3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vec3 ac{a.x - cx, a.y - cy, a.z - cz};
    // Carries the whole linear coefficient 2 D.AC of the quadratic, not half of it, which is why
    // the next line needs the factor 4.
    const float half = 2.0f * vec3Dot(d, ac);
    return half * half - 4.0f * vec3Dot(d, d) * (vec3Dot(ac, ac) - radius * radius) >= 0.0f;
}
