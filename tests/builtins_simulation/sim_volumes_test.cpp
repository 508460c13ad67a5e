/*
 * Calls the voxel grid builtins through the builtin table and checks what they leave in the grids,
 * the shared settings and the immediate draw state. Grids live in the slots of the global
 * volumeFamily, and banks can hold on to them, so the fixture frees them around each test and
 * empties the banks afterwards. Edits go in through the builtins and are mostly read back voxel by
 * voxel. For the file format, a writer assembles the bytes in memory, the fixture saves them to a
 * temporary data folder and loads them, and the grid is compared byte for byte with a plain
 * reference blur.
 */
#include "apps/player_setup.h"
#include "builtins/simulation/volumes/volume_file.h"

#include "../host/builtin_call_args.h"
#include "builtins/scene/effects/script_effects.h"
#include "modelling/voxel_volume.h"
#include "player/data_folders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The static setup runs before each lookup, so any helper can be the first call in the process. An
// unknown declaration fails the test and returns -12345 instead of calling through a null row.
int32_t vcall(const char* declaration, BuiltinArgs args = BuiltinArgs()) {
    playerStaticSetup();
    const BuiltinRow* row = builtinRowOf(declaration);
    EXPECT_NE(row, nullptr) << declaration;
    return row ? row->intHandler(args.v, nullptr, nullptr) : -12345;
}

int32_t newVolume(int32_t n, int32_t rez) { return vcall("int volumNew(int zph,int rez)", BuiltinArgs().i(0, n).i(1, rez)); }
// Gives 0 for coordinates outside the grid and for a slot without one, so a 0 alone doesn't prove
// that an empty grid exists.
int32_t peek(int32_t n, int32_t x, int32_t y, int32_t z) {
    return vcall("int volumPeek(int n,int x,int y,int z)", BuiltinArgs().i(0, n).i(1, x).i(2, y).i(3, z));
}
void poke(int32_t n, int32_t x, int32_t y, int32_t z, int32_t v) {
    vcall("int volumPoke(int n,int x,int y,int z,int val)", BuiltinArgs().i(0, n).i(1, x).i(2, y).i(3, z).i(4, v));
}
// Counts the non-zero voxels of a cube of the given side, one builtin call per voxel. A slot
// without a grid counts as 0.
int32_t countSet(int32_t n, int32_t side) {
    int32_t c = 0;
    for (int32_t z = 0; z < side; ++z)
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) c += peek(n, x, y, z) != 0;
    return c;
}

class SimVolumes : public ::testing::Test {
protected:
    void SetUp() override { vcall("int volumFree()"); }
    // volumFree drops the grids in the slots but not those held by banks, so the banks are emptied
    // separately. The iso level and the refinement count are global too and return to the values
    // that later tests start from.
    void TearDown() override {
        vcall("int volumFree()");
        for (int32_t b = 0; b < VOLUME_BANKS; ++b) volumeFamily.banks[b] = VolumeBank{};
        volumeFamily.isoLevel = 15.1f;
        volumeRefineIterations = 3;
    }
    // Serves the builtins that take two corner vectors and a value. The call is made in here so
    // that the local arrays are still alive while the builtin reads them.
    static int32_t shape(const char* decl, int32_t n, Vec3 a, Vec3 b, int32_t val) {
        float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
        return vcall(decl, BuiltinArgs().i(0, n).vec(1, pa).vec(2, pb).i(3, val));
    }
};

// The first volumNew fixes the side that later ones must share: after 32, a request for 64 fails.
// Freeing lifts the rule and drops the voxels, but a slot still reports its last side, so a
// non-zero dimension doesn't mean that there is a grid.
TEST_F(SimVolumes, TheCommonSideHoldsUntilFreed) {
    EXPECT_EQ(newVolume(0, 32), 0);
    EXPECT_EQ(newVolume(1, 32), 0);
    EXPECT_EQ(newVolume(2, 64), -1);
    EXPECT_EQ(vcall("int volumGetDimension(int n)", BuiltinArgs().i(0, 2)), 0);
    vcall("int volumFree()");
    EXPECT_EQ(vcall("int volumGetDimension(int n)", BuiltinArgs().i(0, 1)), 32);  // the side stays
    EXPECT_EQ(peek(1, 0, 0, 0), 0);                                                 // no grid
    EXPECT_EQ(newVolume(2, 64), 0);
    float mn[3], mx[3];
    vcall("int volumGetMin(int zph,vector m)", BuiltinArgs().i(0, 2).vec(1, mn));
    vcall("int volumGetMax(int zph,vector m)", BuiltinArgs().i(0, 2).vec(1, mx));
    EXPECT_EQ(mn[0], -1.0f);
    EXPECT_EQ(mx[2], 1.0f);
    // volumCreate leaves the common side alone and gives a cleared grid.
    float lo[3] = {0, 0, 0}, hi[3] = {2, 2, 2};
    EXPECT_EQ(vcall("int volumCreate(int n,int rez,vector mini,vector maxi)", BuiltinArgs().i(0, 3).i(1, 8).vec(2, lo).vec(3, hi)), 0);
    EXPECT_EQ(volumeFamily.commonSide, 64);
    EXPECT_EQ(countSet(3, 8), 0);
}

TEST_F(SimVolumes, EditsAreClippedAndHalfOpen) {
    ASSERT_EQ(newVolume(0, 16), 0);
    // The corners come in reverse order and are sorted per axis. The upper bound is left out, so 2
    // to 5 covers 2, 3 and 4, which makes 3 * 3 * 3 = 27 voxels.
    shape("int volumCube(int n,vector a,vector b,int val)", 0, {5, 5, 5}, {2, 2, 2}, 9);
    EXPECT_EQ(countSet(0, 16), 27);
    EXPECT_EQ(peek(0, 2, 2, 2), 9);
    EXPECT_EQ(peek(0, 4, 4, 4), 9);
    EXPECT_EQ(peek(0, 5, 4, 4), 0);
    vcall("int volumClear(int n)", BuiltinArgs().i(0, 0));
    shape("int volumCube(int n,vector a,vector b,int val)", 0, {3, 3, 3}, {3, 3, 3}, 9);
    // On y both ends, 1e30 and 100, lie beyond the side of 16, so nothing remains there either.
    // Such values have to be clipped as floats, because converting 1e30 or NaN to an integer is
    // undefined.
    shape("int volumCube(int n,vector a,vector b,int val)", 0, {-100, 1e30f, NAN}, {100, 100, 100}, 9);
    EXPECT_EQ(countSet(0, 16), 0);  // a = b, and an axis from NaN to the far side: empty
    // The centre is truncated to voxel 7; kept at 7.9, it would have both 7 and 8 within reach. A
    // radius of 1 sets the centre alone, so voxels at exactly distance R are left out. The value
    // 300 is stored as a byte, 44.
    float c[3] = {7.9f, 7, 7};
    vcall("int volumSphere(int n,vector a,int R,int val)", BuiltinArgs().i(0, 0).vec(1, c).i(2, 1).i(3, 300));
    EXPECT_EQ(countSet(0, 16), 1);
    EXPECT_EQ(peek(0, 7, 7, 7), 300 & 255);
    vcall("int volumClear(int n)", BuiltinArgs().i(0, 0));
    // A line leaves out its end point: 0 to 3 sets 0, 1 and 2, and a line from a point to itself
    // sets nothing.
    shape("int volumLine(int n,vector a,vector b,int val)", 0, {0, 0, 0}, {3, 0, 0}, 1);
    EXPECT_EQ(countSet(0, 16), 3);
    EXPECT_EQ(peek(0, 2, 0, 0), 1);
    EXPECT_EQ(peek(0, 3, 0, 0), 0);
    shape("int volumLine(int n,vector a,vector b,int val)", 0, {5, 5, 5}, {5, 5, 5}, 1);
    EXPECT_EQ(peek(0, 5, 5, 5), 0);
    shape("int volumLine(int n,vector a,vector b,int val)", 0, {-4, 8, 8}, {20, 8, 8}, 1);  // clipped both ends
    EXPECT_EQ(peek(0, 0, 8, 8) + peek(0, 15, 8, 8), 2);
    // Each axis needs its own range check. By the flat index alone, x = 16 in row 0 would be voxel
    // 0 of row 1, still inside the grid's memory.
    for (int32_t v : {-1, 16}) {
        poke(0, v, 0, 0, 5);
        EXPECT_EQ(peek(0, v, 0, 0), 0);
        EXPECT_EQ(peek(0, 0, v, 0), 0);
        EXPECT_EQ(peek(0, 0, 0, v), 0);
    }
    // Vector coordinates are truncated, not rounded: (1.5, 2.9, 3) is voxel (1, 2, 3).
    float p[3] = {1.5f, 2.9f, 3};
    vcall("int volumPokeV(int n,vector p,int val)", BuiltinArgs().i(0, 0).vec(1, p).i(2, 77));
    EXPECT_EQ(peek(0, 1, 2, 3), 77);
    EXPECT_EQ(vcall("int volumPeekV(int n,vector p)", BuiltinArgs().i(0, 0).vec(1, p)), 77);
    vcall("int volumPatch(int n,int x,int y,int z,int val)", BuiltinArgs().i(0, 0).i(1, 15).i(2, 15).i(3, 15).i(4, 8));
    EXPECT_EQ(peek(0, 15, 15, 15), 8);
}

TEST_F(SimVolumes, CombinationsIndexByIndex) {
    struct Case { const char* decl; int32_t a, b, out; };
    // Plain add and subtract saturate at the byte limits: 200 + 100 gives 255 and 100 - 200 gives
    // 0. The strict forms don't do arithmetic on the values: a non-zero a is kept as it is by the
    // add, and any non-zero b in these rows clears it in the subtraction.
    const Case cases[] = {
        {"int volumBoolAdd(int n,int a,int b)", 200, 100, 255},
        {"int volumBoolSub(int n,int a,int b)", 100, 200, 0},
        {"int volumBoolSub(int n,int a,int b)", 200, 50, 150},
        {"int volumBoolAddStrict(int n,int a,int b)", 3, 4, 3},
        {"int volumBoolSubStrict(int n,int a,int b)", 9, 0, 9},
        {"int volumBoolSubStrict(int n,int a,int b)", 9, 1, 0},
    };
    for (int32_t s = 0; s < 3; ++s) ASSERT_EQ(newVolume(s, 4), 0);
    for (const Case& c : cases) {
        poke(0, 1, 2, 3, c.a);
        poke(1, 1, 2, 3, c.b);
        EXPECT_EQ(vcall(c.decl, BuiltinArgs().i(0, 2).i(1, 0).i(2, 1)), 0);
        EXPECT_EQ(peek(2, 1, 2, 3), c.out) << c.decl << " " << c.a << " " << c.b;
        // The output may be one of the operands, because a voxel depends only on the same index in
        // a and b. This overwrites a, which is why both operands are poked afresh for each row.
        EXPECT_EQ(vcall(c.decl, BuiltinArgs().i(0, 0).i(1, 0).i(2, 1)), 0);  // n = a
        EXPECT_EQ(peek(0, 1, 2, 3), c.out);
    }
    // Refusals: a smaller operand, an operand without a grid, numbers outside the slots.
    float lo[3] = {0, 0, 0};
    // Slot 5 gets side 3 while the others have 4. As an operand for a larger output it would be
    // read past its end, so that is refused; as the output it is accepted, since the operands then
    // have voxels to spare. An output slot without a grid has nothing to fill and succeeds.
    vcall("int volumCreate(int n,int rez,vector mini,vector maxi)", BuiltinArgs().i(0, 5).i(1, 3).vec(2, lo).vec(3, lo));
    EXPECT_EQ(vcall("int volumBoolAdd(int n,int a,int b)", BuiltinArgs().i(0, 2).i(1, 5).i(2, 1)), -1);
    EXPECT_EQ(vcall("int volumBoolAdd(int n,int a,int b)", BuiltinArgs().i(0, 5).i(1, 2).i(2, 1)), 0);
    EXPECT_EQ(vcall("int volumBoolAdd(int n,int a,int b)", BuiltinArgs().i(0, 2).i(1, 9).i(2, 1)), -1);
    EXPECT_EQ(vcall("int volumBoolAdd(int n,int a,int b)", BuiltinArgs().i(0, 20).i(1, 0).i(2, 1)), 0);  // side 0
    EXPECT_EQ(vcall("int volumBoolAdd(int n,int a,int b)", BuiltinArgs().i(0, 32).i(1, 0).i(2, 1)), -1);
    EXPECT_EQ(newVolume(-1, 4), -1);
    EXPECT_EQ(vcall("int volumBankStore(int bank)", BuiltinArgs().i(0, 64)), -1);
    EXPECT_EQ(vcall("int volumCreate(int n,int rez,vector mini,vector maxi)", BuiltinArgs().i(0, 6).i(1, 513).vec(2, lo).vec(3, lo)), -1);
    EXPECT_EQ(vcall("int volumCreate(int n,int rez,vector mini,vector maxi)", BuiltinArgs().i(0, 6).i(1, 0).vec(2, lo).vec(3, lo)), -1);
}

TEST_F(SimVolumes, SettingsAndTransferCurves) {
    // The level is the integer plus 0.1, so it lies between two voxel values and no voxel sits
    // exactly on the surface.
    vcall("int volumEqui(int eq)", BuiltinArgs().i(0, 15));
    EXPECT_EQ(volumeFamily.isoLevel, 15.1f);
    vcall("int volumIter(int it)", BuiltinArgs().i(0, 7));
    EXPECT_EQ(volumeRefineIterations, 7);
    vcall("int volumScaleXYZ(float x,float y,float z)", BuiltinArgs().f(0, 2).f(1, 3).f(2, 4));
    vcall("int volumInit()");
    EXPECT_EQ(volumeFamily.scale.y, 1.0f);
    // Both ends of the curve are exact: row 255 returns the difference unchanged and row 0 returns
    // nothing. A morph therefore starts and ends on the true voxels.
    for (int32_t k = 0; k < 256; ++k) {
        EXPECT_EQ(volumeFamily.table[255][k], k);
        EXPECT_EQ(volumeFamily.table[0][k], 0);
    }
    // At 128 of 255 the default curve gives 255 * (128 / 255)^2 = 64.25, stored as 64. The value
    // 16 after volumInitAdequation fits the fourth power, 16.19; the end value stays 255.
    EXPECT_EQ(volumeFamily.table[128][255], 64);
    vcall("int volumInitAdequation()");
    EXPECT_EQ(volumeFamily.table[128][255], 16);
    EXPECT_EQ(volumeFamily.table[255][255], 255);
}

// A bank keeps the grids themselves alive along with the common side and the iso level. Storing,
// freeing and reading back therefore restores voxel 42, side 8 and level 40.1, although the level
// was changed in between.
TEST_F(SimVolumes, BanksShareGridsPastAFree) {
    ASSERT_EQ(newVolume(0, 8), 0);
    poke(0, 1, 1, 1, 42);
    vcall("int volumEqui(int eq)", BuiltinArgs().i(0, 40));
    ASSERT_EQ(vcall("int volumBankStore(int bank)", BuiltinArgs().i(0, 63)), 0);
    vcall("int volumFree()");
    vcall("int volumEqui(int eq)", BuiltinArgs().i(0, 15));
    EXPECT_EQ(peek(0, 1, 1, 1), 0);
    ASSERT_EQ(vcall("int volumBankRead(int bank)", BuiltinArgs().i(0, 63)), 0);
    EXPECT_EQ(peek(0, 1, 1, 1), 42);  // the bank kept the grid alive
    EXPECT_EQ(volumeFamily.commonSide, 8);
    EXPECT_EQ(volumeFamily.isoLevel, 40.1f);
    EXPECT_EQ(volumeFamily.work, nullptr);  // a read leaves the work grid alone
    // Smoothing replaces the live grid only; the bank keeps the old one.
    vcall("int volumCube(int n,vector a,vector b,int val)", [] {
        // The arrays are static because the arguments are used after the lambda has returned.
        static float a[3] = {0, 0, 0}, b[3] = {8, 8, 8};
        return BuiltinArgs().i(0, 0).vec(1, a).vec(2, b).i(3, 255);
    }());
    EXPECT_EQ(vcall("int volumSmooth(int zph)", BuiltinArgs().i(0, 0)), 0);
    EXPECT_LT(peek(0, 0, 0, 0), 255);
    vcall("int volumBankRead(int bank)", BuiltinArgs().i(0, 63));
    EXPECT_EQ(peek(0, 0, 0, 0), 255);
}

// The state is filled with other values first, so the test sees the builtin overwrite them. It is
// global and the fixture doesn't cover it, hence the reset at the end.
TEST_F(SimVolumes, DrawAddedSelectsTheVolume) {
    immediateDrawState.objectIndex = 5;
    immediateDrawState.sceneSelector = 3;
    immediateDrawState.worldMode = immediateDrawState.cloneEdgesMode = 1;
    EXPECT_EQ(vcall("int drawAddedSetVolum()"), 0);
    EXPECT_EQ(immediateDrawState.objectIndex, -666);
    EXPECT_EQ(immediateDrawState.sceneSelector, -1);
    EXPECT_EQ(immediateDrawState.worldMode + immediateDrawState.cloneEdgesMode, 0);
    immediateDrawState = ImmediateDrawState{};
}

// Voxel volume files written from the header table.
struct VolumeFileWriter {
    std::vector<uint8_t> bytes;
    int32_t entrySize = 4;
    bool v10 = false;
    // Writes the header: 13 magic bytes without a terminator, the side as 4 bytes and the box as
    // six floats, 41 bytes in all. The magic also sets the entry size: 4 bytes for v1.0 and v1.2,
    // 2 bytes for anything else.
    VolumeFileWriter(const char* magic, int32_t n, Vec3 mn = {-1, -1, -1}, Vec3 mx = {1, 1, 1}) {
        bytes.assign(magic, magic + 13);
        v10 = std::strcmp(magic, "ZPHv1.0(c)MBT") == 0;
        entrySize = v10 || std::strcmp(magic, "ZPHv1.2(c)MBT") == 0 ? 4 : 2;
        put(&n, 4);
        const float f[6] = {mn.x, mn.y, mn.z, mx.x, mx.y, mx.z};
        put(f, 24);
    }
    void put(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // Appends one column: a 2-byte count, then the entries. For {2, 5} that takes 10 bytes in
    // v1.2, 11 in v1.0 with its extra byte after the first entry, and 6 in the short form. An
    // empty column is just its count, 2 bytes in every form.
    void column(std::vector<uint16_t> z) {
        const auto count = uint16_t(z.size());
        put(&count, 2);
        for (size_t j = 0; j < z.size(); ++j) {
            put(&z[j], 2);
            // The added bytes are filler that the loaded grid must not depend on. They aren't
            // zero, so a reader with the wrong stride would take them for positions.
            if (entrySize == 4) put("\x11\x22", 2);
            if (j == 0 && v10) put("\x33", 1);
        }
    }
};

// Reference blur over a 7 x 7 x 7 neighbourhood. A weight is sqrt(1 - distance / 3), so 0.816 at
// distance 1 and 0 from distance 3 on, with 5 at the centre. Keep the loop order and the float
// type: rounding depends on them and the results are compared byte for byte.
std::vector<uint8_t> plainBlur(int32_t n, const std::vector<uint8_t>& r) {
    float w[343], s = 0;
    int i = 0;
    for (int dz = -3; dz <= 3; ++dz)
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx, ++i) {
                w[i] = (dx || dy || dz) ? std::sqrt(1.0f - std::min(std::sqrt(float(dx * dx + dy * dy + dz * dz)) * 0.33333334f, 1.0f)) : 5.0f;
                s += w[i];
            }
    std::vector<uint8_t> out(size_t(n) * n * n);
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float t = 0;
                i = 0;
                for (int dz = -3; dz <= 3; ++dz)
                    for (int dy = -3; dy <= 3; ++dy)
                        for (int dx = -3; dx <= 3; ++dx, ++i) {
                            const int X = x + dx, Y = y + dy, Z = z + dz;
                            // A neighbour outside the grid adds nothing, yet its weight stays in
                            // the divisor s, so voxels near the border come out darker. The loop
                            // header still advances i here, which keeps weights and offsets in
                            // step.
                            if (X < 0 || Y < 0 || Z < 0 || X >= n || Y >= n || Z >= n) continue;
                            t += float(r[X + n * (Y + n * Z)]) * w[i];
                        }
                // Multiplying by the reciprocal and truncating is part of the expected result; a
                // division could round differently and shift a voxel by one.
                out[x + n * (y + n * z)] = uint8_t(std::trunc(t * (1.0f / s)));
            }
    return out;
}

class SimVolumeFile : public SimVolumes {
protected:
    std::string folder;
    // The process id in the folder name keeps test processes that run at the same time apart. The
    // folder becomes the data folder, where volumLoad looks up bare file names.
    void SetUp() override {
        SimVolumes::SetUp();
        folder = (std::filesystem::temp_directory_path() / ("volfile_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
        std::snprintf(dataFolders.dataFolder, sizeof dataFolders.dataFolder, "%s", folder.c_str());
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        dataFolders.dataFolder[0] = 0;
        SimVolumes::TearDown();
    }
    // Saves the bytes and loads them into the slot, returning the builtin's result. The stream is
    // a temporary that closes at the end of its statement, so the file is complete before the load
    // opens it. The name is copied because the builtin takes a writable buffer.
    int32_t load(int32_t slot, const VolumeFileWriter& w, const char* name = "v.zph") {
        std::ofstream(folder + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(w.bytes.data()), std::streamsize(w.bytes.size()));
        char text[64];
        std::snprintf(text, sizeof text, "%s", name);
        return vcall("int volumLoad(int zph,char * fname)", BuiltinArgs().i(0, slot).text(1, text, int32_t(sizeof text)));
    }
    // The run grid that would come from one column (x, y) given these entries, in a side-n file.
    static VolumeFileWriter oneColumn(const char* magic, int32_t n, std::vector<uint16_t> entries) {
        VolumeFileWriter w(magic, n);
        // A file needs n * n column records even where they are empty. Only the first, column (0,
        // 0), gets the entries.
        for (int32_t i = 0; i < n * n; ++i) w.column(i == 0 ? entries : std::vector<uint16_t>{});
        return w;
    }
};

TEST_F(SimVolumeFile, RunsBecomeBlurredGrids) {
    // The smallest file: side 1 and one empty column. The box comes from the header and the file's
    // side becomes the common one, so it has to be freed before the larger files below will load.
    VolumeFileWriter one("ZPHv1.2(c)MBT", 1, {1, 2, 3}, {4, 5, 6});
    one.column({});
    ASSERT_EQ(load(4, one), 0);
    EXPECT_EQ(vcall("int volumGetDimension(int n)", BuiltinArgs().i(0, 4)), 1);
    EXPECT_EQ(peek(4, 0, 0, 0), 0);
    EXPECT_EQ(volumeFamily.slots[4].max.z, 6.0f);
    EXPECT_EQ(volumeFamily.commonSide, 1);
    vcall("int volumFree()");

    // Entry lists against the plain blur of the runs they mean.
    struct Case { const char* magic; int32_t n; std::vector<uint16_t> entries; int32_t z0, z1; };
    // Entries pair up as start and end of a run, with the end left out. A last entry without a
    // partner, like the 7, has no effect. Positions are capped at side - 1, so 70 on a side of 64
    // becomes 63 and the run covers 0 to 62.
    const Case cases[] = {
        {"ZPHv1.2(c)MBT", 8, {2, 5}, 2, 5},
        {"ZPHv1.2(c)MBT", 8, {2, 5, 7}, 2, 5},
        {"ZPHv1.0(c)MBT", 8, {2, 5, 7}, 2, 5},
        {"ZPHv9.9(c)XYZ", 8, {2, 5}, 2, 5},
        {"ZPHv1.2(c)MBT", 64, {0, 70}, 0, 63},
    };
    for (const Case& c : cases) {
        vcall("int volumFree()");
        ASSERT_EQ(load(0, oneColumn(c.magic, c.n, c.entries)), 0) << c.magic;
        std::vector<uint8_t> runs(size_t(c.n) * c.n * c.n, 0);
        for (int32_t z = c.z0; z < c.z1; ++z) runs[size_t(c.n) * c.n * z] = 255;
        const std::vector<uint8_t> want = plainBlur(c.n, runs);
        EXPECT_EQ(std::memcmp(volumeFamily.slots[0].voxels.get(), want.data(), want.size()), 0) << c.magic << " " << c.n;
    }
    // v1.0 (one byte longer per column with entries) and v1.2 load the same grid.
    vcall("int volumFree()");
    load(0, oneColumn("ZPHv1.0(c)MBT", 8, {1, 6}));
    load(1, oneColumn("ZPHv1.2(c)MBT", 8, {1, 6}));
    EXPECT_EQ(std::memcmp(volumeFamily.slots[0].voxels.get(), volumeFamily.slots[1].voxels.get(), 512), 0);
}

TEST_F(SimVolumeFile, AFullNeighbourhoodAndARandomFileMatchThePlainLoop) {
    VolumeFileWriter full("ZPHv1.2(c)MBT", 8);
    // The end 8 is capped at 7, so layers 0 to 6 are filled. Those are exactly the seven that
    // voxel 3 reaches with radius 3, so its sum is the full 255, or 254 if float rounding falls
    // just short before truncation.
    for (int32_t i = 0; i < 64; ++i) full.column({0, 8});
    ASSERT_EQ(load(0, full), 0);
    const int32_t centre = peek(0, 3, 3, 3);
    EXPECT_GE(centre, 254);
    EXPECT_LE(centre, 255);

    vcall("int volumFree()");
    const int32_t n = 24;
    // The fixed seed makes each run write the same file.
    std::mt19937 random(7);
    VolumeFileWriter w("ZPHv1.2(c)MBT", n);
    std::vector<uint8_t> runs(size_t(n) * n * n, 0);
    // The file stores its columns with x as the outer loop and y as the inner one, while the grid
    // has x fastest. Swapping these loops would transpose the volume.
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y) {
            std::vector<uint16_t> e;
            const int32_t count = int32_t(random() % 6);
            uint16_t z = 0;
            // Positions never decrease, and a step of 0 gives an empty run. Up to five steps of at
            // most 7 can reach 35, beyond the side of 24, so the cap is exercised as well, as are
            // odd counts.
            for (int32_t j = 0; j < count; ++j) e.push_back(z = uint16_t(z + random() % 8));
            for (size_t j = 0; j + 1 < e.size(); j += 2)
                for (int32_t k = std::min<int32_t>(e[j], n - 1); k < std::min<int32_t>(e[j + 1], n - 1); ++k)
                    runs[x + size_t(n) * (y + size_t(n) * k)] = 255;
            w.column(e);
        }
    ASSERT_EQ(load(2, w), 0);
    const std::vector<uint8_t> want = plainBlur(n, runs);
    EXPECT_EQ(std::memcmp(volumeFamily.slots[2].voxels.get(), want.data(), want.size()), 0);
}

TEST_F(SimVolumeFile, RefusedFilesChangeNothing) {
    ASSERT_EQ(newVolume(3, 32), 0);
    poke(3, 1, 1, 1, 9);
    EXPECT_EQ(load(3, oneColumn("ZPHv1.2(c)MBT", 64, {})), -1);  // another side
    char missing[] = "none.zph";
    EXPECT_EQ(vcall("int volumLoad(int zph,char * fname)", BuiltinArgs().i(0, 3).text(1, missing, 9)), -1);
    VolumeFileWriter small = oneColumn("ZPHv1.0(c)MBT", 32, {3, 9, 11});
    // An empty extra record is 2 bytes long. The two pop_back calls below remove it again, leaving
    // a file with exactly the records it needs, so that any shorter cut is incomplete.
    small.column({});  // a trailing record is ignored
    EXPECT_EQ(load(5, small), 0);
    const uint8_t* work = volumeFamily.work.get();
    small.bytes.pop_back();
    small.bytes.pop_back();
    // The file is 2102 bytes long. Cutting at each length below 60 covers the 41-byte header and
    // the 15-byte first column; after that, steps of 97 sample the empty columns. Each failed load
    // must leave the voxel, the work grid and the common side as they were.
    for (size_t cut = 0; cut < small.bytes.size(); cut += (cut < 60 ? 1 : 97)) {
        VolumeFileWriter t = small;
        t.bytes.resize(cut);
        EXPECT_EQ(load(3, t), -1) << cut;
        EXPECT_EQ(peek(3, 1, 1, 1), 9);
        EXPECT_EQ(volumeFamily.work.get(), work);
        EXPECT_EQ(volumeFamily.commonSide, 32);
    }
    for (int32_t n : {0, -5, 513}) {
        // Freeing first clears the common side of 32, which would refuse these files by itself.
        // The refusal then comes from the side in the header, and the common side stays at -1,
        // meaning none.
        vcall("int volumFree()");
        EXPECT_EQ(load(0, VolumeFileWriter("ZPHv1.2(c)MBT", n)), -1) << n;
        EXPECT_EQ(volumeFamily.commonSide, -1);
    }
}

}  // namespace
