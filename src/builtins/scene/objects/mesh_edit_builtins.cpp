// The mesh editing built-ins: vertex, face and morph-key writes, normals, coplanar fills,
// tessellation and edge relaxation on the selected object, and whole-object operations (matrix, welds,
// the face ref byte) on added objects. Vertex, key, face and object numbers are checked (-1, nothing
// changed).

#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_record.h"
#include "mesh/refine/tessellate.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/vertex_weld.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// Meshes are edited along two paths: most handlers change the selected object in place, while the
// mesh-prefixed ones take an added object's number and start from clearedAdded. Tessellation and
// welding build a new mesh instead, which then takes the old one's slot in the scene. Relaxation
// walks the faces edge by edge and shortens edges that are too long, either to one given length or
// to lengths stored earlier in the faces. The value here is what tessellation returns when the
// selection isn't an added object, which keeps it apart from the ordinary failure, -1.
constexpr int32_t WORLD_SELECTION = -666;

bool vertexIn(const MeshObject* o, int32_t n) { return n >= 0 && n < o->vertexCount; }
bool faceIn(const MeshObject* o, int32_t n) { return n >= 0 && n < o->faceCount; }

int32_t YUB_MSABI setVertex(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    Vec3 p;
    if (o == nullptr || !vertexIn(o, a[0].intValue) || !argVec3(a[1], p)) return -1;
    // Only the position changes; normals stay as they were until calculateNormals is called.
    o->vertices[a[0].intValue].position = p;
    return 0;
}

int32_t YUB_MSABI setVertexMap(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    if (o == nullptr || !vertexIn(o, a[0].intValue)) return -1;
    o->vertices[a[0].intValue].uv = {a[1].floatValue, a[2].floatValue};
    return 0;
}

int32_t YUB_MSABI setVertexKey(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    const int32_t n = a[0].intValue, k = a[1].intValue;
    Vec3 p;
    // The key number is tested against both the object's count and the fixed table size, then the
    // key itself for null, before the vertex number indexes into it.
    if (o == nullptr || !vertexIn(o, n) || k < 0 || k >= o->morphKeyCount || k >= MESH_MAX_MORPH_KEYS ||
        o->morphKeys[k] == nullptr || !argVec3(a[2], p))
        return -1;
    o->morphKeys[k][n].position = p;
    return 0;
}

int32_t YUB_MSABI setFace(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    const int32_t n = a[0].intValue;
    if (o == nullptr || !faceIn(o, n)) return -1;
    const int32_t i0 = a[1].intValue, i1 = a[2].intValue, i2 = a[3].intValue;
    // All three corners are checked before the first write, so a bad number leaves the face whole.
    if (!vertexIn(o, i0) || !vertexIn(o, i1) || !vertexIn(o, i2)) return -1;
    MeshFace& f = o->faces[n];
    f.v0 = i0, f.v1 = i1, f.v2 = i2;
    // A face holds its corners twice, as numbers and as pointers into the vertex array, and both
    // must name the same vertices.
    f.p0 = &o->vertices[i0], f.p1 = &o->vertices[i1], f.p2 = &o->vertices[i2];
    return 0;
}

int32_t YUB_MSABI setFaceTag(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    if (o == nullptr || !faceIn(o, a[0].intValue)) return -1;
    o->faces[a[0].intValue].tag = a[1].intValue;
    return 0;
}

int32_t YUB_MSABI setFaceRef(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    if (o == nullptr || !faceIn(o, a[0].intValue)) return -1;
    o->faces[a[0].intValue].ref = uint8_t(a[1].intValue & 0xff);
    // Only the low byte is kept: 300 is stored as 44 and -1 as 255.
    return 0;
}

int32_t YUB_MSABI setCoo(Args a, int32_t*, const char*) {
    if (selectedObject == nullptr) return -1;
    // This moves the object's own position and leaves its vertices untouched.
    selectedObject->position = {a[0].floatValue, a[1].floatValue, a[2].floatValue};
    return 0;
}

int32_t YUB_MSABI calculateNormals(Args, int32_t*, const char*) {
    if (selectedObject == nullptr) return -1;
    meshSmoothNormals(selectedObject);
    return 0;
}

int32_t YUB_MSABI tagCoplanar(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    const int32_t nf = a[0].intValue;
    if (o == nullptr || !faceIn(o, nf)) return -1;
    meshTagCoplanarRegion(o, nf, nf, a[1].intValue);
    return 0;
}

int32_t YUB_MSABI tagRecurs(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    const int32_t nf = a[0].intValue;
    if (o == nullptr || !faceIn(o, nf)) return -1;
    // The value is narrowed to 16 bits, so 70000 arrives as 4464.
    meshMarkCoplanarRegion(o, nf, nf, int16_t(a[1].intValue));
    return 0;
}

// The selected added object replaced by `made`; the selection follows it.
void replaceSelected(MeshObject* made) {
    SceneContext* s = currentScene;
    // The index is saved first because it is needed again after the drop, for both the slot and
    // the selection.
    const int32_t n = selectedAddedIndex;
    sceneDropAdded(s, n);
    s->addedObjects[n] = made;
    made->changed = 1;
    // The old mesh has been dropped, so the selection must move to the new one before another
    // handler uses it.
    selectedObject = made;
    selectedAddedIndex = n;
    selectedWorldIndex = -1;
}

template <bool Tagged>
int32_t YUB_MSABI tesselate(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    if (o == nullptr) return -1;
    // The result is stored by added index, so that index must still lead to the selected object;
    // otherwise the wrong slot would be replaced.
    if (selectedAddedIndex < 0 || addedAt(currentScene, selectedAddedIndex) != o) return WORLD_SELECTION;
    MeshObject* made = Tagged ? meshTesselateTagged(o, a[0].intValue) : meshTesselate(o);
    // A failed build returns before anything is dropped, so the old object stays selected and in
    // its slot.
    if (made == nullptr) return -1;
    replaceSelected(made);
    return 0;
}

// One edge a -> b pulled to length `len` about a point: A to the mean of A and (mid + len/2 e) and B
// = A - len e (Halves), or symmetric about the midpoint. Zero-length edges have no direction.
template <bool Halves>
void pullEdge(Vec3& A, Vec3& B, float len) {
    const Vec3 d{A.x - B.x, A.y - B.y, A.z - B.z};
    const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Edges are only ever shortened. Written as a negation, the test also stops on a NaN length,
    // and the second half prevents a division by zero when len is negative.
    if (!(l > len) || l <= 0) return;
    const Vec3 e{d.x / l, d.y / l, d.z / l};
    const Vec3 m{(A.x + B.x) * 0.5f, (A.y + B.y) * 0.5f, (A.z + B.z) * 0.5f};
    const float h = len * 0.5f;
    if (Halves) {
        // With A at x = 10, B at 0 and len 4, the midpoint is 5 and A becomes (10 + 5 + 2) / 2 =
        // 8.5. B is then measured from the new A and lands on 4.5. The symmetric form would give 7
        // and 3.
        A = {(A.x + m.x + h * e.x) * 0.5f, (A.y + m.y + h * e.y) * 0.5f, (A.z + m.z + h * e.z) * 0.5f};
        B = {A.x - len * e.x, A.y - len * e.y, A.z - len * e.z};
    } else {
        A = {m.x + h * e.x, m.y + h * e.y, m.z + h * e.z};
        B = {m.x - h * e.x, m.y - h * e.y, m.z - h * e.z};
    }
}

// The relaxation handlers index vertices straight from the face numbers, so they call this first.
// They move positions but never change those numbers, so one check covers all passes.
bool facesValid(const MeshObject* o) {
    for (int32_t i = 0; i < o->faceCount; ++i) {
        const MeshFace& f = o->faces[i];
        if (!vertexIn(o, f.v0) || !vertexIn(o, f.v1) || !vertexIn(o, f.v2)) return false;
    }
    return true;
}

template <typename Fn>
void forEachEdge(MeshObject* o, Fn fn) {
    for (int32_t i = 0; i < o->faceCount; ++i) {
        MeshFace& f = o->faces[i];
        const int32_t c[3] = {f.v0, f.v1, f.v2};
        // The edges run v0-v1, v1-v2, v2-v0, and k is the edge number that restLength relies on.
        // Positions are passed by reference, so each edge sees the moves made before it, and an
        // edge shared by two faces is handled twice per pass.
        for (int32_t k = 0; k < 3; ++k) fn(f, k, o->vertices[c[k]].position, o->vertices[c[(k + 1) % 3]].position);
    }
}

int32_t YUB_MSABI relaxation(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    if (o == nullptr || !facesValid(o)) return -1;
    const float len = a[1].floatValue;
    // The length is doubled, so with len 1 only edges longer than 2 are pulled, down to 2. A pass
    // count of 0 or less changes nothing.
    for (int32_t pass = 0; pass < a[0].intValue; ++pass)
        forEachEdge(o, [len](MeshFace&, int32_t, Vec3& A, Vec3& B) { pullEdge<true>(A, B, 2 * len); });
    return 0;
}

float restLength(const MeshFace& f, int32_t k) {
    float r[3];
    // The three edge lengths are kept as raw float bytes in the face's corner field, so they are
    // copied out rather than read through its own type.
    std::memcpy(r, f.corner, sizeof r);
    return r[k];
}

template <bool Halves>
int32_t YUB_MSABI relaxationMesh(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    if (o == nullptr || !facesValid(o)) return -1;
    const int32_t N = a[0].intValue;
    // A negative N measures the mesh instead of moving it, and must come before the calls that
    // relax. It overwrites each face's corner field with the current edge lengths.
    if (N < 0) {
        for (int32_t i = 0; i < o->faceCount; ++i) {
            MeshFace& f = o->faces[i];
            const Vec3 p[3] = {o->vertices[f.v0].position, o->vertices[f.v1].position, o->vertices[f.v2].position};
            float r[3];
            for (int32_t k = 0; k < 3; ++k) {
                // The edge order must match forEachEdge, or a later pass would pull an edge to
                // another edge's length.
                const Vec3 &A = p[k], &B = p[(k + 1) % 3];
                r[k] = std::sqrt((A.x - B.x) * (A.x - B.x) + (A.y - B.y) * (A.y - B.y) + (A.z - B.z) * (A.z - B.z));
            }
            std::memcpy(f.corner, r, sizeof r);
        }
        return 0;
    }
    // Each edge is pulled back to its own stored length, and those already at or below it stay
    // put.
    for (int32_t pass = 0; pass < N; ++pass)
        forEachEdge(o, [](MeshFace& f, int32_t k, Vec3& A, Vec3& B) { pullEdge<Halves>(A, B, restLength(f, k)); });
    return 0;
}

// Added object n with every face tag and mark and vertex mark and aux word cleared, marked changed.
MeshObject* clearedAdded(int32_t n) {
    MeshObject* o = addedAt(currentScene, n);
    if (o == nullptr) return nullptr;
    for (int32_t i = 0; i < o->faceCount; ++i) o->faces[i].tag = 0, o->faces[i].mark = 0;
    for (int32_t i = 0; i < o->vertexCount; ++i) o->vertices[i].mark = 0, o->vertices[i].aux = 0;
    o->changed = 1;
    return o;
}

int32_t YUB_MSABI meshApply(Args a, int32_t*, const char*) {
    Mat4 m;
    // The matrix is read before clearedAdded runs, so an unreadable one leaves the object's tags
    // and marks alone.
    if (!argScriptMatrix(a[1], m)) return -1;
    MeshObject* o = clearedAdded(a[0].intValue);
    if (o == nullptr) return -1;
    Mat4 n = m;
    // The second matrix keeps just the 3 by 3 part, because directions must not be shifted by the
    // translation in elements 12 to 14.
    n.m[3] = n.m[7] = n.m[11] = 0;
    n.m[12] = n.m[13] = n.m[14] = 0;
    n.m[15] = 1;
    meshTransformInPlace(o, m, n);
    meshCalculateNormals(o, -1);
    return 0;
}

template <bool Full>
int32_t YUB_MSABI meshLinear(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    MeshObject* o = clearedAdded(n);
    if (o == nullptr) return -1;
    // The two script names differ only in this last argument. If the weld gives null, the old
    // object keeps its slot, with its tags and marks already cleared.
    MeshObject* made = meshWeldVertices(o, tolFine(), Full ? 100.0f : 0.1f * tolMedium());
    if (made == nullptr) return -1;
    // The old mesh is the weld's input, so it can be dropped only after the new one exists.
    sceneDropAdded(currentScene, n);
    currentScene->addedObjects[n] = made;
    for (int32_t i = 0; i < made->faceCount; ++i) made->faces[i].tag = 0, made->faces[i].mark = 0;
    for (int32_t i = 0; i < made->vertexCount; ++i) made->vertices[i].mark = 0, made->vertices[i].aux = 0;
    made->changed = 1;
    return 0;
}

int32_t YUB_MSABI meshSetRef(Args a, int32_t*, const char*) {
    // Setting the ref also wipes the object's tags, marks and aux words, because the object is
    // fetched through clearedAdded.
    MeshObject* o = clearedAdded(a[0].intValue);
    if (o == nullptr) return -1;
    for (int32_t i = 0; i < o->faceCount; ++i) o->faces[i].ref = uint8_t(a[1].intValue & 0xff);
    return 0;
}

const BuiltinIntRow meshEditIntRows[] = {
    {"int setVertex(int n,vector v)", setVertex},
    {"int setVertice(int n,vector v)", setVertex},
    {"int setVertexMap(int n,float u,float v)", setVertexMap},
    {"int setVerticeMap(int n,float u,float v)", setVertexMap},
    {"int setVertexKey(int n,int k,vector v)", setVertexKey},
    {"int setFace(int n,int i0,int i1,int i2)", setFace},
    {"int setFaceTag(int n,int tag)", setFaceTag},
    {"int setFaceRef(int n,int ref)", setFaceRef},
    {"int setCoo(float x,float y,float z)", setCoo},
    {"int calculateNormals()", calculateNormals},
    {"int tagCoplanar(int nf,int tag)", tagCoplanar},
    {"int tagRecurs(int nf,int tag)", tagRecurs},
    {"int tesselate()", tesselate<false>},
    {"int tesselateSelected(int tag)", tesselate<true>},
    {"int relaxation(int N,float len)", relaxation},
    {"int relaxationMesh(int N)", relaxationMesh<true>},
    {"int relaxationMeshMelt(int N)", relaxationMesh<false>},
    {"int meshApply(int wo,matrix m)", meshApply},
    {"int meshLinear(int wo)", meshLinear<false>},
    {"int meshLinearFull(int wo)", meshLinear<true>},
    {"int meshSetRef(int wo,int ref)", meshSetRef},
};

}  // namespace

BuiltinRowList meshEditBuiltinRows() { return {meshEditIntRows, int32_t(std::size(meshEditIntRows)), nullptr, 0}; }
