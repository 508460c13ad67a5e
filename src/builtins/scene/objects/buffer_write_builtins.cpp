// Small built-ins around modelling: writes into the buffer VBlock or VIlock holds (the device setters
// check vertex and triangle numbers), the quarter height grid, the last query's results, the near and
// far planes, the vertex filter of particle generation and the release of world objects' physics
// copies.

#include "builtins/scene/collision_results.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/texture_scene.h"

#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "mesh/mesh_object.h"
#include "physics/physics_environment.h"
#include "physics/physics_probes.h"
#include "physics/physics_world.h"
#include "player/frame/frame_drive.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "script/current_function.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>

// Script calls arrive here as thin handlers that unpack the argument array and write into shared
// state: the locked device buffer, the quarter grid, the near and far planes and the scene. A
// table pairs each script prototype with its handler, and handing that table out also registers
// the listener that drops the vertex filter when its program is cleared. Buffer writes happen only
// when the lock lookup gives a buffer, and return 0 either way. The grid has to be filled before
// vertexQuarter samples it, and a run start zeroes it along with the filter.
CompiledFunction* vertexFilterFunction = nullptr;

namespace {

using Args = ScriptVariable*;

// --- writes into the locked buffer

int32_t YUB_MSABI setIndices(Args a, int32_t*, const char*) {
    if (EffectBuffer* b = bufferLockIndices())
        devBufferSetTriangle(*b, a[0].intValue, a[1].intValue, a[2].intValue, a[3].intValue);
    return 0;
}

template <int Field>
int32_t YUB_MSABI setLockedVector(Args a, int32_t*, const char*) {
    EffectBuffer* b = bufferLockVertices();
    Vec3 v;
    // Without a locked buffer, or with an argument that gives no vector, nothing is written and
    // the script still gets 0.
    if (b == nullptr || !argVec3(a[1], v)) return 0;
    const float xyz[3] = {v.x, v.y, v.z};
    // Field is fixed at compile time by the row table: setVertex uses 0 for the position,
    // setNormal uses 1.
    if (Field == 0)
        devBufferSetPositionFrom(*b, a[0].intValue, xyz);
    else
        devBufferSetNormal(*b, a[0].intValue, xyz);
    return 0;
}

int32_t YUB_MSABI setTexCoo(Args a, int32_t*, const char*) {
    if (EffectBuffer* b = bufferLockVertices()) {
        const float uv[2] = {a[1].floatValue, a[2].floatValue};
        devBufferSetUvFrom(*b, a[0].intValue, uv);
    }
    return 0;
}

// --- quarter grid

int32_t YUB_MSABI setQuarterRaw(Args a, int32_t*, const char*) {
    const int32_t row = a[0].intValue;
    // One call fills one row, so (2, 5, 6, 7, 8) puts 5 to 8 into columns 0 to 3 of row 2. Any
    // other row number is ignored, which keeps the loop inside the grid.
    if (row < 0 || row > 3) return 0;
    for (int k = 0; k < 4; ++k) quarterGrid[row][k] = a[1 + k].floatValue;
    return 0;
}

// The 16 floats of variable qs of the running program: a float array or a struct value of that many.
const float* sixteenFloats(int32_t qs) {
    const CompiledFunction* f = currentFunction();
    const ScriptProgram* program = f != nullptr ? f->program : nullptr;
    // The variable number comes from the script, so it must lie within the program's globals
    // before it is used as an index.
    if (program == nullptr || program->globals == nullptr || qs < 0 || qs >= program->globalCount) return nullptr;
    const ScriptVariable& v = program->globals[qs];
    if (v.floatData == nullptr) return nullptr;
    // A second count of 0 or less is taken as 1: 16 by 0 gives 16 and passes, 3 by 5 gives 15 and
    // fails. The product is formed in 64 bits because 65536 by 65536 would overflow 32.
    if (v.kind == VAR_FLOAT_ARRAY && int64_t(v.count) * (v.count2 > 0 ? v.count2 : 1) >= 16) return v.floatData;
    // For a struct the count is compared with 64, the bytes sixteen 4-byte floats take up, rather
    // than with 16.
    if (v.kind == VAR_STRUCT && v.count >= 64) return v.floatData;
    return nullptr;
}

int32_t YUB_MSABI setQuartersRaw(Args a, int32_t*, const char*) {
    const float* q = sixteenFloats(a[0].intValue);
    if (q == nullptr) return -1;
    // The size comes from the grid, so a change to its dimensions must be matched in
    // sixteenFloats. Float 6 lands in row 1, column 2.
    std::memcpy(quarterGrid, q, sizeof quarterGrid);
    return 0;
}

// maxi (argument 3) is not used.
int32_t YUB_MSABI vertexQuarter(Args a, int32_t*, const char*) {
    Vec3 pos, dec, mini, bound;
    if (!argVec3(a[0], pos) || !argVec3(a[1], dec) || !argVec3(a[2], mini) || !argVec3(a[4], bound)) return -1;
    // The height is sampled at the incoming position and then scales dec: with g at 0.5 and dec
    // (0, 10, 0), a y of 3 becomes 8.
    const float g = physicsSampleQuarterGrid(pos, mini, bound);
    setArgVec3(a[0], {pos.x + g * dec.x, pos.y + g * dec.y, pos.z + g * dec.z});
    return 0;
}

// --- query results

template <Vec3 CollisionResults::*Field>
int32_t YUB_MSABI resultVector(Args a, int32_t*, const char*) {
    // The member pointer picks the vector at compile time, so one body serves the point, normal
    // and result rows. It returns -1 when the argument can't take a vector.
    if (!setArgVec3(a[0], collisionResults.*Field)) return -1;
    return 0;
}

int32_t YUB_MSABI faceI(Args, int32_t*, const char*) { return collisionResults.face; }

// --- others

int32_t YUB_MSABI setFrontBackValues(Args a, int32_t*, const char*) {
    defaultNearPlane = a[0].floatValue;
    defaultFarPlane = a[1].floatValue;
    // The current device gets the same planes as the defaults, so the two stay in step after the
    // call.
    RenderDevice& device = drawDevice();
    device.nearPlane = a[0].floatValue;
    device.farPlane = a[1].floatValue;
    return 0;
}

// "NULL" exactly clears the function; any other name looks it up ("null" is a name), and one no
// function has clears it too.
int32_t YUB_MSABI setVerticesFunctionGenerate(Args a, int32_t*, const char*) {
    // The kind and the pointer are tested first because strcmp needs real text.
    const bool clear = a[0].kind == VAR_TEXT && a[0].text != nullptr && std::strcmp(a[0].text, "NULL") == 0;
    vertexFilterFunction = clear ? nullptr : scriptFunctionNamed(a[0]);
    return 0;
}

// A copy an environment still lists as a static mesh goes with that environment.
int32_t YUB_MSABI deleteDuplicates(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    // The loop variable is a reference to the array entry, so setting it to null empties the
    // scene's own slot.
    for (MeshObject*& copy : s->worldObjPhysics) {
        if (copy == nullptr) continue;
        // The search stops at the first environment whose static meshes include this copy; -1
        // means none does.
        int32_t holder = -1;
        for (int32_t env = 0; env < SCENE_OBJECTS && holder < 0; ++env) {
            const PhysicsWorld* w = s->physicsWorlds[env];
            for (int32_t j = 0; w != nullptr && j < w->staticMeshCount; ++j)
                if (w->staticMeshes[j].mesh == copy) holder = env;
        }
        if (holder >= 0) {
            physicsRetireEnvironmentMesh(s, holder, copy);
            // The environment now decides when this mesh goes, so the scene must not keep a
            // pointer to it.
            copy = nullptr;
        } else {
            sceneReleaseMesh(copy);
        }
    }
    return 0;
}

void forgetFilter(const ScriptProgram* program) {
    // The filter points into a program's functions and would dangle once that program is cleared.
    // A filter from another program is left alone.
    if (vertexFilterFunction != nullptr && vertexFilterFunction->program == program) vertexFilterFunction = nullptr;
}

const BuiltinIntRow bufferWriteIntRows[] = {
    {"int setIndices(int nf,int v0,int v1,int v2)", setIndices},
    {"int setNormal(int nv,vector n)", setLockedVector<1>},
    {"int setTexCoo(int nv,float x,float y)", setTexCoo},
    {"int setVertex(int nv,vector v)", setLockedVector<0>},
    {"int setQuarterRaw(int raw,float y0,float y1,float y2,float y3)", setQuarterRaw},
    {"int setQuartersRaw(int qs)", setQuartersRaw},
    {"int vertexQuarter(vector pos,vector dec,vector mini,vector maxi,vector bound)", vertexQuarter},
    {"int pointI(vector v)", resultVector<&CollisionResults::point>},
    {"int normalI(vector v)", resultVector<&CollisionResults::normal>},
    {"int resultI(vector v)", resultVector<&CollisionResults::result>},
    {"int faceI()", faceI},
    {"int setFrontBackValues(float front,float back)", setFrontBackValues},
    {"int setVerticesFunctionGenerate(char *func)", setVerticesFunctionGenerate},
    {"int setVerticesFunctionGenerateFBX(char *func)", setVerticesFunctionGenerate},
    {"int functionCloneFBX(char *sfn)", setVerticesFunctionGenerate},
    {"int deleteDuplicates()", deleteDuplicates},
};

}  // namespace

BuiltinRowList bufferWriteBuiltinRows() {
    // A static initialiser runs once, so repeated calls for the rows don't add the listener again.
    static const bool listening = addProgramClearListener(forgetFilter);
    (void)listening;
    return {bufferWriteIntRows, int32_t(std::size(bufferWriteIntRows)), nullptr, 0};
}

void bufferWritesRunStartReset() {
    std::memset(quarterGrid, 0, sizeof quarterGrid);
    vertexFilterFunction = nullptr;
}
