#pragma once

// The handlers of the simulation library, by family.

#include "host/builtin_registration.h"

#include <atomic>
#include <cstdint>

struct EffectBuffer;

BuiltinRowList physics2dBuiltinRows();  // the planar worlds, their bodies, outlines and joints
BuiltinRowList iblissBuiltinRows();     // the eight potential-field slots
BuiltinRowList linkBuiltinRows();       // links and joints between props, link texts and their merge
BuiltinRowList deformableBuiltinRows(); // deformables: bone props of skinned objects
BuiltinRowList envBuiltinRows();        // physics environments, their stepping and settings
BuiltinRowList staticBuiltinRows();     // the static contents of environments
BuiltinRowList propBuiltinRows();       // props: bodies of added objects, their state and reports
BuiltinRowList contactBuiltinRows();    // contact queries and collision utilities
BuiltinRowList collideBuiltinRows();    // the plain collide probes
BuiltinRowList stageBuiltinRows();      // the stage and quarter collide probes
BuiltinRowList placedBuiltinRows();     // the placed collide probes (an object tested at a trial pose)
BuiltinRowList placementProbeBuiltinRows(); // ground placement, balls, the tagged ray, drops, texture along a segment
BuiltinRowList navBuiltinRows();        // nav-mesh faces and routes
BuiltinRowList astarBuiltinRows();      // the point graph, its banks and route search
BuiltinRowList ruleWordBuiltinRows();   // condition and action words, tests of the current rule line
BuiltinRowList patternBuiltinRows();    // stroke patterns: fingerprints, scores, digit keys, header files
BuiltinRowList thickLineBuiltinRows();  // thick 2D lines, plain and textured
BuiltinRowList brushBuiltinRows();      // the brush settings, picking and applying it to an added object
BuiltinRowList textureFillBuiltinRows(); // texture and bump slots flooded from buffers and images
BuiltinRowList petalsBuiltinRows();     // particle systems: life cycle, settings, emitters, getters
BuiltinRowList sphBuiltinRows();        // an environment's fluid particles; the particle step's far distance
BuiltinRowList voxelObjectBuiltinRows(); // the scene's voxel height-field object
BuiltinRowList metaballBuiltinRows();   // the scripts' metaball field, its polygonisation and drawing
EffectBuffer* metaballShapeBuffer();     // the field's draw buffer once a polygonisation made faces, else null
BuiltinRowList quickballBuiltinRows();  // the volumetric ball table, its settings and draws
BuiltinRowList effectDrawBuiltinRows(); // bubbles, smoke strips, shock waves and ribbons drawn at once
BuiltinRowList lightningBuiltinRows();  // the bolts of the current lightning bank and the bank switch
BuiltinRowList firePatchBuiltinRows();  // flame steps, patch corners, curved subdivision, point-sprite settings
BuiltinRowList volumeBuiltinRows();     // voxel volumes: slots, edits, combinations, banks, the volume file
BuiltinRowList volumeMorphBuiltinRows(); // volume morphs into the work grid, its mesh drawn or uploaded

// The modelling command queue and the marching-squares built-ins.
BuiltinRowList reduvizuzBuiltinRows();

// Run start: the particle step's far distance back to -1 (no culling).
void petalsRunStartReset();
// Run start and teardown: the interactions switch back to 1.
void sphRunReset();
// What `toggleInteractions` last stored; 1 after every run reset.
extern std::atomic<int32_t> interactionsSwitch;

// Lets the runtime library's rule-line tests read the condition and action words.
void ruleWordsShareTables();

struct SceneContext;
// The renderer's per-frame pose of world object worldIndex's deformable bones (its later-hooks entry).
void deformablePoseForRender(int32_t deformable, SceneContext* scene, int32_t worldIndex);

// Deletes the fields of all eight slots (run start, iblissReset).
void iblissResetSlots();
