#pragma once

// What the video and GIF frame built-ins share: the texture and bump slots they write (of the texture
// scene), the file bytes they load, the corners of their quadrilaterals, and the frame workers they
// start, recorded so that a frame is decoded by one worker at a time and nothing replaces a slot's
// pixels under a worker writing them.

#include <cstdint>
#include <vector>

struct GifAnimation;
struct ScriptVariable;
struct SceneContext;
struct TextureSlot;

inline constexpr int32_t GIF_SLOTS = 32;
// Null: free.
extern GifAnimation* gifSlots[GIF_SLOTS];
// Frame workers the built-ins have started (texture and precalculation jobs).
extern int64_t videoFrameWorkersStarted;

// Texture slot ntex (0 .. 447, a size above 0) of the scene whose device texture ntex exists; null
// otherwise.
TextureSlot* frameTextureSlot(SceneContext* scene, int32_t ntex);
// Bump slot ntex in use with a size above 0; null otherwise.
TextureSlot* frameBumpSlot(SceneContext* scene, int32_t ntex);
// The slot's pixels, allocated (not cleared) when absent; null when that fails.
uint8_t* frameSlotPixels(TextureSlot& slot);
// Raises the colour (bump false) or bump upload request of the slot.
void frameRaiseRequest(SceneContext* scene, int32_t ntex, bool bump);

// The current scene's embedded file of that name, else the data folder's file; false when neither
// reads.
bool frameFileBytes(const char* name, std::vector<uint8_t>& out);

// The four corners (x, y) of pixel arguments a[0 .. 3] into xy, scaled by the slot's size when
// fractions; false when an argument is no pixel record.
bool frameCorners(const ScriptVariable* a, bool fractions, int32_t width, int32_t height, int32_t xy[8]);

// Waits (at most 5 s) until no frame worker the built-ins started for this video, or targeting this
// slot of the scene, still runs.
void frameVideoWorkersWait(int32_t video);
void frameSlotWorkersWait(SceneContext* scene, int32_t ntex);
// In a run that captures frames, waits (at most 5 s) for every texture worker started so far: the end
// of the frame then hands over the frames the frame asked for, so a busy machine captures the same
// pictures as an idle one. Nothing otherwise.
void frameVideoCaptureSettle();

// Every video and GIF slot freed, the mipmap switch off (teardown).
void frameRowsRelease();
