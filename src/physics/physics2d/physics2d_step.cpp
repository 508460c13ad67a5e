/*
 * Advances a 2D world of balls and polygons by one time step, cut into equal substeps. A substep
 * refreshes the world outlines, moves the free bodies, solves the joints, starts new accelerations
 * from forces, springs and contacts, then trims and separates the bodies that touch. What contacts
 * and springs add to ax, ay and torque becomes velocity only in the next substep's integration or
 * joint solve, so the order of the phases carries the result. The contact arrays in the world are
 * scratch space, refilled for one dynamic body at a time, and a contact changes the motion of that
 * body alone.
 */
#include "physics/physics2d/physics2d_step.h"

#include "foundation/maths/mat_n.h"
#include "physics/physics2d/physics2d_world.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// Static and dynamic bodies together: with 63 PairFinder tries each pair, from 64 on it builds
// grids. The contacts are the same either way, so this number shifts cost, not results.
int32_t physics2dGridMinBodies = 64;

namespace {

// A zero divisor gives a zero term, so no infinity or NaN reaches a body.
float ratio(float num, float den) {
    if (den == 0.0f) return 0.0f;
    const float q = num / den;
    // A quotient too large for a float also becomes 0: 1e30 / 1e-30 gives 0, not infinity.
    return std::isfinite(q) ? q : 0.0f;
}

// Fills slot k of six parallel arrays, so the caller has to reset contactCount before it starts on
// a new body. For pairs with a ball the normal points towards the body being tested, and
// physics2dStepRespond reads a negative normal velocity as approach. When the arrays are full the
// result is false, so a pair whose contacts were all dropped counts as not touching.
bool addContact(Physics2dWorld& world, float x, float y, float nx, float ny, int32_t other, float depth) {
    if (world.contactCount >= PHYSICS2D_CONTACT_CAPACITY) return false;  // dropped
    const int32_t k = world.contactCount++;
    world.contactX[k] = x;
    world.contactY[k] = y;
    world.contactNormalX[k] = nx;
    world.contactNormalY[k] = ny;
    world.contactBody[k] = other;
    world.contactDepth[k] = depth;
    return true;
}

// The contacts of a circle with every segment of `outline`'s body: each crossing point of the
// circle's rim with a segment, the normal along the rim's radius times `sign`, depth 0.
bool circleAgainstOutline(Physics2dWorld& world, float cx, float cy, float radius, const Physics2dBody& outline,
                          float sign, int32_t other) {
    bool added = false;
    for (auto* node = outline.outline.first; node; node = node->next) {
        const Physics2dSegment& s = node->value;
        const float ex = s.wx2 - s.wx1;
        const float ey = s.wy2 - s.wy1;
        const float qx = s.wx1 - cx;
        const float qy = s.wy1 - cy;
        // Putting the point w1 + t * e into the circle's equation gives alpha t² + beta t + gamma
        // = 0. Circle at (0, 0) with radius 5, segment (-10, 3) to (10, 3): alpha 400, beta -400,
        // gamma 84, disc 25600, root 160, so t is 0.7 and 0.3 and the points are (4, 3) and (-4,
        // 3).
        const float alpha = ex * ex + ey * ey;
        const float beta = 2.0f * (qx * ex + qy * ey);
        const float gamma = qx * qx + qy * qy - radius * radius;
        const float disc = beta * beta - 4.0f * alpha * gamma;
        // A segment without length would divide by zero below, and a negative disc means its line
        // misses the circle. A tangent line has disc 0 and yields the same point twice.
        if (alpha == 0.0f || disc < 0.0f) continue;
        const float root = std::sqrt(disc);
        for (const float t : {(root - beta) / (2.0f * alpha), (-beta - root) / (2.0f * alpha)}) {
            // Crossings beyond the segment's ends do not count, so a segment wholly inside the
            // circle adds nothing. The negated form also drops a NaN.
            if (!(t >= 0.0f && t <= 1.0f)) continue;
            const float px = s.wx1 + t * ex;
            const float py = s.wy1 + t * ey;
            const float len = std::hypot(px - cx, py - cy);
            if (len == 0.0f) continue;
            // addContact stands left of the || so that it still runs once added is true; the other
            // way round only the first contact would be stored.
            added = addContact(world, px, py, sign * (px - cx) / len, sign * (py - cy) / len, other, 0.0f) || added;
        }
    }
    return added;
}

float dot(float ax, float ay, float bx, float by) { return ax * bx + ay * by; }

// The velocity physics2dStepAt offset r of a body: v plus r turned by the angle omega (not omega x r).
void contactVelocity(const Physics2dBody& b, float rx, float ry, float& vx, float& vy) {
    const float c = std::cos(b.omega);
    const float s = std::sin(b.omega);
    vx = b.vx + rx * c + ry * s;
    vy = b.vy - rx * s + ry * c;
}

// A local anchor turned into the world (its offset from the body's centre).
void turnedAnchor(const Physics2dBody& b, float lx, float ly, float& rx, float& ry) {
    // A positive angle turns (1, 0) towards (0, -1), clockwise with y up. physics2dUpdateBodyShape
    // turns outlines by the same formula, and the two have to stay alike or joints and outlines
    // would drift apart.
    const float c = std::cos(b.angle);
    const float s = std::sin(b.angle);
    rx = lx * c + ly * s;
    ry = ly * c - lx * s;
}

// Filled by crossesLine and to be read only when that returned true: after a false the fields may
// be untouched or only partly set.
struct LineCrossing {
    float normalX, normalY;       // unit left normal of the line
    float distance1, distance2;   // signed distances of the two points from it
    float fraction;               // where the segment between the points meets the line
};

// Whether the segment (x1, y1)-(x2, y2) reaches across the line of `line` (world points); false
// too when the line has no length or the segment runs along it.
bool crossesLine(const Physics2dSegment& line, float x1, float y1, float x2, float y2, LineCrossing& out) {
    const float length = std::hypot(line.wx2 - line.wx1, line.wy2 - line.wy1);
    if (length == 0.0f) return false;
    out.normalX = (line.wy1 - line.wy2) / length;
    out.normalY = (line.wx2 - line.wx1) / length;
    out.distance1 = dot(x1 - line.wx1, y1 - line.wy1, out.normalX, out.normalY);
    out.distance2 = dot(x2 - line.wx1, y2 - line.wy1, out.normalX, out.normalY);
    // Equal distances mean the segment is parallel to the line, and the division below would be by
    // zero.
    if (out.distance1 == out.distance2) return false;
    // For the line (0, 0) to (4, 0) the normal is (0, 1). The points (1, -1) and (1, 3) have
    // distances -1 and 3, so the fraction is -1 / (-1 - 3) = 0.25, which is where y reaches 0.
    // Ends that just touch, at 0 or 1, count as crossing.
    out.fraction = out.distance1 / (out.distance1 - out.distance2);
    return out.fraction >= 0.0f && out.fraction <= 1.0f;
}

void stopMotion(Physics2dBody& b) { b.vx = b.vy = b.ax = b.ay = b.omega = b.torque = 0.0f; }

// The velocity is updated first and the new one moves the body, starting from prevX, prevY and
// prevAngle, which the caller must have set for this substep.
void integrateBody(Physics2dBody& b, float h, float dt, float gravity) {
    b.vx += h * b.ax;
    b.vy += h * b.ay;
    b.x = b.prevX + b.vx * h;
    b.y = b.prevY + b.vy * h;
    b.omega += h * b.torque;
    // A body of zero mass keeps its angle, because ratio then answers 0.
    b.angle = b.prevAngle + ratio(b.omega * h, b.mass);
    if (!b.resting) {
        b.ax = b.fx / dt;
        b.ay = b.fy / dt - gravity;
    } else {
        b.ax = b.ay = 0.0f;
    }
}

void integrateFreeBodies(Physics2dWorld& world, float h, float dt) {
    for (int32_t i = 0; i < world.dynamicCount; ++i) {
        Physics2dBody& b = *world.dynamicBodies[i];
        // Recorded for jointed bodies too, before they are skipped: applyForces and
        // clampDisplacements measure this substep's move from here.
        b.prevAngle = b.angle;
        b.prevX = b.x;
        b.prevY = b.y;
        // solveJointClass moves these. Their ax, ay, torque and forces must stay as they are,
        // since the joint solve and applyForces still read them.
        if (b.jointed) continue;
        const float k = b.kind == PHYSICS2D_BALL ? 0.1f : 0.03f;
        const float speed =
            std::hypot(b.vx + std::cos(b.omega) * k * b.radius, b.vy - std::sin(b.omega) * k * b.radius);
        const bool moving = speed > world.velocityPrecision || std::fabs(b.omega) > world.torquePrecision;
        // An awake moving body is integrated, and a resting one is held still even if it has
        // speed. A slow body goes on for restCountdown more substeps and is then put to rest: with
        // a countdown of 2 it is integrated twice and stops at the third slow substep.
        if (moving && !b.resting) {
            integrateBody(b, h, dt, world.gravity);
        } else if (moving) {
            stopMotion(b);
        } else if (b.restCountdown < 1) {
            stopMotion(b);
            b.resting = 1;
        } else {
            integrateBody(b, h, dt, world.gravity);
            --b.restCountdown;
        }
        b.torque = 0.0f;
        b.dx = b.x - b.prevX;
        b.dy = b.y - b.prevY;
        b.fx = b.fy = 0.0f;
    }
}

// A joint takes part in a solve only when its bodies are jointed dynamic bodies.
bool solvable(const Physics2dJoint& j) {
    // A negative identity marks a dynamic body; identities from 0 up are indices of static ones.
    // Only a fixed joint may lack a second body, and testing isFixed first keeps bodyB out of that
    // case.
    auto ok = [](const Physics2dBody* b) { return b && b->jointed && b->identity < 0; };
    return ok(j.bodyA) && (j.isFixed || ok(j.bodyB));
}

// The matrix has three rows per body (angle, x, y) and then two per joint: with 2 bodies, joint 1
// starts at row 3 * 2 + 2 * 1 = 8. Each Jacobian goes into the joint's rows and its negated
// transpose into the matching columns. A joint that is left out still keeps its two rows, so the
// numbering of the others does not shift. The solverIndex of the bodies must be current.
void placeJacobians(MatN& a, const Physics2dJoint* joints, int32_t m, int32_t n) {
    for (int32_t j = 0; j < m; ++j) {
        if (!solvable(joints[j])) continue;
        const std::unique_ptr<MatN> jac = physics2dJointJacobian(joints[j]);
        const std::unique_ptr<MatN> neg = matNTransposedNegated(*jac);
        const int32_t row = 3 * n + 2 * j;
        const int32_t ba = joints[j].bodyA->solverIndex;
        if (joints[j].isFixed) {
            matNSetBlock(a, row, 3 * ba, *jac);
            matNSetBlock(a, 3 * ba, row, *neg);
            continue;
        }
        const int32_t bb = joints[j].bodyB->solverIndex;
        // The 2 x 6 Jacobian is split into its halves, columns 0 to 2 for body A and 3 to 5 for
        // body B, because the two bodies need not be neighbours in the matrix.
        matNCopySubBlock(a, row, 3 * ba, *jac, 0, 0, 2, 3);
        matNCopySubBlock(a, row, 3 * bb, *jac, 0, 3, 2, 3);
        matNCopySubBlock(a, 3 * ba, row, *neg, 0, 0, 3, 2);
        matNCopySubBlock(a, 3 * bb, row, *neg, 3, 0, 3, 2);
    }
}

// Row by row storage without a range check: element (2, 1) of a matrix with 4 columns is data[9].
float& physics2dStepAt(MatN& m, int32_t r, int32_t c) { return m.data[r * m.cols + c]; }

void solveJointClass(Physics2dWorld& world, int32_t c, const std::vector<Physics2dBody*>& bodies, float h,
                     int32_t iterations) {
    const Physics2dJoint* joints = world.joints[c];
    const int32_t m = world.jointCounts[c];
    const int32_t n = int32_t(bodies.size());
    // Three bodies and two joints make a 13 x 13 system. The last 2 * m values of a solution
    // belong to the joint rows and are not read back.
    const int32_t size = 3 * n + 2 * m;
    MatN a;
    MatN rhs;
    matNResize(a, size, size);
    matNResize(rhs, size, 1);
    if (!a.data || !rhs.data) return;

    // Velocities.
    for (int32_t i = 0; i < n; ++i) {
        const Physics2dBody& b = *bodies[i];
        physics2dStepAt(a, 3 * i, 3 * i) = ratio(b.mass, b.momentum);
        // The unknown is the velocity change divided by mass, which is why the results are
        // multiplied by mass further down. With no joint pulling, the row says mass * u = h * ax,
        // and the velocity gains exactly h * ax.
        physics2dStepAt(a, 3 * i + 1, 3 * i + 1) = b.mass;
        physics2dStepAt(a, 3 * i + 2, 3 * i + 2) = b.mass;
        rhs.data[3 * i] = h * b.torque;
        rhs.data[3 * i + 1] = h * b.ax;
        rhs.data[3 * i + 2] = h * b.ay;
    }
    placeJacobians(a, joints, m, n);
    if (std::unique_ptr<MatN> s = matNSolveLinear(a, rhs)) {
        for (int32_t i = 0; i < n; ++i) {
            Physics2dBody& b = *bodies[i];
            // Position and angle advance with the velocities from before this correction, so these
            // three lines have to stay ahead of the velocity updates. When the system has no
            // solution the bodies neither move nor change speed here, and the position pass still
            // runs.
            b.x += b.vx * h;
            b.y += b.vy * h;
            b.angle += b.omega * h;
            b.omega += b.mass * s->data[3 * i];
            b.vx += b.mass * s->data[3 * i + 1];
            b.vy += b.mass * s->data[3 * i + 2];
        }
    }

    // Positions, with the Jacobians of the new angles.
    matNZero(a);
    // The body rows must be zero in this pass, so that only the anchor errors drive the
    // correction; left-over h * ax terms would shift the bodies.
    matNZero(rhs);
    for (int32_t i = 0; i < n; ++i) {
        physics2dStepAt(a, 3 * i, 3 * i) = ratio(1.0f, bodies[i]->momentum);
        physics2dStepAt(a, 3 * i + 1, 3 * i + 1) = 1.0f;
        physics2dStepAt(a, 3 * i + 2, 3 * i + 2) = 1.0f;
    }
    placeJacobians(a, joints, m, n);
    for (int32_t j = 0; j < m; ++j) {
        const Physics2dJoint& jt = joints[j];
        if (!solvable(jt)) continue;
        float pax, pay;
        physics2dLocalToWorld(*jt.bodyA, jt.localAX, jt.localAY, pax, pay);
        float ex, ey;
        if (jt.isFixed) {
            ex = jt.anchorX - pax;
            ey = jt.anchorY - pay;
        } else {
            float pbx, pby;
            physics2dLocalToWorld(*jt.bodyB, jt.localBX, jt.localBY, pbx, pby);
            // A plain spring closes only a small part of the gap: stiffness 2 with 10 iterations
            // gives 0.05 / 10 * 2 = 0.01 of it per substep. Other joints aim at the whole gap at
            // once.
            const float gain = jt.isSpring && !jt.isPivot ? (0.05f / float(iterations)) * jt.stiffness : 1.0f;
            ex = gain * (pbx - pax);
            ey = gain * (pby - pay);
        }
        rhs.data[3 * n + 2 * j] = ex;
        rhs.data[3 * n + 2 * j + 1] = ey;
    }
    if (std::unique_ptr<MatN> s = matNSolveLinear(a, rhs)) {
        for (int32_t i = 0; i < n; ++i) {
            Physics2dBody& b = *bodies[i];
            // These are position changes and are added without the mass factor of the first pass.
            // The velocities stay as that pass left them.
            b.angle += s->data[3 * i];
            b.x += s->data[3 * i + 1];
            b.y += s->data[3 * i + 2];
        }
    }

    // Bend limits. A fixed pin has no second body to bend against, so its limit does nothing.
    const float limitScale = 0.0017453294f;
    for (int32_t j = 0; j < m; ++j) {
        const Physics2dJoint& jt = joints[j];
        // A limit of zero, below zero or NaN means no limit.
        if (!(jt.limit > 0.0f) || jt.isFixed || !solvable(jt)) continue;
        float ux, uy, vx, vy;
        turnedAnchor(*jt.bodyA, jt.localAX, jt.localAY, ux, uy);
        turnedAnchor(*jt.bodyB, jt.localBX, jt.localBY, vx, vy);
        // B's anchor is reversed so that both vectors point the same way when the bodies are in
        // line through the joint: the dot product is then 1 and falls as the joint bends.
        vx = -vx;
        vy = -vy;
        const float lu = std::hypot(ux, uy);
        const float lv = std::hypot(vx, vy);
        if (lu == 0.0f || lv == 0.0f) continue;
        // Cosines fall as the angle grows, so less than the limit's cosine means bent too far. A
        // limit of 900 becomes 1.5708 radians with cosine near 0, so bends beyond a right angle
        // are braked. The bodies are not turned back; both lose half their spin.
        if (dot(ux / lu, uy / lu, vx / lv, vy / lv) < std::cos(jt.limit * limitScale)) {
            jt.bodyA->omega *= 0.5f;
            jt.bodyB->omega *= 0.5f;
        }
    }
}

void solveJoints(Physics2dWorld& world, float h, int32_t iterations) {
    // Built at the first class that has joints and reused for the rest. It holds all jointed
    // bodies, not just those of one class, and a later class starts from the state the earlier
    // ones left.
    std::vector<Physics2dBody*> bodies;
    for (int32_t c = 0; c < world.jointClassCount && c < PHYSICS2D_JOINT_CLASSES; ++c) {
        if (world.jointCounts[c] <= 0) continue;
        if (bodies.empty()) {
            for (int32_t i = 0; i < world.dynamicCount; ++i) {
                if (world.dynamicBodies[i]->jointed) bodies.push_back(world.dynamicBodies[i]);
            }
            if (bodies.empty()) return;
        }
        // placeJacobians turns this index into matrix positions, so both bodies of a solvable
        // joint have to be among the world's dynamic bodies; otherwise a stale index would be
        // used.
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->solverIndex = int32_t(i);
        solveJointClass(world, c, bodies, h, iterations);
    }
}

// Has to run after solveJoints, which still reads the old ax, ay and torque, and before
// pullSprings and resolveContacts, which add to the new ones. The displacement is measured again
// because the joint solve has moved the jointed bodies since.
void applyForces(Physics2dWorld& world, float dt) {
    for (int32_t i = 0; i < world.dynamicCount; ++i) {
        Physics2dBody& b = *world.dynamicBodies[i];
        b.torque = 0.0f;
        b.ax = b.fx / dt;
        b.ay = b.fy / dt - world.gravity;
        b.dx = b.x - b.prevX;
        b.dy = b.y - b.prevY;
        b.fx = b.fy = 0.0f;
    }
}

// Pulls along the line between the centres, not the anchors. With A at (3, 4), B at (0, 0),
// restLength 3 and stiffness 10, the stretch is 2 and the pull 20: A's acceleration changes by
// (-12, -16) and B's by (12, 16). A spring shorter than its rest length has a negative stretch and
// pushes.
void pullSprings(Physics2dWorld& world) {
    for (int32_t c = 0; c < world.jointClassCount && c < PHYSICS2D_JOINT_CLASSES; ++c) {
        for (int32_t j = 0; j < world.jointCounts[c]; ++j) {
            Physics2dJoint& jt = world.joints[c][j];
            if (!jt.isSpring || !jt.bodyA || !jt.bodyB) continue;
            const float ox = jt.bodyA->x - jt.bodyB->x;
            const float oy = jt.bodyA->y - jt.bodyB->y;
            const float d = std::hypot(ox, oy);
            jt.stretch = d - jt.restLength;
            // Coinciding centres give no direction to pull in; the stretch is recorded all the
            // same.
            if (d == 0.0f) continue;
            const float pull = jt.stiffness * jt.stretch;
            jt.bodyA->ax -= pull * ox / d;
            jt.bodyA->ay -= pull * oy / d;
            jt.bodyB->ax += pull * ox / d;
            jt.bodyB->ay += pull * oy / d;
        }
    }
}

// The pairs that can touch. Two bodies touch only when the distance of their centres is below the
// sum of their radii, so only bodies whose boxes (centre +- radius) overlap need the exact test. The
// boxes go into a uniform grid; a query answers the bodies sharing a cell with the queried box, in
// ascending index order, so contacts are met in the order of the all-pairs loop and the step's result
// does not change.
class BroadGrid {
public:
    // `pad` grows every stored box: how far a body may move between the build and a query.
    void build(Physics2dBody* const* bodies, int32_t count) {
        // Only indices and the count are kept, so the grid describes the bodies as they are now. A
        // later move has to be covered by the pad of a query.
        count_ = count;
        entries_.clear();
        everywhere_.clear();
        // New stamps are 0, a value no running query uses, so a fresh entry never looks visited.
        if (stamps_.size() < size_t(count)) stamps_.resize(size_t(count), 0);
        double sum = 0.0;
        int32_t finite = 0;
        for (int32_t i = 0; i < count; ++i) {
            const float r = bodies[i]->radius;
            if (std::isfinite(r) && r > 0.0f) {
                sum += 2.0 * r;
                ++finite;
            }
        }
        // The mean diameter of the bodies with a usable radius: radii 1 and 3 give (2 + 6) / 2 =
        // 4. A body of typical size then covers few cells.
        cell_ = finite > 0 ? sum / finite : 1.0;
        if (!(cell_ > 1e-6)) cell_ = 1e-6;
        for (int32_t i = 0; i < count; ++i) {
            const Physics2dBody& b = *bodies[i];
            CellRange range;
            // Bodies whose box cannot be indexed or covers more than 64 cells go on a list that
            // each gridded query returns in full. With cells of 4, a radius of 20 spans at least
            // 11 x 11 = 121 cells and lands there.
            if (!cellsOf(b.x, b.y, b.radius, 0.0f, range) || range.count() > MAX_CELLS_A_BODY) {
                everywhere_.push_back(i);
                continue;
            }
            for (int64_t cx = range.x0; cx <= range.x1; ++cx)
                for (int64_t cy = range.y0; cy <= range.y1; ++cy) entries_.emplace_back(key(cx, cy), i);
        }
        // Sorting by key, then index, puts the entries of a cell side by side, which the binary
        // search in query needs.
        std::sort(entries_.begin(), entries_.end());
    }

    // The bodies that can touch a body physics2dStepAt (x, y) of radius r, when the stored ones moved physics2dStepAt most `pad`.
    void query(float x, float y, float r, float pad, std::vector<int32_t>& out) {
        out.clear();
        CellRange range;
        // Falls back to all bodies, already in index order. An infinite pad ends up here too,
        // which separate relies on after a move that is not finite.
        if (!cellsOf(x, y, r, pad, range) || range.count() > MAX_CELLS_A_QUERY) {
            for (int32_t i = 0; i < count_; ++i) out.push_back(i);
            return;
        }
        // A new stamp per query makes all earlier marks void without clearing them. When the
        // counter wraps to 0 the marks are wiped, as old ones could equal a new stamp.
        if (++stamp_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            stamp_ = 1;
        }
        auto take = [&](int32_t i) {
            // A body is stored once for each cell it covers and would otherwise be reported
            // several times.
            if (stamps_[size_t(i)] == stamp_) return;
            stamps_[size_t(i)] = stamp_;
            out.push_back(i);
        };
        for (int64_t cx = range.x0; cx <= range.x1; ++cx)
            for (int64_t cy = range.y0; cy <= range.y1; ++cy) {
                const int64_t k = key(cx, cy);
                // Indices start at 0, so the pair (k, -1) sorts just before the first entry of
                // cell k.
                auto it = std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(k, int32_t(-1)));
                for (; it != entries_.end() && it->first == k; ++it) take(it->second);
            }
        for (int32_t i : everywhere_) take(i);
        std::sort(out.begin(), out.end());
    }

private:
    static constexpr int64_t MAX_CELLS_A_BODY = 64;
    static constexpr int64_t MAX_CELLS_A_QUERY = 1024;
    static constexpr double MAX_CELL_INDEX = 1e9;

    struct CellRange {
        int64_t x0, x1, y0, y1;
        int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };

    // Distinct for each cell because indices stay within 1e9, below half of 2^32, and the product
    // still fits 64 bits. Cell (1, -1) gives 4294967295, far above the largest key of column 0.
    // Raising MAX_CELL_INDEX has to respect both bounds.
    static int64_t key(int64_t cx, int64_t cy) { return cx * (int64_t(1) << 32) + cy; }

    // Cells of the box centre +- (r + pad), widened a little against rounding in the exact test; false
    // for a box that is not finite or lies too far out to index.
    bool cellsOf(float x, float y, float r, float pad, CellRange& range) const {
        // A negative radius counts as 0. A NaN one comes through std::max in this argument order
        // and is rejected by the finite test below.
        const double reach = double(std::max(r, 0.0f)) + double(pad);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(reach)) return false;
        const double margin = reach * 1e-4 + (std::fabs(double(x)) + std::fabs(double(y))) * 1e-6 + 1e-6;
        const double lo[2] = {(x - reach - margin) / cell_, (y - reach - margin) / cell_};
        const double hi[2] = {(x + reach + margin) / cell_, (y + reach + margin) / cell_};
        // Checked while still in double, since converting a value that does not fit int64_t is
        // undefined.
        for (int a = 0; a < 2; ++a)
            if (std::fabs(lo[a]) > MAX_CELL_INDEX || std::fabs(hi[a]) > MAX_CELL_INDEX) return false;
        // With cells of 4, a body at x = 5 with radius 1 reaches from just under 4 to just over 6
        // and so covers cells 0 and 1.
        range = {int64_t(std::floor(lo[0])), int64_t(std::floor(hi[0])), int64_t(std::floor(lo[1])),
                 int64_t(std::floor(hi[1]))};
        return true;
    }

    double cell_ = 1.0;
    int32_t count_ = 0;
    std::vector<std::pair<int64_t, int32_t>> entries_;
    std::vector<int32_t> everywhere_;
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
};

// The grids of one pass over the dynamic bodies: none in a small world, where testing every pair is
// cheaper than building them.
struct PairFinder {
    // The grids show the bodies at construction, so each pass makes its own finder:
    // clampDisplacements moves bodies between the two passes.
    explicit PairFinder(const Physics2dWorld& world)
        : gridded(world.staticCount + world.dynamicCount >= physics2dGridMinBodies) {
        if (!gridded) return;
        statics.build(world.staticBodies, world.staticCount);
        dynamics.build(world.dynamicBodies, world.dynamicCount);
    }

    // Calls f(index) for every static body that can touch g, in index order.
    template <class F>
    void eachStatic(const Physics2dWorld& world, const Physics2dBody& g, F&& f) {
        // All indices are handed out here, even those out of reach, so f has to leave the exact
        // test to physics2dCollideBodies.
        if (!gridded) {
            for (int32_t s = 0; s < world.staticCount; ++s) f(s);
            return;
        }
        // Both walks share found, so f must not start another walk on the same finder: the query
        // would clear the list being read.
        statics.query(g.x, g.y, g.radius, 0.0f, found);
        for (int32_t s : found) f(s);
    }

    // The same for the dynamic bodies, which moved physics2dStepAt most `moved` since the build.
    template <class F>
    void eachDynamic(const Physics2dWorld& world, const Physics2dBody& g, float moved, F&& f) {
        if (!gridded) {
            for (int32_t o = 0; o < world.dynamicCount; ++o) f(o);
            return;
        }
        dynamics.query(g.x, g.y, g.radius, moved, found);
        for (int32_t o : found) f(o);
    }

    bool gridded;
    BroadGrid statics, dynamics;
    std::vector<int32_t> found;
};

// The flag is read from the other body only. When just one of two bodies in a group has it, that
// one still answers the contact while the other ignores it.
bool skipsPair(const Physics2dBody& g, const Physics2dBody& o) {
    return o.noCollideInGroup && o.group == g.group;
}

// Contact k answered by G alone; the other body may only be woken.
void physics2dStepRespond(Physics2dWorld& world, Physics2dBody& g, int32_t k, int32_t staticContacts, float h) {
    const float tau = world.contactTolerance;
    const float nx = world.contactNormalX[k];
    const float ny = world.contactNormalY[k];
    const float rx = world.contactX[k] - g.x;
    const float ry = world.contactY[k] - g.y;
    const float dn = dot(g.dx, g.dy, nx, ny);
    float vcx, vcy;
    contactVelocity(g, rx, ry, vcx, vcy);
    const float wake = 4.0f * world.velocityPrecision;
    const int32_t id = world.contactBody[k];

    const Physics2dBody* other = nullptr;
    bool movingOther = false;
    float rox = 0.0f, roy = 0.0f;
    float bounce;
    int32_t share;
    if (id >= 0) {
        if (id >= world.staticCount) return;
        other = world.staticBodies[id];
        bounce = other->restitution + 1.0f + g.elasticity;
        share = staticContacts;
    } else {
        // Undoes the identity of a dynamic body: -1 is index 0, -3 is index 2.
        const int32_t index = -id - 1;
        if (index >= world.dynamicCount) return;
        Physics2dBody& o = *world.dynamicBodies[index];
        other = &o;
        bounce = o.elasticity + g.elasticity + o.restitution + 1.0f;
        share = world.contactCount - staticContacts;
        // A slow or resting body is treated as immovable, so its velocity is not subtracted. A
        // hard enough hit wakes it for a contact pass of its own: in this same pass if its index
        // is still to come, otherwise in a later one.
        if (std::hypot(o.vx, o.vy) < wake || o.resting) {
            const float vn = dot(vcx, vcy, nx, ny);
            if (vn < -tau && std::hypot(g.vx, g.vy) > wake) {
                o.resting = 0;
                o.restCountdown = 1;
            }
        } else {
            movingOther = true;
            o.resting = 0;
            o.restCountdown = 1;
            rox = world.contactX[k] - o.x;
            roy = world.contactY[k] - o.y;
            float ovx, ovy;
            contactVelocity(o, rox, roy, ovx, ovy);
            vcx -= ovx;
            vcy -= ovy;
        }
    }
    const float vn = dot(vcx, vcy, nx, ny);
    // An approach slower than the tolerance against a moving body wipes the accelerations gathered
    // so far, including gravity, springs and earlier contacts.
    if (movingOther && vn > -tau && vn < 0.0f) {
        g.ax = g.ay = g.torque = 0.0f;
        return;
    }
    if (!(vn < -tau)) return;

    // Takes out the part of the move that goes into the surface: (0.3, -0.2) against the normal
    // (0, 1) becomes (0.3, 0). clampDisplacements later compares this trimmed move with the full
    // one.
    if (dn < 0.0f) {
        g.dx -= dn * nx;
        g.dy -= dn * ny;
    }
    float tx = vcx - vn * nx;
    float ty = vcy - vn * ny;
    const float tl = std::hypot(tx, ty);
    // Slip faster than 1 is cut to length 1, while slower slip stays as it is, so friction fades
    // out as the sliding stops.
    if (tl > 1.0f) {
        tx /= tl;
        ty /= tl;
    }
    // Friction tilts the push against the slip: normal (0, 1), slip (1, 0) and friction 0.5 give
    // (-0.5, 1), about (-0.447, 0.894) at unit length.
    float dirx = nx - other->friction * tx;
    float diry = ny - other->friction * ty;
    const float dl = std::hypot(dirx, diry);
    if (dl == 0.0f) return;
    dirx /= dl;
    diry /= dl;
    const float kg = (rx * ny - ry * nx) * g.turnResponse;
    float den = g.contactGain * dot(dirx, diry, nx, ny) + kg * rx * ny - kg * ry * nx;
    if (movingOther) {
        const float ko = (rox * ny - roy * nx) * other->turnResponse;
        den += ko * rox * diry - ko * roy * dirx + other->contactGain * dot(dirx, diry, nx, ny);
    }
    // The push is shared among the contacts of the same sort, static or dynamic, and divided by h
    // because the next integration multiplies ax by h again. With den 2, bounce 1.5, vn -4, two
    // contacts and h 0.01, j is 3 / 0.02 = 150, a velocity change of 1.5 from this contact.
    const float steps = float(share) * h;
    if (den == 0.0f || steps == 0.0f) return;
    const float j = -1.0f / den * bounce * vn / steps;
    if (!std::isfinite(j)) return;
    g.ax += j * dirx;
    g.ay += j * diry;
    // The minus sign fits angles that grow clockwise: an upward push to the right of the centre
    // turns the body the other way.
    g.torque -= rx * j * diry - ry * j * dirx;
}

bool resolveContacts(Physics2dWorld& world, float h) {
    // Positions do not change in this pass: the grid holds for all of it.
    PairFinder pairs(world);
    for (int32_t i = 0; i < world.dynamicCount; ++i) {
        if (scriptWorkMustStop()) return false;
        Physics2dBody& g = *world.dynamicBodies[i];
        // Cleared before the resting test, so clampDisplacements does not act on a flag from an
        // earlier substep.
        g.hadContact = 0;
        if (g.resting) continue;
        world.contactCount = 0;
        pairs.eachStatic(world, g, [&](int32_t s) {
            // Stays set for the rest of the step; physics2dProcess clears it once at the start, so
            // a touch in one substep is enough.
            if (physics2dCollideBodies(world, g, *world.staticBodies[s])) g.hitGround = 1;
        });
        // Static contacts come first in the arrays, and this count is the border
        // physics2dStepRespond uses to share out the push.
        const int32_t staticContacts = world.contactCount;
        pairs.eachDynamic(world, g, 0.0f, [&](int32_t o) {
            const Physics2dBody& other = *world.dynamicBodies[o];
            if (o == i || skipsPair(g, other)) return;
            if (physics2dCollideBodies(world, g, other)) g.hitObject = 1;
        });
        if (world.contactCount == 0) continue;
        g.hadContact = 1;
        for (int32_t k = 0; k < world.contactCount; ++k) physics2dStepRespond(world, g, k, staticContacts, h);
    }
    return true;
}

// Scales a touching body's move by how much of it the contacts left. A move of (0.3, -0.4) trimmed
// to (0.3, 0) gives frac 0.3 / 0.5 = 0.6, so the body ends 0.18 along x from its previous place
// and keeps 0.6 of its turn.
void clampDisplacements(Physics2dWorld& world) {
    for (int32_t i = 0; i < world.dynamicCount; ++i) {
        Physics2dBody& b = *world.dynamicBodies[i];
        if (!b.hadContact) continue;
        const float moved = std::hypot(b.x - b.prevX, b.y - b.prevY);
        float frac = moved < world.contactTolerance ? 0.0f : std::hypot(b.dx, b.dy) / moved;
        frac = std::min(frac, 1.0f);
        // With almost nothing left the body goes back to its previous pose and stops. Its
        // accelerations stay, so the push from the contacts still acts in the next substep.
        if (frac < 0.09f) {
            b.vx = b.vy = b.omega = 0.0f;
            frac = 0.0f;
        }
        b.x = b.prevX + frac * b.dx;
        b.y = b.prevY + frac * b.dy;
        b.angle = b.prevAngle + frac * (b.angle - b.prevAngle);
    }
}

bool separate(Physics2dWorld& world) {
    // Each body moves physics2dStepAt most once in this pass, after its own tests: a body met later is physics2dStepAt most
    // the largest move so far from where the grid holds it.
    PairFinder pairs(world);
    float largestMove = 0.0f;
    for (int32_t i = 0; i < world.dynamicCount; ++i) {
        if (scriptWorkMustStop()) return false;
        Physics2dBody& g = *world.dynamicBodies[i];
        world.contactCount = 0;
        pairs.eachStatic(world, g, [&](int32_t s) { physics2dCollideBodies(world, g, *world.staticBodies[s]); });
        pairs.eachDynamic(world, g, largestMove, [&](int32_t o) {
            const Physics2dBody& other = *world.dynamicBodies[o];
            if (o != i && !skipsPair(g, other)) physics2dCollideBodies(world, g, other);
        });
        if (world.contactCount == 0) continue;
        float depth = 0.0f, sx = 0.0f, sy = 0.0f;
        for (int32_t k = 0; k < world.contactCount; ++k) {
            depth += world.contactDepth[k];
            sx += world.contactNormalX[k];
            sy += world.contactNormalY[k];
        }
        const float len = std::hypot(sx, sy);
        if (!(depth > world.contactTolerance) || len == 0.0f) continue;
        // Depths 2 and 4 average 3 and move the body by 0.00075 along the summed normals. Contacts
        // of a circle with an outline have depth 0, yet they count in the average and in the
        // direction.
        const float move = depth / float(world.contactCount) * 0.00025f;
        g.x += move * sx / len;
        g.y += move * sy / len;
        // The factor leaves room for rounding in the added coordinates. An infinite value makes
        // each later grid query return all dynamic bodies.
        if (std::isfinite(move)) largestMove = std::max(largestMove, std::fabs(move) * 1.001f);
        else largestMove = INFINITY;
    }
    return true;
}

}  // namespace

// Derives the world outline, contactGain and turnResponse from the pose, mass and box; the contact
// code reads these, so it must run before a body is tested. With a quarter turn and the centre at
// (5, 5), the local point (2, 0) lands on (5, 3).
void physics2dUpdateBodyShape(Physics2dBody& body) {
    const float s = std::sin(body.angle);
    const float c = std::cos(body.angle);
    for (auto* node = body.outline.first; node; node = node->next) {
        Physics2dSegment& seg = node->value;
        seg.wx1 = body.x + seg.x1 * c + seg.y1 * s;
        seg.wy1 = body.y - seg.x1 * s + seg.y1 * c;
        seg.wx2 = body.x + seg.x2 * c + seg.y2 * s;
        seg.wy2 = body.y - seg.x2 * s + seg.y2 * c;
    }
    const float r = body.radius;
    const float m = body.mass;
    float f, g;
    if (body.kind == PHYSICS2D_BALL) {
        f = g = ratio(0.39f, r * r * (0.4f * m));
    } else {
        float h = body.maxY - body.minY;
        float l = body.maxX - body.minX;
        // Scales the box so that its shorter side is 1: height 4 and width 2 become 2 and 1, which
        // makes f a quarter of g. The angle then blends the two; for a ball they are equal, so its
        // angle has no effect.
        if (h >= l) {
            h = ratio(h, l);
            l = 1.0f;
        } else {
            l = ratio(l, h);
            h = 1.0f;
        }
        f = ratio(1.2f, h * h * r * m * r);
        g = ratio(1.2f, l * l * r * m * r);
    }
    // A zero mass makes both gains 0. Unless a moving partner adds to it, the divisor in
    // physics2dStepRespond is then 0 and the body gets no push.
    body.contactGain = ratio(r * 1.5f, m);
    body.turnResponse = s * s * f + c * c * g;
}

void physics2dUpdateShapes(Physics2dWorld& world) {
    for (int32_t i = 0; i < world.staticCount; ++i) physics2dUpdateBodyShape(*world.staticBodies[i]);
    for (int32_t i = 0; i < world.dynamicCount; ++i) physics2dUpdateBodyShape(*world.dynamicBodies[i]);
}

// The sign -1 makes the normal run from the rim towards the ball's centre, because the ball is the
// body that will respond.
bool physics2dCollideBallPolygon(Physics2dWorld& world, const Physics2dBody& ball, const Physics2dBody& polygon) {
    return circleAgainstOutline(world, ball.x, ball.y, ball.radius, polygon, -1.0f, polygon.identity);
}

// Here the polygon responds, so the normal points out of the ball.
bool physics2dCollidePolygonBall(Physics2dWorld& world, const Physics2dBody& polygon, const Physics2dBody& ball) {
    return circleAgainstOutline(world, ball.x, ball.y, ball.radius, polygon, 1.0f, ball.identity);
}

bool physics2dCollideBodies(Physics2dWorld& world, const Physics2dBody& body, const Physics2dBody& other) {
    const float reach = body.radius + other.radius;
    const float d = std::hypot(other.x - body.x, other.y - body.y);
    // Written so that a NaN distance counts as no contact. Radii that just touch do not count
    // either.
    if (!(d < reach)) return false;
    const bool ballA = body.kind == PHYSICS2D_BALL;
    const bool ballB = other.kind == PHYSICS2D_BALL;
    if (ballA && ballB) {
        if (d == 0.0f) return false;  // no direction to push along
        const float ux = (other.x - body.x) / d;
        const float uy = (other.y - body.y) / d;
        // Radii 2 and 3 with centres at (0, 0) and (4, 0): the contact is at (2, 0), the normal
        // (-1, 0) pushes the first ball back, and the depth is 5 - 4 = 1.
        return addContact(world, body.x + body.radius * ux, body.y + body.radius * uy, -ux, -uy, other.identity,
                          reach - d);
    }
    if (ballA) return physics2dCollideBallPolygon(world, body, other);
    if (ballB) return physics2dCollidePolygonBall(world, body, other);
    bool added = false;
    // Contacts come only from crossing edges, so a polygon wholly inside another one touches
    // nothing.
    for (auto* sa = body.outline.first; sa; sa = sa->next) {
        for (auto* sb = other.outline.first; sb; sb = sb->next) {
            Physics2dCrossing c;
            if (physics2dSegmentsCross(sa->value, sb->value, c)) {
                added = addContact(world, c.x, c.y, c.normalX, c.normalY, other.identity, c.depth) || added;
            }
        }
    }
    return added;
}

// Each segment must reach across the other's line, so parallel ones never cross. For s from (0,
// -1) to (0, 3) and t from (-2, 0) to (2, 0), the fraction is 0.25, the point (0, 0), the normal
// (0, 1) and the depth 3, the farther end of s. Running t the other way flips the normal, so the
// order of an outline's points matters.
bool physics2dSegmentsCross(const Physics2dSegment& s, const Physics2dSegment& t, Physics2dCrossing& out) {
    LineCrossing acrossS, acrossT;
    if (!crossesLine(s, t.wx1, t.wy1, t.wx2, t.wy2, acrossS)) return false;
    if (!crossesLine(t, s.wx1, s.wy1, s.wx2, s.wy2, acrossT)) return false;
    const float w = acrossT.fraction;
    out.x = s.wx1 + w * (s.wx2 - s.wx1);
    out.y = s.wy1 + w * (s.wy2 - s.wy1);
    out.normalX = acrossT.normalX;
    out.normalY = acrossT.normalY;
    out.depth = std::max(std::fabs(acrossT.distance1), std::fabs(acrossT.distance2));
    return true;
}

// One block for body A alone when the joint is fixed or has no second body, otherwise 2 x 6 with A
// on the left and B on the right. The opposite signs make the joint rows measure A's movement
// relative to B, matching the error from A's anchor to B's in solveJointClass. bodyA must not be
// null.
std::unique_ptr<MatN> physics2dJointJacobian(const Physics2dJoint& joint) {
    auto jac = std::make_unique<MatN>();
    float ax, ay;
    turnedAnchor(*joint.bodyA, joint.localAX, joint.localAY, ax, ay);
    if (joint.isFixed || !joint.bodyB) {
        matNSetJacobian2D(*jac, ax, ay, 1.0f);
        return jac;
    }
    float bx, by;
    turnedAnchor(*joint.bodyB, joint.localBX, joint.localBY, bx, by);
    MatN left, right;
    if (joint.isPivot) {
        matNSetJacobian2DOrigin(left, 1.0f);
        matNSetJacobian2DOrigin(right, -1.0f);
    } else if (joint.isSpring) {
        matNSetJacobian2DScaled(left, ax, ay, 1.0f, 0.02f);
        matNSetJacobian2DScaled(right, bx, by, -1.0f, 0.02f);
    } else {
        matNSetJacobian2D(left, ax, ay, 1.0f);
        matNSetJacobian2D(right, bx, by, -1.0f);
    }
    matNResize(*jac, 2, 6);
    matNSetBlock(*jac, 0, 0, left);
    matNSetBlock(*jac, 0, 3, right);
    return jac;
}

// Returns false when the script has to stop. The world then stays as the interrupted substep left
// it; nothing is rolled back.
bool physics2dProcess(Physics2dWorld& world, float dt) {
    for (int32_t i = 0; i < world.dynamicCount; ++i) {
        world.dynamicBodies[i]->hitGround = 0;
        world.dynamicBodies[i]->hitObject = 0;
    }
    // Nothing moves for such input, a NaN dt included, but the hit flags above are already
    // cleared.
    if (world.iterations <= 0 || !(dt > 0.0f) || !std::isfinite(dt)) return true;
    const int32_t iterations = std::min(world.iterations, PHYSICS2D_MAX_ITERATIONS);
    // Divided by the capped count, so the substeps still add up to dt: 0.02 over 4 iterations
    // gives 0.005 each.
    const float h = dt / float(iterations);
    for (int32_t k = 0; k < iterations; ++k) {
        physics2dUpdateShapes(world);
        integrateFreeBodies(world, h, dt);
        solveJoints(world, h, iterations);
        applyForces(world, dt);
        pullSprings(world);
        if (scriptWorkMustStop() || !resolveContacts(world, h)) return false;
        clampDisplacements(world);
        if (!separate(world)) return false;
    }
    return true;
}
