#pragma once

// Planar polygons given as closed outlines of vertex indices (glyph contours with holes, form caps,
// merged coplanar faces) turned into triangles: the outer boundary is chosen, each hole bridged into
// it, ears clipped until the rest is convex, the rest fanned. Each source vertex an outline uses is
// copied once into the caller's output vertices; the outputs grow as needed.
//
// Outlines run clockwise seen from the side the plane normal n points to; triangles keep the
// outline's winding. The tolerances are read at every entry (the glyph builder changes them between
// glyphs). Indices outside the source array are ignored, so outlines from outside input are safe.

#include <cstdint>
#include <vector>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/vec.h"

struct MeshVertex;

struct Outline {
    IntList points;         // vertex indices, implicitly closed
    int32_t bridgeOuter = -1; // position of the bridge vertex in the outer outline
    int32_t bridgeHole = -1;  // and in the hole
};

// Owns its outlines (outlineListClear frees them).
using OutlineList = LinkedList<Outline*>;

struct TriangleRecord {
    int32_t i0, i1, i2; // output vertex numbers
    int16_t texture;
    int16_t texture2;
    int32_t origin0;
    int32_t origin1;
    int16_t tag;
    uint8_t ref;
};

// What every emitted triangle carries.
struct TriangleAttributes {
    int16_t texture = 0;
    int16_t texture2 = 0;
    int32_t origin0 = 0;
    int32_t origin1 = 0;
    int16_t tag = 0;
    uint8_t ref = 0;
};

// The caller's growing outputs; a triangle's indices always lie below vertices.size().
struct TriangulationOutput {
    std::vector<MeshVertex> vertices;
    std::vector<TriangleRecord> triangles;
    int32_t holesDropped = 0; // holes (not tiny ones) left unbridged, so covered by the outer triangles
};

// The vertex array the outlines index.
struct OutlineSource {
    const MeshVertex* vertices;
    int32_t count;
};

// 1 when no fan triangle came out turned against n, else 0; an empty list gives 1. The list is
// empty afterwards.
int32_t polygonTriangulate(const OutlineSource& source, OutlineList& outlines, const Vec3& n, TriangulationOutput& out,
                           int16_t texture, int16_t texture2, int32_t origin0, uint8_t ref);
int32_t polygonTriangulateTagged(const OutlineSource& source, OutlineList& outlines, const Vec3& n,
                                 TriangulationOutput& out, int16_t texture, int16_t texture2, int32_t origin0,
                                 uint8_t ref, int32_t origin1, int16_t tag);
int32_t outlinesTriangulate(const OutlineSource& source, OutlineList& outlines, const Vec3& n, TriangulationOutput& out,
                            const TriangleAttributes& attributes);
// One outline; the clipped vertices leave it.
int32_t outlineEarClip(const OutlineSource& source, Outline& outline, const Vec3& n, TriangulationOutput& out,
                       const TriangleAttributes& attributes);

// Orientation of an outline against n (sign +1 or -1), ignoring edges whose line splits the outline.
bool outlineTurnsWith(const Outline& outline, int32_t sign, const OutlineSource& source, const Vec3& n);

// Outline vertices within toleranceMedium of vertex v, the first counted once more (closing the loop).
int32_t outlineCountNear(const Outline& outline, const OutlineSource& source, int32_t v);
// Corner c between p and q is a duplicate or turns back on itself.
bool outlineCornerIsSpike(const Outline& outline, const OutlineSource& source, int32_t c, int32_t p, int32_t q);
bool segmentCrossesOutline(const OutlineSource& source, const Outline& outline, const Vec3& n, int32_t a, int32_t b,
                           bool strict);
bool triangleContainsOutlineVertex(const OutlineSource& source, const Outline& outline, const Vec3& n, int32_t a,
                                   int32_t b, int32_t c);
// Some vertex other than a and b lies beyond the plane (normal m through point) by more than toleranceFine.
bool outlineHasVertexBeyond(const OutlineSource& source, const Outline& outline, const Vec3& m, const Vec3& point,
                            int32_t a, int32_t b);
bool outlineSplitByLine(const OutlineSource& source, const Outline& outline, const Vec3& n, int32_t a, int32_t b);
// Inserts after outer[k]: hole[s] .. hole[last], hole[0] .. hole[s], then outer[k] again.
void outlineSpliceHole(Outline& outer, int32_t k, const Outline& hole, int32_t s);
IntListNode* outlineNodeAt(Outline& outline, int32_t index);

Outline* outlineListAppendNew(OutlineList& list);
void outlineListRemoveFirst(OutlineList& list);
void outlineListRemoveLast(OutlineList& list);
void outlineListClear(OutlineList& list);

void intListPrepend(IntList& list, int32_t value);
void intListCopy(IntList& destination, const IntList& source);
void intListRemoveFirst(IntList& list);
void intListRemoveLast(IntList& list);
// Unlinks node from list and deletes it; cursor reset.
void intListRemoveNode(IntList& list, IntListNode* node);
std::vector<int32_t> intListToVector(const IntList& list);
