#pragma once

// Drawing one dialog with its widgets and handling the mouse and keys for it in the same walk
// (one call per dialog per frame); the drawing routines the menus and the built-ins share.

#include <cstdint>
#include <string>

struct BitmapFont;
struct BitmapItem;
struct DialogItem;
struct WindowManager;
struct bwDialog;

inline constexpr int32_t GUI_KEY_REPEAT_FRAMES = 25;

// Set when the device wants every bitmap item's picture sent again; cleared after each dialog.
extern uint8_t guiResendPictures;

// Draws the dialog and answers the id of the item activated in this frame (the last in item order
// when several report), or -1.
int32_t bwDrawDialog(WindowManager& manager, bwDialog* dialog);
// The next dialog drawn is the front layer (takes clicks and drags) or lies behind it.
void bwDrawAsFocused(WindowManager& manager);
void bwDrawAsUnfocused(WindowManager& manager);
// The left button is down and the layer is front.
bool bwMouseDownFront(const WindowManager& manager);

// Frame lines of a rectangle (nothing while frames are off; r nested outlines with a relief size r).
void bwDrawFrame(WindowManager& manager, float x, float y, float w, float h, float r, float g, float b);
// Text broken at line breaks and at the last space or tab before w, glyphs at 0.9 x size, stopping
// below y + h.
void bwDrawWrappedText(WindowManager& manager, float x, float y, float w, float h, const char* text, float size);
// The slider at (x, y) with its track and knob; a click on it sets the value. Answers whether the
// value changed by a click.
bool bwDrawSlider(WindowManager& manager, float x, float y, DialogItem* item);
// The text, or "..." and its tail without the fewest leading characters so that it fits the width.
std::string bwFitTextLeft(const BitmapFont& font, const char* text, float size, float width);
// Copies a width x height RGBA picture into the item's pixels by nearest sampling; marks it dirty.
void bwBitmapSetPixels(BitmapItem* item, const uint8_t* rgba, int32_t width, int32_t height);

// What a slider click at mouse x on the track sets (x the slider's left, w its width).
int32_t bwSliderValueAt(int32_t minimum, int32_t maximum, float x, float w, float mouseX);
