#pragma once

// A collision-tree node's box placed in the world, and the box-against-box test's pose of it: data
// only, for the world record (obb_world_box.h and physics_box_box.h make them).

#include "foundation/maths/vec.h"

struct ObbWorldBox {
    Vec3 centre;
    Vec3 axis[3]; // the node's axes turned by the body's rotation
    float half[3];

    Vec3 point(float s0, float s1, float s2) const; // in obb_world_box.h
};

// A box placed in the world, with its corners, face normals and the radius of the sphere around it.
struct PhysicsBoxPose {
    ObbWorldBox box;
    Vec3 corners[8];
    Vec3 normals[6];
    float sphere;
    Vec3 reach; // half sizes of the box around it along the world axes
};
