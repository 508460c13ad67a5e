// Lightning bolts: the bank operations and their checks, the jagged line's subdivision against values
// worked out by hand, and the draw's states, up vector and random streams on the recording double.

#include "device/effects/device_effect_table.h"
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "player/startup/startup_meshes.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/features/lightning.h"
#include "render/drawing/render_states.h"
#include "device_test_support.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The banks, the table and the cursor put back after each test.
class LightningState {
public:
    LightningState()
        : banks_(new LightningBank[LIGHTNING_BANKS]), bank_(lightningBankIndex), cursor_(lightningRandomCursor) {
        std::copy_n(lightningBanks, LIGHTNING_BANKS, banks_.get());
        std::copy_n(lightningRandomTable, LIGHTNING_RANDOM_COUNT, table_);
        lightningResetAll();
    }
    ~LightningState() {
        std::copy_n(banks_.get(), LIGHTNING_BANKS, lightningBanks);
        std::copy_n(table_, LIGHTNING_RANDOM_COUNT, lightningRandomTable);
        lightningBankIndex = bank_;
        lightningRandomCursor = cursor_;
    }

private:
    std::unique_ptr<LightningBank[]> banks_;
    int32_t table_[LIGHTNING_RANDOM_COUNT];
    int32_t bank_, cursor_;
};

void expectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

}  // namespace

TEST(Lightning, BankOperationsAndTheirChecks) {
    LightningState kept;
    for (int32_t i = 0; i < LIGHTNING_BANK_BOLTS; ++i) ASSERT_EQ(lightningNew({float(i), 0, 0}, {0, 0, 1}, 7), i);
    EXPECT_EQ(lightningNew({0, 0, 0}, {1, 0, 0}, 7), -1);  // the 513th
    EXPECT_EQ(lightningCount(), LIGHTNING_BANK_BOLTS);
    EXPECT_FLOAT_EQ(lightningGetA(511).x, 511);

    // Delete copies the last bolt over the deleted one; numbers outside the live bolts change nothing.
    lightningDelete(3);
    EXPECT_EQ(lightningCount(), 511);
    EXPECT_FLOAT_EQ(lightningGetA(3).x, 511);
    lightningDelete(511);
    lightningDelete(-1);
    EXPECT_EQ(lightningCount(), 511);
    lightningSetAlpha(2, 0.25f);
    lightningSetAlpha(600, 0.5f);
    EXPECT_FLOAT_EQ(lightningGetAlpha(2), 0.25f);
    EXPECT_FLOAT_EQ(lightningGetAlpha(600), 0.0f);
    expectNear(lightningGetB(-5), {0, 0, 0});
    lightningSetAlpha(4, 0.5f);
    EXPECT_EQ(lightningSet(4, {1, 2, 3}, {4, 5, 6}, 9), 0);
    EXPECT_FLOAT_EQ(lightningGetAlpha(4), 1.0f);  // set fills the bolt afresh
    expectNear(lightningGetB(4), {4, 5, 6});
    EXPECT_EQ(lightningSet(700, {1, 2, 3}, {4, 5, 6}, 9), 0);
    EXPECT_EQ(lightningCount(), 511);

    // Another bank has its own bolts; numbers outside 0..15 are refused.
    EXPECT_TRUE(lightningSwitchBank(5));
    EXPECT_EQ(lightningCount(), 0);
    lightningDelete(0);  // an empty bank: nothing
    EXPECT_EQ(lightningCount(), 0);
    EXPECT_EQ(lightningNew({0, 0, 0}, {1, 1, 1}, 3), 0);
    EXPECT_FALSE(lightningSwitchBank(16));
    EXPECT_FALSE(lightningSwitchBank(-1));
    EXPECT_EQ(lightningBankIndex, 5);
    EXPECT_TRUE(lightningSwitchBank(0));
    EXPECT_EQ(lightningCount(), 511);

    // Clearing acts on the current bank only; the run start empties them all.
    lightningClearCurrent();
    EXPECT_EQ(lightningCount(), 0);
    lightningSwitchBank(5);
    EXPECT_EQ(lightningCount(), 1);
    lightningResetAll();
    EXPECT_EQ(lightningBankIndex, 0);
    EXPECT_EQ(lightningBanks[5].count, 0);
}

// A bolt from (0, 0, 0) to (8, 0, 0): u = (0, -1, 0), v = (0, 0, -1). Every table value is 50
// (offset 0) but the first call's two, 100 and 70: the midpoint moves by (100 mod 100 - 50) x 8 x
// 0.0025 = -1 along u and by 20 x 8 x 0.0025 = 0.4 along v, to m = (4, 1, -0.4), which becomes point
// 6 (h = 13 / 2). Every later call halves its segment, splitting at h = (i + j) / 2.
TEST(Lightning, SubdivisionPointsAndTableValues) {
    LightningState kept;
    std::fill(std::begin(lightningRandomTable), std::end(lightningRandomTable), 50);
    const int32_t start = 1000;  // the 50 values wrap past the table's end
    lightningRandomTable[start] = 100;
    lightningRandomTable[start + 1] = 70;
    lightningRandomCursor = start;
    lightningSubdivide(0, 13, {0, 0, 0}, {8, 0, 0});
    EXPECT_EQ(lightningRandomCursor, (start + 50) % LIGHTNING_RANDOM_COUNT);

    const Vec3 m{4, 1, -0.4f};
    auto mix = [](const Vec3& a, const Vec3& b, float t) {
        return Vec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    };
    const Vec3 a{0, 0, 0}, b{8, 0, 0};
    const Vec3 want[14] = {
        a,
        mix(a, m, 0.25f),   // 1: (0, 3) splits at 1
        mix(a, m, 0.375f),  // 2: (1, 3) at 2
        mix(a, m, 0.5f),    // 3: (0, 6) at 3
        mix(a, m, 0.75f),   // 4: (3, 6) at 4
        mix(a, m, 0.875f),  // 5: (4, 6) at 5
        m,
        mix(m, b, 0.25f),   // 7: (6, 9) at 7
        mix(m, b, 0.375f),  // 8: (7, 9) at 8
        mix(m, b, 0.5f),    // 9: (6, 13) at 9
        mix(m, b, 0.625f),  // 10: (9, 11) at 10
        mix(m, b, 0.75f),   // 11: (9, 13) at 11
        mix(m, b, 0.875f),  // 12: (11, 13) at 12
        b,
    };
    for (int32_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        expectNear(lightningPoints[i], want[i]);
    }

    // Equal indices take nothing; adjacent ones still take their two values.
    lightningRandomCursor = 10;
    lightningSubdivide(4, 4, a, b);
    EXPECT_EQ(lightningRandomCursor, 10);
    lightningSubdivide(4, 5, a, b);
    EXPECT_EQ(lightningRandomCursor, 12);
}

namespace {

std::vector<std::pair<int32_t, int32_t>> statesSeen;
void watchState(int32_t kind, int32_t value) { statesSeen.emplace_back(kind, value); }

class LightningDraw : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        devConstructEffectTable(*dev);
        drawDeviceUse(dev.get());
        devSetProjection(*dev, 640, 480);
        keptCamera = viewCamera;
        viewCamera.eye = {0, 0, -10};
        viewCamera.target = {0, 0, 0};
        statesSeen.clear();
        renderStateObserver = watchState;
    }
    void TearDown() override {
        renderStateObserver = nullptr;
        viewCamera = keptCamera;
        setOrientUpVector(0, -1, 0);
        drawDeviceUse(nullptr);
        RecordedDevice::TearDown();
    }
    LightningState kept;
    ViewCamera keptCamera;
};

}  // namespace

TEST_F(LightningDraw, EmptyBankSetsItsStatesAndRestoresTheUpVector) {
    setOrientUpVector(1, 2, 3);
    lightningDraw(lightningCurrentBank());
    const std::vector<std::pair<int32_t, int32_t>> want = {{1, 1}, {1, 17}, {6, 18}, {6, 0}, {1, 1}};
    EXPECT_EQ(statesSeen, want);
    const Vec3 up = getOrientUpVector();
    EXPECT_EQ(up.x, 0);
    EXPECT_EQ(up.y, -1);
    EXPECT_EQ(up.z, 0);
}

// Each drawn bolt moves its own stream on by 50 values; bolts made in one frame share a start and so
// the same jag, scaled to their length.
TEST_F(LightningDraw, StreamsAdvanceAndBoltsOfOneFrameShareTheirJag) {
    for (int32_t i = 0; i < LIGHTNING_RANDOM_COUNT; ++i) lightningRandomTable[i] = (i * 37) % 1000;
    lightningRandomCursor = 100;
    ASSERT_EQ(lightningNew({0, 0, 0}, {10, 0, 0}, 1), 0);
    ASSERT_EQ(lightningNew({0, 5, 0}, {20, 5, 0}, 1), 1);
    LightningBank& bank = lightningCurrentBank();
    EXPECT_EQ(bank.bolts[1].randomCursor, 100);
    lightningDraw(bank);
    EXPECT_EQ(bank.bolts[0].randomCursor, 150);
    EXPECT_EQ(bank.bolts[1].randomCursor, 150);

    // The scratch line holds the last bolt's: the first bolt's jag, doubled and moved by (0, 5, 0).
    std::vector<Vec3> second(lightningPoints, lightningPoints + LIGHTNING_POINTS);
    lightningRandomCursor = 100;
    lightningSubdivide(0, 13, {0, 0, 0}, {10, 0, 0});
    for (int32_t i = 0; i < LIGHTNING_POINTS; ++i) {
        SCOPED_TRACE(i);
        expectNear(second[size_t(i)], {2 * lightningPoints[i].x, 5 + 2 * lightningPoints[i].y, 2 * lightningPoints[i].z});
    }
}
