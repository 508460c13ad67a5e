#pragma once

// Two mesh deformations of the script built-ins: the border offset of the image-outline meshes, and
// the blend of an added object between two of its morph keys.

#include <cstdint>

struct MeshObject;
struct SceneContext;

// Every vertex facing a border edge of a face that has a neighbour moves by -amount along that face's
// normal (a later face overwrites an earlier one's); nothing below toleranceFine. Uses the world
// position slot as scratch.
void meshOffsetBorderVertices(MeshObject* mesh, float amount);

// Added object n between morph keys k1 and k2 at ratio t: in high-quality mode the state alone (the
// device blends), else the vertices blended, shaded grey from their world normals and uploaded to
// the object's buffer. Filled into the scene's morph pointer by modellingInstall().
void addedMorphBlend(SceneContext* scene, int32_t n, int32_t k1, int32_t k2, float t);
