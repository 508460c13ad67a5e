#pragma once

// A collision-tree node's box placed in the world by its body's pose, half sizes enlarged by the
// collision envelope.

#include "mesh/physics_body.h"
#include "physics/collision/obb_tree.h"
#include "physics/collision/physics_box_pose.h"
#include "physics/physics_math.h"

inline Vec3 ObbWorldBox::point(float s0, float s1, float s2) const
{
    return centre + (s0 * half[0]) * axis[0] + (s1 * half[1]) * axis[1] + (s2 * half[2]) * axis[2];
}

inline ObbWorldBox obbWorldBox(const PhysicsBody* body, const ObbTreeNode* node, float envelope)
{
    ObbWorldBox box;
    box.centre = transformPoint(node->centre, body->worldMatrix);
    for (int i = 0; i < 3; ++i)
        box.axis[i] = transformDirection(node->axis[i], body->rotationMatrix);
    box.half[0] = node->halfExtent.x + envelope;
    box.half[1] = node->halfExtent.y + envelope;
    box.half[2] = node->halfExtent.z + envelope;
    return box;
}
