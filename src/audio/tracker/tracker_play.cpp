// The tick engine shared by the three formats: row reading, effect memories, note handling,
// per-tick effects, volume, rendering and the row and order advance. MOD and S3M play samples; XM
// plays instruments with keymaps, envelopes, fadeout and the pan curve.
#include "audio/tracker/tracker_play.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The sndModTick, sndS3mTick and sndXmTick entry points choose the format and playTick keeps it in
// Tick; the tick code branches on that value and does not read isXm or isS3m from the module.
enum class Format { Mod, S3m, Xm };

// The positive half of the wave, peaking at 255 in entry 16. sndTrackerSine gets the other half by
// negating it, so positions run over 64 steps.
constexpr int32_t sineTable[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                                   224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                                   212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

// Period limits: MOD and S3M portamento up stops at periodTableMod[15][95], MOD down at [0][0],
// S3M down at periodTableS3m[0][0]; XM between sndPeriodForNote(95, 0) and (0, 0).
constexpr int32_t MOD_LOWEST_PERIOD = 58;
constexpr int32_t MOD_HIGHEST_PERIOD = 14919;
constexpr int32_t S3M_HIGHEST_PERIOD = 29838;
constexpr int32_t XM_LOWEST_PERIOD = 239;
constexpr int32_t XM_HIGHEST_PERIOD = 57976;

// Row jumps of the pattern loop within one tick; two loop commands on one row could otherwise
// hand the row back and forth for ever.
constexpr int32_t MAX_LOOP_JUMPS_PER_TICK = 64;

// The commands after the S3M mapping (MOD numbering).
enum Command : int32_t {
    // An empty MOD or XM cell also reads as command 0, so both places that handle this command
    // test for a non-zero parameter first.
    ARPEGGIO = 0,
    PORTA_UP = 1,
    PORTA_DOWN = 2,
    TONE_PORTA = 3,
    VIBRATO = 4,
    TONE_PORTA_SLIDE = 5,
    VIBRATO_SLIDE = 6,
    TREMOLO = 7,
    SAMPLE_OFFSET = 9,
    VOLUME_SLIDE = 10,
    POSITION_JUMP = 11,
    SET_VOLUME = 12,
    PATTERN_BREAK = 13,
    EXTENDED = 14,
    SPEED = 15,
    // XM cells reach 16 and 17 with the number stored in the pattern; S3M cells get here through
    // sndS3mCommand.
    GLOBAL_VOLUME = 16,
    GLOBAL_SLIDE = 17,
};

int32_t clampInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A right shift of a signed product, truncating toward zero.
int32_t shiftTowardZero(int32_t v, int32_t n) { return v >= 0 ? (v >> n) : -((-v) >> n); }

// Parameter xy: +x when y is 0, -y when x is 0, else 0.
int32_t slideRule(int32_t p) {
    // 0x40 gives 4, 0x04 gives -4, and 0x42, with both halves set, gives 0.
    const int32_t x = p >> 4, y = p & 15;
    if (y == 0) return x;
    if (x == 0) return -y;
    return 0;
}

// One cell as the tick reads it (S3M commands already mapped).
struct Cell {
    int32_t note;  // -1 none
    // 0 means that the cell names no instrument, and the channel goes on with the one it has.
    int32_t instrument;
    // The empty value differs by format: S3M uses 255, because 0 is a real volume there. XM acts
    // on 0x10 to 0x50 only, so its 0 does nothing, and MOD does not read the field.
    int32_t volume;
    int32_t command;
    int32_t parameter;
    int32_t x() const { return parameter >> 4; }
    int32_t y() const { return parameter & 15; }
};

// The working state of one playTick call, kept on its stack and handed to the helpers. What must
// last until the next tick lives in musicPlayer or in the module.
struct Tick {
    TrackerModule* m;
    Format f;
    int32_t channels;
    bool delayPending;  // a pattern delay replays this row
    // Undefined until readRow fills all 32 entries. A pattern loop can refill them in the middle
    // of tick 0, so nothing read from them earlier may be kept across patternLoops.
    Cell cells[32];
};

// Turns effect parameters into period units: a portamento speed of 3 moves an XM period by 24 per
// tick and a MOD or S3M period by 6.
int32_t scaleOf(Format f) { return f == Format::Xm ? 8 : 2; }
int32_t lowestPeriod(Format f) { return f == Format::Xm ? XM_LOWEST_PERIOD : MOD_LOWEST_PERIOD; }
int32_t highestPeriod(Format f) {
    return f == Format::Xm ? XM_HIGHEST_PERIOD : (f == Format::S3m ? S3M_HIGHEST_PERIOD : MOD_HIGHEST_PERIOD);
}

// The period of a note: MOD and S3M from their tables (row = `finetune`), XM from the scale; notes
// are clamped to the tables.
int32_t notePeriod(Format f, const TrackerChannel& ch, int32_t note) {
    // Relative notes and arpeggio offsets can push a note past either end; the clamp keeps the
    // table index within the 108 entries of a row.
    const int32_t n = note < 0 ? 0 : (note > 107 ? 107 : note);
    if (f == Format::Xm) return sndPeriodForNote(n, ch.finetune);
    // For MOD and S3M the channel's finetune is already a table row, since sampleNote has added 8
    // to the signed value.
    const int32_t r = clampInt(ch.finetune, 0, 15);
    return f == Format::S3m ? periodTableS3m[r][n] : periodTableMod[r][n];
}

// S3M and the other two formats carry their sub-commands under different command numbers, but the
// sub-command sits in the upper half of the parameter in both cases.
bool isExtended(const Tick& t, const Cell& cell, int32_t sub) {
    const int32_t command = t.f == Format::S3m ? TRACKER_S3M_SPECIAL : int32_t(EXTENDED);
    return cell.command == command && cell.x() == sub;
}

const TrackerPattern* storedPattern(const TrackerModule* m, int32_t order) {
    // The pattern lookups here all go through these two tests, so neither an order taken from a
    // jump nor a pattern number taken from the module can index outside its array. Callers must be
    // ready for null.
    if (order < 0 || order >= TRACKER_MAX_ORDERS) return nullptr;
    const int32_t index = m->orders[order];
    if (!m->patterns || index < 0 || index >= m->patternCount) return nullptr;
    return &m->patterns[index];
}

// Rows of the pattern an order names; an absent pattern plays as 64 empty rows.
int32_t rowsAt(const TrackerModule* m, int32_t order) {
    const TrackerPattern* p = storedPattern(m, order);
    return p && p->rows > 0 ? p->rows : 64;
}

// At the song's length (or any order outside the song) play goes back to order 0, and the song has
// ended.
void wrapOrder(const TrackerModule* m) {
    // A song length of 0 makes every position fall outside the song, so play stays at order 0 with
    // songEnded set. The flag is only raised here and in advanceRow; sndStartModule clears it.
    MusicPlayer& mp = musicPlayer;
    if (mp.orderPosition < 0 || mp.orderPosition >= m->songLength || mp.orderPosition >= TRACKER_MAX_ORDERS) {
        mp.orderPosition = 0;
        mp.songEnded = 1;
    }
}

void readRow(Tick& t) {
    MusicPlayer& mp = musicPlayer;
    // A break to a row the pattern does not have starts the pattern from its top.
    if (mp.row < 0 || mp.row >= rowsAt(t.m, mp.orderPosition)) mp.row = 0;
    const TrackerPattern* p = storedPattern(t.m, mp.orderPosition);
    for (int32_t c = 0; c < 32; ++c) {
        Cell& cell = t.cells[c];
        // rowsAt reports 64 for a pattern without rows, so the row can be in range for the song
        // and still have no cell; the last test catches that.
        if (p && p->tracks[c] && mp.row < p->rows) {
            const TrackerCell& raw = p->tracks[c][mp.row];
            cell = {raw.note, raw.instrument, raw.volume, raw.command, raw.parameter};
            // Mapped on reading, so the code below can use one set of command numbers for the
            // three formats.
            if (t.f == Format::S3m) cell.command = sndS3mCommand(raw.command);
        } else {
            // S3M needs its own empty values: volume 0 would silence the channel, and command 0
            // would be read as an arpeggio.
            cell = {-1, 0, t.f == Format::S3m ? 255 : 0, t.f == Format::S3m ? TRACKER_NO_COMMAND : 0, 0};
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Tick 0: the effect memories of the row, before any note is handled.

void patternLoops(Tick& t) {
    // The loop start and the count are held once for the whole player, not per channel, so loop
    // commands in different channels work on the same pair.
    MusicPlayer& mp = musicPlayer;
    if (t.f == Format::S3m) return;
    // The counter goes up only on a jump. A pass without a jump leaves the loop, and otherwise the
    // scan starts again at channel 0 with the cells of the row jumped to.
    for (int32_t jumps = 0; jumps < MAX_LOOP_JUMPS_PER_TICK;) {
        bool jumped = false;
        for (int32_t c = 0; c < t.channels && !jumped; ++c) {
            const Cell& cell = t.cells[c];
            if (!isExtended(t, cell, 6)) continue;
            if (cell.y() == 0) {
                mp.loopRow = mp.row;
                continue;
            }
            // With parameter 3 the count is loaded with 3 and jumps, then drops to 2 and 1 and
            // jumps twice more, then reaches 0 and play goes on: three repeats. At 0 the next loop
            // command can load it afresh.
            mp.loopCount = mp.loopCount == 0 ? cell.y() : mp.loopCount - 1;
            if (mp.loopCount > 0) {
                mp.row = mp.loopRow;
                // The cells must match the new row before the scan goes on, because memoryPass and
                // the note code use them for the rest of the tick.
                readRow(t);
                jumped = true;
                ++jumps;
            }
        }
        if (!jumped) break;
    }
}

void memoryPass(Tick& t) {
    MusicPlayer& mp = musicPlayer;
    // Has to come first: it may change the row and replace the cells that the loop below reads.
    patternLoops(t);
    for (int32_t c = 0; c < t.channels; ++c) {
        TrackerChannel& ch = mp.channels[c];
        const Cell& cell = t.cells[c];
        const int32_t p = cell.parameter, x = cell.x(), y = cell.y();
        switch (cell.command) {
            case ARPEGGIO:
                // The phase restarts with each row that has an arpeggio, so its first tick sounds
                // the base note.
                if (p != 0) {
                    ch.arpeggioX = x;
                    ch.arpeggioY = y;
                    ch.arpeggioPhase = 0;
                }
                break;
            case PORTA_UP:
                // S3M is left out because its parameter can also mean a fine or extra-fine slide,
                // which s3mPortamentoSetup sorts out after the note. A zero parameter keeps the
                // last speed.
                if (t.f != Format::S3m && p != 0) ch.portaUpSpeed = p;
                break;
            case PORTA_DOWN:
                if (t.f != Format::S3m && p != 0) ch.portaDownSpeed = p;
                break;
            case TONE_PORTA:
                if (p != 0) ch.tonePortaSpeed = p;
                break;
            case VIBRATO:
                if (y != 0) ch.vibratoDepth = y;
                if (x != 0) ch.vibratoSpeed = x;
                break;
            case TREMOLO:
                if (y != 0) ch.tremoloDepth = y;
                if (x != 0) ch.tremoloSpeed = x;
                // A new note starts the tremolo wave from its beginning; without a note the wave
                // carries on across rows.
                if (cell.note != -1) ch.tremoloPosition = 0;
                break;
            case SPEED:
                if (t.f == Format::S3m) {
                    // S3M has a separate tempo command, so the whole parameter is a speed here,
                    // and 0 is ignored.
                    if (p > 0) mp.speed = p;
                } else if (p <= 31) {
                    // In MOD and XM one command serves for both: 6 sets six ticks per row, while
                    // 125 goes to sndSetTempo and gives 50 ticks per second.
                    mp.speed = p;
                } else {
                    sndSetTempo(p);
                }
                break;
            case TRACKER_S3M_TEMPO:
                if (p > 31) sndSetTempo(p);
                break;
            case GLOBAL_VOLUME:
                t.m->globalVolume = p;
                break;
            case GLOBAL_SLIDE:
                t.m->globalVolumeSlide = y != 0 ? -y : 0;
                // When both halves are set the upper one wins, unlike slideRule, which gives 0. A
                // zero parameter stops the slide, as nothing is remembered.
                if (x != 0) t.m->globalVolumeSlide = x;
                break;
            default:
                break;
        }
        // The count includes the normal pass: parameter 2 stores 3 and the row plays three times.
        // The test for 0 lets the first channel win and keeps the replayed row from starting the
        // delay again.
        if (isExtended(t, cell, 14) && mp.patternDelay == 0) mp.patternDelay = y + 1;
        // playTick has just set this to -1, so a cut belongs to its own row. A tick number that
        // the row does not reach cuts nothing.
        if (isExtended(t, cell, 12)) ch.cutTick = y;
        // Maps 0 to 15 onto full left to full right, so 15 gives 1.0.
        if (t.f == Format::S3m && isExtended(t, cell, 8)) mp.channelPans[c] = float(y) / 15.0f;
        if (t.f == Format::Mod && isExtended(t, cell, 5)) {
            // The sample the row plays: its finetune changes for this note and the ones after it.
            const int32_t number = cell.instrument ? cell.instrument : ch.instrument;
            // The value is a signed half byte: 15 becomes -1, which sampleNote turns into table
            // row 7. The change is written into the module, so it must happen before sampleNote
            // looks up the period.
            if (number > 0 && number < 256) t.m->samples[number].finetune = y >= 8 ? y - 16 : y;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Tick 0: notes and instruments.

void sampleNote(Tick& t, int32_t c) {
    TrackerChannel& ch = musicPlayer.channels[c];
    const Cell& cell = t.cells[c];
    int32_t note = cell.note;
    // The code must not reach the period lookup, where the clamp would turn it into a high note.
    // Cut tick 0 makes noteCut silence the channel later in this same tick.
    if (t.f == Format::S3m && note > 107) {  // the note-cut code
        note = -1;
        ch.cutTick = 0;
    }
    // Tests the cell and not the local note, so a row with the cut code still goes on to take over
    // its instrument.
    if (cell.note == -1 && cell.instrument == 0) return;
    const int32_t command = cell.command;
    if (t.f == Format::Mod) ch.volumeSlide = 0;
    if (cell.instrument != 0) ch.instrument = cell.instrument;
    // A tone portamento bends the sound that is playing, and a row replayed by a pattern delay
    // continues it, so neither starts the sample again.
    if (command != TONE_PORTA && command != TONE_PORTA_SLIDE && !t.delayPending) ch.position = 0;
    ch.vibratoDepth = ch.vibratoSpeed = ch.vibratoPosition = 0;
    // A note without an instrument number keeps the channel's present volume; the sample's own
    // volume is loaded only when the cell names one.
    if (cell.instrument != 0 && command != TONE_PORTA_SLIDE && command != VIBRATO_SLIDE && !t.delayPending) {
        // The number comes from a byte and is not 0 here, so it lies within the 256 sample slots.
        ch.volume = t.m->samples[cell.instrument].volume;
        if (t.f == Format::Mod && command == SET_VOLUME) ch.volume = cell.parameter;
    }
    if (ch.instrument <= 0 || ch.instrument > 255) return;
    // Moves -8..7 onto the 16 rows of the period tables. It must be done before notePeriod, which
    // picks the row from this field.
    ch.finetune = clampInt(t.m->samples[ch.instrument].finetune + 8, 0, 15);
    if (note == -1) return;
    ch.note = note;
    const int32_t period = notePeriod(t.f, ch, note);
    if (command == TONE_PORTA || command == TONE_PORTA_SLIDE) {
        // The note becomes a target and the current period stays. On a silent channel this starts
        // nothing, because the period stays 0 and playSampleChannel stops before the effects.
        ch.tonePortaTarget = period;
        if (command == TONE_PORTA && cell.parameter != 0) ch.tonePortaSpeed = cell.parameter;
        // In S3M a zero parameter keeps the last slide; in MOD it sets the slide to 0.
        if (command == TONE_PORTA_SLIDE && (t.f != Format::S3m || cell.parameter != 0))
            ch.volumeSlide = slideRule(cell.parameter);
    } else {
        ch.period = period;
    }
}

const TrackerInstrument* xmInstrument(const TrackerModule* m, int32_t number) {
    // Instruments count from 1 and slot 0 means none. An instrument without samples also gives
    // null, so a caller with a pointer may index sampleArray up to sampleCount.
    if (number < 1 || number > TRACKER_MAX_XM_INSTRUMENTS) return nullptr;
    const TrackerInstrument* in = &m->instruments[number];
    return in->sampleCount > 0 && in->sampleArray ? in : nullptr;
}

void xmNote(Tick& t, int32_t c) {
    TrackerChannel& ch = musicPlayer.channels[c];
    const Cell& cell = t.cells[c];
    const int32_t command = cell.command;
    ch.fade -= ch.fadeoutStep;
    if (ch.fade < 0) ch.fade = 0;
    if (cell.note == -1) {
        if (command == TONE_PORTA && cell.parameter != 0) ch.tonePortaSpeed = cell.parameter;
        if (command == TONE_PORTA_SLIDE) ch.volumeSlide = slideRule(cell.parameter);
    } else {
        const int32_t note = cell.note;
        // A cell with a note undoes the reduction above, so the fade shows only on rows without
        // one.
        ch.fade = 65536;
        ch.volumeEnvelopeTick = ch.panEnvelopeTick = 0;
        ch.volumeSlide = 0;
        if (cell.instrument != 0) ch.instrument = cell.instrument;
        if (command != TONE_PORTA && command != TONE_PORTA_SLIDE && !t.delayPending) ch.position = 0;
        // Notes 1 to 96 index the 96 keymap entries as note - 1. The code 97 ends the note and is
        // handled at the end of this branch.
        const bool playable = note >= 1 && note <= 96;
        // Two lookups on purpose: this one is the instrument named in the cell, which alone
        // reloads the volume. The one below is the channel's instrument, perhaps set rows ago,
        // which supplies the sample and the period.
        const TrackerInstrument* written = xmInstrument(t.m, cell.instrument);
        if (written && playable && command != TONE_PORTA_SLIDE && command != VIBRATO_SLIDE && !t.delayPending) {
            const int32_t s = written->keymap[note - 1];
            if (s >= 0 && s < written->sampleCount) ch.volume = written->sampleArray[s].volume;
            if (command == SET_VOLUME) ch.volume = cell.parameter;
        }
        const TrackerInstrument* in = xmInstrument(t.m, ch.instrument);
        if (in && playable) {
            const int32_t s = in->keymap[note - 1];
            // Stored even when it is out of range; playXmChannel tests it again on every tick
            // before using it.
            ch.sampleIndex = s;
            if (s < 0 || s >= in->sampleCount) {
                ch.period = 0;  // the keymap names a sample the instrument does not have
            } else {
                const TrackerSample& sample = in->sampleArray[s];
                // Set before notePeriod, which reads the finetune from the channel.
                ch.finetune = sample.finetune;
                ch.rawNote = note;
                // Arpeggio adds its offsets to this field, so it has to include the sample's
                // relative note. With note 49 and a relative note of 12 it holds 61.
                ch.note = note + sample.relativeNote;
                const int32_t period = notePeriod(t.f, ch, ch.note);
                if (command == TONE_PORTA || command == TONE_PORTA_SLIDE) {
                    ch.tonePortaTarget = period;
                    if (command == TONE_PORTA && cell.parameter != 0) ch.tonePortaSpeed = cell.parameter;
                    if (command == TONE_PORTA_SLIDE) ch.volumeSlide = slideRule(cell.parameter);
                } else {
                    ch.period = period;
                    ch.fadeoutStep = in->fadeout;
                }
            }
        }
        // Period 0 ends the sound. With the instrument cleared too, a later note has to name an
        // instrument before it can sound.
        if (note == 97) ch.period = ch.instrument = ch.volume = 0;
    }
    // The parameter counts blocks of 256 samples, so 0x10 starts at sample 4096. This comes after
    // the note has set the position to 0, and tickZeroEffects leaves XM out.
    if (command == SAMPLE_OFFSET) ch.position = float(cell.parameter * 256);
}

// ---------------------------------------------------------------------------------------------
// Effects.

// A channel whose note ended (period 0) stays silent.
void slidePeriod(Format f, TrackerChannel& ch, int32_t delta) {
    // Without this test the clamp would raise a period of 0 to the lowest allowed one and the
    // ended note would sound again.
    if (ch.period <= 0) return;
    ch.period = clampInt(ch.period + delta, lowestPeriod(f), highestPeriod(f));
}

void tonePortamento(Format f, TrackerChannel& ch) {
    // Stops exactly on the target: in MOD, from 400 to 380 at speed 3, the step is 6 and the
    // period goes 394, 388, 382, 380.
    const int32_t step = ch.tonePortaSpeed * scaleOf(f);
    if (ch.period < ch.tonePortaTarget) {
        ch.period += step;
        if (ch.period > ch.tonePortaTarget) ch.period = ch.tonePortaTarget;
    } else if (ch.period > ch.tonePortaTarget) {
        ch.period -= step;
        if (ch.period < ch.tonePortaTarget) ch.period = ch.tonePortaTarget;
    }
}

void vibrato(Format f, TrackerChannel& ch) {
    const int32_t product = ch.vibratoDepth * sndTrackerSine(ch.vibratoPosition);
    // Only the output period changes, so the wave swings around the unchanged base period. At
    // depth 4 and the peak of 255 the product is 1020, which moves XM by 56 and the other formats
    // by 6.
    ch.outputPeriod = f == Format::Xm ? ch.period + shiftTowardZero(product, 7) * 8
                                      : ch.period + shiftTowardZero(product, 8) * 2;
    ch.vibratoPosition = (ch.vibratoPosition + ch.vibratoSpeed) & 63;
}

// Only the counter modulo 4 matters; wrapping at a multiple of 4 keeps it.
void countExtraFine(TrackerChannel& ch) { ch.extraFineCounter = (ch.extraFineCounter + 1) & 0x3FFFFFFF; }

// S3M portamento parameters at tick 0: Fx fine (applied now, unscaled), Ex extra-fine, else a
// normal speed; 0 keeps the last kind.
void s3mPortamentoSetup(TrackerChannel& ch, const Cell& cell, bool up) {
    const int32_t p = cell.parameter, x = cell.x(), y = cell.y();
    // References, so one body serves both directions and writes into the channel's own memories
    // for up or down.
    int32_t& speed = up ? ch.portaUpSpeed : ch.portaDownSpeed;
    int32_t& fine = up ? ch.finePortaUp : ch.finePortaDown;
    int32_t& extraFine = up ? ch.extraFinePortaUp : ch.extraFinePortaDown;
    // 0xF3 sets fine 3, 0xE3 extra-fine 3 and 0x12 a normal speed of 18. 0xF0 and 0xE0 have an
    // empty lower half and count as normal speeds. Setting one kind clears the other two, except
    // that the normal speed is kept.
    if (x == 0xF && y != 0) {
        fine = y;
        extraFine = 0;
    } else if (x == 0xE && y != 0) {
        extraFine = y;
        fine = 0;
        // Starting the count at 0 makes the first extra-fine step fall on this very tick.
        ch.extraFineCounter = 0;
    } else if (p != 0) {
        speed = p;
        fine = extraFine = 0;
    }
    // Also reached with parameter 0, which repeats the remembered fine slide. Up is negative
    // because a smaller period is a higher pitch.
    if (fine != 0) slidePeriod(Format::S3m, ch, up ? -fine : fine);
}

void s3mPortamentoTick(TrackerChannel& ch, int32_t tick, bool up) {
    const int32_t speed = up ? ch.portaUpSpeed : ch.portaDownSpeed;
    const int32_t fine = up ? ch.finePortaUp : ch.finePortaDown;
    const int32_t extraFine = up ? ch.extraFinePortaUp : ch.extraFinePortaDown;
    if (extraFine != 0) {
        // Moves on one tick in four, counted over ticks and not rows. At speed 6 the first row
        // moves at ticks 0 and 4, and the count runs on into the next row.
        if (ch.extraFineCounter % 4 == 0) slidePeriod(Format::S3m, ch, up ? -extraFine : extraFine);
    } else if (fine == 0 && tick > 0) {
        // A fine slide was already applied at tick 0, so it must not move here as well. The normal
        // speed is doubled to period units: 18 moves 36 per tick.
        slidePeriod(Format::S3m, ch, (up ? -speed : speed) * 2);
    }
}

// S3M D: DFx fine down, DxF fine up (tick 0 only); other non-zero parameters the normal slide;
// D00 keeps both.
void s3mVolumeSlideSetup(TrackerChannel& ch, const Cell& cell) {
    const int32_t p = cell.parameter, x = cell.x(), y = cell.y();
    // 0xF3 lowers by 3 once and 0x3F raises by 3 once. 0xF0 and 0x0F have an empty half and are
    // normal slides of +15 and -15, while 0xFF is taken by the first test as fine down.
    if (x == 0xF && y != 0) {
        ch.fineVolumeSlide = -y;
    } else if (y == 0xF && x != 0) {
        ch.fineVolumeSlide = x;
    } else if (p != 0) {
        ch.volumeSlide = slideRule(p);
        ch.fineVolumeSlide = 0;
    }
    // Runs for a zero parameter too, which repeats the fine slide. The sum may leave the range for
    // now; playSampleChannel clamps it before rendering.
    ch.volume += ch.fineVolumeSlide;
}

// The effects that change the channel at tick 0 only, after its note was handled.
void tickZeroEffects(Tick& t, int32_t c) {
    TrackerChannel& ch = musicPlayer.channels[c];
    const Cell& cell = t.cells[c];
    const int32_t p = cell.parameter, x = cell.x(), y = cell.y();
    const int32_t s = scaleOf(t.f);
    switch (cell.command) {
        case PORTA_UP:
            if (t.f == Format::S3m) s3mPortamentoSetup(ch, cell, true);
            break;
        case PORTA_DOWN:
            if (t.f == Format::S3m) s3mPortamentoSetup(ch, cell, false);
            break;
        case TONE_PORTA_SLIDE:
        case VIBRATO_SLIDE:
            // S3M keeps its last slide on a zero parameter; the other formats take the 0.
            if (t.f != Format::S3m || p != 0) ch.volumeSlide = slideRule(p);
            break;
        case SAMPLE_OFFSET:
            if (t.f != Format::Xm) ch.position = float(p * 256);
            break;
        case VOLUME_SLIDE:
            if (t.f == Format::Mod) ch.volumeSlide = slideRule(p);
            if (t.f == Format::S3m) s3mVolumeSlideSetup(ch, cell);
            break;
        case EXTENDED:
            if (t.f == Format::S3m) break;
            // These fine slides act once per row, at tick 0. MOD also keeps the amount as the
            // normal portamento speed, so a later portamento with parameter 0 uses it.
            if (x == 1) {
                slidePeriod(t.f, ch, -y * s);
                if (t.f == Format::Mod) ch.portaUpSpeed = y;
            } else if (x == 2) {
                slidePeriod(t.f, ch, y * s);
                if (t.f == Format::Mod) ch.portaDownSpeed = y;
            } else if (x == 0xA || x == 0xB) {
                ch.fineVolumeSlide = x == 0xA ? y : -y;
                // May go below 0 or above 63 here; the channel function clamps it after the
                // effects.
                ch.volume += ch.fineVolumeSlide;
            }
            break;
        default:
            break;
    }
}

// Note delay: at tick 0 the note's volume, position and period are held back and the channel is
// silent until the delay tick gives them back.
void noteDelay(Tick& t, int32_t c) {
    MusicPlayer& mp = musicPlayer;
    TrackerChannel& ch = mp.channels[c];
    if (!isExtended(t, t.cells[c], 0xD)) return;
    if (mp.tick == 0) {
        // Saved after the note and, in MOD and S3M, the tick-0 effects have set them, so the
        // delayed note comes back with its start position and volume.
        ch.delayedVolume = ch.volume;
        ch.delayedPosition = ch.position;
        ch.delayedPeriod = ch.period;
        ch.volume = 0;
        ch.delayTick = t.cells[c].y();
    }
    // A delay of 0 is saved and given back within the same tick. The channel's play function
    // compares the tick with delayTick to keep the output silent until then, so the position does
    // not move either.
    if (ch.delayTick >= 0 && mp.tick == ch.delayTick) {
        ch.volume = ch.delayedVolume;
        ch.position = ch.delayedPosition;
        ch.period = ch.delayedPeriod;
        ch.delayTick = -1;
    }
}

void noteCut(Tick& t, int32_t c) {
    TrackerChannel& ch = musicPlayer.channels[c];
    // cutTick is -1 on rows without a cut, which no tick equals.
    if (ch.cutTick != musicPlayer.tick) return;
    ch.volume = 0;
    // S3M keeps its slides from row to row, so they are cleared as well; otherwise a remembered
    // slide could raise the cut note again.
    if (t.f == Format::S3m) ch.volumeSlide = ch.fineVolumeSlide = 0;
}

void globalSlide(Tick& t, int32_t c) {
    // Called before the silence test in both channel functions, so a channel that plays nothing
    // can still carry the command.
    if (t.cells[c].command != GLOBAL_SLIDE || musicPlayer.tick == 0) return;
    t.m->globalVolume = clampInt(t.m->globalVolume + t.m->globalVolumeSlide, 0, 64);
}

// The effects of every tick; returns the tremolo's volume offset.
int32_t tickEffects(Tick& t, int32_t c) {
    MusicPlayer& mp = musicPlayer;
    TrackerChannel& ch = mp.channels[c];
    const Cell& cell = t.cells[c];
    const int32_t tick = mp.tick;
    const int32_t s = scaleOf(t.f);
    int32_t tremolo = 0;
    // XM takes its tick-0 effects here, after the silence test.
    if (t.f == Format::Xm && tick == 0) tickZeroEffects(t, c);
    ch.outputPeriod = ch.period;
    switch (cell.command) {
        case ARPEGGIO:
            if (cell.parameter != 0) {
                // Parameter 0x47 plays the note, then 4 semitones up, then 7, one per tick, and
                // starts over.
                const int32_t offset =
                    ch.arpeggioPhase == 0 ? 0 : (ch.arpeggioPhase == 1 ? ch.arpeggioX : ch.arpeggioY);
                if (t.f == Format::Xm) {
                    // XM changes the output period alone, so the base period is still there when
                    // the row ends.
                    ch.outputPeriod = notePeriod(t.f, ch, clampInt(ch.note + offset, -128, 127));
                } else {
                    ch.period = ch.outputPeriod = notePeriod(t.f, ch, ch.note + offset);
                }
                ch.arpeggioPhase = (ch.arpeggioPhase + 1) % 3;
            }
            break;
        case PORTA_UP:
            if (t.f == Format::S3m) s3mPortamentoTick(ch, tick, true);
            else if (tick > 0) slidePeriod(t.f, ch, -ch.portaUpSpeed * s);
            ch.outputPeriod = ch.period;
            break;
        case PORTA_DOWN:
            if (t.f == Format::S3m) s3mPortamentoTick(ch, tick, false);
            else if (tick > 0) slidePeriod(t.f, ch, ch.portaDownSpeed * s);
            ch.outputPeriod = ch.period;
            break;
        case TONE_PORTA:
            if (tick > 0) tonePortamento(t.f, ch);
            ch.outputPeriod = ch.period;
            break;
        case VIBRATO:
            vibrato(t.f, ch);
            break;
        case TONE_PORTA_SLIDE:
            if (tick > 0) {
                tonePortamento(t.f, ch);
                ch.volume += ch.volumeSlide;
            }
            ch.outputPeriod = ch.period;
            break;
        case VIBRATO_SLIDE:
            vibrato(t.f, ch);
            if (tick > 0) ch.volume += ch.volumeSlide;
            break;
        case TREMOLO:
            // At depth 4 and the peak of 255 this gives 15. The offset is returned and not added
            // to the channel's volume, which therefore does not drift.
            tremolo = shiftTowardZero(ch.tremoloDepth * sndTrackerSine(ch.tremoloPosition), 6);
            ch.tremoloPosition = (ch.tremoloPosition + ch.tremoloSpeed) & 63;
            break;
        case VOLUME_SLIDE:
            if (t.f == Format::Xm) {
                // Taken from the cell on every tick, so XM has no memory here and a zero parameter
                // slides by 0.
                ch.volumeSlide = slideRule(cell.parameter);
                if (tick > 0) ch.volume += ch.volumeSlide;
            } else {
                // MOD adds at tick 0 as well; S3M's normal slide runs every tick, 0 included.
                ch.volume += ch.volumeSlide;
            }
            break;
        case SET_VOLUME:
            // May exceed the range; the caller clamps to 63, so a parameter of 64 plays as 63.
            ch.volume = cell.parameter;
            break;
        default:
            break;
    }
    // Counts on every tick whatever the command is. The silent path in playSampleChannel does the
    // same, to keep the rhythm of extra-fine slides even.
    if (t.f == Format::S3m) countExtraFine(ch);
    return tremolo;
}

// ---------------------------------------------------------------------------------------------
// Rendering.

enum class Loop { None, Forward, PingPong };

// A view of one sample for one tick. It borrows the module's data and must pass limitLoop before
// renderVoice uses its loop.
struct Voice {
    const int16_t* data;
    int32_t length;
    int32_t loopStart;
    int32_t loopLength;
    Loop loop;
    int32_t stopIndex;  // without a loop the sample stops once the index reaches this
};

// The sample's value at an index; 0 past its data.
inline int32_t sampleAt(const Voice& v, int32_t i) { return i >= 0 && i < v.length ? v.data[i] : 0; }

// Ping-pong: the index read for a step k into the doubled loop.
inline int32_t pingPongIndex(const Voice& v, int32_t k) {
    // Valid for k from 0 to 2 * loopLength - 1. With loopStart 100 and loopLength 10, step 9 reads
    // 109, step 15 reads 105 on the way back and step 19 reads 101.
    return k < v.loopLength ? v.loopStart + k : v.loopStart + 2 * v.loopLength - k;
}

// A loop reaching past the data ends with the data (the index arithmetic stays in range).
void limitLoop(Voice& v) {
    // A sample of 1000 with a loop of 300 from 900 gets a loop of 100. Written as a subtraction,
    // since loopStart + loopLength could overflow. Callers choose a loop only for a start inside
    // the data, so the length stays at least 1 and renderVoice can divide by it.
    if (v.loop != Loop::None && v.loopLength > v.length - v.loopStart) v.loopLength = v.length - v.loopStart;
}

int16_t* framesOf(int32_t c, int32_t& count) {
    MusicPlayer& mp = musicPlayer;
    count = 0;
    int16_t* buffer = mp.channelBuffers[c];
    // With no buffer or a full one the count stays 0, so the render loop does not run and the
    // channel's position stands still.
    if (!buffer || mp.fill < 0 || mp.fill >= TRACKER_CHANNEL_BUFFER_FRAMES) return nullptr;
    count = mp.samplesPerTick;
    // The last tick before the end of the buffer is cut short and not written past it.
    if (count > TRACKER_CHANNEL_BUFFER_FRAMES - mp.fill) count = TRACKER_CHANNEL_BUFFER_FRAMES - mp.fill;
    if (count < 0) count = 0;
    return buffer + size_t(mp.fill) * 2;
}

void renderSilence(int32_t c) {
    int32_t count;
    int16_t* out = framesOf(c, count);
    // Written out in full because the buffer may still hold older sound at this place.
    if (out && count > 0) std::memset(out, 0, size_t(count) * 2 * sizeof(int16_t));
}

// Writes the tick's frames of channel c: `step` samples per frame, scaled by `amplitude` and split
// by `pan` (the right share). Every format, live and offline, renders through here. A sample that ends without a loop leaves position and period 0 and the rest silent.
void renderVoice(int32_t c, const Voice& v, float step, float amplitude, float pan) {
    TrackerChannel& ch = musicPlayer.channels[c];
    int32_t count;
    int16_t* out = framesOf(c, count);
    float position = ch.position;
    for (int32_t k = 0; k < count; ++k) {
        int32_t i = int32_t(position);
        float f = position - float(i);
        int32_t j;
        if (v.loop == Loop::Forward) {
            const int32_t end = v.loopStart + v.loopLength;
            // With a loop of 100 from 900, index 1050 folds to 950 and the position drops by the
            // same 100, keeping its fraction. The remainder also handles a step longer than the
            // loop.
            if (i >= end) {
                const int32_t folded = v.loopStart + (i - v.loopStart) % v.loopLength;
                position -= float(i - folded);
                i = folded;
                f = position - float(i);
                // Float rounding on a large position can push the fraction out of its range; 0
                // then plays the sample itself with no blending.
                if (f < 0.0f || f >= 1.0f) f = 0.0f;
            }
            // The neighbour of the loop's last sample is its first, so the blend runs smoothly
            // across the seam.
            j = i + 1 >= end ? v.loopStart + (i + 1 - v.loopStart) % v.loopLength : i + 1;
        } else if (v.loop == Loop::PingPong) {
            if (i >= v.loopStart) {
                const int32_t k2 = (i - v.loopStart) % (2 * v.loopLength);
                // The position stays in the doubled loop and is not folded back to the sample
                // index. That way it also tells the direction of play, and no separate flag is
                // needed.
                position = float(v.loopStart + k2) + f;
                i = pingPongIndex(v, k2);
                j = pingPongIndex(v, (k2 + 1) % (2 * v.loopLength));
            } else {
                j = i + 1;
            }
        } else {
            // Period 0 marks the note as ended, and the channel function tests it on later ticks.
            // The rest of the tick is cleared from frame k on.
            if (i >= v.stopIndex) {
                ch.position = 0.0f;
                ch.period = 0;
                if (out) std::memset(out + size_t(k) * 2, 0, size_t(count - k) * 2 * sizeof(int16_t));
                return;
            }
            // The last sample has no neighbour and is blended with itself.
            j = i + 1 < v.length ? i + 1 : i;
        }
        if (j >= v.length) j = i;
        const int32_t a = sampleAt(v, i), b = sampleAt(v, j);
        // Linear blend between neighbours, cut to a whole number before scaling: 100 and 200 at
        // fraction 0.25 give 125.
        const float value = float(int32_t(float(a) + float(b - a) * f)) * amplitude;
        // Pan 0 is full left, 1 full right (the pan tables and curve count from the left).
        const int16_t right = int16_t(int32_t(value * pan));
        // Left is what remains after right is taken, so the two add up to the whole value: 101 at
        // pan 0.35 gives 35 right and 66 left.
        const int16_t left = int16_t(int16_t(int32_t(value)) - right);
        if (out) {
            out[2 * k] = left;
            out[2 * k + 1] = right;
        }
        position += step;
    }
    // Kept for the next tick, which continues from here without a gap.
    ch.position = position;
}

float frameStep(double clock, int32_t outputPeriod) {
    const MusicPlayer& mp = musicPlayer;
    if (mp.tickRate <= 0.0f || mp.samplesPerTick <= 0) return 0.0f;
    // Clock over period is samples per second; the two divisions make it samples per tick and then
    // per frame. A MOD period of 428 at 50 ticks and 882 frames gives about 0.38. Callers have
    // already ruled out a period of 0.
    return float(clock / double(outputPeriod)) / mp.tickRate / float(mp.samplesPerTick);
}

// ---------------------------------------------------------------------------------------------
// Channels.

void playSampleChannel(Tick& t, int32_t c) {
    MusicPlayer& mp = musicPlayer;
    TrackerChannel& ch = mp.channels[c];
    const Cell& cell = t.cells[c];
    if (mp.tick == 0) sampleNote(t, c);
    if (t.f == Format::S3m && cell.volume != 255) ch.volume = cell.volume;
    // After sampleNote, so fine slides and offsets act on the new note, and before noteDelay, so a
    // delayed note is stored with them.
    if (mp.tick == 0) tickZeroEffects(t, c);
    noteCut(t, c);
    noteDelay(t, c);
    globalSlide(t, c);
    const TrackerSample* sample = ch.instrument > 0 && ch.instrument < 256 ? &t.m->samples[ch.instrument] : nullptr;
    // A channel with nothing to play takes no effects, so a slide cannot bring back a note that ended.
    if (ch.period <= 0 || !sample || !sample->data || sample->length <= 0) {
        if (t.f == Format::S3m) countExtraFine(ch);
        renderSilence(c);
        return;
    }
    const int32_t tremolo = tickEffects(t, c);
    ch.volume = clampInt(ch.volume, 0, 63);
    // The tremolo goes into a separate value, so the channel's own volume stays as the slides left
    // it.
    int32_t v = clampInt(ch.volume + tremolo, 0, 63);
    v = clampInt(int32_t(float(v) * mp.musicLevel), 0, 63);
    if (ch.outputPeriod <= 0 || ch.period <= 0 || mp.tick < ch.delayTick) {
        renderSilence(c);
        return;
    }
    // Both scales divide the volume by 64, and S3M multiplies in the global volume, with another
    // 64 as its full level. Volume 32 at full global volume gives 0.5 in either.
    const float amplitude = t.f == Format::S3m ? float(v * t.m->globalVolume) / 4096.0f : float(v) / 64.0f;
    Voice voice{sample->data, sample->length, sample->loopStart, sample->loopLength, Loop::None, sample->length + 1};
    // A loop needs a length other than 0 and 2 and a start inside the sample.
    if (voice.loopLength > 0 && voice.loopLength != 2 && voice.loopStart >= 0 && voice.loopStart < voice.length)
        voice.loop = Loop::Forward;
    // After the loop kind is chosen, since it leaves unlooped voices alone.
    limitLoop(voice);
    renderVoice(c, voice, frameStep(TRACKER_AMIGA_RATE_CLOCK, ch.outputPeriod), amplitude, mp.channelPans[c]);
}

// XM envelope segments: the value on the segment from point k to k + 1 that holds the tick.
bool segmentValue(const TrackerEnvelopePoint* points, int32_t lastPoint, int32_t tick, float& value) {
    // Segments include their first tick and not their last, so two points on the same tick match
    // nothing and the division is never by 0. At or past the last point the result is false and
    // the value is untouched; the caller decides what to use.
    for (int32_t k = 0; k < lastPoint; ++k) {
        const int32_t x0 = points[k].tick, x1 = points[k + 1].tick;
        if (x0 <= tick && tick < x1) {
            value = float(points[k].value) +
                    float(points[k + 1].value - points[k].value) * float(tick - x0) / float(x1 - x0);
            return true;
        }
    }
    return false;
}

void playXmChannel(Tick& t, int32_t c) {
    MusicPlayer& mp = musicPlayer;
    TrackerChannel& ch = mp.channels[c];
    const Cell& cell = t.cells[c];
    // Saturating: a note held for years keeps its envelope's end.
    if (ch.volumeEnvelopeTick < INT32_MAX) ++ch.volumeEnvelopeTick;
    if (ch.panEnvelopeTick < INT32_MAX) ++ch.panEnvelopeTick;
    // The envelope ticks were advanced just before. A note sets them back to 0 here, so it starts
    // at the first envelope tick; in the reverse order it would start at 1.
    if (mp.tick == 0) xmNote(t, c);
    noteCut(t, c);
    // The stored value is the volume plus 16: 0x30 sets 32. Values outside the range leave the
    // volume alone.
    if (cell.volume >= 0x10 && cell.volume <= 0x50) ch.volume = cell.volume - 16;
    noteDelay(t, c);
    globalSlide(t, c);
    // Looked up after xmNote, which may have changed or cleared the channel's instrument.
    const TrackerInstrument* in = xmInstrument(t.m, ch.instrument);
    const TrackerSample* sample =
        in && ch.sampleIndex >= 0 && ch.sampleIndex < in->sampleCount ? &in->sampleArray[ch.sampleIndex] : nullptr;
    if (ch.period <= 0 || !sample || !sample->data || sample->length <= 0) {
        renderSilence(c);
        return;
    }
    const int32_t tremolo = tickEffects(t, c);
    ch.volume = clampInt(ch.volume, 0, 63);
    const int32_t v = clampInt(ch.volume + tremolo, 0, 63);
    if (ch.outputPeriod <= 0 || ch.period <= 0 || mp.tick < ch.delayTick) {
        renderSilence(c);
        return;
    }
    float amplitude;
    if (in->volumeType == 0) {
        // The divisor is 64 * 65536, the full scale of volume and fade. Volume 32 at full fade and
        // level gives 0.5.
        amplitude = float(v) * mp.musicLevel * float(ch.fade) / 4194304.0f;
    } else {
        const float e = sndXmEnvelopeValue(*in, false, ch.volumeEnvelopeTick);
        // The envelope adds a factor of 0 to 64, so the divisor is 64 times larger than without
        // one.
        amplitude = e * float(v) * mp.musicLevel * float(ch.fade) / 268435456.0f;
    }
    amplitude *= float(t.m->globalVolume) / 64.0f;
    const float p = in->panType == 0 ? float(sample->pan) / 255.0f : sndXmEnvelopeValue(*in, true, ch.panEnvelopeTick);
    const float pan = sndXmPanCurve(p);
    // Stored on every rendered tick, so XM replaces the pan that sndResetChannels gave the
    // channel.
    mp.channelPans[c] = pan;
    Voice voice{sample->data, sample->length, sample->loopStart, sample->loopLength, Loop::None, sample->length};
    // Loops starting at or past the end play unlooped.
    if (voice.loopLength > 0 && voice.loopStart >= 0 && voice.loopStart < voice.length) {
        // Other loop types leave the voice unlooped and it ends with its data.
        if (sample->loopType == 1) voice.loop = Loop::Forward;
        if (sample->loopType == 2) voice.loop = Loop::PingPong;
    }
    limitLoop(voice);
    renderVoice(c, voice, frameStep(TRACKER_XM_RATE_CLOCK, ch.outputPeriod), amplitude, pan);
}

// ---------------------------------------------------------------------------------------------
// Rows and orders.

void advanceRow(Tick& t) {
    MusicPlayer& mp = musicPlayer;
    const Cell* jump = nullptr;
    const Cell* brk = nullptr;
    for (int32_t c = 0; c < t.channels; ++c) {
        // The lowest channel with a jump wins, and so does the lowest with a break; the two may
        // stand in different channels.
        if (!jump && t.cells[c].command == POSITION_JUMP) jump = &t.cells[c];
        if (!brk && t.cells[c].command == PATTERN_BREAK) brk = &t.cells[c];
    }
    mp.tick = 0;
    if (jump) {
        mp.orderPosition = jump->parameter;
        mp.row = mp.loopRow = 0;
        // A target past the end of the song goes to order 0 and counts as the song's end. A jump
        // back to an earlier order does not set songEnded.
        wrapOrder(t.m);
        // Together the two commands choose order and row. The row is not tested here, because
        // readRow sends a row the pattern lacks to the top.
        if (brk) mp.row = brk->parameter;
        return;
    }
    if (brk) {
        mp.row = brk->parameter;
        mp.loopRow = 0;
        ++mp.orderPosition;
        wrapOrder(t.m);
        if (t.f == Format::S3m && !storedPattern(t.m, mp.orderPosition)) {
            mp.orderPosition = 0;
            mp.songEnded = 1;
        }
        return;
    }
    ++mp.row;
    const int32_t rows = rowsAt(t.m, mp.orderPosition);
    if (mp.row > rows - 1) {
        // playTick adds this tick to fill only after this call, so the sum is the frame where the
        // tick ends: 4410 + 882 gives 5292. It is set once, while still -1, and by a pattern that
        // runs out, not by a jump or a break.
        if (mp.renderStop == -1) mp.renderStop = mp.fill + mp.samplesPerTick;
        ++mp.orderPosition;
        mp.row = mp.loopRow = 0;
        wrapOrder(t.m);
    }
}

void playTick(TrackerModule* m, Format f) {
    MusicPlayer& mp = musicPlayer;
    if (!m) return;
    Tick t;
    t.m = m;
    t.f = f;
    // Every channel array here has 32 entries, so a larger count in the module must not get
    // through.
    t.channels = clampInt(m->channelCount, 0, TRACKER_MAX_CHANNELS);
    mp.channelCount = t.channels;
    if (f == Format::Xm) {
        mp.currentModule = m;
        m->linearFrequency = 0;
    }
    // The position can be changed between ticks, so it is brought back into the song before any
    // lookup.
    wrapOrder(m);
    if (f == Format::S3m) {
        // Orders naming no stored pattern (the markers 254 and 255) are skipped.
        for (int32_t guard = 0; guard <= m->songLength && !storedPattern(m, mp.orderPosition); ++guard) {
            // The guard allows at most songLength + 1 steps. A song without a single stored
            // pattern thus leaves the loop and plays empty rows.
            ++mp.orderPosition;
            wrapOrder(m);
        }
    }
    // A row replayed by a pattern delay keeps its notes' position and volume; the delay a row sets
    // for itself does not hold its own notes back.
    t.delayPending = mp.patternDelay > 0;
    readRow(t);
    if (mp.tick == 0) {
        for (int32_t c = 0; c < 32; ++c) {
            TrackerChannel& ch = mp.channels[c];
            // 0 and not -1, though both let the channel play: the test for a held note asks
            // whether the tick is below this value.
            ch.delayTick = 0;
            ch.cutTick = -1;
            // S3M keeps its slides because a zero parameter has to repeat them.
            if (f != Format::S3m) ch.fineVolumeSlide = ch.volumeSlide = 0;
        }
        // Runs for all channels before any of them renders, so a tempo or speed change in the last
        // channel already holds for the first one.
        memoryPass(t);
    }
    for (int32_t c = 0; c < t.channels; ++c) {
        if (f == Format::Xm) playXmChannel(t, c);
        else playSampleChannel(t, c);
    }
    // Unused channels get silence, so the 32 buffers are filled to the same frame.
    for (int32_t c = t.channels; c < 32; ++c) renderSilence(c);

    ++mp.tick;
    if (mp.tick >= mp.speed) {
        bool advance = true;
        // With a count of 3 the row ends twice without moving on, and at the third end the count
        // reaches 0 and play advances.
        if (mp.patternDelay > 0) {
            --mp.patternDelay;
            mp.tick = 0;
            advance = mp.patternDelay == 0;
        }
        if (advance) advanceRow(t);
    }
    // Last of all, because the channels render at the same offset and advanceRow uses the value
    // from before this tick.
    mp.fill += mp.samplesPerTick;
}

}  // namespace

int32_t sndTrackerSine(int32_t position) {
    // Masking takes any position, negative ones included. 16 gives 255 and 48 gives -255.
    const int32_t p = position & 63;
    return p < 32 ? sineTable[p] : -sineTable[p - 32];
}

float sndXmPanCurve(float p) {
    // Written as a negation so that a NaN also becomes 0.
    if (!(p >= 0.0f)) p = 0.0f;
    if (p > 1.0f) p = 1.0f;
    // Fixed at 0, 0.5 and 1 and steep around the middle: 0.25 becomes about 0.15 and 0.75 about
    // 0.85.
    return p < 0.5f ? 0.5f - std::sqrt(2.0f * (0.5f - p)) / 2.0f : (1.0f + std::sqrt(2.0f * (p - 0.5f))) / 2.0f;
}

float sndXmEnvelopeValue(const TrackerInstrument& in, bool isPan, int32_t tick) {
    const TrackerEnvelopePoint* points = isPan ? in.panEnvelope : in.volumeEnvelope;
    // The arrays hold 12 points; a larger count from the module must not be used as an index.
    const int32_t count = clampInt(isPan ? in.panPointCount : in.volumePointCount, 0, 12);
    const int32_t type = isPan ? in.panType : in.volumeType;
    const int32_t sustain = isPan ? in.panSustain : in.volumeSustain;
    const int32_t loopStart = isPan ? in.panLoopStart : in.volumeLoopStart;
    const int32_t loopEnd = isPan ? in.panLoopEnd : in.volumeLoopEnd;
    const float missing = isPan ? 32.0f : 0.0f;  // no segment: pan in the middle, volume silent
    // Sustain and loop points outside the counted points switch their bit off.
    const bool sustainOn = (type & 2) && sustain >= 0 && sustain < count;
    const bool loopOn = (type & 4) && loopStart >= 0 && loopStart < count && loopEnd >= 0 && loopEnd < count;
    float value = missing;
    if (sustainOn) {
        // Sustain goes before a loop. The value moves along the segments up to the sustain point
        // and then stays at that point's value.
        if (!segmentValue(points, sustain, tick, value)) value = points[sustain].value;
    } else if (isPan ? (type & 1) == 0 && loopOn : loopOn) {
        const int32_t xs = points[loopStart].tick, xe = points[loopEnd].tick;
        if (tick > xs) {
            // A loop of no length holds at its start point.
            if (xe <= xs) return clampInt(points[loopStart].value, 0, 64) / (isPan ? 64.0f : 1.0f);
            // Folds the tick into the loop: from 10 to 30, tick 45 becomes 25. The empty loop was
            // handled above, so the divisor is positive.
            tick = xs + (tick - xs) % (xe - xs);
        }
        if (!segmentValue(points, count - 1, tick, value)) value = missing;
    } else if (!isPan || (type & 1)) {
        if (!segmentValue(points, count - 1, tick, value)) value = missing;
    }
    if (value < 0.0f) value = 0.0f;
    if (value > 64.0f) value = 64.0f;
    // The two results have different scales: pan 0 to 1, ready for sndXmPanCurve, and volume 0 to
    // 64, which playXmChannel divides out.
    return isPan ? value / 64.0f : value;
}

int32_t sndS3mCommand(int32_t number) {
    // The number is the place of the command's letter in the alphabet. Letters without a case, and
    // 0 for an empty cell, take the default.
    switch (number) {
        case 1: return SPEED;            // A
        case 2: return POSITION_JUMP;    // B
        case 3: return PATTERN_BREAK;    // C
        case 4: return VOLUME_SLIDE;     // D
        case 5: return PORTA_DOWN;       // E
        case 6: return PORTA_UP;         // F
        case 7: return TONE_PORTA;       // G
        case 8: return VIBRATO;          // H
        case 10: return ARPEGGIO;        // J
        case 11: return VIBRATO_SLIDE;   // K
        case 12: return TONE_PORTA_SLIDE;  // L
        case 15: return SAMPLE_OFFSET;   // O
        case 19: return TRACKER_S3M_SPECIAL;  // S
        case 20: return TRACKER_S3M_TEMPO;    // T
        case 22: return GLOBAL_VOLUME;   // V
        case 23: return GLOBAL_SLIDE;    // W
        default: return TRACKER_NO_COMMAND;
    }
}

void sndModTick(TrackerModule* module) { playTick(module, Format::Mod); }
void sndS3mTick(TrackerModule* module) { playTick(module, Format::S3m); }
void sndXmTick(TrackerModule* module) { playTick(module, Format::Xm); }

void sndResetChannels(TrackerModule* module) {
    MusicPlayer& mp = musicPlayer;
    static const float defaultPans[4] = {0.5f, 0.35f, 0.65f, 0.5f};
    for (int32_t c = 0; c < 32; ++c) {
        TrackerChannel& ch = mp.channels[c];
        // S3M brings its own pans; otherwise four values repeat over the channels. XM replaces
        // them as its channels render.
        mp.channelPans[c] = module && module->isS3m ? module->channelPan[c] : defaultPans[c % 4];
        ch.cutTick = ch.delayTick = -1;
        ch.instrument = 0;
        ch.position = 0.0f;
        ch.period = 0;
        ch.finePortaDown = ch.finePortaUp = ch.extraFinePortaDown = ch.extraFinePortaUp = 0;
    }
    // A null module is allowed: the channels are still reset, and just the module's own settings
    // are skipped.
    if (!module) return;
    module->globalVolume = 64;
    mp.channelCount = clampInt(module->channelCount, 0, TRACKER_MAX_CHANNELS);
}

void sndSetTempo(int32_t tempo) {
    // A rate of 0 must not be stored, since the next line would divide by it.
    if (tempo <= 0) return;
    MusicPlayer& mp = musicPlayer;
    // The rate is two fifths of the tempo: 125 gives 50 ticks per second and 882 frames per tick
    // at 44100 Hz.
    mp.tickRate = float(tempo) * 2.0f * 0.2f;
    mp.samplesPerTick = int32_t(44100.0f / mp.tickRate);
}

void sndStartModule(TrackerModule* module) {
    MusicPlayer& mp = musicPlayer;
    sndResetChannels(module);
    // The defaults go in first. They serve MOD, and they also stay in force when an XM or S3M
    // tempo of 0 is ignored by sndSetTempo.
    mp.tickRate = 50.0f;
    mp.samplesPerTick = 882;
    mp.speed = 6;
    if (module && (module->isXm || module->isS3m)) {
        mp.speed = module->initialSpeed;
        sndSetTempo(module->initialTempo);
    }
    mp.orderPosition = mp.row = mp.tick = 0;
    // fill and renderStop are not touched, so starting a module does not move the place where the
    // next tick is written.
    mp.patternDelay = mp.loopCount = mp.loopRow = 0;
    mp.songEnded = 0;
}

bool sndAllocChannelBuffers() {
    MusicPlayer& mp = musicPlayer;
    for (int32_t c = 0; c < 32; ++c) {
        // Buffers that exist are kept, so a second call allocates just what is missing.
        if (mp.channelBuffers[c]) continue;
        mp.channelBuffers[c] = static_cast<int16_t*>(std::calloc(1, size_t(TRACKER_CHANNEL_BUFFER_BYTES)));
        if (!mp.channelBuffers[c]) {
            // Frees every buffer, also those from before this call, so a failure leaves none at
            // all.
            sndFreeChannelBuffers();
            return false;
        }
    }
    return true;
}

void sndFreeChannelBuffers() {
    for (int16_t*& buffer : musicPlayer.channelBuffers) {
        std::free(buffer);
        // Cleared so that a second call is harmless and framesOf sees no buffer; ticks then still
        // advance rows but write nothing.
        buffer = nullptr;
    }
}
