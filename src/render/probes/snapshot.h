#pragma once

// The added-object snapshot: one object drawn alone into the capture surface 50043 over a
// transparent background and read back into an image, for a texture or an icon; and the box
// resize the built-in makes it to the size the script asked for.

#include "foundation/maths/vec.h"
#include "player/image_record.h"

#include <cstdint>

struct EffectBuffer;
struct MeshObject;

extern const char* const SNAPSHOT_MASK_EFFECT;
extern const char* const SNAPSHOT_COLOUR_EFFECT;

// image becomes b x c (the capture surface's size) with new pixels the caller frees; with bound the
// camera frames the object from the direction tgt -> cam whatever their distance. shade 1 shades the
// object by the main scene's sun (left in its vertex colours).
void renderAddedSnapshot(MeshObject& object, ImageRecord& image, const Vec3& cam, const Vec3& tgt, int32_t shade,
                         int32_t bound);
// The object drawn into the current target with the two snapshot effects; shade -1 takes the
// object's own choice (flags bits 0-1 equal to 2).
void snapshotDrawObject(MeshObject& object, int32_t shade, float k);

// The image's pixels replaced by a w x h box-filtered version (one channel for a grey image, else
// four); the old pixels freed. A side of 1 reads column or row 0; 0 or less leaves the image.
void imageResizeBox(ImageRecord& image, int32_t w, int32_t h);

// The two snapshot effects released (made again on first use).
void snapshotRelease();
