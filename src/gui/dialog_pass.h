#pragma once

// What the widgets of one dialog share while it is drawn: its placement and scales, the layer, and
// the small drawing and input steps every kind uses. Inside gui/ only.

#include <cstdint>

struct DialogItem;
struct FileCtrlItem;
struct RenderDevice;
struct TextCtrlItem;
struct WindowManager;
struct bwDialog;

struct DialogPass {
    WindowManager& manager;
    bwDialog* dialog;
    RenderDevice* device;  // null: input only
    float X = 0, B = 0;    // the dialog's left and the top of its body
    float s = 1, ts = 1, dts = 1, fh = 1;
    bool front = false;
    bool pressOverControl = false;  // left button down over a check box, button or slider while editing
};

// The mouse inside [x, x + w) x [y, y + h).
bool passMouseIn(float x, float y, float w, float h);
// The left button is down on the front layer.
bool passClick(const DialogPass& pass);
// Clears the left button and starts the key-repeat counter; the click is taken for this frame.
void passConsumeClick(DialogPass& pass);
// Space while the repeat counter is at 0: the key is cleared and the counter started.
bool passTakeSpace(DialogPass& pass);
// A key cell set: cleared with the typed flag.
bool passTakeKey(int32_t code);
void passOpenKeyboard(WindowManager& manager, DialogItem* item);
void passCloseKeyboard(WindowManager& manager);

// Quads in the panel texture (or the white one), bound first.
void passPanelQuad(DialogPass& pass, float x, float y, float w, float h, float u2, float v2, float r, float g,
                   float b, float a);
void passWhiteQuad(DialogPass& pass, float x, float y, float w, float h, float r, float g, float b, float a);
// Scaled UV: u to item w / dialog w, v to item h / dialog h.
float passScaledU(const DialogPass& pass, float w);
float passScaledV(const DialogPass& pass, float h);
// Text in the text font; nothing without a device.
void passText(DialogPass& pass, float x, float y, const char* text, float size, float r, float g, float b);
void passTextCentred(DialogPass& pass, float x, float y, const char* text, float size, float r, float g, float b);
// The advance of one character at a size, as the font draws it.
float passAdvance(const WindowManager& manager, uint8_t ch, float size);
// Clip drawing to the rectangle until passUnclip.
void passClip(DialogPass& pass, float x, float y, float w, float h);
void passUnclip(DialogPass& pass);

// The widgets with their own files; each answers whether it reports its id this frame.
bool bwDrawTextCtrl(DialogPass& pass, TextCtrlItem* item, bool isCursor);
bool bwDrawFileCtrl(DialogPass& pass, FileCtrlItem* item);
