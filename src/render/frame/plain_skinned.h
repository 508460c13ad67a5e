#pragma once

// Skinned objects of the plain display: the processor skinning of a world object by its bone tree.

#include <cstdint>

// The bones above which a tree is skinned on the processor instead of through the palette.
inline constexpr int32_t PALETTE_LIMIT = 192;

// World object `index` of the main scene skinned into its vertices' world positions and normals by
// its tree, posed from the object's rotation then position: the first two bones blended by the first
// weight (an index not below the bone count reads bone 0), then its faces' world normals. Nothing
// happens to an object without a tree.
void skinWorldObjectOnCpu(int32_t index);

struct BoneTree;
struct MeshObject;
// The object's vertices' world positions and normals from the tree's current matrices: the first two
// bones blended by the first weight (the vertex colour's x); an index not below `count` (the bone
// count) reads bone 0. Nothing happens without matrices.
void skinVerticesByTree(const BoneTree* tree, int32_t count, MeshObject* o);

struct EffectBuffer;
struct Mat4;

// The skinning effect's script: positions and normals through up to four palette bones.
extern const char* const SKINNED_PALETTE_SCRIPT;
// The shared skinning effect, made on first use on the draw device; its compile error (or null).
EffectBuffer* skinnedPaletteEffect();
const char* skinnedPaletteError();
// Released with the other device-bound buffers of the render library (made again on first use).
void skinnedPaletteEffectRelease();
// The placement of the tree last computed by a skinned plain draw.
extern Mat4 treeMatrix;
// The high-quality mode the skinned buffers were built for.
extern int32_t lastHighQualityMode;

// World object `index` of the main scene through its bone tree (mode 1), then its vertex markers.
void renderSkinnedWorldPlain(int32_t index);
// Clone `row` of kind 0 through its source's tree (posed by the caller), without tints.
void renderSkinnedClonePlain(int32_t row);
