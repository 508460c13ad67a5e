#pragma once

// Lightning bolts: 16 banks of up to 512 bolts, each drawn every frame as a camera-facing ribbon along
// a jagged line between its two end points. The jag comes from the start-up random table, each bolt
// keeping its own read position, so a bolt flickers from frame to frame yet repeats from run to run.

#include "foundation/maths/vec.h"

#include <cstdint>

struct TextureStore;

inline constexpr int32_t LIGHTNING_BANKS = 16;
inline constexpr int32_t LIGHTNING_BANK_BOLTS = 512;
inline constexpr int32_t LIGHTNING_POINTS = 14;

struct LightningBolt {
    Vec3 a;
    Vec3 b;
    float alpha;
    int32_t randomCursor;       // this bolt's read position in lightningRandomTable
    int32_t reserved;           // always 0
    int32_t texture;
    TextureStore* textureStore;  // current when the bolt was made; null: the default store
};

struct LightningBank {
    LightningBolt bolts[LIGHTNING_BANK_BOLTS];
    int32_t count;  // bolts 0..count-1 are live, without holes
};

extern LightningBank lightningBanks[LIGHTNING_BANKS];
extern int32_t lightningBankIndex;     // the bank every operation acts on
extern int32_t lightningRandomCursor;  // the next table value the subdivision takes
extern Vec3 lightningPoints[LIGHTNING_POINTS];

// The current bank.
LightningBank& lightningCurrentBank();

// Appends a bolt to the current bank: its index, or -1 (nothing stored) when the bank is full.
int32_t lightningNew(const Vec3& a, const Vec3& b, int32_t texture);
// Overwrites record n (0..511) as lightningNew fills a new one; 0. A record past the live bolts is
// written and stays undrawn; a number outside 0..511 changes nothing (and still answers 0).
int32_t lightningSet(int32_t n, const Vec3& a, const Vec3& b, int32_t texture);
void lightningSetAlpha(int32_t n, float alpha);
// The last live bolt copied over bolt n and the count decreased; nothing for a number outside the
// live bolts (so nothing on an empty bank).
void lightningDelete(int32_t n);
// Bolt n's end points and alpha; zero outside the live bolts.
Vec3 lightningGetA(int32_t n);
Vec3 lightningGetB(int32_t n);
float lightningGetAlpha(int32_t n);
int32_t lightningCount();
// The current bank becomes bank n; false (nothing changes) outside 0..15.
bool lightningSwitchBank(int32_t n);

// The current bank emptied, every bolt's store forgotten (thunderReset, and a secondary scene's
// preparation after its load).
void lightningClearCurrent();
// Every bank emptied and bank 0 current (run start).
void lightningResetAll();

// The recursive step of the jagged line: points i and j become p and q, the points between them are
// filled around the jittered midpoint. Every call takes two table values.
void lightningSubdivide(int32_t i, int32_t j, const Vec3& p, const Vec3& q);

// Every live bolt of the bank as an additive ribbon on the device's textured effect.
void lightningDraw(LightningBank& bank);
