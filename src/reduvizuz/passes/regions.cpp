/*
 * Groups faces by walking stored neighbour links and writing region numbers into their tags. Two
 * floods take any untagged neighbour, and a third takes those with a similar normal and then grows
 * the region by its surroundings. The large-region pass runs this third flood from each face still
 * untagged, counts the faces per number and turns the result into face marks. Since tags are the
 * shared state, whatever an earlier pass left in them decides where a flood can go.
 */
#include "reduvizuz/passes/regions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "mesh/mesh_object.h"
#include "reduvizuz/rz_mesh.h"

namespace {

// Neighbour k of face f, or -1 when there is none (or the stored index names no face).
int32_t neighbourOf(const MeshObject* mesh, int32_t f, int k)
{
    const int32_t n = faceNeighbour(mesh->faces[f], k);
    return rzValidFace(mesh, n) ? n : -1;
}

// Passes over all faces until one changes nothing: each face of tag r gives r to every neighbour of
// tag 0 that `joins` accepts.
template <class Joins>
void spread(MeshObject* mesh, int32_t r, Joins joins)
{
    // Each change turns a 0 into r, so for a nonzero r the passes come to an end. A face tagged
    // ahead of i spreads within the same pass, one tagged behind it waits for the next.
    for (bool changed = true; changed;) {
        changed = false;
        for (int32_t i = 0; i < mesh->faceCount; ++i) {
            if (mesh->faces[i].tag != r)
                continue;
            for (int k = 0; k < 3; ++k) {
                const int32_t n = neighbourOf(mesh, i, k);
                if (n >= 0 && mesh->faces[n].tag == 0 && joins(i, n)) {
                    mesh->faces[n].tag = r;
                    changed = true;
                }
            }
        }
    }
}

} // namespace

void genFloodTagRecursive(MeshObject* mesh, int32_t start, int32_t r)
{
    if (!rzValidFace(mesh, start) || mesh->faces[start].tag != 0)
        return;
    std::vector<int32_t> stack{start};
    mesh->faces[start].tag = r;
    while (!stack.empty()) {
        const int32_t f = stack.back();
        stack.pop_back();
        for (int k = 0; k < 3; ++k) {
            const int32_t n = neighbourOf(mesh, f, k);
            if (n >= 0 && mesh->faces[n].tag == 0) {
                // Tagged when pushed, not when popped, so with a nonzero r a face enters the stack
                // once.
                mesh->faces[n].tag = r;
                stack.push_back(n);
            }
        }
    }
}

void genFloodTag(MeshObject* mesh, int32_t start, int32_t r)
{
    if (!rzValidFace(mesh, start))
        return;
    // Start is overwritten even when it already belongs to another region.
    mesh->faces[start].tag = r;
    spread(mesh, r, [](int32_t, int32_t) { return true; });
}

void genFloodTagSmooth(MeshObject* mesh, int32_t start, int32_t r)
{
    if (!rzValidFace(mesh, start))
        return;
    if (mesh->faces[start].tag == 0) {
        mesh->faces[start].tag = r;
        spread(mesh, r, [mesh](int32_t i, int32_t n) {
            // Each face is compared with the neighbour that reached it, not with start, so a
            // gently curved surface can stay one region. For unit normals 0.94 is an angle of
            // about 20 degrees.
            return vec3Dot(mesh->faces[n].normal, mesh->faces[i].normal) > 0.94f;
        });
    }
    // This growth ignores existing tags and can take faces from other regions. It also runs on
    // within the loop: if face 5 gives r to face 7, face 7 passes it on when its turn comes.
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        if (mesh->faces[i].tag != r)
            continue;
        for (int k = 0; k < 3; ++k) {
            const int32_t n = neighbourOf(mesh, i, k);
            if (n >= 0)
                mesh->faces[n].tag = r;
        }
    }
}

void genMarkLargeSmoothRegions(MeshObject* mesh)
{
    const int32_t faces = mesh->faceCount;
    for (int32_t i = 0; i < faces; ++i)
        mesh->faces[i].tag = 0;
    int32_t r = 1;
    // Tags never return to 0, so the lowest untagged face only moves forward.
    for (int32_t next = 0;; ++r) {
        while (next < faces && mesh->faces[next].tag != 0)
            ++next;
        if (next == faces)
            break;
        // The face at next gets tag r in this call, so the search moves on each time. When the
        // loop ends, r is one above the last number used.
        genFloodTagSmooth(mesh, next, r);
    }
    // Entries 1 .. r - 1: (count, region).
    std::vector<std::pair<int64_t, int32_t>> regions(static_cast<size_t>(r));
    for (int32_t j = 1; j < r; ++j)
        regions[size_t(j)] = {0, j};
    // Counted after all floods, because a later region may have taken faces from an earlier one,
    // even all of them.
    for (int32_t i = 0; i < faces; ++i) {
        const int32_t t = mesh->faces[i].tag;
        if (t >= 1 && t < r)
            ++regions[size_t(t)].first;
    }
    // Orders entries 1 to r - 1 by falling count; entry 0 stays unused.
    for (int32_t p = 1; p + 1 < r; ++p)
        for (int32_t q = p + 1; q < r; ++q)
            if (regions[size_t(p)].first < regions[size_t(q)].first)
                std::swap(regions[size_t(p)], regions[size_t(q)]);
    // The first sharp drop; without one every region counts as large.
    int32_t cut = r;
    for (int32_t k = 1; k + 1 < r; ++k) {
        const int64_t here = regions[size_t(k)].first, after = regions[size_t(k) + 1].first;
        // Counts 300, 200, 120, 20 of 640 faces pass at 200 and 120, but 20 * 4 < 120, so cut
        // becomes 4 and three regions are large. The second test also stops at a region below a
        // sixteenth of all faces.
        if (after * 4 < here || after < faces / 16) {
            cut = k + 1;
            break;
        }
    }
    // Indexed by region number, since sorting has moved the entries away from their own index.
    std::vector<uint8_t> large(size_t(r), 0);
    for (int32_t j = 1; j < cut; ++j)
        large[size_t(regions[size_t(j)].second)] = 1;
    for (int32_t i = 0; i < faces; ++i) {
        const int32_t t = mesh->faces[i].tag;
        // Faces outside the large regions get 0, which clears marks left from before; the tags
        // keep the region numbers.
        mesh->faces[i].mark = t >= 1 && t < r && large[size_t(t)] != 0 ? 1 : 0;
    }
}

void genMarkVerticesNearFace(MeshObject* mesh, int32_t a, float& value)
{
    if (!rzValidFace(mesh, a))
        return;
    const float radius = mesh->faces[a].radius;
    const Vec3 centre = faceCentre(mesh->faces[a]);
    for (int k = 0; k < 3; ++k) {
        const int32_t n = neighbourOf(mesh, a, k);
        if (n < 0)
            continue;
        const MeshFace& f = mesh->faces[n];
        // A running mean that depends on neighbour order: starting at 2, radii 4, 6 and 8 give 3,
        // 4.5 and 6.25, so the last one weighs half.
        value = (f.radius + value) * 0.5f;
        for (const int32_t vi : {f.v0, f.v1, f.v2}) {
            if (vi < 0 || vi >= mesh->vertexCount)
                continue;
            const Vec3& p = mesh->vertices[vi].position;
            const float x = p.x - centre.x, y = p.y - centre.y, z = p.z - centre.z;
            // Groups are set here but not cleared, so the marks of several calls add up.
            if (x * x + y * y + z * z < radius)
                mesh->vertices[vi].group = 1;
        }
    }
}
