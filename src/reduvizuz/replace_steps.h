#pragma once

// The finishing steps the command families share: putting a new mesh into an addressed slot, into
// an object's own record, or into a full table; and the operation-table lookup of two words.

#include <cstdint>

#include "foundation/maths/vec.h"
#include "reduvizuz/interpreter.h"

struct MeshObject;
struct SceneContext;

// The object in slot index of table is freed and deleted and fresh takes the slot. Nothing is
// carried over.
void genReplaceObject(MeshObject** table, int32_t index, MeshObject* fresh);
// object keeps its address and slot: its arrays are freed and fresh's record is moved into it (fresh
// is deleted, its arrays now object's).
void genReplaceInPlace(MeshObject* object, MeshObject* fresh);
// The morph keys freed; the mesh then has none.
void genDropMorphKeys(MeshObject* object);
// Every face's mark and tag cleared.
void genFinishMarksCleared(MeshObject* object);

// Appends to the world or added table and returns the slot; a full table (8192) takes nothing:
// mesh is freed and deleted and -1 returned.
int32_t genAppendWorld(SceneContext* scene, MeshObject* mesh);
int32_t genAppendAdded(SceneContext* scene, MeshObject* mesh);

// The operation-table index of words 0 and 1 joined by one blank (the ADD, BOOLEAN, ROT and SCALE
// families), or GEN_OP_NONE.
int32_t genOpLookupJoined(const RzLine& line);

// Where a new object goes: the position of the focused object of the addressed table, whose world
// coordinates and world bounds (from +-10000) are refreshed first; the origin without one.
Vec3 genPlaceNewObject(SceneContext* scene);

// The chamfer of the bevelled primitives and BEVEL: bevel by 0.4, the standard weld, weld and simplify;
// the result keeps the bevelled mesh's name (a mesh the weld leaves without faces: the bevelled mesh).
// The source is changed on the way (meshBevel) and stays the caller's.
MeshObject* genChamfer(MeshObject* source);

// The fresh mesh takes the old object's position, rotation and kind.
void genKeepPlacement(MeshObject* fresh, const MeshObject* old);
// genReplaceObject on the focused slot of the addressed table.
void genReplaceFocused(SceneContext* scene, MeshObject* fresh);
