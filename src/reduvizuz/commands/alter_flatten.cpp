// ALTER: random moves or stretches of the selected objects along an axis (proportional to each
// object's smallest extent), or of the focused object's connected parts (genAlter). FLATTEN: the
// focused world object's vertices dropped along vertical segments onto the second object's surface.

#include "reduvizuz/families.h"

#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "reduvizuz/bodies/part_variation.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_vec.h"
#include "reduvizuz/words.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstring>

namespace {

// Moves, stretches or flattens meshes according to the words of a line. For a selection, the words
// become an axis, a move or scale choice and a strength, which are then applied object by object
// with the object's own size as the unit. Without a selection the words go unparsed to genAlter
// for the focused object. Flattening works in world space: it probes the second object's faces
// above and below each vertex and converts the result back to local coordinates.
constexpr int32_t AXIS_AUTOMATIC = -1;
constexpr float FLATTEN_REACH = 100.0f;

struct AlterMode {
    int32_t axis;  // 0 x, 1 y, 2 z, or AXIS_AUTOMATIC
    bool scale;
};

AlterMode alterMode(const char* w)
{
    static const char* const moves[3] = {"X", "Y", "Z"};
    static const char* const scales[3] = {"SCALEX", "SCALEY", "SCALEZ"};
    for (int32_t k = 0; k < 3; ++k) {
        if (rzIs(w, moves[k]))
            return {k, false};
        if (rzIs(w, scales[k]))
            return {k, true};
    }
    // A word that names no axis leaves the choice to the first object; it scales only if it is
    // SCALE itself.
    return {AXIS_AUTOMATIC, rzIs(w, "SCALE")};
}

float selectionFactor(const char* w)
{
    if (rzIs(w, "OBJECT"))
        return 0.025f;
    if (rzIs(w, "DIV"))
        return 0.01f;
    if (rzIs(w, "MUL"))
        return 0.05f;
    float f = 1.0f;
    genReadFloat(w, f);
    return f;
}

void alterSelected(SceneContext* s, const AlterMode mode, float f)
{
    int32_t axis = mode.axis;
    bool first = true;
    genForEachSelected(s, [&](int32_t, MeshObject* o) {
        // A number is drawn for each object even when scaling, which does not use it.
        const int32_t r = tableRandom();
        Vec3 lo, hi;
        if (mode.scale) {
            meshGetBounds(o, lo, hi);
        } else {
            meshUpdateWorldCoords(o);
            meshGetWorldBounds(o, lo, hi);
        }
        const Vec3 e = rzSub(hi, lo);
        // The smallest extent sets the amount even when the chosen axis is a longer one.
        float h = std::min({e.x, e.y, e.z});
        if (axis == AXIS_AUTOMATIC && first) {
            // The first object's thinnest axis serves the whole line.
            axis = e.y < e.x ? 1 : 0;
            h = axis == 1 ? e.y : e.x;
            if (e.z < h) {
                axis = 2;
                h = e.z;
            }
        }
        first = false;
        if (mode.scale) {
            Vec3 k{1.0f, 1.0f, 1.0f};
            // An extent of 2 with factor 1 gives a scale of 1.2; the other two axes keep 1.
            rzComponent(k, axis) = h * f * 0.1f + 1.0f;
            Mat4 m;
            mat4Identity(m);
            mat4Scale(m, k.x, k.y, k.z);
            meshTransformInPlace(o, m, m);
        } else {
            // The remainder less 10 runs from -10 to 9 for a non-negative r. With h = 2, f = 0.025
            // and r = 37 the step is 2 * 0.025 * 7 = 0.35.
            rzComponent(o->position, axis) += h * f * float((r % 20) - 10);
        }
        o->changed = 1;
    });
}

} // namespace

bool rzAlter(RzLine& line)
{
    SceneContext* s = line.scene;
    if (selectionMode == 1) {
        alterSelected(s, alterMode(line.word(1)), selectionFactor(line.word(2)));
        return true;
    }
    if (MeshObject* o = genFocused(s)) {
        genAlter(o, line.word(1), line.word(2));
        o->changed = 1;
    }
    return true;
}

bool rzFlatten(RzLine& line)
{
    SceneContext* s = line.scene;
    if (!genValidWorld(s, s->selectedObject) || !genValidWorld(s, s->selectedObject2))
        return true;
    int32_t n = 0;
    genReadInt(line.word(1), n);
    const float lowering = float(n) * 0.001f;
    MeshObject* o = s->worldObjects[s->selectedObject];
    MeshObject* ground = s->worldObjects[s->selectedObject2];
    meshUpdateWorldCoords(o);
    meshUpdateWorldCoords(ground);
    Mat4 m, inverse;
    meshObjectMatrix(o, m);
    mat4Inverse(inverse, m);
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        Vec3 p = o->vertices[i].worldPosition;
        // Without a hit, h keeps this value and the vertex goes to the bottom end of the segment.
        float h = p.y + FLATTEN_REACH;
        const Vec3 top{p.x, p.y - FLATTEN_REACH, p.z}, bottom{p.x, p.y + FLATTEN_REACH, p.z};
        for (int32_t f = 0; f < ground->faceCount; ++f)
            if (faceSegmentIntersect(ground, top, bottom, f))
                h = std::min(h, ground->lastHitPoint.y);
        // Of several hits the least y, the highest one, wins. For p.y = 1, hits at 3 and 5 and a
        // word of 50, h is 3 and then 2.95. A hit at or above the vertex is taken unchanged.
        if (h > p.y)
            h -= lowering;
        p.y = h;
        o->vertices[i].position = rzPointTimes(p, inverse);
    }
    o->changed = 1;
    return true;
}
