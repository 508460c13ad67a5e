// The particle-system built-ins: life cycle, banks and calculation, settings, the emitters, fire over
// the scene and the particle getters. Each acts on a slot of the current bank; a slot number outside
// 0..127 or an empty slot does nothing and answers 0. Whatever reads or changes a system waits first
// for its steps (bounded); when they do not end in time the built-in does nothing.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/scene_access.h"
#include "builtins/simulation/particles/petals_draw.h"
#include "builtins/simulation/particles/petals_emitters.h"
#include "builtins/simulation/particles/petals_generate.h"
#include "builtins/simulation/particles/petals_static.h"
#include "builtins/simulation/particles/petals_system.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "mesh/tolerances.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"
#include "script/run/run_stop.h"
#include "script/script_records.h"

#include <cstdio>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// The refusal of the built-ins that fill a slot, switch the bank or set a draw flag. It differs
// from the plain 0 the setters and emitters give for an empty slot, so a script can tell the two
// apart.
constexpr int32_t PETALS_REFUSED = -1;

// The system of slot n once none of its steps runs; null for none or on time-out.
PetalsSystem* quiet(int32_t n) {
    // The null test comes first, so petalsAwaitSteps only ever gets a system. An empty slot and a
    // wait that ran out look the same to the caller, which must test the result before using it.
    PetalsSystem* system = petalsAt(n);
    return system != nullptr && petalsAwaitSteps(system) ? system : nullptr;
}

// Reads three neighbouring float arguments, so vec(a, 4) takes arguments 4, 5 and 6. Nothing
// checks the argument count here: the signature text in the row table must declare that many.
Vec3 vec(const Args a, int32_t first) { return {a[first].floatValue, a[first + 1].floatValue, a[first + 2].floatValue}; }

// The particle n of slot cnt's system; null outside 0..count-1.
const PetalsParticle* particleAt(int32_t cnt, int32_t n) {
    // The bound is the live count, not the capacity. With count 10, particle 9 is the last one
    // reachable and 10 gives null. The pointer is meant for immediate use, since later steps may
    // move or remove particles.
    const PetalsSystem* system = quiet(cnt);
    return system != nullptr && n >= 0 && n < system->count ? &system->particles[n] : nullptr;
}

// Puts a new system in slot cnt and answers the slot number, so 0 here means success in slot 0 and
// not a missing system.
int32_t YUB_MSABI init(Args a, int32_t*, const char*) {
    const int32_t cnt = a[0].intValue;
    if (cnt < 0 || cnt >= PETALS_SLOTS) return PETALS_REFUSED;
    // The new system is made before the old one is released. When petalsInitSystem gives null, the
    // slot keeps what it had.
    PetalsSystem* system = petalsInitSystem(a[1].intValue);
    if (system == nullptr) return PETALS_REFUSED;
    petalsDisposeSlot(petalsBankIndex, cnt);
    petalsSlots[cnt] = system;
    return cnt;
}

int32_t YUB_MSABI kill(Args a, int32_t*, const char*) {
    // petalsAt filters numbers outside the slots, so petalsDisposeSlot is reached only with a slot
    // that holds a system. Unlike the setters this does not go through quiet().
    if (petalsAt(a[0].intValue) != nullptr) petalsDisposeSlot(petalsBankIndex, a[0].intValue);
    return 0;
}

int32_t YUB_MSABI petalsBuiltinsReset(Args a, int32_t*, const char*) {
    if (PetalsSystem* system = quiet(a[0].intValue)) petalsResetSettings(system);
    return 0;
}

int32_t YUB_MSABI petalsBuiltinsCalculate(Args a, int32_t*, const char*) {
    // Takes the system straight from petalsAt, because petalsCalculateSystem reports a failed wait
    // through its own result.
    PetalsSystem* system = petalsAt(a[0].intValue);
    // Only a step the stop request cut short fails: a wait past its bound has been logged.
    if (system != nullptr && !petalsCalculateSystem(system, a[1].floatValue) && scriptStopRequested()) return -1;
    return 0;
}

int32_t YUB_MSABI switchBase(Args a, int32_t*, const char*) {
    const int32_t bank = a[0].intValue;
    if (bank < 0 || bank >= PETALS_BANKS) return PETALS_REFUSED;
    // Index and pointer must change together. Disposal goes by petalsBankIndex while new systems
    // are stored through petalsSlots; if only one moved, init would release a system in one bank
    // and write into another.
    petalsBankIndex = bank;
    petalsSlots = petalsBanks[bank];
    return 0;
}

int32_t YUB_MSABI getBase(Args, int32_t*, const char*) { return petalsBankIndex; }

// A setter: runs `set` on the quiet system of argument 0.
template <class Set>
int32_t petalsSetting(Args a, Set set) {
    // The wait and the null test sit here once for all setters. `set` runs before this returns, so
    // the lambdas may capture the argument pointer itself, and it is skipped altogether when the
    // system is missing or still busy.
    if (PetalsSystem* system = quiet(a[0].intValue)) set(*system);
    return 0;
}

int32_t YUB_MSABI petalsBuiltinsSetActive(Args a, int32_t*, const char*) {
    // Only exactly 1 activates the system; 0, 2 or -1 all store 0.
    return petalsSetting(a, [a](PetalsSystem& s) { s.active = a[1].intValue == 1 ? 1 : 0; });
}
int32_t YUB_MSABI petalsBuiltinsSetAlpha(Args a, int32_t*, const char*) {
    return petalsSetting(a, [a](PetalsSystem& s) { s.alpha = a[1].floatValue; });
}
int32_t YUB_MSABI setTranslation(Args a, int32_t*, const char*) {
    return petalsSetting(a, [a](PetalsSystem& s) { s.translation = vec(a, 1); });
}
int32_t YUB_MSABI setRotation(Args a, int32_t*, const char*) {
    return petalsSetting(a, [a](PetalsSystem& s) { s.rotation = vec(a, 1); });
}
int32_t YUB_MSABI setAnimFunction(Args a, int32_t*, const char*) {
    // The name is resolved once, when the setting is made, and the system keeps only the index.
    return petalsSetting(a, [a](PetalsSystem& s) { s.animFunction = simMainFunctionIndex(a[1].text); });
}
int32_t YUB_MSABI petalsBuiltinsSetForce(Args a, int32_t*, const char*) {
    return petalsSetting(a, [a](PetalsSystem& s) { s.force = vec(a, 1); });
}
int32_t YUB_MSABI setRadius(Args a, int32_t*, const char*) {
    return petalsSetting(a, [a](PetalsSystem& s) { s.radius = a[1].floatValue; });
}
int32_t YUB_MSABI setLocal(Args a, int32_t*, const char*) {
    return petalsSetting(a, [a](PetalsSystem& s) { s.localOrigin = vec(a, 1); });
}
// Argument 1 is the alpha value and argument 2 its step. Both are written within one quiet period,
// so no step sees one without the other.
int32_t YUB_MSABI setAlphaParticles(Args a, int32_t*, const char*) {
    return petalsSetting(a, [a](PetalsSystem& s) {
        s.particleAlpha = a[1].floatValue;
        s.particleAlphaStep = a[2].floatValue;
    });
}
int32_t YUB_MSABI downLimit(Args a, int32_t*, const char*) {
    // The down limit is kept in maxY and the up limit in minY. Pairing them by the sound of the
    // names instead would exchange the two bounds.
    return petalsSetting(a, [a](PetalsSystem& s) { s.maxY = a[1].floatValue; });
}
int32_t YUB_MSABI upLimit(Args a, int32_t*, const char*) {
    return petalsSetting(a, [a](PetalsSystem& s) { s.minY = a[1].floatValue; });
}

// The grid matters to the last branch of drawDynamic, which walks the cells when the grid is valid
// and goes through the particles one by one when it is not.
int32_t YUB_MSABI ortho(Args a, int32_t*, const char*) {
    return petalsSetting(a, [a](PetalsSystem& s) {
        if (a[1].intValue != 0)
            petalsBuildGrid(&s);
        else
            petalsClearGrid(&s);
    });
}

int32_t YUB_MSABI petalsBuiltinsDraw(Args a, int32_t*, const char*) {
    // No quiet() is needed here, since petalsRenderSystem waits for the steps itself before it
    // reads the particles.
    petalsDrawSystem(a[0].intValue);
    return 0;
}

// Once the system has static geometry, petalsRenderSystem takes the baked path and reads
// staticEffect there. Both calls therefore run in one quiet period and in this order.
int32_t YUB_MSABI petalsBuiltinsSetStatic(Args a, int32_t*, const char*) {
    return petalsSetting(a, [](PetalsSystem& s) {
        petalsGenerateCore(&s);
        petalsUseStaticEffect(&s);
    });
}

int32_t YUB_MSABI unsetStatic(Args a, int32_t*, const char*) {
    return petalsSetting(a, [](PetalsSystem& s) { petalsReleaseStatic(&s); });
}

// A built system into slot cnt, releasing the one there; -1 (slot unchanged) when nothing was built.
int32_t store(int32_t cnt, PetalsSystem* system) {
    // The null test stands before the disposal, so a failed build costs the script nothing.
    // Success answers 0, unlike init, which answers the slot number. The caller must have checked
    // cnt, as it indexes petalsSlots directly.
    if (system == nullptr) return PETALS_REFUSED;
    petalsDisposeSlot(petalsBankIndex, cnt);
    petalsSlots[cnt] = system;
    return 0;
}

int32_t YUB_MSABI createClouds(Args a, int32_t*, const char*) {
    const int32_t cnt = a[0].intValue;
    // The slot number is checked before the build. Otherwise a system could be built that has no
    // slot to own it.
    if (cnt < 0 || cnt >= PETALS_SLOTS) return PETALS_REFUSED;
    return store(cnt, petalsBuildClouds(a[1].text, a[2].intValue, a[3].floatValue, a[4].floatValue));
}

// Answers -1 for a bad slot, for no scene or for a failed build, and 0 both for success and for a
// world object that does not exist.
int32_t YUB_MSABI createFurOrGrass(Args a, int32_t*, const char*) {
    const int32_t cnt = a[0].intValue;
    // currentScene is tested before worldAt and the builder receive it.
    if (cnt < 0 || cnt >= PETALS_SLOTS || currentScene == nullptr) return PETALS_REFUSED;
    // A world object that does not exist makes nothing and leaves the slot.
    if (worldAt(currentScene, a[1].intValue) == nullptr) return 0;
    return store(cnt, petalsBuildFurOrGrass(currentScene, a[1].intValue, a[2].intValue, a[3].intValue));
}

// The flags are indexed by slot number alone, so a flag applies to that slot in whichever bank is
// current. The slot may be empty, and the flag stays for a system put there later, until
// particleReset sets all flags to 1.
int32_t YUB_MSABI toggleDraw(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (n < 0 || n >= PETALS_SLOTS) return PETALS_REFUSED;
    petalsDrawFlags[n] = a[1].intValue;
    return 0;
}

int32_t YUB_MSABI scale(Args a, int32_t*, const char*) {
    // One factor for all systems, multiplied into the quad size at draw time. The stored particle
    // sizes do not change, so a new value shows at the next draw.
    petalsSizeScale = a[0].floatValue;
    return 0;
}

// The scene's registered effect ns as the quad effect; ns < 0 none; past the 64 effects unchanged.
int32_t YUB_MSABI shader(Args a, int32_t*, const char*) {
    const int32_t ns = a[1].intValue;
    // Without a scene nothing changes, not even for a negative ns. The upper bound is checked here
    // and the negative case inside the setter, so the array is indexed only with
    // 0..SCENE_REGISTERED_EFFECTS-1.
    if (ns >= SCENE_REGISTERED_EFFECTS || currentScene == nullptr) return 0;
    return petalsSetting(a, [ns](PetalsSystem& s) { s.quadEffect = ns < 0 ? nullptr : currentScene->registeredEffects[ns]; });
}

int32_t YUB_MSABI setShaderFunction(Args a, int32_t*, const char*) {
    // drawDynamic runs this function only when the index is not negative and a quad effect is set.
    // Its result then chooses the quad format.
    return petalsSetting(a, [a](PetalsSystem& s) { s.shaderFunction = simMainFunctionIndex(a[1].text); });
}

// Removes faded particles by moving the last one into the gap, so there is one pass and no
// shifting, but the order is not kept. Order counts elsewhere: drawDynamic takes its drawing mode
// from the kind of particle 0.
int32_t YUB_MSABI delAlphaZero(Args a, int32_t*, const char*) {
    return petalsSetting(a, [](PetalsSystem& s) {
        const float epsilon = tolFine();
        for (int32_t i = 0; i < s.count;) {
            if (s.particles[i].alpha < epsilon) {
                // i stays where it is, because the particle just moved in has not been tested.
                // With alphas 0, 0.5, 0 the last 0 is copied to the front, then 0.5 replaces it,
                // and count ends at 1 with 0.5 kept.
                s.particles[i] = s.particles[s.count - 1];
                --s.count;
            } else {
                ++i;
            }
        }
    });
}

int32_t YUB_MSABI particleCount(Args a, int32_t*, const char*) {
    const PetalsSystem* system = quiet(a[0].intValue);
    // An empty system and a missing one both answer 0.
    return system != nullptr ? system->count : 0;
}

// One body serves the three position getters; the field is fixed by the template argument in the
// row table. When the particle does not exist the script's vector keeps its old value, and the
// answer is 0 either way.
template <Vec3 PetalsParticle::*Field>
int32_t YUB_MSABI particlePosition(Args a, int32_t*, const char*) {
    if (const PetalsParticle* p = particleAt(a[0].intValue, a[1].intValue)) setArgVec3(a[2], p->*Field);
    return 0;
}

int32_t YUB_MSABI particleTexture(Args a, int32_t*, const char*) {
    const PetalsParticle* p = particleAt(a[0].intValue, a[1].intValue);
    // 0 stands for no such particle as well as for a particle whose texture is 0.
    return p != nullptr ? p->texture : 0;
}

// The float twin of particlePosition, answering 0 for a missing particle. It has to return float,
// so its rows go into the float table.
template <float PetalsParticle::*Field>
float YUB_MSABI particleFloat(Args a, int32_t*, const char*) {
    const PetalsParticle* p = particleAt(a[0].intValue, a[1].intValue);
    return p != nullptr ? p->*Field : 0.0f;
}

int32_t YUB_MSABI logParticles(Args a, int32_t*, const char*) {
    const PetalsSystem* system = quiet(a[0].intValue);
    if (system == nullptr) return 0;
    for (int32_t i = 0; i < system->count; ++i) {
        const PetalsParticle& p = system->particles[i];
        // Each vector gets its own printf, so just one result of vec3FormatXYZ is in use at a
        // time.
        std::printf("(p) %s - ", vec3FormatXYZ(p.position));
        std::printf("(v) %s - ", vec3FormatXYZ(p.velocity));
        std::printf("(tmp) %s\n", vec3FormatXYZ(p.aux));
    }
    std::fflush(stdout);
    return 0;
}

// The emitter built-ins: position in arguments 1..3, then the kind's own arguments.
template <class Emit>
int32_t emitting(Args a, Emit emit) {
    // The position is a temporary that lives until emit returns. An emitter may read it by
    // reference but must not keep its address.
    if (PetalsSystem* system = quiet(a[0].intValue)) emit(system, vec(a, 1));
    return 0;
}

// Velocity is read from arguments 4..6, colour from 7..9 and the texture from 11. The emitter is a
// template argument, so the plain and the blend rows share this body.
template <void (*Emit)(PetalsSystem*, const Vec3&, const Vec3&, const Vec3&, int32_t)>
int32_t YUB_MSABI addMoving(Args a, int32_t*, const char*) {
    return emitting(a, [a](PetalsSystem* s, const Vec3& p) { Emit(s, p, vec(a, 4), vec(a, 7), a[11].intValue); });
}

int32_t YUB_MSABI addParticuleRandom(Args a, int32_t*, const char*) {
    return emitting(a, [a](PetalsSystem* s, const Vec3& p) {
        // Argument 10 is the random amount, which moves the texture to argument 12, one further
        // than in addMoving.
        petalsEmitParticuleRandom(s, p, vec(a, 4), vec(a, 7), a[10].floatValue, a[12].intValue);
    });
}

int32_t YUB_MSABI addFire(Args a, int32_t*, const char*) {
    // These kinds carry no float between colour and texture, so the texture is argument 7 here and
    // argument 8 in addSized.
    return emitting(a, [a](PetalsSystem* s, const Vec3& p) { petalsEmitFire(s, p, vec(a, 4), a[7].intValue); });
}

int32_t YUB_MSABI addImpostors(Args a, int32_t*, const char*) {
    return emitting(a, [a](PetalsSystem* s, const Vec3& p) { petalsEmitImpostor(s, p, vec(a, 4), a[7].intValue); });
}

// Colour in 4..6, then a float (dt, R or RR) and the texture.
template <void (*Emit)(PetalsSystem*, const Vec3&, const Vec3&, float, int32_t)>
int32_t YUB_MSABI addSized(Args a, int32_t*, const char*) {
    return emitting(a, [a](PetalsSystem* s, const Vec3& p) { Emit(s, p, vec(a, 4), a[7].floatValue, a[8].intValue); });
}

// The pulse mode is fixed per row: 0 for the plain form and 1 for the scale form. The script
// passes the same arguments to both.
template <int32_t PulseMode>
int32_t YUB_MSABI addGrooveGravity(Args a, int32_t*, const char*) {
    return emitting(a, [a](PetalsSystem* s, const Vec3& p) {
        petalsEmitGrooveGravity(s, p, vec(a, 4), vec(a, 7), a[10].floatValue, PulseMode, a[11].intValue);
    });
}

template <bool Groove>
int32_t YUB_MSABI addFromTexture(Args a, int32_t*, const char*) {
    const int32_t slot = a[1].intValue;
    // The range tests come before the inUse lookup they protect. All of this precedes quiet(), so
    // a bad texture slot is turned away without waiting for the system's steps.
    if (currentScene == nullptr || slot < 0 || slot >= SCENE_TEXTURE_SLOTS || !currentScene->textureSlots[slot].inUse)
        return 0;
    // Does not go through emitting(), because argument 1 is a texture slot and not the start of a
    // position.
    if (PetalsSystem* system = quiet(a[0].intValue))
        petalsEmitFromTexture(system, currentScene->textureSlots[slot], a[2].floatValue, a[3].floatValue, a[4].floatValue,
                              a[5].floatValue, a[6].intValue, Groove);
    return 0;
}

int32_t YUB_MSABI generate(Args a, int32_t*, const char*) {
    PetalsSystem* system = quiet(a[0].intValue);
    if (system == nullptr || currentScene == nullptr) return 0;
    // Settings made earlier by the script are reset before generation, so those wanted on the
    // result must be set again after this call.
    petalsResetSettings(system);
    // Colour comes from arguments 1..3, the option from 5 and the texture from 6; the density,
    // argument 4, is passed on its own below. The braces fill the fields in order, so the struct's
    // field order matters here.
    const PetalsGenerateSettings settings{vec(a, 1), a[5].intValue, a[6].intValue};
    // The selection and per-vertex functions are script code: a disposal there waits for this call.
    const PetalsHold hold(system);
    petalsGenerateScene(system, currentScene, a[4].floatValue, settings);
    return 0;
}

// Each row ties a signature text to its handler, and handlers read arguments by position from 0.
// In petalsAddFire nt is the eighth parameter and is read as a[7]. Adding or moving a parameter in
// a text means changing the indexes in its handler, and in the other rows that share it.
const BuiltinIntRow petalsIntRows[] = {
    {"int petalsInit(int cnt,int nb)", init},
    {"int petalsKill(int nt)", kill},
    {"int petalsReset(int nt)", petalsBuiltinsReset},
    {"int petalsCalculate(int cnt,float dt)", petalsBuiltinsCalculate},
    {"int petalsSwitchBase(int bank)", switchBase},
    {"int petalsGetBase()", getBase},
    {"int petalsSetActive(int cnt,int active)", petalsBuiltinsSetActive},
    {"int petalsSetAlpha(int cnt,float alpha)", petalsBuiltinsSetAlpha},
    {"int petalsSetTranslation(int np,float x,float y,float z)", setTranslation},
    {"int petalsSetRotation(int np,float rx,float ry,float rz)", setRotation},
    {"int petalsSetAnimFunction(int cnt,char *fn)", setAnimFunction},
    {"int petalsDraw(int n)", petalsBuiltinsDraw},
    {"int petalsSetStatic(int cnt)", petalsBuiltinsSetStatic},
    {"int petalsUnsetStatic(int cnt)", unsetStatic},
    {"int petalsCreateClouds(int cnt,char *file_name,int nt,float dim,float high)", createClouds},
    {"int petalsCreateFurOrGrass(int cnt,int n,int nt,int ntgrass)", createFurOrGrass},
    {"int petalsOrtho(int cnt,int toggle)", ortho},
    {"int petalsToggleDraw(int n,int onoff)", toggleDraw},
    {"int petalsScale(float sc)", scale},
    {"int petalsShader(int cnt,int ns)", shader},
    {"int petalsSetShaderFunction(int cnt,char *fn)", setShaderFunction},
    {"int petalsSetForce(int cnt,float x,float y,float z)", petalsBuiltinsSetForce},
    {"int petalsSetRadius(int cnt,float R)", setRadius},
    {"int petalsSetLocal(int cnt,float x,float y,float z)", setLocal},
    {"int petalsSetAlphaParticles(int cnt,float alpha,float incr)", setAlphaParticles},
    {"int petalsDownLimit(int n,float y)", downLimit},
    {"int petalsUpLimit(int n,float y)", upLimit},
    {"int petalsDelAlphaZero(int cnt)", delAlphaZero},
    {"int petalsGetNbParticles(int cnt)", particleCount},
    {"int petalsGetXYZParticle(int cnt,int n,vector p)", particlePosition<&PetalsParticle::position>},
    {"int petalsGetPrevXYZParticle(int cnt,int n,vector p)", particlePosition<&PetalsParticle::previousPosition>},
    {"int petalsGetPrev2XYZParticle(int cnt,int n,vector p)", particlePosition<&PetalsParticle::olderPosition>},
    {"int petalsGetTextureParticle(int cnt,int n)", particleTexture},
    {"int petalsLog(int np)", logParticles},
    {"int petalsAddParticule(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,float b,float R,int nt)",
     addMoving<petalsEmitParticule>},
    {"int petalsAddParticuleBlend(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,float b,float R,"
     "int nt)",
     addMoving<petalsEmitParticuleBlend>},
    {"int petalsAddParticuleRandom(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,float b,float "
     "rand,float R,int nt)",
     addParticuleRandom},
    {"int petalsAddFire(int cnt,float x,float y,float z,float r,float g,float b,int nt)", addFire},
    {"int petalsAddFireLapse(int cnt,float x,float y,float z,float r,float g,float b,float dt,int nt)",
     addSized<petalsEmitFireLapse>},
    {"int petalsAddFireChaos(int cnt,float x,float y,float z,float r,float g,float b,float dt,int nt)",
     addSized<petalsEmitFireChaos>},
    {"int petalsAddFireBlend(int cnt,float x,float y,float z,float r,float g,float b,float dt,int nt)",
     addSized<petalsEmitFireBlend>},
    {"int petalsAddFixed(int cnt,float x,float y,float z,float r,float g,float b,float R,int nt)", addSized<petalsEmitFixed>},
    {"int petalsAddFixedBlend(int cnt,float x,float y,float z,float r,float g,float b,float R,int nt)",
     addSized<petalsEmitFixedBlend>},
    {"int petalsAddGroove(int cnt,float x,float y,float z,float r,float g,float b,float R,int nt)", addSized<petalsEmitGroove>},
    {"int petalsAddGrooveLapse(int cnt,float x,float y,float z,float r,float g,float b,float R,int nt)",
     addSized<petalsEmitGrooveLapse>},
    {"int petalsAddGrooveRand(int cnt,float x,float y,float z,float r,float g,float b,float R,int nt)",
     addSized<petalsEmitGrooveRand>},
    {"int petalsAddGrooveGravity(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,float b,float R,"
     "int nt)",
     addGrooveGravity<0>},
    {"int petalsAddGrooveGravityScale(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,float b,"
     "float R,int nt)",
     addGrooveGravity<1>},
    {"int petalsAddClouds(int cnt,float x,float y,float z,float r,float g,float b,float RR,int nt)", addSized<petalsEmitCloud>},
    {"int petalsAddImpostors(int cnt,float x,float y,float z,float r,float g,float b,int nt)", addImpostors},
    {"int petalsAddParticulesFromTexture(int np,int basent,float R,float R2,float density,float high,int tex)",
     addFromTexture<false>},
    {"int petalsAddParticulesGrooveFromTexture(int np,int basent,float R,float R2,float density,float high,int tex)",
     addFromTexture<true>},
    {"int petalsGenerate(int cnt,float r,float g,float b,float density,int option,int nt)", generate},
};

// Handlers that return float are listed apart, since their function type differs from that of the
// integer rows.
const BuiltinFloatRow petalsFloatRows[] = {
    {"float petalsGetRadiusParticle(int cnt,int n)", particleFloat<&PetalsParticle::size>},
    {"float petalsGetTimeLapseParticle(int cnt,int n)", particleFloat<&PetalsParticle::phase>},
};

}  // namespace

// The list points into the two tables above, which last as long as the program, and the counts
// come from std::size, so a new row needs no other change.
BuiltinRowList petalsBuiltinRows() {
    return {petalsIntRows, int32_t(std::size(petalsIntRows)), petalsFloatRows, int32_t(std::size(petalsFloatRows))};
}

// The relaxed store makes the write atomic but orders no other memory; a thread that sees -1 may
// not rely on other writes made before it.
void petalsRunStartReset() { particleStepFar.store(-1.0f, std::memory_order_relaxed); }
