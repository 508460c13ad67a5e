/*
 * Draws one object alone into the capture surface and copies the result into an image that the
 * caller owns. renderAddedSnapshot saves the camera, sets up a transparent target, projection and
 * view, lets snapshotDrawObject shade and draw the object, then reads the surface back and
 * restores the camera. The two effects are shared by later calls and made on first use.
 * imageResizeBox works on the finished pixels on the CPU and needs no device.
 */
#include "render/probes/snapshot.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/device_log.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/editing_state.h"
#include "render/frame/scene_draw.h"
#include "render/object_status.h"
#include "render/probes/probe_capture.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#define SNAPSHOT_HEAD                                                                                   \
    "[VERTEXFORMAT]\n\tXYZ DIFFUSE TEX0\n[DEFINES]\n\tTEXTURE Tex;\n\tMATRIX WORLD;\n\tMATRIX VIEWPROJ;\n" \
    "\tPSCONST black=0.0,0.0,0.0,1.0;\n[TECHNIQUE] Model3\n\t[PASS0]\n\t\t[POSITION]\n"                     \
    "\t\t\ttPos = iPos *4 WORLD;\n\t\t\toPos = tPos *4 VIEWPROJ;\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n" \
    "\t\t[MAPPING0]\n\t\t\toTexture0.xy = iTexture0.xy;\n\t\t[SHADER]\n\t\t\tmap = coord(Tex0);\n"          \
    "\t\t\tcol = sample(0,map.xy);\n"

// Texels with alpha of at least 0.3 add black with alpha 1, so the colour beneath stays as it was.
const char* const SNAPSHOT_MASK_EFFECT =
    SNAPSHOT_HEAD
    "\t\t\tif (col.a < 0.3) discard;\n\t\t\tOut = black;\n\t\t[RENDER_STATE]\n\t\t\tBlend True\n"
    "\t\t\tSrcBlend One\n\t\t\tDstBlend One\n\t\t\tTexture[0] Tex\n\t\t\tTextureCoordinate[0] TexCoo0\n[END]\n";

// Texels under alpha 0.625 are discarded, and the rest are multiplied by the vertex colour, which
// carries the sun shading. The alpha test at 0x0F (15 of 255) lets through whatever survives that
// discard.
const char* const SNAPSHOT_COLOUR_EFFECT =
    SNAPSHOT_HEAD
    "\t\t\tif (col.a < 0.625) discard;\n\t\t\tOut.rgb = col.rgb * Diffuse.rgb;\n\t\t\tOut.a = col.a;\n"
    "\t\t[RENDER_STATE]\n\t\t\tBlend True\n\t\t\tSrcBlend SrcAlpha\n\t\t\tDstBlend InvSrcAlpha\n"
    "\t\t\tAlphaTest True\n\t\t\tAlphaRef 0x0F\n\t\t\tAlphaFunc Greater\n\t\t\tTexture[0] Tex\n"
    "\t\t\tTextureCoordinate[0] TexCoo0\n[END]\n";

namespace {

constexpr int32_t SNAPSHOT_BUFFER_FLAGS = 0xA00087;
constexpr int32_t KEY_W = 87;
constexpr int32_t KEY_F8 = 119;
constexpr float BOX_START = 1e6f;

EffectBuffer* maskEffect = nullptr;
EffectBuffer* colourEffect = nullptr;

EffectBuffer* snapshotMakeEffect(const char* text) {
    EffectBuffer* e = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*e, drawDevice());
    devBufferUnitMesh(*e);
    if (char* error = devBufferSetEffect(*e, text)) {
        devLog("snapshot effect did not compile");
        std::free(error);
    }
    devBufferSetSampler(*e, "Tex", 1);
    return e;
}

// Takes the view and projection from the device at the time of the call, so both must be set
// beforehand. The effect stays selected afterwards, which snapshotRelease has to allow for.
void drawWith(RenderDevice& d, EffectBuffer& effect, EffectBuffer& geometry, const Mat4& world) {
    Mat4 viewProj;
    devViewProjection(d, viewProj);
    devBufferSetMatrix(effect, "WORLD", world.m);
    devBufferSetMatrix(effect, "VIEWPROJ", viewProj.m);
    devSetDrawEffect(d, &effect);
    devSetGeometry(d, &geometry);
    devDrawBuffer(d);
}

}  // namespace

void snapshotDrawObject(MeshObject& o, int32_t shade, float k) {
    RenderDevice& d = drawDevice();
    // Both effects are made and released together, so testing one is enough.
    if (!maskEffect) {
        maskEffect = snapshotMakeEffect(SNAPSHOT_MASK_EFFECT);
        colourEffect = snapshotMakeEffect(SNAPSHOT_COLOUR_EFFECT);
    }
    // Brings worldNormal up to date before the shading below reads it.
    meshUpdateWorldCoords(&o);
    if (shade < 0) shade = objectStatusSunLit(&o) ? 1 : 0;
    const Vec3 sun = mainScene.sunDirection;
    for (int32_t i = 0; i < o.vertexCount; ++i) {
        MeshVertex& v = o.vertices[i];
        // The sun vector points the way the light travels, hence the minus. With k = 1 and a unit
        // normal, a face turned to the sun gets 1.0, one at 60 degrees 0.5, and one edge-on or
        // turned away the floor of 0.3.
        const float s = shade ? std::max(-vec3Dot(v.worldNormal, sun) * k, 0.3f) : 1.0f;
        v.colour = {s, s, s, 1.0f};
    }
    // Built after the colours are written, so that they reach the buffer. The buffer is new for
    // each call and released at the end.
    EffectBuffer* geometry = devBuildMeshBuffer(d, &o, SNAPSHOT_BUFFER_FLAGS);
    if (!geometry) return;
    renderState(d, 4, addedSelectionMode || o.renderFlags0 == 0 ? 5 : 4);
    Mat4 world;
    mat4Identity(world);
    mat4RotateEulerVecDeg(world, o.rotation);
    mat4AddTranslationVec(world, o.position);
    devSetWorld(d, world);
    // The mask is drawn only while one of these keys is down, and before the colour pass, which
    // blends over it.
    if (inputState.keys[KEY_W] || inputState.keys[KEY_F8]) drawWith(d, *maskEffect, *geometry, world);
    drawWith(d, *colourEffect, *geometry, world);
    devDeferRelease(geometry);
}

void renderAddedSnapshot(MeshObject& o, ImageRecord& image, const Vec3& cam, const Vec3& tgt, int32_t shade,
                         int32_t bound) {
    RenderDevice& d = drawDevice();
    const int32_t b = d.secondaryWidth[CAPTURE_SURFACE], c = d.secondaryHeight[CAPTURE_SURFACE];
    const CaptureCameraState kept = captureSaveCamera();
    // Zeroed memory leaves a transparent image if the read-back fails, and the extra element keeps
    // the allocation above zero bytes for an empty surface. The former pixel pointer is
    // overwritten, not freed, so it remains the caller's concern.
    image.pixels = static_cast<uint8_t*>(std::calloc(size_t(std::max(b, 0)) * size_t(std::max(c, 0)) + 1, 4));
    image.width = std::max(b, 0);
    image.height = std::max(c, 0);
    image.hasAlpha = 1;
    image.isGrey = 0;
    captureSetScreenScale(1.0f);
    captureActive = 1;
    renderState(d, 9, CAPTURE_TARGET);
    renderState(d, 8, 37);
    renderState(d, 1, 1);
    renderState(d, 6, 0);
    devClearRgba(d, 0, 0, 0, 0);
    devSetViewport(d, 0, 0, b, c);
    d.projectionWidth = b;
    d.projectionHeight = c;
    // Scales a focal length of 768 from the view's height to the surface's: a view 1080 high and a
    // surface 512 high give 768 / 1080 * 512, about 364.
    d.focal = 768.0f / float(viewHeight > 0 ? viewHeight : d.height) * float(c);
    devSetProjection(d, b, c);

    Vec3 eye = cam, target = tgt;
    if (bound) {
        meshUpdateWorldCoords(&o);
        Vec3 lo{BOX_START, BOX_START, BOX_START}, hi{-BOX_START, -BOX_START, -BOX_START};
        auto widen = [&](const Vec3& p) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        };
        for (int32_t i = 0; i < o.vertexCount; ++i) widen(o.vertices[i].worldPosition);
        // Including the object's position gives a valid box even without vertices. The starting
        // limits suit coordinates within a million of the origin.
        widen(o.position);
        const Vec3 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
        const float e = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        Vec3 dir{cam.x - tgt.x, cam.y - tgt.y, cam.z - tgt.z};
        vec3Normalize(dir);
        // The distance grows with the longest side of the box: e = 100, focal 512 and device
        // height 1024 give 100 * 512 * 1.3 / 1024 = 65. Only the direction of cam from tgt counts,
        // as dir is normalized.
        const float distance = e * d.focal * 1.3f / float(d.height);
        eye = {centre.x + dir.x * distance, centre.y + dir.y * distance, centre.z + dir.z * distance};
        target = centre;
    }
    mat4Identity(viewMatrix);
    mat4ViewFromDir(viewMatrix, eye, {target.x - eye.x, target.y - eye.y, target.z - eye.z}, 0.0f);
    devSetView(d, viewMatrix);
    snapshotDrawObject(o, shade, 1.0f);

    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(d, CAPTURE_TARGET, &pixels, &w, &h);
    // Copies only when the size read matches the one allocated, which keeps memcpy inside both
    // buffers.
    if (pixels && image.pixels && w == b && h == c) std::memcpy(image.pixels, pixels, size_t(b) * c * 4);
    std::free(pixels);
    captureActive = 0;
    captureRestoreCamera(kept);
}

void imageResizeBox(ImageRecord& image, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0 || !image.pixels || image.width <= 0 || image.height <= 0) return;
    const int32_t W = image.width, H = image.height;
    const int32_t channels = image.isGrey == 1 ? 1 : 4;
    uint8_t* out = static_cast<uint8_t*>(std::malloc(size_t(w) * h * channels));
    if (!out) return;
    const uint8_t* src = image.pixels;
    for (int32_t r = 0; r < h; ++r) {
        // A single output row or column reads source row or column 0.
        const int32_t y = h > 1 ? int32_t(int64_t(r) * (H - 1) / (h - 1)) : 0;
        const int32_t y1 = y + 1 < H ? y + 1 : y;
        for (int32_t i = 0; i < w; ++i) {
            const int32_t x = w > 1 ? int32_t(int64_t(i) * (W - 1) / (w - 1)) : 0;
            const int32_t x1 = x + 1 < W ? x + 1 : x;
            for (int32_t ch = 0; ch < channels; ++ch) {
                auto at = [&](int32_t px, int32_t py) { return int32_t(src[(size_t(py) * W + px) * channels + ch]); };
                // Averages a 2 x 2 block, rounding down: 10, 11, 11, 11 sum to 43 and give 10. At
                // the right and bottom edges the last column or row is counted twice.
                out[(size_t(r) * w + i) * channels + ch] = uint8_t((at(x, y) + at(x1, y) + at(x, y1) + at(x1, y1)) >> 2);
            }
        }
    }
    // The old pixels are freed only once the new ones are complete, so a failed allocation leaves
    // the image unchanged. They must have come from malloc or calloc.
    std::free(image.pixels);
    image.pixels = out;
    image.width = w;
    image.height = h;
}

void snapshotRelease() {
    // drawWith leaves its effect selected on the device, so the selection is cleared first;
    // otherwise the device would keep a pointer to a released buffer.
    for (EffectBuffer* e : {maskEffect, colourEffect})
        if (e && e->device && e->device->drawEffect == e) e->device->drawEffect = nullptr;
    devDeferRelease(maskEffect);
    devDeferRelease(colourEffect);
    maskEffect = colourEffect = nullptr;
}
