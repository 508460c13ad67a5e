#pragma once

// The buffers the immediate draws show for the 3D text codes (-777 the text, -778 and -779 its
// edges): process-wide, beside immediateDrawState; null until a text is built.

#include "foundation/maths/mat4.h"

#include <cstdint>

struct BoneTree;
struct CompiledFunction;
struct EffectBuffer;

extern EffectBuffer* text3DBuffer;      // owned
extern EffectBuffer* text3DEdgeBuffer;  // the font's

// The voxel shape's (-666) and the metaball shape's (-999) draw buffers, given by the families that
// own them once they register; null, or a getter answering null, draws nothing.
extern EffectBuffer* (*immediateVoxelShapeBuffer)();
extern EffectBuffer* (*immediateMetaballBuffer)();

// Bone matrices from a script function, for the tree draws: from the root (depth 0) down, each bone
// runs `function` with its parameters "Iter" (the depth), "Num" (the bone's index) and "Mat" (a
// matrix, identity before the call), and its matrix becomes translation(-pivot) x Mat x
// translation(pivot) x translation(offset) x its parent's (`parent` for the root). A work list, not
// recursion; a child that is the root is not walked again. -1 (nothing run) for a function without
// those three parameters or a tree without a root; else 0.
int32_t boneTreeMatricesFromScript(CompiledFunction* function, BoneTree* tree, const Mat4& parent);
