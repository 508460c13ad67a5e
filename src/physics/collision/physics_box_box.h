#pragma once

// Oriented boxes of collision-tree nodes against each other. Contacts have depth 0, name the pair's
// second body and point toward the first.

#include <cstdint>

#include "physics/collision/physics_box_pose.h"

struct ObbTreeNode;
struct PhysicsBody;
struct PhysicsWorld;

void physicsPoseBox(PhysicsBoxPose& pose, const PhysicsBody* body, const ObbTreeNode* node, float envelope);

// 1 when an edge or face diagonal of either box crosses a face of the other inside that face (a box
// wholly inside the other therefore gives 0).
int32_t physicsCollideObbObb(PhysicsWorld* world, int32_t first, int32_t second, const ObbTreeNode* firstNode,
                             const ObbTreeNode* secondNode, int32_t mode, int32_t thread);
// The same test in mode 1 of two boxes posed by physicsPoseBox (with the envelope of the running
// pass), with the count of the contacts on the second box's faces (appended first; the rest lie on the
// first box's faces). From the other body's side the test gives the same contacts with the two groups
// swapped and the normals negated.
int32_t physicsCollideBoxPoses(PhysicsWorld* world, int32_t second, const PhysicsBoxPose& a, const PhysicsBoxPose& b,
                               int32_t thread, int32_t& firstCount);
// Descends the two trees, splitting by depth parity.
int32_t physicsCollideTreeTree(PhysicsWorld* world, int32_t first, int32_t second, const ObbTreeNode* firstNode,
                               const ObbTreeNode* secondNode, int32_t mode, int32_t thread, uint8_t depth);
