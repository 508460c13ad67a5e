#pragma once

// The player's fonts: the device handed to the built-in fonts, the text font rendered from
// "tahoma.ttf" of the fonts folder, and the two interface fonts built from the glyph strip. guiInstall
// puts these into the player's frame hooks.

#include <cstdint>

struct ImageRecord;
struct RenderDevice;

void fontsAttachDevice(RenderDevice* device);
// The text font's strip begun on a thread of its own (FreeType and the font's look-up), so it is ready
// by the time textFontBuild takes it; without it textFontBuild renders the strip itself.
void textFontPrepare();
void textFontBuild();
bool glyphStripDecode(ImageRecord* out);
// light 0: interfaceFont (pages from 2013); 1: interfaceFontLight (from 2023). The strip stays the
// caller's.
void interfaceFontBuild(int32_t light, const ImageRecord* strip);
