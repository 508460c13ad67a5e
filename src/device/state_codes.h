#pragma once

// Numbers the whole engine passes to the device: render-target codes and the render-state value codes
// an effect pass carries. Shared by every back end.

#include <cstdint>

// Where drawing goes (state kind 9, option 74).
inline constexpr int32_t TARGET_BACK_BUFFER = 13;
inline constexpr int32_t TARGET_SURFACE0 = 14;       // secondary surface 0, as an older code
inline constexpr int32_t TARGET_SECONDARY_FIRST = 50038;  // 50038 + i: secondary surface i
inline constexpr int32_t SECONDARY_SURFACE_COUNT = 24;
inline constexpr int32_t TARGET_SECONDARY_LAST = TARGET_SECONDARY_FIRST + SECONDARY_SURFACE_COUNT - 1;

// Surface number of a target code: 0 for 14, i for 50038 + i, -1 for anything else.
inline int32_t targetSurface(int32_t code) {
    if (code == TARGET_SURFACE0) return 0;
    if (code >= TARGET_SECONDARY_FIRST && code <= TARGET_SECONDARY_LAST) return code - TARGET_SECONDARY_FIRST;
    return -1;
}

// Surface number of a read-back code: i for 50038 + i, -1 for anything else (14 included).
inline int32_t readbackSurface(int32_t code) {
    return code >= TARGET_SECONDARY_FIRST && code <= TARGET_SECONDARY_LAST ? code - TARGET_SECONDARY_FIRST : -1;
}

inline bool surfaceNumberValid(int32_t surface) { return surface >= 0 && surface < SECONDARY_SURFACE_COUNT; }

// Value codes of the effect-script render states.
enum PassCode : int32_t {
    CODE_UNDEFINED = 500,
    CODE_TRUE = 508,
    CODE_FALSE = 509,
    CODE_NONE = 514,
    CODE_CW = 515,
    CODE_CCW = 516,
    CODE_ZERO = 517,  // the ten blend factors run ZERO .. INVDSTCOLOR, 517 .. 526
    CODE_ONE = 518,
    CODE_SRCALPHA = 519,
    CODE_INVSRCALPHA = 520,
    CODE_SRCCOLOR = 521,
    CODE_INVSRCCOLOR = 522,
    CODE_DSTALPHA = 523,
    CODE_INVDSTALPHA = 524,
    CODE_DSTCOLOR = 525,
    CODE_INVDSTCOLOR = 526,
    CODE_STENCIL = 530,
    CODE_RENDER = 531,
    CODE_BOTH = 532,
    CODE_STENCIL_NOZTEST = 533,
    CODE_ZBUFFER = 534,
    CODE_INCREMENT = 535,
    CODE_DECREMENT = 536,
    CODE_SET_ONE = 537,
    CODE_EQUAL_ZERO = 538,
    CODE_EQUAL_ONE = 539,
    CODE_ALWAYS = 540,
    CODE_NOT_ONE = 541,
    CODE_NOT_ZERO = 542,
    CODE_LEQUAL_ONE = 543,
    CODE_GEQUAL_ONE = 544,
    CODE_SMOOTH = 547,
    CODE_FLAT = 548,
    CODE_OFFSET_0 = 549,  // OFFSET_0 .. OFFSET_7: 549 .. 556
    CODE_OFFSET_7 = 556,
    CODE_BOTHZ = 573,
    CODE_TWOSIDED = 666,
    CODE_VARIABLE = -666,
};

// Cells of an effect pass's render-state table (124 int32 values) that the device applies.
enum PassStateCell : int32_t {
    PASS_BLEND = 108,
    PASS_SRCBLEND = 109,
    PASS_DSTBLEND = 110,
    PASS_ZBUFFER = 111,
    PASS_ZBUFFERWRITE = 112,
    PASS_ZBIAS = 113,
    PASS_SHADEMODE = 114,
    PASS_ALPHAREF = 117,  // CODE_VARIABLE when the running script supplies the reference
    PASS_CULL = 120,
    PASS_RENDERTARGET = 121,
    PASS_STENCIL = 122,
    PASS_STATE_CELLS = 124,
};
