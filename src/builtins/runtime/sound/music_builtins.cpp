// Background music: tracker modules in the playlist under music numbers 0..7, the music player, the
// cells of the current module, passages rendered into sound effects, the OGG stream, and the row
// that stops the program. The music thread writes the player's position and row; they are read here
// as they are (values of neighbouring blocks are fine for scripts).

#include "builtins/runtime/sound/sound_builtins.h"

#include "audio/ogg_stream.h"
#include "audio/sound_numbers.h"
#include "audio/sound_objects.h"
#include "audio/tracker/music_player.h"
#include "audio/tracker/tracker_module.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "player/run/run_control.h"
#include "script/script_records.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

namespace {

using Args = ScriptVariable*;

// Turns script calls into requests to the module player, the module renderer and the OGG stream,
// and answers questions about the module being played. A loaded module's playlist index is kept in
// soundBuiltinState.musicNumbers, and playMusic later hands that index to the player. The same
// state records whether the player and the OGG stream are running, and it is shared with the
// sound-effect rows. Rendered passages leave this path: they become ordinary sound effects through
// soundNumberReplace, so they need sound to be on. The cell queries all go through one
// bounds-checked lookup.
constexpr int32_t RENDER_SECONDS_MAX = 600;
// Bound for reading a name, so one that fills all 22 bytes without a zero is still copied
// correctly.
constexpr int32_t SAMPLE_NAME_BYTES = 22;
// Reported for every module that is not XM, however many samples it really uses.
constexpr int32_t MOD_S3M_SAMPLE_COUNT = 31;
constexpr int32_t FADE_FULL = 4;

// Guards the index into musicNumbers; loadMusic and playMusic both test it before touching the
// table.
bool musicNumberInside(int32_t n) { return n >= 0 && n < MUSIC_NUMBER_COUNT; }

// ---- Player and playlist ----

int32_t YUB_MSABI initMusicPlayer(Args, int32_t*, const char*) {
    // The flag makes repeated calls harmless: the player is started once until killMusicPlayer
    // clears it.
    if (!soundBuiltinState.musicStarted) {
        sndStartMusicPlayer();
        soundBuiltinState.musicStarted = 1;
    }
    // Outside the test on purpose of effect: a call while the player already runs still puts
    // looping and the fade mode back.
    sndSetModuleLoop(1);
    sndSetMusicFadeMode(FADE_FULL);
    return 0;
}

int32_t YUB_MSABI killMusicPlayer(Args, int32_t*, const char*) {
    // Without a started player this does nothing. Clearing the flag is what lets a later
    // initMusicPlayer start it again.
    if (soundBuiltinState.musicStarted) {
        sndStopMusicPlayer();
        soundBuiltinState.musicStarted = 0;
    }
    return 0;
}

int32_t YUB_MSABI loadMusic(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (!musicNumberInside(n)) return 0;
    const char* name = runtimeTextArgument(a[1]);
    // The name may be null when the argument is not a text ended inside its storage; soundFindFile
    // then returns an empty reference and the call ends in the note below.
    const SoundFileRef file = soundFindFile(name);
    int32_t index = -1;
    // Bytes embedded in the scene are used first, a file on disk second. With neither, index stays
    // -1.
    if (file.data) {
        index = sndLoadModuleMemory(file.data, file.size);
    } else if (file.onDisk) {
        index = sndLoadModuleFile(file.path);
    }
    // Only a successful load changes the number, so after a failure it still refers to what it
    // held before. The script gets 0 either way.
    if (index >= 0)
        soundBuiltinState.musicNumbers[n] = index;
    else
        soundNoteUnreadable("loadMusic", name, file.found() ? "not a MOD, S3M or XM module that can be played" : "no such file");
    return 0;
}

int32_t YUB_MSABI playMusic(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    // Translates the script's number to a playlist index: if loadMusic stored index 5 under number
    // 3, playMusic(3) requests module 5.
    if (musicNumberInside(n)) sndRequestModule(soundBuiltinState.musicNumbers[n]);
    return 0;
}

int32_t YUB_MSABI setMusicVolume(Args a, int32_t*, const char*) {
    // Changing the volume also sets the fade mode back to FADE_FULL, as initMusicPlayer does.
    sndSetMusicVolumeCap(a[0].floatValue);
    sndSetMusicFadeMode(FADE_FULL);
    return 0;
}

// ---- The current module ----

int32_t YUB_MSABI musicPattern(Args, int32_t*, const char*) {
    // This is the position in the song order, not the pattern's own number. With orders 4, 4, 7
    // the third step gives 2, not 7. The cell queries expect the same kind of value in their
    // pattern argument.
    return musicPlayer.currentModule ? musicPlayer.orderPosition : 0;
}

// 0 is also the first row, so it does not by itself tell that no module is current.
int32_t YUB_MSABI musicRow(Args, int32_t*, const char*) { return musicPlayer.currentModule ? musicPlayer.row : 0; }

int32_t YUB_MSABI getMusicVoices(Args, int32_t*, const char*) {
    // The pointer is read once into a local, so the null test and the use see the same module.
    const TrackerModule* m = musicPlayer.currentModule;
    return m ? m->channelCount : 0;
}

int32_t YUB_MSABI getMusicNumberSamples(Args, int32_t*, const char*) {
    const TrackerModule* m = musicPlayer.currentModule;
    if (!m) return 0;
    return m->isXm ? m->instrumentCount : MOD_S3M_SAMPLE_COUNT;
}

int32_t YUB_MSABI getMusicSampleString(Args a, int32_t*, const char*) {
    const TrackerModule* m = musicPlayer.currentModule;
    const int32_t ns = a[0].intValue;
    const RuntimeText dest = runtimeText(&a[1]);
    // A literal is not writable, so it is refused here before any name is looked up.
    if (!m || !dest.writable) return 0;
    const char* name = nullptr;
    if (m->isXm) {
        // Numbers start at 0 and are bounded by the array's size, not by the count
        // getMusicNumberSamples reports. XM names come from the instruments, the others from the
        // samples.
        if (ns >= 0 && ns < int32_t(std::size(m->instruments))) name = m->instruments[ns].name;
    } else if (ns >= 0 && ns < int32_t(std::size(m->samples))) {
        name = m->samples[ns].name;
    }
    // The copy is cut to the script's text: a 22-byte name put into a text of capacity 10 leaves 9
    // bytes and the zero. An index outside the array leaves the text as it was.
    if (name) runtimeTextPut(dest, 0, name, int64_t(strnlen(name, SAMPLE_NAME_BYTES)));
    return 0;
}

// The cell at (voice, song position, row) of the current module; null outside its tracks,
// positions and rows.
const TrackerCell* musicCellAt(Args a) {
    const TrackerModule* m = musicPlayer.currentModule;
    if (!m || !m->patterns) return nullptr;
    const int32_t voice = a[0].intValue, position = a[1].intValue, row = a[2].intValue;
    // Both limits matter: channelCount is what the module declares, TRACKER_MAX_CHANNELS bounds
    // the index whatever it declares. The song position below is held to two limits in the same
    // way.
    if (voice < 0 || voice >= m->channelCount || voice >= TRACKER_MAX_CHANNELS) return nullptr;
    if (position < 0 || position >= m->songLength || position >= TRACKER_MAX_ORDERS) return nullptr;
    // The order list maps a song position to a stored pattern, and an entry that names no stored
    // pattern ends the lookup.
    const int32_t pattern = m->orders[position];
    if (pattern < 0 || pattern >= m->patternCount) return nullptr;
    const TrackerPattern& p = m->patterns[pattern];
    // Each pattern has its own row count and a track pointer may be null, so both are tested after
    // the pattern is known.
    if (row < 0 || row >= p.rows || !p.tracks[voice]) return nullptr;
    return &p.tracks[voice][row];
}

int32_t YUB_MSABI getMusicNoteAt(Args a, int32_t*, const char*) {
    const TrackerCell* c = musicCellAt(a);
    // 0 stands for a missing cell as well as a stored 0; the five queries after this one follow
    // the same rule.
    return c ? int32_t(c->note) : 0;
}
int32_t YUB_MSABI getMusicNotePeriodAt(Args a, int32_t*, const char*) {
    const TrackerCell* c = musicCellAt(a);
    return c ? int32_t(c->period) : 0;
}
int32_t YUB_MSABI getMusicSampleAt(Args a, int32_t*, const char*) {
    const TrackerCell* c = musicCellAt(a);
    return c ? int32_t(c->instrument) : 0;
}
int32_t YUB_MSABI getMusicVolumAt(Args a, int32_t*, const char*) {
    const TrackerCell* c = musicCellAt(a);
    return c ? int32_t(c->volume) : 0;
}
int32_t YUB_MSABI getMusicEffectAt(Args a, int32_t*, const char*) {
    const TrackerCell* c = musicCellAt(a);
    return c ? int32_t(c->command) : 0;
}
int32_t YUB_MSABI getMusicEffectParamAt(Args a, int32_t*, const char*) {
    const TrackerCell* c = musicCellAt(a);
    return c ? int32_t(c->parameter) : 0;
}

// ---- Passages rendered into sound effects ----

int32_t renderIntoSound(Args a, int32_t wholeDuration) {
    // The flag chooses the built-in's name for the note here and is passed on to the renderer
    // below.
    if (!soundOnOrNote(wholeDuration ? "createSampleMusicInterval" : "createSampleMusic")) return -1;
    const int32_t n = a[0].intValue, startOrder = a[2].intValue, seconds = a[3].intValue;
    // Bad arguments give -1. An unreadable file or a failed render gives 0, the same as success.
    if (n < 0 || n >= SOUND_NUMBER_COUNT || seconds < 1 || seconds > RENDER_SECONDS_MAX) return -1;
    // Widened before multiplying. The longest passage, 600 seconds, is 26,460,000 stereo frames,
    // or 105,840,000 bytes of 16-bit samples.
    const size_t frames = size_t(seconds) * 44100;
    // An allocation this large may fail; nothrow turns that into a null pointer and a -1 instead
    // of an exception.
    std::unique_ptr<int16_t[]> room(new (std::nothrow) int16_t[frames * 2]);
    if (!room) return -1;
    std::vector<uint8_t> data;
    int32_t rendered = 0;
    if (soundReadFile(runtimeTextArgument(a[1]), data) && !data.empty())
        rendered = sndRenderModuleToPcm(data.data(), int32_t(data.size()), startOrder, room.get(), seconds, wholeDuration);
    // Also reached when the file could not be read or was empty, since rendered then stays 0.
    // Sound n is left untouched.
    if (rendered <= 0) return 0;
    // Mono in place: sample i only reads frame i, at or after where it is written.
    int16_t* pcm = room.get();
    // The sum is taken in 32 bits because two samples can exceed the 16-bit range: 30000 + 30000
    // is 60000, halved to 30000.
    for (int32_t i = 0; i < rendered; ++i) pcm[i] = int16_t((int32_t(pcm[2 * i]) + int32_t(pcm[2 * i + 1])) / 2);
    // If no sound object could be made, soundNumberReplace receives null and keeps the old sound.
    soundNumberReplace(n, soundFromPcm(pcm, rendered));
    return 0;
}

// Both rows take the same arguments and differ only in the flag.
int32_t YUB_MSABI createSampleMusic(Args a, int32_t*, const char*) { return renderIntoSound(a, 0); }
int32_t YUB_MSABI createSampleMusicInterval(Args a, int32_t*, const char*) { return renderIntoSound(a, 1); }

// ---- OGG ----

int32_t YUB_MSABI loadOGG(Args a, int32_t*, const char*) {
    if (!soundOnOrNote("loadOGG")) return 0;
    const char* name = runtimeTextArgument(a[0]);
    const SoundFileRef file = soundFindFile(name);
    const char* message = nullptr;
    if (file.data) {
        message = sndOpenOggMemory(file.data, file.size, a[1].intValue);
    } else if (file.onDisk) {
        message = sndOpenOggFile(file.path, a[1].intValue);
    } else {
        // Returns before any open call, so a missing file does not disturb a stream that is
        // already open.
        soundNoteUnreadable("loadOGG", name, "no such file");
        return 0;
    }
    if (message) std::fprintf(stderr, "%s\n", message);
    // vorbisfile refuses what is not OGG Vorbis without a word of its own.
    if (!message && !oggStream.open) soundNoteUnreadable("loadOGG", name, "not an OGG Vorbis file");
    // Follows the stream's own state rather than the message. stopOGG, volumeOGG and killSound
    // rely on this flag.
    if (oggStream.open) soundBuiltinState.oggOpen = 1;
    return 0;
}

int32_t YUB_MSABI stopOGG(Args, int32_t*, const char*) {
    // Closing needs both flags; killSound closes the stream itself and clears oggOpen.
    if (soundBuiltinState.oggOpen && soundBuiltinState.soundOn) {
        sndCloseOggStream();
        soundBuiltinState.oggOpen = 0;
    }
    return 0;
}

int32_t YUB_MSABI volumeOGG(Args a, int32_t*, const char*) {
    if (soundBuiltinState.oggOpen && soundBuiltinState.soundOn) sndSetOggVolume(a[0].floatValue);
    return 0;
}

// ---- Stopping the program ----

int32_t YUB_MSABI stopModule(Args, int32_t*, const char*) {
    // Only records the code and returns normally; nothing is unwound inside this call.
    runControl.errorCode = RUN_ERROR_STOP;
    return 0;
}

// Each row ties a declaration to its handler, which reads arguments by position, so a changed
// parameter order must be changed in both. The pattern parameter of the createSampleMusic rows is
// passed on as a starting order.
const RuntimeIntRow musicIntRows[] = {
    {"int initMusicPlayer()", initMusicPlayer},
    {"int killMusicPlayer()", killMusicPlayer},
    {"int loadMusic(int n,char *fname)", loadMusic},
    {"int playMusic(int n)", playMusic},
    {"int setMusicVolume(float vol)", setMusicVolume},
    {"int getTrackPattern()", musicPattern},
    {"int getMusicPattern()", musicPattern},
    {"int getTrackRow()", musicRow},
    {"int getMusicRow()", musicRow},
    {"int getMusicVoices()", getMusicVoices},
    {"int getMusicNumberSamples()", getMusicNumberSamples},
    {"int getMusicSampleString(int ns,char * str)", getMusicSampleString},
    {"int getMusicNoteAt(int voice,int pattern,int row)", getMusicNoteAt},
    {"int getMusicNotePeriodAt(int voice,int pattern,int row)", getMusicNotePeriodAt},
    {"int getMusicSampleAt(int voice,int pattern,int row)", getMusicSampleAt},
    {"int getMusicVolumAt(int voice,int pattern,int row)", getMusicVolumAt},
    {"int getMusicEffectAt(int voice,int pattern,int row)", getMusicEffectAt},
    {"int getMusicEffectParamAt(int voice,int pattern,int row)", getMusicEffectParamAt},
    {"int createSampleMusic(int n,char *fname,int pattern,int seconds)", createSampleMusic},
    {"int createSampleMusicInterval(int n,char *fname,int pattern,int seconds)", createSampleMusicInterval},
    {"int loadOGG(char *fname,int loop)", loadOGG},
    {"int stopOGG()", stopOGG},
    {"int volumeOGG(float v)", volumeOGG},
    {"int stopModule()", stopModule},
};

}  // namespace

// This family has no float rows, hence the null list and its count of 0.
RuntimeRowList musicBuiltinRows() { return {musicIntRows, int32_t(std::size(musicIntRows)), nullptr, 0}; }
