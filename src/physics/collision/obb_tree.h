#pragma once

// Oriented boxes around a mesh's faces, by principal axes of the face corners. The record is laid out
// as a tree (inner nodes hold two children) so that collision code can descend one, but every build
// makes a single leaf: one box per face set, in the mesh's local frame.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct MeshObject;
struct PhysicsBody;

inline constexpr uint8_t OBB_KIND_INNER = 1;
inline constexpr uint8_t OBB_KIND_LEAF = 2;

struct ObbTreeNode {
    uint8_t kind;            // OBB_KIND_LEAF, or OBB_KIND_INNER with children child[1] and child[2]
    Vec3 centre;             // box centre in the mesh's local frame
    Vec3 axis[3];            // unit axes
    Vec3 halfExtent;         // half size along each axis
    Vec3 negHalfExtent;      // the half sizes negated
    ObbTreeNode* child[3];   // child[0] always null; all null in a leaf
    int32_t leafCount;       // leaves of the tree, written at the root of a tag-0 build
};

// The box of the faces whose tag equals `tag` (a new leaf the caller owns). counters[1] counts the
// leaves made (reset first when tag is 0); counters[0] is untouched; budget is ignored (no build
// splits). Every vertex mark becomes 0, then 1 on the corners of the tagged faces. Without tagged
// faces: centre 0, identity axes, zero half extents.
ObbTreeNode* physicsBuildObbTree(int32_t* counters, MeshObject* mesh, int32_t tag, int32_t budget);

// Rows 0-2 of out are the eigenvectors of a's symmetric upper 3x3 (a is not changed); returns &out.
Mat4* physicsJacobiEigenvectors(Mat4* out, const Mat4& a);

// Frees the node and every child below it; null does nothing.
void physicsFreeObbTree(ObbTreeNode* node);

// Fills the mesh library's oriented-box hooks (body release, planar bounds mapping).
void physicsRegisterMeshHooks();
