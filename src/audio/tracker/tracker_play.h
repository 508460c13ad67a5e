#pragma once

// Tracker playback one tick at a time: rows, effects, XM instruments, and the rendering of every
// channel into `musicPlayer.channelBuffers`. Module data is outside input: every index it holds is
// checked before it is used.

#include "audio/tracker/tracker_module.h"

#include <cstdint>

// Command numbers the player uses for the S3M letters that have no MOD twin.
inline constexpr int32_t TRACKER_S3M_SPECIAL = 20;   // S
inline constexpr int32_t TRACKER_S3M_TEMPO = 33;     // T
inline constexpr int32_t TRACKER_NO_COMMAND = 666;

// One tick of a module of that format: the row at tick 0, the effects, `samplesPerTick` frames of
// every channel buffer from `fill` on, then tick, row and order advance and `fill` grows.
void sndModTick(TrackerModule* module);
void sndS3mTick(TrackerModule* module);
void sndXmTick(TrackerModule* module);
// Channel pans, cut and delay ticks, instrument, position, period and the fine portamento steps
// (volumes and effect memories kept); the module's global volume 64; the player's channel count.
void sndResetChannels(TrackerModule* module);
// The S3M command letter number (1 = A) as the player's MOD-style number; 666 = no effect.
int32_t sndS3mCommand(int32_t number);

// Starts a module from its first row: channels reset, speed 6 and tempo 125 or the header's for
// S3M and XM, order, row, tick, pattern delay and loop back to 0. `fill` is left as it is.
void sndStartModule(TrackerModule* module);
// Tempo in beats per minute: `tickRate` = t × 2 × 0.2 and `samplesPerTick` from it; a tempo of 0
// or less changes nothing.
void sndSetTempo(int32_t tempo);
// The 32 channel buffers of the player, zeroed; false (and none kept) when memory runs out.
bool sndAllocChannelBuffers();
void sndFreeChannelBuffers();

// The sine of the vibrato and tremolo at a position (used modulo 64).
int32_t sndTrackerSine(int32_t position);
// XM pan curve: p' from p (0..1).
float sndXmPanCurve(float p);
// Value of an XM envelope at a tick, as the volume (`isPan` false) or the panning envelope reads it.
float sndXmEnvelopeValue(const TrackerInstrument& instrument, bool isPan, int32_t tick);
