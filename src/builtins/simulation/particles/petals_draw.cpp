/*
 * Draws particle systems through the render device, either as one baked geometry or as a quad per
 * particle. petalsRenderSystem is the centre: it waits for the steps, sets the system's world
 * matrix and picks the path by whether static geometry exists. The dynamic path projects each
 * point on the CPU and sends quads whose states depend on the kind of particle 0. petalsDrawSystem
 * and petalsRenderSlot both lead there, and petalsRenderPass tells which pass a slot belongs to.
 * World matrix and quad effect are device state shared with other drawing, so they are reset after
 * the quads are flushed.
 */
#include "builtins/simulation/particles/petals_draw.h"

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/simulation/particles/petals_system.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "device/device_matrices.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "host/runtime_code.h"
#include "mesh/tolerances.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float BAKED_SCALE = 0.625f;
constexpr float DEPTH_PULL = 0.25f;  // the depth of a quad is taken this much nearer the camera

// A point of the system's frame seen through the device: its view depth, its pixel position spread
// about the target centre by the render scale, and the depth value of the point pulled toward the
// camera.
struct Projected {
    // z is the view depth that quad sizes are divided by, while depth is the projected value
    // handed to the device. After project() returns false only z is fresh.
    float x, y, z, depth;
};

void transform(float p[4], const Mat4& m) {
    float out[4];
    // The result goes through a second array, so p is not overwritten while it is still being
    // read.
    devProjectPoint(out, p, m);
    for (int32_t c = 0; c < 4; ++c) p[c] = out[c];
}

// The view depth of p; the pixel and depth values only when near < z < far (else `inside` false).
bool project(const RenderDevice& d, const Vec3& p, float width, float height, float far, Projected& out) {
    float q[4] = {p.x, p.y, p.z, 1.0f};
    transform(q, d.world);
    transform(q, d.cameraView);
    out.z = q[2];
    // Written as a negation so that a NaN depth is rejected too. It also keeps the later division
    // by z away from points at or behind the near plane.
    if (!(out.z > d.nearPlane && out.z < far)) return false;
    // Only the copy is moved toward the camera. Moving q itself would also shift the pixel
    // position.
    float pulled[4] = {q[0], q[1], q[2] - DEPTH_PULL, 1.0f};
    transform(pulled, d.projection);
    out.depth = pulled[2];
    transform(q, d.projection);
    transform(q, d.screenMap);
    // Scales about the centre: with width 1920 and scale 0.5, pixel 1440 becomes (1440 - 960) *
    // 0.5 + 960 = 1200.
    out.x = (q[0] - width * 0.5f) * particleDrawScale + width * 0.5f;
    out.y = (q[1] - height * 0.5f) * particleDrawScale + height * 0.5f;
    return true;
}

// A cheap square test in x and z that ignores height and runs before any matrix work. A distance
// of exactly far already counts as beyond.
bool beyond(const Vec3& p, const Vec3& eye, float far) {
    return std::fabs(p.x - eye.x) >= far || std::fabs(p.z - eye.z) >= far;
}

// One dynamic particle's quad at its projected point; X not 0 sends the extended quad that the
// system's quad effect reads.
struct QuadDraw {
    RenderDevice& d;
    float S, A;
    int32_t X;
    float systemAlpha;

    void operator()(const PetalsParticle& p, const Vec3& at, const Projected& v) const {
        // Half the quad's height in pixels, shrinking with depth: size 2, S 1000 and z 10 give
        // 200, so the quad is 400 high.
        const float hs = p.size * S / v.z;
        const float hw = hs * A;
        const float extra[3] = {at.x, at.y, at.z};
        const Vec3& c = p.colour;
        // Kind 4 ends at the projected point instead of being centred on it: with hs and hw 200 it
        // is 200 wide and spans y - 400 to y. It ignores both alpha values.
        if (p.kind == 4) {
            const float x = v.x - hw * 0.5f, y = v.y - 2.0f * hs;
            if (X == 0)
                devQuadDepthRgb(d, v.depth, 1.0f, x, y, hw, 2.0f * hs, 0, 0, 1, 1, c.x, c.y, c.z);
            else
                devQuadExtended(d, extra, p.size, v.depth, 1.0f, x, y, hw, 2.0f * hs, 0, 0, 1, 1, c.x, c.y, c.z, 1.0f);
            return;
        }
        // The flags mirror the texture: uForward 1 runs u from 0 to 1, and 0 runs it from 1 to 0.
        // v works the same way.
        const float u1 = 1.0f - float(p.uForward), v1 = 1.0f - float(p.vForward);
        const float u2 = float(p.uForward), v2 = float(p.vForward);
        const float a = p.alpha * systemAlpha;
        if (X == 0)
            devQuadDepth(d, v.depth, 1.0f, v.x - hw, v.y - hs, 2.0f * hw, 2.0f * hs, u1, v1, u2, v2, c.x, c.y, c.z, a);
        else
            devQuadExtended(d, extra, p.size, v.depth, 1.0f, v.x - hw, v.y - hs, 2.0f * hw, 2.0f * hs, u1, v1, u2, v2, c.x,
                            c.y, c.z, a);
    }
};

// The baked groups bind their texture to the particle effect's "tex".
bool bindBakedTexture(EffectBuffer* effect, int32_t texture, int32_t, int32_t) {
    devBufferSetTexture(*effect, "tex", texture);
    return true;
}

void drawBaked(RenderDevice& d, PetalsSystem* s) {
    devSetState(d, 18, 65);
    // The base is zero only while the baked geometry is drawn and is put back at the end, so this
    // function must not return early.
    const int32_t offset = d.sceneTextureBase;
    d.sceneTextureBase = 0;
    devSetState(d, 1, 1);
    if (s->alphaTest == 1) {
        devSetState(d, 21, 264);
        devSetState(d, 21, 128);
        devSetState(d, 21, 257);
    } else {
        devSetState(d, 1, 17);
    }
    Mat4 inverse;
    mat4Inverse(inverse, d.view);
    // The view direction comes from the third row of the inverse view matrix, negated. The two
    // axes made from it are perpendicular to it and reach the effect as tangent and binormal.
    Vec3 dir{-inverse.m[8], -inverse.m[9], -inverse.m[10]};
    vec3Normalize(dir);
    Vec3 binormal, tangent;
    vec3OrthoAxisFromDir(binormal, dir, 0);
    vec3OrthoAxisFromDir(tangent, dir, 1);
    if (EffectBuffer* e = s->staticEffect) {
        devSetDrawEffect(d, e);
        devBufferSetVector(*e, "tangent", tangent);
        devBufferSetVector(*e, "binormal", binormal);
        devBufferSetWorld(*e, "WORLD");
        devBufferSetViewProj(*e, "VIEWPROJ");
        devBufferSetFloat(*e, "scale", BAKED_SCALE);
        DrawHookTable table;
        devHookTableInit(table);
        devHookTableSetDraw(table, bindBakedTexture);
        // The hook table lives on this stack frame, so the previous one must be back in the device
        // before the function returns.
        DrawHookTable* kept = d.drawHookTable;
        devSetHookTable(d, &table);
        devSetGeometry(d, s->staticGeometry);
        devDrawBuffer(d);
        devSetHookTable(d, kept);
        devSetDrawEffect(d, nullptr);
    }
    devSetState(d, 21, 265);
    devSetState(d, 1, 17);
    d.sceneTextureBase = offset;
}

// False on the early exit of an invisible system (nothing drawn, the placement reset).
bool drawDynamic(RenderDevice& d, PetalsSystem* s, float width, float height, const Vec3& eye, float far) {
    devSetState(d, 6, 0);
    const bool back = devIsBackBufferTarget(d);
    // On the back buffer sizes refer to 1080 lines and a width of about 1920: at 3840 by 2160,
    // height * k is 2 and m is 0.5, so they cancel. Other targets use their own height and correct
    // the quad width by the aspect ratio in A.
    const float k = back ? 1.0f / 1080.0f : 1.0f / float(d.height);
    const float m = back ? 1919.9999f / float(d.width) : 1.0f;
    const float S = d.focal * 1.5f * particleDrawScale * height * k * m * petalsSizeScale;
    const float A = back ? 1.0f : width / height;
    const PetalsParticle* particles = s->particles;
    // Particle 0 decides the mode for the whole system, so count must not be 0 here;
    // petalsRenderSystem sees to that. Kind 4 skips the alpha exit because its quads do not use
    // alpha.
    const int32_t firstKind = particles[0].kind;
    if (firstKind != 4 && s->alpha < tolFine()) {
        // Nothing is drawn; the renders still rely on the reset.
        devSetWorldIdentity(d);
        devSetQuadEffect(d, nullptr);
        return false;
    }
    int32_t X = 0;
    if (s->quadEffect != nullptr) {
        devSetQuadEffect(d, s->quadEffect);
        // The script function runs once per draw, before any quad. Without an effect or a function
        // X stays 0 and the plain quads are sent.
        if (s->shaderFunction >= 0)
            if (CompiledFunction* f = simMainFunction(s->shaderFunction)) X = runWithArguments(f, nullptr, 0);
    }
    const QuadDraw quad{d, S, A, X, s->alpha};
    Projected v{};
    if (firstKind == 0 || firstKind == 4 || firstKind == 12) {
        devSetState(d, 6, 1);
        for (int32_t i = 0; i < s->count; ++i) {
            const PetalsParticle& p = particles[i];
            if (beyond(p.position, eye, far)) continue;
            devBindStage0(d, p.texture);
            if (project(d, p.position, width, height, far, v)) quad(p, p.position, v);
        }
    } else if (firstKind >= 6 && firstKind <= 9) {
        devSetState(d, 6, firstKind == 8 ? 1 : 18);
        int32_t previous = firstKind;
        for (int32_t i = 0; i < s->count; ++i) {
            const PetalsParticle& p = particles[i];
            if (beyond(p.position, eye, far)) continue;
            // The state changes only when the kind does. Kinds 6, 8, 8, 7 set it at the first 8
            // and again at 7. Skipped particles do not update `previous`, so it matches what was
            // last set.
            if (p.kind != previous) devSetState(d, 6, p.kind == 8 ? 1 : 18);
            previous = p.kind;
            devBindStage0(d, p.texture);
            if (project(d, p.position, width, height, far, v)) quad(p, p.position, v);
        }
    } else {
        devSetState(d, 6, 18);
        // One texture, that of particle 0, serves all particles of this branch. They are drawn at
        // position plus aux.
        devBindStage0(d, particles[0].texture);
        const auto drawAt = [&](const PetalsParticle& p) {
            const Vec3 at{p.position.x + p.aux.x, p.position.y + p.aux.y, p.position.z + p.aux.z};
            if (project(d, at, width, height, far, v)) quad(p, at, v);
        };
        if (s->gridValid == 1 && s->grid != nullptr) {
            // Cells are judged by their centre, so the range grows by one cell size. With far 1000
            // and cells of 50, a centre at 1040 is still visited, as its particles may be within
            // range.
            const float reach = far + s->gridCellSize;
            for (int32_t c = 0; c < PETALS_GRID * PETALS_GRID; ++c) {
                const Vec3& centre = s->gridCentres[c];
                if (std::fabs(centre.x - eye.x) >= reach || std::fabs(centre.z - eye.z) >= reach) continue;
                // The walk keeps its place in the cell itself, so drawing writes to the grid.
                PetalsGridCell& cell = s->grid[c];
                // The stored indices are drawn as they are: records up to the capacity always exist.
                for (cell.cursor = cell.head; cell.cursor != nullptr; cell.cursor = cell.cursor->next)
                    if (cell.cursor->particle < s->capacity) drawAt(particles[cell.cursor->particle]);
            }
        } else {
            for (int32_t i = 0; i < s->count; ++i)
                if (!beyond(particles[i].position, eye, far)) drawAt(particles[i]);
        }
    }
    return true;
}

}  // namespace

void petalsRenderSystem(PetalsSystem* system, float width, float height, const Vec3& eye, float far) {
    // The first count test avoids a needless wait; the second is needed because the steps just
    // awaited may have emptied the system.
    if (system == nullptr || system->count == 0 || !petalsAwaitSteps(system) || system->count == 0) return;
    RenderDevice& d = drawDevice();
    Mat4 world;
    mat4Identity(world);
    // Rotation goes in before translation, so the system turns about its own origin and is then
    // moved.
    mat4RotateEulerVecDeg(world, system->rotation);
    mat4AddTranslationVec(world, system->translation);
    devSetWorld(d, world);
    if (system->staticGeometry != nullptr) {
        drawBaked(d, system);
    } else if (!drawDynamic(d, system, width, height, eye, far)) {
        return;
    }
    // Pending quads must go out before the effect and world matrix are cleared, or they would be
    // drawn with the wrong ones. The early return above has already reset both.
    devFlushBatches(d);
    devSetQuadEffect(d, nullptr);
    devSetWorldIdentity(d);
}

// Draws one slot at once for a script. It obeys the active flag but not petalsDrawFlags, and uses
// the main scene's eye and range when no scene is current.
void petalsDrawSystem(int32_t n) {
    RenderDevice& d = drawDevice();
    devSetWorldIdentity(d);
    devSetState(d, 6, 1);
    devSetState(d, 1, 1);
    devSetState(d, 1, 17);
    devSetState(d, 4, 5);
    if (PetalsSystem* system = petalsAt(n)) {
        if (system->active != 0) {
            if (system->additivePass != 0) {
                devSetState(d, 1, 1);
                devSetState(d, 6, 18);
            }
            const SceneContext* scene = currentScene != nullptr ? currentScene : &mainScene;
            petalsRenderSystem(system, float(devTargetWidth(d)), float(devTargetHeight(d)), scene->frustumEye,
                               scene->particleDrawFar);
        }
    }
    devFlushBatches(d);
}

int32_t petalsRenderPass(int32_t k) {
    const PetalsSystem* system = petalsAt(k);
    // petalsAt comes first, so k has been range-checked by the time it indexes the flags. The
    // answer is -1 to skip the slot, 1 for the additive pass and 0 for the other.
    if (system == nullptr || petalsDrawFlags[k] == 0 || system->active == 0) return -1;
    return system->additivePass != 0 ? 1 : 0;
}

void petalsRenderSlot(int32_t k, float width, float height, const Vec3& eye, float far) {
    // An empty slot passes null, which petalsRenderSystem accepts. The active and draw flags are
    // not tested here; petalsRenderPass answers for them.
    petalsRenderSystem(petalsAt(k), width, height, eye, far);
}

void particleReset() {
    // Works on the slots of the current bank, while the flags reset below are shared by the banks.
    for (int32_t n = 0; n < PETALS_SLOTS; ++n) petalsDisposeSlot(petalsBankIndex, n);
    for (int32_t& flag : petalsDrawFlags) flag = 1;
    particleSpriteEffect(0);
    particleSpriteEffect(1);
}
