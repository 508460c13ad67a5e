/*
 * Welds a mesh's vertices by position, then tallies how often the remaining faces run each
 * directed edge. The tallies decide whether the surface is closed and supply the edge count for
 * the Euler number. Volume is summed in the same face loop, but from the original positions.
 */
#include "manifold_check.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "mesh/mesh_record.h"

ManifoldReport checkManifold(const MeshObject* mesh)
{
    ManifoldReport report;
    std::vector<int> point(size_t(mesh->vertexCount));
    std::vector<Vec3> points;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        int found = -1;
        // The first match wins, and a point keeps the position of the vertex that created it, so
        // vertex order can affect grouping.
        for (size_t k = 0; k < points.size() && found < 0; ++k)
            if (std::fabs(points[k].x - p.x) < 1e-4f && std::fabs(points[k].y - p.y) < 1e-4f &&
                std::fabs(points[k].z - p.z) < 1e-4f)
                found = int(k);
        if (found < 0) {
            found = int(points.size());
            points.push_back(p);
        }
        point[size_t(i)] = found;
    }
    std::map<std::pair<int, int>, int> directed;
    std::set<int> used;
    int faces = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const Vec3& a = mesh->vertices[f.v0].position;
        const Vec3& b = mesh->vertices[f.v1].position;
        const Vec3& c = mesh->vertices[f.v2].position;
        // Added before the collapsed-face test below, so dropped faces still count; the sign
        // follows the winding.
        report.volume += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) +
                          double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
                          double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
                         6.0;
        const int q[3] = {point[size_t(f.v0)], point[size_t(f.v1)], point[size_t(f.v2)]};
        if (q[0] == q[1] || q[1] == q[2] || q[0] == q[2])
            continue;
        ++faces;
        for (int k = 0; k < 3; ++k) {
            used.insert(q[k]);
            ++directed[{q[k], q[(k + 1) % 3]}];
        }
    }
    int edges = 0;
    // Stays true when no face survives welding, with an Euler number of 0.
    report.closed = true;
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        const int reverse = back == directed.end() ? 0 : back->second;
        if (count != 1 || reverse != 1) {
            if (report.closed)
                report.problem = "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " runs " +
                                 std::to_string(count) + " forward, " + std::to_string(reverse) + " back";
            report.closed = false;
        }
        // An edge run both ways is counted from its lower-index direction, a one-way edge from its
        // only entry. A closed tetrahedron has 12 directed entries, hence 6 edges and 4 - 6 + 4 =
        // 2.
        if (edge.first < edge.second || back == directed.end())
            ++edges;
    }
    report.euler = int(used.size()) - edges + faces;
    return report;
}
