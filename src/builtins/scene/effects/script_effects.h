#pragma once

// Effects scripts create in the 64 slots of a scene (SceneContext::registeredEffects and their names),
// the options their compiles take, and the script functions hooked into drawing that live outside the
// scenes: the whole frame's pre- and post-render functions (render/frame/whole_frame.h), the glow function
// (player/frame/frame_drive.h), the single-eye draw function and the immediate draw's state.

#include <cstdint>
#include <string>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct CompiledFunction;
struct EffectBuffer;
struct SceneContext;
struct ScriptProgram;

// FSR sharpening of texture stages 0 and 1, copied into each script effect when it is made; run
// start clears both.
extern int32_t fsrStage0;
extern int32_t fsrStage1;

// The compile an effect script goes through with its shader kind: the device's by default, a
// stand-in in tests. Null when the effect is ready, else an error text (malloc) the caller frees.
using ScriptEffectCompileFn = char* (*)(EffectBuffer& buffer, const char* text, int32_t kind);
extern ScriptEffectCompileFn scriptEffectCompile;

// The effect in slot n of the scene; null for an empty slot or n outside 0 to 63.
EffectBuffer* scriptEffectAt(const SceneContext* scene, int32_t n);
// The same in the current scene: what sceneScriptEffectHook answers.
EffectBuffer* currentSceneScriptEffect(int32_t n);

// The effect-script text for a shader kind: kinds 0, 1, 2 and 55 put their [VERTEXFORMAT] section
// before the text (on the line before it); kind -1 and any other kind leave the text alone.
std::string scriptEffectText(const char* text, int32_t kind);

// A new effect in slot n (the old one detached and released first) from the text of the named file
// (an embedded file of the scene by base name, else "%s/%s" under the project folder) or from a
// text. 1 when it compiled; -1 for a slot outside 0 to 63, an unreadable file, or a failed compile,
// whose error text replaces "shader_debug.log" in the data folder (the effect stays in the slot,
// uncompiled, without a slot name).
int32_t compileShaderFile(SceneContext* scene, int32_t n, const char* name, int32_t kind);
int32_t compileShaderString(SceneContext* scene, int32_t n, const char* text, int32_t kind);

// Takes the slot's effect away from every holder (object and material contexts of every scene,
// built-in effect references, the immediate draw, the device's quad and draw effect), then releases
// and deletes it; the slot and its name empty. Nothing for an empty slot.
void scriptEffectFree(SceneContext* scene, int32_t n);
// scriptEffectFree for every slot of the scene (what the scene's registry clears go through).
void scriptEffectsFreeAll(SceneContext* scene);
// Holders outside the scenes (the petal systems' quad effect) let go of an effect being freed.
extern void (*scriptEffectReleasedHook)(const EffectBuffer* effect);

// The immediate object draws' state (one global record, changed only by its setters).
struct ImmediateDrawState {
    int32_t objectIndex = 0;    // object or clone; -777 3D text, -778 / -779 its edges, -666 voxel, -999 metaball
    int32_t effectIndex = 0;    // script effect slot that draws; negative: none; 1024 + n: slot n of the chosen secondary scene
    CompiledFunction* effectCallback = nullptr;  // run before every draw
    int32_t sceneSelector = -1; // -1 current scene, -666 main scene, else a secondary scene
    uint8_t worldMode = 0, treeMode = 0, diffuseMode = 0;
    uint8_t edgesMode = 0, edgesSimpleMode = 0, cloneMode = 0, cloneEdgesMode = 0;
    Vec3 position = {}, rotation = {}, scale = {};
    Mat4 matrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
};
extern ImmediateDrawState immediateDrawState;
// Selects what the drawAdded family draws next as the drawAddedSet rows do (effect none, the world,
// tree, diffuse, edge and clone modes off): an object number or a shape code, and the scene selector.
void immediateDrawSelectShape(int32_t object, int32_t selector);

// The single-eye draw function (setVRSingleEyeDraw); no pass runs it.
extern CompiledFunction* vrSingleEyeDrawFunction;

// Every hook and object method of every scene, and every process-wide one, that names a function of
// the program, cleared (the program is being released or compiled again).
void scriptHooksForgetProgram(const ScriptProgram* program);

// Run start: the FSR switches, the glow, pre-render, post-render and single-eye functions cleared.
void scriptEffectsRunStartReset();

// The two sprite effects of the particle systems (0 plain, 1 half colour), made on the device when
// missing and kept for the process; null for another number or when the device has none.
EffectBuffer* particleSpriteEffect(int32_t which);
const char* particleSpriteEffectText(int32_t which);
void particleSpriteEffectsRelease();
