// Sound effects by sound number: the device opened and closed, sounds loaded, made from a text,
// played, stopped, panned, made softer, freed and placed in 3D. While sound is off every row but
// initSound does nothing.

#include "builtins/runtime/sound/sound_builtins.h"

#include "audio/ogg_stream.h"
#include "audio/sound_3d.h"
#include "audio/sound_file.h"
#include "audio/sound_numbers.h"
#include "audio/sound_objects.h"
#include "audio/tracker/tracker_module.h"
#include "audio/tracker/tracker_read.h"
#include "builtins/runtime/maths/script_matrix.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "foundation/note_once.h"
#include "foundation/streams/file_path.h"
#include "player/data_folders.h"
#include "player/window/display_state.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cstdio>
#include <cstring>
#include <iterator>

// Keeps script sound numbers mapped to sound objects and carries out the script calls on them.
// Loading runs from a file lookup through a decoder to soundNumberReplace, which takes ownership
// of the new object and frees the old one. initSound must succeed before the other rows have any
// effect, and killSound undoes it, closing the OGG stream as well. The state defined here is
// shared with the music rows, which also use the file lookup, the notes and the replacement
// function.
SoundBuiltinState soundBuiltinState;

SoundFileRef soundFindFile(const char* name) {
    SoundFileRef ref;
    // A null name yields an empty reference with neither data nor onDisk set, so callers may pass
    // an unreadable text argument straight in.
    if (!name) return ref;
    if (currentScene) {
        // A file embedded in the current scene hides one of the same name in the data folder. An
        // empty embedded file does not; the search then goes on to disk.
        if (const EmbeddedFile* file = sceneFindEmbeddedFile(currentScene, name)) {
            if (file->data && file->size > 0) {
                // The reference points at the scene's own bytes without copying them, so it must
                // not outlive them.
                ref.data = file->data;
                ref.size = file->size;
                return ref;
            }
        }
    }
    // snprintf returns the length the whole path needs. A result equal to or above the buffer size
    // means the path was cut, and a cut path could name a different file, so it is not tried.
    const int written = std::snprintf(ref.path, sizeof ref.path, "%s%s", dataFolders.dataFolder, name);
    if (written > 0 && size_t(written) < sizeof ref.path && fileCanOpen(ref.path)) ref.onDisk = true;
    return ref;
}

bool soundReadFile(const char* name, std::vector<uint8_t>& bytes) {
    const SoundFileRef ref = soundFindFile(name);
    if (ref.data) {
        // Copied, so the caller's bytes do not depend on the scene's storage.
        bytes.assign(ref.data, ref.data + ref.size);
        return true;
    }
    return ref.onDisk && tracker::readWholeFile(ref.path, bytes);
}

void soundNoteUnreadable(const char* builtin, const char* name, const std::string& why) {
    // Building a std::string from a null pointer is undefined, so a null name becomes an empty
    // one.
    const std::string file = name ? name : "";
    // The key holds the file but not the built-in, so two built-ins failing on one file share a
    // key.
    noteOnce("sound file " + file, std::string(builtin) + ": \"" + file + "\" cannot be read: " + why);
}

bool soundOnOrNote(const char* builtin) {
    if (soundBuiltinState.soundOn) return true;
    // One key serves all callers; only the message names the built-in that was called.
    noteOnce("sound before initSound",
             std::string(builtin) + " was called before initSound(): sound stays off and nothing plays");
    return false;
}

SoundObject* soundNumberAt(int32_t n) {
    // Null means either a number outside the table or one with no sound, and callers treat both
    // alike.
    if (n < 0 || n >= SOUND_NUMBER_COUNT) return nullptr;
    return soundNumberTable[n];
}

namespace {

void freeNumber(int32_t n) {
    // A reference to the table slot, so setting it to null below empties the table itself. The
    // caller must have checked n.
    SoundObject*& entry = soundNumberTable[n];
    if (!entry) return;
    // A playing sound is stopped before its object is destroyed.
    if (sndIsPlaying(entry)) sndStop(entry);
    sndDestroySound(entry);
    entry = nullptr;
}

}  // namespace

bool soundNumberReplace(int32_t n, SoundObject* sound) {
    if (n < 0 || n >= SOUND_NUMBER_COUNT) {
        // Ownership passes to this function even on failure: with a bad number the sound is
        // destroyed, and the caller must not use it again.
        if (sound) sndDestroySound(sound);
        return false;
    }
    // A null sound is not a request to free the number; the old sound stays and the result is
    // still true.
    if (!sound) return true;
    freeNumber(n);
    soundNumberTable[n] = sound;
    return true;
}

SoundObject* soundFromPcm(const int16_t* samples, int64_t count) {
    // Checking the count first keeps the byte size below within the limit set by SND_MAX_SAMPLES.
    if (!samples || count <= 0 || count > SND_MAX_SAMPLES) return nullptr;
    // Two bytes per sample: 44100 samples make 88200 bytes.
    const int32_t bytes = int32_t(count * 2);
    SoundObject* sound = sndCreateSound(bytes);
    if (sound) sndFillBuffer(sound, samples, bytes);
    return sound;
}

namespace {

using Args = ScriptVariable*;

// The silent test, for initSound and killSound; the other rows use soundOnOrNote, which leaves a
// note.
bool soundOn() { return soundBuiltinState.soundOn != 0; }

int32_t YUB_MSABI initSound(Args, int32_t*, const char*) {
    // A second call reports success without opening the device again.
    if (soundOn()) return 1;
    if (sndOpenDevice(displayState.windowHandle) != 1) return 0;
    // Opening sound empties the playlist, so scripts should call initSound before loadMusic fills
    // it.
    sndClearPlaylist();
    soundBuiltinState.soundOn = 1;
    return 1;
}

int32_t YUB_MSABI killSound(Args, int32_t*, const char*) {
    if (!soundOn()) return 0;
    // The stream and the sounds are released while the device is still open, and the flag is
    // cleared last.
    if (soundBuiltinState.oggOpen) {
        sndCloseOggStream();
        soundBuiltinState.oggOpen = 0;
    }
    for (int32_t n = 0; n < SOUND_NUMBER_COUNT; ++n) freeNumber(n);
    sndCloseDevice();
    soundBuiltinState.soundOn = 0;
    return 0;
}

int32_t YUB_MSABI loadSound(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (!soundOnOrNote("loadSound") || n < 0 || n >= SOUND_NUMBER_COUNT) return 0;
    const char* name = runtimeTextArgument(a[1]);
    const SoundFileRef file = soundFindFile(name);
    // Stands when neither branch below runs; otherwise the loader is given the string to explain
    // its own failure.
    std::string why = "no such file";
    SoundObject* sound = nullptr;
    if (file.data) {
        sound = sndLoadSoundMemory(file.data, file.size, &why);
    } else if (file.onDisk) {
        sound = sndLoadSoundFile(file.path, &why);
    }
    if (!sound) soundNoteUnreadable("loadSound", name, why);
    // After a failed load sound is null, which leaves the number's earlier sound in place.
    soundNumberReplace(n, sound);
    return 0;
}

int32_t YUB_MSABI createSound(Args a, int32_t*, const char*) {
    if (!soundOnOrNote("createSound")) return 0;
    const int32_t n = a[0].intValue;
    const int32_t len = a[2].intValue;
    const RuntimeText text = runtimeNamedText(a[1]);
    if (!text.present()) return -1;
    // len counts bytes and must fit the variable's storage; a negative one is refused too.
    if (n < 0 || n >= SOUND_NUMBER_COUNT || !runtimeRangeInside(0, len, 1, text.capacity)) return -1;
    // An odd last byte is dropped: len 7 gives 3 samples, so 6 bytes are copied.
    const int64_t samples = len / 2;  // whole 16-bit samples
    SoundObject* sound = sndCreateSound(int32_t(samples * 2));
    if (!sound) return 0;
    sndFillBuffer(sound, text.text, int32_t(samples * 2));
    soundNumberReplace(n, sound);
    return 0;
}

int32_t YUB_MSABI playSound(Args a, int32_t*, const char*) {
    if (!soundOnOrNote("playSound")) return 0;
    // Any nonzero loop value is passed on as 1.
    if (SoundObject* s = soundNumberAt(a[0].intValue)) sndPlay(s, a[1].intValue != 0 ? 1 : 0);
    return 0;
}

int32_t YUB_MSABI stopSound(Args a, int32_t*, const char*) {
    if (!soundOnOrNote("stopSound")) return 0;
    SoundObject* s = soundNumberAt(a[0].intValue);
    if (s && sndIsPlaying(s)) sndStop(s);
    return 0;
}

int32_t YUB_MSABI isPlayingSound(Args a, int32_t*, const char*) {
    if (!soundOnOrNote("isPlayingSound")) return 0;
    SoundObject* s = soundNumberAt(a[0].intValue);
    // An empty or invalid number counts as not playing.
    return s && sndIsPlaying(s) ? 1 : 0;
}

int32_t YUB_MSABI setVolumeSound(Args a, int32_t*, const char*) {
    if (!soundOnOrNote("setVolumeSound")) return 0;
    if (SoundObject* s = soundNumberAt(a[0].intValue)) sndSetVolume(s, a[1].floatValue);
    return 0;
}

int32_t YUB_MSABI setPanSound(Args a, int32_t*, const char*) {
    if (!soundOnOrNote("setPanSound")) return 0;
    if (SoundObject* s = soundNumberAt(a[0].intValue)) sndSetPan(s, a[1].floatValue);
    return 0;
}

int32_t YUB_MSABI freeSound(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    // The note is tried first, so it appears even when n is out of range.
    if (soundOnOrNote("freeSound") && n >= 0 && n < SOUND_NUMBER_COUNT) freeNumber(n);
    return 0;
}

int32_t YUB_MSABI freeAllSounds(Args, int32_t*, const char*) {
    if (!soundOnOrNote("freeAllSounds")) return 0;
    // Empties the numbers but leaves the device and any OGG stream open, unlike killSound.
    for (int32_t n = 0; n < SOUND_NUMBER_COUNT; ++n) freeNumber(n);
    return 0;
}

int32_t YUB_MSABI set3DSound(Args a, int32_t*, const char*) {
    if (!soundOnOrNote("set3DSound") || !soundNumberAt(a[0].intValue)) return 0;
    Vec3 pos;
    // The source is registered by its number, not by its object. The volume is the third script
    // argument but goes before the position here, and an unreadable vector adds nothing.
    if (scriptReadVec3(a[1], pos)) sndAdd3DSource(a[0].intValue, a[2].floatValue, pos.x, pos.y, pos.z);
    return 0;
}

// The handlers read arguments by position, so each declaration's parameter order must match its
// handler's indexes.
const RuntimeIntRow soundIntRows[] = {
    {"int initSound()", initSound},
    {"int killSound()", killSound},
    {"int loadSound(int n,char *fname)", loadSound},
    {"int createSound(int n,char *varname,int len)", createSound},
    {"int playSound(int n,int loop)", playSound},
    {"int stopSound(int n)", stopSound},
    {"int isPlayingSound(int n)", isPlayingSound},
    {"int setVolumeSound(int n,float vol)", setVolumeSound},
    {"int setPanSound(int n,float pan)", setPanSound},
    {"int freeSound(int n)", freeSound},
    {"int freeAllSounds()", freeAllSounds},
    {"int set3DSound(int num,vector pos,float vol)", set3DSound},
};

}  // namespace

RuntimeRowList soundBuiltinRows() { return {soundIntRows, int32_t(std::size(soundIntRows)), nullptr, 0}; }
