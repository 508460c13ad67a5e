// The flood built-ins: the whole pixel content of a texture or bump slot of the texture scene
// replaced from a script's byte buffer of exactly the slot's size, or from a decoded image
// resampled nearest to the slot's size, with the slot's upload requested for the end of the frame.
// Every flood answers 0, whether or not anything was copied.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/textures/texture_scene.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// Texture (plane 0) or bump (plane 1) slot nt of the texture scene when it is in use.
TextureSlot* slotInUse(bool bump, int32_t nt, SceneContext*& scene) {
    scene = textureSceneNow();
    if (scene == nullptr || nt < 0 || nt >= SCENE_TEXTURE_SLOTS) return nullptr;
    TextureSlot& slot = bump ? scene->bumpSlots[nt] : scene->textureSlots[nt];
    return slot.inUse != 0 ? &slot : nullptr;
}

// A slot without pixels has nothing to fill; its upload is requested all the same.
template <bool Bump>
int32_t YUB_MSABI floodFromBuffer(Args a, int32_t*, const char*) {
    SceneContext* scene = nullptr;
    const int32_t nt = a[0].intValue, w = a[2].intValue, h = a[3].intValue;
    TextureSlot* slot = slotInUse(Bump, nt, scene);
    if (slot == nullptr || w != slot->width || h != slot->height) return 0;
    const ScriptVariable* v = scriptVariableNamed(a[1]);
    if (v == nullptr || v->kind != VAR_TEXT) return 0;
    const int64_t bytes = int64_t(w) * int64_t(h) * (Bump ? 1 : 4);
    const ScriptBytes source = scriptBytesOfVariable(v);
    if (bytes < 0 || source.data == nullptr || source.size < bytes) return 0;  // a short buffer copies nothing
    if (slot->pixels != nullptr && bytes > 0) std::memcpy(slot->pixels, source.data, size_t(bytes));
    scene->slotPendingRequests[nt][Bump ? 1 : 0] = 1;
    return 0;
}

template <bool Bump>
int32_t YUB_MSABI floodFromImage(Args a, int32_t*, const char*) {
    SceneContext* scene = nullptr;
    const int32_t nt = a[0].intValue;
    TextureSlot* slot = slotInUse(Bump, nt, scene);
    const ImageRecord* image = imageSlotAt(a[1].intValue);
    if (slot == nullptr || image == nullptr || image->pixels == nullptr || (image->isGrey != 0) != Bump) return 0;
    const int64_t sW = image->width, sH = image->height, W = slot->width, H = slot->height;
    if (sW <= 0 || sH <= 0) return 0;
    constexpr int64_t PER_PIXEL = Bump ? 1 : 4;
    if (slot->pixels != nullptr)
        for (int64_t j = 0; j < H; ++j)
            for (int64_t k = 0; k < W; ++k) {
                const int64_t from = ((j * sH) / H) * sW + (k * sW) / W;
                std::memcpy(slot->pixels + (j * W + k) * PER_PIXEL, image->pixels + from * PER_PIXEL, PER_PIXEL);
            }
    scene->slotPendingRequests[nt][Bump ? 1 : 0] = 1;
    return 0;
}

const BuiltinIntRow patternTextureFillIntRows[] = {
    {"int floodTexture(int nt,char * ptr,int w,int h)", floodFromBuffer<false>},
    {"int floodBump(int nt,char * ptr,int w,int h)", floodFromBuffer<true>},
    {"int floodTextureImage(int nt,int img)", floodFromImage<false>},
    {"int floodBumpImage(int nt,int img)", floodFromImage<true>},
};

}  // namespace

BuiltinRowList textureFillBuiltinRows() { return {patternTextureFillIntRows, int32_t(std::size(patternTextureFillIntRows)), nullptr, 0}; }
