#pragma once

// The per-frame refresh of the main scene's objects (nothing while the scene draws its
// high-quality buffers): names kept to a safe set of characters, the objects whose current-object
// role changed marked, and every object whose geometry-changed byte is set re-shaded by the sun
// and given a new vertex buffer. The scene is reached through sceneObjects.

#include "mesh/mesh_record.h"

#include <cstdint>

// Vertex-format flags of the rebuilt buffers.
inline constexpr int32_t REFRESH_PLAIN_FORMAT = 0x8A00087;
inline constexpr int32_t REFRESH_SKINNED_FORMAT = 0x20808D;       // at most 256 bone nodes
inline constexpr int32_t REFRESH_MANY_BONES_FORMAT = 0x8002087;   // more nodes than that
inline constexpr int32_t REFRESH_ADDED_VARIANT_FORMAT = 0xA1088D;
inline constexpr int32_t REFRESH_MAX_SKINNED_NODES = 256;
inline constexpr int32_t OBJECT_SMOOTH_BY_GROUP = 0x10;  // option bit: normals smoothed per face group

// Fields of the mesh record under their roles here: the option flags word, the smooth-normals state
// (1 while the normals are the per-group ones), the buffer variant of an added object, the lighting
// kind of a world object (0 plain) and a face's group number.
inline int32_t& objectOptionFlags(MeshObject& o) { return o.flags; }
inline uint8_t& objectSmoothNormalsState(MeshObject& o) { return o.sceneByte0; }
inline uint8_t& objectBufferVariant(MeshObject& o) { return o.sceneByte2; }
inline int32_t& objectLightingKind(MeshObject& o) { return o.lightProperty; }
inline uint8_t& faceGroupNumber(MeshFace& f) { return f.faceByte2; }

// The name keeps only letters, digits, spaces, '-' and '_' before its zero within the first 48
// bytes; any other name becomes `replacement`. True when the name was replaced.
bool objectNameCheck(MeshObject* object, const char* replacement);
// objectNameCheck over every world object ("WORLD") and every added object ("ADDED").
void sceneObjectNamesCheck();
// Every world and added object of the main scene casts shadows (F5).
void sceneObjectsShadowedAll();

// Object counts seen at the end of the last refresh.
extern int32_t refreshLastAddedCount;
extern int32_t refreshLastWorldCount;

struct RenderDevice;

// On the player's device; the second form builds on the given one.
void frameRefreshObjects();
void frameRefreshObjectsOn(RenderDevice& device);
