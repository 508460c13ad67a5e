// The planar physics built-ins: one world is current, one body is the current instance, and a
// default frame places the positions scripts give. Numbers are checked: a refused call returns -1
// (a float getter 0.0) and changes nothing.

#include "builtins/simulation/simulation_handlers.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/topology/face_adjacency.h"
#include "physics/physics2d/marching_squares.h"
#include "physics/physics2d/physics2d_step.h"
#include "physics/physics2d/physics2d_world.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"
#include "script/run/run_stop.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

constexpr int32_t PHYSICS2D_REFUSED = -1;

// One instance of this state serves all the built-ins, so a call depends on the calls before it.
// The default frame belongs to no world: choosing or clearing a world leaves it as it is.
struct HandlerState {
    int32_t world = 0;
    Physics2dBody* instance = nullptr;  // the body the property built-ins act on
    // Kept beside the pointer because the current world can change while the instance stays
    // selected. It is -1 exactly when no body is selected.
    int32_t instanceWorld = -1;         // the world that owns it
    float originX = 0.0f;               // default frame
    float originY = 0.0f;
    // In radians, since place() hands it straight to cos and sin.
    float angle = 0.0f;
};
HandlerState state;

// Dereferences without a test. choose2DPhysics stores a number only after physics2dWorld has
// returned a world for it, and the starting value 0 relies on world 0 being there.
Physics2dWorld& current() { return *physics2dWorld(state.world); }

// True when no value is NaN or infinite. Handlers run it before they store anything, because one
// NaN kept in a body would spread through later arithmetic.
bool finite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Index into the dynamic bodies of the current world, or null when out of range. The range test
// comes first, so a negative or stale index from a script never reaches the array.
Physics2dBody* dynamicAt(int32_t i) {
    Physics2dWorld& w = current();
    return i >= 0 && i < w.dynamicCount ? w.dynamicBodies[i] : nullptr;
}

Physics2dBody* staticAt(int32_t i) {
    Physics2dWorld& w = current();
    return i >= 0 && i < w.staticCount ? w.staticBodies[i] : nullptr;
}

// Looks only in the joint class chosen by setClassJoints, so the same index can mean another joint
// after the class changes. The result points into the world's own joint storage; callers read it
// at once and keep no copy of the pointer.
const Physics2dJoint* jointAt(int32_t j) {
    Physics2dWorld& w = current();
    const int32_t c = w.currentJointClass;
    return j >= 0 && j < w.jointCounts[c] ? &w.joints[c][j] : nullptr;
}

// Turns the point by minus the default angle, then shifts it by the origin. With origin (10, 5)
// and a quarter-turn angle, (2, 0) becomes (0, -2) and lands on (10, 3).
void place(float x, float y, float& px, float& py) {
    const float c = std::cos(state.angle);
    const float s = std::sin(state.angle);
    px = c * x + s * y + state.originX;
    py = -s * x + c * y + state.originY;
}

// The only place that changes the instance, so that the pointer and its owning world stay in step.
// The body must come from the current world, as that is the number recorded.
void select(Physics2dBody* body) {
    state.instance = body;
    state.instanceWorld = body ? state.world : -1;
}

// The current instance forgets a body that goes away.
void forget(const Physics2dBody* body) {
    if (state.instance == body) select(nullptr);
}

// Reads argument k with no check of count or type; the signature text in the row tables at the end
// has to agree with the index and the type used here.
float argF(const ScriptVariable* a, int k) { return a[k].floatValue; }
int32_t argI(const ScriptVariable* a, int k) { return a[k].intValue; }

// World and stepping.

int32_t YUB_MSABI choose2DPhysics(ScriptVariable* a, int32_t*, const char*) {
    // Test before storing: a refused number leaves the former world current. The selected instance
    // is kept too, even though it belongs to the world being left.
    if (!physics2dWorld(argI(a, 0))) return PHYSICS2D_REFUSED;
    state.world = argI(a, 0);
    return 0;
}

int32_t YUB_MSABI init2DPhysics(ScriptVariable*, int32_t*, const char*) {
    physics2dWorldClear(current());
    // Drop the selection only if it lived in the world just cleared. With a body of world 0
    // selected and world 1 current, clearing world 1 keeps the selection; clearing world 0 would
    // leave a pointer into emptied storage.
    if (state.instanceWorld == state.world) select(nullptr);
    return 0;
}

int32_t YUB_MSABI physics2dSetGravity(ScriptVariable* a, int32_t*, const char*) {
    if (!finite({argF(a, 0)})) return PHYSICS2D_REFUSED;
    current().gravity = argF(a, 0);
    return 0;
}

int32_t YUB_MSABI setPrecisions(ScriptVariable* a, int32_t*, const char*) {
    // Both values are checked together, so a bad second one does not leave the first already
    // changed.
    if (!finite({argF(a, 0), argF(a, 1)})) return PHYSICS2D_REFUSED;
    current().velocityPrecision = argF(a, 0);
    current().torquePrecision = argF(a, 1);
    return 0;
}

int32_t YUB_MSABI process(ScriptVariable* a, int32_t*, const char*) {
    if (!finite({argF(a, 0)})) return PHYSICS2D_REFUSED;
    // A script gets -1 both for a time step that is not finite and for a step that reports
    // failure.
    return physics2dProcess(current(), argF(a, 0)) ? 0 : PHYSICS2D_REFUSED;
}

int32_t YUB_MSABI resetMotion(ScriptVariable*, int32_t*, const char*) {
    physics2dResetMotion(current());
    return 0;
}

int32_t YUB_MSABI setClassJoints(ScriptVariable* a, int32_t*, const char*) {
    const int32_t c = argI(a, 0);
    // Keeps the class index within the joint arrays; jointAt and getNbJoints use it without
    // checking again.
    if (c < 0 || c >= PHYSICS2D_JOINT_CLASSES) return PHYSICS2D_REFUSED;
    current().currentJointClass = c;
    return 0;
}

int32_t YUB_MSABI physics2dSetIter(ScriptVariable* a, int32_t*, const char*) {
    // Out of range counts are clamped, not refused: -5 is stored as 0, and a count above the
    // maximum as the maximum.
    current().iterations = std::clamp(argI(a, 0), 0, PHYSICS2D_MAX_ITERATIONS);
    return 0;
}

// Bodies.

int32_t YUB_MSABI addDynamic(ScriptVariable*, int32_t*, const char*) {
    // The count is read after the add has succeeded, so count - 1 is the index of the body just
    // appended: with three bodies present, the new one is 3. Adding does not select it;
    // setDynamicInstance does that.
    return physics2dAddDynamic(current()) ? current().dynamicCount - 1 : PHYSICS2D_REFUSED;
}

int32_t YUB_MSABI addDynamicBall(ScriptVariable* a, int32_t*, const char*) {
    if (!finite({argF(a, 0)})) return PHYSICS2D_REFUSED;
    return physics2dAddDynamicBall(current(), argF(a, 0)) ? current().dynamicCount - 1 : PHYSICS2D_REFUSED;
}

int32_t YUB_MSABI addStatic(ScriptVariable*, int32_t*, const char*) {
    return physics2dAddStatic(current()) ? current().staticCount - 1 : PHYSICS2D_REFUSED;
}

int32_t YUB_MSABI delDynamic(ScriptVariable* a, int32_t*, const char*) {
    const Physics2dBody* body = dynamicAt(argI(a, 0));
    if (!body) return PHYSICS2D_REFUSED;
    // Must come before the deletion, while the pointer still identifies this body. Otherwise the
    // property built-ins could go on writing through a pointer to a deleted body.
    forget(body);
    physics2dDeleteDynamic(current(), argI(a, 0));
    return 0;
}

int32_t YUB_MSABI delStatic(ScriptVariable* a, int32_t*, const char*) {
    const Physics2dBody* body = staticAt(argI(a, 0));
    if (!body) return PHYSICS2D_REFUSED;
    // Same order as in delDynamic: clear the selection first, then delete.
    forget(body);
    physics2dDeleteStatic(current(), argI(a, 0));
    return 0;
}

// A null body is refused without touching the selection, so after a failed call the former
// instance is still the one the property built-ins change.
int32_t selectOrRefuse(Physics2dBody* body) {
    if (!body) return PHYSICS2D_REFUSED;
    select(body);
    return 0;
}

int32_t YUB_MSABI setDynamicInstance(ScriptVariable* a, int32_t*, const char*) {
    return selectOrRefuse(dynamicAt(argI(a, 0)));
}

int32_t YUB_MSABI setStaticInstance(ScriptVariable* a, int32_t*, const char*) {
    return selectOrRefuse(staticAt(argI(a, 0)));
}

int32_t YUB_MSABI setJointDynamicInstanceObj1(ScriptVariable* a, int32_t*, const char*) {
    const Physics2dJoint* j = jointAt(argI(a, 0));
    // An unknown joint and a joint without this body both arrive as null and give the same
    // refusal.
    return selectOrRefuse(j ? j->bodyA : nullptr);
}

int32_t YUB_MSABI setJointDynamicInstanceObj2(ScriptVariable* a, int32_t*, const char*) {
    const Physics2dJoint* j = jointAt(argI(a, 0));
    return selectOrRefuse(j ? j->bodyB : nullptr);  // a fixed pin has none
}

// Outline of the current instance.

int32_t YUB_MSABI addSegment(ScriptVariable* a, int32_t*, const char*) {
    if (!state.instance || !finite({argF(a, 0), argF(a, 1), argF(a, 2), argF(a, 3)})) return PHYSICS2D_REFUSED;
    physics2dAddSegment(*state.instance, argF(a, 0), argF(a, 1), argF(a, 2), argF(a, 3));
    return 0;
}

// The outline of the opaque part of a texture rectangle: texels whose alpha is above 16 make a mask,
// the mask is traced into triangles, and every triangle edge that no other triangle shares becomes a
// segment. The rectangle is given in fractions of the texture; texels outside it read as transparent.
constexpr int32_t SPRITE_MAX_SIDE = 16384;
constexpr uint8_t SPRITE_ALPHA = 16;

// Returns -1 when there is no instance, a number is not finite or the script is being stopped. An
// unusable texture, an empty or oversized rectangle and a fully transparent one return 0 and add
// no segments.
int32_t YUB_MSABI addSprite(ScriptVariable* a, int32_t*, const char*) {
    if (!state.instance) return PHYSICS2D_REFUSED;
    const int32_t nt = argI(a, 0), def = argI(a, 5);
    const float scale = argF(a, 6);
    if (!finite({argF(a, 1), argF(a, 2), argF(a, 3), argF(a, 4), scale})) return PHYSICS2D_REFUSED;
    // def divides the width further down, so 0 must be turned away here. The slot number and the
    // scene are tested before the slot is touched.
    if (nt < 0 || nt >= SCENE_TEXTURE_SLOTS || currentScene == nullptr || def <= 0) return 0;
    const TextureSlot& slot = currentScene->textureSlots[nt];
    const int32_t W = slot.width, H = slot.height;
    if (slot.inUse == 0 || slot.pixels == nullptr || W <= 0 || H <= 0) return 0;
    // Computed wide: the fractions come from scripts and may lie far outside the texture.
    const double left = std::trunc(double(W) * argF(a, 1)), top = std::trunc(double(H) * argF(a, 2));
    // Each edge is truncated on its own and the size is their difference, so rectangles that share
    // a fraction share a texel edge. For W = 256 and fractions 0.25 to 0.75, left is 64 and wide
    // is 192 - 64 = 128.
    const double wide = std::trunc(double(W) * argF(a, 3)) - left, high = std::trunc(double(H) * argF(a, 4)) - top;
    // Runs while the values are still doubles, so the integer casts below cannot overflow. It also
    // rejects a rectangle whose second corner is not beyond its first.
    if (wide <= 0 || high <= 0 || wide > SPRITE_MAX_SIDE || high > SPRITE_MAX_SIDE || std::fabs(left) > 1e9 ||
        std::fabs(top) > 1e9)
        return 0;
    const int32_t w = int32_t(wide), h = int32_t(high);
    const int64_t x0 = int64_t(left), y0 = int64_t(top);
    // Four bytes per texel, all zero. Only the first byte of an opaque texel is set below, so
    // texels that are skipped stay transparent.
    std::vector<uint8_t> mask(size_t(w) * size_t(h) * 4, 0);
    for (int32_t j = 0; j < h; ++j) {
        const int64_t ty = y0 + j;
        if (ty < 0 || ty >= H) continue;
        for (int32_t i = 0; i < w; ++i) {
            const int64_t tx = x0 + i;
            // The bounds are tested before the read because the rectangle may hang over the
            // texture. The row step is the texture width here but the rectangle width in the mask;
            // the + 3 picks the alpha byte.
            if (tx >= 0 && tx < W && slot.pixels[(size_t(ty) * size_t(W) + size_t(tx)) * 4 + 3] > SPRITE_ALPHA)
                mask[(size_t(j) * size_t(w) + size_t(i)) * 4] = 255;
        }
    }
    // The last argument shrinks as def grows: for w = 64, def = 8 gives 9 and def = 100 gives 1.
    // The + 1 keeps it from reaching 0.
    MeshObject* traced = physicsBuildSpriteMesh(mask.data(), int64_t(mask.size()), w, h, w / def + 1);
    if (traced == nullptr) return scriptStopRequested() ? PHYSICS2D_REFUSED : 0;  // stopped, or nothing opaque
    // Has to run before the loop, which reads the neighbours it fills in.
    meshComputeFaceNeighbours(traced);
    for (int32_t f = 0; f < traced->faceCount; ++f) {
        const MeshFace& face = traced->faces[f];
        const int32_t v[3] = {face.v0, face.v1, face.v2};
        for (int k = 0; k < 3; ++k) {
            // Edge k runs from corner k to the next one, with edge 2 closing from v2 back to v0. A
            // neighbour of 0 or more means a second triangle shares the edge, so it lies inside
            // the shape.
            if (faceNeighbour(face, k) >= 0) continue;
            const Vec3& p = traced->vertices[v[k]].position;
            const Vec3& q = traced->vertices[v[(k + 1) % 3]].position;
            // The mesh lies in x and z, and z is negated to become the body's y. That mirrors the
            // outline, so the ends are swapped to keep its direction round the shape. With scale
            // 2, p at x 1, z 3 and q at x 2, z 3 give (4, -6) to (2, -6).
            physics2dAddSegment(*state.instance, scale * q.x, -scale * q.z, scale * p.x, -scale * p.z);
        }
    }
    // The traced mesh is owned here. The loop has no early exit, and the segments were passed as
    // plain numbers, so it can go now.
    meshDelete(traced);
    return 0;
}

int32_t YUB_MSABI getNBSegments(ScriptVariable*, int32_t*, const char*) {
    return state.instance ? state.instance->outline.count : PHYSICS2D_REFUSED;
}

// Null when there is no instance or n is outside the outline. The range is checked first because
// listNodeAt's result is dereferenced directly.
const Physics2dSegment* segmentAt(int32_t n) {
    if (!state.instance || n < 0 || n >= state.instance->outline.count) return nullptr;
    return &listNodeAt(state.instance->outline, n)->value;
}

// The field is a template argument, so each row of the float table gets a plain function of its
// own. A 0.0 can be a real coordinate or a bad index; getNBSegments gives the valid range.
template <float Physics2dSegment::*field>
float YUB_MSABI segmentField(ScriptVariable* a, int32_t*, const char*) {
    const Physics2dSegment* s = segmentAt(argI(a, 0));
    return s ? s->*field : 0.0f;
}

int32_t YUB_MSABI center(ScriptVariable*, int32_t*, const char*) {
    if (!state.instance) return PHYSICS2D_REFUSED;
    physics2dCenterBody(*state.instance);
    return 0;
}

int32_t YUB_MSABI rotateInstance(ScriptVariable* a, int32_t*, const char*) {
    if (!state.instance || !finite({argF(a, 0)})) return PHYSICS2D_REFUSED;
    physics2dRotateBody(*state.instance, argF(a, 0));
    return 0;
}

int32_t YUB_MSABI scaleInstance(ScriptVariable* a, int32_t*, const char*) {
    if (!state.instance || !finite({argF(a, 0), argF(a, 1)})) return PHYSICS2D_REFUSED;
    physics2dScaleBody(*state.instance, argF(a, 0), argF(a, 1));
    return 0;
}

int32_t YUB_MSABI translateInstance(ScriptVariable* a, int32_t*, const char*) {
    if (!state.instance || !finite({argF(a, 0), argF(a, 1)})) return PHYSICS2D_REFUSED;
    physics2dTranslateBody(*state.instance, argF(a, 0), argF(a, 1));
    return 0;
}

// Properties of the current instance.

int32_t YUB_MSABI setProp(ScriptVariable* a, int32_t*, const char*) {
    if (!state.instance || !finite({argF(a, 0), argF(a, 1), argF(a, 2)})) return PHYSICS2D_REFUSED;
    // Position goes through the default frame and is written straight into the body. With the
    // frame at its initial zeros, the body gets exactly x, y and w.
    place(argF(a, 0), argF(a, 1), state.instance->x, state.instance->y);
    state.instance->angle = state.angle + argF(a, 2);
    return 0;
}

int32_t YUB_MSABI setPropVel(ScriptVariable* a, int32_t*, const char*) {
    if (!state.instance || !finite({argF(a, 0), argF(a, 1), argF(a, 2)})) return PHYSICS2D_REFUSED;
    // Velocities are stored as given: the default frame turns positions, not velocities or forces.
    state.instance->vx = argF(a, 0);
    state.instance->vy = argF(a, 1);
    state.instance->omega = argF(a, 2);
    return 0;
}

int32_t YUB_MSABI physics2dSetForce(ScriptVariable* a, int32_t*, const char*) {
    if (!state.instance || !finite({argF(a, 0), argF(a, 1)})) return PHYSICS2D_REFUSED;
    state.instance->fx = argF(a, 0);
    state.instance->fy = argF(a, 1);
    return 0;
}

// Setters of one float field; `positive` refuses 0 and below (a mass or momentum divides).
template <float Physics2dBody::*field, bool positive>
int32_t YUB_MSABI setField(ScriptVariable* a, int32_t*, const char*) {
    const float v = argF(a, 0);
    // Finiteness is tested for both kinds of field; the sign test applies only where the template
    // asks for it. Setting a mass of 0 returns -1 and keeps the old mass, while a friction of 0 is
    // accepted.
    if (!state.instance || !finite({v}) || (positive && !(v > 0.0f))) return PHYSICS2D_REFUSED;
    state.instance->*field = v;
    return 0;
}

int32_t YUB_MSABI setFalling(ScriptVariable*, int32_t*, const char*) {
    if (!state.instance) return PHYSICS2D_REFUSED;
    // Copies gravity at the time of the call, with the sign turned: 9.81 gives an acceleration of
    // -9.81. A later setGravity does not change this value, so the script has to call setFalling
    // again.
    state.instance->ay = -current().gravity;
    return 0;
}

int32_t YUB_MSABI enableCollision(ScriptVariable* a, int32_t*, const char*) {
    if (!state.instance) return PHYSICS2D_REFUSED;
    // The stored flag has the opposite sense of the argument: 0 sets it, any other number clears
    // it.
    state.instance->noCollideInGroup = argI(a, 0) == 0;
    return 0;
}

template <float Physics2dBody::*field>
float YUB_MSABI getField(ScriptVariable*, int32_t*, const char*) {
    return state.instance ? state.instance->*field : 0.0f;
}

int32_t YUB_MSABI isBall(ScriptVariable*, int32_t*, const char*) {
    return state.instance ? state.instance->kind == PHYSICS2D_BALL : PHYSICS2D_REFUSED;
}

// Any nonzero flag is returned as 1, so the script can tell yes (1), no (0) and no instance (-1)
// apart.
template <uint8_t Physics2dBody::*flag>
int32_t YUB_MSABI isFlag(ScriptVariable*, int32_t*, const char*) {
    return state.instance ? state.instance->*flag != 0 : PHYSICS2D_REFUSED;
}

// Default placement.

int32_t setDefault(ScriptVariable* a, float angleScale) {
    if (!finite({argF(a, 0), argF(a, 1), argF(a, 2)})) return PHYSICS2D_REFUSED;
    state.originX = argF(a, 0);
    state.originY = argF(a, 1);
    state.angle = argF(a, 2) * angleScale;
    return 0;
}

int32_t YUB_MSABI setPropDefault(ScriptVariable* a, int32_t*, const char*) { return setDefault(a, 1.0f); }

int32_t YUB_MSABI setPropDefaultDegrees(ScriptVariable* a, int32_t*, const char*) {
    return setDefault(a, PHYSICS2D_DEGREES_TO_RADIANS);
}

// Joints. The two-body forms place their point through the default frame; the fixed pins take it
// as it is.

enum class TwoBodyJoint { Joint, Pivot, Spring };

// Shared by the six two-body forms. Arguments 0 to 3 are the bodies and the point; the stiffness,
// if there is one, comes next and the limit last. Both indices are looked up among dynamic bodies,
// so a static body cannot be joined this way.
int32_t twoBodyJoint(ScriptVariable* a, TwoBodyJoint kind, bool stiff, bool limited) {
    Physics2dBody* ba = dynamicAt(argI(a, 0));
    Physics2dBody* bb = dynamicAt(argI(a, 1));
    const float k = stiff ? argF(a, 4) : 0.0f;
    // The limit moves along by one when a stiffness precedes it: argument 5 for addSpringLim, 4
    // for addJointLim and addPivotLim. Forms without a limit pass -1 and never read an argument
    // their signature lacks.
    const float limit = limited ? argF(a, stiff ? 5 : 4) : -1.0f;
    // A body joined to itself has no relative motion to constrain: its joint rows would be singular.
    if (!ba || !bb || ba == bb || !finite({argF(a, 2), argF(a, 3), k, limit})) return PHYSICS2D_REFUSED;
    float x, y;
    // Done after the checks, and in the frame as it stands now; changing the default frame later
    // does not move the joint.
    place(argF(a, 2), argF(a, 3), x, y);
    Physics2dWorld& w = current();
    switch (kind) {
    case TwoBodyJoint::Joint: return physics2dAddJointLim(w, ba, bb, x, y, limit);
    case TwoBodyJoint::Pivot: return physics2dAddPivotLim(w, ba, bb, x, y, limit);
    case TwoBodyJoint::Spring: return physics2dAddSpringLim(w, ba, bb, x, y, k, limit);
    }
    // Reached only if kind is none of the three enumerators.
    return PHYSICS2D_REFUSED;
}

int32_t YUB_MSABI addJoint(ScriptVariable* a, int32_t*, const char*) {
    return twoBodyJoint(a, TwoBodyJoint::Joint, false, false);
}
int32_t YUB_MSABI addJointLim(ScriptVariable* a, int32_t*, const char*) {
    return twoBodyJoint(a, TwoBodyJoint::Joint, false, true);
}
int32_t YUB_MSABI addPivot(ScriptVariable* a, int32_t*, const char*) {
    return twoBodyJoint(a, TwoBodyJoint::Pivot, false, false);
}
int32_t YUB_MSABI addPivotLim(ScriptVariable* a, int32_t*, const char*) {
    return twoBodyJoint(a, TwoBodyJoint::Pivot, false, true);
}
int32_t YUB_MSABI addSpring(ScriptVariable* a, int32_t*, const char*) {
    return twoBodyJoint(a, TwoBodyJoint::Spring, true, false);
}
int32_t YUB_MSABI addSpringLim(ScriptVariable* a, int32_t*, const char*) {
    return twoBodyJoint(a, TwoBodyJoint::Spring, true, true);
}

// One body pinned at a point. The point skips place(), so it is in world coordinates even when a
// default frame is set, unlike the point of addJoint. As above, -1 stands in for a missing limit.
int32_t fixedJoint(ScriptVariable* a, bool limited) {
    Physics2dBody* body = dynamicAt(argI(a, 0));
    const float limit = limited ? argF(a, 3) : -1.0f;
    if (!body || !finite({argF(a, 1), argF(a, 2), limit})) return PHYSICS2D_REFUSED;
    return physics2dAddJointFixeLim(current(), body, argF(a, 1), argF(a, 2), limit);
}

int32_t YUB_MSABI addJointFixe(ScriptVariable* a, int32_t*, const char*) { return fixedJoint(a, false); }
int32_t YUB_MSABI addJointFixeLim(ScriptVariable* a, int32_t*, const char*) { return fixedJoint(a, true); }

int32_t YUB_MSABI getNbJoints(ScriptVariable*, int32_t*, const char*) {
    // Counts the current class only; valid joint indices run from 0 to this number less one.
    return current().jointCounts[current().currentJointClass];
}

int32_t YUB_MSABI getJointType(ScriptVariable* a, int32_t*, const char*) {
    const Physics2dJoint* j = jointAt(argI(a, 0));
    if (!j) return PHYSICS2D_REFUSED;
    // The fixed test comes first and decides alone. The value 1 covers whatever is neither fixed
    // nor a spring.
    return j->isFixed ? 0 : j->isSpring ? 2 : 1;
}

// The anchor is stored in the coordinates of body A and converted on each call, so the result
// follows that body as it moves. An unknown joint gives 0.0, which is also a possible coordinate.
float jointAnchor(ScriptVariable* a, bool wantY) {
    const Physics2dJoint* j = jointAt(argI(a, 0));
    if (!j) return 0.0f;
    float x, y;
    physics2dLocalToWorld(*j->bodyA, j->localAX, j->localAY, x, y);
    return wantY ? y : x;
}

float YUB_MSABI getJointX(ScriptVariable* a, int32_t*, const char*) { return jointAnchor(a, false); }
float YUB_MSABI getJointY(ScriptVariable* a, int32_t*, const char*) { return jointAnchor(a, true); }

int32_t YUB_MSABI delJoint(ScriptVariable* a, int32_t*, const char*) {
    const Physics2dBody* ba = dynamicAt(argI(a, 0));
    const Physics2dBody* bb = dynamicAt(argI(a, 1));
    // A 0 from this call means only that both indices named bodies, not that a joint was removed.
    if (!ba || !bb) return PHYSICS2D_REFUSED;
    physics2dDeleteJoint(current(), ba, bb);  // no match changes nothing
    return 0;
}

int32_t YUB_MSABI delJointFixe(ScriptVariable* a, int32_t*, const char*) {
    const Physics2dBody* body = dynamicAt(argI(a, 0));
    if (!body) return PHYSICS2D_REFUSED;
    physics2dDeleteJointFixe(current(), body);
    return 0;
}

int32_t YUB_MSABI delJointByIndex(ScriptVariable* a, int32_t*, const char*) {
    // No range check here: the world function's result decides between 0 and -1.
    return physics2dDeleteJointByIndex(current(), argI(a, 0)) ? 0 : PHYSICS2D_REFUSED;
}

// Each signature is a contract with its handler, which reads arguments by position and type. In
// addSpringLim, Kl is argument 4 and lim is 5, as twoBodyJoint expects; reordering the parameters
// means changing the handler too. Two names may share a handler, as init2DPhysics and
// free2DPhysics do.
const BuiltinIntRow physics2dIntRows[] = {
    {"int choose2DPhysics(int n)", choose2DPhysics},
    {"int init2DPhysics()", init2DPhysics},
    {"int free2DPhysics()", init2DPhysics},
    {"int setGravity(float g)", physics2dSetGravity},
    {"int setPrecisions(float vel,float torque)", setPrecisions},
    {"int process(float dt)", process},
    {"int reset()", resetMotion},
    {"int setClassJoints(int p)", setClassJoints},
    {"int setIter(int it)", physics2dSetIter},
    {"int addDynamic()", addDynamic},
    {"int addDynamicBall(float R)", addDynamicBall},
    {"int addStatic()", addStatic},
    {"int delDynamic(int obj)", delDynamic},
    {"int delStatic(int obj)", delStatic},
    {"int setDynamicInstance(int obj)", setDynamicInstance},
    {"int setStaticInstance(int obj)", setStaticInstance},
    {"int setJointDynamicInstanceObj1(int j)", setJointDynamicInstanceObj1},
    {"int setJointDynamicInstanceObj2(int j)", setJointDynamicInstanceObj2},
    {"int add(float x1,float y1,float x2,float y2)", addSegment},
    {"int addSprite(int nt,float x1,float y1,float x2,float y2,int def,float scale)", addSprite},
    {"int getNBSegments()", getNBSegments},
    {"int center()", center},
    {"int rotateInstance(float ang)", rotateInstance},
    {"int scaleInstance(float sx,float sy)", scaleInstance},
    {"int translateInstance(float x,float y)", translateInstance},
    {"int setProp(float x,float y,float w)", setProp},
    {"int setPropVel(float vx,float vy,float vw)", setPropVel},
    {"int setForce(float fx,float fy)", physics2dSetForce},
    {"int setMass(float m)", setField<&Physics2dBody::mass, true>},
    {"int setMomentum(float m)", setField<&Physics2dBody::momentum, true>},
    {"int setFriction(float re)", setField<&Physics2dBody::friction, false>},
    {"int setRestitution(float re)", setField<&Physics2dBody::restitution, false>},
    {"int setElasticity(float el)", setField<&Physics2dBody::elasticity, false>},
    {"int setFalling()", setFalling},
    {"int enableCollision(int onoff)", enableCollision},
    {"int isBall()", isBall},
    {"int isStatic()", isFlag<&Physics2dBody::resting>},
    {"int isCollisionsGround()", isFlag<&Physics2dBody::hitGround>},
    {"int isCollisionsObject()", isFlag<&Physics2dBody::hitObject>},
    {"int setPropDefault(float x,float y,float w)", setPropDefault},
    {"int setPropDefaultDegrees(float x,float y,float w)", setPropDefaultDegrees},
    {"int addJoint(int a,int b,float x,float y)", addJoint},
    {"int addJointLim(int a,int b,float x,float y,float lim)", addJointLim},
    {"int addPivot(int a,int b,float x,float y)", addPivot},
    {"int addPivotLim(int a,int b,float x,float y,float lim)", addPivotLim},
    {"int addSpring(int a,int b,float x,float y,float Kl)", addSpring},
    {"int addSpringLim(int a,int b,float x,float y,float Kl,float lim)", addSpringLim},
    {"int addJointFixe(int n,float x,float y)", addJointFixe},
    {"int addJointFixeLim(int n,float x,float y,float lim)", addJointFixeLim},
    {"int getNbJoints()", getNbJoints},
    {"int getJointType(int j)", getJointType},
    {"int delJoint(int a,int b)", delJoint},
    {"int delJointFixe(int n)", delJointFixe},
    {"int delJointByIndex(int n)", delJointByIndex},
};

// A table of its own because these handlers return float, so their error value is 0.0 instead of
// -1.
const BuiltinFloatRow physics2dFloatRows[] = {
    {"float getSegmentsX1(int n)", segmentField<&Physics2dSegment::wx1>},
    {"float getSegmentsY1(int n)", segmentField<&Physics2dSegment::wy1>},
    {"float getSegmentsX2(int n)", segmentField<&Physics2dSegment::wx2>},
    {"float getSegmentsY2(int n)", segmentField<&Physics2dSegment::wy2>},
    {"float getSegmentsBaseX1(int n)", segmentField<&Physics2dSegment::x1>},
    {"float getSegmentsBaseY1(int n)", segmentField<&Physics2dSegment::y1>},
    {"float getSegmentsBaseX2(int n)", segmentField<&Physics2dSegment::x2>},
    {"float getSegmentsBaseY2(int n)", segmentField<&Physics2dSegment::y2>},
    {"float getPropX()", getField<&Physics2dBody::x>},
    {"float getPropY()", getField<&Physics2dBody::y>},
    {"float getPropW()", getField<&Physics2dBody::angle>},
    {"float getPropVX()", getField<&Physics2dBody::vx>},
    {"float getPropVY()", getField<&Physics2dBody::vy>},
    {"float getPropVW()", getField<&Physics2dBody::omega>},
    {"float getPropR()", getField<&Physics2dBody::radius>},
    {"float getJointX(int j)", getJointX},
    {"float getJointY(int j)", getJointY},
};

}  // namespace

// The one function visible outside this unit. The tables have static storage, so the pointers
// handed out stay valid, and std::size keeps the counts right when rows are added.
BuiltinRowList physics2dBuiltinRows() {
    return {physics2dIntRows, int32_t(std::size(physics2dIntRows)), physics2dFloatRows, int32_t(std::size(physics2dFloatRows))};
}
