#include "builtins/simulation/ai/nav_routes.h"

#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "script/run/run_stop.h"

#include <cmath>
#include <vector>

namespace {

constexpr float NAV_ROUTES_FAR_BOUND = 1000000.0f;
constexpr float BEST_DISTANCE_START = 100000.0f;
constexpr float CLOSE_XZ = 0.1f;

Vec3 navRoutesSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float distance(const Vec3& a, const Vec3& b) { return vec3Length(navRoutesSub(a, b)); }

const Vec3& corner(const MeshFace& f, int k) {
    const MeshVertex* v[3] = {f.p0, f.p1, f.p2};
    return v[k]->worldPosition;
}

Vec3 edgeMidpoint(const MeshFace& f, int e) {
    const Vec3& a = corner(f, e);
    const Vec3& b = corner(f, (e + 1) % 3);
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

// The face across edge e, -1 for an open edge (or a stored index the mesh no longer has).
int32_t neighbourAcross(const MeshObject* mesh, int32_t face, int e) {
    const int32_t n = faceNeighbour(mesh->faces[face], e);
    return n >= 0 && n < mesh->faceCount ? n : -1;
}

bool containsPoint(const MeshFace& f, const Vec3& p, float tolerance) {
    for (int e = 0; e < 3; ++e) {
        const Vec3& a = corner(f, e);
        const Vec3& b = corner(f, (e + 1) % 3);
        Vec3 c;
        vec3Cross(c, navRoutesSub(p, a), navRoutesSub(b, a));
        if (!(vec3Dot(c, f.worldNormal) >= -tolerance)) return false;
    }
    return true;
}

// Marks before each walk: cleared, or the avoid values with the start's cleared.
void prepareMarks(MeshObject* mesh, int32_t start, const NavAvoid* avoid) {
    const int32_t faces = mesh->faceCount;
    for (int32_t i = 0; i < faces; ++i)
        mesh->faces[i].tag = avoid != nullptr && avoid->values != nullptr && i < avoid->count ? avoid->values[i] : 0;
    mesh->faces[start].tag = 0;
}

enum class Walk { ToFace, TowardFace };

struct Frame {
    int32_t face;
    int32_t depth;
    int8_t nextEdge;     // the next edge to try
    int8_t pendingEdge;  // the edge whose walk is running
    bool any;            // OR of the results so far
};

// Both walks on an explicit stack, in the order the recursive form visits faces: below the limit
// a face is marked, tested for the target and (when not the start) its walk is the OR of all its
// neighbours' walks; at the start each successful edge becomes the first edge; at the limit the
// target counts before the mark, then the distance rule decides.
void walk(MeshObject* mesh, int32_t start, int32_t target, int32_t max, Walk kind, NavRouteState& state) {
    static thread_local std::vector<Frame> stack;
    stack.clear();
    const Vec3 targetCentre = navFaceCentre(mesh, target);
    bool result = false;
    uint32_t entered = 0;

    // Enters face f at depth d: true when its result is known at once (in `result`).
    auto enter = [&](int32_t f, int32_t d) {
        MeshFace& face = mesh->faces[f];
        if (d < max) {
            if (face.tag != 0) {
                result = false;
                return true;
            }
            face.tag = 1;
            if (f == target) {
                if (d == 0) state.startIsTarget = true;
                result = true;
                return true;
            }
            // A walk can cover every face of a large mesh: the stop request is looked at as it goes.
            if ((++entered & 4095) == 0 && scriptWorkMustStop()) {
                state.stopped = true;
                stack.clear();
                return true;
            }
            stack.push_back({f, d, 0, -1, false});
            return false;
        }
        if (f == target) {
            if (d == 0) state.startIsTarget = true;
            result = true;
            return true;
        }
        if (face.tag != 0) {
            result = false;
            return true;
        }
        face.tag = 1;
        const float dist = distance(navFaceCentre(mesh, f), targetCentre);
        result = false;
        if (dist <= state.bestDistance) {
            state.bestDistance = dist;
            result = kind == Walk::TowardFace;
        }
        return true;
    };

    if (enter(start, 0)) return;
    while (!stack.empty()) {
        Frame& top = stack.back();
        int32_t child = -1;
        while (top.nextEdge < 3 && child < 0) {
            const int e = top.nextEdge++;
            child = neighbourAcross(mesh, top.face, e);
            if (child >= 0) top.pendingEdge = int8_t(e);
        }
        if (child >= 0) {
            const int32_t depth = top.depth + 1;
            if (!enter(child, depth)) continue;  // `top` may have moved: the child's frame runs next
            if (state.stopped) return;
        } else {
            // Every edge tried: the frame ends with its OR (the start ends false).
            result = top.depth > 0 && top.any;
            stack.pop_back();
            if (stack.empty()) return;
        }
        // Hand the finished walk's result to the frame that started it.
        Frame& parent = stack.back();
        if (parent.depth == 0) {
            if (result) state.firstEdge = parent.pendingEdge;
        } else {
            parent.any = parent.any || result;
        }
    }
}

}  // namespace

int32_t navFaceCount(const MeshObject* mesh) {
    if (mesh == nullptr || mesh->faces == nullptr || mesh->vertices == nullptr) return 0;
    return mesh->faceCount > 0 ? mesh->faceCount : 0;
}

Vec3 navFaceCentre(const MeshObject* mesh, int32_t face) {
    const MeshFace& f = mesh->faces[face];
    const Vec3& a = corner(f, 0);
    const Vec3& b = corner(f, 1);
    const Vec3& c = corner(f, 2);
    return {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f, (a.z + b.z + c.z) / 3.0f};
}

bool navFaceContainsPoint(const MeshObject* mesh, int32_t face, const Vec3& p) {
    return containsPoint(mesh->faces[face], p, tolMedium());
}

int32_t navNearestFaceByCentre(const MeshObject* mesh, const Vec3& p) {
    const int32_t faces = navFaceCount(mesh);
    float best = NAV_ROUTES_FAR_BOUND;
    int32_t found = -1;
    for (int32_t i = 0; i < faces; ++i) {
        const float d = distance(navFaceCentre(mesh, i), p);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

Vec3 navNextEdgeMidpoint(const MeshObject* mesh, int32_t face, const Vec3& pos, const Vec3& dest) {
    const MeshFace& f = mesh->faces[face];
    const float minimum = tolCoarse();
    float best = NAV_ROUTES_FAR_BOUND;
    int found = -1;
    Vec3 point{};
    for (int e = 0; e < 3; ++e) {
        if (neighbourAcross(mesh, face, e) < 0) continue;
        const Vec3 m = edgeMidpoint(f, e);
        if (!(distance(m, pos) > minimum)) continue;
        const float d = distance(m, dest);
        if (d < best) {
            best = d;
            found = e;
            point = m;
        }
    }
    return found >= 0 ? point : navFaceCentre(mesh, face);
}

Vec3 navRoute(MeshObject* mesh, int32_t start, int32_t end, const Vec3& pos, const Vec3& dest, int32_t max,
              const NavAvoid* avoid, NavRouteState& state) {
    if (!mesh->navReady) meshComputeFaceNeighbours(mesh);
    prepareMarks(mesh, start, avoid);
    state = NavRouteState{};
    state.bestDistance = BEST_DISTANCE_START;
    walk(mesh, start, end, max, Walk::ToFace, state);
    if (state.stopped) return pos;
    state.targetWithinLimit = state.firstEdge >= 0 || state.startIsTarget;
    prepareMarks(mesh, start, avoid);
    if (state.firstEdge < 0) walk(mesh, start, end, max, Walk::TowardFace, state);
    if (state.stopped) return pos;

    const int32_t edge = state.firstEdge;
    if (edge < 0) {
        // No edge to cross: the fallback point stays even when it lies close to pos.
        return navNextEdgeMidpoint(mesh, start, pos, dest);
    }
    const Vec3 next = edgeMidpoint(mesh->faces[start], edge);
    const float dx = next.x - pos.x;
    const float dz = next.z - pos.z;
    if (std::sqrt(dx * dx + dz * dz) < CLOSE_XZ) return navFaceCentre(mesh, neighbourAcross(mesh, start, edge));
    return next;
}
