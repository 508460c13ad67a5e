// From one vertex of a world or added object, the edge to the neighbour (a vertex sharing a face
// with it) that lies farthest away, or farthest along a direction. One walk over the faces serves
// the eight rows; they differ in the table, the coordinate set (own or world positions) and the
// measure. A neighbour must beat the best so far strictly, from 0, so the first met keeps a tie.

#include "builtins/runtime/maths/script_matrix.h"
#include "builtins/runtime/runtime_handlers.h"

#include "builtins/scene/scene_access.h"
#include "mesh/mesh_record.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

enum class Table { World, Added };
enum class Coordinates { Own, World };

struct Search {
    Table table;
    Coordinates coordinates;
    bool alongDirection;  // the "From" rows: the measure is the projection on the direction
};

const Vec3& coordinatesOf(const MeshVertex& v, Coordinates c) { return c == Coordinates::Own ? v.position : v.worldPosition; }

// Result in the last argument; -1 with a zero result when wo or nv names nothing.
int32_t longerDirection(Args a, const Search& search) {
    ScriptVariable& result = search.alongDirection ? a[3] : a[2];
    const int32_t wo = a[0].intValue, nv = a[1].intValue;
    const MeshObject* o = search.table == Table::World ? worldAt(currentScene, wo) : addedAt(currentScene, wo);
    if (!o || !o->vertices || nv < 0 || nv >= o->vertexCount) {
        scriptWriteVec3(result, {0.0f, 0.0f, 0.0f});
        return -1;
    }
    Vec3 n{0.0f, 0.0f, 0.0f};
    if (search.alongDirection) {
        if (!scriptReadVec3(a[2], n)) return -1;
        vec3Normalize(n);
    }
    const Vec3 v = coordinatesOf(o->vertices[nv], search.coordinates);
    const auto measure = [&](const Vec3& p) {
        const Vec3 e{p.x - v.x, p.y - v.y, p.z - v.z};
        return search.alongDirection ? vec3Dot(e, n) : vec3LengthSq(e);
    };
    int32_t best = -1;
    float bestValue = 0.0f;
    for (int32_t f = 0; f < o->faceCount && o->faces; ++f) {
        const MeshFace& face = o->faces[f];
        int32_t candidates[2];
        if (face.v0 == nv) candidates[0] = face.v1, candidates[1] = face.v2;
        else if (face.v1 == nv) candidates[0] = face.v0, candidates[1] = face.v2;
        else if (face.v2 == nv) candidates[0] = face.v0, candidates[1] = face.v1;
        else continue;
        for (int32_t k : candidates) {
            if (k < 0 || k >= o->vertexCount) continue;
            const float value = measure(coordinatesOf(o->vertices[k], search.coordinates));
            if (value > bestValue) {
                best = k;
                bestValue = value;
            }
        }
    }
    Vec3 edge{0.0f, 0.0f, 0.0f};
    if (best >= 0) {
        const Vec3& p = coordinatesOf(o->vertices[best], search.coordinates);
        edge = {p.x - v.x, p.y - v.y, p.z - v.z};
    }
    scriptWriteVec3(result, edge);
    return 0;
}

template <Table T, Coordinates C, bool Along>
int32_t YUB_MSABI longerDirectionRow(Args a, int32_t*, const char*) {
    return longerDirection(a, Search{T, C, Along});
}

constexpr Table W = Table::World, A = Table::Added;
constexpr Coordinates OWN = Coordinates::Own, CALC = Coordinates::World;

const RuntimeIntRow longerDirectionIntRows[] = {
    {"int getLongerDirection(int wo,int nv,vector result)", longerDirectionRow<W, OWN, false>},
    {"int getLongerDirectionAdd(int wo,int nv,vector result)", longerDirectionRow<A, OWN, false>},
    {"int getLongerDirectionCalc(int wo,int nv,vector result)", longerDirectionRow<W, CALC, false>},
    {"int getLongerDirectionAddCalc(int wo,int nv,vector result)", longerDirectionRow<A, CALC, false>},
    {"int getLongerDirectionFrom(int wo,int nv,vector dir,vector result)", longerDirectionRow<W, OWN, true>},
    {"int getLongerDirectionFromAdd(int wo,int nv,vector dir,vector result)", longerDirectionRow<A, OWN, true>},
    {"int getLongerDirectionFromCalc(int wo,int nv,vector dir,vector result)", longerDirectionRow<W, CALC, true>},
    {"int getLongerDirectionFromAddCalc(int wo,int nv,vector dir,vector result)", longerDirectionRow<A, CALC, true>},
};

}  // namespace

RuntimeRowList longerDirectionBuiltinRows() { return {longerDirectionIntRows, int32_t(std::size(longerDirectionIntRows)), nullptr, 0}; }
