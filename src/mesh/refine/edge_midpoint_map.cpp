/*
 * Gives undirected edges consecutive ids as they are inserted and finds them again from either
 * direction. Insertions come first, then the finish fills the tables indexed by id; lookups read
 * only the buckets and records.
 */
#include "mesh/refine/edge_midpoint_map.h"

#include <algorithm>

EdgeMidpointMap::EdgeMidpointMap(int32_t vertexCount)
    : first(size_t(std::max(vertexCount, 0)), -1), last(size_t(std::max(vertexCount, 0)), -1)
{
}

void edgeMidpointMapAdd(EdgeMidpointMap& map, int32_t a, int32_t b)
{
    const int32_t low = std::min(a, b), high = std::max(a, b);
    for (int32_t r = map.first[size_t(low)]; r >= 0; r = map.records[size_t(r)].next)
        if (map.records[size_t(r)].highVertex == high) {
            // A flag, not a count: a third insertion leaves it at 1. Adding (5, 2) and then (2, 5)
            // yields one edge, low 2 and high 5, marked shared.
            map.records[size_t(r)].shared = 1;
            return;
        }
    // The id is also the record's index, because both grow together; the bucket links and the
    // finish rely on this.
    const int32_t id = map.edgeCount++;
    map.records.push_back({high, id, 0, -1});
    map.lowOf.push_back(low); // kept while inserting; the finish only completes the other tables
    if (map.last[size_t(low)] >= 0)
        map.records[size_t(map.last[size_t(low)])].next = id;
    else
        map.first[size_t(low)] = id;
    map.last[size_t(low)] = id;
}

void edgeMidpointMapFinish(EdgeMidpointMap& map)
{
    map.highOf.resize(size_t(map.edgeCount));
    map.sharedOf.resize(size_t(map.edgeCount));
    for (int32_t id = 0; id < map.edgeCount; ++id) {
        map.highOf[size_t(id)] = map.records[size_t(id)].highVertex;
        map.sharedOf[size_t(id)] = map.records[size_t(id)].shared;
    }
}

int32_t edgeMidpointMapFind(const EdgeMidpointMap& map, int32_t a, int32_t b)
{
    const int32_t low = std::min(a, b), high = std::max(a, b);
    if (low < 0 || size_t(low) >= map.first.size())
        return -1;
    for (int32_t r = map.first[size_t(low)]; r >= 0; r = map.records[size_t(r)].next)
        if (map.records[size_t(r)].highVertex == high)
            return map.records[size_t(r)].edgeId;
    return -1;
}
