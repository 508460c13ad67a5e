#pragma once

// The plain display: how the whole-frame render draws the main scene object by object while its
// high-quality mode is off. Each draw sets the states it needs on the draw device and reads the
// scene's plain buffers through sceneObjects.

#include <cstdint>

#include "scene/objects/object_buffers.h"  // WHITE_TEXTURE

struct MeshObject;

inline constexpr int32_t SOFT_SPOT_TEXTURE = 1022;
inline constexpr int32_t WHITE_DISC_TEXTURE = 1029;

// The index of the node record the last node pick found nearest under the mouse; -1 until one is
// found, and never put back afterwards.
extern int32_t hoveredNode;

// Whether an object made under scene id `objectSceneId` is drawn while the main scene's current id
// is in force: ids outside 0..3 always are, the others by their bit in the current id's mask.
bool sceneIdShown(int32_t objectSceneId);

// One marker quad per vertex with a non-zero selection mark that lies in front of the camera, drawn
// 0.1 units nearer the camera than the vertex, H/180 pixels wide (H the target's height).
void drawVertexMarkers(MeshObject& object, float red, float green, float blue);

// The object's marked faces in translucent yellow: from the vertices' positions under the world
// matrix the caller set, or (World) from their world positions under the identity.
void drawMarkedFaces(MeshObject& object);
void drawMarkedFacesWorld(MeshObject& object);
// The faces with a corner in vertex group `group` in translucent blue, under the object's placement.
void renderGroupFaces(MeshObject& object, int32_t group);

// World object `index` of the main scene; the caller has set the object matrix and the culling.
void renderWorldObjectPlain(int32_t index);

// Added object `index` of the main scene.
void renderAddedObjectPlain(int32_t index);
// The texture callback of a transparent added object's draw: every face group takes the soft spot.
int32_t addedTextureCallback(int32_t texture, int32_t secondTexture, int32_t lightmap, int32_t vectors, int32_t extra);
