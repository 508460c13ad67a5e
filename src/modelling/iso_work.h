#pragma once

// Work arrays, vertex placement and welding shared by the voxel and metaball polygonisers.

#include <cmath>
#include <cstdint>
#include <vector>
#include "foundation/maths/vec.h"

struct MeshObject;

struct IsoWork {
    std::vector<Vec3> vertices;
    std::vector<int32_t> tags;      // slice tag per vertex
    std::vector<int32_t> triangles; // 3 per triangle
    int64_t capacity = 0;           // of vertices and of triangles; adding stops when full
    int32_t windowStart = 0;
    int32_t sliceTag = 0;

    void reset(int64_t entries) {
        capacity = entries;
        vertices.clear();
        tags.clear();
        triangles.clear();
        vertices.reserve(size_t(entries));
        tags.reserve(size_t(entries));
        triangles.reserve(size_t(entries) * 3);
        windowStart = 0;
        sliceTag = 0;
    }
    int32_t vertexCount() const { return int32_t(vertices.size()); }
    int32_t triangleCount() const { return int32_t(triangles.size() / 3); }
    void addTriangle(int32_t a, int32_t b, int32_t c) {
        if (int64_t(triangles.size() / 3) >= capacity) return;
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    }
    // Returns the welded vertex within the window (tags equal or one less), else appends; -1 when full.
    int32_t weld(Vec3 p, float tolerance) {
        for (int32_t q = vertexCount() - 1; q >= windowStart; --q) {
            if (tags[size_t(q)] != sliceTag && tags[size_t(q)] != sliceTag - 1) continue;
            const Vec3 d{vertices[size_t(q)].x - p.x, vertices[size_t(q)].y - p.y, vertices[size_t(q)].z - p.z};
            if (d.x * d.x + d.y * d.y + d.z * d.z < tolerance) return q;
        }
        if (int64_t(vertices.size()) >= capacity) return -1;
        vertices.push_back(p);
        tags.push_back(sliceTag);
        return vertexCount() - 1;
    }
};

// The crossing point between p1 (value a1) and p2 (a2) by interpolation, at most `iterations`
// false-position steps while |a - level| > tolerance, then one last interpolation without sampling.
template <class Sample>
Vec3 isoPlaceVertex(Vec3 p1, float a1, Vec3 p2, float a2, float level, int32_t iterations, float tolerance,
                    Sample&& sample) {
    Vec3 in, out;
    float aIn, aOut;
    if (a1 >= level) {
        in = p1; aIn = a1; out = p2; aOut = a2;
    } else if (a2 < level) {
        return p2;
    } else {
        in = p2; aIn = a2; out = p1; aOut = a1;
    }
    if (!(aIn > level && aOut < level)) return in;
    auto lerp = [&]() {
        const float f = (level - aIn) / (aOut - aIn);
        return Vec3{in.x + (out.x - in.x) * f, in.y + (out.y - in.y) * f, in.z + (out.z - in.z) * f};
    };
    Vec3 p = lerp();
    float a = sample(p);
    for (int32_t n = 0; n < iterations && std::fabs(a - level) > tolerance; ++n) {
        if (a >= level) { in = p; aIn = a; }
        else { out = p; aOut = a; }
        p = lerp();
        a = sample(p);
    }
    if (a >= level) { in = p; aIn = a; }
    else { out = p; aOut = a; }
    return lerp();
}

// Replaces the mesh's arrays (freed first when meshMade is set) with the vertices (minus `offset`)
// and triangles (3 indices each); faces relinked.
void isoFillMesh(MeshObject* mesh, int32_t* meshMade, const Vec3* vertices, int32_t vertexCount,
                 const int32_t* triangles, int32_t triangleCount, Vec3 offset);
inline void isoFillMesh(MeshObject* mesh, int32_t* meshMade, const IsoWork& work, Vec3 offset) {
    isoFillMesh(mesh, meshMade, work.vertices.data(), work.vertexCount(), work.triangles.data(), work.triangleCount(),
                offset);
}
