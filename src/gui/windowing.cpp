/*
 * Prepares what the toolkit draws with and supplies the loading pictures. bwSetTextureName comes
 * first, as bwInitWindowing uses its base to choose texture slots and its name to stamp the
 * textures; bwReleaseTextures later frees them by that name. The scales are worked out from the
 * screen's pixels and millimetres before the three fonts are rendered. The loading displays share
 * drawBars and do nothing until guiDevice exists and is created.
 */
#include "gui/windowing.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "gui/dialog_model.h"
#include "gui/fonts/font_atlas_builder.h"
#include "gui/fonts/outline_fonts.h"
#include "gui/fonts/text3d_font.h"
#include "gui/gui_pictures.h"
#include "platform/fonts/system_fonts.h"
#include "player/window/message_pump.h"
#include "script/progress_hooks.h"

RenderDevice* guiDevice = nullptr;

namespace {

constexpr const char* PICTURE_GROUP = "GITEX";

// Texture records keep the stamping name's pointer: every name handed to the device lives as long
// as the process, whatever later becomes of the manager's copy.
const char* lastingName(const char* name) {
    static std::set<std::string> names;
    return names.insert(name).first->c_str();
}

struct SizeRun {
    int32_t lastMm;
    float divisor;
};
// Must stay in rising order of lastMm, because the first row that reaches the size is taken.
constexpr SizeRun SIZE_TABLE[] = {{1, 5.0f},    {5, 6.0f},    {7, 7.0f},   {8, 8.0f},   {9, 8.5f},   {11, 9.0f},
                                  {12, 9.5f},   {14, 10.0f},  {15, 10.5f}, {18, 11.0f}, {21, 12.0f}, {25, 13.0f},
                                  {29, 14.0f},  {33, 15.0f},  {38, 16.0f}, {44, 17.0f}, {51, 18.0f}, {58, 19.0f},
                                  {77, 20.0f},  {102, 21.0f}, {121, 22.0f}};
constexpr float LARGE_SCREEN_DIVISOR = 23.0f;

struct FontLook {
    int32_t body;
    int32_t size;
    int32_t bold;
    int32_t outlinePasses;
    int32_t shadow;  // offset on both axes; 0 no shadow
    int32_t shadowAlpha;
};

// The styles are set before the face is opened and the strip built, and the builder is closed only
// after the font has taken its glyphs from it. The styles use the builder's own numbers.
void renderFont(BitmapFont& font, const std::string& path, const FontLook& look, int32_t slot, float spaceWidth) {
    FontAtlasBuilder builder;
    fontInitFreeType(builder);
    fontSetAtlasStyle(builder, 1, look.body);
    fontSetAtlasStyle(builder, 8, 0x323232);
    fontSetAtlasStyle(builder, 2, look.size);
    fontSetAtlasStyle(builder, 11, look.bold);
    fontSetAtlasStyle(builder, 5, look.outlinePasses);
    // Packs the same offset into both 16-bit halves: 3 becomes 0x00030003. Without a shadow this
    // style is not set at all.
    if (look.shadow != 0) fontSetAtlasStyle(builder, 6, (look.shadow & 0xFFFF) | (look.shadow << 16));
    fontSetAtlasStyle(builder, 13, look.shadowAlpha);
    fontOpenFace(builder, path.c_str());  // without a face the builder gives an empty strip
    fontSetDevice(font, guiDevice);
    fontBuildFromAtlas(font, builder, slot, false);
    fontSetCharSpacing(font, 0.0f);
    fontSetSpaceWidth(font, spaceWidth);
    fontCloseFace(builder);
}

// The underscore is drawn 8 wide, centred where the wider glyph stood.
void narrowUnderscore(BitmapFont& font) {
    const int32_t index = fontGlyphIndex(font, '_');
    if (index < 0 || index >= FONT_LIST_LIMIT) return;
    GlyphCell& cell = font.glyphs[index];
    const int32_t shift = (cell.width - 8) / 2;
    cell.width = 8;
    cell.stripX += shift;
    cell.pageX += shift;
}

// The loading pictures draw only once the device exists: a load may report before start-up made it.
RenderDevice* drawingDevice() { return guiDevice != nullptr && guiDevice->created ? guiDevice : nullptr; }

// The grey bar forms a one-pixel frame around the white one. On an 800 x 1000 screen it is 82 high
// from y 459, and at fraction 0.5 the white part is 399 wide and 80 high. The fraction is used as
// given, without a clamp.
void drawBars(RenderDevice& device, float fraction) {
    const float w = float(device.width), h = float(device.height);
    const float e = 0.04f * h;
    devBindStage0(device, GUI_WHITE_TEXTURE);
    devQuadRgb(device, 0.0f, h / 2 - e - 1, w, 2 * e + 2, 0, 0, 1, 1, 0.25f, 0.25f, 0.25f);
    devQuadRgb(device, 1.0f, h / 2 - e, (w - 2) * fraction, 2 * e, 0, 0, 1, 1, 1, 1, 1);
}

// First of three steps run through CUSTOM_FRAME. It clears and sets up the frame; customBar then
// changes state 1 to 0 before drawing, and customEnd finishes the frame.
void customBegin() {
    if (drawingDevice() == nullptr) return;
    RenderDevice& device = *guiDevice;
    devClearAll(device);
    devViewportFull(device);
    devResetProjection(device);
    devSetState(device, 1, 1);
    devSetState(device, 4, 5);
}

void customBar(float fraction) {
    if (drawingDevice() == nullptr) return;
    devSetState(*guiDevice, 1, 0);
    drawBars(*guiDevice, fraction);
}

void customEnd(bool present) {
    if (drawingDevice() == nullptr || !present) return;
    // The bars are only queued until this flush, so it must come before the present. The next
    // frame is begun straight away so that drawing can go on. Unlike guiProgressDisplay, this step
    // pumps no messages.
    devFlushBatches(*guiDevice);
    devPresent(*guiDevice);
    devFrameBegin(*guiDevice);
}

constexpr CustomProgressFrame CUSTOM_FRAME{customBegin, customBar, customEnd};

}  // namespace

// A size belongs to the first row whose limit is not below it: 24 mm takes the row ending at 25
// and gives 13. Zero and negative sizes give the first divisor, 5.
float windowSizeDivisor(int32_t mm) {
    for (const SizeRun& run : SIZE_TABLE)
        if (mm <= run.lastMm) return run.divisor;
    return LARGE_SCREEN_DIVISOR;
}

// Can run without a device: the scales then come from the screen size already in the manager, and
// the built-in pictures are left out.
void bwInitWindowing(WindowManager& manager, const char* fontName, float scale, float screenMm, float dpiScale) {
    static const WindowManager initial{};
    std::memcpy(manager.colours, initial.colours, sizeof manager.colours);
    manager.drawFrames = 1;
    manager.blackFrames = 0;
    manager.reliefSize = 0;
    RenderDevice* device = guiDevice;
    // The device gets the lasting copy, because bwReleaseTextures empties the manager's own. With
    // no name set, the textures get no group.
    const char* group = manager.textureName[0] != 0 ? lastingName(manager.textureName) : nullptr;
    if (device != nullptr) devSetTextureOwner(*device, group);

    if (device != nullptr) {
        manager.screenWidth = device->width;
        manager.screenHeight = device->height;
    }
    manager.initScale = scale;
    manager.screenMm = screenMm;
    manager.dpiScale = dpiScale;
    std::snprintf(manager.fontName, sizeof manager.fontName, "%s", fontName != nullptr ? fontName : "");

    // k is a length in pixels that the other measures are fractions of. A screen 1080 pixels and
    // 100 mm high has divisor 21, so k is about 51.4 and panelHeight 129 at a dpiScale of 1.
    const float k = float(manager.screenHeight) / windowSizeDivisor(int32_t(screenMm));
    manager.panelHeight = int32_t(k * 2.52f / dpiScale);
    // Dividing by scale * 15 cancels the size the font is rendered at. With k 51.4 the menu text
    // comes out about 11.2 pixels high whether scale is 1 or 2; a larger scale only gives a finer
    // strip.
    manager.menuTextScale = k * 0.2184f / (dpiScale * scale * 15.0f);
    manager.dialogTextScale = k * 0.168f * manager.userScale / (dpiScale * scale * 15.0f);

    // The named file of the fonts folder, or the best match of its family.
    const std::string path = platformFontPath(manager.fontName);
    const int32_t base = manager.textureBase;
    const int32_t size = int32_t(scale * 15.0f);
    const int32_t shadow = int32_t(3.0f * scale);
    // State 7 is 16 only while the fonts are made and returns to 15 before the pictures are
    // loaded.
    if (device != nullptr) devSetState(*device, 7, 16);
    renderFont(manager.textFont, path, {0xFFFFFF, size, 0, 0, shadow, 150}, windowTextFontSlot(base), 3.0f * scale);
    renderFont(manager.darkFont, path, {0x191919, size, 0, 0, shadow, 40}, windowDarkFontSlot(base), 3.0f * scale);
    // The icon font has a fixed size of 64, whatever the scale. Each base has ten slots to itself:
    // base 0 puts the fonts at 970, 972 and 975, base 1 at 980, 982 and 985.
    renderFont(manager.iconFont, path, {0xFFFFFF, 64, 1, 6, 0, 150}, windowIconFontSlot(base), 10.0f);
    if (device != nullptr) devSetState(*device, 7, 15);
    narrowUnderscore(manager.textFont);
    narrowUnderscore(manager.darkFont);

    // The pictures have fixed slots, so only base 0 loads them. They get their own group, which
    // bwReleaseTextures frees together with "GI0".
    if (base == 0 && device != nullptr) {
        devSetTextureOwner(*device, PICTURE_GROUP);
        for (const GuiPicture& picture : guiPictures)
            devTextureSet(*device, picture.slot, picture.width, picture.height, picture.rgba, picture.width,
                          picture.height, 0);
        devSetTextureOwner(*device, nullptr);
    }
}

int32_t bwSetTextureName(WindowManager& manager, int32_t base) {
    manager.textureBase = base;
    std::snprintf(manager.textureName, sizeof manager.textureName, "GI%d", base);
    return 0;
}

void bwReleaseTextures(WindowManager& manager) {
    // Without a name the device would release every texture; there is no group to release then.
    if (guiDevice != nullptr && manager.textureName[0] != 0) {
        RenderDevice& device = *guiDevice;
        // The owner set here limits the release to that group. It is set back to null at the end
        // so that later textures are not stamped with a released name.
        devSetTextureOwner(device, lastingName(manager.textureName));
        devTextureReleaseAll(device);
        if (std::strcmp(manager.textureName, "GI0") == 0) {
            devSetTextureOwner(device, PICTURE_GROUP);
            devTextureReleaseAll(device);
        }
        devSetTextureOwner(device, nullptr);
    }
    // With the name gone a second call releases nothing. The base is kept, so bwSetTextureName has
    // to run again before the next set-up if its textures are to have a group.
    manager.textureName[0] = 0;
}

void guiProgressDisplay(float fraction, bool present) {
    if (drawingDevice() == nullptr) return;
    RenderDevice& device = *guiDevice;
    devClearAll(device);
    devSetViewport(device, 0, 0, device.width, device.height);
    devSetProjection(device, device.width, device.height);
    devSetState(device, 1, 0);
    devSetState(device, 4, 5);
    drawBars(device, fraction);
    // Without present the bars stay queued for whoever finishes the frame.
    if (!present) return;
    devFlushBatches(device);
    devPresent(device);
    // Handling window messages here keeps the window responsive during a long load.
    pumpMessages();
    devFrameBegin(device);
}

void guiInstallProgressDisplays() {
    progressBarDisplay.store(guiProgressDisplay);
    // The pointer stays good because CUSTOM_FRAME has static storage.
    customProgressFrame.store(&CUSTOM_FRAME);
}

void guiStaticSetup() {
    bwInitWindowManager(windowManager);
    font3dInitFont(text3DFont);
    // The static toolbar starts in the state a set-up gives it; making it again at the first set-up
    // would copy its 650 kB of initialised pages for a program that never shows one.
    static bool toolbarSetUpBefore = false;
    if (toolbarSetUpBefore) bwToolbarInit(toolbar);
    toolbarSetUpBefore = true;
}
