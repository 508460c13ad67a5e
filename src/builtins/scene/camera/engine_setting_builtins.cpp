// Assorted engine settings: the noise table's shuffle, the physics rest thresholds, the two options
// of the axis-aligned BSP builder, and a file chooser's wildcard list.

#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/image_slots.h"

#include "gui/dialog_model.h"
#include "gui/file_selector.h"

#include "mesh/bsp/bsp_environment.h"
#include "physics/physics_settings.h"
#include "player/startup/builtin_textures.h"
#include "script/script_records.h"

#include <cstddef>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// The permutation of 0 .. 255 of the reference improved noise.
constexpr uint8_t NOISE_PERMUTATION[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Combines the passes into one 256-entry map, applies it once to the first byte of each four-byte
// cell, and then rebuilds the second byte as a shifted copy of the first.
int32_t YUB_MSABI randomShake(Args a, int32_t*, const char*) {
    constexpr int32_t cells = NOISE_SIDE * NOISE_SIDE;
    // N passes of one permutation are its N-th power: at most 256 distinct powers, so large N costs
    // no more than a table walk.
    uint8_t map[256];
    // Starts as the identity, so an N of 0 or less leaves the first bytes as they are and only the
    // shifted copy is written again.
    for (int32_t i = 0; i < 256; ++i) map[i] = uint8_t(i);
    for (int32_t pass = 0; pass < a[0].intValue; ++pass) {
        for (uint8_t& m : map) m = NOISE_PERMUTATION[m];
        bool identity = true;
        for (int32_t i = 0; i < 256 && identity; ++i) identity = map[i] == i;
        // Once the map is back at the identity, the passes so far form a full period and whole
        // periods can be skipped. With a period of 10 and N = 37, this is reached at pass 9, left
        // is (37 - 10) % 10 = 7, and seven more steps finish the job.
        if (identity) {
            const int32_t period = pass + 1;
            // Cannot go negative, because the loop condition guarantees that N is at least pass +
            // 1.
            const int32_t left = (a[0].intValue - period) % period;
            for (int32_t k = 0; k < left; ++k)
                for (uint8_t& m : map) m = NOISE_PERMUTATION[m];
            break;
        }
    }
    // The index is a byte and the map has 256 entries, so no range check is needed.
    for (int32_t i = 0; i < cells; ++i) noisePixels[size_t(i) * 4] = map[noisePixels[size_t(i) * 4]];
    for (int32_t r = 0; r < NOISE_SIDE; ++r)
        for (int32_t c = 0; c < NOISE_SIDE; ++c) {
            // Both shifts wrap round the edges: with a side of 4 and a row shift of 1, row 3 lands
            // in row 0. Each cell has a target of its own, so the second bytes are all replaced.
            // The source is the first byte after shuffling, not before.
            const int32_t to = ((r + NOISE_SHIFT_ROWS) % NOISE_SIDE) * NOISE_SIDE + (c + NOISE_SHIFT_COLUMNS) % NOISE_SIDE;
            noisePixels[size_t(to) * 4 + 1] = noisePixels[(size_t(r) * NOISE_SIDE + c) * 4];
        }
    return 0;
}

// The two values are stored as separate relaxed atomics. Another thread may briefly see the new
// speed together with the old spin, so neither should be used as a signal for the other.
int32_t YUB_MSABI setStaticMinValues(Args a, int32_t*, const char*) {
    staticMinSpeed.store(a[0].floatValue, std::memory_order_relaxed);
    staticMinSpin.store(a[1].floatValue, std::memory_order_relaxed);
    return 0;
}

int32_t YUB_MSABI setOrthoDimension2D(Args a, int32_t*, const char*) {
    // Any non-zero argument is stored as 1, so readers meet only 0 or 1.
    orthoDimension2D.store(a[0].intValue != 0 ? 1 : 0, std::memory_order_relaxed);
    return 0;
}

int32_t YUB_MSABI setOrthoLimit(Args a, int32_t*, const char*) {
    orthoLimit.store(a[0].floatValue, std::memory_order_relaxed);
    return 0;
}

// Only a file chooser has pattern storage: another kind of item, an item number outside the dialog or
// a missing text changes nothing.
int32_t YUB_MSABI setWildCard(Args a, int32_t*, const char*) {
    const bwDialog* dialog = bwDialogAt(a[0].intValue);
    if (dialog == nullptr) return -1;
    const int32_t item = a[1].intValue;
    const DialogRoot* root = dialog->root;
    // The item number comes from the script and is tested against both the dialog's child count
    // and the fixed item limit before it is used as an index.
    if (root == nullptr || item < 0 || item >= root->childCount || item >= DIALOG_MAX_ITEMS) return -1;
    DialogItem* found = root->children[item];
    const char* text = scriptTextOf(a[2]);
    // The kind must be tested before the static_cast below, which does no check of its own at run
    // time.
    if (found == nullptr || found->kind != BW_TYPE_FILECTRL || text == nullptr) return -1;
    bwFileCtrlSetWildcard(static_cast<FileCtrlItem*>(found), text);
    return 0;
}

const BuiltinIntRow engineSettingIntRows[] = {
    {"int randomShake(int N)", randomShake},
    {"int setStaticMinValues(float s1,float s2)", setStaticMinValues},
    {"int setOrthoDimension2D(int on)", setOrthoDimension2D},
    {"int setOrthoLimit(float value)", setOrthoLimit},
    {"int setWildCard(int dlg,int item,char * str)", setWildCard},
};

}  // namespace

// This library part has no handlers returning a float, hence the null table with a count of 0.
BuiltinRowList engineSettingBuiltinRows() { return {engineSettingIntRows, int32_t(std::size(engineSettingIntRows)), nullptr, 0}; }
