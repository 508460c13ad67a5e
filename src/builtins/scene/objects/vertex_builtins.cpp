// Reading an object's geometry one value at a time: counts, vertex positions and normals (local and
// world slots), face normals, face corners, morph keys, and blending an added object between two of
// its keys. An added object with an impostor source shows the source's arrays; the X, Y, Z and corner
// rows test their index against the object's own count (as scripts expect, 0 outside), and every row
// also against the array it reads. The families come from one table of (what, table, component).

#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "mesh/mesh_record.h"
#include "scene/keyframe_anim.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// The kinds serve as template arguments, so each script row gets its own handler. The world kinds
// return what is stored in the world slots; reading does not bring them up to date.
enum class What { Position, WorldPosition, Normal, WorldNormal, FaceNormal, FaceWorldNormal };

// This must agree with valueOf on which kinds index the face array, because countOf picks the
// limit from it.
constexpr bool ofFace(What w) { return w == What::FaceNormal || w == What::FaceWorldNormal; }

// The index is not tested here; callers compare k with countOf for the same object and kind first.
Vec3 valueOf(const MeshObject* o, What w, int32_t k) {
    switch (w) {
    case What::Position: return o->vertices[k].position;
    case What::WorldPosition: return o->vertices[k].worldPosition;
    case What::Normal: return o->vertices[k].normal;
    case What::WorldNormal: return o->vertices[k].worldNormal;
    case What::FaceNormal: return o->faces[k].normal;
    case What::FaceWorldNormal: return o->faces[k].worldNormal;
    }
    // Reached only by a value outside the enumeration, as every kind returns above.
    return {};
}

// For a mesh of 8 vertices and 12 faces, index 10 is valid for the two face kinds and refused for
// the other four.
int32_t countOf(const MeshObject* o, What w) { return ofFace(w) ? o->faceCount : o->vertexCount; }

// The addressed object itself and the object whose arrays it shows.
template <bool Added>
MeshObject* own(Args a) { return Added ? addedAt(currentScene, a[0].intValue) : worldAt(currentScene, a[0].intValue); }
// For world objects this is the same lookup as own. For added objects the two may differ, so
// handlers that use both test both for null.
template <bool Added>
MeshObject* shape(Args a) { return Added ? addedGeometry(currentScene, a[0].intValue) : worldAt(currentScene, a[0].intValue); }

bool inside(int32_t k, int32_t count) { return k >= 0 && k < count; }

// The count is that of the geometry shown, so an impostor reports its source's vertices. A missing
// object gives 0, which looks the same as an empty one.
template <bool Added>
int32_t YUB_MSABI vertexCount(Args a, int32_t*, const char*) {
    const MeshObject* o = shape<Added>(a);
    return o ? o->vertexCount : 0;
}

// Like vertexCount, this counts the faces of the geometry shown and gives 0 for a missing object.
template <bool Added>
int32_t YUB_MSABI faceCount(Args a, int32_t*, const char*) {
    const MeshObject* o = shape<Added>(a);
    return o ? o->faceCount : 0;
}

// Only the array being read limits the index here, unlike in readComponent. A missing object, an
// index outside and a third argument that cannot take the vector all answer -1, so 0 means the
// vector was stored.
template <bool Added, What W>
int32_t YUB_MSABI readVector(Args a, int32_t*, const char*) {
    const MeshObject* o = shape<Added>(a);
    const int32_t k = a[1].intValue;
    if (!o || !inside(k, countOf(o, W))) return -1;
    return setArgVec3(a[2], valueOf(o, W, k)) ? 0 : -1;
}

// A missing object gives -1 and an index outside gives 0. Both can also be real coordinates, so a
// script has to check the object and its counts by other means.
template <bool Added, What W, int Component>
float YUB_MSABI readComponent(Args a, int32_t*, const char*) {
    const MeshObject* self = own<Added>(a);
    const MeshObject* o = shape<Added>(a);
    if (!self || !o) return -1.0f;
    const int32_t k = a[1].intValue;
    // Take an impostor with 8 vertices of its own that shows a source of 500: index 100 passes the
    // second test but fails the first and gives 0, while readVector returns the source's vertex
    // 100. The second test is what protects the array access.
    if (!inside(k, countOf(self, W)) || !inside(k, countOf(o, W))) return 0.0f;
    const Vec3 v = valueOf(o, W, k);
    return Component == 0 ? v.x : Component == 1 ? v.y : v.z;
}

// The answer is a vertex number in the geometry shown. A face outside either count gives 0, which
// is also a valid vertex number; a missing object gives -1.
template <bool Added, int Corner>
int32_t YUB_MSABI faceCorner(Args a, int32_t*, const char*) {
    const MeshObject* self = own<Added>(a);
    const MeshObject* o = shape<Added>(a);
    if (!self || !o) return -1;
    const int32_t f = a[1].intValue;
    if (!inside(f, self->faceCount) || !inside(f, o->faceCount)) return 0;
    const MeshFace& face = o->faces[f];
    return Corner == 0 ? face.v0 : Corner == 1 ? face.v1 : face.v2;
}

// The arguments are object, key, vertex and the vector to fill. For an added impostor the keys are
// those of its source.
template <bool Added, bool Normal>
int32_t YUB_MSABI morphRead(Args a, int32_t*, const char*) {
    const MeshObject* o = shape<Added>(a);
    const int32_t key = a[1].intValue, k = a[2].intValue;
    // The order of the tests matters: the object is needed for its key count, and the key number
    // must be in range before its entry is read. An entry may be null even below morphKeyCount.
    if (!o || !inside(key, o->morphKeyCount) || !o->morphKeys[key] || !inside(k, o->vertexCount)) return -1;
    // A key is indexed by vertex number, which is why the vertex count is its limit.
    const MorphKeyEntry& e = o->morphKeys[key][k];
    return setArgVec3(a[3], Normal ? e.normal : e.position) ? 0 : -1;
}

// The answer is the number of keys, not just yes or no: 0 for an object without any and -1 for a
// missing one. It looks at the object's own keys, whereas morphRead looks at those of the geometry
// shown, so the two can disagree for an impostor.
int32_t YUB_MSABI isAddedMorph(Args a, int32_t*, const char*) {
    const MeshObject* o = own<true>(a);
    return o ? o->morphKeyCount : -1;
}

// Refused (-1, nothing changed) until the morph layer supplies the blend.
int32_t YUB_MSABI setAddedMorph(Args a, int32_t*, const char*) {
    // Only the object is checked here. The two key numbers and the blend factor are handed on as
    // the script gave them.
    MeshObject* o = own<true>(a);
    if (!o || !addedApplyMorph) return -1;
    addedApplyMorph(currentScene, a[0].intValue, a[1].intValue, a[2].intValue, a[3].floatValue);
    return 0;
}

using P = What;
// These stand for the Added argument in the rows below. W also names the kind parameter inside
// readVector and readComponent; here it is the world table, and kinds are written through P.
constexpr bool W = false, A = true;

// Many readers are listed under two names with the same handler, so a change to one handler shows
// in both. In the face normal rows the parameter nv is a face number, although it is named like
// the vertex one.
const BuiltinIntRow vertexIntRows[] = {
    {"int getObjectWnv(int n)", vertexCount<W>},
    {"int getWorldnv(int n)", vertexCount<W>},
    {"int getObjectWnf(int n)", faceCount<W>},
    {"int getWorldnf(int n)", faceCount<W>},
    {"int getAddednv(int n)", vertexCount<A>},
    {"int getObjectAnv(int n)", vertexCount<A>},
    {"int getAddednf(int n)", faceCount<A>},
    {"int getObjectAnf(int n)", faceCount<A>},

    {"int getObjectWn(int n,int nv,vector v)", readVector<W, P::Position>},
    {"int getWorldVertex(int n,int nv,vector v)", readVector<W, P::Position>},
    {"int getObjectCalcWn(int n,int nv,vector v)", readVector<W, P::WorldPosition>},
    {"int getWorldVertexCalc(int n,int nv,vector v)", readVector<W, P::WorldPosition>},
    {"int getObjectNormalWn(int n,int nv,vector v)", readVector<W, P::Normal>},
    {"int getWorldNormal(int n,int nv,vector v)", readVector<W, P::Normal>},
    {"int getObjectNormalCalcWn(int n,int nv,vector v)", readVector<W, P::WorldNormal>},
    {"int getWorldNormalCalc(int n,int nv,vector v)", readVector<W, P::WorldNormal>},
    {"int getObjectFaceNormalWn(int n,int nv,vector v)", readVector<W, P::FaceNormal>},
    {"int getWorldFaceNormal(int n,int nv,vector v)", readVector<W, P::FaceNormal>},
    {"int getObjectFaceNormalCalcWn(int n,int nv,vector v)", readVector<W, P::FaceWorldNormal>},
    {"int getWorldFaceNormalCalc(int n,int nv,vector v)", readVector<W, P::FaceWorldNormal>},
    {"int getObjectWAddn(int n,int nv,vector v)", readVector<A, P::Position>},
    {"int getAddedVertex(int n,int nv,vector v)", readVector<A, P::Position>},
    {"int getObjectCalcWAddn(int n,int nv,vector v)", readVector<A, P::WorldPosition>},
    {"int getAddedVertexCalc(int n,int nv,vector v)", readVector<A, P::WorldPosition>},
    {"int getObjectNormalWAddn(int n,int nv,vector v)", readVector<A, P::Normal>},
    {"int getAddedNormal(int n,int nv,vector v)", readVector<A, P::Normal>},
    {"int getObjectNormalCalcWAddn(int n,int nv,vector v)", readVector<A, P::WorldNormal>},
    {"int getAddedNormalCalc(int n,int nv,vector v)", readVector<A, P::WorldNormal>},
    {"int getObjectFaceNormalWAddn(int n,int nv,vector v)", readVector<A, P::FaceNormal>},
    {"int getAddedFaceNormal(int n,int nv,vector v)", readVector<A, P::FaceNormal>},
    {"int getObjectFaceNormalCalcWAddn(int n,int nv,vector v)", readVector<A, P::FaceWorldNormal>},
    {"int getAddedFaceNormalCalc(int n,int nv,vector v)", readVector<A, P::FaceWorldNormal>},

    {"int getWFaceIndices0(int n,int nf)", faceCorner<W, 0>},
    {"int getWorldFaceIndices0(int n,int nf)", faceCorner<W, 0>},
    {"int getWFaceIndices1(int n,int nf)", faceCorner<W, 1>},
    {"int getWorldFaceIndices1(int n,int nf)", faceCorner<W, 1>},
    {"int getWFaceIndices2(int n,int nf)", faceCorner<W, 2>},
    {"int getWorldFaceIndices2(int n,int nf)", faceCorner<W, 2>},
    {"int getAddedFaceIndices0(int n,int nf)", faceCorner<A, 0>},
    {"int getWAddFaceIndices0(int n,int nf)", faceCorner<A, 0>},
    {"int getAddedFaceIndices1(int n,int nf)", faceCorner<A, 1>},
    {"int getWAddFaceIndices1(int n,int nf)", faceCorner<A, 1>},
    {"int getAddedFaceIndices2(int n,int nf)", faceCorner<A, 2>},
    {"int getWAddFaceIndices2(int n,int nf)", faceCorner<A, 2>},

    {"int getWorldMorphVertex(int n,int key,int nv,vector v)", morphRead<W, false>},
    {"int getWorldMorphNormal(int n,int key,int nv,vector v)", morphRead<W, true>},
    {"int getAddedMorphVertex(int n,int key,int nv,vector v)", morphRead<A, false>},
    {"int getAddedMorphNormal(int n,int key,int nv,vector v)", morphRead<A, true>},
    {"int isAddedMorph(int add)", isAddedMorph},
    {"int setAddedMorph(int n,int key1,int key2,float t)", setAddedMorph},
};

// The 36 scalar rows: getObject + what + table + component.
#define YUB_COMPONENT_ROWS(what, table, added, kind)                                      \
    {"float getObject" what table "X(int n,int nv)", readComponent<added, P::kind, 0>}, \
    {"float getObject" what table "Y(int n,int nv)", readComponent<added, P::kind, 1>}, \
    {"float getObject" what table "Z(int n,int nv)", readComponent<added, P::kind, 2>}
// One use makes six rows, X, Y and Z for each of the two tables, so the six uses below give 36.
// Neighbouring string literals join: Normal with the world table and the first component becomes
// getObjectNormalWnX.
#define YUB_WHAT_ROWS(what, kind) YUB_COMPONENT_ROWS(what, "Wn", W, kind), YUB_COMPONENT_ROWS(what, "WAddn", A, kind)

const BuiltinFloatRow vertexFloatRows[] = {
    YUB_WHAT_ROWS("", Position),
    YUB_WHAT_ROWS("Calc", WorldPosition),
    YUB_WHAT_ROWS("Normal", Normal),
    YUB_WHAT_ROWS("NormalCalc", WorldNormal),
    YUB_WHAT_ROWS("FaceNormal", FaceNormal),
    YUB_WHAT_ROWS("FaceNormalCalc", FaceWorldNormal),
};

#undef YUB_WHAT_ROWS
#undef YUB_COMPONENT_ROWS

}  // namespace

// The counts are taken from the arrays, so a row added to either table is included without another
// edit.
BuiltinRowList vertexBuiltinRows() {
    return {vertexIntRows, int32_t(std::size(vertexIntRows)), vertexFloatRows, int32_t(std::size(vertexFloatRows))};
}
