#pragma once

// The immediate-mode interface panels: 512 lists, check boxes, sliders and buttons at fixed screen
// rectangles, made, filled, drawn and read back through the one built-in `interface`. The table
// lives for the whole process and keeps its content across restarts.

#include <cstdint>

#include "foundation/lists/first_use_table.h"

inline constexpr int32_t INTERFACE_PANELS = 512;
inline constexpr int32_t PANEL_ENTRIES = 4096;
inline constexpr int32_t PANEL_TEXT_SIZE = 1024;

inline constexpr int32_t PANEL_FREE = -1;
inline constexpr int32_t PANEL_LIST = 1;
inline constexpr int32_t PANEL_CHECK_BOX = 2;
inline constexpr int32_t PANEL_SLIDER = 3;
inline constexpr int32_t PANEL_BUTTON = 4;

struct InterfacePanel {
    int32_t top;
    int32_t kind;
    char caption[PANEL_TEXT_SIZE];
    int32_t x, y, w, h;
    int32_t red, green, blue;
    int32_t sliderValue;
    int32_t checked;
    int32_t caret;  // list: the caret in the edited row; button: 1 when clicked in the last draw
    int32_t userValue;
    int32_t texture;
    char* texts[PANEL_ENTRIES];  // owned 1024-byte buffers, null when empty
    uint8_t editable[PANEL_ENTRIES];
    int32_t rows;
    int32_t selectedRow;

    // Out of line; the table's storage is zero-filled before each record is constructed.
    InterfacePanel();
    ~InterfacePanel();
    InterfacePanel(const InterfacePanel&) = delete;
    InterfacePanel& operator=(const InterfacePanel&) = delete;
};

// Made by the first call that reaches a panel: a program without panels never writes its 20 MB.
extern FirstUseTable<InterfacePanel, INTERFACE_PANELS> interfacePanels;
// 0..9, advanced by every call; the caret of an edited row shows while it is above 5.
extern int32_t interfaceBlinkCounter;

// Releases every entry and frees the panel (kind -1); its other fields stay.
void bwPanelDestroy(InterfacePanel& panel);
// One more than the highest entry that holds a text.
int32_t panelEntryCount(const InterfacePanel& panel);

// One call of `interface`: s is null for the row without it; sCapacity is the bytes do 22 may
// write into s (0 when it may not be written).
int32_t interfaceCall(int32_t n, int32_t value, int32_t op, char* s, int32_t sCapacity);
