#pragma once

// Oriented boxes of collision-tree nodes against each other. Contacts have depth 0, name the pair's
// second body and point toward the first.

#include <cstdint>

struct ObbTreeNode;
struct PhysicsWorld;

// 1 when an edge or face diagonal of either box crosses a face of the other inside that face (a box
// wholly inside the other therefore gives 0).
int32_t physicsCollideObbObb(PhysicsWorld* world, int32_t first, int32_t second, const ObbTreeNode* firstNode,
                             const ObbTreeNode* secondNode, int32_t mode, int32_t thread);
// Descends the two trees, splitting by depth parity.
int32_t physicsCollideTreeTree(PhysicsWorld* world, int32_t first, int32_t second, const ObbTreeNode* firstNode,
                               const ObbTreeNode* secondNode, int32_t mode, int32_t thread, uint8_t depth);
