// Loads a scene pack into the main scene on an off-screen device, places the camera, draws every
// world and added object through one pass and writes the picture as a binary PPM.
//   render_demo PACK --size WxH --capture OUT.ppm [--eye x,y,z --target x,y,z] [--level N]
//               --pass plain|lit|own|sun|clones|sunmap|facemaps:L|point:L[:shadows]|spot:L:dx,dy,dz
//                      |spotmap:L:dx,dy,dz:TEX|probe:x,y,z|cubeprobe:x,y,z|snapshot:N|balls:N|mirror|dynamic
//                      |frame
//                      [--clones N]
// plain: the plain display (the objects one by one, as the frame draws them while the scene's
// high-quality mode is off). lit: every object's ambient draw and its light draws with the built-in
// lit effects (the per-vertex lights of morphing meshes; objects without morph keys take their
// plain twins, the per-pixel light and the ambient effect).
// own: every added object's ambient draw and its own lights with the effects its contexts choose.
// sun: every added object through the per-object sunlit entry (in sunlight: the sun and one point
// light; otherwise the own-effect draw). A pack without precalculated geometry gets the effect
// buffers of a high-quality load for the passes other than plain. clones: N clones of world object 0
// (16 by default; kind 0 when it has a bone tree, else kind 1, which the lit draws of morphing meshes
// draw) on a square grid around it, always visible, drawn through the clone scene pass.
// sunmap: the sun's shadow map of every object (each counts as casting and lit first by the sun, as
// the tool stands in for the scripts and the light assignment); facemaps:L the four face maps of
// the scene's light L side by side. Their capture is the map itself, 128 x 128 per map, each texel's
// decoded value (the distance times MULTI.x, white where nothing was drawn) as a grey level; MULTI.x
// is 1 / (2 daylightDistance) for the sun and 1 / (2 range) for the light, and the lighting level is
// at least 1.
// point, spot and spotmap: what the player draws for the scene lit by its light L alone. point: the
// whole frame with L the scene's only light (its shadows when ":shadows" follows); spot and spotmap:
// the whole frame without the scene's lights, then L drawn as a script draws a spot light along
// (dx, dy, dz) with shadows, or a spot map along it projecting texture TEX with shadows. The tool
// stands in for the script's shadow switches: every object casts.
// probe and cubeprobe: the views of a probe at (x, y, z), each drawn by the plain display in place of
// the script function a probe may be given: probe's capture is the new 2048 x 2048 texture (the
// latitude-longitude map turned by 180 degrees), cubeprobe's the realtime cube panorama (512 x 256).
// snapshot:N: added object N alone over black (the capture surface's 256 x 256), framed by the
// snapshot's bound camera along the orbit's view unless --eye and --target place it. balls:N: N
// volumetric balls on a sphere of radius 2 around the camera target, drawn over the cleared frame.
// mirror: the lit pass, then the water-plane pre-pass and, when it finds a plane, the mirror image
// of every object on the eye's side drawn through it and the reflection blur. dynamic: the ambient
// pass, then the frame's dynamic lights (the lights the added objects carry) without shadows.
// frame: the whole visible frame (mode 1) in high-quality mode, the scene drawn by the render of its
// lighting level.
// Without --eye and --target the orbit camera looks at the selected world object as a project load
// leaves it; --level sets the scene's lighting level (the built-in effects it needs are made).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "gui/gui_install.h"
#include "mesh/mesh_record.h"
#include "device/textures/render_targets.h"
#include "platform/d3d11/d3d11_device.h"
#include "platform/window/window_system.h"
#include "player/startup/builtin_textures.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_refresh.h"
#include "player/run/run_control.h"
#include "player/frame/scene_run_hooks.h"
#include "player/startup/startup_device.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/camera.h"
#include "render/drawing/draw_device.h"
#include "render/effects/effect_creation.h"
#include "render/effects/effects_install.h"
#include "render/lighting_level.h"
#include "render/main_scene_tables.h"
#include "render/passes/clone_passes.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/shadows/light_shadow_maps.h"
#include "render/passes/own_effect_draw.h"
#include "render/passes/lights/point_light_pass.h"
#include "render/passes/lights/spot_passes.h"
#include "render/passes/broadcasts.h"
#include "render/passes/shadows/scene_shadow_maps.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "render/passes/lights/sunlit_draw.h"
#include "render/probes/probe_capture.h"
#include "render/features/quickballs.h"
#include "render/probes/realtime_probe.h"
#include "render/passes/lights/dynamic_lights.h"
#include "render/passes/material_hooks.h"
#include "render/passes/reflections/mirror_pass.h"
#include "render/passes/reflections/water_prepass.h"
#include "render/scene_view.h"
#include "render/render_install.h"
#include "render/probes/snapshot.h"
#include "player/run/script_host_ops.h"
#include "render/frame/whole_frame.h"
#include "scene/frame/camera_placement.h"
#include "scene/objects/clone_slots.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_buffers.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/pack/scene_project_reader.h"
#include "scene/scene_player_hooks.h"
#include "player/load/high_quality_steps.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/keyframe_store.h"
#include "scene/scene_static_setup.h"
#include "scene/textures/slot_uploads.h"
#include "device/device_log.h"
#include "builtins/scene/lights/light_shadow.h"
#include "tool_args.h"

namespace {

const char* const USAGE =
    "usage: render_demo PACK --size WxH --capture OUT.ppm [--eye x,y,z --target x,y,z] [--level N]\n"
    "                   --pass plain|lit|own|sun|clones|sunmap|facemaps:L|point:L[:shadows]|mirror|dynamic\n"
    "                          |spot:L:dx,dy,dz|spotmap:L:dx,dy,dz:TEX|probe:x,y,z|cubeprobe:x,y,z\n"
    "                          |snapshot:N|balls:N|frame [--clones N] [--log FILE]\n"
    "Loads the scene pack into the main scene off screen, places the camera (the orbit camera unless\n"
    "--eye and --target are given), draws every world and added object through the pass and writes the\n"
    "picture as a binary PPM. plain: the plain display; lit: the ambient and light draws of the built-in\n"
    "lit effects; own: the added objects with their own effects; sun: the added objects through the\n"
    "sunlit entry (the sun and a point light where the sun reaches, else their own effects); clones:\n"
    "N clones (1 to 16384, 16 by default) of world object 0 on a grid through the clone scene pass.\n"
    "sunmap: the sun's shadow map of every object; facemaps:L: the four face maps of light L side by\n"
    "side; their picture is the map, 128 x 128 per map, the decoded distances as grey levels.\n"
    "point, spot, spotmap: the whole frame lit by light L alone (point: the frame with L the only light,\n"
    "shadows with \":shadows\"; spot and spotmap: L drawn along dx,dy,dz as a script draws it, with\n"
    "shadows, spotmap projecting texture TEX).\n"
    "probe, cubeprobe: the probe's views at x,y,z drawn by the plain display; the picture is the new\n"
    "2048 x 2048 probe texture, or the 512 x 256 realtime cube panorama. snapshot:N: added object N\n"
    "alone (256 x 256, black where it is not). balls:N: N volumetric balls around the camera target.\n"
    "frame: the whole frame in high-quality mode, the scene drawn by its lighting level's render.\n"
    "--level sets the lighting level. --log keeps the engine log in FILE (else it goes to a temporary\n"
    "folder removed at exit).\n"
    "Status 1 when the pack, the device or the capture fails, 2 for a wrong command line.\n";

struct Options {
    const char* pack = nullptr;
    int width = 320;
    int height = 240;
    std::string capture;
    std::string pass;
    bool placed = false;
    Vec3 eye{}, target{};
    long level = -1;
    long clones = 16;
    int32_t light = -1;  // facemaps:L and the light passes
    bool shadows = false;
    Vec3 direction{};
    long texture = 0;
    Vec3 point{};    // probe and cubeprobe
    long count = 0;  // snapshot and balls
};

constexpr int32_t MAP_SIDE = 128;

bool isMapPass(const std::string& pass) { return pass == "sunmap" || pass == "facemaps"; }
bool readVector(const char* text, Vec3* out);
bool isLightPass(const std::string& pass) { return pass == "point" || pass == "spot" || pass == "spotmap"; }
bool isCapturePass(const std::string& pass) {
    return pass == "probe" || pass == "cubeprobe" || pass == "snapshot" || pass == "balls";
}

constexpr int32_t PROBE_WORK = 50038;
constexpr int32_t PROBE_PANORAMA = 50039;
constexpr int32_t CAPTURE_SIDE = 256;
constexpr int32_t BALL_TEXTURE = 1090;

// "probe:x,y,z", "cubeprobe:x,y,z", "snapshot:N", "balls:N" into the options; false with the reason.
bool readCapturePass(Options* o, std::string* why) {
    const size_t colon = o->pass.find(':');
    const std::string kind = o->pass.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : o->pass.substr(colon + 1);
    if (kind == "probe" || kind == "cubeprobe") {
        if (!readVector(rest.c_str(), &o->point)) {
            *why = kind + " takes its position as x,y,z";
            return false;
        }
    } else {
        char* end = nullptr;
        const long n = std::strtol(rest.c_str(), &end, 10);
        const long most = kind == "snapshot" ? SCENE_OBJECTS - 1 : QUICKBALL_CAPACITY;
        if (rest.empty() || *end != '\0' || n < (kind == "snapshot" ? 0 : 1) || n > most) {
            *why = kind == "snapshot" ? "snapshot takes an added object number" : "balls takes a count 1 to 65536";
            return false;
        }
        o->count = n;
    }
    o->pass = kind;
    return true;
}

// "point:L[:shadows]", "spot:L:dx,dy,dz", "spotmap:L:dx,dy,dz:TEX" into the options; false with the
// reason for a malformed one.
bool readLightPass(Options* o, std::string* why) {
    const std::string text = o->pass;
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        const size_t colon = text.find(':', at);
        parts.push_back(text.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
        if (colon == std::string::npos) break;
        at = colon + 1;
    }
    const std::string& kind = parts[0];
    const size_t wanted = kind == "point" ? 2 : kind == "spot" ? 3 : 4;
    const bool shadowsWord = kind == "point" && parts.size() == 3 && parts[2] == "shadows";
    if (parts.size() != wanted && !shadowsWord) {
        *why = kind == "point" ? "point takes L or L:shadows" : kind == "spot" ? "spot takes L:dx,dy,dz"
                                                                                : "spotmap takes L:dx,dy,dz:TEX";
        return false;
    }
    char* end = nullptr;
    const long light = std::strtol(parts[1].c_str(), &end, 10);
    if (parts[1].empty() || *end != '\0' || light < 0 || light >= SCENE_LIGHTS) {
        *why = kind + " takes a light number 0 to 1023";
        return false;
    }
    o->light = int32_t(light);
    o->shadows = kind != "point" || shadowsWord;
    if (kind != "point" && !readVector(parts[2].c_str(), &o->direction)) {
        *why = kind + " takes its direction as dx,dy,dz";
        return false;
    }
    if (kind == "spotmap") {
        o->texture = std::strtol(parts[3].c_str(), &end, 10);
        if (parts[3].empty() || *end != '\0' || o->texture < -24 || o->texture >= 4096) {
            *why = "spotmap takes a texture number";
            return false;
        }
    }
    o->pass = kind;
    return true;
}

// "x,y,z" as three finite numbers.
bool readVector(const char* text, Vec3* out) {
    float v[3];
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        v[i] = std::strtof(p, &end);
        if (end == p || !(v[i] == v[i]) || v[i] > 1e30f || v[i] < -1e30f) return false;
        if (i < 2 && *end != ',') return false;
        if (i == 2 && *end != '\0') return false;
        p = end + 1;
    }
    *out = Vec3{v[0], v[1], v[2]};
    return true;
}

bool parse(ToolArgs& args, int argc, char** argv, Options* o) {
    if (!args.read(argc, argv, 1, 1)) return false;
    o->pack = args.file(0);
    if (!toolSizeOption(args, 8192, &o->width, &o->height)) return false;
    if (const char* capture = args.value("--capture")) o->capture = capture;
    if (o->capture.empty()) {
        args.usageError("--capture is needed");
        return false;
    }
    o->pass = args.value("--pass") ? args.value("--pass") : "";
    if (o->pass.rfind("facemaps:", 0) == 0) {
        char* end = nullptr;
        const char* number = o->pass.c_str() + 9;
        const long light = std::strtol(number, &end, 10);
        if (end == number || *end != '\0' || light < 0 || light >= SCENE_LIGHTS) {
            args.usageError("facemaps takes a light number 0 to 1023");
            return false;
        }
        o->light = int32_t(light);
        o->pass = "facemaps";
    }
    for (const char* kind : {"probe:", "cubeprobe:", "snapshot:", "balls:"})
        if (o->pass.rfind(kind, 0) == 0) {
            std::string why;
            if (!readCapturePass(o, &why)) {
                args.usageError(why);
                return false;
            }
            break;
        }
    for (const char* kind : {"point:", "spot:", "spotmap:"})
        if (o->pass.rfind(kind, 0) == 0) {
            std::string why;
            if (!readLightPass(o, &why)) {
                args.usageError(why);
                return false;
            }
            break;
        }
    if (o->pass != "plain" && o->pass != "lit" && o->pass != "own" && o->pass != "sun" && o->pass != "clones" &&
        o->pass != "mirror" && o->pass != "dynamic" && o->pass != "frame" && !isMapPass(o->pass) && !isLightPass(o->pass) &&
        !isCapturePass(o->pass)) {
        args.usageError(o->pass.empty() ? "--pass is needed" : "no pass \"" + o->pass + "\"");
        return false;
    }
    const char* eye = args.value("--eye");
    const char* target = args.value("--target");
    if ((eye == nullptr) != (target == nullptr)) {
        args.usageError("--eye and --target go together");
        return false;
    }
    if (eye != nullptr) {
        if (!readVector(eye, &o->eye) || !readVector(target, &o->target)) {
            args.usageError("--eye and --target take x,y,z");
            return false;
        }
        o->placed = true;
    }
    if (args.value("--clones") != nullptr && o->pass != "clones") {
        args.usageError("--clones goes with --pass clones");
        return false;
    }
    return args.number("--level", 0, 3, &o->level) && args.number("--clones", 1, SCENE_CLONE_SLOTS, &o->clones);
}

// The device off screen, made and filled as start-up makes it: the textures the draws use by number.
bool createDevice(const ToolArgs& args, const Options& o) {
    RenderDevice& device = renderDevice();
    devSetWindow(device, nullptr);
    // The device's options and secondary surfaces as the player's start-up sets them (the texture
    // numbers of the bump maps, the lights' shadow maps); the map passes' pictures take each map at
    // 128 x 128.
    startupDeviceOptions(device, startupSizes(o.width, o.height, false));
    if (isMapPass(o.pass))
        for (int32_t code = 50046; code <= 50058; ++code) devSetSecondarySquare(device, code, MAP_SIDE);
    if (isCapturePass(o.pass)) {
        devSetSecondarySquare(device, PROBE_WORK, CAPTURE_SIDE);
        devSetSecondarySize(device, PROBE_PANORAMA, 2 * CAPTURE_SIDE, CAPTURE_SIDE);
        devSetSecondarySquare(device, CAPTURE_TARGET, CAPTURE_SIDE);
        devSetSecondarySize(device, DENSITY_TARGET, o.width, o.height);
        devSetState(device, 8, 50058);
    }
    device.focal = float(o.width) * 0.4f;
    if (devCreateOrResize(device, o.width, o.height) != 1) {
        args.refuse("the graphics device could not be created: " + devCreateErrorText());
        return false;
    }
    startupDeviceOptionsMade(device);
    builtinTexturesAndFonts(device);
    viewWidth = o.width;
    viewHeight = o.height;
    drawDeviceUse(&device);
    mainScene.device = &device;
    return true;
}

// The passes other than the plain display draw the buffers a high-quality load builds (the objects'
// effect buffers, sharing the built-in effects). A pack without precalculated geometry loads without
// them, and the plain display's own buffers have a vertex format the built-in effects cannot read:
// such a scene gets them here, as the object built-ins build them.
void buildEffectBuffers(SceneContext& s) {
    if (s.buffersActive != 0) return;
    for (int32_t i = 0; i < std::min(s.worldCount, SCENE_OBJECTS); ++i) sceneBuildWorldObjectBuffers(&s, i);
    for (int32_t i = 0; i < std::min(s.addedCount, SCENE_OBJECTS); ++i) sceneBuildAddedBuffers(&s, i);
    s.buffersActive = 1;
}

void placeCamera(const Options& o) {
    // The default orbit a project load leaves (zoom, angles, target at the origin), as the player's
    // first frame starts from.
    keyframeStoreRelease();
    if (o.placed) {
        // The scene's own camera: the eye and target as given.
        cameraPlacement.cameraMode = CAMERA_MODE_SCENE;
        mainScene.cameraEye = o.eye;
        mainScene.cameraTarget = o.target;
    }
    RenderDevice& device = renderDevice();
    devSetProjection(device, o.width, o.height);
    cameraApplySettings();
}

// The camera's view and the reflection on every built-in effect, as the frame's broadcasts leave them
// before the object draws.
void sendView(SceneContext& s) {
    for (EffectBuffer* e : s.builtinEffects)
        if (e != nullptr) {
            devBufferSetViewProj(*e, "VIEWPROJ");
            devBufferSetMatrix(*e, "REFLEC", s.device->reflection.m);
        }
}

// mode -1: the ambient draw and every light of the object; 0 the ambient draw alone.
void drawLit(SceneContext& s, int32_t mode = -1) {
    RenderDevice& d = *s.device;
    const int32_t keptMode = s.lightPassMode;
    s.lightPassMode = mode;
    for (int32_t i = 0; i < std::min(s.worldCount, SCENE_OBJECTS); ++i) {
        MeshObject* o = s.worldObjects[i];
        if (o == nullptr) continue;
        devSetWorld(d, placementMatrix(o->rotation, o->position));
        renderWorldObjectLit(&s, -1, i, -1, o->position, 0, 0, 0.0f, LIT_DRAW, &s);
    }
    for (int32_t i = 0; i < std::min(s.addedCount, SCENE_OBJECTS); ++i) {
        MeshObject* o = s.addedObjects[i];
        if (o == nullptr) continue;
        devSetWorld(d, o->transformMode == 512 ? o->worldMatrix : placementMatrix(o->rotation, o->position));
        renderAddedObjectLit(&s, -1, i, -1, o->position, 0, 0, 0.0f, LIT_DRAW, &s);
    }
    s.lightPassMode = keptMode;
}

// The ambient draw and every light of the object in one call, as in the lit pass.
void drawOwn(SceneContext& s) {
    const int32_t keptMode = s.lightPassMode;
    s.lightPassMode = -1;
    Mat4 identity;
    mat4Identity(identity);
    for (int32_t i = 0; i < std::min(s.addedCount, SCENE_OBJECTS); ++i) {
        MeshObject* o = s.addedObjects[i];
        if (o == nullptr) continue;
        const Mat4 world = o->transformMode == 512 ? o->worldMatrix : placementMatrix(o->rotation, o->position);
        renderObjectOwnEffect(&s, i, o->position, world, identity, -1, -1, 0, &s);
    }
    s.lightPassMode = keptMode;
}

// The per-object entry reads the placement from worldMatrix; the sun test data counts as present when
// some world object has render kind 2, as the whole-scene renders decide it.
void drawSun(SceneContext& s) {
    const int32_t keptMode = s.lightPassMode;
    s.lightPassMode = -1;
    s.sunTestDataPresent = 0;
    for (int32_t i = 0; i < std::min(s.worldCount, SCENE_OBJECTS); ++i)
        if (s.worldObjects[i] != nullptr && s.worldObjects[i]->renderFlags0 == 2) s.sunTestDataPresent = 1;
    for (int32_t i = 0; i < std::min(s.addedCount, SCENE_OBJECTS); ++i) {
        MeshObject* o = s.addedObjects[i];
        if (o == nullptr) continue;
        if (o->transformMode != 512) o->worldMatrix = placementMatrix(o->rotation, o->position);
        renderAddedObjectWithSun(&s, i, &s);
    }
    s.lightPassMode = keptMode;
}

// The pack carries no clones: the slots are filled here, on a square grid in x and z around world
// object 0, 2.5 radii apart, always visible (forceDraw 888).
void drawClones(SceneContext& s, int32_t n) {
    const MeshObject* o = s.worldCount > 0 ? s.worldObjects[0] : nullptr;
    if (o == nullptr) return;
    const int32_t side = int32_t(std::ceil(std::sqrt(double(n))));
    const float step = 2.5f * std::max(o->boundingRadius, 0.5f);
    for (int32_t i = 0; i < n; ++i) {
        clonesResetSlot(&s, i);
        CloneSlot& c = s.cloneSlots[i];
        c.source = 0;
        c.sourceKind = s.worldBoneTrees[0] != nullptr ? 0 : 1;
        c.forceDraw = 888;
        c.position[0] = o->position.x + step * (float(i % side) - 0.5f * float(side - 1));
        c.position[1] = o->position.y;
        c.position[2] = o->position.z + step * (float(i / side) - 0.5f * float(side - 1));
        c.vsParam[0] = c.vsParam[1] = c.vsParam[2] = c.vsParam[3] = 1.0f;
        c.psParam[0] = c.psParam[1] = c.psParam[2] = c.psParam[3] = 1.0f;
    }
    s.cloneCount = n;
    s.clonesEnabled = 1;
    s.sceneReady = 1;
    mat4Identity(*reinterpret_cast<Mat4*>(s.baseMatrix));
    const int32_t keptMode = s.lightPassMode;
    s.lightPassMode = -1;
    renderClonesPass(&s, &s);
    s.lightPassMode = keptMode;
}

// Every object casting, as the scripts' shadow switches would leave it.
void markShadowCasters(SceneContext& s) {
    for (int32_t i = 0; i < std::min(s.worldCount, SCENE_OBJECTS); ++i)
        if (MeshObject* o = s.worldObjects[i]) o->shadowMode = 1;
    for (int32_t i = 0; i < std::min(s.addedCount, SCENE_OBJECTS); ++i)
        if (MeshObject* o = s.addedObjects[i]) o->shadowMode = 1;
}

// Every object drawn, cast and lit first by the sun: the marks the frame's visibility and light
// assignment and the scripts' shadow switches would leave.
void prepareShadowCasters(SceneContext& s, IntList* listed) {
    for (int32_t i = 0; i < std::min(s.worldCount, SCENE_OBJECTS); ++i)
        if (MeshObject* o = s.worldObjects[i]) {
            if (o->transformMode != 512) o->worldMatrix = placementMatrix(o->rotation, o->position);
            o->zoneMark = 1;
            s.worldObjectLocked[i] = 1;
            listAppend(*listed, i);
        }
    for (int32_t i = 0; i < std::min(s.addedCount, SCENE_OBJECTS); ++i)
        if (MeshObject* o = s.addedObjects[i]) {
            if (o->transformMode != 512) o->worldMatrix = placementMatrix(o->rotation, o->position);
            o->nearView = 1;
            o->shadowMode = 1;
            o->zoneLights[0] = LIGHT_SUN;
        }
}

// The decoded texel values of `count` maps side by side as grey levels (RGBA).
std::vector<uint8_t> mapPicture(RenderDevice& d, int32_t firstCode, int32_t count) {
    std::vector<uint8_t> picture(size_t(MAP_SIDE) * MAP_SIDE * size_t(count) * 4, 0);
    for (int32_t k = 0; k < count; ++k) {
        uint8_t* pixels = nullptr;
        int32_t w = 0, h = 0;
        devReadSecondary(d, firstCode + k, &pixels, &w, &h);
        for (int32_t y = 0; y < std::min(h, MAP_SIDE); ++y)
            for (int32_t x = 0; x < std::min(w, MAP_SIDE); ++x) {
                const uint8_t* p = pixels + (size_t(y) * size_t(w) + size_t(x)) * 4;
                const double v = p[0] / 255.0 / 16777216.0 + p[1] / 255.0 / 65536.0 + p[2] / 255.0 / 256.0 + p[3] / 255.0;
                const uint8_t grey = uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
                uint8_t* q = &picture[(size_t(y) * MAP_SIDE * size_t(count) + size_t(k) * MAP_SIDE + size_t(x)) * 4];
                q[0] = q[1] = q[2] = grey;
                q[3] = 255;
            }
        std::free(pixels);
    }
    return picture;
}

// The sun's map or light L's four face maps; false (with the reason) when the light is not the scene's.
bool drawMaps(SceneContext& s, const Options& o, std::vector<uint8_t>* picture, int32_t* width, std::string* why) {
    RenderDevice& d = *s.device;
    IntList listed;
    prepareShadowCasters(s, &listed);
    const Mat4 view = d.cameraView;
    if (o.pass == "sunmap") {
        multiVector.x = 0.5f / daylightDistance;
        s.shadowMapDirty[0] = 1;
        renderShadowMapPass(&s, 0, view, &listed, LIGHT_SUN, s.sunDirection, 13);
        *picture = mapPicture(d, s.shadowRenderTarget, 1);
        *width = MAP_SIDE;
    } else if (o.light >= s.lightCount) {
        *why = "the scene has no light " + std::to_string(o.light);
    } else {
        d.lights[o.light] = s.sceneLights[o.light];
        multiVector.x = 0.5f / std::max(d.lights[o.light].range, 1.0f);
        for (int32_t& dirty : s.lightFaceMapDirty) dirty = 1;
        for (int32_t k = 0; k < 4; ++k) {
            Vec3 direction = FACE_MAP_DIRECTIONS[k];
            vec3Normalize(direction);
            renderPointLightFaceMap(&s, k, view, o.light, direction, 0);
        }
        *picture = mapPicture(d, s.shadowRenderTarget, 4);
        *width = 4 * MAP_SIDE;
    }
    listFreeAllNodes(listed);
    return why->empty();
}

// The whole visible frame in high-quality mode, as the player's frame draws it.
void drawWholeFrame(SceneContext& s) {
    s.highQualityMode = 1;
    renderWholeFrame(1);
}

// Light L of the pack as the pass draws it: a point light stays the scene's only light; a spot light
// or spot map takes its position, colour, attenuation and range as a script's light, and the pack
// loads without its lights.
bool takeLight(ScenePackRecord& record, const Options& o, ImmediateLight* light, std::string* why) {
    if (o.light >= int32_t(record.lights.size())) {
        *why = "the scene has no light " + std::to_string(o.light);
        return false;
    }
    const PackLight kept = record.lights[size_t(o.light)];
    const float* slot = kept.slot;
    light->position = Vec3{slot[0], slot[1], slot[2]};
    light->colour = Vec3{slot[3], slot[4], slot[5]};
    light->attenuation = slot[6];
    light->range = slot[7];
    light->direction = o.direction;
    light->texture = int32_t(o.texture);
    light->shadows = o.shadows;
    record.lights.clear();
    if (o.pass == "point") record.lights.push_back(kept);
    return true;
}

// What the player draws for a scene lit by light L, every object casting as the scripts' shadow
// switches would leave them: a point light, the frame of the scene with L its only light, drawn by
// the lighting level's render with the light's shadows while shadows are on (a script's point light
// draws the same); a spot light or spot map, the frame of the scene without lights, then the light's
// additive pass as the light built-ins draw it each frame.
void drawLightPass(SceneContext& s, const Options& o, const ImmediateLight& light) {
    markShadowCasters(s);
    shadowMode = o.shadows ? 1 : 0;
    drawWholeFrame(s);
    if (o.pass == "point") return;
    immediateLightPass(&s, o.pass == "spot" ? ImmediateLightPass::Spot : ImmediateLightPass::SpotMap, light);
}

// The probe's views drawn by the plain display, standing in for a script function.
int ownerToken = 0;
CompiledFunction* const PLAIN_VIEWS = reinterpret_cast<CompiledFunction*>(&ownerToken);

// RGBA rows to the PPM (alpha dropped).
bool writeRgba(const std::string& path, const uint8_t* pixels, int32_t w, int32_t h) {
    return pixels && toolWritePpm(path.c_str(), pixels, w, h);
}

// The probe, the panorama, the snapshot or the balls; false with the reason.
bool drawCapture(SceneContext& s, const Options& o, std::string* why) {
    RenderDevice& d = *s.device;
    scriptHostOps.runFunction = [](CompiledFunction*) { renderPlainDisplay(); };
    if (o.pass == "probe") {
        const int32_t slot = captureProbe(-1, o.point, PLAIN_VIEWS);
        if (slot < 0) {
            *why = "the probe found no free texture slot";
            return false;
        }
        const TextureSlot& t = s.textureSlots[slot];
        if (!writeRgba(o.capture, t.pixels, t.width, t.height)) *why = "\"" + o.capture + "\": the picture could not be written";
    } else if (o.pass == "cubeprobe") {
        realtimeCubeProbe(PROBE_PANORAMA, PROBE_WORK, o.point, PLAIN_VIEWS);
        uint8_t* pixels = nullptr;
        int32_t w = 0, h = 0;
        devReadSecondary(d, PROBE_PANORAMA, &pixels, &w, &h);
        if (!writeRgba(o.capture, pixels, w, h)) *why = "\"" + o.capture + "\": the picture could not be written";
        std::free(pixels);
    } else if (o.pass == "snapshot") {
        MeshObject* object = o.count < std::min(s.addedCount, SCENE_OBJECTS) ? s.addedObjects[o.count] : nullptr;
        if (!object) {
            *why = "the scene has no added object " + std::to_string(o.count);
            return false;
        }
        ImageRecord image;
        const Vec3 cam = o.placed ? o.eye : viewCamera.eye, tgt = o.placed ? o.target : viewCamera.target;
        renderAddedSnapshot(*object, image, cam, tgt, 1, o.placed ? 0 : 1);
        if (!writeRgba(o.capture, image.pixels, image.width, image.height))
            *why = "\"" + o.capture + "\": the picture could not be written";
        std::free(image.pixels);
    } else {
        quickballCreateEffects();
        quickballReset();
        const Vec3 c = viewCamera.target;
        const double turn = 3.14159265358979 * (3.0 - std::sqrt(5.0));
        for (long i = 0; i < o.count; ++i) {
            const double y = 1.0 - 2.0 * (double(i) + 0.5) / double(o.count), r = std::sqrt(1.0 - y * y);
            quickballAdd(c.x + float(2.0 * r * std::cos(turn * i)), c.y + float(2.0 * y),
                         c.z + float(2.0 * r * std::sin(turn * i)), 0.3f);
        }
        currentTargetCode = 13;
        secondaryTargetActive = 0;
        Vec3 light{0.3f, 0.5f, -1.0f};
        vec3Normalize(light);
        quickballDrawMode(0, BALL_TEXTURE, light, 1.0f);
        devFrameEndFlush(d);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(d, &w, &h);
        if (!writeRgba(o.capture, pixels, w, h)) *why = "\"" + o.capture + "\": the picture could not be written";
        std::free(pixels);
    }
    return why->empty();
}

// The lit pass, then the pre-pass; with a plane the objects on the eye's side mirrored through it (every
// zone counts as seen through the mirror) and the blur.
void drawMirror(SceneContext& s) {
    RenderDevice& d = *s.device;
    drawLit(s);
    s.sceneView = d.cameraView;
    renderInstallHookTables(&s);
    if (renderPlaneObjectsPrepass(&s)) {
        for (int32_t i = 0; i < std::min(s.worldCount, SCENE_OBJECTS); ++i)
            if (MeshObject* o = s.worldObjects[i]) o->neighbourMark = 1;
        const Plane front{-s.reflectionPlane[0], -s.reflectionPlane[1], -s.reflectionPlane[2], -s.reflectionPlane[3]};
        setReflectionPlaneFlag(&s, 1);
        renderObjectsFrontOfPlane(&s, front, d.reflection, float(d.width), float(d.height));
        setReflectionPlaneFlag(&s, 0);
    }
    Mat4 identity;
    mat4Identity(identity);
    devSetReflectionPlane(d, identity);
    renderDepthOfFieldPass(&s);
}

// The ambient pass, then the lights the added objects carry.
void drawDynamic(SceneContext& s) {
    RenderDevice& d = *s.device;
    s.sceneView = d.cameraView;
    mat4Identity(s.viewTransform);
    effectsPrepareLightPass(&s);
    drawLit(s, 0);
    sendView(s);
    renderFrameDynamicLights(&s, false);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    ToolArgs args("render_demo", USAGE,
                  {{"--size", 1}, {"--capture", 1}, {"--eye", 1}, {"--target", 1}, {"--level", 1}, {"--pass", 1}, {"--clones", 1}, {"--log", 1}});
    if (!parse(args, argc, argv, &options)) return args.status();
    devLogSetPath(toolLogPath(args).c_str());
    if (!toolReadableFile(args, options.pack)) return TOOL_REFUSED;
    if (std::getenv("LP_NUM_THREADS") == nullptr) setenv("LP_NUM_THREADS", "0", 0);

    sceneStaticSetup();
    sceneInstallTextureHooks();
    sceneInstallPlayerHooks();
    // The image codecs and the bump maps' normal maps, as the player hands them over: without them a
    // pack's bump textures come out empty and every per-pixel light reads a zero normal.
    guiInstall();
    renderInstall();
    renderEffectsInstall();
    if (!createDevice(args, options)) {
        winPlatformShutdown();
        return TOOL_REFUSED;
    }
    // The main scene as the player's start-up leaves it, drawn on this device.
    SceneContext& s = mainScene;
    sceneStartupMainScene();
    s.device = &renderDevice();
    // The scene as project load leaves it (the precalculation the pack does not carry, the light
    // assignment, the placements), the program's compile aside.
    std::string refusal;
    ScenePackRecord record;
    ImmediateLight light;
    const bool parsed = scenePackParse(options.pack, &record, &refusal);
    scenePackSetMemorySource(nullptr, 0);
    if (parsed && isLightPass(options.pass) && !takeLight(record, options, &light, &refusal)) {
        winPlatformShutdown();
        return args.refuse(refusal);
    }
    if (!parsed || !sceneProjectLoadRecord(record, options.pack, 0, nullptr, &refusal))
        return args.refuse(std::string("\"") + options.pack + "\": " + refusal);
    frameHooks.sceneProjectLoad(0);
    projectLoadHighQualitySteps();
    sceneProjectFinish();
    // The run start's scene steps (OPEN() aside), then the textures the load left to upload, which
    // the player's frames upload step by step.
    sceneRunHooks.runStartScene();
    sceneRunHooks.runStartProgram();
    while (stepDeferredTextureUploads()) {
    }
    frameHooks.applyPendingTextureSlots();
    if (isMapPass(options.pass) && options.level < 1) options.level = 1;
    // As setShadersMethod sets it: the effects the level needs made, a high-quality scene's level-0
    // buffers built or dropped.
    if (options.level >= 0) sceneSetLightingLevel(&s, int32_t(options.level));
    RenderDevice& device = renderDevice();
    // The frame's refresh: the plain buffers of every object for the plain display, the added objects
    // changed since the load in high-quality mode.
    if (options.pass == "plain" || isCapturePass(options.pass) || s.highQualityMode == 1) frameRefreshObjectsOn(device);
    if (options.pass != "plain" && !isCapturePass(options.pass)) buildEffectBuffers(s);
    placeCamera(options);

    int status = TOOL_OK;
    if (devFrameBegin(device)) {
        devClearRgba(device, 0.2f, 0.2f, 0.25f, 1.0f);
        devClearDepth(device);
        devSetState(device, 1, 1);
        if (isCapturePass(options.pass)) {
            std::string why;
            if (!drawCapture(s, options, &why)) status = args.refuse(why);
            winPlatformShutdown();
            return status;
        }
        if (options.pass != "plain" && options.pass != "frame" && !isLightPass(options.pass)) sendView(s);
        if (options.pass == "plain") renderPlainDisplay();
        else if (options.pass == "frame") drawWholeFrame(s);
        else if (options.pass == "lit") drawLit(s);
        else if (options.pass == "own") drawOwn(s);
        else if (options.pass == "clones") drawClones(s, int32_t(options.clones));
        else if (options.pass == "mirror") drawMirror(s);
        else if (options.pass == "dynamic") drawDynamic(s);
        else if (isLightPass(options.pass)) drawLightPass(s, options, light);
        else if (!isMapPass(options.pass)) drawSun(s);
        if (isMapPass(options.pass)) {
            std::vector<uint8_t> picture;
            int32_t width = 0;
            std::string why;
            if (!drawMaps(s, options, &picture, &width, &why)) {
                status = args.refuse(why);
            } else if (!toolWritePpm(options.capture.c_str(), picture.data(), width, MAP_SIDE)) {
                status = args.refuse("\"" + options.capture + "\": the picture could not be written");
            }
            devFrameEndFlush(device);
            winPlatformShutdown();
            return status;
        }
        devFrameEndFlush(device);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(device, &w, &h);
        if (!pixels || !toolWritePpm(options.capture.c_str(), pixels, w, h))
            status = args.refuse("\"" + options.capture + "\": the picture could not be written");
        std::free(pixels);
    } else {
        status = args.refuse("the frame could not be begun");
    }
    winPlatformShutdown();
    return status;
}
