/*
 * Stores lightning bolts in banks and draws each as a jagged ribbon facing the camera. Callers
 * edit the current bank by index; lightningDraw works on the bank it is given, gets each bolt's
 * path from lightningSubdivide, which halves the line and shifts the midpoints, and writes a
 * vertex pair per path point into one shared mesh and buffer. The bolts also share lightningPoints
 * and the random cursor, so they are handled one after another. Each bolt saves the cursor after
 * its turn, which lets its shape change from one draw to the next.
 */
#include "render/features/lightning.h"

#include "device/buffers/effect_storage.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "player/startup/startup_meshes.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/main_scene_tables.h"

LightningBank lightningBanks[LIGHTNING_BANKS];
int32_t lightningBankIndex = 0;
int32_t lightningRandomCursor = 0;
Vec3 lightningPoints[LIGHTNING_POINTS];

namespace {

// Twelve path points with two vertices each make 24 vertices per ribbon; LIGHTNING_POINTS must not
// be smaller than this.
constexpr int32_t RIBBON_PAIRS = 12;
// A bolt 70 units long has a half width of 1 and so is 2 wide.
constexpr float HALF_WIDTH_FACTOR = 1.0f / 70.0f;
constexpr float JITTER_FACTOR = 0.0025f;

LightningBolt* liveBolt(int32_t n) {
    LightningBank& bank = lightningCurrentBank();
    return n >= 0 && n < bank.count ? &bank.bolts[n] : nullptr;
}

void fillBolt(LightningBolt& bolt, const Vec3& a, const Vec3& b, int32_t texture) {
    bolt.a = a;
    bolt.b = b;
    bolt.alpha = 1.0f;
    bolt.randomCursor = lightningRandomCursor;
    bolt.reserved = 0;
    bolt.texture = texture;
    bolt.textureStore = drawDevice().currentStore;
}

int32_t takeRandom() {
    const int32_t value = lightningRandomTable[lightningRandomCursor];
    lightningRandomCursor = (lightningRandomCursor + 1) % LIGHTNING_RANDOM_COUNT;
    return value;
}

}  // namespace

LightningBank& lightningCurrentBank() { return lightningBanks[lightningBankIndex]; }

int32_t lightningNew(const Vec3& a, const Vec3& b, int32_t texture) {
    LightningBank& bank = lightningCurrentBank();
    if (bank.count >= LIGHTNING_BANK_BOLTS) return -1;
    fillBolt(bank.bolts[bank.count], a, b, texture);
    return bank.count++;
}

int32_t lightningSet(int32_t n, const Vec3& a, const Vec3& b, int32_t texture) {
    // Bounded by capacity rather than the live count, which stays unchanged, so an entry past the
    // count is written but not drawn.
    if (n >= 0 && n < LIGHTNING_BANK_BOLTS) fillBolt(lightningCurrentBank().bolts[n], a, b, texture);
    return 0;
}

void lightningSetAlpha(int32_t n, float alpha) {
    if (LightningBolt* bolt = liveBolt(n)) bolt->alpha = alpha;
}

void lightningDelete(int32_t n) {
    LightningBank& bank = lightningCurrentBank();
    if (!liveBolt(n)) return;
    // The last bolt moves into the gap: with five bolts, deleting 1 puts bolt 4 at index 1 and
    // leaves four. A caller that kept the last bolt's index must update it.
    bank.bolts[n] = bank.bolts[bank.count - 1];
    --bank.count;
}

Vec3 lightningGetA(int32_t n) {
    const LightningBolt* bolt = liveBolt(n);
    return bolt ? bolt->a : Vec3{0, 0, 0};
}
Vec3 lightningGetB(int32_t n) {
    const LightningBolt* bolt = liveBolt(n);
    return bolt ? bolt->b : Vec3{0, 0, 0};
}
float lightningGetAlpha(int32_t n) {
    const LightningBolt* bolt = liveBolt(n);
    return bolt ? bolt->alpha : 0.0f;
}
int32_t lightningCount() { return lightningCurrentBank().count; }

bool lightningSwitchBank(int32_t n) {
    if (n < 0 || n >= LIGHTNING_BANKS) return false;
    lightningBankIndex = n;
    return true;
}

void lightningClearCurrent() {
    LightningBank& bank = lightningCurrentBank();
    bank.count = 0;
    // Covers the whole bank, not just the live bolts, so no entry keeps a pointer to a store.
    for (LightningBolt& bolt : bank.bolts) bolt.textureStore = nullptr;
}

void lightningResetAll() {
    for (int32_t n = 0; n < LIGHTNING_BANKS; ++n) {
        lightningBankIndex = n;
        lightningClearCurrent();
    }
    lightningBankIndex = 0;
}

void lightningSubdivide(int32_t i, int32_t j, const Vec3& p, const Vec3& q) {
    if (i == j) return;
    // Taken before the end test, so the smallest segments use two values as well: indices 0 to 11
    // take 21 calls and 42 values.
    const int32_t r1 = takeRandom();
    const int32_t r2 = takeRandom();
    const Vec3 pq = vecSub(q, p);
    const float length = vec3Length(pq);
    // A bolt of length 0 has no direction: its points all lie on p and nothing shows.
    const Vec3 d = length > 0.0f ? vecScale(pq, 1.0f / length) : Vec3{1, 0, 0};
    Vec3 u, v;
    vec3OrthoAxisFromDir(u, d, 0);
    vec3OrthoAxisFromDir(v, d, 1);
    // Table values from 0 up give -50 to 49, a shift of -12.5 % to 12.25 % of the length along
    // each axis. With length 8 and a remainder of 90 it is 40 x 8 x 0.0025 = 0.8.
    const float s1 = float(r1 % 100 - 50) * length * JITTER_FACTOR;
    const float s2 = float(r2 % 100 - 50) * length * JITTER_FACTOR;
    const Vec3 m = vecAdd(vecAdd(vecScale(vecAdd(p, q), 0.5f), vecScale(u, s1)), vecScale(v, s2));
    if (i >= 0 && i < LIGHTNING_POINTS) lightningPoints[i] = p;
    if (j >= 0 && j < LIGHTNING_POINTS) lightningPoints[j] = q;
    if (j - i < 2) return;
    // For 0 and 11, h is 5; both halves store the same m there, so the path stays joined.
    const int32_t h = (i + j) / 2;
    lightningSubdivide(i, h, p, m);
    lightningSubdivide(h, j, m, q);
}

void lightningDraw(LightningBank& bank) {
    RenderDevice& d = drawDevice();
    renderState(d, 1, 1);
    renderState(d, 1, 17);
    renderState(d, 6, 18);
    devSetWorldIdentity(d);
    const Vec3 back = vecSub(viewCamera.eye, viewCamera.target);
    setOrientUpVector(back.x, back.y, back.z);
    Vec3 c = back;
    vec3Normalize(c);
    EffectBuffer* effect = &d.effectTable.buffers[ROW_DIFFUSE];
    MeshObject& ribbon = lightningRibbonMesh;
    EffectBuffer& buffer = lightningRibbonBuffer;
    const int32_t count = bank.count < LIGHTNING_BANK_BOLTS ? bank.count : LIGHTNING_BANK_BOLTS;
    for (int32_t k = 0; k < count; ++k) {
        LightningBolt& bolt = bank.bolts[k];
        if (bolt.textureStore) devUseTextureStore(d, bolt.textureStore);
        // Goes back to the bolt's own place in the table, so its path does not depend on the bolts
        // drawn before it.
        lightningRandomCursor = bolt.randomCursor;
        lightningSubdivide(0, LIGHTNING_POINTS - 1, bolt.a, bolt.b);
        const float w = vec3Length(vecSub(bolt.b, bolt.a)) * HALF_WIDTH_FACTOR;
        Vec3 s;
        // One axis across the view direction serves every bolt, and each path point is widened
        // along it by w to both sides.
        vec3OrthoAxisFromDir(s, c, 1);
        if (ribbon.vertices && ribbon.vertexCount >= 2 * RIBBON_PAIRS) {
            for (int32_t p = 0; p < RIBBON_PAIRS; ++p) {
                ribbon.vertices[2 * p].position = vecSub(lightningPoints[p], vecScale(s, w));
                ribbon.vertices[2 * p + 1].position = vecAdd(lightningPoints[p], vecScale(s, w));
            }
        }
        // Saved even when the ribbon is not uploaded below, so the next draw still continues from
        // here.
        bolt.randomCursor = lightningRandomCursor;
        // The mesh and the device buffer are separate, so each must have room for the 24 vertices.
        if (ribbon.vertices && buffer.vertexCount >= 2 * RIBBON_PAIRS && ribbon.vertexCount >= 2 * RIBBON_PAIRS) {
            devBufferMap(buffer);
            for (int32_t v = 0; v < 2 * RIBBON_PAIRS; ++v) {
                const MeshVertex& mv = ribbon.vertices[v];
                devBufferSetPosition(buffer, v, mv.position.x, mv.position.y, mv.position.z);
                devBufferSetUv(buffer, v, mv.uv.x, mv.uv.y);
                devBufferSetColourA(buffer, v, 1.0f, 1.0f, 1.0f, bolt.alpha);
            }
            devBufferUnmap(buffer);
            devBufferSetTexture(*effect, "Tex", bolt.texture);
            devBufferSetViewProj(*effect, "VIEWPROJ");
            devBufferSetWorld(*effect, "WORLD");
            devSetDrawEffect(d, effect);
            devSetGeometry(d, &buffer);
            devDrawBuffer(d);
            devSetDrawEffect(d, nullptr);
        }
        if (bolt.textureStore) devUseTextureStore(d, d.mainStore);
    }
    renderState(d, 6, 0);
    renderState(d, 1, 1);
    setOrientUpVector(0.0f, -1.0f, 0.0f);
}
