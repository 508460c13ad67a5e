#pragma once

// Searched neighbours for a whole pass: the two lowest faces holding each directed edge, so a lookup
// gives the same face as the linear search (meshFindNeighbourEdge*: the lowest-index other face
// holding the edge in the opposite direction) without a pass over all faces per lookup.

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "mesh/mesh_record.h"

// The edge of slot e: (v0, v1), (v1, v2), (v2, v0).
inline void searchedEdgeOf(const MeshFace& f, int e, int32_t& a, int32_t& b)
{
    const int32_t v[3] = {f.v0, f.v1, f.v2};
    a = v[e];
    b = v[(e + 1) % 3];
}

inline uint64_t searchedEdgeKey(int32_t a, int32_t b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }

class SearchedNeighbours {
public:
    explicit SearchedNeighbours(const MeshObject* mesh) : mesh_(mesh)
    {
        holders_.reserve(size_t(mesh->faceCount) * 3);
        for (int32_t i = 0; i < mesh->faceCount; ++i)
            for (int e = 0; e < 3; ++e) {
                int32_t a, b;
                searchedEdgeOf(mesh->faces[i], e, a, b);
                auto [it, added] = holders_.try_emplace(searchedEdgeKey(a, b), std::pair<int32_t, int32_t>{i, -1});
                if (!added && it->second.first != i && it->second.second < 0)
                    it->second.second = i;
            }
    }

    int32_t across(int32_t f, int e) const
    {
        int32_t a, b;
        searchedEdgeOf(mesh_->faces[f], e, a, b);
        const auto it = holders_.find(searchedEdgeKey(b, a));
        if (it == holders_.end())
            return -1;
        return it->second.first != f ? it->second.first : it->second.second;
    }

private:
    const MeshObject* mesh_;
    std::unordered_map<uint64_t, std::pair<int32_t, int32_t>> holders_;
};
