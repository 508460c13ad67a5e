// The probe and environment built-ins: the probe's cross image and the environment maps made from
// it, the probe and one-direction captures into texture slots, the camera of one probe face, the
// environment texture pair (1100 and its companion 1101) with its loaders, the scene's environment
// view render, the per-object environment-mapping switches, and the two renders into textures.

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/textures/texture_scene.h"

#include "device/device_options.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "gui/images/environment_image.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/run/run_control.h"
#include "player/startup/builtin_textures.h"
#include "player/startup/loading_screen.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/frame/whole_frame.h"
#include "render/light_settings.h"
#include "render/probes/probe_capture.h"
#include "render/probes/snapshot.h"
#include "scene/builtin_effects.h"
#include "scene/frame/daylight.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// Checked by initProbe before it multiplies: at 2048 the cross is 6144 x 8192 pixels, 201326592
// bytes at 4 bytes each, so the sides and the byte count stay well inside their types.
constexpr int32_t PROBE_SIZE_MAX = 2048;
constexpr int32_t ENVIRONMENT_SIZE = 1024;
constexpr char ENVIRONMENT_OWNER[] = "ENVIRO";

// The default pair restoreEnvironment installs: the program's own environment image at 1024 x 1024
// and its companion, decoded once on first use and kept.
ImageRecord defaultEnvironment, defaultCompanion;

// Resetting the record after the free makes a second call harmless, since free accepts null. The
// tile size is cleared with the pixels because the two describe the same cross and must not
// disagree.
void freeProbeCross() {
    std::free(probeCross.pixels);
    probeCross = {};
    probeTileSize = 0;
}

// --- probe

int32_t YUB_MSABI initProbe(Args a, int32_t*, const char*) {
    const int32_t b = a[0].intValue;
    // The range is tested before the old cross is dropped, so a refused size leaves the earlier
    // probe usable. A failed allocation further down comes after the drop and leaves no cross at
    // all, with the tile size at 0.
    if (b < 1 || b > PROBE_SIZE_MAX) return -1;
    freeProbeCross();
    // The cross is three tiles wide and four high, 4 bytes a pixel. A base size of 256 gives 768 x
    // 1024. calloc starts it as zeros, so tiles not yet captured read as black with alpha 0.
    probeCross.pixels = static_cast<uint8_t*>(std::calloc(size_t(3 * b) * size_t(4 * b), 4));
    if (probeCross.pixels == nullptr) return -1;
    probeCross.width = 3 * b;
    probeCross.height = 4 * b;
    probeTileSize = b;
    return 0;
}

// Succeeds without a cross as well, so a script may call it at any time.
int32_t YUB_MSABI freeProbe(Args, int32_t*, const char*) {
    freeProbeCross();
    return 0;
}

// The size x size map into the named char array (at most its bytes); the flip exchanges rows and
// columns. 0, nothing written, without an array or a cross image.
template <bool Flip>
int32_t YUB_MSABI createEnvMapFromProbe(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    const ScriptBytes target = scriptBytesOfVariable(scriptVariableNamed(a[1]));
    // Tested before the map is built, so the early return has nothing to free. From the next call
    // on, this function owns the map and has to free it on each way out.
    if (!target.present()) return 0;
    uint8_t* map = probeEnvMapFromCross(n);
    if (map == nullptr) return 0;
    // The first factor is widened so that the whole product is worked out in 64 bits.
    const int64_t bytes = int64_t(n) * n * 4;
    if (Flip) {
        uint8_t* flipped = static_cast<uint8_t*>(std::malloc(size_t(bytes)));
        if (flipped == nullptr) {
            std::free(map);
            return 0;
        }
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                // Row i, column j is filled from row j, column i. With n = 4, i = 1 and j = 2 the
                // pixel at byte 24 comes from byte 36. Only the three colour bytes are copied and
                // alpha is forced to 255, whereas the unflipped variant passes the map's own alpha
                // on. A second buffer is used because an in-place exchange would overwrite pixels
                // still to be read.
                uint8_t* to = flipped + (size_t(i) * n + j) * 4;
                std::memcpy(to, map + (size_t(j) * n + i) * 4, 3);
                to[3] = 255;
            }
        std::free(map);
        map = flipped;
    }
    // The array's size bounds the copy, so a short array receives the first part of the map, and
    // the return value is still n.
    copyBoundedBytes(target.data, target.size, map, bytes, bytes);
    std::free(map);
    return n;
}

// The capture's owner: the main program's function of that name, none when it has none.
template <int OwnerArg>
CompiledFunction* ownerOf(Args a) {
    // With if constexpr the other branch is not instantiated for a negative index, so a[-1] is
    // never formed. The variants without an owner use -1 for this.
    if constexpr (OwnerArg < 0) return nullptr;
    else return scriptFunctionNamed(a[OwnerArg]);
}

// OwnerArg is the position of the owner's name among the script arguments, or -1 for none. The
// capture gets -1 where modifyTextureWithProbe gives the script's texture number, and its result
// goes back to the script.
template <int OwnerArg>
int32_t YUB_MSABI createTextureWithProbe(Args a, int32_t*, const char*) {
    Vec3 p;
    if (!argVec3(a[0], p)) return -1;
    return captureProbeTextureAt(-1, p, ownerOf<OwnerArg>(a));
}

// The texture number comes first here, so the point is a[1] and the owner a[2]. The capture's
// result is dropped: 0 means that the point could be read, not that the capture worked.
template <int OwnerArg>
int32_t YUB_MSABI modifyTextureWithProbe(Args a, int32_t*, const char*) {
    Vec3 p;
    if (!argVec3(a[1], p)) return -1;
    captureProbeTextureAt(a[0].intValue, p, ownerOf<OwnerArg>(a), textureSceneNow());
    return 0;
}

// Needs two vectors, the point and the direction. Either one being unreadable gives -1 before a
// capture starts.
template <int OwnerArg>
int32_t YUB_MSABI createTextureWithReflection(Args a, int32_t*, const char*) {
    Vec3 p, n;
    if (!argVec3(a[0], p) || !argVec3(a[1], n)) return -1;
    return captureReflectionTexture(-1, p, n, ownerOf<OwnerArg>(a));
}

template <int OwnerArg>
int32_t YUB_MSABI modifyTextureWithReflection(Args a, int32_t*, const char*) {
    Vec3 p, n;
    if (!argVec3(a[1], p) || !argVec3(a[2], n)) return -1;
    captureReflectionTexture(a[0].intValue, p, n, ownerOf<OwnerArg>(a), textureSceneNow());
    return 0;
}

// Works out the camera for one face and writes its matrix, eye and target to the script's
// variables. The device's view is changed only when the last argument is not zero, so a script can
// ask for the numbers alone. An unreadable position leaves the three outputs untouched, and the
// return value is 0 either way.
float YUB_MSABI setViewWithProbe(Args a, int32_t*, const char*) {
    Vec3 pos;
    if (!argVec3(a[0], pos)) return 0.0f;
    const int32_t face = probeFaceFromText(scriptTextOf(a[1]));
    const ProbeFaceCamera c = probeFaceView(pos, face);
    setArgScriptMatrix(a[2], c.view);
    setArgVec3(a[3], c.eye);
    setArgVec3(a[4], c.target);
    if (a[5].intValue != 0) probeFaceApply(pos, face);
    return 0.0f;
}

// --- the environment pair

// A w x h RGBA copy with every colour byte c as c x c x c / 65536 and alpha 255 (malloc).
uint8_t* companionOf(const uint8_t* pixels, int32_t w, int32_t h) {
    const size_t bytes = size_t(w) * size_t(h) * 4;
    uint8_t* out = static_cast<uint8_t*>(std::malloc(bytes));
    if (out == nullptr) return nullptr;
    // imageDarken changes pixels in place, so it works on a copy and the source stays as the
    // bright half of the pair. For example 128 becomes 2097152 / 65536 = 32, and 255 becomes 253.
    // The caller frees the result.
    std::memcpy(out, pixels, bytes);
    imageDarken(out, w * h);
    return out;
}

// Textures 1100 and 1101 released and made from the pair at its size, without a mip chain, under the
// owner name when one is given.
void installEnvironment(const uint8_t* image, const uint8_t* companion, int32_t w, int32_t h, const char* owner) {
    RenderDevice& d = drawDevice();
    devTextureRelease(d, TEXTURE_ENVIRONMENT);
    devTextureRelease(d, TEXTURE_ENVIRONMENT_DARK);
    // The owner is device state that applies to the textures made while it is set. It must be
    // cleared after both are made, or later textures would be marked with the same name. The pixel
    // buffers remain the caller's, who frees or keeps them.
    if (owner) devSetTextureOwner(d, owner);
    devTextureSet(d, TEXTURE_ENVIRONMENT, w, h, image, w, h, 0);
    devTextureSet(d, TEXTURE_ENVIRONMENT_DARK, w, h, companion, w, h, 0);
    if (owner) devSetTextureOwner(d, nullptr);
}

// An image of any size made 1024 x 1024, with its companion from the resampled pixels.
void installResampled(ImageRecord& image) {
    // The resample may replace the buffer inside the record, which is why the record is taken by
    // reference and the caller must free image.pixels afterwards, not a pointer saved earlier. If
    // the size is not reached or the companion can't be made, the installed pair stays as it is.
    imageResample(image, ENVIRONMENT_SIZE, ENVIRONMENT_SIZE);
    if (image.pixels == nullptr || image.width != ENVIRONMENT_SIZE || image.height != ENVIRONMENT_SIZE) return;
    uint8_t* companion = companionOf(image.pixels, ENVIRONMENT_SIZE, ENVIRONMENT_SIZE);
    if (companion) installEnvironment(image.pixels, companion, ENVIRONMENT_SIZE, ENVIRONMENT_SIZE, nullptr);
    std::free(companion);
}

// The embedded file first (decoded by its extension), else the file of that base name in the data
// folder; nothing when neither decodes.
int32_t YUB_MSABI loadEnvironment(Args a, int32_t*, const char*) {
    const char* name = scriptTextOf(a[0]);
    if (name == nullptr) return -1;
    uint8_t *decoded = nullptr, *cubed = nullptr;
    bool loaded = false;
    if (const EmbeddedFile* f = sceneFindEmbeddedFile(currentScene, name); f && f->data && f->size > 0)
        loaded = envImageLoadMemory(name, &decoded, &cubed, f->data, size_t(f->size));
    // The data folder is tried only when the embedded file is absent, empty or fails to decode, so
    // an embedded file hides one of the same name on disk.
    if (!loaded) {
        char path[1024];
        loaded = imagePath(name, path, sizeof path) && envImageLoadFile(path, &decoded, &cubed);
    }
    // The companion is made again from the resampled image.
    std::free(cubed);
    if (!loaded || decoded == nullptr) {
        std::free(decoded);
        return -1;
    }
    ImageRecord image;
    image.pixels = decoded;
    // The loaders hand back bare pixel pointers, so the size is read from environmentImageRecord.
    // It has to be read before another environment image is decoded.
    image.width = environmentImageRecord.width;
    image.height = environmentImageRecord.height;
    installResampled(image);
    std::free(image.pixels);
    return 0;
}

// Non-null defaultEnvironment.pixels is the sign that both halves are ready, so it is set only
// after the companion exists. A failure leaves it null, and the next call tries the decode again.
bool defaultEnvironmentReady() {
    if (defaultEnvironment.pixels) return true;
    ImageRecord image;
    // A grey image is refused because companionOf copies 4 bytes for each pixel, and a grey one
    // holds a single byte for each.
    if (!frameHooks.environmentImageDecode || !frameHooks.environmentImageDecode(&image) || image.pixels == nullptr ||
        image.width <= 0 || image.height <= 0 || image.isGrey) {
        std::free(image.pixels);
        return false;
    }
    imageResample(image, ENVIRONMENT_SIZE, ENVIRONMENT_SIZE);
    defaultCompanion.pixels = image.pixels ? companionOf(image.pixels, ENVIRONMENT_SIZE, ENVIRONMENT_SIZE) : nullptr;
    if (defaultCompanion.pixels == nullptr) {
        std::free(image.pixels);
        return false;
    }
    // The buffer now belongs to the kept record, so it is not freed here; probeEnvironmentRelease
    // does that.
    defaultEnvironment = image;
    defaultCompanion.width = defaultCompanion.height = ENVIRONMENT_SIZE;
    return true;
}

// The file name is not used.
int32_t YUB_MSABI restoreEnvironment(Args, int32_t*, const char*) {
    if (!defaultEnvironmentReady()) return -1;
    installEnvironment(defaultEnvironment.pixels, defaultCompanion.pixels, ENVIRONMENT_SIZE, ENVIRONMENT_SIZE, nullptr);
    return 0;
}

// Image slot img at its own size; a grey image is spread to RGBA first.
int32_t YUB_MSABI setEnvironmentImage(Args a, int32_t*, const char*) {
    const ImageRecord* image = imageSlotAt(a[0].intValue);
    if (image == nullptr || image->pixels == nullptr || image->width <= 0 || image->height <= 0) return -1;
    const int32_t w = image->width, h = image->height;
    const size_t count = size_t(w) * size_t(h);
    // The pair is made from a private copy, so the image slot keeps its pixels and its grey
    // format.
    uint8_t* rgba = static_cast<uint8_t*>(std::malloc(count * 4));
    if (rgba == nullptr) return -1;
    if (image->isGrey) {
        for (size_t i = 0; i < count; ++i) {
            // One grey byte fills red, green and blue: 90 becomes 90, 90, 90 with alpha 255.
            std::memset(rgba + i * 4, image->pixels[i], 3);
            rgba[i * 4 + 3] = 255;
        }
    } else {
        std::memcpy(rgba, image->pixels, count * 4);
    }
    uint8_t* companion = companionOf(rgba, w, h);
    if (companion) installEnvironment(rgba, companion, w, h, ENVIRONMENT_OWNER);
    std::free(companion);
    std::free(rgba);
    return companion ? 0 : -1;
}

// The scene's surroundings seen from the camera eye toward pos into the environment target, the
// environment sphere behind them; the target, projection and view back afterwards.
int32_t YUB_MSABI drawEnviro(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    Vec3 pos;
    // Checked before any device state changes, so this return has nothing to restore.
    if (!argVec3(a[1], pos)) return -1;
    RenderDevice& d = drawDevice();
    s->enviroTexture = s->envPrecalcTexture;
    // Target and projection size are saved before the switch below. The clear must follow the
    // switch, or it would wipe the target that was being drawn to.
    const int32_t keptTarget = devOption(d, OPTION_TARGET);
    const int32_t keptW = d.projectionWidth, keptH = d.projectionHeight;
    renderState(d, 9, s->environmentTarget);
    devClearAll(d);
    renderState(d, 21, 265);
    devSetProjection(d, ENVIRONMENT_SIZE, ENVIRONMENT_SIZE);
    const Vec3 eye = s->cameraEye;
    sceneRenderEnvironment(s, &eye, &pos, a[0].intValue);
    if (playerParam(PARAM_DRAWENV)) drawEnvironmentSphere(1);
    d.projectionWidth = keptW;
    d.projectionHeight = keptH;
    devSetProjection(d, keptW, keptH);
    renderState(d, 21, 264);
    renderState(d, 21, 16);
    renderState(d, 21, 257);
    renderState(d, 9, keptTarget);
    cameraSendView();
    // Done after cameraSendView, so the effect receives its matrices once the camera's view is
    // back, not during the environment render.
    if (EffectBuffer* e = sceneBuiltinEffect(s, ROLE_ENV_MAP_EFFECT)) {
        devBufferSetViewProj(*e, "VIEWPROJ");
        devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
    }
    return s->enviroTexture;
}

int32_t YUB_MSABI drawEachEnviro(Args a, int32_t*, const char*) {
    // Only exactly 1 switches this on, so 2 counts as off. drawEnvMappingInLight differs: there
    // any value but 0 is on.
    currentScene->enviroEachDraw = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI setTextureEnviro(Args a, int32_t*, const char*) {
    const int32_t stage = a[0].intValue;
    if (stage < 0 || stage > 7) return -1;
    devBindStage(drawDevice(), stage, currentScene->enviroTexture);
    return 0;
}

int32_t YUB_MSABI drawEnvMappingInLight(Args a, int32_t*, const char*) {
    currentScene->envMappingInLight = a[0].intValue != 0 ? 1 : 0;
    return 0;
}

// --- per-object environment mapping

int32_t YUB_MSABI setEnvMap(Args a, int32_t*, const char*) {
    MeshObject* o = selectedObject;
    if (o == nullptr) return -1;
    const int32_t v = a[0].intValue;
    // Values other than 0 and 1 leave the switch alone, yet the object is still marked as changed
    // and the call returns 0.
    if (v == 0 || v == 1) o->envMapped = uint8_t(v);
    o->envSettingsChanged = 1;
    return 0;
}

// The glass bit (value 4) goes: glass and environment mapping exclude each other.
int32_t YUB_MSABI setAddedEnvMapping(Args a, int32_t*, const char*) {
    MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    // Clears that one bit and keeps the others: flags of 13 become 9.
    o->renderFlags0 &= ~4;
    o->envMapped = 1;
    return 0;
}

int32_t YUB_MSABI setAddedEnvTexture(Args a, int32_t*, const char*) {
    MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    // texture2 holds 16 bits, so the texture number has to fit that range. Each face of the object
    // gets the same one.
    for (int32_t f = 0; f < o->faceCount; ++f) o->faces[f].texture2 = int16_t(a[1].intValue);
    return 0;
}

int32_t YUB_MSABI isAddedEnvMapping(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    // A missing object answers 0, the same as an object with mapping off, so the result can be
    // used directly as a condition.
    return o != nullptr && o->envMapped != 0 ? 1 : 0;
}

// --- renders into textures

int32_t YUB_MSABI renderToTexture(Args, int32_t*, const char*) {
    RenderDevice& d = drawDevice();
    // The frame under way is ended before the whole frame is rendered, and devFrameBegin opens one
    // again so the script can go on drawing.
    devFrameEndFlush(d);
    devClearAll(d);
    devSetProjection(d, d.width, d.height);
    Mat4 identity;
    mat4Identity(identity);
    devSetView(d, identity);
    renderWholeFrame(0);
    devFrameBegin(d);
    return 0;
}

// Added object wo alone over a transparent background, resampled to w x h into the named char array.
int32_t YUB_MSABI renderAddedToTexture(Args a, int32_t*, const char*) {
    MeshObject* o = addedAt(currentScene, a[0].intValue);
    Vec3 cam, tgt;
    const int32_t w = a[4].intValue, h = a[5].intValue;
    const ScriptBytes target = scriptBytesOfVariable(scriptVariableNamed(a[3]));
    if (o == nullptr || !target.present() || !argVec3(a[1], cam) || !argVec3(a[2], tgt) || !scriptSideValid(w) ||
        !scriptSideValid(h))
        return 0;
    ImageRecord image;
    renderAddedSnapshot(*o, image, cam, tgt, 0, a[6].intValue);
    imageResizeBox(image, w, h);
    // The copy below reads w x h x 4 bytes, so it runs only if the resize really reached that
    // size. At 256 x 128 that is 131072 bytes. The script gets 0 in each case and can't tell a
    // skipped copy from a finished one.
    if (image.pixels && image.width == w && image.height == h) {
        const int64_t bytes = int64_t(w) * h * 4;
        copyBoundedBytes(target.data, target.size, image.pixels, bytes, bytes);
    }
    std::free(image.pixels);
    return 0;
}

// Each row pairs a script declaration with its handler, and the parameter order there is the index
// order in a[]. The template number must match the place of _sfn: in
// modifyTextureWithReflectionOwner it is the fourth parameter, hence 3. Changing a declaration
// means changing the handler's indices too.
const BuiltinIntRow probeEnvironmentIntRows[] = {
    {"int initProbe(int basesize)", initProbe},
    {"int freeProbe()", freeProbe},
    {"int createEnvMapFromProbe(int size,char * _buffer)", createEnvMapFromProbe<false>},
    {"int createEnvMapFromProbeFlip(int size,char * _buffer)", createEnvMapFromProbe<true>},
    {"int createTextureWithProbe(vector p)", createTextureWithProbe<-1>},
    {"int createTextureWithProbeOwner(vector p,char * _sfn)", createTextureWithProbe<1>},
    {"int modifyTextureWithProbe(int nt,vector p)", modifyTextureWithProbe<-1>},
    {"int modifyTextureWithProbeOwner(int nt,vector p,char * _sfn)", modifyTextureWithProbe<2>},
    {"int createTextureWithReflection(vector p,vector N)", createTextureWithReflection<-1>},
    {"int createTextureWithReflectionOwner(vector p,vector N,char * _sfn)", createTextureWithReflection<2>},
    {"int modifyTextureWithReflection(int nt,vector p,vector N)", modifyTextureWithReflection<-1>},
    {"int modifyTextureWithReflectionOwner(int nt,vector p,vector N,char * _sfn)", modifyTextureWithReflection<3>},
    {"int loadEnvironment(char *filename)", loadEnvironment},
    {"int restoreEnvironment(char *filename)", restoreEnvironment},
    {"int setEnvironmentImage(int img)", setEnvironmentImage},
    {"int drawEnviro(int depth,vector pos)", drawEnviro},
    {"int drawEachEnviro(int onoff)", drawEachEnviro},
    {"int setTextureEnviro(int stage)", setTextureEnviro},
    {"int drawEnvMappingInLight(int onoff)", drawEnvMappingInLight},
    {"int setEnvMap(int onoff)", setEnvMap},
    {"int setAddedEnvMapping(int add)", setAddedEnvMapping},
    {"int setAddedEnvTexture(int add,int nt)", setAddedEnvTexture},
    {"int drawAddedIsEnvMapping(int wo)", isAddedEnvMapping},
    {"int isAddedEnvMapping(int wo)", isAddedEnvMapping},
    {"int renderToTexture()", renderToTexture},
    {"int renderAddedToTexture(int wo,vector cam,vector tgt,char * _buf,int w,int h,int bound)", renderAddedToTexture},
};

const BuiltinFloatRow probeEnvironmentFloatRows[] = {
    {"float setViewWithProbe(vector pos,char * orientation,matrix mv,vector cam,vector targ,int set)",
     setViewWithProbe},
};

}  // namespace

BuiltinRowList probeEnvironmentBuiltinRows() {
    // The counts come from the arrays themselves, so an added row needs no other edit. The list
    // points into static arrays and stays valid for the whole run of the program.
    return {probeEnvironmentIntRows, int32_t(std::size(probeEnvironmentIntRows)), probeEnvironmentFloatRows, int32_t(std::size(probeEnvironmentFloatRows))};
}

// Frees the memory held between calls: the cross and the kept default pair. The device textures
// 1100 and 1101 are not touched here.
void probeEnvironmentRelease() {
    freeProbeCross();
    imageRecordFree(defaultEnvironment);
    imageRecordFree(defaultCompanion);
}

// Puts back values that a script may have changed, in the current scene and in globals outside it.
// currentScene must be set before the call, as it is used unchecked.
void sceneBuiltinsRestartReset() {
    SceneContext* s = currentScene;
    s->reflectionEffectMode = 1;
    s->interiorReflectionFunction = nullptr;
    s->envMappingInLight = 0;
    s->zonesOff = 0;
    s->zoneDepth = 2;
    s->fourtyProbeTarget = 0;
    waterDistanceDivisor = 1.5f;
    glowSettings.aspect = 0.1f;
    glowSettings.divisor = 48.0f;
    daylightMinDistance = 16.0f;
}
