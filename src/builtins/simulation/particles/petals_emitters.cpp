/*
 * Fills particle records for the whole family of emit calls. Each call goes through claim, which
 * hands out the next free record or picks a live one to overwrite, and then through common, which
 * writes the fields shared by all kinds. Four helpers (ballistic, lapse, still, whiteStill) add
 * the settings of a group of kinds, and the public functions mostly just choose kind, policy and
 * size. The shared state is the system's particle array and its count, changed here without
 * locking. A null from claim means the particle is dropped silently.
 */
#include "builtins/simulation/particles/petals_emitters.h"

#include "builtins/simulation/particles/petals_system.h"
#include "foundation/maths/crt_random.h"
#include "foundation/maths/table_random.h"
#include "scene/textures/texture_slot.h"

#include <cmath>

namespace {

// Upper limit for the recycling search: a record whose life is 10000 or more is never chosen by
// it.
constexpr float LIFE_BOUND = 10000.0f;
// Two rates count as similar when they differ by less than this, so a rate of 1.5 matches records
// between about 1.4 and 1.6.
constexpr float SIMILAR_RATE = 0.1f;

// What to do once count has reached capacity; with room left the policy plays no part.
enum class WhenFull { SmallestLife, SimilarRate, RandomRecord, Nothing };

// The record to fill: the next free one, else the one the policy picks; null for none.
PetalsParticle* claim(PetalsSystem* system, WhenFull policy, float rate = 0.0f) {
    // Appending is the only path that raises count. The returned record still holds whatever was
    // in that memory, so the caller must set every field its kind relies on.
    if (system->count < system->capacity) return &system->particles[system->count++];
    const int32_t count = system->count;
    // Reached with a count of 0 when the capacity is 0; leaving here also keeps the random policy
    // from dividing by zero.
    if (count <= 0) return nullptr;
    switch (policy) {
    case WhenFull::SmallestLife:
    case WhenFull::SimilarRate: {
        float best = LIFE_BOUND;
        int32_t chosen = -1;
        for (int32_t i = 0; i < count; ++i) {
            const PetalsParticle& p = system->particles[i];
            // Only the rate is compared, not the kind. The negated test also skips a record whose
            // rate is not a number.
            if (policy == WhenFull::SimilarRate && !(std::fabs(p.rate - rate) < SIMILAR_RATE)) continue;
            // The strict comparison lets the lowest index win a tie. A burst of equal-lived
            // particles into a full system whose other lives are no shorter therefore reuses the
            // same record again and again.
            if (p.life < best) {
                best = p.life;
                chosen = i;
            }
        }
        // Null when no record qualified: each life was at the bound or above, or no rate was
        // similar.
        return chosen >= 0 ? &system->particles[chosen] : nullptr;
    }
    case WhenFull::RandomRecord:
        // The random sequence advances only when the system is full, so the number of draws per
        // emission depends on how full it is.
        return &system->particles[crtRand() % count];
    case WhenFull::Nothing:
        return nullptr;
    }
    return nullptr;
}

// The fields every emitter sets.
void common(const PetalsSystem* system, PetalsParticle& p, int32_t kind, const Vec3& position, const Vec3& colour,
            int32_t texture) {
    p.kind = kind;
    p.position = position;
    p.colour = colour;
    p.alpha = system->particleAlpha;
    p.alphaStep = system->particleAlphaStep;
    p.texture = texture;
    // Both history positions start at the new place, so a recycled record keeps no trace of where
    // its former particle was.
    p.previousPosition = p.olderPosition = position;
    // Both flags are 0 for kinds 4 and 5 and 1 for the others.
    p.uForward = p.vForward = kind == 4 || kind == 5 ? 0 : 1;
}

// The colour a fire particle ends with: green and blue drop faster than red, so white (1, 1, 1)
// becomes (0.4, 0.1, 0.05).
Vec3 fireEnd(const Vec3& c) { return {0.4f * c.x, 0.1f * c.y, 0.05f * c.z}; }

// Kinds 0, 9 and 11: ballistic, sized by the system's radius.
void ballistic(PetalsSystem* system, int32_t kind, const Vec3& position, const Vec3& velocity, const Vec3& colour,
               float jitter, int32_t texture) {
    PetalsParticle* p = claim(system, WhenFull::SmallestLife);
    if (p == nullptr) return;
    common(system, *p, kind, position, colour, texture);
    p->life = 200.0f;
    p->baseSize = system->radius;
    // The starting size is 0.4 of baseSize, a ratio the other emitters keep too: 4.0 with 1.6, and
    // 1.7 with 0.68.
    p->size = system->radius * 0.4f;
    p->velocity = velocity;
    p->startColour = colour;
    p->endColour = fireEnd(colour);
    p->jitter = jitter;
}

// Kinds 6, 7 and 8: life and fade scaled by dt.
void lapse(PetalsSystem* system, int32_t kind, const Vec3& position, const Vec3& colour, float dt, int32_t texture) {
    // When full, only a record of similar rate is replaced, so particles emitted with clearly
    // different dt do not push each other out. If there is none, nothing is emitted.
    PetalsParticle* p = claim(system, WhenFull::SimilarRate, dt);
    if (p == nullptr) return;
    common(system, *p, kind, position, colour, texture);
    // A dt of 1.5 gives a life of 300, against the 200 of the unscaled kinds.
    p->life = 200.0f * dt;
    p->baseSize = system->radius;
    p->size = system->radius * 0.4f;
    p->velocity = {0.0f, 0.0f, 0.0f};
    p->startColour = colour;
    p->endColour = fireEnd(colour);
    // Stored for later claims as well: this is the value the similar-rate search compares.
    p->rate = dt;
    // Kind 6 leaves origin untouched, so a reused record may still hold an old one there.
    if (kind != 6) p->origin = system->localOrigin;
    p->jitter = 0.0f;
}

// Kinds of one colour that keep still: 3, 12 (smallest life) and the pulses 10, 13, 15 (random record).
PetalsParticle* still(PetalsSystem* system, int32_t kind, WhenFull policy, const Vec3& position, const Vec3& colour,
                      float size, int32_t texture) {
    PetalsParticle* p = claim(system, policy);
    if (p == nullptr) return nullptr;
    common(system, *p, kind, position, colour, texture);
    p->life = 200.0f;
    p->baseSize = size;
    p->size = size * 0.4f;
    p->velocity = {0.0f, 0.0f, 0.0f};
    // Equal start and end colours mean there is no colour range to fade across, unlike the fire
    // kinds.
    p->startColour = p->endColour = colour;
    p->jitter = 0.0f;
    // The record is returned so that callers can add their own fields; they must check for null
    // first.
    return p;
}

// Kinds 4 and 5: the given colour goes to the current colour only, while the start and end colours
// are white. Life is not written. A full system refuses the particle instead of replacing one.
void whiteStill(PetalsSystem* system, int32_t kind, const Vec3& position, const Vec3& colour, float baseSize, float size,
                int32_t texture) {
    PetalsParticle* p = claim(system, WhenFull::Nothing);
    if (p == nullptr) return;
    common(system, *p, kind, position, colour, texture);
    p->baseSize = baseSize;
    p->size = size;
    p->velocity = {0.0f, 0.0f, 0.0f};
    p->startColour = p->endColour = {1.0f, 1.0f, 1.0f};
    p->jitter = 0.0f;
}

}  // namespace

void petalsEmitParticule(PetalsSystem* system, const Vec3& position, const Vec3& velocity, const Vec3& colour, int32_t texture) {
    ballistic(system, 0, position, velocity, colour, 0.0f, texture);
}

void petalsEmitParticuleBlend(PetalsSystem* system, const Vec3& position, const Vec3& velocity, const Vec3& colour,
                              int32_t texture) {
    ballistic(system, 9, position, velocity, colour, 0.0f, texture);
}

void petalsEmitParticuleRandom(PetalsSystem* system, const Vec3& position, const Vec3& velocity, const Vec3& colour,
                               float jitter, int32_t texture) {
    ballistic(system, 11, position, velocity, colour, jitter, texture);
}

void petalsEmitFire(PetalsSystem* system, const Vec3& position, const Vec3& colour, int32_t texture) {
    PetalsParticle* p = claim(system, WhenFull::SmallestLife);
    if (p == nullptr) return;
    common(system, *p, 1, position, colour, texture);
    p->life = 200.0f;
    p->baseSize = 4.0f;
    p->size = 1.6f;
    p->velocity = {0.0f, 0.0f, 0.0f};
    p->startColour = colour;
    p->endColour = fireEnd(colour);
    p->jitter = 0.0f;
}

void petalsEmitFireLapse(PetalsSystem* system, const Vec3& position, const Vec3& colour, float dt, int32_t texture) {
    lapse(system, 6, position, colour, dt, texture);
}

void petalsEmitFireChaos(PetalsSystem* system, const Vec3& position, const Vec3& colour, float dt, int32_t texture) {
    lapse(system, 7, position, colour, dt, texture);
}

void petalsEmitFireBlend(PetalsSystem* system, const Vec3& position, const Vec3& colour, float dt, int32_t texture) {
    lapse(system, 8, position, colour, dt, texture);
}

void petalsEmitFixed(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture) {
    still(system, 3, WhenFull::SmallestLife, position, colour, size, texture);
}

void petalsEmitFixedBlend(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture) {
    still(system, 12, WhenFull::SmallestLife, position, colour, size, texture);
}

void petalsEmitGroove(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture) {
    // The phase restarts at 0, since a recycled record would otherwise go on from its former
    // particle's phase.
    if (PetalsParticle* p = still(system, 10, WhenFull::RandomRecord, position, colour, size, texture)) p->phase = 0.0f;
}

void petalsEmitGrooveLapse(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture) {
    if (PetalsParticle* p = still(system, 15, WhenFull::RandomRecord, position, colour, size, texture)) p->phase = 0.0f;
}

void petalsEmitGrooveRand(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture) {
    PetalsParticle* p = still(system, 13, WhenFull::RandomRecord, position, colour, size, texture);
    if (p == nullptr) return;
    // Replaces the life of 200 set by still with a whole number from 0 to 199, so particles
    // emitted together do not share one age.
    p->life = float(crtRand() % 200);  // drawn after the record's index
    p->aux = {0.0f, 0.0f, 0.0f};
    p->phase = 0.0f;
}

void petalsEmitGrooveGravity(PetalsSystem* system, const Vec3& position, const Vec3& velocity, const Vec3& colour,
                             float size, int32_t pulseMode, int32_t texture) {
    PetalsParticle* p = still(system, 14, WhenFull::RandomRecord, position, colour, size, texture);
    if (p == nullptr) return;
    p->life = float(crtRand() % 200);
    // The starting velocity is kept twice, with its length in speed, so the original stays
    // available if velocity changes later.
    p->velocity = p->initialVelocity = velocity;
    p->speed = vec3Length(velocity);
    p->aux = {0.0f, 0.0f, 0.0f};
    p->pulseMode = pulseMode;
    p->phase = 0.0f;
}

void petalsEmitCloud(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture) {
    whiteStill(system, 5, position, colour, size, size * 0.4f, texture);
}

void petalsEmitImpostor(PetalsSystem* system, const Vec3& position, const Vec3& colour, int32_t texture) {
    whiteStill(system, 4, position, colour, 1.7f, 0.68f, texture);
}

void petalsEmitFromTexture(PetalsSystem* system, const TextureSlot& slot, float r, float r2, float density, float high,
                           int32_t texture, bool groove) {
    const int32_t w = slot.width;
    const int32_t h = slot.height;
    // Checked before any access, as the loops below index pixels directly from width and height.
    if (slot.pixels == nullptr || w <= 0 || h <= 0) return;
    // The sum runs on across pixels and rows, so faint pixels still contribute. With alpha 255 and
    // density 0.01 the first pixel adds 2.55 and emits 2; the 0.55 left makes 3.10 at the next,
    // which emits 3.
    float accumulated = 0.0f;
    for (int32_t i = 0; i < h; ++i) {
        for (int32_t j = 0; j < w; ++j) {
            // Four bytes per texel, rows stored one after another; the fourth byte is the alpha
            // that drives the count. The index is built in size_t so large images do not overflow
            // an int.
            const uint8_t* texel = slot.pixels + (size_t(i) * size_t(w) + size_t(j)) * 4;
            accumulated += float(texel[3]) * density;
            // Whole units of the sum; none while it is negative or beyond what an int holds.
            const int32_t n = accumulated >= 1.0f && accumulated < 2147483520.0f ? int32_t(accumulated) : 0;
            const Vec3 colour{float(texel[0]) / 255.0f, float(texel[1]) / 255.0f, float(texel[2]) / 255.0f};
            for (int32_t k = 0; k < n; ++k) {
                // Three draws per particle in a fixed order (x, y, z); changing it changes the
                // layout a given random sequence produces.
                const float t1 = float(tableRandom());
                const float t2 = float(tableRandom());
                const float t3 = float(tableRandom());
                // The grid is centred on the world origin, not on the system: with w = 4 the
                // column offsets are -2, -1, 0 and 1 times r. The vertical range grows with n, so
                // a pixel that emits more particles also spreads them higher; t2 = 0 gives -high *
                // n * r2.
                const Vec3 at{r * t1 / 16384.0f - r + float(j - w / 2) * r,
                              (t2 / 32768.0f - 0.5f) * (high * 2.0f * float(n) * r2),
                              r * t3 / 16384.0f - r + float(i - h / 2) * r};
                // The choice also decides what happens when the system is full: Groove replaces a
                // random record, Fixed the one with the least life left.
                if (groove)
                    petalsEmitGroove(system, at, colour, r2, texture);
                else
                    petalsEmitFixed(system, at, colour, r2, texture);
            }
            // Only the whole units are taken off; the fraction carries over to the next pixel.
            accumulated -= float(n);
        }
    }
}
