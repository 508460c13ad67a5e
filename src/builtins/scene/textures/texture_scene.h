#pragma once

// The scene whose texture and bump slots the slot built-ins address, the buffer lock the vertex
// writers write through, and the background image loads that fill slots from decoder threads.

#include "builtins/scene/textures/image_slots.h"

#include <cstdint>
#include <vector>

struct EffectBuffer;
struct SceneContext;

// The main scene at run start; setTextureScene changes it. The video, GIF, probe and mapping
// built-ins address it too. textureSceneSlot is the secondary-scene slot that held it when chosen
// (-1 the main scene, -2 a scene found in no slot).
extern SceneContext* textureScene;
extern int32_t textureSceneSlot;
// The texture scene when it still exists (its slot still holds it), else the main scene.
SceneContext* textureSceneNow();
// Whether a scene recorded with its slot as above still exists.
bool textureSceneAlive(SceneContext* scene, int32_t slot);
// The secondary-scene slot that holds the scene (-1 for the main scene, -2 none).
int32_t sceneSlotOf(const SceneContext* scene);

// The buffer lock: one added object's vertex or index buffer mapped for writing.
struct BufferLock {
    SceneContext* scene = nullptr;
    int32_t object = -1;
    EffectBuffer* buffer = nullptr;  // null: no lock
    bool indices = false;
};
extern BufferLock bufferLock;
// Unmaps a held lock and clears it; nothing without a lock.
void bufferLockRelease();
// Releases the lock when it holds this buffer (the buffer is about to be freed).
void bufferLockForget(const EffectBuffer* buffer);
// The locked buffer mapped for vertices (or indices); null when no such lock is held.
EffectBuffer* bufferLockVertices();
EffectBuffer* bufferLockIndices();

// Background loads. Kind 0 a colour image into a texture slot's pixels, 1 a grey image doubled into
// a bump slot's pending pixels, 2 a colour image into them. Each job remembers its scene and the
// slot's size; its result is applied only while both still hold.
enum TextureLoadKind : int32_t { LOAD_TEXTURE = 0, LOAD_BUMP_GREY = 1, LOAD_BUMP_COLOUR = 2 };
// `row` and `name` (both null for script memory) name the file in the one-time note of bytes that
// give no image.
void textureLoadStart(TextureLoadKind kind, int32_t slot, ImageType type, std::vector<uint8_t> bytes, const char* row,
                      const char* name);
// Main thread, the frame's texture step: every finished job applied or dropped.
void textureLoadsApply();
// Waits until every started job has finished decoding (tests and teardown); false after seconds.
bool textureLoadsSettle(double seconds);
// Teardown: waits (bounded), then drops every result.
void textureLoadsRelease();
