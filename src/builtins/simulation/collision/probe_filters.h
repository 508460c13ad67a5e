#pragma once

// What every collide probe shares: the probe segment, the face filters, recording a hit into the
// shared collision record, placing an object into its vertices' second position slots, and the
// stage probes' hit list with its floor selection. Script thread only.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

#include <cstdint>

struct MeshFace;
struct MeshObject;
struct SceneContext;

// The segment runs TEST_UP behind v and TEST_DOWN ahead of it along the unit direction (a zero
// direction stays zero and gives a segment of zero length, which hits nothing).
struct ProbeSegment {
    Vec3 dir;
    Vec3 start;
    Vec3 end;
};
ProbeSegment probeSegment(const Vec3& v, const Vec3& dir);

// Faces of a mesh a probe may walk (0 while its geometry is given up).
int32_t probeFaceCount(const MeshObject* mesh);

// The scene's texture test flag at the face's texture number; a number outside the table fails.
bool probeTextureOn(const SceneContext* scene, const MeshFace& face);
// dot(dir, n) < 0, or > 0 for a world object wound the other way.
bool probeFacing(const Vec3& dir, const Vec3& n, bool inverted);
// |c - v| <= h on x, y and z, or on x and z only.
bool probeNearXYZ(const Vec3& c, const Vec3& v, float h);
bool probeNearXZ(const Vec3& c, const Vec3& v, float h);

// p x M, translation row added.
Vec3 probePointTimes(const Vec3& p, const Mat4& m);
// Every vertex's second position slot := its local position x M.
void probePlaceVertices(MeshObject* mesh, const Mat4& m);
// The mean of a face's placed corners by the given factor, and (c2 - c0) x (c1 - c0).
Vec3 probePlacedCentre(const MeshFace& face, float third);
Vec3 probePlacedNormal(const MeshFace& face);

// The tested mesh's last hit into the record with the given numbers; result := (0, 0, 0).
void probeRecord(const MeshObject* tested, int32_t face, int32_t added, int32_t world);

// M = identity, then the Euler rotation in degrees, then the position added to the translation row.
Mat4 probePose(const Vec3& rotation, const Vec3& position);
// The matrix that places an object: its explicit world matrix, else its rotation then position.
Mat4 probePlacementOf(const MeshObject* o);
// The object's radius (measured when it was never set).
float probeObjectRadius(const MeshObject* mesh);
// Whether O lies inside the square of half-size h around c on x and z.
bool probeInSquare(const Vec3& o, const Vec3& c, float h);

// The face pass over a mesh whose vertices were placed into their second position slots: texture
// filter, then (as asked) the x-z proximity filter on the placed centre, the upright-face rule, the
// facing filter on n = (c2 - c0) x (c1 - c0); then the segment test with n made unit length. Every
// hit is recorded with its unit normal (later hits overwrite earlier ones); with `stage` the hits are
// also listed and the floor selection runs after the pass. Returns the number of hits.
struct PlacedPass {
    bool proximity = true;
    bool facing = false;
    bool wall = false;
    bool stage = false;
};
int32_t probePlacedFaces(SceneContext* scene, MeshObject* mesh, const Vec3& o, const ProbeSegment& seg,
                         PlacedPass pass, int32_t added, int32_t world);

// The stage probes' hits of one call, in face order; appending stops at the capacity.
inline constexpr int32_t STAGE_HIT_CAPACITY = 128;
struct StageHitList {
    Vec3 point[STAGE_HIT_CAPACITY];
    Vec3 normal[STAGE_HIT_CAPACITY];
    int32_t count = 0;
    void append(const Vec3& p, const Vec3& n);
};
// Sorts the list by height and sets the record's point and normal to the entry below o's level:
// the highest i whose plane has o on its back side while the next entry's plane has o in front
// (one entry: that entry; no such pair: the record keeps what the pass left).
void stageSelect(StageHitList& list, const Vec3& o);
