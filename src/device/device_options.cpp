/*
 * Reads and writes an array of option cells owned by the caller, each with a flag that tells a
 * stored 0 from no value.
 */
#include "device/device_options.h"

#include <cstring>

int32_t optionRead(const OptionCell* cells, int32_t cell) {
    // The mask keeps the index inside the 256 cells: 256 reaches cell 0 and -1 cell 255.
    const OptionCell& c = cells[cell & 0xFF];
    return c.isSet ? c.value : OPTION_UNSET;
}

void optionWrite(OptionCell* cells, int32_t cell, int32_t value) {
    OptionCell& c = cells[cell & 0xFF];
    c.value = value;
    c.isSet = 1;
}

bool optionHolds(const OptionCell* cells, int32_t cell, int32_t value) {
    const OptionCell& c = cells[cell & 0xFF];
    // Unlike a comparison with optionRead, this is false for an unset cell even when value is
    // OPTION_UNSET.
    return c.isSet && c.value == value;
}

void optionsClearCells(OptionCell* cells) { std::memset(cells, 0, sizeof(OptionCell) * DEVICE_OPTION_COUNT); }

// Cells outside the table, such as 103, keep what they held.
void optionsWriteDefaults(OptionCell* cells) {
    static constexpr int32_t DEFAULTS[][2] = {
        {65, 0}, {66, 1},  {68, 256}, {69, 1}, {70, 0}, {71, 0}, {72, 1}, {73, 0}, {74, 13},
        {75, 1}, {76, 1},  {77, 1},   {78, 0}, {79, 0}, {80, 0}, {81, 1}, {82, 1}, {83, 0},
        {84, 0}, {85, 0},  {86, 1},   {87, 0}, {88, 0}, {89, 0}, {90, 0}, {97, 0}, {98, 0},
        {99, 0}, {100, 1}, {101, 1},  {102, 1}, {104, 20}, {105, 0}, {106, 0},
    };
    for (const auto& d : DEFAULTS) optionWrite(cells, d[0], d[1]);
}
