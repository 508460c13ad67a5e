#pragma once

// A planar world of its own for each test (the record is too large for the stack).

#include <memory>

#include "physics/physics2d/physics2d_world.h"

struct TestWorld {
    std::unique_ptr<Physics2dWorld> world = std::make_unique<Physics2dWorld>();
    TestWorld() { physics2dWorldInit(*world); }
    ~TestWorld() { physics2dWorldDestroy(*world); }
    Physics2dWorld& operator*() { return *world; }
    Physics2dWorld* operator->() { return world.get(); }
};

// A ball of radius r at (x, y).
inline Physics2dBody* ballAt(Physics2dWorld& w, float r, float x, float y) {
    Physics2dBody* b = physics2dAddDynamicBall(w, r);
    b->x = x;
    b->y = y;
    return b;
}

// A rectangle outline wound clockwise (y up), so each edge's left normal points outwards.
inline void addBox(Physics2dBody& b, float x0, float y0, float x1, float y1) {
    physics2dAddSegment(b, x0, y0, x0, y1);
    physics2dAddSegment(b, x0, y1, x1, y1);
    physics2dAddSegment(b, x1, y1, x1, y0);
    physics2dAddSegment(b, x1, y0, x0, y0);
}
