#pragma once

// Detail streaming: a detail-streamed slot (stateFlags bit 0) lives on the device as its 512 x 512
// copy until a script raises it to full detail, decoding the full pixels on a thread of its own when
// they were released. Also the per-object lists of streamed slots and the glow copies.

#include <cstdint>

struct MeshObject;
struct SceneContext;

inline constexpr int16_t DETAIL_IDLE = 0;
inline constexpr int16_t DETAIL_DECODING = -1;
inline constexpr int16_t DETAIL_DECODED = 1;

// state 1 raises, anything else lowers; 1 when something was uploaded or started.
int32_t sceneStreamTextureDetail(SceneContext* scene, int32_t slot, int32_t state, int32_t doTexture, int32_t doBump);
int32_t sceneStreamObjectTextures(SceneContext* scene, MeshObject* object, int32_t state);
// Every added object's list rebuilt; every decode state forgotten (running threads are left alone).
void sceneCollectAddedTextureUse(SceneContext* scene);
// The object's distinct detail-streamed slots in ascending order, at most 256.
void sceneBuildDetailSlotList(SceneContext* scene, MeshObject* object);
// Mode 1 full detail, 0 the 512 x 512 copy, 666 the present level again.
void sceneUploadSlotDetail(SceneContext* scene, int32_t slot, int32_t mode);
void sceneSetGlowCopies(SceneContext* scene, int32_t on);

struct DetailDecodeJob {
    SceneContext* scene;
    int32_t slot;
};
// Decode the slot's full pixels when it has none, then set its state to 1; the job is freed.
void textureDetailDecodeThread(DetailDecodeJob* job);
void bumpDetailDecodeThread(DetailDecodeJob* job);
