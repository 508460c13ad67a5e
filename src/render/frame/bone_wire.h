#pragma once

// The bone-coloured wire frame of the selected world object in the plain display: each face's three
// edges in the colour of its vertices' mean first bone. Built the first time an object is drawn so
// and never rebuilt while the object keeps its face array.
//
// The buffers live in a table of this library keyed by the object, not in the object record: mesh
// records are copied byte for byte (clones, undo copies), and a buffer pointer inside them would be
// shared by the copies and freed twice.

#include <cstdint>

struct EffectBuffer;
struct MeshObject;
struct RenderDevice;

inline constexpr int32_t BONE_COLOUR_COUNT = 24;
extern const float BONE_COLOUR_TABLE[BONE_COLOUR_COUNT][3];

// The colour index of face f: the mean of its corners' first bone indices (read unsigned, integer
// division) modulo 24. A corner outside the vertex array counts bone 0.
int32_t boneWireColourIndex(const MeshObject& object, int32_t face);

// The object's wire frame: 6 vertices a face (first to second corner, second to third, third to
// first, object coordinates), made on first use. Null for an object without faces.
EffectBuffer* boneWireBuffer(RenderDevice& device, const MeshObject& object);
// The wire frame drawn as a line list with the device's 3D-line effect under world x view x
// projection. Entries of objects that have left the main scene are freed first.
void boneWireDraw(RenderDevice& device, const MeshObject& object);
// Every wire frame freed (with the other device-bound buffers of this library).
void boneWireRelease();
