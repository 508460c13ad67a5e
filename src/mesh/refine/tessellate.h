#pragma once

// Refinement through edge midpoints: each split face becomes four (v0, m01, m20), (m20, m01, m12),
// (v1, m12, m01), (v2, m20, m12), wound as the source face. The result is a new mesh: the source
// vertices first, unchanged and in order, then one midpoint per split edge in order of first use
// (faces in order, edges (v0,v1), (v1,v2), (v2,v0)); faces expand in place in source order. The source
// keeps its geometry; the round variants overwrite its vertex marks.

#include <cstdint>

struct MeshObject;

// Every face split; faces keep every field of their source face but end with tag and mark 0. No morph
// keys.
MeshObject* meshTesselate(const MeshObject* source);
// Only faces whose tag equals `tag`; the others are copied. Tags and marks stay. No morph keys. A face
// beside a split one keeps its straight edge (the result then has a vertex on that edge).
MeshObject* meshTesselateTagged(const MeshObject* source, int32_t tag);
// The same two for a caller that drops a stopped split: null when the run must stop
// (meshWorkMustStop) part way, the source unchanged.
MeshObject* meshTesselateOrStop(const MeshObject* source);
MeshObject* meshTesselateTaggedOrStop(const MeshObject* source, int32_t tag);
// Every face split; each midpoint moves by -(edge length x factor) along the mean normal of its edge's
// position representatives (the last earlier vertex within toleranceMedium; the source's vertex marks
// end 1 for representatives and 0 for the others), so both sides of a texture seam move alike. Morph
// keys are extended the same way.
MeshObject* meshTesselateRound(MeshObject* source, float factor);
// Faces with a nonzero tag are split; only edges shared by two split faces move, so the selection's
// border stays straight. Every source vertex mark becomes 1.
MeshObject* meshTesselateRoundSelected(MeshObject* source, float factor);
