/*
 * Checks the table of built-in effects that belongs to a device: first the order and content of
 * its rows, then the search for a row's buffer by name. Each test fills the table of a fresh
 * record with devConstructEffectTable before it reads a named row. Row i points at buffer i of the
 * same table, so search results can be compared with addresses inside the buffers array.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/effects/device_effect_table.h"
#include "device/render_device.h"

// The table is plain device data: no Direct3D device is needed to build or search it.
TEST(DeviceEffectTable, RowsInOrderWithTheirFlagsAndTheEndRow) {
    auto dev = std::make_unique<RenderDevice>();
    EXPECT_EQ(dev->effectTable.rows[0].name, nullptr);  // empty until built
    devConstructEffectTable(*dev);
    const DeviceEffectRow* rows = dev->effectTable.rows;

    struct Probe {
        int32_t row;
        const char* name;
        int32_t atStart;
    };
    // The numbers are positions in the table, so a row inserted in the middle shifts the probes
    // after it.
    const Probe probes[] = {{0, "DIFFUSE", 1},        {4, "DIFFUSEONLY", 1},         {5, "QUADS", 1},
                            {6, "QUADSBLEND", 1},     {7, "QUADS", 1},               {8, "QUADSAT", 1},
                            {14, "QUADGLOW2", 1},     {15, "MULTI00", 0},            {22, "MULTI11AT", 0},
                            {23, "TNL MORPH", 0},     {26, "TNL SPECULAR MORPH AT", 0}, {27, "TNL", 0},
                            {30, "TNL SPECULAR_ALPHA", 0}, {31, "STENCIL SIMPLE", 0}, {38, "ENVMAP 2 MORPH", 0},
                            {43, "BUMP MAPPING DISPLACE STENCIL", 0}, {44, "POINT CLOUDS", 1}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.row);
        EXPECT_STREQ(rows[p.row].name, p.name);
        EXPECT_EQ(rows[p.row].compileAtStart, p.atStart);
    }
    int32_t atStart = 0;
    for (int32_t i = 0; i < DEVICE_EFFECT_ROWS; ++i) {
        EXPECT_EQ(rows[i].buffer, &dev->effectTable.buffers[i]);
        EXPECT_NE(rows[i].script, nullptr);
        EXPECT_EQ(rows[i].buffer->compiledEffect, nullptr);
        atStart += rows[i].compileAtStart;
    }
    // The sum notices a changed flag in a row that no probe names.
    EXPECT_EQ(atStart, 16);
    EXPECT_EQ(rows[ROW_QUADS].script, rows[ROW_QUADS_SECOND].script);  // the two "QUADS" rows
    // The array has one entry more than DEVICE_EFFECT_ROWS, an empty one that marks the end.
    const DeviceEffectRow& end = rows[DEVICE_EFFECT_ROWS];
    EXPECT_TRUE(!end.buffer && !end.script && !end.name && end.compileAtStart == 0);
}

TEST(DeviceEffectTable, RowsFoundByNameAndOccurrence) {
    auto dev = std::make_unique<RenderDevice>();
    devConstructEffectTable(*dev);
    EffectBuffer* rows = dev->effectTable.buffers;
    EXPECT_EQ(devEffectRow(*dev, "QUADS"), &rows[ROW_QUADS]);
    EXPECT_EQ(devEffectRow(*dev, "QUADS", 1), &rows[ROW_QUADS_SECOND]);
    // The last argument counts the matches to pass over: 0 and 1 give the two "QUADS" rows, 2
    // finds no third.
    EXPECT_EQ(devEffectRow(*dev, "QUADS", 2), nullptr);
    EXPECT_EQ(devEffectRow(*dev, "QUADSAT"), &rows[ROW_QUADSAT]);
    EXPECT_EQ(devEffectRow(*dev, "TNL"), &rows[ROW_TNL]);
    EXPECT_EQ(devEffectRow(*dev, "POINT CLOUDS"), &rows[ROW_POINT_CLOUDS]);
    // A name has to match as a whole: "QUAD" begins several row names and still finds nothing.
    EXPECT_EQ(devEffectRow(*dev, "QUAD"), nullptr);
    EXPECT_EQ(devEffectRow(*dev, nullptr), nullptr);
}
