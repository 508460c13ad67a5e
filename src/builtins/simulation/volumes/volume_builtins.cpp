// The `volum` built-ins: creating, editing, querying, combining, smoothing and banking the 32 voxel
// grids, and loading the voxel volume file. Volume numbers outside 0..31, bank numbers outside
// 0..63, sides outside 1..512 and operands smaller than their destination are refused with -1.
// Edits and queries on a slot without a grid do nothing and read 0.

#include "builtins/simulation/simulation_handlers.h"
#include "builtins/simulation/volumes/volume_file.h"

#include "builtins/scene/effects/script_effects.h"
#include "foundation/streams/file_note.h"
#include "modelling/voxel_volume.h"
#include "player/data_folders.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Keeps 32 cubic byte grids for scripts and the operations on them. A script initialises the
// family, creates grids by number, draws into them or combines them, and may store the set in a
// bank and read it back. Slots, lookup table, placement, work grid and banks share this one
// object, so the built-ins act on common state. Its commonSide ties together the grids made by
// volumNew and volumLoad: -1 means no side is fixed yet. Handlers that replace a grid build the
// new one first and store it only when that has worked.
VolumeFamily volumeFamily;

// The first factor is widened so that the whole product is computed in 64 bits; a side of 2048
// would already overflow 32.
int64_t volumeGridSize(int32_t side) { return int64_t(side) * side * side; }

VoxelGrid volumeGridMake(int32_t side) {
    // The range test comes before the allocation; at the largest side, 512, a grid takes 134217728
    // bytes. Fresh grids are zeroed by calloc, and an empty result means a bad side or no memory.
    if (side < 1 || side > VOLUME_MAX_SIDE) return {};
    return volumeGridAdopt(static_cast<uint8_t*>(std::calloc(size_t(volumeGridSize(side)), 1)));
}

VoxelGrid volumeGridAdopt(uint8_t* bytes) {
    if (bytes == nullptr) return {};
    // The grid takes ownership and releases with std::free, so the bytes must come from malloc or
    // calloc, never from new[].
    return VoxelGrid(bytes, std::free);
}

namespace {

constexpr int32_t VOLUME_REFUSED = -1;
using Args = ScriptVariable*;

// Null is the answer for a bad slot number. A valid slot may still have no grid, which callers
// have to test separately.
VolumeSlot* slotAt(int32_t n) { return n >= 0 && n < VOLUME_SLOTS ? &volumeFamily.slots[n] : nullptr; }

// A script float as a voxel coordinate, truncated toward zero; values no grid reaches are pinned.
int32_t voxelCoord(float v) {
    // Converting a float outside the int range is undefined, so such values are caught first. The
    // negated comparison also catches NaN, which becomes -1000000000. Both pins lie far outside
    // any grid, so later bounds tests drop them. Ordinary values lose their fraction: 3.9 gives 3
    // and -0.5 gives 0.
    if (!(v > -1e9f)) return v > 0 ? 1000000000 : -1000000000; // NaN and below
    if (v > 1e9f) return 1000000000;
    return int32_t(v);
}

void vectorArg(const ScriptVariable& v, int32_t out[3]) {
    // A missing vector reads as 0, 0, 0 and is not refused.
    for (int k = 0; k < 3; ++k) out[k] = v.floatData ? voxelCoord(v.floatData[k]) : 0;
}

Vec3 vec3Arg(const ScriptVariable& v) {
    return v.floatData ? Vec3{v.floatData[0], v.floatData[1], v.floatData[2]} : Vec3{};
}

bool inside(const VolumeSlot& s, int32_t x, int32_t y, int32_t z) {
    // Must hold before voxel() is called, which does no checking of its own.
    return s.voxels && x >= 0 && y >= 0 && z >= 0 && x < s.side && y < s.side && z < s.side;
}

uint8_t& voxel(const VolumeSlot& s, int32_t x, int32_t y, int32_t z) {
    // x runs fastest, then y, then z. With side 4, voxel (1, 2, 3) is byte 1 + 4 * (2 + 4 * 3) =
    // 57.
    return s.voxels.get()[x + int64_t(s.side) * (y + int64_t(s.side) * z)];
}

// Takes 64 bits so that a centre plus or minus a radius can be passed without overflowing first.
int32_t clampAxis(int64_t v, int32_t side) { return int32_t(std::clamp<int64_t>(v, 0, side - 1)); }

void freeFamily() {
    // With the side back at -1, volumNew accepts any side again. Banks are not touched, so a
    // stored set can be read back after a free.
    volumeFamily.commonSide = -1;
    for (VolumeSlot& s : volumeFamily.slots) s.voxels.reset();
    volumeFamily.work.reset();
    if (voxelVolumeMain) volumeReset(voxelVolumeMain);
    volumeBufferRelease();
}

void initFamily(bool quartic) {
    if (voxelVolumeMain) volumeReset(voxelVolumeMain);
    freeFamily();
    // Row i scales column k by (i / 255) squared, or to the fourth power in the quartic form;
    // 1.5378702e-5 is 1 / 255². For i = 128 and k = 200 the plain form gives 50.39, stored as 50,
    // and the quartic one 12.7, stored as 12.
    for (int32_t i = 0; i < 256; ++i)
        for (int32_t k = 0; k < 256; ++k) {
            const float fi = float(i);
            float f;
            if (quartic) {
                const float q = fi * 0.003921569f;
                f = float(k) * (q * q * 1.5378702e-5f * fi * fi);
            } else {
                f = float(k) * (fi * fi * 1.5378702e-5f);
            }
            // The limit of 255 is applied before the cast, since a larger float would not fit the
            // byte.
            volumeFamily.table[i][k] = uint8_t(std::min(255.0f, std::trunc(f)));
        }
    // Placement returns to neutral, with a scale of 1 so that the volume does not collapse. The
    // iso level is left as it was.
    volumeFamily.rotation = Vec3{};
    volumeFamily.position = Vec3{};
    volumeFamily.scale = Vec3{1.0f, 1.0f, 1.0f};
}

int32_t YUB_MSABI volumNew(Args a, int32_t*, const char*) {
    const int32_t rez = a[1].intValue;
    VolumeSlot* s = slotAt(a[0].intValue);
    if (!s || rez < 1 || rez > VOLUME_MAX_SIDE) return VOLUME_REFUSED;
    // The first volumNew fixes the side for those after it: once slot 0 has 64, asking for 32 is
    // refused until volumFree or one of the inits clears the common side.
    if (volumeFamily.commonSide != -1 && volumeFamily.commonSide != rez) return VOLUME_REFUSED;
    // Both grids are allocated before anything is stored, so running out of memory leaves the
    // slot, the work grid and the common side as they were.
    VoxelGrid work = volumeGridMake(rez), grid = volumeGridMake(rez);
    if (!work || !grid) return VOLUME_REFUSED;
    volumeFamily.work = std::move(work);
    volumeFamily.commonSide = rez;
    *s = VolumeSlot{rez, Vec3{-1, -1, -1}, Vec3{1, 1, 1}, std::move(grid)};
    return 0;
}

int32_t YUB_MSABI volumCreate(Args a, int32_t*, const char*) {
    const int32_t rez = a[1].intValue;
    VolumeSlot* s = slotAt(a[0].intValue);
    if (!s || rez < 1 || rez > VOLUME_MAX_SIDE) return VOLUME_REFUSED;
    // Unlike volumNew, this neither tests nor sets the common side and makes no work grid, so
    // slots of different sides can exist together. The box comes from the script instead of being
    // -1 to 1.
    VoxelGrid grid = volumeGridMake(rez);
    if (!grid) return VOLUME_REFUSED;
    *s = VolumeSlot{rez, vec3Arg(a[2]), vec3Arg(a[3]), std::move(grid)};
    return 0;
}

int32_t YUB_MSABI volumClear(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    if (!s) return VOLUME_REFUSED;
    // Only the voxels are zeroed; the side and the box stay.
    if (s->voxels) std::memset(s->voxels.get(), 0, size_t(volumeGridSize(s->side)));
    return 0;
}

int32_t YUB_MSABI volumFree(Args, int32_t*, const char*) {
    freeFamily();
    return 0;
}

int32_t YUB_MSABI volumInit(Args, int32_t*, const char*) {
    initFamily(false);
    return 0;
}

int32_t YUB_MSABI volumInitAdequation(Args, int32_t*, const char*) {
    initFamily(true);
    return 0;
}

int32_t YUB_MSABI volumCube(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    if (!s) return VOLUME_REFUSED;
    if (!s->voxels) return 0;
    int32_t p[3], q[3], lo[3], hi[3];
    vectorArg(a[1], p);
    vectorArg(a[2], q);
    for (int k = 0; k < 3; ++k) {
        // Corners may come in either order. After the clamp both ends lie within the grid, so the
        // loops below can write without a bounds test.
        lo[k] = clampAxis(std::min(p[k], q[k]), s->side);
        hi[k] = clampAxis(std::max(p[k], q[k]), s->side);
    }
    const auto val = uint8_t(a[3].intValue);
    // The upper corner is not included: 8 and 3 on one axis fill 3 to 7, and equal corners fill
    // nothing.
    for (int32_t z = lo[2]; z < hi[2]; ++z)
        for (int32_t y = lo[1]; y < hi[1]; ++y)
            for (int32_t x = lo[0]; x < hi[0]; ++x) voxel(*s, x, y, z) = val;
    return 0;
}

int32_t YUB_MSABI volumSphere(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    if (!s) return VOLUME_REFUSED;
    if (!s->voxels) return 0;
    int32_t c[3], lo[3], hi[3];
    vectorArg(a[1], c);
    const int32_t r = a[2].intValue;
    for (int k = 0; k < 3; ++k) {
        // The sum is made in 64 bits, because a pinned coordinate plus a large radius would
        // overflow 32. A negative radius puts lo at or above hi, so nothing is written.
        lo[k] = clampAxis(int64_t(c[k]) - r, s->side);
        hi[k] = clampAxis(int64_t(c[k]) + r, s->side);
    }
    const auto val = uint8_t(a[3].intValue);
    for (int32_t z = lo[2]; z < hi[2]; ++z)
        for (int32_t y = lo[1]; y < hi[1]; ++y)
            for (int32_t x = lo[0]; x < hi[0]; ++x) {
                const int64_t dx = x - int64_t(c[0]), dy = y - int64_t(c[1]), dz = z - int64_t(c[2]);
                // The test is strict, so voxels exactly r away stay unchanged and radius 1 fills
                // just the centre. This is also why the half-open box loses nothing: its excluded
                // face is r away from the centre.
                if (std::sqrt(float(dx * dx + dy * dy + dz * dz)) < float(r)) voxel(*s, x, y, z) = val;
            }
    return 0;
}

int32_t YUB_MSABI volumLine(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    if (!s) return VOLUME_REFUSED;
    if (!s->voxels) return 0;
    int32_t p[3], q[3];
    vectorArg(a[1], p);
    vectorArg(a[2], q);
    const int64_t d[3] = {int64_t(q[0]) - p[0], int64_t(q[1]) - p[1], int64_t(q[2]) - p[2]};
    // One step per voxel along the longest axis leaves no gaps. The end point is not written, and
    // two equal points give a count of 0, so the division in the loop is never by zero.
    const int64_t count = std::max({std::llabs(d[0]), std::llabs(d[1]), std::llabs(d[2])});
    const auto val = uint8_t(a[3].intValue);
    // Steps past the grid on both sides write nothing: walk only the part that can reach it.
    for (int64_t i = 0; i < count; ++i) {
        // Each position is computed from the start, so rounding does not build up. From (0, 0, 0)
        // to (4, 2, 0) the steps are (0, 0), (1, 0), (2, 1) and (3, 1) in x and y, as the division
        // truncates. Coordinates are pinned at one thousand million, so i * d stays within 64
        // bits.
        const int64_t x = p[0] + i * d[0] / count, y = p[1] + i * d[1] / count, z = p[2] + i * d[2] / count;
        if (x >= 0 && y >= 0 && z >= 0 && x < s->side && y < s->side && z < s->side) voxel(*s, int32_t(x), int32_t(y), int32_t(z)) = val;
    }
    return 0;
}

int32_t poke(const ScriptVariable& slot, int32_t x, int32_t y, int32_t z, int32_t val) {
    VolumeSlot* s = slotAt(slot.intValue);
    if (!s) return VOLUME_REFUSED;
    // The value keeps its low 8 bits: 256 stores 0 and -1 stores 255. A point outside the grid is
    // ignored and still answers 0.
    if (inside(*s, x, y, z)) voxel(*s, x, y, z) = uint8_t(val);
    return 0;
}

int32_t peek(const ScriptVariable& slot, int32_t x, int32_t y, int32_t z) {
    VolumeSlot* s = slotAt(slot.intValue);
    if (!s) return VOLUME_REFUSED;
    // Voxels read as 0 to 255, so -1 can only mean a bad slot number. A 0 may be an empty voxel, a
    // point outside or a slot without a grid.
    return inside(*s, x, y, z) ? voxel(*s, x, y, z) : 0;
}

int32_t YUB_MSABI volumPoke(Args a, int32_t*, const char*) {
    return poke(a[0], a[1].intValue, a[2].intValue, a[3].intValue, a[4].intValue);
}

int32_t YUB_MSABI volumPokeV(Args a, int32_t*, const char*) {
    int32_t p[3];
    vectorArg(a[1], p);
    return poke(a[0], p[0], p[1], p[2], a[2].intValue);
}

int32_t YUB_MSABI volumPeek(Args a, int32_t*, const char*) {
    return peek(a[0], a[1].intValue, a[2].intValue, a[3].intValue);
}

int32_t YUB_MSABI volumPeekV(Args a, int32_t*, const char*) {
    int32_t p[3];
    vectorArg(a[1], p);
    return peek(a[0], p[0], p[1], p[2]);
}

int32_t YUB_MSABI volumGetDimension(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    return s ? s->side : VOLUME_REFUSED;
}

int32_t volumeWriteVector(const ScriptVariable& v, Vec3 value) {
    // Input vectors may be missing and read as zero, but an output vector has to exist, so here a
    // null is refused.
    if (!v.floatData) return VOLUME_REFUSED;
    v.floatData[0] = value.x;
    v.floatData[1] = value.y;
    v.floatData[2] = value.z;
    return 0;
}

int32_t YUB_MSABI volumGetMin(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    return s ? volumeWriteVector(a[1], s->min) : VOLUME_REFUSED;
}

int32_t YUB_MSABI volumGetMax(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    return s ? volumeWriteVector(a[1], s->max) : VOLUME_REFUSED;
}

// Voxel i of slot n from voxels i of slots a and b; operands without a grid or smaller than n refused.
template <class Rule>
int32_t combine(Args a, Rule rule) {
    VolumeSlot *n = slotAt(a[0].intValue), *sa = slotAt(a[1].intValue), *sb = slotAt(a[2].intValue);
    if (!n || !sa || !sb) return VOLUME_REFUSED;
    // A destination that has never had a side is not an error, and the call answers 0.
    if (n->side <= 0) return 0;
    const int64_t size = volumeGridSize(n->side);
    if (!n->voxels || !sa->voxels || !sb->voxels || volumeGridSize(sa->side) < size || volumeGridSize(sb->side) < size)
        return VOLUME_REFUSED;
    uint8_t *out = n->voxels.get(), *pa = sa->voxels.get(), *pb = sb->voxels.get();
    // Equal byte indexes are paired, not equal coordinates, so the operands line up in space only
    // when their sides match the destination's. Both inputs are read before the byte is written,
    // which lets the destination be one of the operands too.
    for (int64_t i = 0; i < size; ++i) out[i] = rule(pa[i], pb[i]);
    return 0;
}

int32_t YUB_MSABI volumBoolAdd(Args a, int32_t*, const char*) {
    // The sum is made in int and capped: 200 + 100 stores 255 instead of wrapping to 44.
    return combine(a, [](int32_t x, int32_t y) { return uint8_t(std::min(x + y, 255)); });
}

int32_t YUB_MSABI volumBoolAddStrict(Args a, int32_t*, const char*) {
    // The average, rounded down: 200 and 101 give 150. It cannot exceed 255, so no cap is needed.
    return combine(a, [](int32_t x, int32_t y) { return uint8_t((x + y) / 2); });
}

int32_t YUB_MSABI volumBoolSub(Args a, int32_t*, const char*) {
    // Stops at 0, where a plain byte subtraction would wrap: 50 - 80 stores 0.
    return combine(a, [](int32_t x, int32_t y) { return uint8_t(std::max(x - y, 0)); });
}

int32_t YUB_MSABI volumBoolSubStrict(Args a, int32_t*, const char*) {
    // Acts as a mask: any voxel set in the second operand, even to 1, clears the result.
    return combine(a, [](int32_t x, int32_t y) { return uint8_t(y == 0 ? x : 0); });
}

Vec3 floats3(Args a, int first) { return Vec3{a[first].floatValue, a[first + 1].floatValue, a[first + 2].floatValue}; }

int32_t YUB_MSABI volumSetMin(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    if (!s) return VOLUME_REFUSED;
    s->min = floats3(a, 1);
    return 0;
}

int32_t YUB_MSABI volumSetMax(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    if (!s) return VOLUME_REFUSED;
    s->max = floats3(a, 1);
    return 0;
}

int32_t YUB_MSABI volumXYZ(Args a, int32_t*, const char*) {
    volumeFamily.position = floats3(a, 0);
    return 0;
}

int32_t YUB_MSABI volumRXYZ(Args a, int32_t*, const char*) {
    volumeFamily.rotation = floats3(a, 0);
    return 0;
}

int32_t YUB_MSABI volumScaleXYZ(Args a, int32_t*, const char*) {
    volumeFamily.scale = floats3(a, 0);
    return 0;
}

int32_t YUB_MSABI volumEqui(Args a, int32_t*, const char*) {
    // The added 0.1 keeps the level off whole numbers, so no voxel byte is ever exactly equal to
    // it: 10 becomes 10.1, with 10 below and 11 above.
    volumeFamily.isoLevel = float(a[0].intValue) + 0.1f;
    return 0;
}

int32_t YUB_MSABI volumIter(Args a, int32_t*, const char*) {
    volumeRefineIterations = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI volumSmooth(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    if (!s) return VOLUME_REFUSED;
    if (!s->voxels) return 0;
    // The smoothing returns a new buffer, which is adopted so that it is freed with the grid. The
    // old voxels are replaced only if that worked; on failure the slot keeps them.
    VoxelGrid smoothed = volumeGridAdopt(volumeSmooth(s->side, s->voxels.get()));
    if (!smoothed) return VOLUME_REFUSED;
    s->voxels = std::move(smoothed);
    return 0;
}

int32_t YUB_MSABI volumBankStore(Args a, int32_t*, const char*) {
    const int32_t b = a[0].intValue;
    if (b < 0 || b >= VOLUME_BANKS) return VOLUME_REFUSED;
    VolumeBank& bank = volumeFamily.banks[b];
    // Slots, table, common side and iso level make up a bank. volumBankRead must copy the same
    // four, so a field added to one has to be added to the other. Position, rotation and scale are
    // not banked.
    std::copy(std::begin(volumeFamily.slots), std::end(volumeFamily.slots), bank.slots);
    std::memcpy(bank.table, volumeFamily.table, sizeof bank.table);
    bank.commonSide = volumeFamily.commonSide;
    bank.isoLevel = volumeFamily.isoLevel;
    return 0;
}

int32_t YUB_MSABI volumBankRead(Args a, int32_t*, const char*) {
    const int32_t b = a[0].intValue;
    if (b < 0 || b >= VOLUME_BANKS) return VOLUME_REFUSED;
    const VolumeBank& bank = volumeFamily.banks[b];
    // The live slots are overwritten, so a set that is still wanted has to be stored first.
    std::copy(std::begin(bank.slots), std::end(bank.slots), volumeFamily.slots);
    std::memcpy(volumeFamily.table, bank.table, sizeof bank.table);
    volumeFamily.commonSide = bank.commonSide;
    volumeFamily.isoLevel = bank.isoLevel;
    return 0;
}

// The whole file: the scene's embedded file of that name, else "%s/%s" in the data folder.
bool readVolumeFile(const char* name, std::vector<uint8_t>& bytes) {
    if (const EmbeddedFile* f = currentScene ? sceneFindEmbeddedFile(currentScene, name) : nullptr) {
        // An embedded entry wins even when it is empty: the answer is then true with no bytes, and
        // the data folder is not tried.
        if (f->data && f->size > 0) bytes.assign(f->data, f->data + f->size);
        return true;
    }
    std::string path = std::string(dataFolders.dataFolder) + "/" + name;
    // A folder opens as a stream whose first read throws: only a regular file is read.
    std::error_code error;
    // The overload with an error code reports a missing path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return false;
    }
    // Reaching the end of the file is normal here, so only a real read error counts as failure.
    return !in.bad();
}

int32_t YUB_MSABI volumLoad(Args a, int32_t*, const char*) {
    VolumeSlot* s = slotAt(a[0].intValue);
    const char* name = a[1].text;
    if (!s || !name) return VOLUME_REFUSED;
    std::vector<uint8_t> bytes;
    if (!readVolumeFile(name, bytes)) {
        noteUnreadableFile("volumLoad", name, "no such file, or it cannot be read");
        return VOLUME_REFUSED;
    }
    VolumeFileContents file;
    std::string why;
    // The present common side is handed to the reader, and the reason for a refusal comes back in
    // why, to be noted with the file name.
    if (!volumeFileRead(bytes.data(), bytes.size(), volumeFamily.commonSide, file, &why)) {
        noteUnreadableFile("volumLoad", name, why);
        return VOLUME_REFUSED;
    }
    // The last step that can fail comes before the first change, so a failed load leaves the slot
    // and the family untouched. Afterwards the file's side is the common one and binds later
    // volumNew calls.
    VoxelGrid work = volumeGridMake(file.side);
    if (!work) return VOLUME_REFUSED;
    volumeFamily.work = std::move(work);
    volumeFamily.commonSide = file.side;
    *s = VolumeSlot{file.side, file.min, file.max, std::move(file.voxels)};
    return 0;
}

// The drawAdded built-ins draw the volume mesh from now on: target -666, the current scene, no other mode.
int32_t YUB_MSABI drawAddedSetVolum(Args, int32_t*, const char*) {
    ImmediateDrawState& d = immediateDrawState;
    d.objectIndex = -666;
    d.sceneSelector = -1;
    // The state outlives this call, so a mode left on by an earlier selection would still apply to
    // the volume if it were not cleared.
    d.worldMode = d.treeMode = d.diffuseMode = 0;
    d.edgesMode = d.edgesSimpleMode = d.cloneMode = d.cloneEdgesMode = 0;
    return 0;
}

// volumPoke and volumPatch are two script names for one handler. Parameter order in a signature
// must match the a[] indexes its handler reads.
const BuiltinIntRow volumeIntRows[] = {
    {"int volumNew(int zph,int rez)", volumNew},
    {"int volumCreate(int n,int rez,vector mini,vector maxi)", volumCreate},
    {"int volumClear(int n)", volumClear},
    {"int volumFree()", volumFree},
    {"int volumInit()", volumInit},
    {"int volumInitAdequation()", volumInitAdequation},
    {"int volumCube(int n,vector a,vector b,int val)", volumCube},
    {"int volumSphere(int n,vector a,int R,int val)", volumSphere},
    {"int volumLine(int n,vector a,vector b,int val)", volumLine},
    {"int volumPoke(int n,int x,int y,int z,int val)", volumPoke},
    {"int volumPatch(int n,int x,int y,int z,int val)", volumPoke},
    {"int volumPokeV(int n,vector p,int val)", volumPokeV},
    {"int volumPeek(int n,int x,int y,int z)", volumPeek},
    {"int volumPeekV(int n,vector p)", volumPeekV},
    {"int volumGetDimension(int n)", volumGetDimension},
    {"int volumGetMin(int zph,vector m)", volumGetMin},
    {"int volumGetMax(int zph,vector m)", volumGetMax},
    {"int volumBoolAdd(int n,int a,int b)", volumBoolAdd},
    {"int volumBoolAddStrict(int n,int a,int b)", volumBoolAddStrict},
    {"int volumBoolSub(int n,int a,int b)", volumBoolSub},
    {"int volumBoolSubStrict(int n,int a,int b)", volumBoolSubStrict},
    {"int volumSetMin(int zph,float x,float y,float z)", volumSetMin},
    {"int volumSetMax(int zph,float x,float y,float z)", volumSetMax},
    {"int volumXYZ(float x,float y,float z)", volumXYZ},
    {"int volumRXYZ(float x,float y,float z)", volumRXYZ},
    {"int volumScaleXYZ(float x,float y,float z)", volumScaleXYZ},
    {"int volumEqui(int eq)", volumEqui},
    {"int volumIter(int it)", volumIter},
    {"int volumSmooth(int zph)", volumSmooth},
    {"int volumBankStore(int bank)", volumBankStore},
    {"int volumBankRead(int bank)", volumBankRead},
    {"int volumLoad(int zph,char * fname)", volumLoad},
    {"int drawAddedSetVolum()", drawAddedSetVolum},
};

}  // namespace

// The list points at a static table, so it stays valid after the return, and its length follows
// the table when rows are added.
BuiltinRowList volumeBuiltinRows() { return {volumeIntRows, int32_t(std::size(volumeIntRows)), nullptr, 0}; }
