// Object extents: boxes in local, world and morph-key coordinates, the sized boxes, radii, the
// highest vertex, plane counts and re-centring the selection. Object and key numbers are checked;
// a refused call answers -1 (-1.0) and writes no output.

#include "builtins/scene/arg_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "mesh/mesh_swap.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// These are also limits on the result: mini never comes out above 10000 nor maxi below -10000. An
// object without vertices gives that inverted box.
constexpr float BOX_START = 10000.0f;
constexpr float LOWEST_Y = -10000.0f;

// For an impostor this gives the source's geometry, where argAdded gives the object itself. The
// rows choose between the two.
MeshObject* addedShape(Args a, int k = 0) { return addedGeometry(currentScene, a[k].intValue); }

struct Box {
    Vec3 mini{BOX_START, BOX_START, BOX_START};
    Vec3 maxi{-BOX_START, -BOX_START, -BOX_START};
    // The tests are independent, with no else between them, because the first point must set both
    // ends: a lone vertex at x = 5 gives 5 for mini and maxi.
    void add(const Vec3& p) {
        if (p.x > maxi.x) maxi.x = p.x;
        if (p.x < mini.x) mini.x = p.x;
        if (p.y > maxi.y) maxi.y = p.y;
        if (p.y < mini.y) mini.y = p.y;
        if (p.z > maxi.z) maxi.z = p.z;
        if (p.z < mini.z) mini.z = p.z;
    }
};

// Both vectors are checked before either is written.
int32_t writeBox(Args a, int mini, const Box& box) {
    Vec3 unused;
    if (!argVec3(a[mini], unused) || !argVec3(a[mini + 1], unused)) return -1;
    setArgVec3(a[mini], box.mini);
    setArgVec3(a[mini + 1], box.maxi);
    return 0;
}

Box localBox(const MeshObject* o) {
    Box box;
    for (int32_t i = 0; i < o->vertexCount; ++i) box.add(o->vertices[i].position);
    return box;
}

Box worldBox(const MeshObject* o) {
    Box box;
    for (int32_t i = 0; i < o->vertexCount; ++i) box.add(o->vertices[i].worldPosition);
    return box;
}

int32_t YUB_MSABI worldGetBounds(Args a, int32_t*, const char*) {
    MeshObject* o = argWorld(a);
    if (!o) return -1;
    // The world positions are stored in the vertices and may be out of date, so they are worked
    // out again before the box is taken.
    meshUpdateWorldCoords(o);
    return writeBox(a, 1, worldBox(o));
}

// An impostor measures its source's shape placed where the impostor stands; the source's world
// slots keep that placement afterwards.
int32_t YUB_MSABI addedGetBounds(Args a, int32_t*, const char*) {
    MeshObject* o = argAdded(a);
    MeshObject* shape = addedShape(a);
    if (!o || !shape) return -1;
    if (shape == o) {
        meshUpdateWorldCoords(o);
    } else {
        Mat4 place, turn;
        // The impostor supplies the placement and the source the vertices. The second matrix is
        // the same placement without its translation.
        meshObjectMatrix(o, place);
        mat4CopyNoTranslation(place, turn);
        meshUpdateWorldCoordsFromMatrix(shape, place, turn);
    }
    return writeBox(a, 1, worldBox(shape));
}

// At picks the object to measure: with addedShape an impostor answers with its source's box, with
// argAdded with that of its own vertices. The box is in local coordinates, so position and
// rotation play no part.
template <MeshObject* (*At)(Args, int)>
int32_t YUB_MSABI baseBounds(Args a, int32_t*, const char*) {
    const MeshObject* o = At(a, 0);
    return o ? writeBox(a, 1, localBox(o)) : -1;
}

template <MeshObject* (*At)(Args, int)>
int32_t YUB_MSABI baseKeyBounds(Args a, int32_t*, const char*) {
    const MeshObject* o = At(a, 0);
    const int32_t key = a[1].intValue;
    // A key inside the count can still be null, so the pointer is tested as well as the number.
    if (!o || key < 0 || key >= o->morphKeyCount || !o->morphKeys[key]) return -1;
    Box box;
    for (int32_t i = 0; i < o->vertexCount; ++i) box.add(o->morphKeys[key][i].position);
    return writeBox(a, 2, box);
}

// The sized boxes scan the object's own arrays from 10000000 and write bound = maxi - mini too.
template <MeshObject* (*At)(Args, int), bool World>
int32_t YUB_MSABI boundings(Args a, int32_t*, const char*) {
    MeshObject* o = At(a, 0);
    Vec3 unused;
    // All three output vectors are checked before any work, so a refused call leaves them as they
    // were.
    if (!o || !argVec3(a[1], unused) || !argVec3(a[2], unused) || !argVec3(a[3], unused)) return -1;
    // This must come before the vertex arrays are read, since a swapped mesh has to be woken
    // first.
    meshWakeIfSwapped(o);
    Vec3 mini, maxi;
    if (World) {
        meshUpdateWorldCoords(o);
        meshGetWorldBounds(o, mini, maxi);
    } else {
        meshGetBounds(o, mini, maxi);
    }
    setArgVec3(a[1], mini);
    setArgVec3(a[2], maxi);
    // For example, mini (-1, 0, -2) and maxi (3, 2, 2) give a bound of (4, 2, 4).
    setArgVec3(a[3], {maxi.x - mini.x, maxi.y - mini.y, maxi.z - mini.z});
    return 0;
}

// The cached radius is computed once; the Calc rows always recompute it.
template <MeshObject* (*At)(Args, int), bool Always>
float YUB_MSABI radiusOf(Args a, int32_t*, const char*) {
    MeshObject* o = At(a, 0);
    if (!o) return -1.0f;
    // A negative radius means that none has been worked out yet. The Calc rows store their result
    // too, so the cached rows answer with the fresh value afterwards.
    if (Always || o->boundingRadius < 0.0f) o->boundingRadius = meshGetRadius(o);
    return o->boundingRadius;
}

template <MeshObject* (*At)(Args, int)>
float YUB_MSABI maxY(Args a, int32_t*, const char*) {
    const MeshObject* o = At(a, 0);
    if (!o) return -1.0f;
    // The height is local, without the object's placement. An object with no vertices, or with
    // none above -10000, answers -10000.
    float top = LOWEST_Y;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        if (o->vertices[i].position.y > top) top = o->vertices[i].position.y;
    return top;
}

// Both keys must lie inside the object's keys; otherwise the lowest height answers.
template <MeshObject* (*At)(Args, int)>
float YUB_MSABI maxYKeys(Args a, int32_t*, const char*) {
    const MeshObject* o = At(a, 0);
    if (!o) return -1.0f;
    const int32_t k1 = a[1].intValue, k2 = a[2].intValue;
    const float t = a[3].floatValue;
    // Only a wrong object number answers -1.0. A wrong or null key gives -10000, so callers must
    // tell the two apart.
    if (k1 < 0 || k2 < 0 || k1 >= o->morphKeyCount || k2 >= o->morphKeyCount || !o->morphKeys[k1] ||
        !o->morphKeys[k2])
        return LOWEST_Y;
    float top = LOWEST_Y;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const float y1 = o->morphKeys[k1][i].position.y, y2 = o->morphKeys[k2][i].position.y;
        // Each vertex is blended before the highest is picked, so this is the top of the blended
        // shape and not a blend of the two tops. Heights 2 and 6 with t = 0.25 give 3; t is not
        // clamped, so 1.5 gives 8.
        const float y = y1 + (y2 - y1) * t;
        if (y > top) top = y;
    }
    return top;
}

int32_t YUB_MSABI getNbPlanesWorldObject(Args a, int32_t*, const char*) {
    const MeshObject* o = argWorld(a);
    return o ? o->planeCount : -1;
}

// Works on the selected object and takes no arguments; with nothing selected it answers -1.
int32_t YUB_MSABI boundCentered(Args, int32_t*, const char*) {
    if (!selectedObject) return -1;
    meshRecenterOnBounds(selectedObject);
    return 0;
}

// The vector positions in the text must match the index given to writeBox: 1 after an object
// number, 2 when a key number stands between.
const BuiltinIntRow boundsIntRows[] = {
    {"int worldGetBounds(int add,vector mini,vector maxi)", worldGetBounds},
    {"int addedGetBounds(int add,vector mini,vector maxi)", addedGetBounds},
    {"int worldGetBaseBounds(int add,vector mini,vector maxi)", baseBounds<argWorld>},
    {"int addedGetBaseBounds(int add,vector mini,vector maxi)", baseBounds<addedShape>},
    {"int worldGetBaseKeyBounds(int add,int key,vector mini,vector maxi)", baseKeyBounds<argWorld>},
    {"int addedGetBaseKeyBounds(int add,int key,vector mini,vector maxi)", baseKeyBounds<addedShape>},
    {"int getAddedBounds(int add,vector mini,vector maxi)", baseBounds<argAdded>},
    {"int boundingsWorld(int wo,vector mini,vector maxi,vector bound)", boundings<argWorld, false>},
    {"int boundingsWorldCalc(int wo,vector mini,vector maxi,vector bound)", boundings<argWorld, true>},
    {"int boundingsAdded(int wo,vector mini,vector maxi,vector bound)", boundings<argAdded, false>},
    {"int boundingsAddedCalc(int wo,vector mini,vector maxi,vector bound)", boundings<argAdded, true>},
    {"int getNbPlanesWorldObject(int wo)", getNbPlanesWorldObject},
    {"int boundCentered()", boundCentered},
};

// The DistanceToGround rows share maxY and give the same number as the MaxY rows. The names
// getWorldMaxY and getAddedMaxY appear twice, with different parameters and different handlers.
const BuiltinFloatRow boundsFloatRows[] = {
    {"float radius(int n)", radiusOf<argWorld, false>},
    {"float radiusCalc(int n)", radiusOf<argWorld, true>},
    {"float radiusAdded(int n)", radiusOf<argAdded, false>},
    {"float radiusAddedCalc(int n)", radiusOf<argAdded, true>},
    {"float getWorldMaxY(int n)", maxY<argWorld>},
    {"float getWorldDistanceToGround(int wo)", maxY<argWorld>},
    {"float getAddedMaxY(int n)", maxY<argAdded>},
    {"float getAddedDistanceToGround(int wo)", maxY<argAdded>},
    {"float getWorldMaxY(int n,int key1,int key2,float t)", maxYKeys<argWorld>},
    {"float getAddedMaxY(int n,int key1,int key2,float t)", maxYKeys<argAdded>},
};

}  // namespace

// Integer and float rows go out as separate tables, each with its own count taken from the array,
// so a new row needs no other change.
BuiltinRowList boundsBuiltinRows() {
    return {boundsIntRows, int32_t(std::size(boundsIntRows)), boundsFloatRows, int32_t(std::size(boundsFloatRows))};
}
