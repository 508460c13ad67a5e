#pragma once

// Closing the gaps between a scene's used texture slots: every used slot moves down to the lowest free
// number in slot order, the device textures are made again, and every face of the world and added
// objects is renumbered so nothing points at an old slot.

struct SceneContext;

// The end-of-frame compaction (the scene's compaction hook). Material words whose 16-bit value is
// 4096 or more keep it.
void sceneCompactTextureSlots(SceneContext* scene);
