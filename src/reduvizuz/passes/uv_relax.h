#pragma once

// Texture-space relaxation of face groups: short edges in texture space are pushed apart, long edges
// pulled back to a common length, and a group above 0 is fitted into its own rectangle. The work
// happens on a light copy of the mesh; genUvRelaxApply writes the result back.

#include <cstdint>
#include <vector>

struct MeshObject;

struct UvRelaxMesh {
    float longestEdge = 0.0f;     // of the region being relaxed
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
    std::vector<float> vertices;  // x, y, z, u, v per vertex
    std::vector<int32_t> vertexRegion;
    std::vector<int32_t> faces;   // three vertex indices and the region per face
};

// Positions, texture coordinates, faces and their tags as regions; a vertex takes the region of the
// last face using it. Faces naming a vertex outside the mesh are left out.
void genUvRelaxBuild(UvRelaxMesh* r, const MeshObject* mesh);
// Relaxes region `region` in place: iterations x (one spread step, then `steps` edge steps); a region
// above 0 is then fitted into the rectangle (a single u or v goes to the rectangle's middle).
void genUvRelaxRegion(UvRelaxMesh* r, int32_t iterations, int32_t steps, int32_t region, float uLow, float vLow,
                      float uHigh, float vHigh);
// One pass over the region's edges: an edge shorter than limit pushes every vertex of the region lying
// beyond its lower corner (in u, and in v) on by (limit - length) x rate, at once.
void genUvRelaxSpreadStep(UvRelaxMesh* r, float limit, float rate, int32_t region);
// One pass over the region's edges: an edge longer than target is moved to target x factor length.
void genUvRelaxEdgeStep(UvRelaxMesh* r, float target, float factor, int32_t region);
// Counts from the mesh, then every vertex's texture coordinates := the relaxed ones minus their mean.
void genUvRelaxApply(UvRelaxMesh* r, MeshObject* mesh);
