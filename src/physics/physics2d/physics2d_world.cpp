/*
 * Keeps sixteen planar worlds and edits their bodies, outlines and joints. Bodies live on the heap
 * behind two packed pointer tables, and a body's place in its table fixes its identity, so a
 * deletion closes the gap and renumbers what follows. Joint records sit in the world itself and
 * point at bodies without owning them. Joint creators and deleters work on the class that
 * currentJointClass names at the time of the call. Outline edits change the frame points and then
 * bring bounds and radius into line with them.
 */
#include "physics/physics2d/physics2d_world.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The sixteen worlds, made on first use and cleared when the program ends.
struct WorldTable {
    std::unique_ptr<Physics2dWorld> worlds[PHYSICS2D_WORLD_COUNT];
    WorldTable() {
        for (auto& w : worlds) {
            // make_unique zeroes the record first, so fields that the init leaves alone, such as
            // the contact arrays, start at 0 too.
            w = std::make_unique<Physics2dWorld>();
            physics2dWorldInit(*w);
        }
    }
    ~WorldTable() {
        // The tables hold raw owning pointers that a unique_ptr to the world does not follow, so
        // the bodies go here, before the members release the records.
        for (auto& w : worlds) physics2dWorldDestroy(*w);
    }
};

// Joints that still name the body must have been removed or uncounted by the caller.
void freeBody(Physics2dBody* body) {
    if (!body) return;
    listFreeAllNodes(body->outline);
    delete body;
}

Physics2dBody* newBody() {
    // The braces zero the plain fields, so a static body keeps mass 0; addDynamicBody sets its
    // own.
    auto* b = new Physics2dBody{};
    b->kind = PHYSICS2D_POLYGON;
    b->friction = 0.2f;
    b->restitution = 0.3f;
    b->momentum = 8.0f;
    b->group = -1;
    b->restCountdown = 1;
    return b;
}

Physics2dBody* addDynamicBody(Physics2dWorld& world) {
    if (world.dynamicCount >= PHYSICS2D_BODY_CAPACITY) return nullptr;
    Physics2dBody* b = newBody();
    // Gravity is read once, at creation, with its sign turned because y points up: gravity 9.8
    // gives ay = -9.8.
    b->ay = -world.gravity;
    b->mass = 0.1f;
    // Dynamic identities start at -1, so the sign alone tells the tables apart: the first dynamic
    // body is -1, the first static one 0.
    b->identity = -(world.dynamicCount + 1);
    world.dynamicBodies[world.dynamicCount++] = b;
    return b;
}

// Bounds restart from +-100000 at every outline change, so an empty outline keeps them inverted.
void refreshBounds(Physics2dBody& body) {
    body.minX = body.minY = 100000.0f;
    body.maxX = body.maxY = -100000.0f;
    for (auto* n = body.outline.first; n; n = n->next) {
        const Physics2dSegment& s = n->value;
        body.minX = std::min({body.minX, s.x1, s.x2});
        body.minY = std::min({body.minY, s.y1, s.y2});
        body.maxX = std::max({body.maxX, s.x1, s.x2});
        body.maxY = std::max({body.maxY, s.y1, s.y2});
    }
    // The full diagonal, not half of it: bounds of 6 by 8 give 10.
    body.radius = std::sqrt((body.maxX - body.minX) * (body.maxX - body.minX) +
                            (body.maxY - body.minY) * (body.maxY - body.minY));
}

// Every end point of the outline through f, the world copies set to the frame points, bounds anew.
template <class F>
void editOutline(Physics2dBody& body, F f) {
    for (auto* n = body.outline.first; n; n = n->next) {
        Physics2dSegment& s = n->value;
        f(s.x1, s.y1);
        f(s.x2, s.y2);
        // The world copies now stand as for a body at the origin with angle 0.
        s.wx1 = s.x1;
        s.wy1 = s.y1;
        s.wx2 = s.x2;
        s.wy2 = s.y2;
    }
    // Rebuilt from every point, because a turn or a shrink can draw the bounds inwards, which
    // widening the old ones would miss.
    refreshBounds(body);
}

// The next record of the current class, with its bodies marked and the class count raised by the
// caller through finishJoint; null when the class is full.
Physics2dJoint* startJoint(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, bool needsB) {
    const int32_t c = world.currentJointClass;
    // Every refusal comes before the first write, which lets the creators return -1 with nothing
    // changed.
    if (!a || (needsB && !b) || c < 0 || c >= PHYSICS2D_JOINT_CLASSES) return nullptr;
    if (world.jointCounts[c] >= PHYSICS2D_CLASS_JOINTS) return nullptr;
    // Covers the highest class used so far, gaps included: a first joint in class 5 makes it 6.
    // Removing joints does not lower it; clear and init do.
    world.jointClassCount = std::max(world.jointClassCount, c + 1);
    Physics2dJoint& j = world.joints[c][world.jointCounts[c]];
    // The slot may still hold a record left by a removal or a clear.
    j = Physics2dJoint{};
    j.bodyA = a;
    j.bodyB = needsB ? b : nullptr;
    j.limit = -1.0f;
    a->jointed = 1;
    if (needsB) b->jointed = 1;
    return &j;
}

// Last step of making a joint: until the count rises, the record lies past the counted ones and no
// search sees it. With three joints already in the class it returns 3. A body in several joints
// keeps the class of the latest.
int32_t finishJoint(Physics2dWorld& world, Physics2dJoint& j) {
    const int32_t c = world.currentJointClass;
    j.bodyA->group = c;
    if (j.bodyB) j.bodyB->group = c;
    return world.jointCounts[c]++;
}

int32_t addTwoBodyJoint(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y,
                        bool pivot, bool spring, float stiffness, float limit) {
    Physics2dJoint* j = startJoint(world, a, b, true);
    if (!j) return -1;
    j->isPivot = pivot;
    j->isSpring = spring;
    j->limit = limit;
    // Both frames receive the same world point, so the two anchors coincide now; the bodies must
    // already be in position when the joint is made.
    physics2dWorldToLocal(*a, x, y, j->localAX, j->localAY);
    physics2dWorldToLocal(*b, x, y, j->localBX, j->localBY);
    if (spring) {
        j->stiffness = stiffness;
        // Measured between the body positions, not the anchors: (0, 0) and (3, 4) give 5.
        j->restLength = std::hypot(a->x - b->x, a->y - b->y);
    }
    return finishJoint(world, *j);
}

int32_t addFixedJoint(Physics2dWorld& world, Physics2dBody* body, float x, float y, float limit) {
    Physics2dJoint* j = startJoint(world, body, nullptr, false);
    if (!j) return -1;
    j->isFixed = 1;
    j->anchorX = x;
    j->anchorY = y;
    j->limit = limit;
    physics2dWorldToLocal(*body, x, y, j->localAX, j->localAY);
    return finishJoint(world, *j);
}

// Removes record n of class c; the later records move down one place.
void removeJoint(Physics2dWorld& world, int32_t c, int32_t n) {
    Physics2dJoint* js = world.joints[c];
    // The target starts before the source, so std::copy handles the overlap. An index kept for a
    // later joint of the class is now one too high.
    std::copy(js + n + 1, js + world.jointCounts[c], js + n);
    --world.jointCounts[c];
}

void dropJointsNaming(Physics2dWorld& world, const Physics2dBody* body) {
    for (int32_t c = 0; c < PHYSICS2D_JOINT_CLASSES; ++c) {
        // Runs backwards because removeJoint moves later records down; going up, the record behind
        // a removed one would slip into the place just passed.
        for (int32_t n = world.jointCounts[c] - 1; n >= 0; --n) {
            const Physics2dJoint& j = world.joints[c][n];
            if (j.bodyA == body || j.bodyB == body) removeJoint(world, c, n);
        }
    }
}

// Takes body `index` out of a table, moving the later ones down and renumbering their identities.
bool deleteBody(Physics2dWorld& world, Physics2dBody** table, int32_t& count, int32_t index, bool dynamic) {
    if (index < 0 || index >= count) return false;
    Physics2dBody* gone = table[index];
    // Joints are matched by the body's pointer, so they go while it is still valid; afterwards
    // they would point at freed memory.
    dropJointsNaming(world, gone);
    freeBody(gone);
    std::copy(table + index + 1, table + count, table + index);
    table[--count] = nullptr;
    // Deleting dynamic body 1 of 4 moves bodies 2 and 3 to places 1 and 2, and their identities -3
    // and -4 become -2 and -3.
    for (int32_t i = index; i < count; ++i) table[i]->identity = dynamic ? -(i + 1) : i;
    return true;
}

}  // namespace

Physics2dWorld* physics2dWorld(int32_t n) {
    static WorldTable table;
    if (n < 0 || n >= PHYSICS2D_WORLD_COUNT) return nullptr;
    return table.worlds[n].get();
}

// Overwrites the body tables without freeing anything, so it suits a record that owns no bodies;
// one in use needs physics2dWorldClear first.
void physics2dWorldInit(Physics2dWorld& world) {
    for (auto& cls : world.joints) {
        for (Physics2dJoint& j : cls) {
            j = Physics2dJoint{};
            j.limit = -1.0f;
        }
    }
    std::fill(std::begin(world.jointCounts), std::end(world.jointCounts), 0);
    world.jointClassCount = 0;
    world.currentJointClass = 0;
    world.contactTolerance = 1e-5f;
    world.dynamicCount = world.staticCount = world.contactCount = 0;
    std::fill(std::begin(world.dynamicBodies), std::end(world.dynamicBodies), nullptr);
    std::fill(std::begin(world.staticBodies), std::end(world.staticBodies), nullptr);
    world.velocityPrecision = world.torquePrecision = 0.001f;
    world.gravity = 0.0f;
    world.iterations = 0;
}

void physics2dWorldDestroy(Physics2dWorld& world) { physics2dWorldClear(world); }

void physics2dWorldClear(Physics2dWorld& world) {
    // Zero counts are enough to drop the joints: the records keep their old pointers but are wiped
    // by startJoint before they count again.
    std::fill(std::begin(world.jointCounts), std::end(world.jointCounts), 0);
    world.jointClassCount = 0;
    world.contactCount = 0;
    for (int32_t i = 0; i < world.dynamicCount; ++i) freeBody(world.dynamicBodies[i]);
    for (int32_t i = 0; i < world.staticCount; ++i) freeBody(world.staticBodies[i]);
    std::fill(world.dynamicBodies, world.dynamicBodies + world.dynamicCount, nullptr);
    std::fill(world.staticBodies, world.staticBodies + world.staticCount, nullptr);
    world.dynamicCount = world.staticCount = 0;
}

Physics2dBody* physics2dAddDynamic(Physics2dWorld& world) { return addDynamicBody(world); }

Physics2dBody* physics2dAddDynamicBall(Physics2dWorld& world, float radius) {
    Physics2dBody* b = addDynamicBody(world);
    if (b) {
        b->kind = PHYSICS2D_BALL;
        b->radius = radius;
    }
    return b;
}

Physics2dBody* physics2dAddStatic(Physics2dWorld& world) {
    if (world.staticCount >= PHYSICS2D_BODY_CAPACITY) return nullptr;
    Physics2dBody* b = newBody();
    b->identity = world.staticCount;
    world.staticBodies[world.staticCount++] = b;
    return b;
}

float physics2dAddSegment(Physics2dBody& body, float x1, float y1, float x2, float y2) {
    // The world points stay 0 until an outline edit or a shape refresh fills them.
    listAppend(body.outline, Physics2dSegment{x1, y1, x2, y2, 0.0f, 0.0f, 0.0f, 0.0f});
    refreshBounds(body);
    return body.radius;
}

// Moves only the frame points; unlike editOutline it leaves the world copies as they were.
void physics2dCenterBody(Physics2dBody& body) {
    if (!body.outline.first) return;
    const float w = body.maxX - body.minX;
    const float h = body.maxY - body.minY;
    const float minX = body.minX;
    const float minY = body.minY;
    // Shifting by the bounds' middle is the layout's ((p - min) / w - 0.5) w without its division, so
    // an outline without width or height keeps finite points.
    for (auto* n = body.outline.first; n; n = n->next) {
        Physics2dSegment& s = n->value;
        // A side from x = 2 to x = 6 has w = 4, so its ends become -2 and 2.
        s.x1 = (s.x1 - minX) - 0.5f * w;
        s.y1 = (s.y1 - minY) - 0.5f * h;
        s.x2 = (s.x2 - minX) - 0.5f * w;
        s.y2 = (s.y2 - minY) - 0.5f * h;
    }
    body.minX = -0.5f * w;
    body.maxX = 0.5f * w;
    body.minY = -0.5f * h;
    body.maxY = 0.5f * h;
    body.radius = std::sqrt(w * w + h * h);
}

void physics2dRotateBody(Physics2dBody& body, float degrees) {
    const float a = degrees * PHYSICS2D_DEGREES_TO_RADIANS;
    const float c = std::cos(a);
    const float s = std::sin(a);
    editOutline(body, [c, s](float& px, float& py) {
        // Positive degrees turn clockwise with y up: at 90, (1, 0) becomes (0, -1). Both results
        // are formed before either is stored, since each needs both old coordinates.
        const float x = px * c + py * s;
        const float y = py * c - px * s;
        px = x;
        py = y;
    });
}

// Scales about the frame's origin, so an off-centre outline also shifts: factor 2 takes a span of
// x from 1..3 to 2..6.
void physics2dScaleBody(Physics2dBody& body, float sx, float sy) {
    editOutline(body, [sx, sy](float& px, float& py) {
        px *= sx;
        py *= sy;
    });
}

// Shifts the outline within the body's frame; the body's own x and y stay.
void physics2dTranslateBody(Physics2dBody& body, float x, float y) {
    editOutline(body, [x, y](float& px, float& py) {
        px += x;
        py += y;
    });
}

void physics2dWorldToLocal(const Physics2dBody& body, float x, float y, float& lx, float& ly) {
    const float ox = x - body.x;
    const float oy = y - body.y;
    const float c = std::cos(body.angle);
    const float s = std::sin(body.angle);
    // The inverse turn of physics2dLocalToWorld: for a body at (10, 0) turned by 90 degrees, world
    // (10, -1) gives local (1, 0), and that maps back to (10, -1).
    lx = ox * c - oy * s;
    ly = ox * s + oy * c;
}

void physics2dLocalToWorld(const Physics2dBody& body, float lx, float ly, float& x, float& y) {
    const float c = std::cos(body.angle);
    const float s = std::sin(body.angle);
    x = body.x + lx * c + ly * s;
    y = body.y - lx * s + ly * c;
}

int32_t physics2dAddJoint(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y) {
    return addTwoBodyJoint(world, a, b, x, y, false, false, 0.0f, -1.0f);
}

int32_t physics2dAddJointLim(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y,
                             float limit) {
    return addTwoBodyJoint(world, a, b, x, y, false, false, 0.0f, limit);
}

int32_t physics2dAddPivot(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y) {
    return addTwoBodyJoint(world, a, b, x, y, true, false, 0.0f, -1.0f);
}

int32_t physics2dAddPivotLim(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y,
                             float limit) {
    return addTwoBodyJoint(world, a, b, x, y, true, false, 0.0f, limit);
}

int32_t physics2dAddSpring(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y,
                           float stiffness) {
    return addTwoBodyJoint(world, a, b, x, y, false, true, stiffness, -1.0f);
}

int32_t physics2dAddSpringLim(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y,
                              float stiffness, float limit) {
    return addTwoBodyJoint(world, a, b, x, y, false, true, stiffness, limit);
}

int32_t physics2dAddJointFixe(Physics2dWorld& world, Physics2dBody* body, float x, float y) {
    return addFixedJoint(world, body, x, y, -1.0f);
}

int32_t physics2dAddJointFixeLim(Physics2dWorld& world, Physics2dBody* body, float x, float y, float limit) {
    return addFixedJoint(world, body, x, y, limit);
}

bool physics2dDeleteJoint(Physics2dWorld& world, const Physics2dBody* a, const Physics2dBody* b) {
    const int32_t c = world.currentJointClass;
    for (int32_t n = 0; n < world.jointCounts[c]; ++n) {
        // The order of the bodies counts: a joint made as (a, b) is not found as (b, a). Only the
        // first match goes, so a second joint of the same pair needs another call.
        if (world.joints[c][n].bodyA == a && world.joints[c][n].bodyB == b) {
            removeJoint(world, c, n);
            return true;
        }
    }
    return false;
}

bool physics2dDeleteJointFixe(Physics2dWorld& world, const Physics2dBody* body) {
    // Only fixed pins are stored with a null bodyB, so null selects them.
    return physics2dDeleteJoint(world, body, nullptr);
}

bool physics2dDeleteJointByIndex(Physics2dWorld& world, int32_t n) {
    const int32_t c = world.currentJointClass;
    if (n < 0 || n >= world.jointCounts[c]) return false;
    removeJoint(world, c, n);
    return true;
}

bool physics2dDeleteDynamic(Physics2dWorld& world, int32_t index) {
    return deleteBody(world, world.dynamicBodies, world.dynamicCount, index, true);
}

bool physics2dDeleteStatic(Physics2dWorld& world, int32_t index) {
    return deleteBody(world, world.staticBodies, world.staticCount, index, false);
}

void physics2dResetMotion(Physics2dWorld& world) {
    for (int32_t i = 0; i < world.dynamicCount; ++i) {
        Physics2dBody& b = *world.dynamicBodies[i];
        // ay loses the gravity it got at creation too, while vx, vy and the angle stay.
        b.ax = b.ay = b.torque = b.omega = 0.0f;
    }
}
