#pragma once

// A field of balls and tubes whose potentials fall off with the square of the distance, and its
// polygoniser into the mesh "Metaballs". The two global fields are the script built-ins' (first) and
// the whole-scene render's (second).

#include <cstdint>
#include "device/buffers/effect_buffer.h"
#include "foundation/maths/vec.h"
#include "mesh/mesh_record.h"
#include "modelling/tetra_polygonise.h"

inline constexpr int32_t METABALL_MAX_SOURCES = 4096;
inline constexpr int32_t METABALL_MAX_ROWS = 4096;

struct MetaballBall {
    Vec3 centre;
    float strength;
    int32_t negative; // 0 adds, 1 subtracts
};

struct MetaballTube {
    Vec3 a, b;
    float ra, rb; // strengths at A and B
    int32_t negative;
};

struct MetaballField {
    float tolerance = 0.0f; // stored, read by nothing
    float level = 0.0f;
    MetaballBall balls[METABALL_MAX_SOURCES];
    int32_t ballCount = 0;
    MetaballTube tubes[METABALL_MAX_SOURCES];
    int32_t tubeCount = 0;
    uint8_t centreMesh = 1;
    uint8_t vertexBuffer = 1;
    uint8_t environmentMapped = 0;
    float* cache = nullptr; // potential cache, alive during one polygonisation
    MeshObject mesh;
    int32_t meshMade = 0;
    EffectBuffer buffer; // filled beside the mesh when vertexBuffer is set
    Vec3 centroid{0, 0, 0};
    int32_t refineIterations = 4;
    int32_t gridMin[3]{0, 0, 0}, gridEnd[3]{0, 0, 0};
    float boundMin[3]{0, 0, 0}, boundMax[3]{0, 0, 0};
    float cellSize = 0.0f;
    int32_t gridValid = 0; // the index bounds fit an int32 (set by metaballsPrepareGrid)
    float initialBound = 100000.0f;
    TetraCell cell;
    int32_t vertexCount = 0, triangleCount = 0;
    int32_t windowStart = 0;
    int16_t sliceTag = 0;
};

// A new field: counts 0, the flags and constants of construction, the mesh initialised.
void metaballsConstruct(MetaballField* field);
void metaballsAddBall(MetaballField* field, Vec3 centre, float strength);
void metaballsSubBall(MetaballField* field, Vec3 centre, float strength);
void metaballsAddTube(MetaballField* field, Vec3 a, Vec3 b, float ra, float rb);
void metaballsSubTube(MetaballField* field, Vec3 a, Vec3 b, float ra, float rb);
void metaballsSetThreshold(MetaballField* field, float level, float tolerance);
float metaballsPotential(const MetaballField* field, Vec3 p);
Vec3 metaballsNormal(const MetaballField* field, Vec3 p);
void metaballsPrepareGrid(MetaballField* field);
// nx * ny * nz of the widened grid; -1 with an empty mesh without sources or for a grid that cannot
// be built (level or cell size not positive, more than 4096 rows, over the size cap).
int32_t metaballsPolygonize(MetaballField* field);
void metaballsFreeMesh(MetaballField* field);

// Cap on the cells of one grid (nx * ny * nz, or V^3 for volumes); tests lower it.
extern int64_t modellingGridCap;

extern MetaballField* metaballFieldMain;  // the metaball built-ins' field
extern MetaballField* metaballFieldScene; // the whole-scene render's field
