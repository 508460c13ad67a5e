#pragma once

// The device's texture operations on its current store, with the texture options of the state
// switcher (mip chain, store flag) and the maximum texture size applied, and the binding of textures
// to the eight texture stages by slot number. A negative slot ~i names secondary surface i. Slots
// outside 0-4095 and stages outside 0-7 are ignored.

#include <cstdint>

struct RenderDevice;
struct TextureStore;
struct TextureMaterial;

// Slot of a new size x size texture in the first free slot; -1 when every slot is taken.
int32_t devTextureCreate(RenderDevice& device, int32_t size, const uint8_t* pixels, int32_t srcSize, uint8_t flags);
void devTextureSet(RenderDevice& device, int32_t slot, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                   int32_t srcH, uint8_t flags);
void devTextureSetSquare(RenderDevice& device, int32_t slot, int32_t size, const uint8_t* pixels, int32_t srcSize,
                         uint8_t flags);
// The same with w x h pixels of malloc's that the texture keeps (no copy) and frees; a size over the
// device's maximum is scaled down from them as devTextureSet does.
void devTextureAdopt(RenderDevice& device, int32_t slot, int32_t w, int32_t h, uint8_t* pixels, uint8_t flags);
void devTextureAdoptSquare(RenderDevice& device, int32_t slot, int32_t size, uint8_t* pixels, uint8_t flags);
void devTextureAlias(RenderDevice& device, int32_t a, int32_t b);
void devTextureRelease(RenderDevice& device, int32_t slot);
// Every slot, or only the current owner's when an owner name is set.
void devTextureReleaseAll(RenderDevice& device);
bool devTextureExists(const RenderDevice& device, int32_t slot);
// Made on first request (colours 1.0, power 20); null for an empty slot.
TextureMaterial* devTextureMaterial(RenderDevice& device, int32_t slot);
void devMaterialSetColour1(TextureMaterial* material, float r, float g, float b, float a);
void devMaterialSetColour2(TextureMaterial* material, float r, float g, float b, float a);
void devMaterialSetColour3(TextureMaterial* material, float r, float g, float b, float a);
const char* devTextureOwner(const RenderDevice& device);
// The name is the caller's and must outlive the records stamped with it.
void devSetTextureOwner(RenderDevice& device, const char* name);
// Draws the pending quads, makes the store current and attaches it (its owner name becomes null).
void devUseTextureStore(RenderDevice& device, TextureStore* store);

// Stage 0 draws the pending lines, and the pending quads when the slot changes; the other stages draw
// the pending quads when their slot changes only where devStageChangeFlushesBatches says so.
void devBindStage0(RenderDevice& device, int32_t slot);
void devBindStage1(RenderDevice& device, int32_t slot);
void devBindStage(RenderDevice& device, int32_t stage, int32_t slot);
void devBindStage2(RenderDevice& device, int32_t slot);
void devBindStage3(RenderDevice& device, int32_t slot);
void devBindStage4(RenderDevice& device, int32_t slot);
void devBindStage5(RenderDevice& device, int32_t slot);
void devBindStage6(RenderDevice& device, int32_t slot);
void devBindStage7(RenderDevice& device, int32_t slot);
// Whether a change of stage 1 to 7 draws the queued quads first (the back end's answer; false unless
// it defines it).
bool devStageChangeFlushesBatches();
// Slot numbers only: the bound views stay.
void devSaveTextureSlots(RenderDevice& device);
void devRestoreTextureSlots(RenderDevice& device);
