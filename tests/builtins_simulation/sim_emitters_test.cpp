/*
 * Checks how particles enter a fixed-capacity particle system: which record a full system gives
 * up, what each kind of emission writes, how texture pixels turn into particles, and how script
 * calls reach the same emitters. Tests build a system in a numbered slot, emit into it and read
 * the records directly. A system with room appends, so the order of emission fixes the indices
 * that the checks read. Once it is full, the emitters differ: some compare lives, some also
 * compare rates, and one picks at random, which makes the seed matter.
 */
#include "sim_particles_fixture.h"

#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"
#include "foundation/maths/table_random.h"

#include <cstdlib>
#include <vector>

namespace {

class SimEmitters : public ParticleTest {
protected:
    // A full system of `lives.size()` Fire particles at x = their index, with the given lives.
    PetalsSystem* fullOfFire(const std::vector<float>& lives) {
        // The capacity equals the number of lives, so the next emission has to replace a record or
        // do nothing.
        PetalsSystem* s = system(0, int32_t(lives.size()));
        for (size_t i = 0; i < lives.size(); ++i) {
            petalsEmitFire(s, Vec3{float(i), 0, 0}, Vec3{1, 1, 1}, 0);
            // Emission appends while there is room, so record i is the one just written; its
            // starting life is overwritten to stage the contest for replacement.
            s->particles[i].life = lives[i];
        }
        return s;
    }
};

// A texture slot of w x h pixels, all of one RGBA value.
struct Texture {
    // The slot borrows this vector's storage: a Texture must outlive each use of its slot, and a
    // copy's slot would still point at the first one's pixels.
    std::vector<uint8_t> pixels;
    TextureSlot slot{};
    Texture(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) : pixels(size_t(w * h * 4)) {
        for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = r, pixels[i + 1] = g, pixels[i + 2] = b, pixels[i + 3] = a;
        slot.inUse = 1;
        slot.pixels = pixels.data();
        slot.width = w;
        slot.height = h;
    }
};

}  // namespace

TEST_F(SimEmitters, SmallestLifeIsReplacedAndTheLowerIndexWinsTies) {
    PetalsSystem* s = fullOfFire({50, 20, 20, 80});
    petalsEmitFire(s, Vec3{9, 9, 9}, Vec3{1, 1, 1}, 0);
    EXPECT_EQ(s->count, 4);
    EXPECT_EQ(s->particles[1].position.x, 9.0f);
    EXPECT_EQ(s->particles[2].position.x, 2.0f);
    // 200 is the life of a fresh fire particle, so the whole record was restarted, not just moved.
    EXPECT_EQ(s->particles[1].life, 200.0f);
}

TEST_F(SimEmitters, LivesOfTenThousandOrMoreTakeNothing) {
    // 10000 itself is included because the limit is exclusive: a record must have less life than
    // that to be replaced.
    PetalsSystem* s = fullOfFire({10000, 20000});
    // The unary plus turns each captureless lambda into a plain function pointer; without it the
    // three have different types and the list cannot be deduced.
    for (auto emit : {+[](PetalsSystem* p) { petalsEmitFire(p, Vec3{9, 9, 9}, Vec3{1, 1, 1}, 0); },
                      +[](PetalsSystem* p) { petalsEmitFixed(p, Vec3{9, 9, 9}, Vec3{1, 1, 1}, 1.0f, 0); },
                      +[](PetalsSystem* p) { petalsEmitParticule(p, Vec3{9, 9, 9}, Vec3{}, Vec3{1, 1, 1}, 0); }}) {
        emit(s);
        EXPECT_EQ(s->particles[0].position.x, 0.0f);
        EXPECT_EQ(s->particles[1].position.x, 1.0f);
    }
    // Nothing either into an empty system without room.
    PetalsSystem* none = system(1, 0);
    petalsEmitFire(none, Vec3{}, Vec3{1, 1, 1}, 0);
    petalsEmitGroove(none, Vec3{}, Vec3{1, 1, 1}, 1.0f, 0);
    EXPECT_EQ(none->count, 0);
}

TEST_F(SimEmitters, FireLapseReplacesOnlyAmongRatesStrictlyNearItsOwn) {
    PetalsSystem* s = system(0, 3);
    // Against the rate 1.5 used below, 1.4 and 1.6 are about 0.1 away and are refused, while 1.55
    // is 0.05 away and qualifies.
    for (float dt : {1.4f, 1.6f, 1.55f}) petalsEmitFireLapse(s, Vec3{dt, 0, 0}, Vec3{1, 1, 1}, dt, 0);
    s->particles[0].life = s->particles[1].life = 1.0f;  // least life, but not of a similar rate
    petalsEmitFireLapse(s, Vec3{9, 0, 0}, Vec3{1, 1, 1}, 1.5f, 0);
    EXPECT_EQ(s->particles[2].position.x, 9.0f);
    EXPECT_EQ(s->particles[2].rate, 1.5f);
    EXPECT_EQ(s->particles[0].position.x, 1.4f);
    // With no record of a similar rate nothing happens.
    PetalsSystem* other = system(1, 2);
    for (float dt : {1.0f, 2.0f}) petalsEmitFireLapse(other, Vec3{dt, 0, 0}, Vec3{1, 1, 1}, dt, 0);
    // Copied before the emission so that whole records can be compared. Both rates lie 0.5 from
    // 1.5, and only that protects them, since the system is full.
    const PetalsParticle first = other->particles[0], second = other->particles[1];
    petalsEmitFireBlend(other, Vec3{9, 0, 0}, Vec3{1, 1, 1}, 1.5f, 0);
    EXPECT_TRUE(sameRecord(other->particles[0], first));
    EXPECT_TRUE(sameRecord(other->particles[1], second));
}

TEST_F(SimEmitters, GrooveGravityRecyclesARandomRecordWithTheNewSpeed) {
    PetalsSystem* s = system(0, 3);
    for (int32_t i = 0; i < 3; ++i) petalsEmitGroove(s, Vec3{float(i), 0, 0}, Vec3{1, 1, 1}, 1.0f, 0);
    // Seeded after the filling, so that random numbers drawn there cannot shift the two draws
    // worked out below.
    crtSrand(1);
    petalsEmitGrooveGravity(s, Vec3{9, 0, 0}, Vec3{3, 4, 0}, Vec3{1, 1, 1}, 2.0f, 0, 0);
    // The index first (41 mod 3 = 2), then the life (18467 mod 200).
    const PetalsParticle& p = s->particles[2];
    EXPECT_EQ(p.position.x, 9.0f);
    EXPECT_EQ(p.kind, 14);
    // The speed is the length of the velocity given: (3, 4, 0) gives 5.
    EXPECT_FLOAT_EQ(p.speed, 5.0f);
    EXPECT_EQ(p.life, float(18467 % 200));
    EXPECT_EQ(p.initialVelocity.y, 4.0f);
}

TEST_F(SimEmitters, EachKindSetsItsRow) {
    PetalsSystem* s = system(0, 8);
    // Set before emitting, because the records take their radius, alpha and origin from the system
    // at that moment.
    s->radius = 10.0f;
    s->particleAlpha = 0.7f;
    s->localOrigin = {5, 6, 7};
    const Vec3 c{1, 0.5f, 0.2f};
    petalsEmitParticuleBlend(s, Vec3{1, 2, 3}, Vec3{4, 5, 6}, c, 11);
    petalsEmitFireChaos(s, Vec3{}, c, 2.0f, 0);
    petalsEmitCloud(s, Vec3{}, c, 3.0f, 0);
    const PetalsParticle& blend = s->particles[0];
    EXPECT_EQ(blend.kind, 9);
    EXPECT_EQ(blend.baseSize, 10.0f);
    // The starting size is 0.4 of the base size: 10 gives 4 here, and the cloud's 3 gives 1.2.
    EXPECT_FLOAT_EQ(blend.size, 4.0f);
    EXPECT_EQ(blend.alpha, 0.7f);
    EXPECT_EQ(blend.texture, 11);
    // The end colour is a tenth of the colour given, 0.5 to 0.05; the cloud below instead ends
    // with blue at 1.0 from 0.2.
    EXPECT_FLOAT_EQ(blend.endColour.y, 0.05f);
    EXPECT_EQ(blend.previousPosition.z, 3.0f);
    const PetalsParticle& chaos = s->particles[1];
    // Life grows with the rate: 200 x 2.0 = 400.
    EXPECT_EQ(chaos.life, 400.0f);
    EXPECT_EQ(chaos.rate, 2.0f);
    EXPECT_EQ(chaos.origin.y, 6.0f);
    const PetalsParticle& cloud = s->particles[2];
    EXPECT_EQ(cloud.kind, 5);
    EXPECT_EQ(cloud.vForward, 0);
    EXPECT_FLOAT_EQ(cloud.size, 1.2f);
    EXPECT_EQ(cloud.endColour.z, 1.0f);
}

TEST_F(SimEmitters, TexturePixelsAccumulateAlphaTimesDensity) {
    PetalsSystem* s = system(0, 100);
    Texture one(1, 1, 255, 128, 0, 255);
    petalsEmitFromTexture(s, one.slot, 1.0f, 1.0f, 0.01f, 1.0f, 4, false);
    ASSERT_EQ(s->count, 2);  // 2.55: two, 0.55 carried
    EXPECT_EQ(s->particles[0].kind, 3);
    EXPECT_FLOAT_EQ(s->particles[0].colour.y, 128.0f / 255.0f);
    EXPECT_EQ(s->particles[0].texture, 4);
    // Empties the system but keeps its capacity, so the next emission writes from record 0 again
    // and its kind can be read there.
    s->count = 0;
    Texture two(2, 1, 0, 0, 0, 255);
    // The last argument selects the kind: 10 when true, 3 when false.
    petalsEmitFromTexture(s, two.slot, 1.0f, 1.0f, 0.01f, 1.0f, 0, true);
    EXPECT_EQ(s->count, 5);  // 2, then 3.1 gives 3
    EXPECT_EQ(s->particles[0].kind, 10);
    // A slot without pixels gives nothing.
    s->count = 0;
    TextureSlot empty{};
    petalsEmitFromTexture(s, empty, 1.0f, 1.0f, 1.0f, 1.0f, 0, false);
    EXPECT_EQ(s->count, 0);
}

TEST_F(SimEmitters, AOnePixelTextureCentresItsParticlesAtTheOrigin) {
    // Alpha 255 at density 1.0 asks for 255 particles; room for 300 keeps replacement out of the
    // count.
    PetalsSystem* s = system(0, 300);
    Texture one(1, 1, 255, 255, 255, 255);
    const float r = 3.0f, r2 = 0.5f, high = 2.0f;
    petalsEmitFromTexture(s, one.slot, r, r2, 1.0f, high, 0, false);
    ASSERT_EQ(s->count, 255);
    float low = 1e9f, top = -1e9f;
    for (int32_t i = 0; i < s->count; ++i) {
        const Vec3& p = s->particles[i].position;
        EXPECT_GE(p.x, -r);
        // The upper bound is exclusive, as for an offset made from a fraction that reaches 0 but
        // never 1.
        EXPECT_LT(p.x, r);
        EXPECT_GE(p.z, -r);
        EXPECT_LT(p.z, r);
        // y spreads over (t / 32768 - 0.5) x high x 2 x n x R2 with n = 255.
        EXPECT_LE(std::abs(p.y), 0.5f * high * 2.0f * 255.0f * r2);
        low = std::min(low, p.x), top = std::max(top, p.x);
        EXPECT_EQ(s->particles[i].baseSize, r2);
    }
    // The bounds above would also hold if all particles sat at the centre; these two require a
    // spread past half the radius on both sides.
    EXPECT_LT(low, -r / 2);
    EXPECT_GT(top, r / 2);
}

TEST_F(SimEmitters, TheBuiltInsPassTheirArgumentsThrough) {
    system(0, 4);
    BuiltinArgs a;
    a.i(0, 0).f(1, 1).f(2, 2).f(3, 3).f(4, 0).f(5, 0).f(6, 0).f(7, 0.5f).f(8, 0.5f).f(9, 0.5f).f(10, 2.0f).f(11, 9).i(12, 6);
    EXPECT_EQ(call("int petalsAddParticuleRandom(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,"
                   "float b,float rand,float R,int nt)",
                   a),
              0);
    const PetalsParticle& p = petalsAt(0)->particles[0];
    EXPECT_EQ(p.kind, 11);
    EXPECT_EQ(p.jitter, 2.0f);
    EXPECT_EQ(p.texture, 6);
    EXPECT_EQ(p.baseSize, 4.0f);  // the system's radius, not R
    BuiltinArgs fire;
    fire.i(0, 0).f(1, 5).f(2, 6).f(3, 7).f(4, 1).f(5, 1).f(6, 1).f(7, 1.5f).i(8, 3);
    call("int petalsAddFireLapse(int cnt,float x,float y,float z,float r,float g,float b,float dt,int nt)", fire);
    // The rate reaches the emitter as dt: 200 x 1.5 = 300. The record is number 1 because the
    // random particle took 0.
    EXPECT_EQ(petalsAt(0)->particles[1].life, 300.0f);
    EXPECT_EQ(petalsAt(0)->particles[1].texture, 3);
    // An empty slot or one outside the bank does nothing.
    for (int32_t slot : {1, -1, 128}) {
        // Replaces only the system number; the other arguments stay as they were for the call that
        // worked.
        fire.i(0, slot);
        EXPECT_EQ(call("int petalsAddFireLapse(int cnt,float x,float y,float z,float r,float g,float b,float dt,int nt)", fire), 0);
    }
    // The built-ins return 0 whether or not they emit, so the unchanged count is what shows that
    // nothing was redirected into system 0.
    EXPECT_EQ(petalsAt(0)->count, 2);
    // A texture slot outside the scene's table or not in use.
    for (int32_t slot : {-1, 448, 447})
        EXPECT_EQ(call("int petalsAddParticulesFromTexture(int np,int basent,float R,float R2,float density,float high,int tex)",
                       BuiltinArgs().i(0, 0).i(1, slot).f(2, 1).f(3, 1).f(4, 1).f(5, 1).i(6, 0)),
                  0);
    EXPECT_EQ(petalsAt(0)->count, 2);
}
