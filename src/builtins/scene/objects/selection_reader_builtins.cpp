// The selected object's readers, the last-hit readers of world and added objects, the MappingInfo
// readers, projections of an object's vertex or face centre onto the view and the screen, and the
// averages over the vertices inside a window of texture coordinates. Vertex, face and object numbers
// are checked (-1 for the int readers, 0 for the float ones, nothing written).

#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/textures/mapping_info.h"

#include "device/render_device.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// One 255th, rounded: a byte of 255 becomes about 1 and 128 about 0.502.
constexpr float BYTE_TO_UNIT = 0.003921569f;

// Null stands for no selection, a negative number or one at or past vertexCount, so callers have a
// single pointer to test. The result points into the object's own vertex array and holds only as
// long as that array does.
const MeshVertex* selectedVertex(int32_t n) {
    const MeshObject* o = selectedObject;
    return o != nullptr && n >= 0 && n < o->vertexCount ? &o->vertices[n] : nullptr;
}
// Takes the object as a parameter because the selection readers and getVectorObject share it. A
// null object is accepted, so selectedObject can be passed in unchecked.
const MeshFace* faceOf(const MeshObject* o, int32_t n) {
    return o != nullptr && n >= 0 && n < o->faceCount ? &o->faces[n] : nullptr;
}

// -1 means nothing is selected, which keeps it apart from a selected mesh with 0 vertices.
int32_t YUB_MSABI getnbVertices(Args, int32_t*, const char*) { return selectedObject ? selectedObject->vertexCount : -1; }
int32_t YUB_MSABI getnbFaces(Args, int32_t*, const char*) { return selectedObject ? selectedObject->faceCount : -1; }

// The member pointer picks position or normal at compile time, so both readers share one range
// check.
template <Vec3 MeshVertex::*Field>
int32_t YUB_MSABI getVertexVec(Args a, int32_t*, const char*) {
    const MeshVertex* v = selectedVertex(a[0].intValue);
    // The null test has to stay on the left: it stops v->*Field from being evaluated for a refused
    // number.
    if (v == nullptr || !setArgVec3(a[1], v->*Field)) return -1;
    return 0;
}

template <int32_t Corner>
int32_t YUB_MSABI getFaceCorner(Args a, int32_t*, const char*) {
    const MeshFace* f = faceOf(selectedObject, a[0].intValue);
    if (f == nullptr) return -1;
    // Gives the corner's index into the vertex array as the face stores it, a number that
    // getVertex and getNormal accept as n.
    return Corner == 0 ? f->v0 : Corner == 1 ? f->v1 : f->v2;
}

int32_t YUB_MSABI getNormalFace(Args a, int32_t*, const char*) {
    const MeshFace* f = faceOf(selectedObject, a[0].intValue);
    if (f == nullptr || !setArgVec3(a[1], f->normal)) return -1;
    return 0;
}

int32_t YUB_MSABI getTag(Args a, int32_t*, const char*) {
    const MeshFace* f = faceOf(selectedObject, a[0].intValue);
    return f ? f->tag : -1;
}

int32_t YUB_MSABI resetTag(Args, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    if (o == nullptr) return -1;
    // Clears the tag that getTag reads, on every face of the selection. A mesh without faces still
    // returns 0, as -1 is kept for no selection.
    for (int32_t i = 0; i < o->faceCount; ++i) o->faces[i].tag = 0;
    return 0;
}

int32_t YUB_MSABI getVertexMap(Args a, int32_t*, const char*) {
    const MeshVertex* v = selectedVertex(a[0].intValue);
    if (v == nullptr) return -1;
    // Both names are resolved before either value is written, so a bad second name leaves the
    // first variable as it was.
    ScriptVariable* x = scriptVariableNamed(a[1]);
    ScriptVariable* y = scriptVariableNamed(a[2]);
    if (x == nullptr || y == nullptr) return -1;
    x->floatValue = v->uv.x;
    y->floatValue = v->uv.y;
    return 0;
}

// --- last hits

template <MeshObject* (*At)(SceneContext*, int32_t), Vec3 MeshObject::*Field>
int32_t YUB_MSABI getHit(Args a, int32_t*, const char*) {
    // No hit test runs here. The fields hold what an earlier test left on the object, for instance
    // the point distanceTo measured to.
    const MeshObject* o = At(currentScene, a[0].intValue);
    if (o == nullptr || !setArgVec3(a[1], o->*Field)) return -1;
    return 0;
}

// An object number that names nothing reads as 0, the same as a real coordinate of 0; the vector
// readers built on getHit return -1 there and can tell the two apart.
template <MeshObject* (*At)(SceneContext*, int32_t), float Vec3::*Axis>
float YUB_MSABI getHitAxis(Args a, int32_t*, const char*) {
    const MeshObject* o = At(currentScene, a[0].intValue);
    return o ? o->lastHitPoint.*Axis : 0.0f;
}

// --- MappingInfo

template <int32_t MappingInfo::*Field>
int32_t YUB_MSABI getValueMI(Args, int32_t*, const char*) { return mappingInfo.*Field; }

float YUB_MSABI getValueMIAlpha(Args, int32_t*, const char*) { return float(mappingInfo.a) * BYTE_TO_UNIT; }

int32_t YUB_MSABI getValueMIColor(Args a, int32_t*, const char*) {
    const Vec3 c{float(mappingInfo.r) * BYTE_TO_UNIT, float(mappingInfo.g) * BYTE_TO_UNIT, float(mappingInfo.b) * BYTE_TO_UNIT};
    return setArgVec3(a[0], c) ? 0 : -1;
}

// A script vector has three components and the texture coordinates fill two, so z is set to 0.
int32_t YUB_MSABI getValueMICoord(Args a, int32_t*, const char*) {
    return setArgVec3(a[0], {mappingInfo.u, mappingInfo.v, 0}) ? 0 : -1;
}

// --- projections

// (q, 1) through m as a row vector, divided by the fourth component.
Vec3 projectRow(const Vec3& q, const Mat4& m) {
    float r[4];
    // m.m[12 + j] is the translation, taken whole because the point's fourth component is 1. With
    // an identity matrix whose m[12] is 5, (1, 2, 3) gives r = (6, 2, 3, 1), and the division by 1
    // changes nothing. All four sums are needed before dividing, since r[3] comes last.
    for (int32_t j = 0; j < 4; ++j) r[j] = q.x * m.m[j] + q.y * m.m[4 + j] + q.z * m.m[8 + j] + m.m[12 + j];
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

// Face selects a face centre over a single vertex, and Screen carries the view-space point on to
// the screen. Both start from the stored position field, not worldPosition.
template <bool Screen, bool Face>
int32_t YUB_MSABI getVectorObject(Args a, int32_t*, const char*) {
    const MeshObject* o = worldAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    Vec3 q;
    if (Face) {
        const MeshFace* f = faceOf(o, a[1].intValue);
        if (f == nullptr) return -1;
        const int32_t c[3] = {f->v0, f->v1, f->v2};
        q = {0, 0, 0};
        for (int32_t k : c) {
            // The face's own indices are checked too, before they are used to read vertices. A bad
            // corner leaves before the script's vector is written.
            if (k < 0 || k >= o->vertexCount) return -1;
            const Vec3& p = o->vertices[k].position;
            // Each corner adds a third of itself, so the sum is already the centre: x values of 0,
            // 3 and 6 add 0, 1 and 2 and give 3.
            q = {q.x + p.x / 3, q.y + p.y / 3, q.z + p.z / 3};
        }
    } else {
        if (a[1].intValue < 0 || a[1].intValue >= o->vertexCount) return -1;
        q = o->vertices[a[1].intValue].position;
    }
    const RenderDevice& d = drawDevice();
    Vec3 r = projectRow(q, d.cameraView);
    // The order is view, projection, screen map. Each projectRow divides by its own fourth
    // component, so the screen map receives coordinates already divided by the projection's.
    if (Screen) r = projectRow(projectRow(r, d.projection), d.screenMap);
    return setArgVec3(a[2], r) ? 0 : -1;
}

// --- texture-coordinate windows

template <MeshObject* (*At)(SceneContext*, int32_t), bool World>
int32_t YUB_MSABI getLocal(Args a, int32_t*, const char*) {
    // Returns 1 when at least one vertex lies in the window. A missing object or an empty window
    // returns 0 and leaves both script vectors untouched.
    const MeshObject* o = At(currentScene, a[0].intValue);
    if (o == nullptr) return 0;
    const float x1 = a[1].floatValue, y1 = a[2].floatValue, x2 = a[3].floatValue, y2 = a[4].floatValue;
    Vec3 g{0, 0, 0}, n{0, 0, 0};
    int32_t count = 0;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const MeshVertex& v = o->vertices[i];
        // All four bounds are strict: with x1 = 0.5 a vertex at u = 0.5 is left out. Bounds given
        // in reverse order match nothing, and the negated form also skips a NaN coordinate.
        if (!(x1 < v.uv.x && v.uv.x < x2 && y1 < v.uv.y && v.uv.y < y2)) continue;
        const Vec3& p = World ? v.worldPosition : v.position;
        const Vec3& m = World ? v.worldNormal : v.normal;
        g = {g.x + p.x, g.y + p.y, g.z + p.z};
        n = {n.x + m.x, n.y + m.y, n.z + m.z};
        ++count;
    }
    // Keeps the average below from dividing by zero.
    if (count == 0) return 0;
    g = {g.x / float(count), g.y / float(count), g.z / float(count)};
    // The normal sum isn't divided by count because normalizing removes its length anyway: (1, 0,
    // 0) and (0, 1, 0) add to (1, 1, 0) and end as about (0.707, 0.707, 0).
    vec3Normalize(n);
    setArgVec3(a[5], g);
    setArgVec3(a[6], n);
    return 1;
}

// The parameter order in each declaration must match the a[] indices its handler reads. The Calc
// rows of getLocal average worldPosition and worldNormal, the plain ones the stored position and
// normal.
const BuiltinIntRow selectionReaderIntRows[] = {
    {"int getnbVertices()", getnbVertices},
    {"int getnbFaces()", getnbFaces},
    {"int getVertex(int n,vector v)", getVertexVec<&MeshVertex::position>},
    {"int getNormal(int n,vector n)", getVertexVec<&MeshVertex::normal>},
    {"int getFaceV0(int n)", getFaceCorner<0>},
    {"int getFaceV1(int n)", getFaceCorner<1>},
    {"int getFaceV2(int n)", getFaceCorner<2>},
    {"int getNormalFace(int n,vector v)", getNormalFace},
    {"int getTag(int n)", getTag},
    {"int resetTag()", resetTag},
    {"int getVertexMap(int n,char* _x,char* _y)", getVertexMap},
    {"int getI(int n,vector v)", getHit<worldAt, &MeshObject::lastHitPoint>},
    {"int getNormalI(int n,vector v)", getHit<worldAt, &MeshObject::lastHitNormal>},
    {"int getIAdded(int n,vector v)", getHit<addedAt, &MeshObject::lastHitPoint>},
    {"int getNormalIAdded(int n,vector v)", getHit<addedAt, &MeshObject::lastHitNormal>},
    {"int getValueMIR()", getValueMI<&MappingInfo::r>},
    {"int getValueMIG()", getValueMI<&MappingInfo::g>},
    {"int getValueMIB()", getValueMI<&MappingInfo::b>},
    {"int getValueMIA()", getValueMI<&MappingInfo::a>},
    {"int getValueMIColor(vector rgb)", getValueMIColor},
    {"int getValueMICoord(vector map)", getValueMICoord},
    {"int getVectorObject(int nobj,int nv,vector v)", getVectorObject<false, false>},
    {"int getVectorObject2d(int nobj,int nv,vector v)", getVectorObject<true, false>},
    {"int getVectorObjectFace(int nobj,int nf,vector v)", getVectorObject<false, true>},
    {"int getLocalWorld(int wo,float x1,float y1,float x2,float y2,vector G,vector N)", getLocal<worldAt, false>},
    {"int getLocalWorldCalc(int wo,float x1,float y1,float x2,float y2,vector G,vector N)", getLocal<worldAt, true>},
    {"int getLocalAdded(int add,float x1,float y1,float x2,float y2,vector G,vector N)", getLocal<addedAt, false>},
    {"int getLocalAddedCalc(int add,float x1,float y1,float x2,float y2,vector G,vector N)", getLocal<addedAt, true>},
};

// Handlers that return float need a table of their own, as the row type differs from the int one.
const BuiltinFloatRow selectionReaderFloatRows[] = {
    {"float getIX(int n)", getHitAxis<worldAt, &Vec3::x>},
    {"float getIY(int n)", getHitAxis<worldAt, &Vec3::y>},
    {"float getIZ(int n)", getHitAxis<worldAt, &Vec3::z>},
    {"float getIXAdded(int n)", getHitAxis<addedAt, &Vec3::x>},
    {"float getIYAdded(int n)", getHitAxis<addedAt, &Vec3::y>},
    {"float getIZAdded(int n)", getHitAxis<addedAt, &Vec3::z>},
    {"float getValueMIAlpha()", getValueMIAlpha},
};

}  // namespace

// The counts come from the arrays themselves, so an added row is picked up without further edits.
BuiltinRowList selectionReaderBuiltinRows() {
    return {selectionReaderIntRows, int32_t(std::size(selectionReaderIntRows)), selectionReaderFloatRows, int32_t(std::size(selectionReaderFloatRows))};
}
