// The volumetric ball built-ins: the ball table filled directly or from the active particles of an
// environment, the renderer's settings, and the four draws. The table, its settings and the drawing
// are the renderer's; these rows only hand the script's values over.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/scene_access.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "physics/particles/physics_particles.h"
#include "physics/physics_world.h"
#include "render/features/quickballs.h"
#include "script/script_records.h"

#include <algorithm>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// Passes script values to the renderer's ball table and its settings. A script resets the table,
// fills it ball by ball or from an environment's particles, and then calls one of the draws. The
// settings are kept in the shared quickballSettings or behind setter functions, so they last from
// one call to the next and need to be set before the draw they are meant for. These three modes
// are the template arguments that make three draw handlers from one body.
constexpr int32_t PLAIN = 0, SMOKE = 1, CLOUD = 2;

int32_t YUB_MSABI quickballBuiltinsReset(Args, int32_t*, const char*) {
    quickballReset();
    return 0;
}

int32_t YUB_MSABI resetAndMore(Args a, int32_t*, const char*) {
    quickballResetAndMore(a[0].floatValue);
    return 0;
}

int32_t YUB_MSABI setup(Args a, int32_t*, const char*) {
    quickballSetup(a[0].floatValue, a[1].floatValue);
    return 0;
}

int32_t YUB_MSABI setupAndMore(Args a, int32_t*, const char*) {
    quickballSetupAndMore(a[0].floatValue, a[1].floatValue, a[2].floatValue);
    return 0;
}

int32_t YUB_MSABI add(Args a, int32_t*, const char*) {
    return quickballAdd(a[0].floatValue, a[1].floatValue, a[2].floatValue, a[3].floatValue);
}

int32_t YUB_MSABI addV(Args a, int32_t*, const char*) {
    Vec3 p;
    // An unreadable vector answers 0 and adds nothing; otherwise the answer is the renderer's own.
    return argVec3(a[0], p) ? quickballAddV(p, a[1].floatValue) : 0;
}

// Particles 0, step, 2 step, ... of the environment's pool, the active ones, until the table is full.
int32_t fromParticles(int32_t env, float radius, int32_t step) {
    // Fetching the world this way waits for the environment's threaded step, so the pool is not
    // read while it is being moved.
    PhysicsWorld* world = simQuietEnvironment(env);
    if (world == nullptr || world->particles == nullptr) return 0;
    // A step of 0 would never advance the loop and a negative one would run below index 0, so both
    // become 1.
    step = std::max(step, 1);
    for (int32_t i = 0; i < world->particleCount; i += step) {
        const PhysicsParticle& p = world->particles[i];
        // Only a refused append ends the loop; an inactive particle is passed over. The step
        // counts pool indexes, not active particles: with 10 particles and step 3 the candidates
        // are 0, 3, 6 and 9, and an inactive 3 is not replaced by 4.
        if (p.active && !quickballAppendParticle(p.position, radius)) break;
    }
    return 0;
}

int32_t YUB_MSABI envAdd(Args a, int32_t*, const char*) { return fromParticles(a[0].intValue, a[1].floatValue, 1); }

int32_t YUB_MSABI envStepAdd(Args a, int32_t*, const char*) {
    return fromParticles(a[0].intValue, a[1].floatValue, a[2].intValue);
}

template <int32_t Mode>
int32_t YUB_MSABI quickballBuiltinsDraw(Args a, int32_t*, const char*) {
    Vec3 light;
    // The light is read before anything is drawn, so a bad vector skips the draw and answers 0.
    return argVec3(a[1], light) ? quickballDrawMode(Mode, a[0].intValue, light, a[2].floatValue) : 0;
}

int32_t YUB_MSABI ownerDraw(Args a, int32_t*, const char*) {
    Vec3 light;
    if (!argVec3(a[1], light)) return 0;
    return quickballOwnerDraw(a[0].intValue, light, a[2].floatValue, a[3].intValue);
}

int32_t YUB_MSABI setSprite(Args a, int32_t*, const char*) {
    // Changes the setting only; nothing is redrawn by this call.
    quickballSettings.sprite = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI setScale(Args a, int32_t*, const char*) {
    quickballSettings.scale = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI drawSilhouette(Args a, int32_t*, const char*) {
    // Only exactly 1 switches it on; 2 or -1 switch it off. The z-fight setting follows the same
    // rule.
    quickballSettings.silhouette = a[0].intValue == 1;
    return 0;
}

int32_t YUB_MSABI zFight(Args a, int32_t*, const char*) {
    quickballSettings.zFight = a[0].intValue == 1;
    return 0;
}

int32_t YUB_MSABI setDiffuse(Args a, int32_t*, const char*) {
    // Unlike the two switches above, the integer is stored as it comes, not reduced to on or off.
    quickballSettings.diffuse = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI setParams(Args a, int32_t*, const char*) {
    quickballSettings.lum = a[0].floatValue;
    quickballSettings.addFactor = a[1].floatValue;
    return 0;
}

int32_t YUB_MSABI shaderBlack(Args a, int32_t*, const char*) {
    quickballSetShaderBlack(a[0].intValue);
    return 0;
}

int32_t YUB_MSABI shaderBlackMorph(Args a, int32_t*, const char*) {
    quickballSetShaderBlackMorph(a[0].intValue);
    return 0;
}

// The order of the parameters in each signature is the index order of a[] in its handler, so the
// two must be changed together.
const BuiltinIntRow quickballIntRows[] = {
    {"int quickballReset()", quickballBuiltinsReset},
    {"int quickballResetAndMore(float value)", resetAndMore},
    {"int quickballSetup(float derivate,float mapping)", setup},
    {"int quickballSetupAndMore(float derivate,float mapping,float param)", setupAndMore},
    {"int quickballAdd(float x,float y,float z,float R)", add},
    {"int quickballAddV(vector p,float R)", addV},
    {"int quickballEnvPhysicAdd(int wo,float R)", envAdd},
    {"int quickballEnvPhysicStepAdd(int wo,float R,int step)", envStepAdd},
    {"int quickballDraw(int nt,vector light,float a)", quickballBuiltinsDraw<PLAIN>},
    {"int quickballSmokeDraw(int nt,vector light,float a)", quickballBuiltinsDraw<SMOKE>},
    {"int quickballCloudDraw(int nt,vector light,float a)", quickballBuiltinsDraw<CLOUD>},
    {"int quickballOwnerDraw(int nt,vector light,float a,int shader)", ownerDraw},
    {"int quickballSetSprite(int nt)", setSprite},
    {"int quickballSetScale(float scale)", setScale},
    {"int quickballDrawSilhouette(int onoff)", drawSilhouette},
    {"int quickballZFight(int onoff)", zFight},
    {"int quickballSetDiffuse(int onoff)", setDiffuse},
    {"int quickballSetParams(float lum,float add)", setParams},
    {"int quickballSetShaderBlack(int shd)", shaderBlack},
    {"int quickballSetShaderBlackMorph(int shd)", shaderBlackMorph},
};

}  // namespace

// This family has no float built-ins, hence the null list with count 0.
BuiltinRowList quickballBuiltinRows() { return {quickballIntRows, int32_t(std::size(quickballIntRows)), nullptr, 0}; }
