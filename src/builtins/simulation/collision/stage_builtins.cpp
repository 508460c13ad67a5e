// The stage probes: one object placed at a given pose (into its vertices' second position slots,
// its world data untouched), every face the segment crosses collected from either side, and the
// floor below the probe point picked among them; the wall forms keep only upright faces. The
// quarter probes bend an added object by the Quarter height grid before the same face pass.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/scene_access.h"
#include "builtins/simulation/collision/probe_filters.h"
#include "mesh/mesh_record.h"
#include "mesh/mesh_swap.h"
#include "physics/physics_probes.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

enum class Table { Added, World };

// Stage arguments: (add, O, dir, coo, rot).
template <Table T, bool Wall>
int32_t YUB_MSABI stageProbe(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    MeshObject* o = T == Table::Added ? addedAt(s, n) : worldAt(s, n);
    Vec3 origin, dir, coo, rot;
    if (o == nullptr || !argVec3(a[1], origin) || !argVec3(a[2], dir) || !argVec3(a[3], coo) || !argVec3(a[4], rot) ||
        o->vertices == nullptr)
        return 0;
    const Mat4 m = probePose(rot, coo);
    const ProbeSegment seg = probeSegment(origin, dir);
    if (!probeInSquare(origin, coo, probeObjectRadius(o))) return 0;
    probePlaceVertices(o, m);
    PlacedPass pass;
    pass.wall = Wall;
    pass.stage = true;
    const int32_t added = T == Table::Added ? n : -1, world = T == Table::World ? n : -1;
    return probePlacedFaces(s, o, origin, seg, pass, added, world) > 0 ? 1 : 0;
}

// How a quarter probe bends, places and tests its object.
enum QuarterForm : unsigned {
    WAKES = 1,         // wakes the object first
    STAGE_LOD = 2,           // tests the level-of-detail mesh when there is one
    ROTATES = 4,       // placed by rot then coo (else moved by coo only); takes rot as its last argument
    EASED = 8,         // the eased sampler with keof as its last argument
    NO_TEST = 16,      // no square test, no proximity or facing filter
    STAGE = 32,        // collects and selects as the stage probes
    WALL = 64,         // upright faces only
};

// Quarter arguments: (add, O, dir, dec, mini, maxi, bound, coo, rot | keof); maxi is not read.
template <unsigned F>
int32_t YUB_MSABI quarterProbe(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    MeshObject* o = addedAt(s, n);
    Vec3 origin, dir, dec, mini, bound, coo, rot{};
    if (o == nullptr || !argVec3(a[1], origin) || !argVec3(a[2], dir) || !argVec3(a[3], dec) || !argVec3(a[4], mini) ||
        !argVec3(a[6], bound) || !argVec3(a[7], coo) || ((F & ROTATES) != 0 && !argVec3(a[8], rot)))
        return 0;
    if ((F & WAKES) != 0) meshWakeIfSwapped(o);
    MeshObject* mesh = (F & STAGE_LOD) != 0 && o->lodMesh != nullptr ? o->lodMesh : o;
    if (mesh->vertices == nullptr) return 0;
    const ProbeSegment seg = probeSegment(origin, dir);
    const Mat4 m = probePose(rot, coo);
    if ((F & NO_TEST) == 0 && !probeInSquare(origin, coo, 0.5f * vec3Length(bound))) return 0;
    const float keof = (F & EASED) != 0 ? a[8].floatValue : 0.0f;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        const float f = (F & EASED) != 0 ? physicsSampleQuarterGridSine(keof, v.position, mini, bound)
                                         : physicsSampleQuarterGrid(v.position, mini, bound);
        const Vec3 p = {v.position.x + f * dec.x, v.position.y + f * dec.y, v.position.z + f * dec.z};
        v.position2 = (F & ROTATES) != 0 ? probePointTimes(p, m) : Vec3{p.x + coo.x, p.y + coo.y, p.z + coo.z};
    }
    PlacedPass pass;
    pass.proximity = (F & NO_TEST) == 0;
    pass.facing = (F & (NO_TEST | STAGE)) == 0;
    pass.wall = (F & WALL) != 0;
    pass.stage = (F & STAGE) != 0;
    return probePlacedFaces(s, mesh, origin, seg, pass, n, -1) > 0 ? 1 : 0;
}

const BuiltinIntRow stageIntRows[] = {
    {"int collideAddedStage(int add,vector O,vector dir,vector coo,vector rot)", stageProbe<Table::Added, false>},
    {"int collideAddedWallStage(int add,vector O,vector dir,vector coo,vector rot)", stageProbe<Table::Added, true>},
    {"int collideWorldStage(int add,vector O,vector dir,vector coo,vector rot)", stageProbe<Table::World, false>},
    {"int collideWorldWallStage(int add,vector O,vector dir,vector coo,vector rot)", stageProbe<Table::World, true>},
    {"int collideAddedQuarter(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo,"
     "vector rot)",
     quarterProbe<ROTATES>},
    {"int collideAddedQuarterLOD(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo,"
     "vector rot)",
     quarterProbe<STAGE_LOD | ROTATES>},
    {"int collideAddedQuarterPosition(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,"
     "vector coo)",
     quarterProbe<WAKES>},
    {"int collideAddedQuarterLODPosition(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,"
     "vector coo)",
     quarterProbe<WAKES | STAGE_LOD>},
    {"int collideAddedQuarterPositionSin(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,"
     "vector coo,float keof)",
     quarterProbe<WAKES | EASED>},
    {"int collideAddedQuarterLODPositionSin(int add,vector O,vector dir,vector dec,vector mini,vector maxi,"
     "vector bound,vector coo,float keof)",
     quarterProbe<WAKES | STAGE_LOD | EASED>},
    {"int collideAddedQuarterPositionSinNoTest(int add,vector O,vector dir,vector dec,vector mini,vector maxi,"
     "vector bound,vector coo,float keof)",
     quarterProbe<WAKES | EASED | NO_TEST>},
    {"int collideAddedQuarterStage(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,"
     "vector coo,vector rot)",
     quarterProbe<ROTATES | STAGE>},
    {"int collideAddedQuarterWallStage(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,"
     "vector coo,vector rot)",
     quarterProbe<ROTATES | STAGE | WALL>},
};

}  // namespace

BuiltinRowList stageBuiltinRows() { return {stageIntRows, int32_t(std::size(stageIntRows)), nullptr, 0}; }
