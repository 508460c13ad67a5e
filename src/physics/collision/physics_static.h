#pragma once

// Static meshes of a world: the slot's collision object (face tree, world pose), the body and
// particle tests against its one-sided faces, and the slot work of the step.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshFace;
struct MeshObject;
struct ObbTreeNode;
struct PhysicsWorld;

// The next slot made from the mesh (world coordinates, face tree of `depth`, every face tagged
// slot << 14, both poses from the mesh); -1 for a null mesh or a full table. The mesh belongs to the
// world while listed: its tags and face boxes are rewritten.
int32_t physicsAddStaticMesh(PhysicsWorld* world, MeshObject* mesh, float response, float friction, int32_t depth);
// Frees every used slot's collision object; staticMeshCount 0.
void physicsFreeStaticMeshes(PhysicsWorld* world);

int32_t physicsCollideBodyStatic(PhysicsWorld* world, int32_t bodyIndex, int32_t slot, int32_t mode, int32_t worker);
int32_t physicsSphereOverlapsStaticBounds(const PhysicsWorld* world, Vec3 centre, float radius, int32_t slot);
int32_t physicsCollideSphereFace(PhysicsWorld* world, const MeshObject* mesh, Vec3 centre, float radius,
                                 const MeshFace& face, int32_t mode, int32_t worker);
int32_t physicsCollideObbTreeFace(PhysicsWorld* world, int32_t bodyIndex, const ObbTreeNode* node,
                                  const MeshObject* mesh, const MeshFace& face, int32_t mode, int32_t worker);
// 1 when the node's box (envelope included) touches or crosses the face plane.
int32_t physicsObbStraddlesFacePlane(const PhysicsWorld* world, int32_t bodyIndex, const ObbTreeNode* node,
                                     const MeshObject* mesh, const MeshFace& face);
// The edge between two vertices of edgeMesh crossing the face's plane inside the face (no tolerance);
// the contact names kind and index.
int32_t physicsCollideEdgeFace(PhysicsWorld* world, const MeshObject* edgeMesh, int32_t vertexA, int32_t vertexB,
                               const MeshObject* faceMesh, const MeshFace& face, int32_t kind, int32_t index,
                               int32_t mode, int32_t worker);
// A particle's move from s to e against one face it starts strictly in front of: the crossing inside
// the face, or else the foot of s when s lies within 0.05 over the face's interior. Contacts have
// depth 0 and name kind and index.
int32_t physicsSegmentCollideFace(PhysicsWorld* world, Vec3 s, Vec3 e, const MeshObject* mesh, const MeshFace& face,
                                  int32_t kind, int32_t index, int32_t mode, int32_t worker);
int32_t physicsSweepSphereFace(PhysicsWorld* world, int32_t bodyIndex, const MeshObject* mesh, const MeshFace& face,
                               int32_t mode, int32_t worker);

// Step work: preparation 4 and 7, sub-step 2 (t = (n + 1) / sub-steps, angles the short way), end 2.
void physicsStaticStepStart(PhysicsWorld* world);
void physicsMoveStaticMeshes(PhysicsWorld* world, int32_t subStep);
void physicsStaticStepEnd(PhysicsWorld* world);
// Top of every static mesh plus 20; 20 with none.
float physicsStaticTopLevel(const PhysicsWorld* world);
