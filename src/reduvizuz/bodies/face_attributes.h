#pragma once

// Face and material attributes: random and oriented face marks, reflective faces and their planes,
// a texture slot's reflection settings with its reflection map (device texture slot + 512).

#include <cstdint>

struct MeshObject;
struct SceneContext;

inline constexpr int32_t GEN_REFLECTION_MAP_OFFSET = 512;
// The n x n second shuffle of the random face marks runs only up to this many faces.
inline constexpr int32_t GEN_RANDOM_MARK_SHUFFLE_LIMIT = 4096;

// The random position set to seed, a permutation of the faces drawn without replacement (shuffled
// again while the face count allows), every mark cleared and the first faceCount / divisor faces of
// the permutation marked.
void genMarkRandomFaces(MeshObject* object, int32_t seed, int32_t divisor);

// A reflection map of RGBA pixels: each colour byte x becomes int(255 g(x / 255)) with g t^4, t^3,
// t^2 for curves 0 to 2, t times the channel's gain for curve 3 (clamped to 255) and t otherwise;
// alpha is copied.
void genReflectionMap(const uint8_t* rgba, int32_t texels, int32_t curve, int32_t g1, int32_t g2, int32_t g3,
                      uint8_t* out);

// The slot decoded again (its PNG copy, else its JPEG 2000 copy, alpha percent x 255 / 100 where the
// image has none; the slot's own pixels when neither decodes), the settings stored, device texture
// slot made again (blended when percent is not 100 or the image has alpha) and its reflection map
// made. A slot outside the table does nothing; a slot without pixels keeps only the settings.
void genSetTextureReflection(SceneContext* scene, int32_t slot, int32_t percent, int32_t curve, int32_t g1,
                             int32_t g2, int32_t g3);
