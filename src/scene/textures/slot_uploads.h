#pragma once

// The texture and bump slots of a scene on their way to the device: decoding (now or on decode
// threads, largest encoded copy first), streaming big images as 512 x 512 copies, the maps a bump
// slot derives, freeing and releasing copies, placeholders, setting pixels, rebuilding, and the
// per-frame and end-of-frame steps.
//
// Device texture numbers of slot i: i colour, i + 2048 companion, i + 2944 emittance, i + 448 bump
// normal map, i + 2496 flat normal with blurred height, i + 1120 horizon map.

#include <atomic>
#include <cstdint>

struct SceneContext;
struct TextureDecodeJob;
struct TextureStore;

inline constexpr int32_t SLOT_COMPANION = 2048;
inline constexpr int32_t SLOT_EMITTANCE = 2944;
inline constexpr int32_t SLOT_BUMP_NORMALS = 448;
inline constexpr int32_t SLOT_BUMP_HEIGHT = 2496;
inline constexpr int32_t SLOT_BUMP_HORIZON = 1120;
inline constexpr int32_t DECODE_STATE_DONE = 666;

// Set by the per-frame step while the main scene's deferred uploads did work.
extern std::atomic<bool> textureUploadBusy;

// A secondary scene as the texture steps see it: its scene, its own stores, the two suspension flags
// and the flag that keeps its load copies.
struct SecondaryTextureScene {
    SceneContext* scene;
    TextureStore* textureStore;
    TextureStore* atlasStore;
    uint8_t suspended[2];
    uint8_t keepLoadCopies;
};

// Filled by the secondary scenes and the modelling tools, built after the scene; empty: none.
struct SceneTextureHooks {
    // Entry index (0 to 8191) of the secondary-scene table, or -1 for the current module's scene;
    // false when there is none.
    bool (*secondaryScene)(int32_t index, SecondaryTextureScene* out) = nullptr;
    void (*compactSlots)(SceneContext* scene) = nullptr;
    void (*mergeDuplicates)(SceneContext* scene, int32_t slot) = nullptr;
    // Built-ins: the finished background image loads applied (in a run that captures frames, the
    // video decodes asked for waited for), before the refresh requests run.
    void (*applyImageLoads)() = nullptr;
};
extern SceneTextureHooks sceneTextureHooks;
// The modelling tools' end-of-frame request: -666 compacts the main scene's slots, a slot number
// merges that slot's duplicates, -1 none.
extern std::atomic<int32_t> textureSlotToolRequest;

void sceneClearSlotRequests(SceneContext* scene);
// Releases device texture n where the scene's device holds one.
void sceneReleaseTexture(SceneContext* scene, int32_t n);

// The decode bodies a decode thread runs for one slot.
void textureSlotDecode(SceneContext* scene, int32_t slot, int32_t options, int32_t makeCompanion);
void bumpSlotDecode(SceneContext* scene, int32_t slot, int32_t options);
// Decodes the job's slot once, then stores 666 in the job's state.
void sceneSlotDecodeThread(TextureDecodeJob* job);

// The loader's deferred set-up: every used slot a 16 x 16 image of its average colour and a flat
// bump, its job waiting; then the first pending step unless holdBack.
void sceneBeginDeferredTextures(SceneContext* scene, int32_t option, bool holdBack);
// Applies decoded slots and starts decode threads; false when nothing deferred is pending.
bool sceneUploadPendingTextures(SceneContext* scene);

// A decoded slot to the device: the stream bit kept only over 1024 on both sides (then a 512 x 512
// copy goes up), alpha from alphaPercent or the override table, the companion, pixels released as
// the slot's flags say; then its bump the same way (sceneUploadDecodedBump).
void sceneUploadDecodedSlot(SceneContext* scene, int32_t slot, int32_t option);
void sceneUploadDecodedBump(SceneContext* scene, int32_t slot);
void sceneUploadBumpSlot(SceneContext* scene, int32_t slot, const uint8_t* heights, int32_t width, int32_t height);
// Switches a detail-streamed bump: mode 0 the low-detail copy, 1 full detail, 666 refresh.
void sceneSetBumpDetail(SceneContext* scene, int32_t slot, int32_t mode);

void sceneFreeTextureSlot(SceneContext* scene, int32_t slot);
void sceneFreeBumpSlot(SceneContext* scene, int32_t slot);
void sceneFreeSlotData(SceneContext* scene, int32_t slot);
void sceneReleaseSlotCopies(SceneContext* scene, int32_t slot);
void sceneReleaseLoadCopies(SceneContext* scene);
void sceneFreeEncodedTextures(SceneContext* scene);

void sceneMakeBumpPlaceholder(SceneContext* scene, int32_t slot);
void sceneFillBumpPlaceholders(SceneContext* scene);
void sceneSetBumpHeights(SceneContext* scene, int32_t slot, const uint8_t* heights, int32_t width, int32_t height);
void sceneSetTexturePixels(SceneContext* scene, int32_t slot, const uint8_t* pixels, int32_t width, int32_t height);
// The slot holds an opaque white size x size image (with its PNG copy) and its textures at once: the
// slot faces fall back to when their own is missing.
void sceneMakeWhiteSlot(SceneContext* scene, int32_t slot, int32_t size);
// Re-creates texture slot and its companion from the stored pixels.
void imgRefreshTexture(SceneContext* scene, int32_t slot);
// Every device texture the slots give made again from the stored pixels: the slots' textures, the
// light maps of a scene with world data, and the plant-lit and plant shadow textures. The modelling
// tools call it after they have moved or merged slots.
void sceneRebuildSlotTextures(SceneContext* scene);
// Every used colour slot's device textures (and companion) and every used bump slot's derived maps
// released and uploaded again from the stored pixels; the first part of sceneRebuildSlotTextures.
void sceneReloadDeviceTextures(SceneContext* scene);
int32_t sceneCountLeadingTextureSlots(SceneContext* scene);

// Once per frame: the main scene's and the secondary scenes' pending uploads; true when any did work.
bool stepDeferredTextureUploads();
// End of frame: the tools' request, then every scene's refresh requests.
void applyPendingTextureSlots();
// One scene's refresh requests now, as the end of the frame would carry them out (the secondary scene
// the script works in with its own stores).
void sceneApplySlotRequests(SceneContext* scene);

// Fills the host's pixel hooks and the player's frame texture steps.
void sceneInstallTextureHooks();
