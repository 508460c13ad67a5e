#pragma once

// Views of the scene turned into texture slots: the probe capture (six 90-degree views assembled
// into a cross image, then into a square latitude-longitude map), the reflection capture (one view
// along a direction) and the camera of one probe face. Every view is drawn into the work surface
// 50043 (secondary surface 5) at its size.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"
#include "player/image_record.h"

#include <cstdint>

struct CompiledFunction;
struct SceneContext;

struct ProbeFace {
    Vec3 direction;
    int32_t tileColumn, tileRow;
    int32_t flipU, flipV;
};
inline constexpr int32_t PROBE_FACES = 6;
extern const ProbeFace probeFaces[PROBE_FACES];

inline constexpr int32_t CAPTURE_TARGET = 50043;
inline constexpr int32_t CAPTURE_SURFACE = 5;
inline constexpr int32_t PROBE_TEXTURE_SIZE = 2048;
inline constexpr int32_t ENV_MAP_MAX_SIZE = 8192;

// The cross image of the running probe capture (3b x 4b, RGBA, rows top to bottom; no pixels
// outside a capture) and b of the last one.
extern ImageRecord probeCross;
extern int32_t probeTileSize;
// A w x h RGBA image (rows top to bottom) into tile (column, row) of the cross, turned by the flips,
// alpha 255; at most b x b of it. Nothing without a cross image or for a tile outside it; a run that
// must stop ends the placing part way.
void probeCrossPlaceTile(int32_t column, int32_t row, int32_t flipU, int32_t flipV, const uint8_t* pixels, int32_t w,
                         int32_t h);

// The camera state a capture saves at its start and puts back at its end: eye, target, roll, the
// focal length, the screen scale, the device view and the render-target code.
struct CaptureCameraState {
    Vec3 eye, target;
    float roll, focal;
    Vec3 screenScale;
    Mat4 view;
    int32_t targetCode;
};
CaptureCameraState captureSaveCamera();
void captureRestoreCamera(const CaptureCameraState& state);
// The screen scale of the main scene's effects during a capture (1, 1).
void captureSetScreenScale(float scale);
// One view of a w x h target: viewport, focal length, the stored projection size and the projection,
// the camera at eye looking along direction (roll 0) in the globals, the main scene and the device.
void captureSetView(int32_t w, int32_t h, float focal, const Vec3& eye, const Vec3& direction);
// The owner function when given, else the whole scene draw.
void captureDrawView(CompiledFunction* owner);

// The slot written, -1 when nothing was: a create capture (slot < 0) with no free slot of the main
// scene, a modify capture into a slot of the texture scene (null: the main scene) outside 0-447 or
// not in use, a work surface that was never made, or a run that must stop during the capture.
int32_t captureProbe(int32_t slot, const Vec3& position, CompiledFunction* owner, SceneContext* textureScene = nullptr);
int32_t captureProbeTextureAt(int32_t slot, const Vec3& position, CompiledFunction* owner,
                              SceneContext* textureScene = nullptr);
int32_t captureReflectionTexture(int32_t slot, const Vec3& position, const Vec3& direction, CompiledFunction* owner,
                                 SceneContext* textureScene = nullptr);

// A new n x n RGBA latitude-longitude map (malloc: the caller frees) from probeCross; null when there
// is no cross image, n is outside 1-8192 or the run must stop part way.
uint8_t* probeEnvMapFromCross(int32_t n);
// A new n x n buffer turned by 180 degrees with alpha 255; the input is freed.
uint8_t* imageRotate180(uint8_t* pixels, int32_t n);

// The camera of probe face f (0-5) at position.
struct ProbeFaceCamera {
    Mat4 view;
    Vec3 eye, target;
};
ProbeFaceCamera probeFaceView(const Vec3& position, int32_t face);
// The face an orientation text names: "+z" 0, "-z" 1, "+x" 2, "-x" 3, "+y" 4, "-y" 5 (the axis in
// either case); anything else 0.
int32_t probeFaceFromText(const char* text);
// The current target set up for that face at its full size (as a probe view), roll 0 and the device
// view the face's.
void probeFaceApply(const Vec3& position, int32_t face);
