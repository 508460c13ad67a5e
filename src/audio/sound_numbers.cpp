/*
 * A table of sounds by number, emptied by stopping each sound before destroying it.
 */
#include "audio/sound_numbers.h"

#include "audio/sound_objects.h"

SoundObject* soundNumberTable[SOUND_NUMBER_COUNT] = {};

void soundNumbersReset() {
    for (SoundObject*& sound : soundNumberTable) {
        if (!sound) continue;
        sndStop(sound);
        sndDestroySound(sound);
        sound = nullptr;
    }
}
