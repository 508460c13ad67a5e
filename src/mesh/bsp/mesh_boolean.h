#pragma once

// Booleans of mesh surfaces and plane cuts. The first mesh is cut by the solid of the second: its
// faces near the second are cut down a tree of the second's faces and every piece (and every face
// far from it, whole) is kept by the side its centroid lies on. Work happens in the caller's context;
// two calls with contexts of their own may run on two threads (on different meshes).

#include <cstdint>

struct BspContext;
struct MeshObject;

// The kept pieces of the first mesh in its local frame, or null. keepRule 1 keeps what lies behind
// the second's faces (outside an outward mesh), any other rule what lies in front; cutTreeSign -1
// swaps them. onPlaneBias moves faces lying in a plane of the second: -1 to the front, 0 or +1 to
// the back. exact 1 detects touching faces by edges piercing faces and classifies by a tree of all
// the second's faces. The second mesh (or its booleanSource) is welded and simplified in place.
// Null with context->failed set when the work could not be done (non-finite or oversized operands,
// the work cap, no memory); failed is 0 for an ordinary "nothing kept".
MeshObject* meshBooleanOp(BspContext* context, MeshObject* first, MeshObject* second, int32_t keepRule,
                          float cutTreeSign, float onPlaneBias, uint8_t exact);
// The pieces keepRule keeps into kept (at least one face) and the others into rest (possibly none);
// both null when nothing touches, a tree is empty, nothing is kept or the work failed (failed set).
void meshBooleanSplit(BspContext* context, MeshObject* first, MeshObject* second, int32_t keepRule, float cutTreeSign,
                      float onPlaneBias, MeshObject** kept, MeshObject** rest);
// Splits the mesh along the plane through its local origin with normal (nx, ny, nz); each half is
// closed by the cross-section and recentred. When the plane misses the mesh (or the work fails) the
// first half is a copy and the second null. The caller sets both outputs to null first.
void meshSplitByPlane(MeshObject* mesh, float nx, float ny, float nz, MeshObject** firstHalf, MeshObject** secondHalf);
