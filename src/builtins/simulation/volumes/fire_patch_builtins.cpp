// Small built-ins that share no state: the two flame-particle steps a script calls per particle per
// frame, the corners of a square patch on a surface, the curved subdivision of the selected added
// object, and the point-sprite size and texture of the scene.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/scene_access.h"
#include "foundation/maths/scalar_math.h"
#include "foundation/maths/vec.h"
#include "mesh/mesh_record.h"
#include "mesh/refine/curved_patch.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr float FIRE_PATCH_PI = 3.1415927f;
constexpr float FOUR_PI = 12.566371f;
constexpr int32_t NOTHING_SELECTED = -1;
constexpr int32_t WORLD_SELECTED = -666;

// x times a constant formed in double precision and rounded back.
float firePatchScaled(float x, double k) { return float(double(x) * k); }

// Arguments p, v, R, t, DT; the basic form first slows the rise and shrinks twice as fast.
template <bool Basic>
float YUB_MSABI fire(Args a, int32_t*, const char*) {
    Vec3 p, v;
    if (!argVec3(a[0], p) || !argVec3(a[1], v)) return a[2].floatValue;
    const float R = a[2].floatValue, t = a[3].floatValue, dt = a[4].floatValue;
    if (Basic) {
        v.y -= firePatchScaled(dt, 0.005);
        setArgVec3(a[1], v);
    }
    const float q = R / 4.0f;
    p.x += q * quickSin(FOUR_PI * p.y) * quickSin(FOUR_PI * t) + dt * v.x;
    p.y += (firePatchScaled(std::fabs(quickSin(FIRE_PATCH_PI * p.y)), 0.01) + v.y) * dt;
    p.z += quickCos(FOUR_PI * p.y) * q + dt * v.z;
    setArgVec3(a[0], p);
    return R - firePatchScaled(std::fabs(quickSin(FIRE_PATCH_PI * t)), Basic ? 0.005 : 0.0025) * dt;
}

int32_t YUB_MSABI patchQuad(Args a, int32_t*, const char*) {
    Vec3 P, N;
    if (!argVec3(a[0], P) || !argVec3(a[1], N)) return 0;
    const float R = a[2].floatValue;
    Vec3 U, V;
    vec3OrthoAxisFromDir(U, N, 0);
    vec3OrthoAxisFromDir(V, N, 1);
    const float su[4] = {1, 1, -1, -1}, sv[4] = {-1, 1, 1, -1};
    for (int32_t k = 0; k < 4; ++k)
        setArgVec3(a[3 + k], {P.x + su[k] * R * U.x + sv[k] * R * V.x, P.y + su[k] * R * U.y + sv[k] * R * V.y,
                              P.z + su[k] * R * U.z + sv[k] * R * V.z});
    return 0;
}

// The selected added object replaced by its curved subdivision, which stays selected.
int32_t YUB_MSABI rtPatch(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    if (selectedObject == nullptr || s == nullptr) return NOTHING_SELECTED;
    const int32_t n = selectedAddedIndex;
    if (n < 0) return WORLD_SELECTED;
    if (n >= SCENE_OBJECTS || s->addedObjects[n] != selectedObject) return NOTHING_SELECTED;
    MeshObject* patched = meshRtPatch(selectedObject, float(a[0].intValue));
    if (patched == nullptr) return NOTHING_SELECTED;
    patched->changed = 1;
    sceneReleaseMesh(s->addedObjects[n]);
    s->addedObjects[n] = patched;
    selectedObject = patched;
    return 0;
}

int32_t YUB_MSABI pointCloudSize(Args a, int32_t*, const char*) {
    if (currentScene != nullptr) currentScene->pointCloudSize = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI pointCloudTexture(Args a, int32_t*, const char*) {
    if (currentScene != nullptr) currentScene->pointCloudTexture = a[0].intValue;
    return 0;
}

const BuiltinIntRow firePatchIntRows[] = {
    {"int calcPatchQuad(vector P,vector N,float R,vector A,vector B,vector C,vector D)", patchQuad},
    {"int RTPatch(int sign)", rtPatch},
    {"int setPointCloudSize(int R)", pointCloudSize},
    {"int setPointCloudTexture(int nt)", pointCloudTexture},
};

const BuiltinFloatRow firePatchFloatRows[] = {
    {"float fireCalculate(vector p,vector v,float R,float t,float DT)", fire<false>},
    {"float fireCalculateBasic(vector p,vector v,float R,float t,float DT)", fire<true>},
};

}  // namespace

BuiltinRowList firePatchBuiltinRows() {
    return {firePatchIntRows, int32_t(std::size(firePatchIntRows)), firePatchFloatRows, int32_t(std::size(firePatchFloatRows))};
}
