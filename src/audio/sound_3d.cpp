/*
 * Keeps a doubly linked list of sound sources in the scene and turns their distance and direction
 * from the camera into a volume and pan for each sound number. New sources go to the tail, so the
 * head is the oldest. The update drops sources whose sound is gone or silent, finds the nearest
 * source for each number, and only then sets the sounds.
 */
#include "audio/sound_3d.h"

#include "audio/sound_numbers.h"
#include "audio/sound_objects.h"
#include "foundation/maths/vec.h"
#include "player/frame/frame_drive.h"
#include "player/window/view_camera.h"

#include <algorithm>
#include <cmath>
#include <new>

Sound3DList sound3DList{};

namespace {

constexpr float NO_SOURCE_DISTANCE = 10000.0f;
constexpr float HEARD_WITHIN = 64.0f;

// Deletes the source as well, so a caller walking the list must have read its next pointer
// beforehand.
void unlink(Sound3DSource* s) {
    Sound3DList& list = sound3DList;
    if (s->previous) {
        s->previous->next = s->next;
    } else {
        list.first = s->next;
    }
    if (s->next) {
        s->next->previous = s->previous;
    } else {
        list.last = s->previous;
    }
    --list.count;
    delete s;
}

SoundObject* soundOf(int32_t number) {
    return number >= 0 && number < SOUND_NUMBER_COUNT ? soundNumberTable[number] : nullptr;
}

// Full gain up to 16 units and silence past 48, with a straight line between: at 32 units the gain
// is 1 - 16 / 32 = 0.5.
float distanceGain(float d) {
    if (d < 16.0f) return 1.0f;
    if (d > 48.0f) return 0.0f;
    return 1.0f - (d - 16.0f) / 32.0f;
}

}  // namespace

bool sndAdd3DSource(int32_t number, float gain, float x, float y, float z) {
    if (sndDeviceState.ready != 1 || !soundOf(number)) return false;
    Sound3DList& list = sound3DList;
    if (list.count >= SOUND_3D_SOURCE_LIMIT) {
        Sound3DSource* oldest = list.first;
        while (oldest && oldest->sound != number) oldest = oldest->next;
        if (!oldest) return false;
        unlink(oldest);
    }
    auto* s = new (std::nothrow) Sound3DSource{number, gain, x, y, z, nullptr, list.last};
    if (!s) return false;
    if (list.last) {
        list.last->next = s;
    } else {
        list.first = s;
    }
    list.last = s;
    ++list.count;
    return true;
}

void sndUpdate3DSources() {
    if (sndDeviceState.ready != 1) return;
    // Indexed by sound number, since several sources may share one. volume and pan are set only
    // where nearest has dropped below its starting value.
    float nearest[SOUND_NUMBER_COUNT];
    float volume[SOUND_NUMBER_COUNT];
    float pan[SOUND_NUMBER_COUNT];
    std::fill(nearest, nearest + SOUND_NUMBER_COUNT, NO_SOURCE_DISTANCE);
    const Vec3 eye = viewCamera.eye;
    const float* m = viewMatrix.m;
    Sound3DSource* s = sound3DList.first;
    while (s) {
        Sound3DSource* next = s->next;
        SoundObject* sound = soundOf(s->sound);
        if (!sound || !sndIsPlaying(sound)) {
            unlink(s);
            s = next;
            continue;
        }
        const Vec3 offset{s->x - eye.x, s->y - eye.y, s->z - eye.z};
        const float d = vec3Length(offset);
        const int32_t n = s->sound;
        if (d < nearest[n]) {
            nearest[n] = d;
            // The position seen through the view, less the eye, as the direction of the sound.
            Vec3 direction{s->x * m[0] + s->y * m[4] + s->z * m[8] + m[12] - eye.x,
                           s->x * m[1] + s->y * m[5] + s->z * m[9] + m[13] - eye.y,
                           s->x * m[2] + s->y * m[6] + s->z * m[10] + m[14] - eye.z};
            const float length = vec3Length(direction);
            if (length > 0.0f) direction = Vec3{direction.x / length, direction.y / length, direction.z / length};
            // At distance 40 with gain 0.8 this gives 0.25 * 0.8 = 0.2. The floor of 0.05 keeps a
            // sound faintly audible between 48 and 64 units.
            volume[n] = std::clamp(distanceGain(d) * s->gain, 0.05f, 1.0f);
            const float x = direction.x;
            // The direction has unit length at most, so the pan stays within 0.25 to 0.75, and the
            // cube keeps it near the centre for small offsets: x = 0.5 gives 0.53.
            pan[n] = 0.5f + 0.25f * x * x * x;
        }
        s = next;
    }
    for (int32_t n = 0; n < SOUND_NUMBER_COUNT; ++n) {
        // Numbers without a live source still hold 10,000 and are skipped, so the table entries
        // used below are not null. A sound 64 units or more away keeps its last volume and pan.
        if (nearest[n] >= HEARD_WITHIN) continue;
        sndSetVolume(soundNumberTable[n], volume[n]);
        sndSetPan(soundNumberTable[n], pan[n]);
    }
}

void sound3DListClear() {
    Sound3DSource* s = sound3DList.first;
    while (s) {
        Sound3DSource* next = s->next;
        delete s;
        s = next;
    }
    sound3DList = Sound3DList{};
}
