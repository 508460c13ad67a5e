#pragma once

// One midpoint per undirected edge: the two faces on either side of an edge find the same edge id, so
// refined meshes stay connected. Edges live in the bucket of their lower vertex index and are numbered
// in order of first insertion; a refined mesh numbers the midpoint of edge k as vertexCount + k.

#include <cstdint>
#include <vector>

struct EdgeMidpointRecord {
    int32_t highVertex; // the larger vertex index of the edge
    int32_t edgeId;
    int32_t shared;     // 1 once the edge was inserted a second time
    int32_t next;       // next record of the same bucket, -1 at its end
};

struct EdgeMidpointMap {
    // Buckets as lists through `records`, which holds the records in edge-id order.
    std::vector<int32_t> first, last; // per vertex: first and last record of its bucket, -1 when empty
    std::vector<EdgeMidpointRecord> records;
    int32_t edgeCount = 0;
    // Filled by edgeMidpointMapFinish, indexed by edge id.
    std::vector<int32_t> lowOf, highOf, sharedOf;

    explicit EdgeMidpointMap(int32_t vertexCount);
};

// Inserts the undirected edge (a, b); a second insertion marks it shared.
void edgeMidpointMapAdd(EdgeMidpointMap& map, int32_t a, int32_t b);
void edgeMidpointMapFinish(EdgeMidpointMap& map);
// The edge id of (a, b) in either direction, or -1 when it was never inserted.
int32_t edgeMidpointMapFind(const EdgeMidpointMap& map, int32_t a, int32_t b);
