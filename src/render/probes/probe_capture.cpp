/*
 * Draws the main scene from a given point into the work surface, reads the pixels back and stores
 * them in a texture slot. A probe capture collects six views in the shared cross image, resamples
 * that into a latitude-longitude map and turns the map by 180 degrees; a reflection capture keeps
 * its single view. Both save the camera first, since each view overwrites the global camera, the
 * main scene's matrices and the device's projection, and both put it back before returning. The
 * cross image and tile size are globals, so one probe capture must end before the next begins.
 */
#include "render/probes/probe_capture.h"

#include "device/device_options.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "player/frame/frame_drive.h"
#include "player/run/script_host_ops.h"
#include "player/startup/builtin_textures.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/frame/scene_draw.h"
#include "render/main_scene_tables.h"
#include "render/pass_shared.h"
#include "render/scene_view.h"
#include "scene/frame/frame_setup.h"
#include "scene/scene_context.h"
#include "scene/textures/slot_uploads.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// Direction, tile column and row, then the two flips. The order is fixed: probeFaceFromText
// returns indices into this table. The tile positions and flips must agree with the tile choice in
// probeEnvMapFromCross. The -z tile sits at the foot of the middle column, flipped both ways,
// which is a half turn.
const ProbeFace probeFaces[PROBE_FACES] = {
    {{0, 0, 1}, 1, 1, 0, 0},  {{0, 0, -1}, 1, 3, 1, 1}, {{1, 0, 0}, 2, 1, 0, 0},
    {{-1, 0, 0}, 0, 1, 0, 0}, {{0, 1, 0}, 1, 2, 0, 0},  {{0, -1, 0}, 1, 0, 0, 0},
};

// Width and height keep their last values after a capture frees the pixels, so the pixel pointer
// is the test for a usable cross.
ImageRecord probeCross;
int32_t probeTileSize = 0;

namespace {

int32_t firstFreeSlot(const SceneContext& s) {
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i)
        if (!s.textureSlots[i].inUse) return i;
    return -1;
}

// A modify capture's slot: in range, in use and holding pixels.
bool slotWritable(const SceneContext& s, int32_t slot) {
    if (slot < 0 || slot >= SCENE_TEXTURE_SLOTS) return false;
    const TextureSlot& t = s.textureSlots[slot];
    return t.inUse && t.pixels && t.width > 0 && t.height > 0;
}

void setOpaque(uint8_t* pixels, int64_t count) {
    for (int64_t i = 0; i < count; ++i) pixels[4 * i + 3] = 255;
}

// The work surface made ready for a view: target, aspect mode, depth on, blend off, cleared.
void clearWorkSurface(RenderDevice& d, int32_t code) {
    renderState(d, 9, code);
    renderState(d, 8, 37);
    renderState(d, 1, 1);
    renderState(d, 6, 0);
    devClearAll(d);
}

void freeCaptureCross() {
    std::free(probeCross.pixels);
    // Cleared because the next capture frees this pointer again before it allocates.
    probeCross.pixels = nullptr;
}

}  // namespace

void probeCrossPlaceTile(int32_t column, int32_t row, int32_t flipU, int32_t flipV, const uint8_t* pixels, int32_t w,
                         int32_t h) {
    // The tile must fit whole: with b = 512 the cross is 1536 wide, so column 2 ends exactly at
    // 1536 and column 3 is refused.
    const int32_t b = probeTileSize;
    if (!probeCross.pixels || b <= 0 || column < 0 || row < 0 || (column + 1) * b > probeCross.width ||
        (row + 1) * b > probeCross.height)
        return;
    // A surface taller than b loses its lower rows; one with fewer rows leaves the remainder of
    // the tile as it was allocated, all zero.
    const int32_t rows = std::min(b, h), columns = std::min(b, w);
    for (int32_t i = 0; i < rows; ++i) {
        // A tile of a large surface takes a while: a run that must stop leaves the rest unplaced.
        if (i % 256 == 0 && scriptWorkMustStop()) return;
        for (int32_t j = 0; j < columns; ++j) {
            // A flip mirrors within the tile: with b = 512, source column 0 lands on 511 and
            // column 511 on 0.
            const int32_t x = column * b + (flipU ? b - 1 - j : j);
            const int32_t y = row * b + (flipV ? b - 1 - i : i);
            uint8_t* to = probeCross.pixels + (size_t(y) * probeCross.width + x) * 4;
            const uint8_t* from = pixels + (size_t(i) * w + j) * 4;
            std::memcpy(to, from, 3);
            to[3] = 255;
        }
    }
}

CaptureCameraState captureSaveCamera() {
    const RenderDevice& d = drawDevice();
    // The values are given by position, so their order must follow the fields of
    // CaptureCameraState.
    return {viewCamera.eye, viewCamera.target, cameraPlacement.cameraRoll, d.focal, mainScene.aspectVector,
            d.cameraView, devOption(d, OPTION_TARGET)};
}

void captureRestoreCamera(const CaptureCameraState& k) {
    RenderDevice& d = drawDevice();
    viewCamera.eye = k.eye;
    viewCamera.target = k.target;
    cameraPlacement.cameraRoll = k.roll;
    d.focal = k.focal;
    mainScene.aspectVector = k.screenScale;
    sceneSetRenderTarget(&mainScene, k.targetCode);
    devSetView(d, k.view);
}

void captureSetScreenScale(float scale) {
    mainScene.aspectVector.x = scale;
    mainScene.aspectVector.y = scale;
}

void captureSetView(int32_t w, int32_t h, float focal, const Vec3& eye, const Vec3& direction) {
    RenderDevice& d = drawDevice();
    devSetViewport(d, 0, 0, w, h);
    // Stored ahead of devSetProjection, which is handed only the size.
    d.focal = focal;
    d.projectionWidth = w;
    d.projectionHeight = h;
    devSetProjection(d, w, h);
    viewCamera.eye = eye;
    viewCamera.target = vecAdd(eye, direction);
    setSceneViewMatrices(&mainScene, viewCamera.eye, viewCamera.target);
    cameraPlacement.cameraRoll = 0.0f;
    // The global view matrix is rebuilt from the direction itself rather than from the eye and
    // target.
    mat4Identity(viewMatrix);
    mat4ViewFromDir(viewMatrix, viewCamera.eye, direction, 0.0f);
    devSetView(d, viewMatrix);
}

void captureDrawView(CompiledFunction* owner) {
    // An owner alone is not enough: without the host's runFunction hook the whole scene is drawn
    // instead.
    if (owner && scriptHostOps.runFunction) scriptHostOps.runFunction(owner);
    else renderCurrentScene(1);
}

int32_t captureProbe(int32_t slot, const Vec3& position, CompiledFunction* owner, SceneContext* textureScene) {
    RenderDevice& d = drawDevice();
    SceneContext& ts = textureScene ? *textureScene : mainScene;
    const int32_t b = d.secondaryWidth[CAPTURE_SURFACE], c = d.secondaryHeight[CAPTURE_SURFACE];
    if (b <= 0 || c <= 0) return -1;
    // Checked before any state changes, so these early exits have nothing to restore. A new slot
    // is sought in the main scene even when a texture scene is given; that scene matters only for
    // overwriting an existing slot.
    if (slot < 0 ? firstFreeSlot(mainScene) < 0 : !slotWritable(ts, slot)) return -1;

    const CaptureCameraState kept = captureSaveCamera();
    std::free(probeCross.pixels);
    probeCross = {};
    // Six of the twelve tiles get a view; calloc leaves the others zero. With b = 512 the cross is
    // 1536 x 2048 pixels, about 12.6 million bytes.
    probeCross.pixels = static_cast<uint8_t*>(std::calloc(size_t(3 * b) * size_t(4 * b), 4));
    if (!probeCross.pixels) return -1;
    probeCross.width = 3 * b;
    probeCross.height = 4 * b;
    probeTileSize = b;
    viewCamera.eye = position;
    captureSetScreenScale(1.0f);
    captureActive = 1;
    // Each face of a large work surface takes long to draw, read and place: a run that must stop
    // writes no slot.
    bool stopped = false;
    for (const ProbeFace& face : probeFaces) {
        if ((stopped = scriptWorkMustStop())) break;
        clearWorkSurface(d, CAPTURE_TARGET);
        // A focal length of half the height gives a 90-degree vertical view: for c = 1024 it is
        // 512, and 512 / 512 is the tangent of 45 degrees. Horizontally the angle is the same only
        // when b equals c.
        captureSetView(b, c, float(c / 2), position, face.direction);
        captureDrawView(owner);
        // Tested again because drawing may have run the owner function; a stop here skips the
        // read-back.
        if ((stopped = scriptWorkMustStop())) break;
        uint8_t* pixels = nullptr;
        int32_t w = 0, h = 0;
        devReadSecondary(d, CAPTURE_TARGET, &pixels, &w, &h);
        if (pixels) probeCrossPlaceTile(face.tileColumn, face.tileRow, face.flipU, face.flipV, pixels, w, h);
        std::free(pixels);
    }
    // Cleared ahead of the stop test, so a stopped capture does not leave the flag set.
    captureActive = 0;
    mainScene.aspectVector = kept.screenScale;
    if (stopped) {
        freeCaptureCross();
        captureRestoreCamera(kept);
        return -1;
    }

    if (slot < 0) {
        slot = firstFreeSlot(mainScene);
        // imageRotate180 frees the map it is given and passes a null on as null, so one test
        // covers a failure in either step.
        uint8_t* map = imageRotate180(probeEnvMapFromCross(PROBE_TEXTURE_SIZE), PROBE_TEXTURE_SIZE);
        if (map) sceneSetTexturePixels(&mainScene, slot, map, PROBE_TEXTURE_SIZE, PROBE_TEXTURE_SIZE);
        else slot = -1;
        std::free(map);
    } else {
        TextureSlot& t = ts.textureSlots[slot];
        // The map is built at the slot's width and not rescaled to its height: a 1024 x 512 slot
        // takes the top 512 rows of a 1024 x 1024 map. A width above ENV_MAP_MAX_SIZE yields no
        // map, and the result is -1.
        const int32_t n = t.width;
        uint8_t* map = imageRotate180(probeEnvMapFromCross(n), n);
        if (map) {
            // A slot that is not square takes the rows both hold.
            std::memcpy(t.pixels, map, size_t(n) * size_t(std::min(n, t.height)) * 4);
            // Raised only once the new pixels are in place.
            ts.slotPendingRequests[slot][0] = 1;
        } else {
            slot = -1;
        }
        std::free(map);
    }
    freeCaptureCross();
    captureRestoreCamera(kept);
    return slot;
}

int32_t captureProbeTextureAt(int32_t slot, const Vec3& position, CompiledFunction* owner, SceneContext* textureScene) {
    return captureProbe(slot, position, owner, textureScene);
}

// Takes one view and needs neither cross nor rotation. A new slot gets the work surface's own
// size, while an existing slot keeps its size and the image is resampled to it.
int32_t captureReflectionTexture(int32_t slot, const Vec3& position, const Vec3& direction, CompiledFunction* owner,
                                 SceneContext* textureScene) {
    RenderDevice& d = drawDevice();
    SceneContext& ts = textureScene ? *textureScene : mainScene;
    const int32_t b = d.secondaryWidth[CAPTURE_SURFACE], c = d.secondaryHeight[CAPTURE_SURFACE];
    if (b <= 0 || c <= 0) return -1;
    if (slot < 0 ? firstFreeSlot(mainScene) < 0 : !slotWritable(ts, slot)) return -1;

    const CaptureCameraState kept = captureSaveCamera();
    renderState(d, 9, CAPTURE_TARGET);
    renderState(d, 8, 37);
    captureSetScreenScale(1.0f);
    devSetViewport(d, 0, 0, b, c);
    viewCamera.eye = position;
    captureActive = 1;
    clearWorkSurface(d, CAPTURE_TARGET);
    // The target is position + direction as given; only the direction matters to the view.
    captureSetView(b, c, float(c / 2), position, direction);
    captureDrawView(owner);
    ImageRecord image;
    devReadSecondary(d, CAPTURE_TARGET, &image.pixels, &image.width, &image.height);
    captureActive = 0;
    if (image.pixels) {
        // The alpha read back from the surface is discarded.
        setOpaque(image.pixels, int64_t(image.width) * image.height);
        if (slot < 0) {
            slot = firstFreeSlot(mainScene);
            sceneSetTexturePixels(&mainScene, slot, image.pixels, image.width, image.height);
        } else {
            TextureSlot& t = ts.textureSlots[slot];
            imageResample(image, t.width, t.height);
            // The copy length comes from the slot, so the resampled image must match it exactly
            // before it is copied.
            if (image.pixels && image.width == t.width && image.height == t.height) {
                std::memcpy(t.pixels, image.pixels, size_t(t.width) * t.height * 4);
                ts.slotPendingRequests[slot][0] = 1;
            }
        }
    } else {
        slot = -1;
    }
    std::free(image.pixels);
    captureRestoreCamera(kept);
    return slot;
}

// Works backwards from the output: each pixel's longitude and latitude give a unit direction, its
// largest component picks a tile, the other two divided by it give the place in the tile, and the
// nearest cross pixel is copied without filtering.
uint8_t* probeEnvMapFromCross(int32_t n) {
    if (!probeCross.pixels || n < 1 || n > ENV_MAP_MAX_SIZE) return nullptr;
    const int32_t W = probeCross.width, H = probeCross.height, T = W / 3;
    if (T < 1) return nullptr;
    uint8_t* out = static_cast<uint8_t*>(std::malloc(size_t(n) * size_t(n) * 4));
    if (!out) return nullptr;
    // A map one pixel wide samples longitude 0 (the step divides by n - 1).
    const double step = n > 1 ? 2 * PI / (n - 1) : 0.0;
    // The longitudes' sines and cosines once per column.
    std::vector<double> cosTheta(static_cast<size_t>(n)), sinTheta(static_cast<size_t>(n));
    // The longitudes include both ends: with n = 5 the columns stand at 0, 90, 180, 270 and 360
    // degrees, so the first and last show the same direction.
    for (int32_t k = 0; k < n; ++k) {
        cosTheta[size_t(k)] = std::cos(k * step);
        sinTheta[size_t(k)] = std::sin(k * step);
    }
    for (int32_t j = 0; j < n; ++j) {
        if (j % 64 == 0 && scriptWorkMustStop()) {
            std::free(out);
            return nullptr;
        }
        // Latitudes divide by n, not n - 1: with n = 4 the rows stand at 90, 45, 0 and -45
        // degrees, so the lower pole is not reached.
        const double phi = PI / 2 - j * PI / n;
        const double cp = std::cos(phi), y = std::sin(phi);
        uint8_t* row = out + size_t(j) * n * 4;
        for (int32_t k = 0; k < n; ++k) {
            // These axes are those of the cross, not of the scene: positive x reads the tile of
            // the scene's +z face, positive y that of -x and positive z that of -y.
            const double x = cosTheta[size_t(k)] * cp, z = sinTheta[size_t(k)] * cp;
            const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
            int32_t column, tileRow;
            double u, v;
            // Equal largest components take the first of x, y, z.
            if (ax >= ay && ax >= az) {
                column = 1;
                tileRow = x >= 0 ? 1 : 3;
                // The divisor is the largest component of a unit vector, at least about 0.577, so
                // it cannot be zero. The quotient lies in -1 to 1 and u in 0 to 1.
                u = (1 - y / ax) / 2;
                v = x >= 0 ? (1 - z / ax) / 2 : (1 + z / ax) / 2;
            } else if (ay >= az) {
                column = y >= 0 ? 0 : 2;
                tileRow = 1;
                u = y >= 0 ? (1 + x / ay) / 2 : (1 - x / ay) / 2;
                v = (1 - z / ay) / 2;
            } else {
                column = 1;
                tileRow = z >= 0 ? 0 : 2;
                u = (1 - y / az) / 2;
                v = z >= 0 ? (1 + x / az) / 2 : (1 - x / az) / 2;
            }
            // At u = 1 the product equals T, one past the tile, hence the clamp: with T = 512 it
            // becomes 511.
            const int32_t tu = std::clamp(int32_t(T * u), 0, T - 1), tv = std::clamp(int32_t(T * v), 0, T - 1);
            // 256 / 768 is one third of the width, and 256 / 1024 below one quarter of the height.
            // For W = 1536, H = 2048 and direction (1, 0, 0), column 1 and row 1 start at 512 and
            // the tile centre adds 256, giving pixel (768, 768).
            const int32_t px = std::min(int32_t(int64_t(column) * 256 * W / 768) + tu, W - 1);
            const int32_t py = std::min(int32_t(int64_t(tileRow) * 256 * H / 1024) + tv, H - 1);
            const uint8_t* from = probeCross.pixels + (size_t(py) * W + px) * 4;
            uint8_t* to = row + size_t(k) * 4;
            std::memcpy(to, from, 3);
            to[3] = 255;
        }
    }
    return out;
}

// Takes ownership of the input, which is freed on every path, including a failed allocation;
// callers must use only the result.
uint8_t* imageRotate180(uint8_t* pixels, int32_t n) {
    if (!pixels || n < 1) {
        std::free(pixels);
        return nullptr;
    }
    const size_t count = size_t(n) * size_t(n);
    uint8_t* out = static_cast<uint8_t*>(std::malloc(count * 4));
    if (out) {
        for (size_t i = 0; i < count; ++i) {
            // Reversing the pixel index reverses rows and columns together: for n = 2, pixel 0
            // goes to 3 and pixel 1 to 2.
            std::memcpy(out + (count - 1 - i) * 4, pixels + i * 4, 3);
            out[(count - 1 - i) * 4 + 3] = 255;
        }
    }
    std::free(pixels);
    return out;
}

ProbeFaceCamera probeFaceView(const Vec3& position, int32_t face) {
    // An index outside the table is clamped: -3 gives face 0 and 9 gives face 5.
    const Vec3 dir = probeFaces[std::clamp(face, 0, PROBE_FACES - 1)].direction;
    ProbeFaceCamera c;
    mat4Identity(c.view);
    mat4ViewFromDir(c.view, position, dir, 0.0f);
    c.eye = position;
    c.target = vecAdd(position, dir);
    return c;
}

int32_t probeFaceFromText(const char* text) {
    if (!text || (text[0] != '+' && text[0] != '-')) return 0;
    const bool plus = text[0] == '+';
    // Only two characters are read, so "+xyz" also gives 2; a lone sign meets the terminator here
    // and gives 0.
    switch (text[1]) {
    case 'z': case 'Z': return plus ? 0 : 1;
    case 'x': case 'X': return plus ? 2 : 3;
    case 'y': case 'Y': return plus ? 4 : 5;
    default: return 0;
    }
}

// Works on whichever target is current and saves nothing, so the camera stays on the face until
// something else sets it.
void probeFaceApply(const Vec3& position, int32_t face) {
    RenderDevice& d = drawDevice();
    const int32_t w = devTargetWidth(d), h = devTargetHeight(d);
    const ProbeFaceCamera c = probeFaceView(position, face);
    captureSetView(w, h, float(h / 2), position, vecSub(c.target, c.eye));
    cameraPlacement.cameraRoll = 0.0f;
    // Replaces the view captureSetView just derived from target minus eye, a difference that can
    // round far from the origin, with the one built from the table's direction.
    devSetView(d, c.view);
}
