#pragma once

// Which face lies across an edge, which faces form one connected piece, and which faces around one
// lie in its plane. Two notions of neighbour live side by side:
// - stored neighbours (meshComputeFaceNeighbours, kept in each face's corner block): the lowest-index
//   other face using both vertices of the edge, in either direction;
// - searched neighbours (meshFindNeighbourEdge*): the lowest-index other face holding the same edge in
//   the opposite direction.
// They differ on unusual meshes (faces wound against each other, three faces on one edge).
// Face indices from callers are checked: out of range does nothing (or returns -1).

#include <cstdint>
#include <vector>

struct MeshObject;
class SearchedNeighbours;

// Stored neighbours of every face; navReady = 1 when the mesh has faces.
void meshComputeFaceNeighbours(MeshObject* mesh);
// Stored neighbours as if coincident vertices were one: every tag becomes 0, origin0 the face's index;
// navReady = 1, changed = 1.
void meshComputeFaceNeighboursWelded(MeshObject* mesh);

// Searched neighbour across (v0, v1), (v1, v2) or (v2, v0) of face f; -1 when none.
int32_t meshFindNeighbourEdge01(const MeshObject* mesh, int32_t f);
int32_t meshFindNeighbourEdge12(const MeshObject* mesh, int32_t f);
int32_t meshFindNeighbourEdge20(const MeshObject* mesh, int32_t f);

// Part numbers 1..P (welded neighbours, followed from face to neighbour) into origin0; tags end 0.
void meshLabelConnectedParts(MeshObject* mesh);
// Part numbers into tag; with marked faces only those are numbered. Returns parts + 1.
int32_t meshTagConnectedParts(MeshObject* mesh);
int32_t meshTagConnectedPartsWelded(MeshObject* mesh);
// The same regions (welded or stored neighbours), but with marked faces present the unmarked ones end
// with tag -666, and the normals are left as they are. Returns regions + 1.
int32_t meshLabelFaceRegions(MeshObject* mesh);
int32_t meshLabelFaceRegionsPlain(MeshObject* mesh);

// Region fills from a start face, each face compared with the reference face only; a face is entered
// when its written field is 0 and it passes, and the fill goes on through its neighbours.
void meshTagCoplanarRegion(MeshObject* mesh, int32_t start, int32_t reference, int32_t value,
                           const SearchedNeighbours* neighbours = nullptr, std::vector<int32_t>* written = nullptr);
// A pass that fills many regions of one mesh passes the searched neighbours it built once (their
// faces must not change meanwhile); `written` receives the faces tagged, in fill order.
void meshTagCoplanarRegionFine(MeshObject* mesh, int32_t start, int32_t reference, int32_t value,
                               const SearchedNeighbours* neighbours = nullptr, std::vector<int32_t>* written = nullptr);
void meshTagCoplanarRegionSameSurface(MeshObject* mesh, int32_t start, int32_t reference, int32_t value,
                                      const SearchedNeighbours* neighbours = nullptr,
                                      std::vector<int32_t>* written = nullptr);
void meshMarkCoplanarRegion(MeshObject* mesh, int32_t start, int32_t reference, int16_t value);
// Through stored neighbours, inside one tag; widens regionFirstFace / regionLastFace (the caller sets
// both to the start first).
void meshMarkCoplanarRegionInTag(MeshObject* mesh, int32_t start, int32_t reference, int16_t value, int32_t tag);
// Every face of the plane of face `face` (same facing, offset within toleranceFine), connected or
// not, whose mark is 0; then face `face` itself.
void meshMarkCoplanarFaces(MeshObject* mesh, int32_t face, int16_t value);
// tag = label on the start face and every face reachable through stored neighbours whose tag is 0.
void meshLabelConnectedRegion(MeshObject* mesh, int32_t start, int32_t second, int32_t label);

// Drops vertices no face uses (faces re-indexed, morph keys with them); changed = 1.
void meshDropUnusedVertices(MeshObject* mesh);
