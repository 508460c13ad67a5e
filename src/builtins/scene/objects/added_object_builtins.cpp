// Making and unmaking added objects: empty objects, bank copies, duplicates, pieces of objects cut
// apart under physics, and world-space copies gathered for an environment's static mesh; the
// per-object switches and settings beside them. Every append checks the table first (a full table
// refuses with -1 and makes nothing); object, environment and bank numbers are checked.

#include "builtins/scene/collision_results.h"
#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"
#include "mesh/bsp/mesh_boolean.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_fixed_objects.h"
#include "physics/bodies/physics_props.h"
#include "physics/physics_settings.h"
#include "physics/physics_threaded_step.h"
#include "reduvizuz/bodies/split_added.h"
#include "reduvizuz/reduvizuz_state.h"
#include "scene/objects/object_buffers.h"
#include "scene/objects/object_script_cursor.h"
#include "scene/scene_backup.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>


namespace {

using Args = ScriptVariable*;

// Object rotations are kept in degrees while the matrix and trigonometry code works in radians:
// multiply by this to get degrees, divide to get radians.
constexpr float DEGREES_PER_RADIAN = 57.29577951f;

SceneContext* scene() { return currentScene; }

Vec3 scaled(const Vec3& v, float k) { return {v.x * k, v.y * k, v.z * k}; }

// Buffers are device objects: a scene drawn by no device keeps none.
void buildBuffers(SceneContext* s, int32_t n) {
    if (s->device != nullptr) sceneBuildAddedBuffers(s, n);
}

// --- creation

template <bool Added>
int32_t YUB_MSABI newObject(Args a, int32_t*, const char*) {
    SceneContext* s = scene();
    // Room is checked before the object is made, because an append that refuses does not take the
    // object and would leave it with no owner.
    if (Added ? !addedRoomFor(s, 1) : !worldRoomFor(s, 1)) return -1;
    MeshObject* o = newSizedObject(s, a[0].intValue, a[1].intValue);
    if (o == nullptr) return -1;
    return Added ? sceneAppendAdded(s, o) : sceneAppendWorld(s, o);
}

// A bank's own copy at the origin, unrotated.
MeshObject* originCopy(const MeshObject* source) {
    MeshObject* copy = meshClone(source);
    copy->position = {};
    copy->rotation = {};
    return copy;
}

// Bank is an index into objectBank, so the script's bank 1 is index 0. An empty bank and a full
// table both answer -1, and the bank keeps its own mesh, so one bank can be appended many times.
template <int Bank>
int32_t YUB_MSABI newObjectBank(Args, int32_t*, const char*) {
    SceneContext* s = scene();
    const MeshObject* bank = objectBank[Bank];
    if (bank == nullptr || !addedRoomFor(s, 1)) return -1;
    MeshObject* o = originCopy(bank);
    o->changed = 1;
    o->sceneId = s->sceneId;
    return sceneAppendAdded(s, o);
}

int32_t YUB_MSABI duplicateAdded(Args a, int32_t*, const char*) {
    SceneContext* s = scene();
    const MeshObject* source = addedAt(s, a[0].intValue);
    if (source == nullptr || !addedRoomFor(s, 1)) return -1;
    MeshObject* o = meshClone(source);
    o->changed = 1;
    o->sceneId = s->sceneId;
    const int32_t n = sceneAppendAdded(s, o);
    // This must follow the append, which writes tag 0 into the slot. Only the low 8 bits are kept,
    // so 257 is stored as 1.
    sceneSetAddedTagByte(s, n, a[1].intValue);
    if (s->buffersActive) buildBuffers(s, n);
    refreshAddedWithSceneLights(s, n);
    return n;
}

// The old object goes (body, buffers, selection) before the new empty one takes its slot.
int32_t YUB_MSABI modifyObject(Args a, int32_t*, const char*) {
    SceneContext* s = scene();
    const int32_t n = a[0].intValue;
    if (addedAt(s, n) == nullptr) return -1;
    // The replacement is made before the old object is dropped, so a refused size leaves the slot
    // as it was.
    MeshObject* o = newSizedObject(s, a[1].intValue, a[2].intValue);
    if (o == nullptr) return -1;
    sceneDropAdded(s, n);
    // The object number stays valid because dropping does not change addedCount. The visible flag
    // and the tag byte are not reset here, as they would be by an append.
    s->addedObjects[n] = o;
    return n;
}

// --- banks and settings

template <int Bank>
int32_t YUB_MSABI setObjectBank(Args a, int32_t*, const char*) {
    const MeshObject* source = addedAt(scene(), a[0].intValue);
    if (source == nullptr) return -1;
    // The source is checked and copied before the bank's old mesh goes, so a refused call leaves
    // the bank filled.
    MeshObject* copy = originCopy(source);
    sceneReleaseMesh(objectBank[Bank]);
    objectBank[Bank] = copy;
    return 0;
}

// The value is shared and stays until the next call. appendPiece gives it to every piece made
// afterwards, cut down to its low 8 bits.
int32_t YUB_MSABI destroyAddedSetType(Args a, int32_t*, const char*) {
    destroyPieceTag = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI setObjParams(Args a, int32_t*, const char*) {
    propSettings.response = a[0].floatValue;
    propSettings.friction = a[1].floatValue;
    return 0;
}

// A text of one character holds no line to walk: the previous choice stays.
int32_t YUB_MSABI setScriptAdded(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(scene(), a[0].intValue);
    if (o == nullptr) return -1;
    // The cursor holds the object's number, not its pointer. A shorter text still answers 0, so
    // the result does not tell whether the choice changed.
    if (meshTextSize(o) >= 2) objectScriptCursor.object = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI toggleAddedMatrices(Args a, int32_t*, const char*) {
    MeshObject* o = addedAt(scene(), a[0].intValue);
    if (o == nullptr) return -1;
    // Any non-zero value selects the explicit matrix. Mode and matrices are set by separate calls:
    // setAddedMatrices stores its matrices without touching the mode.
    o->transformMode = a[1].intValue != 0 ? EXPLICIT_MATRIX : 0;
    return 0;
}

// Script matrices arrive transposed; the orientation matrix is kept in matrixA.
int32_t YUB_MSABI setAddedMatrices(Args a, int32_t*, const char*) {
    MeshObject* o = addedAt(scene(), a[0].intValue);
    Mat4 m, mr;
    // Both matrices are read into locals first, so a bad second argument cannot leave the object
    // with one new matrix and one old.
    if (o == nullptr || !argScriptMatrix(a[1], m) || !argScriptMatrix(a[2], mr)) return -1;
    o->worldMatrix = m;
    o->matrixA = mr;
    return 0;
}

// --- shape edits

int32_t YUB_MSABI scaleAdded(Args a, int32_t*, const char*) {
    MeshObject* o = addedAt(scene(), a[0].intValue);
    if (o == nullptr) return -1;
    const Vec3 k{a[1].floatValue, a[2].floatValue, a[3].floatValue};
    // Scaling is about the local origin and leaves the object's position alone: factors (3, 1,
    // 0.5) take a vertex at (2, 0, 1) to (6, 0, 0.5). A negative factor mirrors, and a zero factor
    // flattens the shape so that no later scaling brings it back.
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        Vec3& p = o->vertices[i].position;
        p = {p.x * k.x, p.y * k.y, p.z * k.z};
    }
    o->changed = 1;
    return 0;
}

int32_t YUB_MSABI splitAdded(Args a, int32_t*, const char*) {
    SceneContext* s = scene();
    const int32_t n = a[0].intValue;
    Vec3 p, normal;
    // Room for two is required up front, since a cut can append a piece for each side of the
    // plane.
    if (addedAt(s, n) == nullptr || !argVec3(a[1], p) || !argVec3(a[2], normal) || !addedRoomFor(s, 2)) return -1;
    const int32_t before = s->addedCount;
    genSplitAddedByPlane(s, n, p, normal, a[3].floatValue);
    // The answer is how far the count grew: 10 objects before and 12 after give 2, and a cut that
    // makes nothing gives 0, not -1.
    const int32_t made = s->addedCount - before;
    if (made > 0) refreshAddedWithSceneLights(s, before);
    return made;
}

// Pieces of a cut: owned until appended.
struct Pieces {
    // Entries 0 and 1 are the halves of the first cut. For three parts, entry 1 is cut again into
    // entries 2 and 3 and is itself never appended.
    MeshObject* part[4] = {};
    ~Pieces() {
        // appendPiece nulls each entry it hands to the scene, so what is released here is what the
        // scene did not take: the twice-cut half, or the leftovers of a failed cut.
        for (MeshObject*& p : part) sceneReleaseMesh(p);
    }
};

// Cuts mesh through its local origin; both halves or neither.
bool cutInTwo(MeshObject* mesh, const Vec3& normal, MeshObject*& first, MeshObject*& second) {
    meshSplitByPlane(mesh, normal.x, normal.y, normal.z, &first, &second);
    // On false one half may still be set; it stays in the caller's Pieces, which releases it.
    return first != nullptr && second != nullptr;
}

// The force and its point: the torque follows from the point's offset from the body.
void pushBody(PhysicsBody* b, const Vec3& force, const Vec3& point) {
    const Vec3 r{point.x - b->position.x, point.y - b->position.y, point.z - b->position.z};
    // The force is assigned, not added, so a later push replaces this one.
    b->force = force;
    b->pushPoint = point;
    // This is the cross product of offset and force: an offset of (1, 0, 0) with a force of (0, 0,
    // 2) gives a torque of (0, -2, 0). A force that points straight through the body's position
    // gives none.
    b->torque = {r.y * force.z - r.z * force.y, r.z * force.x - r.x * force.z, r.x * force.y - r.y * force.x};
}

// A piece flying off: visible, not animated, the destroy tag, buffers and a prop body that carries on
// with the cut object's velocities and is awake.
void appendPiece(SceneContext* s, int32_t env, MeshObject*& piece, const PhysicsBody* from) {
    piece->sceneId = s->sceneId;
    piece->changed = 1;
    const int32_t n = sceneAppendAdded(s, piece);
    // The scene owns the mesh from here on. Without this the Pieces destructor would release an
    // object that the table still points at. The append cannot refuse, because the caller checked
    // room for all its pieces.
    piece = nullptr;
    sceneSetAddedTagByte(s, n, destroyPieceTag);
    buildBuffers(s, n);
    // A piece that gets no body stays in the scene as a plain object. massOf then answers 0 for it
    // and pushPiece passes it over.
    if (!physicsCreatePropBody(s, env, n)) return;
    // The append left the slot marked as having no environment; the real number goes in only once
    // a body exists.
    s->addedPhysicsEnv[n] = env;
    PhysicsBody* b = s->propBodies[n];
    // The cut object may have had no body, and then there are no velocities to carry over.
    if (from != nullptr) {
        b->velocity = from->velocity;
        b->angularVelocity = from->angularVelocity;
    }
    b->resting = 0;
    b->staticCountdown = physicsStaticIterations.load(std::memory_order_relaxed);
}

// A missing body counts as mass 0, so a push scaled by it comes out as zero.
float massOf(const SceneContext* s, int32_t n) {
    const PhysicsBody* b = s->propBodies[n];
    return b != nullptr ? b->mass : 0.0f;
}

void pushPiece(SceneContext* s, int32_t n, const Vec3& force) {
    // Every piece is pushed at the same shared contact point, so the torque of each depends on
    // where its own body lies.
    if (PhysicsBody* b = s->propBodies[n]) pushBody(b, force, lastContactPoint);
}

// -N turned about the vertical axis by degrees.
Vec3 secondNormal(const Vec3& normal, float degrees) {
    // For a normal of (1, 0, 0) and 60 degrees the negated normal (-1, 0, 0) turns into about
    // (-0.5, 0, 0.87). The y component and the length are kept.
    const float r = degrees / DEGREES_PER_RADIAN, c = std::cos(r), sn = std::sin(r);
    const Vec3 v{-normal.x, -normal.y, -normal.z};
    return {v.x * c + v.z * sn, v.y, -v.x * sn + v.z * c};
}

// destroyAdded and destroyAdded3Parts: the object breaks into two or three pieces that fly apart in
// environment env. A cut that does not give its pieces leaves the object and its body as they were.
template <int Parts>
int32_t YUB_MSABI destroyAddedParts(Args a, int32_t*, const char*) {
    SceneContext* s = scene();
    // The first argument is the environment and the second the object, although the rows name them
    // add and n.
    const int32_t env = a[0].intValue, n = a[1].intValue;
    MeshObject* o = addedAt(s, n);
    // All refusals come before anything is changed. Room is needed for every piece at once, so
    // that a break is never left half appended.
    if (o == nullptr || env < 0 || env >= SCENE_OBJECTS || !addedRoomFor(s, Parts)) return -1;
    // The world's threaded step must not run while its body list changes.
    PhysicsWorld* world = s->physicsWorlds[env];
    // An environment without a world is allowed: the object is still cut, and only the removal
    // from the world is skipped.
    if (world != nullptr && !physicsAwaitStepDone(world)) return -1;
    // An impostor's geometry is its source's: that is cut, at the impostor's pose.
    MeshObject* cut = o;
    if (o->impostorSourceIndex >= 0) {
        cut = addedAt(s, o->impostorSourceIndex);
        if (cut == nullptr) return -1;
    }
    // Both poses are kept because the cut is made with both objects moved, and a failed cut has to
    // put them back.
    const Vec3 oldPosition = o->position, oldRotation = o->rotation;
    const Vec3 cutPosition = cut->position, cutRotation = cut->rotation;

    Vec3 position, rotation;
    // The pose is read from the world matrix, since setAddedMatrices writes that matrix without
    // updating position and rotation. The angles come out in radians and are turned into degrees
    // below.
    mat4GetTranslation(o->worldMatrix, position);
    mat4ToEulerRad(o->worldMatrix, rotation.x, rotation.y, rotation.z);
    rotation = scaled(rotation, DEGREES_PER_RADIAN);
    // The draws are used in reverse: for non-negative draws with remainders 10, 20 and 30 the
    // direction before normalizing is (30, 20, 10), so it never has a negative component.
    const int32_t r1 = tableRandom(), r2 = tableRandom(), r3 = tableRandom();
    Vec3 direction{float(r3 % 100), float(r2 % 100), float(r1 % 100)};
    vec3Normalize(direction);
    PhysicsBody* body = s->propBodies[n];
    Vec3 velocity = body != nullptr ? body->velocity : Vec3{};
    vec3Normalize(velocity);
    Vec3 axis;
    vec3OrthoAxisFromDir(axis, velocity, 0);
    // Adding the random direction tilts the plane, so objects that move the same way need not
    // break alike.
    Vec3 normal{axis.x + direction.x, axis.y + direction.y, axis.z + direction.z};
    vec3Normalize(normal);

    // For an object that is not an impostor, o and cut are the same object and this sets one pose
    // twice.
    o->position = cut->position = position;
    o->rotation = cut->rotation = rotation;
    Pieces pieces;
    Vec3 normal2 = normal;
    bool whole = cutInTwo(cut, normal, pieces.part[0], pieces.part[1]);
    if (whole && Parts == 3) {
        // For a non-negative draw the turn is 20 to 89 degrees, so the second plane is never
        // parallel to the first when the normal is horizontal.
        normal2 = secondNormal(normal, float(tableRandom() % 70 + 20));
        whole = cutInTwo(pieces.part[1], normal2, pieces.part[2], pieces.part[3]);
    }
    // Nothing has been appended, hidden or taken out of the world yet, so putting the poses back
    // is enough to undo the attempt.
    if (!whole) {
        cut->position = cutPosition;
        cut->rotation = cutRotation;
        o->position = oldPosition;
        o->rotation = oldRotation;
        return -1;
    }

    // The pieces take the numbers c, c + 1 and c + 2, because each appendPiece adds exactly one
    // object. The pushes below rely on it.
    const int32_t c = s->addedCount;
    // The broken object is hidden, not dropped: it keeps its slot, so the numbers of other objects
    // do not shift.
    s->objectFlagsA[n] = 0;
    // The body leaves the world but is not released, because appendPiece still reads its
    // velocities.
    if (body != nullptr && world != nullptr && physicsWorldHasBody(world, body)) physicsRemoveBodyFromWorld(world, body);
    o->transformMode = 0;
    if (Parts == 2) {
        appendPiece(s, env, pieces.part[0], body);
        appendPiece(s, env, pieces.part[1], body);
        // Pushes wait until both pieces exist, as each is scaled by the other's mass. With masses
        // 2 and 6 the first piece gets 6 along the normal and the second 2 against it, so the
        // lighter one gains more speed.
        pushPiece(s, c, scaled(normal, massOf(s, c + 1)));
        pushPiece(s, c + 1, scaled(normal, -massOf(s, c)));
    } else {
        appendPiece(s, env, pieces.part[0], body);
        appendPiece(s, env, pieces.part[2], body);
        appendPiece(s, env, pieces.part[3], body);
        // The first half gets a zero force. The two quarters from the second cut are pushed
        // opposite ways along that cut's normal.
        pushPiece(s, c, {});
        pushPiece(s, c + 1, scaled(normal2, massOf(s, c + 1)));
        pushPiece(s, c + 2, scaled(normal2, -massOf(s, c)));
    }
    refreshAddedWithSceneLights(s, c);
    return 0;
}

// --- the selected object

int32_t YUB_MSABI prepareObject(Args, int32_t*, const char*) {
    if (selectedObject == nullptr) return -1;
    // Relinking comes first, so that faces changed by setFaceQuad point at their new vertices
    // before the normals are calculated.
    meshRelinkFaceVertices(selectedObject);
    meshCalculateNormals(selectedObject, -1);
    return 0;
}

// There is one backup for each vertex, kept in the mesh itself: a second call overwrites the
// first.
int32_t YUB_MSABI backupObject(Args, int32_t*, const char*) {
    if (selectedObject == nullptr) return -1;
    for (int32_t i = 0; i < selectedObject->vertexCount; ++i)
        selectedObject->vertices[i].position2 = selectedObject->vertices[i].position;
    return 0;
}

// The backup is left in place, so it can be retrieved again after further edits. Without an
// earlier backupObject the vertices take whatever position2 holds.
int32_t YUB_MSABI retrieveObject(Args, int32_t*, const char*) {
    if (selectedObject == nullptr) return -1;
    for (int32_t i = 0; i < selectedObject->vertexCount; ++i)
        selectedObject->vertices[i].position = selectedObject->vertices[i].position2;
    // The backup holds positions only, so the normals have to be worked out again.
    meshCalculateNormals(selectedObject, -1);
    return 0;
}

// The pointers follow at the next prepareObject; indices outside the vertex table are refused so
// that relinking never points outside it.
int32_t YUB_MSABI setFaceQuad(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    const int32_t n = a[0].intValue;
    // The quad fills faces n and n + 1, so with 12 faces the last n accepted is 10, and an object
    // with fewer than two faces refuses every n.
    if (o == nullptr || n < 0 || n > o->faceCount - 2) return -1;
    for (int k = 1; k <= 4; ++k)
        if (a[k].intValue < 0 || a[k].intValue >= o->vertexCount) return -1;
    // The quad is divided along the line from i0 to i2, into triangles (i0, i1, i2) and (i0, i2,
    // i3), which run the same way round.
    faceSetVertexIndices(o->faces[n], a[1].intValue, a[2].intValue, a[3].intValue);
    faceSetVertexIndices(o->faces[n + 1], a[1].intValue, a[3].intValue, a[4].intValue);
    return 0;
}

// --- fixed objects

void appendFixed(MeshObject* copy) {
    meshUpdateWorldCoords(copy);
    meshBuilderAppendWorld(physicsFixedObjects(), copy);
    // The copy belongs to this function and is gone afterwards, so callers must pass a clone and
    // never an object that a scene table holds.
    meshDelete(copy);
}

int32_t YUB_MSABI addFixedObject(Args a, int32_t*, const char*) {
    const MeshObject* o = worldAt(scene(), a[0].intValue);
    if (o == nullptr) return -1;
    // A world object with renderFlags0 set goes in as an inverted clone; added objects are always
    // cloned plainly.
    appendFixed(o->renderFlags0 != 0 ? meshCloneInverted(o) : meshClone(o));
    return 0;
}

int32_t YUB_MSABI addFixedObjectAdded(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(scene(), a[0].intValue);
    if (o == nullptr) return -1;
    appendFixed(meshClone(o));
    return 0;
}

int32_t YUB_MSABI resetFixedObjects(Args, int32_t*, const char*) {
    physicsResetFixedObjects();
    return 0;
}

// --- stored values nothing reads

Vec3 fbxPosition{};
float fbxRadius = 0.0f;

int32_t YUB_MSABI positionFBX(Args a, int32_t*, const char*) {
    fbxPosition = {a[0].floatValue, a[1].floatValue, a[2].floatValue};
    return 0;
}

int32_t YUB_MSABI radiusFBX(Args a, int32_t*, const char*) {
    fbxRadius = a[0].floatValue;
    // Setting the radius also clears the position, so a position that is to last must be set after
    // it.
    fbxPosition = {};
    return 0;
}

int32_t YUB_MSABI generatingFBX(Args, int32_t*, const char*) { return 0; }

// Handlers read a[0], a[1] and so on in the order of the text's parameters and do not check their
// number or type, so a signature and its handler must change together.
const BuiltinIntRow addedObjectIntRows[] = {
    {"int newObject(int nv,int nf)", newObject<true>},
    {"int newObjectAdded(int nv,int nf)", newObject<true>},
    {"int newObjectWorld(int nv,int nf)", newObject<false>},
    {"int newObjectBank1()", newObjectBank<0>},
    {"int newObjectBank2()", newObjectBank<1>},
    {"int newObjectBank3()", newObjectBank<2>},
    {"int newObjectBank4()", newObjectBank<3>},
    {"int newObjectReplicate()", newObjectBank<GEN_REPLICATE_SLOT>},
    {"int duplicateAdded(int add,int prop)", duplicateAdded},
    {"int modifyObject(int wo,int nv,int nf)", modifyObject},
    {"int setObjectBank1(int add)", setObjectBank<0>},
    {"int setObjectBank2(int add)", setObjectBank<1>},
    {"int setObjectBank3(int add)", setObjectBank<2>},
    {"int setObjectBank4(int add)", setObjectBank<3>},
    {"int setObjectReplicate(int add)", setObjectBank<GEN_REPLICATE_SLOT>},
    {"int destroyAddedSetType(int typ)", destroyAddedSetType},
    {"int setObjParams(float response,float friction)", setObjParams},
    {"int setScriptAdded(int add)", setScriptAdded},
    {"int toggleAddedMatrices(int n,int onoff)", toggleAddedMatrices},
    {"int setAddedMatrices(int n,matrix m,matrix mr)", setAddedMatrices},
    {"int scaleAdded(int add,float sx,float sy,float sz)", scaleAdded},
    {"int splitAdded(int add,vector p,vector N,float sign)", splitAdded},
    {"int destroyAdded(int add,int n)", destroyAddedParts<2>},
    {"int destroyAdded3Parts(int add,int n)", destroyAddedParts<3>},
    {"int prepareObject()", prepareObject},
    {"int backupObject()", backupObject},
    {"int retrieveObject()", retrieveObject},
    {"int setFaceQuad(int n,int i0,int i1,int i2,int i3)", setFaceQuad},
    {"int addFixedObject(int n)", addFixedObject},
    {"int addFixedObjectAdded(int n)", addFixedObjectAdded},
    {"int resetFixedObjects()", resetFixedObjects},
    {"int positionFBX(float x,float y,float z)", positionFBX},
    {"int radiusFBX(float r)", radiusFBX},
    {"int generatingFBX()", generatingFBX},
};

}  // namespace

// There are no float rows here, hence the null table with count 0. The rows have static storage,
// so the pointer handed out stays valid.
BuiltinRowList addedObjectBuiltinRows() { return {addedObjectIntRows, int32_t(std::size(addedObjectIntRows)), nullptr, 0}; }
