// Draw selection settings of the device and hook tables.

#include <string>
#include <vector>

#include "device/draw/draw_selection.h"
#include "device_test_support.h"

namespace {

// This callback and the next are told apart by address: the tests compare the stored pointers.
int32_t groupTest(int32_t, int32_t, int32_t, int32_t, int32_t) { return 1; }
int32_t textureOf(int32_t texture, int32_t, int32_t, int32_t, int32_t) { return texture; }

std::vector<std::string> hookCalls;

void item(int k, uint64_t value, int32_t texture) {
    hookCalls.push_back(std::to_string(k) + ":" + std::to_string(value) + ":" + std::to_string(texture));
}
// The answer depends on the texture, so a run can be made to return either value: false for 2,
// true for 5.
bool drawOdd(EffectBuffer*, int32_t texture, int32_t, int32_t extra) {
    hookCalls.push_back("draw:" + std::to_string(extra));
    return texture % 2 == 1;
}

}  // namespace

TEST_F(RecordedDevice, DrawCallbacksTakeOnlyTheirSlots) {
    // Slot -1 stands for the group test, and slots 0 to 5 are the texture callbacks.
    devSetDrawCallback(*dev, -1, groupTest);
    for (int32_t slot = 0; slot < DRAW_TEXTURE_CALLBACKS; ++slot) devSetDrawCallback(*dev, slot, textureOf);
    EXPECT_EQ(dev->groupTestCallback, groupTest);
    devSetDrawCallback(*dev, 3, nullptr);
    EXPECT_EQ(dev->textureCallbacks[3], nullptr);
    EXPECT_EQ(dev->textureCallbacks[5], textureOf);

    // Slots 6 and -2 change nothing.
    devSetDrawCallback(*dev, 6, nullptr);
    devSetDrawCallback(*dev, -2, nullptr);
    // Null was passed to both, so a slot written by mistake would show up as a lost callback.
    EXPECT_EQ(dev->groupTestCallback, groupTest);
    for (int32_t slot : {0, 1, 2, 4, 5}) EXPECT_EQ(dev->textureCallbacks[slot], textureOf) << slot;

    EffectBuffer effect;
    devSetDrawEffect(*dev, &effect);
    devSetGroupFilter(*dev, 4);
    devEnableLod(*dev, 1);
    EXPECT_EQ(dev->drawEffect, &effect);
    EXPECT_EQ(dev->groupFilter, 4);
    EXPECT_EQ(dev->lodEnabled, 1);
    // The effect is a local object, so the device must let go of its address before the test
    // returns.
    devSetDrawEffect(*dev, nullptr);
    EXPECT_EQ(dev->drawEffect, nullptr);
}

TEST_F(RecordedDevice, SettingTheQuadEffectDrawsThePendingQuadsFirst) {
    EffectBuffer effect;
    // The count is set by hand to stand for queued quads. They belong to the effect that was set
    // when they were queued, so they must be drawn before it is replaced.
    dev->quadCount = 3;
    devSetQuadEffect(*dev, &effect);
    EXPECT_EQ(dev->quadCount, 0);
    EXPECT_EQ(dev->quadEffect, &effect);
}

TEST(DrawHookTables, RunCallsTheItemCallbacksThenAsksTheDrawCallback) {
    DrawHookTable table;
    devHookTableInit(table);
    EXPECT_EQ(table.marks[0], -1);
    EXPECT_EQ(table.marks[1], -1);
    EXPECT_EQ(table.itemCount, 0);
    // With no items and no draw callback there is nothing to object, and the run answers true.
    EXPECT_TRUE(devHookTableRun(table, nullptr, 2, 3, 4));

    hookCalls.clear();
    table.itemCallbacks[0] = [](EffectBuffer*, uint64_t v, int32_t t) { item(1, v, t); };
    table.itemCallbacks[1] = [](EffectBuffer*, uint64_t v, int32_t t) { item(2, v, t); };
    // Entry 2 stays empty on purpose: the run has to skip it and still reach entry 3.
    table.itemCallbacks[3] = [](EffectBuffer*, uint64_t v, int32_t t) { item(4, v, t); };
    table.items[0] = 10;
    table.items[1] = 11;
    table.itemCount = 2;
    devHookTableSetDraw(table, drawOdd);
    EXPECT_FALSE(devHookTableRun(table, nullptr, 2, 3, 9));
    // All callbacks run for item 10 before item 11 starts. Entry 0 receives the first texture, 2,
    // and the other entries the second, 3. The draw callback comes once, after the items, with the
    // last argument, 9.
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"1:10:2", "2:10:3", "4:10:3", "1:11:2", "2:11:3", "4:11:3", "draw:9"}));
    EXPECT_TRUE(devHookTableRun(table, nullptr, 5, 3, 9));
}
