// Draws a picture through the render device for a number of frames and writes the last frame read
// back as a binary PPM. Off screen by default; --window shows the frames in a window.
//   device_demo --picture clear|quads|objects|metaballs|plant|plant_blend|text3d|churn --size 320x240 --frames 3
//               --capture out.ppm [--obj out.obj] [--text TEXT] [--window]
// clear: the frame cleared to (0.2, 0.4, 0.6). quads: two coloured quads, a line and a gradient through
// the quad and line batches. objects: two boxes three units ahead, one plain ("DIFFUSE") and one lit
// red by a light at the eye ("TNL"). Both drawn with the device's own effects and a white texture.
// metaballs: one ball (strength 1000, level 10, cell 4) polygonised into its own vertex buffer and
// drawn 40 units ahead; --obj also writes that mesh as OBJ.
// plant: a generated three-level plant with cone branches, a brown trunk and green leaves whose texture
// has alpha, drawn with the plant effects three units ahead; plant_blend: the same plant built for wind
// and turned 30 degrees about z at its top.
// text3d: the 3D text of TEXT (--text, "AB" by default) in DejaVu Sans drawn with the text effect, its
// front caps towards the camera 3 units ahead; prints "matrix" and the 16 elements of world x view x
// projection, and --obj writes the text mesh (in mesh units) as OBJ.
// --effect FILE: no picture; the effect script FILE is compiled on the device, what each of its passes
// draws with is made (shaders, or a pipeline state per pass), and the answer printed as one line:
// "effect: compiled, N passes", or "effect: " and the first line of the error text; given again, the
// files are answered in turn.
// churn: every frame makes a 64 x 64 mipmapped texture (its colour turning with the frame) and a quad
// in a vertex buffer copied to GPU memory (flag 0x200000), draws the texture on the quad and frees
// both, as renders that build their geometry every frame do.
// A device that cannot be created prints the reason and exits with status 1; --help prints the usage.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/effects/compiled_effect.h"
#include "device/lights/device_lights.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/line_batches.h"
#include "device/buffers/mesh_buffers.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/buffers/vertex_formats.h"
#include "device/view_matrices.h"
#include "device/effects/effect_params.h"
#include "foundation/maths/mat4.h"
#include "gui/fonts/text3d_font.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "modelling/metaball_field.h"
#include "modelling/plants/vegetal_generate.h"
#include "modelling/plants/vegetal_model.h"
#include "platform/fonts/system_fonts.h"
#include "platform/window/window_system.h"
#include "device/device_log.h"
#include "tool_args.h"
#include "tool_obj.h"

namespace {

struct Options {
    std::string picture = "clear";
    int width = 320;
    int height = 240;
    long frames = 1;
    std::string capture;
    std::string obj;
    std::string text = "AB";
    std::vector<std::string> effects;
    bool window = false;
};

const char* const USAGE =
    "usage: device_demo [--picture clear|quads|objects|metaballs|plant|plant_blend|text3d|churn] [--size WxH]\n"
    "                   [--frames N] [--capture OUT.ppm] [--obj OUT.obj] [--text TEXT] [--window] [--log FILE]\n"
    "       device_demo --effect FILE.fx [--effect FILE.fx]... [--log FILE]\n"
    "Draws the picture through the render device for N frames (off screen unless --window) and writes\n"
    "the last frame as a binary PPM; --obj writes the metaballs or text3d picture's mesh as OBJ, --text\n"
    "the text of the text3d picture; --log keeps the engine log in FILE (else it goes to a temporary\n"
    "folder removed at exit). Status 1 when the\n"
    "device, window, capture or mesh fails, 2 for a wrong command line. --effect compiles the effect\n"
    "script in FILE and makes its passes' drawing states: \"ok\" (status 0) or the error text (1).\n";

// False after --help or a usage error (reported): the status is args.status().
bool parse(ToolArgs& args, int argc, char** argv, Options* o) {
    if (!args.read(argc, argv, 0, 0)) return false;
    o->window = args.has("--window");
    if (const char* picture = args.value("--picture")) o->picture = picture;
    if (o->picture != "clear" && o->picture != "quads" && o->picture != "objects" && o->picture != "metaballs" &&
        o->picture != "plant" && o->picture != "plant_blend" && o->picture != "text3d" && o->picture != "churn") {
        args.usageError("no picture \"" + o->picture + "\"");
        return false;
    }
    if (const char* obj = args.value("--obj")) o->obj = obj;
    if (const char* text = args.value("--text")) o->text = text;
    if (!o->obj.empty() && o->picture != "metaballs" && o->picture != "text3d") {
        args.usageError("--obj writes the metaballs or text3d picture's mesh");
        return false;
    }
    if (!toolSizeOption(args, 16384, &o->width, &o->height)) return false;
    if (!args.number("--frames", 1, 1000000000L, &o->frames)) return false;
    if (const char* capture = args.value("--capture")) o->capture = capture;
    for (const char* effect : args.values("--effect")) o->effects.emplace_back(effect);
    return true;
}

// Compiles the script of the file and prints the one-line answer; 1 when the file cannot be read, the
// effect does not compile or its passes cannot draw.
int answerEffect(RenderDevice& device, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "device_demo: \"%s\" cannot be read.\n", path.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    EffectBuffer buffer;
    constructEffectBuffer(&buffer);
    devBufferAttach(buffer, device);
    char* error = devBufferSetEffect(buffer, text.str().c_str());
    int status = 1;
    if (error) {
        const std::string answer = error;
        std::printf("effect: %s\n", answer.substr(0, answer.find('\n')).c_str());
    } else if (!devFxPrepareDraw(device, buffer)) {
        std::printf("effect: the passes cannot draw (see the log)\n");
    } else {
        int32_t passes = 0;
        devFxPassCount(buffer.compiledEffect ? buffer.compiledEffect->technique : nullptr, &passes);
        std::printf("effect: compiled, %d passes\n", passes);
        status = 0;
    }
    std::free(error);
    devBufferFree(buffer);
    return status;
}

constexpr int32_t WHITE_SLOT = 1;

void whiteTexture(RenderDevice& device) {
    static uint8_t white[32 * 32 * 4];
    std::memset(white, 255, sizeof white);
    devTextureSet(device, WHITE_SLOT, 32, 32, white, 32, 32, 0);
    devBindStage0(device, WHITE_SLOT);
}

void drawQuads(RenderDevice& device) {
    devClearRgba(device, 0, 0, 0, 1);
    devQuadRgb(device, 20, 20, 100, 60, 0, 0, 1, 1, 1, 0, 0);
    devQuadRgb(device, 140, 20, 100, 60, 0, 0, 1, 1, 0, 1, 0);
    devLine2d(device, 20, 150, 300, 150, 0, 0, 1);
    devQuadGradient(device, 20, 170, 280, 50, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0);
}

// A unit box of vertex colour white with the given format flags.
void box(EffectBuffer& buffer, RenderDevice& device, int32_t flags) {
    MeshObject mesh;
    meshObjectInit(&mesh);
    meshBuildCube(&mesh, 1, 1, 1);
    for (int32_t i = 0; i < mesh.vertexCount; ++i) mesh.vertices[i].colour = Vec4{1, 1, 1, 1};
    devBufferAttach(buffer, device);
    devBufferFromMesh(buffer, &mesh, flags);
    meshFree(&mesh);
}

void drawObjects(RenderDevice& device, EffectBuffer (&boxes)[2]) {
    devClearRgba(device, 0, 0, 0, 1);
    devClearDepth(device);
    // Meshes turn their counter-clockwise side outwards: the faces culled are the clockwise ones.
    devSetState(device, 4, 4);
    devSetFov(device, 60);
    mat4InitIdentity(device.view);
    mat4InitIdentity(device.cameraView);
    device.lightingEnabled = 1;
    device.specularEnabled = 0;
    devSetLight(device, 0, Vec3{0, 0, 0}, 1, 0, 0, 0, 100);
    devLightEnable(device, 0);
    const float xs[2] = {-0.8f, 0.8f};
    for (int32_t i = 0; i < 2; ++i) {
        mat4InitIdentity(device.world);
        device.world.m[12] = xs[i];
        device.world.m[14] = 3;
        device.objectMatrix = device.world;
        devSetGeometry(device, &boxes[i]);
        devDrawBuffer(device);
    }
    devSetGeometry(device, nullptr);
}

// The ball's surface is where the potential 1000 / d^2 falls to 10: a sphere of radius 10. The mesh is
// centred on its centroid, so the world matrix puts it back there.
bool makeMetaball(MetaballField& field, RenderDevice& device) {
    field.cellSize = 4.0f;
    devBufferAttach(field.buffer, device);
    metaballsAddBall(&field, Vec3{0, 0, 40}, 1000.0f);
    metaballsSetThreshold(&field, 10.0f, 0.0f);
    return metaballsPolygonize(&field) > 0 && field.buffer.indexCount > 0;
}

void drawMetaball(RenderDevice& device, MetaballField& field) {
    devClearRgba(device, 0.2f, 0.4f, 0.6f, 1.0f);
    devClearDepth(device);
    devSetState(device, 4, 4);
    devSetFov(device, 60);
    mat4InitIdentity(device.view);
    mat4InitIdentity(device.cameraView);
    mat4InitIdentity(device.world);
    device.world.m[12] = field.centroid.x;
    device.world.m[13] = field.centroid.y;
    device.world.m[14] = field.centroid.z;
    device.objectMatrix = device.world;
    devSetGeometry(device, &field.buffer);
    devDrawBuffer(device);
    devSetGeometry(device, nullptr);
}

constexpr int32_t BARK_SLOT = 2, LEAF_SLOT = 3;

// Solid brown bark; a green leaf disc on a transparent square.
void plantTextures(RenderDevice& device) {
    static uint8_t bark[16 * 16 * 4], leaf[16 * 16 * 4];
    for (int32_t i = 0; i < 16 * 16; ++i) {
        const int32_t x = i % 16, y = i / 16;
        const bool inside = (x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) < 7.0 * 7.0;
        const uint8_t b[4] = {120, 70, 30, 255}, l[4] = {40, 200, 40, uint8_t(inside ? 255 : 0)};
        std::memcpy(bark + 4 * i, b, 4);
        std::memcpy(leaf + 4 * i, l, 4);
    }
    devTextureSet(device, BARK_SLOT, 16, 16, bark, 16, 16, 0);
    devTextureSet(device, LEAF_SLOT, 16, 16, leaf, 16, 16, 0);
}

VegetalDescription plantDescription() {
    VegetalDescription d;
    d.lastLevel = 2;
    d.childLength = 0.6f;
    d.radiusRatio = 0.08f;
    d.branching = 0.6f;
    d.leafSize = 0.15f;
    d.sides = 10;
    d.spread = 50;
    d.startFraction = 0.4f;
    d.random = vegetalRandomTable();
    d.bodyDepth = 2;
    return d;
}

void plantModel(VegetalModel& model, RenderDevice& device, const VegetalDescription& d, bool blend) {
    model.device = &device;
    model.organicTrunk = 0;
    vegetalSetParamBlockA(&model, BARK_SLOT, BARK_SLOT, LEAF_SLOT, 0, 0);
    vegetalSetBuildMode(&model, blend ? 1 : 0);
    model.distortAngles[2] = blend ? 30.0f : 0.0f;
    vegetalGenerate(&model, &d, 1.6f, 0, 0);
}

// The plant stands at (0, 0.9, 3) and grows towards -y, the engine's up, seen through the identity
// camera.
void drawPlant(RenderDevice& device, VegetalModel& model) {
    devClearRgba(device, 0, 0, 0, 1);
    devClearDepth(device);
    devSetFov(device, 60);
    Mat4 m;
    devSetView(device, mat4InitIdentity(m));
    mat4AddTranslation(m, 0, 0.9f, 3);
    devSetWorld(device, m);
    device.objectMatrix = device.world;
    vegetalDrawDefault(&model, Vec3{0, 0, 0}, Vec3{0, 0, 1});
    devSetGeometry(device, nullptr);
}

// The text stands 3 units ahead: mesh X along x, its Z (downwards) along y (the engine's down), its
// front (y = +depth) towards the camera.
void text3dWorld(Mat4& m) {
    mat4InitIdentity(m);
    m.m[5] = 0;
    m.m[6] = -1;
    m.m[9] = 1;
    m.m[10] = 0;
    m.m[14] = 3;
}

bool makeText3d(RenderDevice& device, Text3DFont& font, const std::string& text) {
    font3dInitFont(font);
    font3dResetFont(font);
    if (!font3dOpenFace(font, platformFontPath("DejaVuSans.ttf").c_str())) return false;
    font.device = &device;
    // The text effect reads normals: the text buffer in the vertex format that has them (141).
    font3dSetStyle(font, 5, 1, 0);
    font3dBuildTextMesh(font, text.c_str());
    if (font.textBuffer == nullptr || font.textEffect == nullptr) return false;
    devBufferShareEffect(*font.textBuffer, *font.textEffect);
    return true;
}

void drawText3d(RenderDevice& device, Text3DFont& font) {
    devClearRgba(device, 0, 0, 0, 1);
    devClearDepth(device);
    devSetFov(device, 60);
    Mat4 m;
    devSetView(device, mat4InitIdentity(m));
    text3dWorld(m);
    devSetWorld(device, m);
    device.objectMatrix = device.world;
    EffectBuffer& effect = *font.textEffect;
    devBufferSetWorld(effect, "WORLD");
    devBufferSetViewProj(effect, "VIEWPROJ");
    devBufferSetVector4f(effect, "color", 1.0f, 0.8f, 0.3f, 1.0f);
    devBufferSetVector4f(effect, "alpha", 1.0f, 1.0f, 1.0f, 1.0f);
    devBufferSetTexture(effect, "tex", WHITE_SLOT);
    devSetGeometry(device, font.textBuffer);
    devDrawBuffer(device);
    devSetGeometry(device, nullptr);
}

constexpr int32_t CHURN_SLOT = 4;

// The churn picture's frame: a texture and a quad buffer made, drawn and freed.
void drawChurn(RenderDevice& device, long frame) {
    devClearRgba(device, 0, 0, 0, 1);
    devClearDepth(device);
    static uint8_t pixels[64 * 64 * 4];
    for (int32_t i = 0; i < 64 * 64; ++i) {
        const uint8_t texel[4] = {uint8_t(frame * 7 + i), uint8_t(i / 64 * 4), uint8_t(i % 64 * 4), 255};
        std::memcpy(pixels + 4 * i, texel, 4);
    }
    devTextureSet(device, CHURN_SLOT, 64, 64, pixels, 64, 64, 0x10);
    auto* quad = new EffectBuffer();
    constructEffectBuffer(quad);
    devBufferAttach(*quad, device);
    quad->formatFlags = FORMAT_NOT_INDEXED | FORMAT_VERTEX_UV | FORMAT_COLOUR | FORMAT_UV;
    devBufferAlloc(*quad, 4, 6);
    devBufferMap(*quad);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int32_t k = 0; k < 4; ++k) {
        devBufferSetPosition(*quad, k, corners[k][0], corners[k][1], 0);
        devBufferSetUv(*quad, k, corners[k][0] > 0 ? 1.0f : 0.0f, corners[k][1] > 0 ? 1.0f : 0.0f);
    }
    devBufferUnmap(*quad);
    devBufferMapIndices(*quad);
    devBufferSetTriangle(*quad, 0, 0, 1, 2);
    devBufferSetTriangle(*quad, 1, 0, 2, 3);
    devBufferUnmapIndices(*quad);
    devBindStage0(device, CHURN_SLOT);
    devSetFov(device, 60);
    mat4InitIdentity(device.view);
    mat4InitIdentity(device.cameraView);
    mat4InitIdentity(device.world);
    device.world.m[14] = 3;
    device.objectMatrix = device.world;
    devSetGeometry(device, quad);
    devDrawBuffer(device);
    devSetGeometry(device, nullptr);
    devBindStage0(device, WHITE_SLOT);
    devBufferFree(*quad);
    delete quad;
    devTextureRelease(device, CHURN_SLOT);
}

intptr_t windowProc(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_DESTROY) winPostQuitMessage(0);
    return winDefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // One source, a program per back end: the usage names the program it is.
    const std::string name = DEVICE_DEMO_NAME;
    std::string usage = USAGE;
    for (size_t at = usage.find("device_demo"); at != std::string::npos; at = usage.find("device_demo", at + name.size()))
        usage.replace(at, 11, name);
    ToolArgs args(name.c_str(), usage.c_str(),
                  {{"--picture", true}, {"--size", true}, {"--frames", true}, {"--capture", true}, {"--obj", true},
                   {"--text", true}, {"--effect", true}, {"--window", false}, {"--log", true}});
    if (!parse(args, argc, argv, &options)) return args.status();
    devLogSetPath(toolLogPath(args).c_str());
    RenderDevice& device = renderDevice();
    WinWindow* window = nullptr;
    if (options.window) {
#ifdef DEMO_VULKAN_WINDOW
        winUseVulkanWindows();
#endif
        WinWindowClass windowClass{0, windowProc, nullptr, 0, "DeviceDemo"};
        winRegisterClass(windowClass);
        window = winCreateWindow("DeviceDemo", "device demo", WS_OVERLAPPEDWINDOW, 0, 0, options.width, options.height);
        if (!window) {
            std::fprintf(stderr, "device_demo: the window could not be opened.\n");
            return 1;
        }
        winShowWindow(window, SW_SHOWNORMAL);
    }
    devSetWindow(device, window);
    device.stencilEnabled = 1;
    if (devCreateOrResize(device, options.width, options.height) != 1) {
        std::fprintf(stderr, "device_demo: the graphics device could not be created: %s\n",
                     devCreateErrorText().c_str());
        winPlatformShutdown();
        return 1;
    }
    devViewportFull(device);
    if (!options.effects.empty()) {
        int status = 0;
        for (const std::string& effect : options.effects) status |= answerEffect(device, effect);
        devOptionsClear(device);
        winPlatformShutdown();
        return status;
    }
    whiteTexture(device);
    EffectBuffer boxes[2];
    for (EffectBuffer& b : boxes) constructEffectBuffer(&b);
    if (options.picture == "objects") {
        box(boxes[0], device, FORMAT_COLOUR | FORMAT_UV);  // format 3
        box(boxes[1], device, FORMAT_NORMAL | FORMAT_UV);  // format 5
    }
    // Too large for the stack: 4,096 balls and tubes.
    auto* field = new MetaballField();
    metaballsConstruct(field);
    if (options.picture == "metaballs") {
        if (!makeMetaball(*field, device)) {
            std::fprintf(stderr, "device_demo: the metaball made no mesh.\n");
            return 1;
        }
        if (!options.obj.empty() && !toolWriteObj(field->mesh, options.obj.c_str(), "Metaballs")) {
            std::fprintf(stderr, "device_demo: the mesh could not be written to \"%s\".\n", options.obj.c_str());
            return 1;
        }
    }
    const VegetalDescription plant = plantDescription();
    VegetalModel plantDrawn;
    const bool plantPicture = options.picture == "plant" || options.picture == "plant_blend";
    if (plantPicture) {
        plantTextures(device);
        plantModel(plantDrawn, device, plant, options.picture == "plant_blend");
    }
    Text3DFont text3d{};
    if (options.picture == "text3d") {
        if (!makeText3d(device, text3d, options.text)) {
            std::fprintf(stderr, "device_demo: the 3D text made no buffer.\n");
            return 1;
        }
        Mat4 world, viewProj, all;
        devSetFov(device, 60);
        text3dWorld(world);
        mat4Multiply(viewProj, device.view, device.projection);
        mat4Multiply(all, world, viewProj);
        std::printf("matrix");
        for (float v : all.m) std::printf(" %.9g", v);
        std::printf("\n");
        if (!options.obj.empty() && !toolWriteObj(*text3d.textMesh, options.obj.c_str(), "Text3D")) {
            std::fprintf(stderr, "device_demo: the mesh could not be written to \"%s\".\n", options.obj.c_str());
            return 1;
        }
    }
    bool open = true;
    for (long frame = 0; frame < options.frames && open; ++frame) {
        WinMessage message;
        while (winPeekMessage(&message)) {
            if (message.message == WM_QUIT) open = false;
            winDispatchMessage(&message);
        }
        if (!devFrameBegin(device)) continue;
        if (options.picture == "quads")
            drawQuads(device);
        else if (options.picture == "objects")
            drawObjects(device, boxes);
        else if (options.picture == "metaballs")
            drawMetaball(device, *field);
        else if (plantPicture)
            drawPlant(device, plantDrawn);
        else if (options.picture == "text3d")
            drawText3d(device, text3d);
        else if (options.picture == "churn")
            drawChurn(device, frame);
        else
            devClearRgba(device, 0.2f, 0.4f, 0.6f, 1.0f);
        devFrameEndFlush(device);
        if (frame + 1 == options.frames && !options.capture.empty()) {
            int32_t w = 0, h = 0;
            uint8_t* pixels = devReadBackBuffer(device, &w, &h);
            bool written = pixels && toolWritePpm(options.capture.c_str(), pixels, w, h);
            std::free(pixels);
            if (!written) {
                std::fprintf(stderr, "device_demo: the frame could not be captured to \"%s\".\n", options.capture.c_str());
                return 1;
            }
        }
        devPresent(device);
    }
    for (EffectBuffer& b : boxes) devBufferFree(b);
    metaballsFreeMesh(field);
    delete field;
    vegetalModelFree(&plantDrawn);
    if (options.picture == "text3d") {
        font3dFreeFont(text3d);
        devBufferDelete(text3d.textEffect);
        devBufferDelete(text3d.trailEffect);
    }
    vegetalEffectsRelease();
    devOptionsClear(device);
    winPlatformShutdown();
    return 0;
}
