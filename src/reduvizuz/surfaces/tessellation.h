#pragma once

// Tessellation and surface bodies of the modelling commands: the relief raised from the bump slots of
// the faces' textures, the three-pass split with every face apart, turning faces over, and the size
// test every subdivision takes before it allocates.

#include <cstdint>

struct MeshObject;
struct SceneContext;

// False when splitting `splitFaces` faces of object (three new faces and at most three new vertices
// each) would pass the size cap or the memory budget (the command is then logged as refused).
bool genSplitFits(const MeshObject* object, int64_t splitFaces, const char* command);
// False, with a log line naming the command, when a mesh of this size beside its source would pass
// the memory budget of packs (a quarter of physical memory, or YUB_PACK_MEMORY_MB).
bool genFitsMemoryBudget(int64_t vertices, int64_t faces, const char* command);

// The relief: radius R, the source's normals smoothed, levels - 1 splits of the faces tagged 1, then
// every vertex (with keepBorders, every vertex off an open border) moved along its normal by
// x x (-0.2 R) x the bump texel of its face's texture / 255 (main scene's bump slots 0..447 in use with
// pixels; others move nothing). Null when a level would pass the size cap.
MeshObject* genTesselateBump(int32_t levels, float x, MeshObject* object, int32_t keepBorders);
// Three splits by length 2.0, then every face on vertices of its own with its texture coordinates
// moved by whole units to a least value in [-1, 0); pose, kind and sceneId of the source. Null past the
// size cap.
MeshObject* genTesselateCooMap(MeshObject* object);
// The focused object's marked faces (every face when none is) turned over: second and third corners
// swapped, normals recomputed. Returns 0.
int32_t genInvertNormals(SceneContext* scene);
