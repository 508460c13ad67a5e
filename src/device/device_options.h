#pragma once

// The device's 256 option cells. Most cache the render state last set through devSetState so that
// callers can read it back; a few are settings (vertical sync, maximum texture size). Shared by every
// back end: no graphics objects here.

#include <cstdint>

struct OptionCell {
    int32_t value;
    int32_t isSet;  // non-zero once a value was stored
};

inline constexpr int32_t DEVICE_OPTION_COUNT = 256;
inline constexpr int32_t OPTION_UNSET = -666;  // what an unset cell reads

// Cells with a meaning of their own to the device core.
enum DeviceOptionCell : int32_t {
    OPTION_ATLAS_LANES = 66,
    OPTION_MAX_TEXTURE_SIZE = 68,
    OPTION_KIND17_FLAG = 69,
    OPTION_STENCIL_METHOD = 70,
    OPTION_KIND24_FLAG = 72,
    OPTION_KIND33_FLAG = 73,
    OPTION_TARGET = 74,
    OPTION_ENVIRONMENT = 75,
    OPTION_VSYNC = 76,
    OPTION_SECONDARY_ASPECT = 77,
    OPTION_BLEND_PRESET = 78,
    OPTION_CULL = 80,
    OPTION_DEPTH = 81,
    OPTION_KIND22_FLAG = 82,
    OPTION_STENCIL_VARIANT = 85,
    OPTION_KEEP_ATLAS_PIXELS = 86,
    OPTION_DEVICE_CREATED = 87,
    OPTION_MIP_CHAIN = 88,
    OPTION_STORE_TEXTURES = 89,
    OPTION_KIND23_A = 97,
    OPTION_BUMP_ANIMATION = 98,
    OPTION_KIND23_C = 99,
    OPTION_LAYER_RANGE = 100,
    OPTION_KIND19_FLAG = 101,
    OPTION_KIND36_FLAG = 102,
    OPTION_KIND30_FLAG = 103,
    OPTION_PASS_PRESET = 104,
    OPTION_TOGGLE = 105,
    OPTION_DEVICE_READY = 106,
};

// Only the low 8 bits of the cell number count.
int32_t optionRead(const OptionCell* cells, int32_t cell);
void optionWrite(OptionCell* cells, int32_t cell, int32_t value);
// True when the cell is set and holds value.
bool optionHolds(const OptionCell* cells, int32_t cell, int32_t value);
// All 256 cells unset and 0.
void optionsClearCells(OptionCell* cells);
// The cells a new device starts with.
void optionsWriteDefaults(OptionCell* cells);
