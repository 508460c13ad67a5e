// Shader contexts: a script-created effect put in place of the built-in effect of one pass for one
// world object, one added object or every face of one material (whose record is made on first use),
// and the two parameter vectors objects give those effects.

#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/buffers/effect_buffer.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "scene/objects/object_effects.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// Binds script-made effects to the shader context slots of world objects, added objects and
// materials of the current scene. Each row template is instantiated for a column, and objectOf
// turns the column and the script's number into a MeshObject. Light contexts go through setLight,
// which stores the effect together with its slot number, while depth and edge contexts go through
// objectSetEffect. Material records come into being in the rows that bind an effect; the reset
// rows look them up without making one. Rows answer -1 when the object or a needed effect is
// missing, before anything is changed.
enum Column : int32_t { COLUMN_WORLD, COLUMN_ADDED, COLUMN_MATERIAL };

// What a light context writes into its effect's built-in effect number, in context order.
constexpr int32_t LIGHT_CONTEXT_MARKS[9] = {1, 1, 1, 1, 3, 2, 1, 1, 1};
// Written into the effect by materialDepthContext; the depth rows for objects leave the effect's
// number alone.
constexpr int32_t MATERIAL_DEPTH_MARK = 77;
// Stored as the ambient light slot beside a null effect, so an ambient switched off differs from
// one merely cleared, which holds -1.
constexpr int16_t AMBIENT_OFF = 666;

// Says that the number is valid, not that a record exists for it.
bool materialInRange(int32_t m) { return m >= 0 && m < SCENE_MATERIAL_CONTEXTS; }

// The material's record, made when missing and asked for.
MeshObject* materialRecord(SceneContext* s, int32_t m, bool make) {
    // The range test has to come before the array is indexed.
    if (!materialInRange(m)) return nullptr;
    // A reference to the scene's own pointer, so the record made below is stored in the scene and
    // found again by later calls.
    MeshObject*& record = s->materialContexts[m];
    if (!record && make) record = meshObjectInit(new MeshObject);
    return record;
}

// make matters for materials alone; a missing world or added object stays null whatever is asked.
MeshObject* objectOf(Column column, int32_t n, bool make) {
    SceneContext* s = currentScene;
    return column == COLUMN_WORLD ? worldAt(s, n) : column == COLUMN_ADDED ? addedAt(s, n) : materialRecord(s, n, make);
}

// A material counts as existing when its number is in range, because lightContext makes the record
// afterwards. Objects must really be there.
bool objectExists(Column column, int32_t n) {
    return column == COLUMN_MATERIAL ? materialInRange(n) : objectOf(column, n, false) != nullptr;
}

// Effect and slot number are written together so the two arrays stay in step.
void setLight(MeshObject* o, int32_t k, EffectBuffer* effect, int16_t slot) {
    o->shaderContexts[k] = effect;
    o->shaderContextLights[k] = slot;
}

// Covers the nine light contexts and leaves a null effect with slot -1 in each.
void clearLights(MeshObject* o) {
    for (int32_t k = 0; k < 9; ++k) setLight(o, k, nullptr, -1);
}

// Puts effect shd into light context K of object n. The same code serves 27 rows: nine contexts
// for three columns.
template <Column C, int32_t K>
int32_t YUB_MSABI lightContext(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue, shd = a[1].intValue;
    EffectBuffer* effect = scriptEffectAt(currentScene, shd);
    // Both checks precede objectOf with make set, so a refused call leaves no empty material
    // record behind.
    if (!effect || !objectExists(C, n)) return -1;
    setLight(objectOf(C, n, true), K, effect, int16_t(shd));
    // The mark belongs to the effect, not to the object. An effect bound under index 0 carries 1;
    // if it is then bound under index 4 it carries 3 for both users.
    effect->builtinId = LIGHT_CONTEXT_MARKS[K];
    return 0;
}

// Switches the ambient context off for an existing object, using AMBIENT_OFF instead of the -1 of
// a cleared context.
template <Column C>
int32_t YUB_MSABI ambientNull(Args a, int32_t*, const char*) {
    MeshObject* o = objectOf(C, a[0].intValue, false);
    if (!o) return -1;
    setLight(o, OBJECT_EFFECT_AMBIENT, nullptr, AMBIENT_OFF);
    return 0;
}

// Objects: a negative slot clears the context; the effect is not marked.
template <Column C, ObjectEffectSlot K>
int32_t YUB_MSABI objectDepthContext(Args a, int32_t*, const char*) {
    MeshObject* o = objectOf(C, a[0].intValue, false);
    const int32_t shd = a[1].intValue;
    // Null stands for two cases here, a clear that was asked for and an effect that is missing;
    // the next test separates them. With shd -1 the slot is cleared, with shd 5 and no effect 5
    // the call answers -1.
    EffectBuffer* effect = shd < 0 ? nullptr : scriptEffectAt(currentScene, shd);
    if (!o || (shd >= 0 && !effect)) return -1;
    objectSetEffect(o, K, effect);
    return 0;
}

// An effect is required, so unlike the object rows this one cannot clear a slot.
template <ObjectEffectSlot K>
int32_t YUB_MSABI materialDepthContext(Args a, int32_t*, const char*) {
    const int32_t m = a[0].intValue;
    EffectBuffer* effect = scriptEffectAt(currentScene, a[1].intValue);
    if (!effect || !materialInRange(m)) return -1;
    // The record may be made here, after both arguments have passed.
    objectSetEffect(materialRecord(currentScene, m, true), K, effect);
    effect->builtinId = MATERIAL_DEPTH_MARK;
    return 0;
}

// Clears the light contexts and the three depth and edge slots; the parameter vectors set by
// objectParam stay.
template <Column C>
int32_t YUB_MSABI resetObjectContext(Args a, int32_t*, const char*) {
    MeshObject* o = objectOf(C, a[0].intValue, false);
    if (!o) return -1;
    clearLights(o);
    for (ObjectEffectSlot k : {OBJECT_EFFECT_ZBUFFER, OBJECT_EFFECT_ZBUFFER_MAPPING, OBJECT_EFFECT_EDGES})
        objectSetEffect(o, k, nullptr);
    return 0;
}

// The light contexts only; the depth and edge contexts stay.
int32_t YUB_MSABI resetMaterialContext(Args a, int32_t*, const char*) {
    // Looked up without making: a material that has no record answers -1.
    MeshObject* o = materialRecord(currentScene, a[0].intValue, false);
    if (!o) return -1;
    clearLights(o);
    return 0;
}

// The record goes (its physics body released with it).
int32_t YUB_MSABI removeMaterialContext(Args a, int32_t*, const char*) {
    const int32_t m = a[0].intValue;
    if (!materialInRange(m)) return -1;
    sceneReleaseMesh(currentScene->materialContexts[m]);
    return 0;
}

// Pixel chooses between the two vectors, and all four components are replaced at once.
template <Column C, bool Pixel>
int32_t YUB_MSABI objectParam(Args a, int32_t*, const char*) {
    MeshObject* o = objectOf(C, a[0].intValue, false);
    if (!o) return -1;
    (Pixel ? o->psParams : o->vsParams) = Vec4{a[1].floatValue, a[2].floatValue, a[3].floatValue, a[4].floatValue};
    return 0;
}

// Adjacent string literals join into one prototype: the name "Light" gives "int
// setWorldShaderContextLight(int wo,int shd)" and its added and material counterparts, three rows
// for each use.
#define LIGHT_ROWS(name, k)                                                                             \
    {"int setWorldShaderContext" name "(int wo,int shd)", lightContext<COLUMN_WORLD, k>},                      \
        {"int setAddedShaderContext" name "(int wo,int shd)", lightContext<COLUMN_ADDED, k>},                  \
        {"int setMaterialShaderContext" name "(int wo,int shd)", lightContext<COLUMN_MATERIAL, k>}

const BuiltinIntRow shaderContextIntRows[] = {
    LIGHT_ROWS("Ambient", OBJECT_EFFECT_AMBIENT),
    LIGHT_ROWS("Light", OBJECT_EFFECT_LIGHT),
    LIGHT_ROWS("LightSpotMapping", OBJECT_EFFECT_LIGHT_SPOT_MAPPING),
    LIGHT_ROWS("Daylight", OBJECT_EFFECT_DAYLIGHT),
    LIGHT_ROWS("LightAndAmbient", OBJECT_EFFECT_LIGHT_AND_AMBIENT),
    LIGHT_ROWS("LightShadowOne", OBJECT_EFFECT_LIGHT_SHADOW_ONE),
    LIGHT_ROWS("LightShadowFourty", OBJECT_EFFECT_LIGHT_SHADOW_FOURTY),
    LIGHT_ROWS("LightShadowSpotlight", OBJECT_EFFECT_LIGHT_SHADOW_SPOTLIGHT),
    LIGHT_ROWS("LightShadowSpot", OBJECT_EFFECT_LIGHT_SHADOW_SPOT),
    {"int setWorldShaderContextAmbientNull(int wo)", ambientNull<COLUMN_WORLD>},
    {"int setAddedShaderContextAmbientNull(int wo)", ambientNull<COLUMN_ADDED>},
    {"int setWorldShaderContextZBuffer(int wo,int shd)", objectDepthContext<COLUMN_WORLD, OBJECT_EFFECT_ZBUFFER>},
    {"int setWorldShaderContextZBufferMapping(int wo,int shd)", objectDepthContext<COLUMN_WORLD, OBJECT_EFFECT_ZBUFFER_MAPPING>},
    {"int setAddedShaderContextZBuffer(int wo,int shd)", objectDepthContext<COLUMN_ADDED, OBJECT_EFFECT_ZBUFFER>},
    {"int setAddedShaderContextZBufferMapping(int wo,int shd)", objectDepthContext<COLUMN_ADDED, OBJECT_EFFECT_ZBUFFER_MAPPING>},
    {"int setAddedShaderContextEdgesDG(int wo,int shd)", objectDepthContext<COLUMN_ADDED, OBJECT_EFFECT_EDGES>},
    {"int setMaterialShaderContextZBuffer(int m,int shd)", materialDepthContext<OBJECT_EFFECT_ZBUFFER>},
    {"int setMaterialShaderContextZBufferMapping(int m,int shd)", materialDepthContext<OBJECT_EFFECT_ZBUFFER_MAPPING>},
    {"int setMaterialShaderContextEdgesDG(int m,int shd)", materialDepthContext<OBJECT_EFFECT_EDGES>},
    {"int resetWorldShaderContext(int n)", resetObjectContext<COLUMN_WORLD>},
    {"int resetAddedShaderContext(int n)", resetObjectContext<COLUMN_ADDED>},
    {"int resetMaterialShaderContext(int n)", resetMaterialContext},
    {"int resetMaterialShaderContext(int wo)", removeMaterialContext},
    {"int setWorldVSParam(int wo,float x,float y,float z,float w)", objectParam<COLUMN_WORLD, false>},
    {"int setWorldPSParam(int wo,float x,float y,float z,float w)", objectParam<COLUMN_WORLD, true>},
    {"int setAddedVSParam(int wo,float x,float y,float z,float w)", objectParam<COLUMN_ADDED, false>},
    {"int setAddedPSParam(int wo,float x,float y,float z,float w)", objectParam<COLUMN_ADDED, true>},
};

#undef LIGHT_ROWS

}  // namespace

// There are no float rows, hence the null table with count 0.
BuiltinRowList shaderContextBuiltinRows() { return {shaderContextIntRows, int32_t(std::size(shaderContextIntRows)), nullptr, 0}; }
