// Where objects stand: positions, rotations, world and orientation matrices, start placements,
// the pack's placement records, note texts and the object selection. Every object number is
// checked; a refused call answers -1 (-1.0) and writes no output.

#include "builtins/scene/arg_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "mesh/mesh_record.h"
#include "player/frame/keyframe_store.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// The orientation matrix (the world matrix without translation) is kept in matrixA.
Mat4& orientationOf(MeshObject* o) { return o->matrixA; }

// Indexed by world object number. Entries start null and afterwards own a malloc'd copy that
// setNote made, so they must be released with free, not delete.
char* worldNotes[SCENE_OBJECTS];
// Kept apart from the world notes, so world object 3 and added object 3 can each have a note.
char* addedNotes[SCENE_OBJECTS];

// Builds a matrix from angles in degrees and an optional position. A null position leaves the
// translation at zero, which gives the pure orientation.
Mat4 composed(const Vec3& rotation, const Vec3* position) {
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerDeg(m, rotation.x, rotation.y, rotation.z);
    // Added after the rotation, so the object turns about its own origin and the position is not
    // itself rotated.
    if (position) mat4AddTranslation(m, position->x, position->y, position->z);
    return m;
}

// The setObject family: the placement is stored, then the world matrix composed from it.
void placeWithMatrix(MeshObject* o) {
    o->transformMode = EXPLICIT_MATRIX;
    o->worldMatrix = composed(o->rotation, &o->position);
}

// The count is the range of valid numbers, not the number of live objects: a slot below it can be
// empty, and calls on that number are then refused.
int32_t YUB_MSABI nbWO(Args, int32_t*, const char*) { return currentScene->worldCount; }
int32_t YUB_MSABI nbWOADD(Args, int32_t*, const char*) { return currentScene->addedCount; }

// One float of an object's placement.
template <MeshObject* (*At)(Args, int), Vec3 MeshObject::*Field, float Vec3::*Axis>
float YUB_MSABI coordinate(Args a, int32_t*, const char*) {
    MeshObject* o = At(a, 0);
    // An object whose coordinate really is -1.0 answers the same as a refused number, so a script
    // cannot tell the two apart from this value alone.
    return o ? (o->*Field).*Axis : -1.0f;
}

// Field selects position or rotation at compile time, so one body serves the whole family of
// vector readers.
template <MeshObject* (*At)(Args, int), Vec3 MeshObject::*Field>
int32_t YUB_MSABI readVector(Args a, int32_t*, const char*) {
    MeshObject* o = At(a, 0);
    // The condition groups as (o && setArgVec3(...)) ? 0 : -1. A null object stops it before the
    // field is read, and an argument that cannot take the vector is refused too.
    return o && setArgVec3(a[1], o->*Field) ? 0 : -1;
}

// World setters leave the explicit-matrix word; added ones hand the object back to its placement.
template <MeshObject* (*At)(Args, int), Vec3 MeshObject::*Field, bool ClearWord>
int32_t YUB_MSABI writeFloats(Args a, int32_t*, const char*) {
    MeshObject* o = At(a, 0);
    if (!o) return -1;
    // Must stay conditional: the world rows pass false, and their objects keep whatever transform
    // mode they had.
    if (ClearWord) o->transformMode = 0;
    // Takes arguments 1, 2 and 3, after the object number. The world matrix is not composed here,
    // unlike in the setObject family.
    o->*Field = argFloats3(a, 1);
    return 0;
}

// The vector form of the added setters. Both the object and the vector are checked before the
// first write, so a bad vector leaves the mode and the placement as they were.
template <Vec3 MeshObject::*Field>
int32_t YUB_MSABI writeAddedVector(Args a, int32_t*, const char*) {
    MeshObject* o = argAdded(a);
    Vec3 v;
    if (!o || !argVec3(a[1], v)) return -1;
    o->transformMode = 0;
    o->*Field = v;
    return 0;
}

// Replaces one field, then composes the matrix from both, so setObjectRotation keeps the stored
// position and setObjectPosition keeps the stored rotation.
template <MeshObject* (*At)(Args, int), Vec3 MeshObject::*Field>
int32_t YUB_MSABI setObjectPlacement(Args a, int32_t*, const char*) {
    MeshObject* o = At(a, 0);
    if (!o) return -1;
    o->*Field = argFloats3(a, 1);
    placeWithMatrix(o);
    return 0;
}

// Copies the source's stored placement, not its world matrix. If the source was last moved by
// setAddedMatrix, the target goes to the source's position and rotation fields instead of to that
// matrix.
int32_t YUB_MSABI setObjectAddedToAdded(Args a, int32_t*, const char*) {
    MeshObject* o = argAdded(a, 0);
    MeshObject* from = argAdded(a, 1);
    // Both numbers are checked before anything is written, so a bad source leaves the target
    // unmoved.
    if (!o || !from) return -1;
    o->position = from->position;
    o->rotation = from->rotation;
    placeWithMatrix(o);
    return 0;
}

int32_t YUB_MSABI setObjectAddedStartPosition(Args a, int32_t*, const char*) {
    MeshObject* o = argAdded(a);
    if (!o) return -1;
    const int32_t n = a[0].intValue;
    // The keyframe store is indexed by the same number as the added objects, which argAdded has
    // already accepted above.
    o->position = mainKeyframeStore.addedBasePosition[n];
    o->rotation = mainKeyframeStore.addedBaseRotation[n];
    placeWithMatrix(o);
    return 0;
}

// Unlike its added twin, this one leaves the world matrix and the explicit-matrix word alone.
int32_t YUB_MSABI setObjectStartPosition(Args a, int32_t*, const char*) {
    MeshObject* o = argWorld(a);
    if (!o) return -1;
    const int32_t n = a[0].intValue;
    // World objects have their own base arrays in the store; the added ones hold different objects
    // under the same numbers.
    o->position = mainKeyframeStore.worldBasePosition[n];
    o->rotation = mainKeyframeStore.worldBaseRotation[n];
    return 0;
}

// Row is only there to give each table row of the same declaration kind its own handler.
template <MeshObject* (*At)(Args, int), bool Orientation, int Row = 0>
int32_t YUB_MSABI getMatrix(Args a, int32_t*, const char*) {
    MeshObject* o = At(a, 0);
    if (!o) return -1;
    // Orientation picks the matrix kept in matrixA; otherwise the full world matrix is given. An
    // argument that cannot hold a matrix answers -1, like a bad number.
    return setArgScriptMatrix(a[1], Orientation ? orientationOf(o) : o->worldMatrix) ? 0 : -1;
}

// Composes a fresh matrix from the stored position and rotation and changes nothing in the object.
// After setAddedMatrix the result can therefore differ from what getAddedMatrix answers.
template <bool WithPosition>
int32_t YUB_MSABI addedComposedMatrix(Args a, int32_t*, const char*) {
    MeshObject* o = argAdded(a);
    if (!o) return -1;
    return setArgScriptMatrix(a[1], composed(o->rotation, WithPosition ? &o->position : nullptr)) ? 0 : -1;
}

// Stores the script's matrix and its orientation part together, so the two getters agree
// afterwards. The position and rotation fields are not touched: getAddedXYZ still answers the old
// placement while getAddedMatrixXYZ answers the new one.
int32_t YUB_MSABI setAddedMatrix(Args a, int32_t*, const char*) {
    MeshObject* o = argAdded(a);
    Mat4 m;
    // The matrix is read into a local first, so a bad argument cannot leave the object half
    // written.
    if (!o || !argScriptMatrix(a[1], m)) return -1;
    o->worldMatrix = m;
    mat4CopyNoTranslation(m, orientationOf(o));
    return 0;
}

// Reads where the world matrix puts the object, which can differ from the position field that
// getWorldXYZ and getAddedXYZ answer.
template <MeshObject* (*At)(Args, int)>
int32_t YUB_MSABI matrixTranslation(Args a, int32_t*, const char*) {
    MeshObject* o = At(a, 0);
    if (!o) return -1;
    Vec3 t;
    mat4GetTranslation(o->worldMatrix, t);
    return setArgVec3(a[1], t) ? 0 : -1;
}

// Recovers the angles from the matrix. Different angle triples can describe the same orientation,
// so the result need not equal the rotation that was stored, even when the object stands the same
// way.
template <MeshObject* (*At)(Args, int)>
int32_t YUB_MSABI matrixAngles(Args a, int32_t*, const char*) {
    MeshObject* o = At(a, 0);
    if (!o) return -1;
    Vec3 r;
    mat4ToEulerDeg(o->worldMatrix, r.x, r.y, r.z);
    return setArgVec3(a[1], r) ? 0 : -1;
}

// Record K's position, rotation or scaling; a missing record is refused like a bad number.
template <int K, Vec3 AddedPlacement::*Field>
int32_t YUB_MSABI placementRecord(Args a, int32_t*, const char*) {
    // Needed before the next line, which uses the raw number as an index.
    if (!argAdded(a)) return -1;
    // K counts from 1 as in the script names, while the slots count from 0: getPositionAdded1
    // reads slot 0 and getPositionAdded4 reads slot 3.
    const AddedPlacement* p = currentScene->addedPlacements[a[0].intValue][K - 1];
    return p && setArgVec3(a[1], p->*Field) ? 0 : -1;
}

// The note is copied whole (its length and the NUL); the old one is freed.
int32_t setNote(char** notes, MeshObject* o, int32_t n, const ScriptVariable& text) {
    // The object serves only as proof that n is a valid index. A missing text is refused, but an
    // empty one is accepted and stored as a single NUL byte.
    if (!o || !text.text) return -1;
    const size_t length = std::strlen(text.text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    // A failed allocation returns here with the old note still in place.
    if (!copy) return -1;
    std::memcpy(copy, text.text, length + 1);
    // Freed only after the copy is complete, so a text that points into the old note is still
    // readable while it is copied. On the first note the entry is null, which free ignores.
    std::free(notes[n]);
    notes[n] = copy;
    return 0;
}

int32_t YUB_MSABI setObjectText(Args a, int32_t*, const char*) {
    // The number is passed on unchecked, which is fine because setNote does not index with it
    // until the object has proved non-null.
    return setNote(worldNotes, argWorld(a), a[0].intValue, a[1]);
}

int32_t YUB_MSABI setObjectAddedText(Args a, int32_t*, const char*) {
    return setNote(addedNotes, argAdded(a), a[0].intValue, a[1]);
}

// An index in range replaces the selection even when its slot is empty (which then clears it); an
// index outside keeps the selection.
template <bool Added>
int32_t YUB_MSABI selectIn(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    const int32_t count = Added ? s->addedCount : s->worldCount;
    // Tests the raw number itself instead of using argAdded or argWorld, because an empty slot has
    // to be told apart from a number out of range.
    if (n < 0 || n >= count || n >= SCENE_OBJECTS) return -1;
    selectedObject = Added ? s->addedObjects[n] : s->worldObjects[n];
    if (!selectedObject) return -1;
    // On success one index holds the number and the other is -1, which tells later code which
    // table the selected object came from.
    selectedAddedIndex = Added ? n : -1;
    selectedWorldIndex = Added ? -1 : n;
    // Selecting is not a pure lookup: it also raises the object's changed mark.
    selectedObject->changed = 1;
    return 0;
}

// Short names for member pointers used as template arguments in the rows below. They must stay
// constexpr, since template arguments have to be constants.
constexpr auto POS = &MeshObject::position;
constexpr auto ROT = &MeshObject::rotation;
constexpr auto X = &Vec3::x;
constexpr auto Y = &Vec3::y;
constexpr auto Z = &Vec3::z;

// Two declarations may differ just in a parameter name, as with getWorldMatrix(int n,...) and
// getWorldMatrix(int wo,...); the second passes Row 1 to get its own handler. Note that
// selectObject works on added objects, and selectWorldObject on world ones.
const BuiltinIntRow placementIntRows[] = {
    {"int nbWO()", nbWO},
    {"int nbWOADD()", nbWOADD},
    {"int getWorldXYZ(int n,vector v)", readVector<argWorld, POS>},
    {"int getWorldRXYZ(int n,vector v)", readVector<argWorld, ROT>},
    {"int getAddedXYZ(int n,vector v)", readVector<argAdded, POS>},
    {"int getAddedRXYZ(int n,vector v)", readVector<argAdded, ROT>},
    {"int getRotationAnimAdded(int add,vector v)", readVector<argAdded, ROT>},
    {"int setXYZ(int wo,float x,float y,float z)", writeFloats<argWorld, POS, false>},
    {"int setRXYZ(int wo,float x,float y,float z)", writeFloats<argWorld, ROT, false>},
    {"int setAddedXYZ(int add,float x,float y,float z)", writeFloats<argAdded, POS, true>},
    {"int setAddedRXYZ(int add,float x,float y,float z)", writeFloats<argAdded, ROT, true>},
    {"int setAddedVectorXYZ(int n,vector v)", writeAddedVector<POS>},
    {"int setAddedVectorRXYZ(int n,vector v)", writeAddedVector<ROT>},
    {"int setObjectPosition(int nwo,float x,float y,float z)", setObjectPlacement<argWorld, POS>},
    {"int setObjectRotation(int nwo,float rx,float ry,float rz)", setObjectPlacement<argWorld, ROT>},
    {"int setObjectAddedPosition(int nwod,float x,float y,float z)", setObjectPlacement<argAdded, POS>},
    {"int setObjectAddedRotation(int nwod,float rx,float ry,float rz)", setObjectPlacement<argAdded, ROT>},
    {"int setObjectAddedToAdded(int nwod,int nn)", setObjectAddedToAdded},
    {"int setObjectAddedStartPosition(int nwod)", setObjectAddedStartPosition},
    {"int setObjectStartPosition(int nwod)", setObjectStartPosition},
    {"int getWorldMatrix(int n,matrix m)", getMatrix<argWorld, false>},
    {"int getWorldMatrix(int wo,matrix m)", getMatrix<argWorld, false, 1>},
    {"int getWorldOrientationMatrix(int n,matrix m)", getMatrix<argWorld, true>},
    {"int getAddedMatrix(int n,matrix m)", getMatrix<argAdded, false>},
    {"int getAddedMatrix(int wo,matrix m)", getMatrix<argAdded, false, 1>},
    {"int getAddedOrientationMatrix(int n,matrix m)", getMatrix<argAdded, true>},
    {"int addedMatrix(int n,matrix m)", addedComposedMatrix<true>},
    {"int addedOrientationMatrix(int n,matrix m)", addedComposedMatrix<false>},
    {"int setAddedMatrix(int wo,matrix m)", setAddedMatrix},
    {"int getWorldMatrixXYZ(int wo,vector coo)", matrixTranslation<argWorld>},
    {"int getAddedMatrixXYZ(int wo,vector coo)", matrixTranslation<argAdded>},
    {"int getWorldMatrixRXYZ(int wo,vector rot)", matrixAngles<argWorld>},
    {"int getAddedMatrixRXYZ(int wo,vector rot)", matrixAngles<argAdded>},
    {"int getPositionAdded1(int nobj,vector v)", placementRecord<1, &AddedPlacement::position>},
    {"int getPositionAdded2(int nobj,vector v)", placementRecord<2, &AddedPlacement::position>},
    {"int getPositionAdded3(int nobj,vector v)", placementRecord<3, &AddedPlacement::position>},
    {"int getPositionAdded4(int nobj,vector v)", placementRecord<4, &AddedPlacement::position>},
    {"int getRotationAdded1(int nobj,vector v)", placementRecord<1, &AddedPlacement::rotation>},
    {"int getRotationAdded2(int nobj,vector v)", placementRecord<2, &AddedPlacement::rotation>},
    {"int getRotationAdded3(int nobj,vector v)", placementRecord<3, &AddedPlacement::rotation>},
    {"int getRotationAdded4(int nobj,vector v)", placementRecord<4, &AddedPlacement::rotation>},
    {"int getScalingAdded1(int nobj,vector v)", placementRecord<1, &AddedPlacement::scaling>},
    {"int getScalingAdded2(int nobj,vector v)", placementRecord<2, &AddedPlacement::scaling>},
    {"int getScalingAdded3(int nobj,vector v)", placementRecord<3, &AddedPlacement::scaling>},
    {"int getScalingAdded4(int nobj,vector v)", placementRecord<4, &AddedPlacement::scaling>},
    {"int setObjectText(int nwo,char *str)", setObjectText},
    {"int setObjectAddedText(int nwod,char *str)", setObjectAddedText},
    {"int selectObject(int wo)", selectIn<true>},
    {"int selectWorldObject(int wo)", selectIn<false>},
};

// Kept in a table of its own because these handlers return float, and their refusal value is -1.0.
const BuiltinFloatRow placementFloatRows[] = {
    {"float getX(int n)", coordinate<argWorld, POS, X>},
    {"float getY(int n)", coordinate<argWorld, POS, Y>},
    {"float getZ(int n)", coordinate<argWorld, POS, Z>},
    {"float getRX(int n)", coordinate<argWorld, ROT, X>},
    {"float getRY(int n)", coordinate<argWorld, ROT, Y>},
    {"float getRZ(int n)", coordinate<argWorld, ROT, Z>},
    {"float getAddX(int n)", coordinate<argAdded, POS, X>},
    {"float getAddY(int n)", coordinate<argAdded, POS, Y>},
    {"float getAddZ(int n)", coordinate<argAdded, POS, Z>},
    {"float getAddRX(int n)", coordinate<argAdded, ROT, X>},
    {"float getAddRY(int n)", coordinate<argAdded, ROT, Y>},
    {"float getAddRZ(int n)", coordinate<argAdded, ROT, Z>},
};

}  // namespace

// Hands out both tables with their lengths, taken from the arrays so that an added row is counted
// by itself.
BuiltinRowList placementBuiltinRows() {
    return {placementIntRows, int32_t(std::size(placementIntRows)), placementFloatRows, int32_t(std::size(placementFloatRows))};
}
