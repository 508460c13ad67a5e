// Render targets and secondary surfaces, the view set-up a script's own frame needs, and the switches
// the whole-frame render reads (skip draw, draw methods, background, clipping).

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/scene_handlers.h"

#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/state_codes.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "player/frame/frame_drive.h"
#include "player/startup/startup_device.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/effects/effect_creation.h"
#include "render/frame/frame_backdrop.h"
#include "render/frame/whole_frame.h"
#include "render/light_settings.h"
#include "scene/frame/frame_setup.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"
#include "scene/scene_housekeeping.h"
#include "scene/secondary/secondary_program.h"
#include "scene/secondary/secondary_scene.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// The limit applies to each side separately: setupSecondarySurface accepts 8192 and refuses 8193.
constexpr int32_t LARGEST_SURFACE_SIDE = 8192;
constexpr int32_t LAST_NOMINAL_SURFACE = TARGET_SECONDARY_FIRST + 16;  // getSurfaceSize answers up to 50054

// Surface i of code 50038 + i; -1 for any other code.
int32_t surfaceOf(int32_t code) {
    // With the first code at 50038, code 50040 gives index 2. Callers must test for a negative
    // result before using it as an array index.
    return code >= TARGET_SECONDARY_FIRST && code <= TARGET_SECONDARY_LAST ? code - TARGET_SECONDARY_FIRST : -1;
}

// The steps of setRenderTarget and setRenderTargetNoClear; the target is checked first (the back
// buffer or a secondary surface).
int32_t selectTarget(int32_t t, int32_t s, bool clear) {
    // The check comes before any state is touched, so a refused code leaves the previous target,
    // flags and projection in place.
    if (t != TARGET_BACK_BUFFER && surfaceOf(t) < 0) return -1;
    RenderDevice& device = drawDevice();
    currentTargetCode = t;
    secondaryTargetActive = s > 0 ? 1 : 0;
    renderState(device, 1, 1);
    renderState(device, 9, t);
    renderState(device, 8, s != 0 ? 36 : 37);
    // Kind 1, the one setZBuffer sets, is put back to 1 after the target switch, so drawing starts
    // from that value whatever the states in between did to it.
    renderState(device, 1, 1);
    particleDrawScale = 1.0f;
    // The depth range returns to its defaults before the projection is set, so a range from an
    // earlier setNearFar does not carry over to the new target. A script that wants its own range
    // must set it after choosing the target.
    device.nearPlane = defaultNearPlane;
    device.farPlane = defaultFarPlane;
    if (t == TARGET_BACK_BUFFER) {
        // For the back buffer the flag changes only the order of the two calls; nothing is cleared
        // on this path.
        if (clear) {
            devSetViewport(device, 0, 0, viewWidth, viewHeight);
            devSetProjection(device, viewWidth, viewHeight);
        } else {
            devSetProjection(device, viewWidth, viewHeight);
            devSetViewport(device, 0, 0, viewWidth, viewHeight);
        }
    } else {
        // A scale of 2 keeps the projection of the main view while drawing into a surface of
        // another size. Any other scale uses the device's reset projection. The lambda lets both
        // branches below share this choice and differ only in order.
        const auto project = [&] {
            if (s == 2)
                devSetProjection(device, viewWidth, viewHeight);
            else
                devResetProjection(device);
        };
        if (clear) {
            // The target's width and height are read after the switch above, so they describe the
            // newly chosen surface and not the one before it.
            devSetViewport(device, 0, 0, devTargetWidth(device), devTargetHeight(device));
            devClearAll(device);
            project();
        } else {
            project();
            devSetViewport(device, 0, 0, devTargetWidth(device), devTargetHeight(device));
        }
    }
    // The view goes out last, once viewport and projection fit the new target.
    cameraSendView();
    return 0;
}

int32_t YUB_MSABI setRenderTarget(Args a, int32_t*, const char*) { return selectTarget(a[0].intValue, a[1].intValue, true); }
int32_t YUB_MSABI setRenderTargetNoClear(Args a, int32_t*, const char*) {
    return selectTarget(a[0].intValue, a[1].intValue, false);
}

// The back buffer through the main scene's selection, which also puts back viewport and projection.
int32_t YUB_MSABI restoreRenderTarget(Args, int32_t*, const char*) {
    sceneSetRenderTarget(&mainScene, TARGET_BACK_BUFFER);
    cameraSendView();
    return 0;
}

// The offset x, y moves only the viewport. The projection is built from w and h alone, so the
// picture keeps its shape wherever the rectangle is placed.
int32_t YUB_MSABI setViewportRenderTarget(Args a, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    devSetViewport(device, a[0].intValue, a[1].intValue, a[2].intValue, a[3].intValue);
    devSetProjection(device, a[2].intValue, a[3].intValue);
    cameraSendView();
    return 0;
}

// This puts back the full-view projection and viewport but does not switch the target, unlike
// restoreRenderTarget. It suits a script that has changed only the viewport.
int32_t YUB_MSABI renderSettings(Args, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    devSetProjection(device, viewWidth, viewHeight);
    devSetViewport(device, 0, 0, viewWidth, viewHeight);
    cameraSendView();
    return 0;
}

int32_t YUB_MSABI setupSecondarySurface(Args a, int32_t*, const char*) {
    const int32_t i = surfaceOf(a[0].intValue);
    const int32_t w = a[1].intValue, h = a[2].intValue;
    // Everything is checked before the release below, so a bad code or size returns -1 and leaves
    // the existing surface as it was.
    if (i < 0 || w < 1 || h < 1 || w > LARGEST_SURFACE_SIDE || h > LARGEST_SURFACE_SIDE) return -1;
    RenderDevice& device = drawDevice();
    // The old surface goes before the new one is made. If the set-up then fails and -1 is
    // returned, the slot no longer has its previous surface.
    devReleaseSecondary(device, i);
    return devSetupSecondary(device, i, w, h) ? 0 : -1;
}

int32_t YUB_MSABI restoreSecondarySurfaces(Args, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    const SecondarySurfaceSizes& sizes = secondarySurfaceSizes;
    // The recorded count is bounded by the number of surface slots, so a larger count cannot index
    // past the arrays.
    for (int32_t i = 0; i < sizes.count && i < SECONDARY_SURFACE_COUNT; ++i) {
        // A surface that still has its recorded width and height is left alone and keeps its
        // contents; a difference in either side is enough to rebuild it.
        if (device.secondaryWidth[i] == sizes.width[i] && device.secondaryHeight[i] == sizes.height[i]) continue;
        devReleaseSecondary(device, i);
        devSetupSecondary(device, i, sizes.width[i], sizes.height[i]);
    }
    return 0;
}

int32_t YUB_MSABI getSecondarySurfaceWidth(Args a, int32_t*, const char*) {
    const int32_t i = surfaceOf(a[0].intValue);
    // A code that names no surface gives -1, which cannot be mistaken for a width.
    return i < 0 ? -1 : drawDevice().secondaryWidth[i];
}

int32_t YUB_MSABI getSecondarySurfaceHeight(Args a, int32_t*, const char*) {
    const int32_t i = surfaceOf(a[0].intValue);
    return i < 0 ? -1 : drawDevice().secondaryHeight[i];
}

int32_t YUB_MSABI getSurfaceSize(Args a, int32_t*, const char*) {
    const int32_t code = a[0].intValue;
    // The refusal here is 0, where the width and height built-ins give -1. Both ends of the range
    // are included.
    if (code < TARGET_SECONDARY_FIRST || code > LAST_NOMINAL_SURFACE) return 0;
    return drawDevice().secondarySize[code - TARGET_SECONDARY_FIRST];
}

// Only 1 turns skipping on; any other value turns it off. The function's name differs from the
// script's because renderSkipDraw is already the variable it sets.
int32_t YUB_MSABI renderSkipDrawRow(Args a, int32_t*, const char*) {
    renderSkipDraw = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

// The texture store, atlas store and atlas list the device has, selected again on the way out.
class DeviceStoresKept {
public:
    // The device reference is initialized first because the other three members are read through
    // it. The saved pointers are borrowed: nothing is copied or owned, so the stores must outlive
    // this object.
    DeviceStoresKept()
        : device_(sceneOperationsDevice()), store_(device_.currentStore), atlas_(device_.currentAtlasStore),
          list_(device_.atlasList) {}
    ~DeviceStoresKept() {
        devUseTextureStore(device_, store_);
        devUseAtlasStore(device_, atlas_);
        // The list pointer is written after both store calls, so it ends with its saved value
        // whatever those calls do to it.
        device_.atlasList = list_;
    }
    // Copying is forbidden because a copy's destructor would select the saved stores a second
    // time, at a moment of its own.
    DeviceStoresKept(const DeviceStoresKept&) = delete;
    DeviceStoresKept& operator=(const DeviceStoresKept&) = delete;

private:
    // The declaration order is the initialization order, so the device must stay ahead of the
    // members that are read from it.
    RenderDevice& device_;
    TextureStore* store_;
    TextureStore* atlas_;
    LinkedList<AtlasEntry>* list_;
};

// The whole-scene draw of the current scene (full for on = 1): a secondary scene's with its own
// stores on the device, another scene's than the main one with its own lights; the device gets
// back what it had.
int32_t YUB_MSABI renderDrawScene(Args a, int32_t*, const char*) {
    // With no renderer hooked in, the call draws nothing and still returns 0.
    if (lightPassHooks.renderCurrentScene == nullptr) return 0;
    const bool full = a[0].intValue == 1;
    SceneContext* s = currentScene;
    // The main scene is drawn with the device as it stands. The other two cases change shared
    // state around the same call, and each undoes its change before returning.
    if (s == &mainScene) {
        lightPassHooks.renderCurrentScene(full);
    } else if (SecondaryScene* r = secondarySceneOfCurrent()) {
        // This must be built before the secondary scene's stores are selected, or it would save
        // the wrong ones. Its destructor runs at the end of the branch, after the draw.
        const DeviceStoresKept kept;
        secondarySceneSelectStores(r);
        lightPassHooks.renderCurrentScene(full);
    } else {
        // The two light table calls bracket the draw and must stay paired; without the second one
        // the main scene's later drawing would find this scene's lights.
        sceneLightTableToBackup(s);
        lightPassHooks.renderCurrentScene(full);
        sceneLightTableFromBackup();
    }
    return 0;
}

// The main scene's, whichever scene is current: the frame set-up and the light passes read them.
int32_t YUB_MSABI renderDrawChooseMethodStatic(Args a, int32_t*, const char*) {
    mainScene.staticLightingLevel = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI renderDrawChooseMethodDynamic(Args a, int32_t*, const char*) {
    // Like the static level, this goes to the main scene even while another is current. The number
    // is stored as given and nothing is redrawn here.
    mainScene.lightingLevelOverride = a[0].intValue;
    return 0;
}

// The edge buffers of the main scene and its registered secondary scenes, only for a loaded scene.
int32_t YUB_MSABI renderDrawCreateEdgesBuffers(Args, int32_t*, const char*) {
    // Without a loaded scene nothing is created, and the script still receives 0.
    if (mainScene.sceneLoaded == 1) sceneCreateAllEdgeBuffers(&mainScene);
    return 0;
}

// This is the counterpart of the creation above and holds to the same condition, so it too does
// nothing before a scene is loaded.
int32_t YUB_MSABI renderDrawDeleteEdgesBuffers(Args, int32_t*, const char*) {
    if (mainScene.sceneLoaded == 1) sceneDeleteAllEdgeBuffers(&mainScene);
    return 0;
}

// The main scene's built-in effects of every lighting level, shared with its registered secondary
// scenes.
int32_t YUB_MSABI renderDrawInitializeShaders(Args, int32_t*, const char*) {
    effectsCreateAllLevels(&mainScene);
    return 0;
}

int32_t YUB_MSABI setBackground(Args a, int32_t*, const char*) {
    // Only the number is stored; the texture is not looked up here.
    backgroundTexture = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI setClipping(Args a, int32_t*, const char*) {
    // The value belongs to the current scene, unlike the lighting levels above, so a script must
    // select the scene before setting it.
    currentScene->clipping = a[0].floatValue;
    return 0;
}

const BuiltinIntRow targetIntRows[] = {
    {"int setRenderTarget(int secondary,int scale)", setRenderTarget},
    {"int setRenderTargetNoClear(int secondary,int scale)", setRenderTargetNoClear},
    {"int restoreRenderTarget()", restoreRenderTarget},
    {"int setViewportRenderTarget(int x,int y,int w,int h)", setViewportRenderTarget},
    {"int renderSettings()", renderSettings},
    {"int setupSecondarySurface(int nt,int w,int h)", setupSecondarySurface},
    {"int restoreSecondarySurfaces()", restoreSecondarySurfaces},
    {"int getSecondarySurfaceWidth(int nt)", getSecondarySurfaceWidth},
    {"int getSecondarySurfaceHeight(int nt)", getSecondarySurfaceHeight},
    {"int getSurfaceSize(int surf)", getSurfaceSize},
    {"int renderSkipDraw(int toggle)", renderSkipDrawRow},
    {"int renderDrawScene(int on)", renderDrawScene},
    {"int renderDrawChooseMethodStatic(int toggle)", renderDrawChooseMethodStatic},
    {"int renderDrawChooseMethodDynamic(int toggle)", renderDrawChooseMethodDynamic},
    {"int renderDrawCreateEdgesBuffers()", renderDrawCreateEdgesBuffers},
    {"int renderDrawDeleteEdgesBuffers()", renderDrawDeleteEdgesBuffers},
    {"int renderDrawInitializeShaders()", renderDrawInitializeShaders},
    {"int setBackground(int nt)", setBackground},
    {"int setClipping(float clip)", setClipping},
};

}  // namespace

// The row count is taken from the array, so adding a row to the table needs no change here.
BuiltinRowList targetBuiltinRows() { return {targetIntRows, int32_t(std::size(targetIntRows)), nullptr, 0}; }
