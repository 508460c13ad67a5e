// The sound, music, OGG, synchronisation and wave memory built-ins on the clocked fake output, with
// sound files, modules and recordings made in the test and embedded in a scene of its own.

#include "../runtime_test_support.h"

#include "../../audio/audio_fixtures.h"
#include "../../audio/module_fixtures.h"
#include "audio/ogg_stream.h"
#include "audio/sound_3d.h"
#include "audio/sound_numbers.h"
#include "audio/sound_objects.h"
#include "audio/tracker/music_player.h"
#include "audio/tracker/tracker_play.h"
#include "builtins/runtime/sound/sound_builtins.h"
#include "foundation/note_once.h"
#include "platform/sound/sound_device.h"
#include "player/run/run_control.h"
#include "scene/pack/embedded_files.h"
#include "scene_fixtures.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace fixtures;

namespace {

// A 16-bit recording: `value` (a loud square of that height) where loud, 0 elsewhere.
std::vector<int16_t> recording(const std::vector<std::pair<int32_t, bool>>& parts, int16_t value = 8000) {
    // The square changes sign every 20 samples and starts low, so a loud part begins with 20
    // samples of -value. The count restarts with each part, which gives all loud parts the same
    // opening.
    std::vector<int16_t> out;
    for (const auto& [length, loud] : parts)
        for (int32_t i = 0; i < length; ++i) out.push_back(loud ? int16_t((i / 20) % 2 ? value : -value) : 0);
    return out;
}

// A 4-channel MOD whose sample 1 (a looped square, named `name`) plays on channel 0 from row 0.
std::vector<uint8_t> squareMod(const std::string& name = "") {
    ModSpec spec;
    ModSampleSpec sample;
    // Lengths in a MOD count 16-bit words: 16 words are the 32 bytes filled below, half at 100 and
    // half at -100, and the loop covers them all.
    sample.lengthWords = 16;
    sample.loopLengthWords = 16;
    for (int i = 0; i < 32; ++i) sample.data.push_back(int8_t(i < 16 ? 100 : -100));
    spec.samples.push_back(sample);
    // Row 0 has sample 1 at period 428 with effect C, set volume, at 64, which is full volume; the
    // other cells stay empty.
    spec.cells.push_back({0, 0, 0, modCell(1, 428, 0xC, 64)});
    std::vector<uint8_t> bytes = buildMod(spec);
    // The first sample's name field follows the 20-byte song title and holds 22 bytes. A longer
    // name is cut, and one of exactly 22 characters leaves no terminating zero in the file.
    std::memcpy(bytes.data() + 20, name.data(), std::min<size_t>(name.size(), 22));
    return bytes;
}

// The state behind these built-ins is global, so the fixture starts each test on the fake output
// with an empty scene and clears everything afterwards. The device is not opened here: a test
// calls soundOn() when it needs sound, which leaves room to test the calls made before that.
class SoundBuiltins : public RuntimeScript {
protected:
    void SetUp() override {
        soundUseFakeOutput()->clearRecord();
        // Forgets which notes were already given; otherwise a note printed in an earlier test
        // would be missing from the output a later one compares.
        noteOnceForget();
        scene = makeScene();
        currentScene = scene.get();
    }
    void TearDown() override {
        // The order matters from here on. The music player has a thread of its own that plays from
        // the loaded modules, so it is stopped before the loop below frees them.
        call("int killMusicPlayer()");
        call("int killSound()");
        sndStopMusicPlayer();
        for (int32_t i = 0; i < musicPlayer.moduleCount && i < TRACKER_PLAYLIST_SIZE; ++i)
            sndFreeModule(musicPlayer.playlist[i]);
        sndFreeChannelBuffers();
        // Resetting the player drops the module count and the playlist pointers, so it has to
        // follow the loop that frees through them.
        musicPlayer = MusicPlayer{};
        sndCloseOggStream();
        sound3DListClear();
        sndCloseDevice();
        sndDeviceState = SoundDeviceState{};
        soundBuiltinState = SoundBuiltinState{};
        waveMemoryResetAll();
        synchroState = SynchroState{};
        // The stopModule test leaves a stop code here, which would otherwise carry over into the
        // next test.
        runControl.errorCode = 0;
        soundUseFakeOutput()->clearRecord();
        // The current scene moves back to the main scene before the test's own is destroyed, so
        // the global does not point at a freed scene.
        currentScene = &mainScene;
        scene.reset();
        RuntimeScript::TearDown();
    }

    // Makes the bytes loadable under this name, since the tests set this scene as the current one
    // and the load built-ins look names up there.
    void embed(const char* name, const std::vector<uint8_t>& bytes) {
        sceneAddEmbeddedFile(scene.get(), name, bytes.data(), int32_t(bytes.size()));
    }
    // Takes the arguments by value, so a chain such as BuiltinArgs().i(0, 7) can be passed
    // straight in. A row without an integer handler answers -12345, a value no test here expects.
    int32_t call(const char* declaration, BuiltinArgs args = BuiltinArgs()) {
        return callRuntimeInt(declaration, args);
    }
    // A text argument over test storage (kept alive by the caller).
    static BuiltinArgs& withText(BuiltinArgs& a, int k, std::string& s) { return a.text(k, s.data(), int32_t(s.size() + 1)); }
    int32_t callN(const char* declaration, int32_t n) { return call(declaration, BuiltinArgs().i(0, n)); }
    // The name is a copy owned by this call, which keeps the text storage alive until the handler
    // has returned.
    int32_t callNText(const char* declaration, int32_t n, std::string name) {
        BuiltinArgs a;
        a.i(0, n);
        withText(a, 1, name);
        return callRuntimeInt(declaration, a);
    }
    void soundOn() { ASSERT_EQ(call("int initSound()"), 1); }

    // Sound n's samples as its buffer holds them (empty without a sound).
    std::vector<int16_t> samplesOf(int32_t n) {
        SoundObject* s = soundNumberAt(n);
        return s ? soundSamples(s) : std::vector<int16_t>();
    }
    // Comparing this count before and after a call shows whether a replaced or freed sound gave
    // its slot back.
    static int32_t slotsUsed() {
        int32_t used = 0;
        for (int32_t u : sndSlotTable.used) used += u == 1;
        return used;
    }

    ScenePtr scene;
};

// ---- Sound effects ----

TEST_F(SoundBuiltins, InitSoundOpensTheDeviceOnceAndKillSoundClosesIt) {
    soundOn();
    SoundDevice* device = sndDeviceState.device;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(call("int initSound()"), 1);
    // The same pointer shows that the second call kept the open device and did not replace it.
    EXPECT_EQ(sndDeviceState.device, device);

    embed("beep.wav", wav16(44100, recording({{4410, true}})));
    EXPECT_EQ(callNText("int loadSound(int n,char *fname)", 3, "beep.wav"), 0);
    ASSERT_NE(soundNumberAt(3), nullptr);
    // Closing the device also has to empty the sound numbers and the slots, which is why a sound
    // is loaded first.
    EXPECT_EQ(call("int killSound()"), 0);
    EXPECT_EQ(sndDeviceState.device, nullptr);
    EXPECT_EQ(soundNumberAt(3), nullptr);
    EXPECT_EQ(slotsUsed(), 0);
}

TEST_F(SoundBuiltins, EveryRowDoesNothingWhileSoundIsOff) {
    embed("beep.wav", wav16(44100, recording({{4410, true}})));
    embed("song.mod", squareMod());
    EXPECT_EQ(callNText("int loadSound(int n,char *fname)", 0, "beep.wav"), 0);
    // With sound off, loadSound answers 0 just as it does after a successful load, so the empty
    // number is what shows that nothing was loaded.
    EXPECT_EQ(soundNumberAt(0), nullptr);
    EXPECT_EQ(callN("int isPlayingSound(int n)", 0), 0);
    BuiltinArgs render;
    std::string song = "song.mod";
    render.i(0, 1).i(2, 0).i(3, 1);
    withText(render, 1, song);
    EXPECT_EQ(callRuntimeInt("int createSampleMusicInterval(int n,char *fname,int pattern,int seconds)", render), -1);
    EXPECT_EQ(soundNumberAt(1), nullptr);
    // createSound and composeSound take the name of a script array, so they need a compiled
    // program that holds one and cannot be called with hand-made arguments alone.
    runOpen("char pcm[8];\nint codes[2];\nint r1;\nint r2;\n", "",
            "codes[0] = 0;\ncodes[1] = -1;\nr1 = createSound(2, \"pcm\", 8);\nr2 = composeSound(3, 0, 0, \"codes\");\n");
    EXPECT_EQ(globalInt("r1"), 0);
    EXPECT_EQ(globalInt("r2"), 0);
    EXPECT_EQ(soundNumberAt(2), nullptr);
    EXPECT_EQ(soundNumberAt(3), nullptr);
}

// What a new user meets: a sound built-in before initSound() and files that cannot be read are
// each noted once on standard error, with the file's name and why, and never in the engine log.
TEST_F(SoundBuiltins, UnreadableFilesAndEarlyCallsAreNotedOnce) {
    embed("beep.wav", wav16(44100, recording({{4410, true}})));
    std::vector<uint8_t> floats = wav16(44100, {1, 2, 3, 4});
    // Byte 20 is the low byte of the format tag, behind the 12-byte RIFF header and the 8-byte
    // head of the fmt chunk. PCM is 1, and the 3 turns up in the expected note.
    floats[20] = 3;  // float samples
    embed("float.wav", floats);
    // 2000 bytes reach past offset 1080, where a MOD keeps its signature, so the file is refused
    // for its contents and not for being cut short.
    embed("text.mod", std::vector<uint8_t>(2000, 'x'));
    testing::internal::CaptureStderr();
    callNText("int loadSound(int n,char *fname)", 0, "beep.wav");
    callN("int playSound(int n,int loop)", 0);
    std::string before = testing::internal::GetCapturedStderr();
    // Two calls came too early but one note is expected: it names the first of them, and playSound
    // adds nothing.
    EXPECT_EQ(before, "loadSound was called before initSound(): sound stays off and nothing plays\n");

    soundOn();
    testing::internal::CaptureStderr();
    // Three rounds over the same four bad files must still give four notes, in the order of the
    // first round.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(callNText("int loadSound(int n,char *fname)", 1, "missing.wav"), 0);
        callNText("int loadSound(int n,char *fname)", 2, "float.wav");
        callNText("int loadMusic(int n,char *fname)", 0, "text.mod");
        BuiltinArgs a;
        std::string ogg = "missing.ogg";
        withText(a, 0, ogg).i(1, 0);
        callRuntimeInt("int loadOGG(char *fname,int loop)", a);
    }
    // A readable file after the bad ones adds no note, and its number is filled.
    callNText("int loadSound(int n,char *fname)", 3, "beep.wav");
    const std::string notes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(notes,
              "loadSound: \"missing.wav\" cannot be read: no such file\n"
              "loadSound: \"float.wav\" cannot be read: WAV format 3 is not PCM samples\n"
              "loadMusic: \"text.mod\" cannot be read: not a MOD, S3M or XM module that can be played\n"
              "loadOGG: \"missing.ogg\" cannot be read: no such file\n");
    EXPECT_EQ(soundNumberAt(1), nullptr);
    EXPECT_EQ(soundNumberAt(2), nullptr);
    EXPECT_NE(soundNumberAt(3), nullptr);
}

TEST_F(SoundBuiltins, PlayingStoppingAndReplacingSounds) {
    soundOn();
    embed("beep.wav", wav16(22050, recording({{22050, true}})));
    ASSERT_EQ(callNText("int loadSound(int n,char *fname)", 7, "beep.wav"), 0);
    ASSERT_NE(soundNumberAt(7), nullptr);
    EXPECT_EQ(samplesOf(7).size(), 44100u);  // resampled to 44,100 Hz

    EXPECT_EQ(call("int playSound(int n,int loop)", BuiltinArgs().i(0, 7).i(1, 1)), 0);
    EXPECT_EQ(callN("int isPlayingSound(int n)", 7), 1);
    // At 44,100 Hz these 4410 frames are a tenth of a second, well inside the half second in which
    // a looping sound is left running.
    soundUseFakeOutput()->advance(4410);
    uint32_t before = 0, write = 0, after = 0;
    soundNumberAt(7)->buffer8->GetCurrentPosition(&before, &write);
    // The position has to have moved before the second play call. At 0, a restart would leave the
    // same position and the comparison below would prove nothing.
    ASSERT_GT(before, 0u);
    // Looping and within its first half second: not restarted.
    call("int playSound(int n,int loop)", BuiltinArgs().i(0, 7).i(1, 1));
    // The fake clock is not advanced between the two readings, so an equal position means the
    // sound was not restarted.
    soundNumberAt(7)->buffer8->GetCurrentPosition(&after, &write);
    EXPECT_EQ(after, before);
    EXPECT_EQ(callN("int stopSound(int n)", 7), 0);
    EXPECT_EQ(callN("int isPlayingSound(int n)", 7), 0);

    // A second load under the number replaces the sound without keeping the old slot; a missing
    // file changes nothing.
    const int32_t used = slotsUsed();
    callNText("int loadSound(int n,char *fname)", 7, "beep.wav");
    EXPECT_EQ(slotsUsed(), used);
    // Taken after the second load, because that load may have made a new object; the pointer is
    // compared across the failed load alone.
    SoundObject* kept = soundNumberAt(7);
    callNText("int loadSound(int n,char *fname)", 7, "missing.wav");
    EXPECT_EQ(soundNumberAt(7), kept);

    call("int setVolumeSound(int n,float vol)", BuiltinArgs().i(0, 7).f(1, 0.5f));
    int32_t volume = 0;
    kept->buffer8->GetVolume(&volume);
    // The expected level goes through the engine's own conversion, so the test checks that the
    // volume reaches the buffer and leaves the curve itself open.
    EXPECT_EQ(volume, sndVolumeHundredths(0.5f));
    EXPECT_EQ(callN("int freeSound(int n)", 7), 0);
    EXPECT_EQ(soundNumberAt(7), nullptr);
    EXPECT_EQ(slotsUsed(), 0);
}

TEST_F(SoundBuiltins, FreeAllSoundsAnd3DSources) {
    soundOn();
    EXPECT_EQ(call("int freeAllSounds()"), 0);
    float pos[3] = {1, 2, 3};
    BuiltinArgs place;
    place.i(0, 4).vec(1, pos).f(2, 1.0f);
    // Placing a number that holds no sound answers 0, as the successful call further down does, so
    // the length of the list is what tells them apart.
    EXPECT_EQ(callRuntimeInt("int set3DSound(int num,vector pos,float vol)", place), 0);
    EXPECT_EQ(sound3DList.count, 0);

    embed("beep.wav", wav16(44100, recording({{4410, true}})));
    callNText("int loadSound(int n,char *fname)", 4, "beep.wav");
    callNText("int loadSound(int n,char *fname)", 5, "beep.wav");
    EXPECT_EQ(callRuntimeInt("int set3DSound(int num,vector pos,float vol)", place), 0);
    ASSERT_EQ(sound3DList.count, 1);
    // The source refers to its sound by number, 4, and takes z from the third component of the
    // position.
    EXPECT_EQ(sound3DList.first->sound, 4);
    EXPECT_FLOAT_EQ(sound3DList.first->z, 3.0f);
    call("int freeAllSounds()");
    EXPECT_EQ(soundNumberAt(4), nullptr);
    EXPECT_EQ(soundNumberAt(5), nullptr);
    EXPECT_EQ(slotsUsed(), 0);
}

TEST_F(SoundBuiltins, CreateSoundTakesWholeSamplesOfTheNamedText) {
    soundOn();
    // 7 bytes make three whole samples and the odd byte is dropped. The others are refused with
    // -1: 9 bytes are more than pcm holds, "nothing" names no global, and "r" is an int array, not
    // text.
    runOpen("char pcm[8];\nint r[4];\n", "",
            "pcm[0] = 1;\npcm[1] = 2;\npcm[2] = 3;\npcm[3] = 4;\n"
            "r[0] = createSound(1, \"pcm\", 7);\nr[1] = createSound(2, \"pcm\", 9);\n"
            "r[2] = createSound(3, \"nothing\", 2);\nr[3] = createSound(4, \"r\", 2);\n");
    const ScriptVariable& r = global("r");
    EXPECT_EQ((std::vector<int32_t>(r.intData, r.intData + 4)), (std::vector<int32_t>{0, -1, -1, -1}));
    const std::vector<int16_t> s = samplesOf(1);
    ASSERT_EQ(s.size(), 3u);
    // The bytes are read low byte first, so 1, 2 become 0x0201 and 3, 4 become 0x0403.
    EXPECT_EQ(s[0], 0x0201);
    EXPECT_EQ(s[1], 0x0403);
    EXPECT_EQ(soundNumberAt(2), nullptr);
}

// ---- Music, module cells and renders ----

TEST_F(SoundBuiltins, ModuleInspectionReadsTheCurrentModule) {
    EXPECT_EQ(call("int getMusicVoices()"), 0);  // no module yet
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUV";  // 22 characters, no zero in the file
    embed("song.mod", squareMod(name));
    EXPECT_EQ(callNText("int loadMusic(int n,char *fname)", 2, "song.mod"), 0);
    // The table maps a script's music number to a playlist index: number 2 holds index 0, the
    // first module loaded. The failed load below leaves that entry alone.
    EXPECT_EQ(soundBuiltinState.musicNumbers[2], 0);
    callNText("int loadMusic(int n,char *fname)", 2, "missing.mod");
    EXPECT_EQ(soundBuiltinState.musicNumbers[2], 0);

    EXPECT_EQ(call("int getMusicVoices()"), 4);
    EXPECT_EQ(call("int getMusicNumberSamples()"), 31);
    // Filled with 'x' so that a zero after the name must have been written by the built-in; the
    // name fills its field in the file and brings none.
    std::string text(40, 'x');
    BuiltinArgs a;
    a.i(0, 1).text(1, text.data(), int32_t(text.size()));
    EXPECT_EQ(callRuntimeInt("int getMusicSampleString(int ns,char * str)", a), 0);
    EXPECT_EQ(std::string(text.c_str()), name);

    auto cell = [&](const char* row, int voice, int pattern, int r) {
        return call(row, BuiltinArgs().i(0, voice).i(1, pattern).i(2, r));
    };
    // These four values are the ones squareMod put in its single filled cell: sample 1, period
    // 428, effect C, parameter 64.
    EXPECT_EQ(cell("int getMusicSampleAt(int voice,int pattern,int row)", 0, 0, 0), 1);
    EXPECT_EQ(cell("int getMusicNotePeriodAt(int voice,int pattern,int row)", 0, 0, 0), 428);
    EXPECT_EQ(cell("int getMusicEffectAt(int voice,int pattern,int row)", 0, 0, 0), 0xC);
    EXPECT_EQ(cell("int getMusicEffectParamAt(int voice,int pattern,int row)", 0, 0, 0), 64);
    // Asks just for some note number, since the exact one depends on the period table; an empty
    // cell gives -1 instead.
    EXPECT_GE(cell("int getMusicNoteAt(int voice,int pattern,int row)", 0, 0, 0), 0);
    EXPECT_EQ(cell("int getMusicNoteAt(int voice,int pattern,int row)", 1, 0, 0), -1);  // empty: sign-extended
    EXPECT_EQ(call("int getMusicPattern()"), 0);
    EXPECT_EQ(call("int getTrackRow()"), 0);
}

TEST_F(SoundBuiltins, S3mModulesReport31Samples) {
    S3mSpec spec;
    // In an S3M 255 marks a channel as unused, so this leaves channel 0 as the one in use.
    spec.channelSettings.fill(255);
    spec.channelSettings[0] = 0;
    spec.instruments.resize(3);
    embed("song.s3m", buildS3m(spec));
    callNText("int loadMusic(int n,char *fname)", 0, "song.s3m");
    ASSERT_NE(musicPlayer.currentModule, nullptr);
    ASSERT_EQ(musicPlayer.currentModule->isS3m, 1);
    // The file has three instruments, yet the answer is 31, the same as for a MOD.
    EXPECT_EQ(call("int getMusicNumberSamples()"), 31);
}

TEST_F(SoundBuiltins, RenderedPassagesBecomeMonoSounds) {
    soundOn();
    embed("song.mod", squareMod());
    BuiltinArgs a;
    std::string song = "song.mod";
    a.i(0, 9).i(2, 0).i(3, 2);
    withText(a, 1, song);
    EXPECT_EQ(callRuntimeInt("int createSampleMusicInterval(int n,char *fname,int pattern,int seconds)", a), 0);
    const std::vector<int16_t> mono = samplesOf(9);
    // Two seconds at 44,100 Hz, one value a frame after mixing down.
    EXPECT_EQ(mono.size(), 88200u);

    // The mono samples are the rendered frames' (left + right) / 2.
    std::vector<uint8_t> data = squareMod();
    // Two seconds of two channels at 44,100 Hz, 176,400 values; the renderer's answer below counts
    // frames and is half of that.
    std::vector<int16_t> stereo(size_t(2) * 2 * 44100);
    ASSERT_EQ(sndRenderModuleToPcm(data.data(), int32_t(data.size()), 0, stereo.data(), 2, 1), 88200);
    // Two silent renders would agree as well, so the loop also looks for a sample other than 0.
    bool same = mono.size() == 88200u, loud = false;
    for (size_t i = 0; same && i < mono.size(); ++i) {
        // The sum is formed in 32 bits, since two loud 16-bit samples can exceed that range. The
        // division drops the fraction towards zero, so a sum of -3 gives -1.
        same = mono[i] == int16_t((int32_t(stereo[2 * i]) + stereo[2 * i + 1]) / 2);
        loud = loud || mono[i] != 0;
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(loud);

    // One below and one above the accepted lengths; a still holds the good number and file name,
    // so the seconds alone cause the refusal.
    for (int32_t seconds : {0, 601}) {
        a.i(3, seconds);
        EXPECT_EQ(callRuntimeInt("int createSampleMusic(int n,char *fname,int pattern,int seconds)", a), -1);
    }
    std::string missing = "missing.mod";
    a.i(0, 10).i(3, 1);
    withText(a, 1, missing);
    // A missing file answers 0 and not the -1 of a bad length, so the number is checked to have
    // stayed empty.
    EXPECT_EQ(callRuntimeInt("int createSampleMusic(int n,char *fname,int pattern,int seconds)", a), 0);
    EXPECT_EQ(soundNumberAt(10), nullptr);
}

TEST_F(SoundBuiltins, TheMusicPlayerStartsOnceAndTakesRequests) {
    soundOn();
    embed("a.mod", squareMod());
    embed("b.mod", squareMod());
    callNText("int loadMusic(int n,char *fname)", 0, "a.mod");
    callNText("int loadMusic(int n,char *fname)", 5, "b.mod");
    // Number 5 is the second module loaded and so gets playlist index 1; numbers and playlist
    // indices are independent.
    EXPECT_EQ(soundBuiltinState.musicNumbers[5], 1);
    EXPECT_EQ(call("int initMusicPlayer()"), 0);
    EXPECT_EQ(musicPlayer.musicStarted, 1);
    EXPECT_EQ(musicPlayer.loopModule.load(), 1);
    EXPECT_EQ(call("int initMusicPlayer()"), 0);
    call("int setMusicVolume(float vol)", BuiltinArgs().f(0, 0.25f));
    EXPECT_FLOAT_EQ(musicPlayer.volumeCap.load(), 0.25f);
    // The command asks for full level (4). The player's thread may take it at once: it clears the
    // command and then holds the level at the cap, so either the command still waits or, a moment
    // after it is cleared, the level stands at the cap.
    if (const int32_t fade = musicPlayer.fadeCommand.load(); fade != 4) {
        EXPECT_EQ(fade, -1);
        // Waits at most 2000 rounds of a millisecond, about two seconds, so a level that never
        // arrives fails the comparison below and does not hang the test.
        for (int32_t k = 0; k < 2000 && musicPlayer.musicLevel.load() != 0.25f; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FLOAT_EQ(musicPlayer.musicLevel.load(), 0.25f);
    }
    callN("int playMusic(int n)", 5);
    // The request carries the playlist index 1, looked up from number 5, and not the number
    // itself.
    EXPECT_EQ(musicPlayer.requestedIndex.load(), 1);
    EXPECT_EQ(call("int killMusicPlayer()"), 0);
    EXPECT_EQ(musicPlayer.musicStarted, 0);
}

TEST_F(SoundBuiltins, OggStreamOpensOnceWithSoundOn) {
    // One second of a stereo tone at half level.
    embed("music.ogg", oggFile(2, 44100, 44100, [](int32_t i, int32_t) { return std::sin(float(i) * 0.06f) * 0.5f; }));
    BuiltinArgs a;
    std::string name = "music.ogg";
    withText(a, 0, name).i(1, 1);
    // loadOGG answers 0 when sound is off, when it opens the stream and when it refuses a second
    // one, so the test reads the open flags after each call.
    EXPECT_EQ(callRuntimeInt("int loadOGG(char *fname,int loop)", a), 0);
    EXPECT_EQ(soundBuiltinState.oggOpen, 0);  // sound off
    soundOn();
    EXPECT_EQ(callRuntimeInt("int loadOGG(char *fname,int loop)", a), 0);
    EXPECT_EQ(soundBuiltinState.oggOpen, 1);
    ASSERT_EQ(oggStream.open.load(), 1);
    EXPECT_EQ(callRuntimeInt("int loadOGG(char *fname,int loop)", a), 0);  // refused by the player
    EXPECT_EQ(oggStream.open.load(), 1);
    call("int volumeOGG(float v)", BuiltinArgs().f(0, 0.5f));
    EXPECT_FLOAT_EQ(oggStream.streamVolume.load(), 0.5f);
    EXPECT_EQ(call("int stopOGG()"), 0);
    EXPECT_EQ(soundBuiltinState.oggOpen, 0);
    EXPECT_EQ(oggStream.open.load(), 0);
}

TEST_F(SoundBuiltins, StopModuleStopsTheProgram) {
    EXPECT_EQ(call("int stopModule()"), 0);
    EXPECT_EQ(runControl.errorCode.load(), RUN_ERROR_STOP);
}

// ---- Synchronisation ----

TEST_F(SoundBuiltins, SynchroWithSilentLevels) {
    // Silent levels are stored as 100 and the previous values start at 0, so the first step sees a
    // jump of 100, which counts as a beat. Later silent steps compare 100 with 100 and give none.
    goldSynchroStep(0, 0, 1.0f, 1.0f);
    EXPECT_EQ(synchroState.previousLeft, 100);
    EXPECT_EQ(synchroState.previousRight, 100);
    EXPECT_EQ(call("int goldSynchroBeat()"), 1);  // from the initial previous values of 0
    goldSynchroStep(0, 0, 2.0f, 1.0f);
    EXPECT_EQ(synchroState.ramp1, 0);  // the step turned at the first call and bounced off 0
    std::vector<int32_t> ramp, beats;
    for (int i = 0; i < 4; ++i) {
        goldSynchroStep(0, 0, 3.0f + float(i), 1.0f);
        ramp.push_back(synchroState.ramp1);
        beats.push_back(call("int goldSynchroBeat()"));
    }
    // The ramp climbs by 5 a step from the 0 it bounced off, whether or not there is a beat.
    EXPECT_EQ(ramp, (std::vector<int32_t>{5, 10, 15, 20}));
    EXPECT_EQ(beats, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(call("int goldSynchroCord1()"), 1);
    EXPECT_EQ(call("int goldSynchroCord3()"), 0);
}

TEST_F(SoundBuiltins, SynchroBeatCounterWrapsAfterEight) {
    std::vector<int32_t> counts;
    // Each beat reverses the oscillator's direction, so the expected step is the starting one with
    // its sign changed once a round.
    float oscillatorStep = synchroState.oscillatorStep;
    for (int i = 0; i < 10; ++i) {
        // Alternating silence and a loud level: every step sees a jump far above the far threshold.
        goldSynchroStep(i % 2 ? 0 : 100000, i % 2 ? 0 : 100000, 100.0f, 1.0f);
        EXPECT_EQ(synchroState.beat, 1) << i;
        counts.push_back(call("int goldSynchroBeatTime()"));
        oscillatorStep = -oscillatorStep;
        EXPECT_FLOAT_EQ(synchroState.oscillatorStep, oscillatorStep);
    }
    // The counter runs from 0 to 8: the ninth beat brings it back to 0 and the tenth to 1.
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
    EXPECT_FLOAT_EQ(synchroState.beatTime, 10.0f);
}

TEST_F(SoundBuiltins, SynchroParamsApplyFromTheNextStep) {
    goldSynchroStep(0, 0, 1.0f, 1.0f);  // dL = 100
    EXPECT_EQ(call("int goldSynchroCord3()"), 1);
    EXPECT_EQ(call("int goldSynchroParams(int val1,int val2)", BuiltinArgs().i(0, 20).i(1, 150)), 0);
    // The answers were worked out in the step above, so new thresholds do not change them until
    // another step runs.
    EXPECT_EQ(call("int goldSynchroCord3()"), 1);
    EXPECT_EQ(call("int goldSynchroCord4()"), 0);
    // The first step left 100 here, and another silent step would see no change. Clearing the
    // values repeats the same jump of 100 under the new thresholds.
    synchroState.previousLeft = synchroState.previousRight = 0;
    goldSynchroStep(0, 0, 2.0f, 1.0f);  // dL = 100 again, now between 20 and 150
    EXPECT_EQ(call("int goldSynchroCord3()"), 0);
    EXPECT_EQ(call("int goldSynchroCord4()"), 1);
    // The jump that was a beat under the default thresholds is none now, as 100 does not reach
    // 150.
    EXPECT_EQ(synchroState.beat, 0);
}

TEST_F(SoundBuiltins, SynchroRowReadsTheMusicLevelsAndClocks) {
    musicPlayer.levelLeft = 0;
    musicPlayer.levelRight = 0;
    syncClock = 0.0f;  // before any time passed: no division by zero
    timeDt() = 1.0f;
    EXPECT_EQ(call("int goldSynchro()"), 0);
    EXPECT_EQ(synchroState.previousLeft, 100);
    const BuiltinRow* osc = builtinRowOf("float goldSynchroOsc()");
    ASSERT_NE(osc, nullptr);
    ASSERT_NE(osc->floatHandler, nullptr);
    // The row takes no arguments, so the handler is called with null for the argument records.
    EXPECT_FLOAT_EQ(osc->floatHandler(nullptr, nullptr, nullptr), -0.03f);
}

// ---- Wave memory ----

class WaveMemory : public SoundBuiltins {
protected:
    // A silent value of 1 also splits the recording into segments at its silences; 0 replaces the
    // samples alone. The answer is the number of samples, or -1.
    int32_t load(int32_t c, std::string name, int32_t silent) {
        BuiltinArgs a;
        a.i(0, c).i(2, silent);
        withText(a, 1, name);
        return callRuntimeInt("int loadWavMemory(int c,char * filename,int silent)", a);
    }
    // The code list is read from a script array by name, so each call compiles a small program
    // whose OPEN fills codes, up to the closing -1, and then calls the built-in.
    int32_t compose(int32_t n, int32_t c, int32_t silent, const std::string& codes, float factor = 0.0f,
                    bool withFactor = false) {
        const std::string call = withFactor ? "composeSoundFactor(" + std::to_string(n) + ", " + std::to_string(c) +
                                                  ", " + std::to_string(silent) + ", \"codes\", " +
                                                  std::to_string(factor) + ")"
                                            : "composeSound(" + std::to_string(n) + ", " + std::to_string(c) + ", " +
                                                  std::to_string(silent) + ", \"codes\")";
        runOpen("int codes[8];\nint r;\n", "", codes + "r = " + call + ";\n");
        // Read before the program is dropped, because the global goes with it.
        const int32_t r = globalInt("r");
        dropMainProgram();
        return r;
    }
    // Segment k has its start at entry 2k + 2 and its end at 2k + 3, so segment 0 uses entries 2
    // and 3 and segment 510 uses 1022 and 1023.
    static int32_t segmentStart(int32_t c, int32_t k) { return waveMemorySlots[c].boundaries[2 * k + 2]; }
    static int32_t segmentEnd(int32_t c, int32_t k) { return waveMemorySlots[c].boundaries[2 * k + 3]; }
};

TEST_F(WaveMemory, SilencesAroundTwoSoundsGiveTwoSegments) {
    embed("rec.wav", wav16(44100, recording({{2000, false}, {3000, true}, {2000, false}, {3000, true}})));
    EXPECT_EQ(load(0, "rec.wav", 1), 10000);
    ASSERT_EQ(call("int getNumPlages(int c)", BuiltinArgs().i(0, 0)), 2);
    EXPECT_EQ(waveMemorySlots[0].sampleCount, 10000);
    // The edges found may lie a few samples off the drawn ones, hence the tolerance. The last end
    // is exact, since the recording stops while loud and the segment closes at the sample count.
    EXPECT_NEAR(segmentStart(0, 0), 2000, 2);
    EXPECT_NEAR(segmentEnd(0, 0), 5000, 3);
    EXPECT_NEAR(segmentStart(0, 1), 7000, 2);
    EXPECT_EQ(segmentEnd(0, 1), 10000);

    // A silence shorter than the minimum length splits nothing; silent 0 keeps the old segments.
    embed("short.wav", wav16(44100, recording({{2000, false}, {3000, true}, {500, false}, {3000, true}})));
    // 2000 + 3000 + 500 + 3000 samples. The 500 quiet ones are too few to split at, so a single
    // segment runs on to the end.
    EXPECT_EQ(load(1, "short.wav", 1), 8500);
    EXPECT_EQ(call("int getNumPlages(int c)", BuiltinArgs().i(0, 1)), 1);
    EXPECT_EQ(segmentEnd(1, 0), 8500);
    // Slot 0 now holds the 8500 samples of the short recording together with the two segments
    // found in the longer one.
    EXPECT_EQ(load(0, "short.wav", 0), 8500);
    EXPECT_EQ(call("int getNumPlages(int c)", BuiltinArgs().i(0, 0)), 2);

    // A missing file: -1 and the slot as it was; a freed slot counts -1 segments.
    EXPECT_EQ(load(0, "missing.wav", 1), -1);
    EXPECT_EQ(waveMemorySlots[0].sampleCount, 8500);
    EXPECT_EQ(call("int freeWavMemory(int c)", BuiltinArgs().i(0, 0)), 0);
    EXPECT_EQ(call("int getNumPlages(int c)", BuiltinArgs().i(0, 0)), -1);
    EXPECT_EQ(waveMemorySlots[0].samples, nullptr);
}

TEST_F(WaveMemory, EightBitBytesAreCentredOn128AndSplitStopsAt511Silences) {
    std::vector<uint8_t> bytes(44100, 128);
    bytes[0] = 255;
    embed("eight.wav", wavFile(44100, 8, 1, bytes));
    EXPECT_EQ(load(2, "eight.wav", 0), 44100);
    // 255 lies 127 above the centre and is scaled by 256 to 32512; a byte of 128 becomes 0, as the
    // loop below checks.
    EXPECT_EQ(waveMemorySlots[2].samples[0], 127 * 256);
    bool zero = true;
    for (int32_t i = 10; i < waveMemorySlots[2].sampleCount; ++i) zero = zero && waveMemorySlots[2].samples[i] == 0;
    EXPECT_TRUE(zero);

    // 600 silences of 30 samples between short sounds, with a minimum length of 20.
    std::vector<std::pair<int32_t, bool>> parts;
    for (int i = 0; i < 600; ++i) parts.insert(parts.end(), {{30, false}, {40, true}});
    embed("many.wav", wav16(44100, recording(parts)));
    // The 500-sample silence in the test above did not split under the default minimum, so
    // silences of 30 samples need it lowered to 20 to count at all.
    call("int setSilencePlages(float seuil,float plage)", BuiltinArgs().f(0, 16.0f).f(1, 20.0f));
    load(3, "many.wav", 1);
    EXPECT_EQ(call("int getNumPlages(int c)", BuiltinArgs().i(0, 3)), 511);
    // The last segment takes in whatever follows the split limit, so its end, entry 1023, is the
    // end of the recording.
    EXPECT_EQ(waveMemorySlots[3].boundaries[1023], waveMemorySlots[3].sampleCount);
}

TEST_F(WaveMemory, ComposedSoundsFromSegmentsAndPauses) {
    embed("rec.wav", wav16(44100, recording({{2000, false}, {3000, true}, {2000, false}, {3000, true}})));
    load(0, "rec.wav", 1);
    soundOn();
    const int32_t length0 = segmentEnd(0, 0) - segmentStart(0, 0);
    // The 100 samples of silence follow each segment, 666 adds a pause of 4410 samples, and -1
    // ends the list. With a segment of 3000 samples that makes 2 x 3100 + 4410 = 10,610.
    EXPECT_EQ(compose(1, 0, 100, "codes[0] = 0;\ncodes[1] = 666;\ncodes[2] = 0;\ncodes[3] = -1;\n"), 0);
    const std::vector<int16_t> s = samplesOf(1);
    ASSERT_EQ(int32_t(s.size()), 2 * (length0 + 100) + 4410);
    const int16_t* segment = waveMemorySlots[0].samples + segmentStart(0, 0);
    EXPECT_TRUE(std::equal(segment, segment + length0, s.begin()));
    // The second copy starts behind the first segment, its 100 silent samples and the 4410 of the
    // pause.
    EXPECT_TRUE(std::equal(segment, segment + length0, s.begin() + length0 + 100 + 4410));
    EXPECT_EQ(s[size_t(length0) + 50], 0);

    // 555 is 10,000 samples of silence; a factor saturates.
    EXPECT_EQ(compose(2, 0, 0, "codes[0] = 555;\ncodes[1] = 1;\ncodes[2] = -1;\n", 10.0f, true), 0);
    const std::vector<int16_t> loud = samplesOf(2);
    ASSERT_EQ(int32_t(loud.size()), 10000 + segmentEnd(0, 1) - segmentStart(0, 1));
    // Ten times 8000 is past the 16-bit range, so samples stop at 32767 or -32768. Sample 5 of
    // segment 1 is judged by the sign of sample 5 of segment 0, as both segments open with the
    // same half wave.
    EXPECT_EQ(loud[10005], segment[5] > 0 ? 32767 : -32768);

    // Refused: an empty list, a code naming no segment, no slot, a negative pause.
    SoundObject* kept = soundNumberAt(1);
    EXPECT_EQ(compose(1, 0, 0, "codes[0] = -1;\n"), -1);
    EXPECT_EQ(compose(1, 0, 0, "codes[0] = 2;\ncodes[1] = -1;\n"), -1);
    EXPECT_EQ(compose(1, 128, 0, "codes[0] = 0;\ncodes[1] = -1;\n"), -1);
    EXPECT_EQ(compose(1, 0, -5, "codes[0] = 0;\ncodes[1] = -1;\n"), -1);
    EXPECT_EQ(soundNumberAt(1), kept);
}

TEST_F(WaveMemory, IntervalsDefineSegments) {
    embed("two.wav", wav16(44100, recording({{88200, true}})));
    // Loaded without splitting, so the segments counted below come from the interval calls.
    load(4, "two.wav", 0);
    soundOn();
    auto interval = [&](int c, int tag, int a, int b) {
        return call("int setSilencePlagesInterval(int c,int tag,int a,int b)", BuiltinArgs().i(0, c).i(1, tag).i(2, a).i(3, b));
    };
    // Tags count from 1 while the codes in a list count from 0: tag 1 sets boundary entries 2 and
    // 3, which code 0 then plays.
    EXPECT_EQ(interval(4, 1, 0, 44100), 0);
    EXPECT_EQ(call("int getNumPlages(int c)", BuiltinArgs().i(0, 4)), 1);
    EXPECT_EQ(compose(0, 4, 0, "codes[0] = 0;\ncodes[1] = -1;\n"), 0);
    EXPECT_EQ(samplesOf(0).size(), 44100u);
    // Outside the samples, a tag past 511 or b before a: nothing changes.
    for (const auto& bad : {std::array<int, 3>{1, 0, 88201}, {512, 0, 10}, {0, 0, 10}, {1, 20, 10}, {1, -1, 10}}) {
        interval(4, bad[0], bad[1], bad[2]);
        EXPECT_EQ(call("int getNumPlages(int c)", BuiltinArgs().i(0, 4)), 1);
        EXPECT_EQ(waveMemorySlots[4].boundaries[3], 44100);
    }
}

// Numbers outside their tables address nothing: each row answers its failure value.
TEST_F(SoundBuiltins, BadNumbersAddressNothing) {
    soundOn();
    embed("beep.wav", wav16(44100, recording({{4410, true}})));
    embed("song.mod", squareMod());
    callNText("int loadMusic(int n,char *fname)", 0, "song.mod");
    // A copy of the whole table, so that a bad number writing to any entry shows up, not just one
    // that changes number 0.
    const std::vector<int32_t> before(soundBuiltinState.musicNumbers, soundBuiltinState.musicNumbers + 8);
    // One below the table, the first number past it, and one so large that multiplying it by an
    // element size could overflow 32 bits.
    for (int32_t n : {-1, 256, 1 << 30}) {
        EXPECT_EQ(callNText("int loadSound(int n,char *fname)", n, "beep.wav"), 0);
        EXPECT_EQ(call("int playSound(int n,int loop)", BuiltinArgs().i(0, n).i(1, 1)), 0);
        EXPECT_EQ(callN("int isPlayingSound(int n)", n), 0);
        EXPECT_EQ(callN("int stopSound(int n)", n), 0);
        EXPECT_EQ(callN("int freeSound(int n)", n), 0);
        EXPECT_EQ(call("int setPanSound(int n,float pan)", BuiltinArgs().i(0, n).f(1, 0.2f)), 0);
        BuiltinArgs render;
        std::string song = "song.mod";
        render.i(0, n).i(2, 0).i(3, 1);
        withText(render, 1, song);
        EXPECT_EQ(callRuntimeInt("int createSampleMusic(int n,char *fname,int pattern,int seconds)", render), -1);
    }
    EXPECT_EQ(slotsUsed(), 0);
    for (int32_t n : {-1, 8}) {
        EXPECT_EQ(callNText("int loadMusic(int n,char *fname)", n, "song.mod"), 0);
        EXPECT_EQ(callN("int playMusic(int n)", n), 0);
    }
    EXPECT_EQ(std::vector<int32_t>(soundBuiltinState.musicNumbers, soundBuiltinState.musicNumbers + 8), before);
    // The refused loads must not reach the playlist either: it still holds the one module loaded
    // under number 0, and no module has been requested.
    EXPECT_EQ(musicPlayer.moduleCount, 1);
    EXPECT_EQ(musicPlayer.requestedIndex.load(), -1);

    struct CellCase {
        int voice, pattern, row;
    };
    // The module has 4 voices, one pattern and 64 rows, and each case steps just outside one of
    // these bounds while the other two stay valid.
    for (const CellCase& c : {CellCase{4, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 64}, {0, 0, -1}}) {
        EXPECT_EQ(call("int getMusicSampleAt(int voice,int pattern,int row)", BuiltinArgs().i(0, c.voice).i(1, c.pattern).i(2, c.row)), 0)
            << c.voice << " " << c.pattern << " " << c.row;
        EXPECT_EQ(call("int getMusicNotePeriodAt(int voice,int pattern,int row)", BuiltinArgs().i(0, c.voice).i(1, c.pattern).i(2, c.row)), 0);
    }
    std::string text = "kept";
    BuiltinArgs name;
    // The size of 5 counts the terminating zero. Text of its own in the buffer shows whether a
    // refused call writes to it.
    name.i(0, 256).text(1, text.data(), 5);
    EXPECT_EQ(callRuntimeInt("int getMusicSampleString(int ns,char * str)", name), 0);
    EXPECT_EQ(std::string(text.c_str()), "kept");

    // There are 128 slots, 0 to 127. For a bad slot, counting and loading answer -1, while freeing
    // and setting an interval answer 0.
    for (int32_t c : {-1, 128}) {
        EXPECT_EQ(call("int getNumPlages(int c)", BuiltinArgs().i(0, c)), -1);
        EXPECT_EQ(call("int freeWavMemory(int c)", BuiltinArgs().i(0, c)), 0);
        BuiltinArgs a;
        std::string wav = "beep.wav";
        a.i(0, c).i(2, 1);
        withText(a, 1, wav);
        EXPECT_EQ(callRuntimeInt("int loadWavMemory(int c,char * filename,int silent)", a), -1);
        EXPECT_EQ(call("int setSilencePlagesInterval(int c,int tag,int a,int b)", BuiltinArgs().i(0, c).i(1, 1).i(2, 0).i(3, 0)), 0);
    }
}

}  // namespace
