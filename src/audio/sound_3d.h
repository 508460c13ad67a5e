#pragma once

// Sound effects placed in the scene: each registration is a source {sound number, gain, position};
// once per frame every playing sound takes the volume and pan of its source nearest the camera, and
// sources whose sound has stopped leave the list.

#include <cstdint>

struct Sound3DSource {
    int32_t sound;  // index into soundNumberTable
    float gain;
    float x, y, z;  // world units
    Sound3DSource* next;
    Sound3DSource* previous;
};

struct Sound3DList {
    Sound3DSource* first;
    Sound3DSource* last;
    int32_t count;
};
extern Sound3DList sound3DList;

// A script registering a playing sound every frame would otherwise grow the list without bound.
inline constexpr int32_t SOUND_3D_SOURCE_LIMIT = 4096;

// Appends a source when the device is ready and the number holds a sound. A full list first drops
// the oldest source of the same number; with none, the registration is refused (false).
bool sndAdd3DSource(int32_t number, float gain, float x, float y, float z);
// The per-frame update; nothing before the device is ready.
void sndUpdate3DSources();
// Frees every source: the list is empty.
void sound3DListClear();
