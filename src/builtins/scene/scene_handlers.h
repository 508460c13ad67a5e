#pragma once

// The handlers of the scene library by family, and the hooks through which they reach parts of the
// engine that fill them later (each answers "nothing" until filled).

#include "host/builtin_registration.h"

#include <cstdint>

struct EffectBuffer;

BuiltinRowList quadBuiltinRows();    // screen quads, quad colours and effects, post effects
BuiltinRowList spriteBuiltinRows();  // sprites, lines, circles, triangles, characters
BuiltinRowList renderBuiltinRows();  // frame brackets, clears, render states
BuiltinRowList placementBuiltinRows();  // object counts, placement, matrices, notes, selection
BuiltinRowList nameTagBuiltinRows();    // names, tags, scene ids, visibility
BuiltinRowList boundsBuiltinRows();     // boxes, radii, heights
BuiltinRowList queryBuiltinRows();      // nearest objects and vertices, inside tests, distances, hit results
BuiltinRowList vertexBuiltinRows();     // counts, vertex, normal, face and morph-key reads
BuiltinRowList worldCoordBuiltinRows(); // world-slot refreshes, octant codes, heights, voxel lines
BuiltinRowList cameraBuiltinRows();     // orbit, follow, target, focus and track settings, camera rebuilds
BuiltinRowList viewBuiltinRows();       // focal distance, projections, matrix reads, view for drawing
BuiltinRowList targetBuiltinRows();     // render targets, secondary surfaces, whole-frame switches
BuiltinRowList pickBuiltinRows();       // pointer picks, display emulation, box visibility
BuiltinRowList scriptEffectBuiltinRows();   // script-created effects, FSR switches, translator literals
BuiltinRowList effectConstantBuiltinRows(); // constants of script effects, built-in effect references
BuiltinRowList shaderContextBuiltinRows();  // shader contexts of objects and materials, their parameters
BuiltinRowList scriptHookBuiltinRows();     // render functions, pre- and after-shaders, draw hooks, methods
BuiltinRowList addedObjectBuiltinRows();    // new, bank, duplicated and destroyed objects, fixed objects
BuiltinRowList sceneTransferBuiltinRows();  // objects between scenes, scene selection, backups, SceneClean
BuiltinRowList vertexBufferBuiltinRows();   // object vertex buffers, face ranges, diffuse buffers
BuiltinRowList imageBuiltinRows();          // image slots, pixel reads and copies, bitmap mouse offsets
BuiltinRowList textureBuiltinRows();        // texture and bump slots, device textures, the buffer lock
BuiltinRowList bufferWriteBuiltinRows();    // locked-buffer writes, quarter grid, query results
BuiltinRowList lightBuiltinRows();          // light table, dynamic lights, daylight, ambient, light passes
BuiltinRowList shadowBuiltinRows();         // shadow settings, lighting levels, distances, shadow passes
BuiltinRowList fogGlowBuiltinRows();        // fog layers and bands, glow settings and renders, exposure
BuiltinRowList reflectionBuiltinRows();     // reflection matrices and plane, reflection pass settings, water
BuiltinRowList probeEnvironmentBuiltinRows();  // probe captures, environment pair and view, env mapping
BuiltinRowList mappingBuiltinRows();        // texture mapping of added objects, the texel under the last hit
BuiltinRowList meshEditBuiltinRows();       // vertex and face writes, fills, tessellation, relaxation, welds
BuiltinRowList selectionReaderBuiltinRows(); // selected-object and last-hit readers, MappingInfo, projections
BuiltinRowList decalBuiltinRows();          // 3D quads, decals laid on the face a ray hits
BuiltinRowList engineSettingBuiltinRows();  // noise shuffle, physics rest thresholds, BSP builder options
BuiltinRowList videoFrameBuiltinRows();     // frame videos: loads, frames into texture slots, precalculation
BuiltinRowList gifFrameBuiltinRows();       // GIF animations into texture and bump slots, frameClear, SetFrame

// Run start: the light count copied from the device, the dynamic-light settings and the dome's KOEF;
// the shadow length, distances and shadow settings a run starts with. Teardown: the four-map switch,
// glow shadows and the level-of-detail bytes off, the daylight and light pass switches on.
void lightBuiltinsRunStartReset();
void shadowBuiltinsRunStartReset();
void shadowBuiltinsTeardown();
// Run start: fog off, glow strength and focus -1, glow aspect 0.1 and divisor 48, a new measurement at
// the next exposure call.
void fogGlowRunStartReset();
// Run start: reflection image mode 1, exterior reflections on, no interior reflection function, water
// scaling 0. Teardown: exterior reflections on.
void reflectionRunStartReset();
void reflectionTeardown();
// Restart: reflection image mode 1, no interior reflection function, water distance divisor 1.5, glow
// aspect 0.1 and divisor 48, no environment mapping in the light passes.
void sceneBuiltinsRestartReset();
// The probe's cross image and the kept default environment pair freed.
void probeEnvironmentRelease();
// The reflection matrix scripts hand to their effects (setReflection); identity until set.
struct Mat4;
extern Mat4 scriptReflection;
// The last measured brightness and the calls since (0 .. 12).
extern float exposureValue;
extern int32_t exposureCounter;
// Stored by forceTreeStencilShadows; nothing reads it.
extern int32_t treeStencilShadows;
BuiltinRowList cloneBuiltinRows();          // clone binding, counts, placement, keys, pivots, camera on a clone
BuiltinRowList cloneSettingBuiltinRows();   // clone draw switches, shader parameters, values, scene clone switches
BuiltinRowList immediateDrawBuiltinRows();   // immediate object draws: selection, transform, effect draws
BuiltinRowList primitiveBuiltinRows();       // new boxes, grids, spheres, tori and duplicates

// Clone callbacks, queries and bones.
BuiltinRowList cloneCallbackBuiltinRows();   // clone functions, the clone a walk handles, its matrices
BuiltinRowList cloneQueryBuiltinRows();      // clone queries, banks, picking, own spheres, draw targets
BuiltinRowList cloneBoneBuiltinRows();       // bones, pivots and vertices of a clone's shared tree
BuiltinRowList boneTreeBuiltinRows();        // world objects' bone trees: edits, structure, keys, pivots
BuiltinRowList bonePropGaitBuiltinRows();    // props bound to skeletons, physics-driven poses, gaits
BuiltinRowList treeDrawBuiltinRows();        // bone trees in immediate drawing, their palettes
// The device's autoCloneShaders, which AutomaticallyCloneShaders sets; run start and teardown clear it.
uint8_t cloneShadersAutomatic();
void cloneCallbacksRunStartReset();
// Every clone reference into the program cleared: each scene's clones, saved clone records, banks.
struct ScriptProgram;
void clonesForgetProgram(const ScriptProgram* program);

// What a run starts with: the main scene as texture scene, no buffer lock, empty image slots.
void textureBuiltinsRunStartReset();
// The quarter grid zeroed, no vertex filter function.
void bufferWritesRunStartReset();

// The calling program's own function of that name (a text argument); null when it has none.
struct CompiledFunction;
struct ScriptVariable;
CompiledFunction* scriptFunctionNamed(const ScriptVariable& name);
// The calling program's own function a handle names (65536 + its slot); null below 65536 or for a
// handle that names none.
CompiledFunction* scriptFunctionByHandle(int32_t handle);
// The function particle generation asks about each emitter vertex (null: none); forgotten with its
// program.
extern CompiledFunction* vertexFilterFunction;

// The colour (four floats in 0..1) of texture slot `texture`'s stored image at the wrapped texture
// coordinates; false when there is no image. Null until the image library fills it: the diffuse
// buffer's corners are then white.
using SampleImageTexelFn = bool (*)(float out[4], int32_t texture, float u, float v);
extern SampleImageTexelFn cardTexelSampler;

// The diffuse buffer's cards: four vertices (texture corners (0,0), (1,0), (1,1), (0,1)) and two faces
// per vertex of source, each at the vertex's position with its colour; faces linked.
struct MeshObject;
MeshObject* diffuseCardMesh(const MeshObject* source);

// The view the physics pointer pick reads: the device's picking ray and the camera's eye.
void pickViewHooksInstall();

inline constexpr int32_t SCRIPT_EFFECT_SLOTS = 64;

// The current scene's script-created effect in slot n (0 to 63); null for an empty slot. Null until
// scenes keep script effects.
using ScriptEffectLookupFn = EffectBuffer* (*)(int32_t slot);
extern ScriptEffectLookupFn sceneScriptEffectHook;

// The current font: draws one character and answers its width; the space advance and the spacing
// between characters. Null until fonts exist (drawCar then draws nothing and answers 0).
struct FontHooks {
    float (*drawChar)(float x, float y, int32_t ch, float scale, float r, float g, float b) = nullptr;
    float (*spaceAdvance)() = nullptr;
    float (*spacing)() = nullptr;
};
extern FontHooks sceneFontHooks;

// The height-map effect released (made again on first use); run teardown releases it too.
void heightmapEffectRelease();

// The sprite table, forgotten (for tests and a new run).
void spriteTableReset();
// The merge effect's blend factor for t: its fractional part, 0 <= koef < 1 also for negative t.
float mergeKoef(float t);
// Index of the first sprite named name (cut to 63 characters), -1 when none.
int32_t findSpriteByName(const char* name);

// Secondary scenes: loaders, classes, release and duplicates; running, drawing, switches,
// registration, placement, the current scene and stack, object jobs.
BuiltinRowList secondaryLoadBuiltinRows();
BuiltinRowList secondaryRunBuiltinRows();
BuiltinRowList secondaryExchangeBuiltinRows();  // registers, calls into a secondary scene's program
BuiltinRowList secondaryObjectBuiltinRows();    // its objects drawn and made static meshes, surfaces
BuiltinRowList keyframeBuiltinRows();   // key frames written and read, per-object playback, skin samples
BuiltinRowList detailBuiltinRows();     // object jobs, level of detail, texture detail, deferring, high quality
// The scene secondarySceneSwitchParent left (null when none is remembered).
struct SceneContext;
extern SceneContext* parentSwitchScene;
