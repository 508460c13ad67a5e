#pragma once

// Windowing set-up: the GUI scale from the screen, the toolkit's three fonts rendered from an outline
// font, the built-in GUI textures and their release as a named group; and the two loading-progress
// pictures the GUI hands to the script library.

#include <cstdint>

struct RenderDevice;
struct WindowManager;

// Texture slots of the toolkit's fonts for a texture base.
inline int32_t windowTextFontSlot(int32_t base) { return (base + 97) * 10; }
inline int32_t windowDarkFontSlot(int32_t base) { return base * 10 + 972; }
inline int32_t windowIconFontSlot(int32_t base) { return base * 10 + 975; }

// The device the toolkit makes its textures on and draws with; set with the player's fonts
// (fontsAttachDevice). Null: nothing is drawn or created.
extern RenderDevice* guiDevice;

// The size table's divisor for a screen int(mm) millimetres high (23 from 122 up).
float windowSizeDivisor(int32_t mm);

void bwInitWindowing(WindowManager& manager, const char* fontName, float scale, float screenMm, float dpiScale);
// Stores the base and the group name "GI<base>"; answers 0.
int32_t bwSetTextureName(WindowManager& manager, int32_t base);
// Releases the group's textures ("GITEX" too for "GI0"), then clears the name.
void bwReleaseTextures(WindowManager& manager);

// The default loading picture as `progressBarDisplay` takes it.
void guiProgressDisplay(float fraction, bool present);
// Puts the default picture into `progressBarDisplay` and the custom display's frame steps into
// `customProgressFrame`.
void guiInstallProgressDisplays();

// The static set-up row: constructs the window manager and the toolbar.
void guiStaticSetup();
