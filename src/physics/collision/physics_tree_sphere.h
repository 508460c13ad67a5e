#pragma once

// A collision tree's boxes against a sphere body, in both orders. Contacts name the pair's second
// body and point toward the first.

#include <cstdint>

struct ObbTreeNode;
struct PhysicsWorld;

// The node's box (of the first body) against the sphere (the second body).
int32_t physicsCollideObbNodeSphere(PhysicsWorld* world, int32_t treeBody, int32_t sphere, const ObbTreeNode* node,
                                    int32_t mode, int32_t thread);
// Tree body first: descends the tree from node.
int32_t physicsCollideTreeSphere(PhysicsWorld* world, int32_t treeBody, int32_t sphere, const ObbTreeNode* node,
                                 int32_t mode, int32_t thread);
// Sphere first: descends the second body's tree; leaves run the node test with the roles swapped.
int32_t physicsCollideSphereTree(PhysicsWorld* world, int32_t sphere, int32_t treeBody, const ObbTreeNode* node,
                                 int32_t mode, int32_t thread);
