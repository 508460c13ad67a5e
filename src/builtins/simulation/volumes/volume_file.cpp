/*
 * Turns a volume file image held in memory into a blurred voxel grid with its side and world box.
 * The header is checked first, then the side against the image's length and the memory budget, so
 * a bad side is refused before any grid is allocated. A bounded cursor then walks the columns,
 * painting their z-runs into a scratch grid that is smoothed at the end. The result is handed over
 * only once everything has succeeded.
 */
#include "builtins/simulation/volumes/volume_file.h"

#include "foundation/memory_budget.h"
#include "modelling/voxel_volume.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t HEADER_SIZE = 41;

// A cursor that never passes the end of the image.
struct VolumeFileReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool skip(size_t n) {
        // Subtracting keeps the test free of overflow, since at never exceeds size; at + n could
        // wrap.
        if (size - at < n) return false;
        at += n;
        return true;
    }
    bool u16(uint16_t& v) {
        if (size - at < 2) return false;
        v = uint16_t(data[at] | data[at + 1] << 8);
        at += 2;
        return true;
    }
};

// Copied bytewise because the header's fields start at odd offsets such as 13 and 17.
int32_t readI32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4); // little-endian host
    return int32_t(v);
}

float readF32(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

bool volumeFileRead(const uint8_t* data, size_t size, int32_t commonSide, VolumeFileContents& out, std::string* why) {
    std::string reason;
    if (!why) why = &reason;
    if (data == nullptr || size < HEADER_SIZE) {
        *why = "is too short for a volume header";
        return false;
    }
    const bool v12 = std::memcmp(data, "ZPHv1.2(c)MBT", 13) == 0;
    const bool v10 = std::memcmp(data, "ZPHv1.0(c)MBT", 13) == 0;
    // Any other magic is accepted and read with two-byte entries.
    const size_t entrySize = v12 || v10 ? 4 : 2;
    const int32_t n = readI32(data + 13);
    if (n < 1 || n > VOLUME_MAX_SIDE) {
        *why = "has a side of " + std::to_string(n) + " (1 to 512)";
        return false;
    }
    if (commonSide != -1 && commonSide != n) {
        *why = "has a side of " + std::to_string(n) + ", not the " + std::to_string(commonSide) + " of the volumes loaded";
        return false;
    }
    // Every column record holds at least its count: refuse an image too short before allocating.
    if ((size - HEADER_SIZE) / 2 < size_t(n) * size_t(n)) {
        *why = "is shorter than the columns of its side " + std::to_string(n);
        return false;
    }
    const uint64_t grids = 3 * uint64_t(volumeGridSize(n));
    if (!memoryBudgetHolds(grids)) {
        *why = "needs " + std::to_string(grids) + " bytes for its side " + std::to_string(n) +
               ", past the memory budget of " + std::to_string(scenePackMemoryBudget()) + " bytes";
        return false;
    }
    const Vec3 min{readF32(data + 17), readF32(data + 21), readF32(data + 25)};
    const Vec3 max{readF32(data + 29), readF32(data + 33), readF32(data + 37)};

    std::vector<uint8_t> runs(size_t(volumeGridSize(n)), 0);
    std::vector<uint16_t> entries;
    VolumeFileReader r{data, size, HEADER_SIZE};
    const size_t stride = size_t(n) * size_t(n);
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y) {
            uint16_t count = 0;
            bool whole = r.u16(count);
            // Counts stop at 65535, so a false one costs about 128 KB at most before the reads
            // fail.
            entries.resize(count);
            // Only an entry's low 16 bits are kept. In v1.0 the first entry has one more byte: two
            // entries take 2 + 5 + 4 = 11 bytes with the count, against 10 in v1.2.
            for (uint16_t j = 0; whole && j < count; ++j)
                whole = r.u16(entries[j]) && r.skip(entrySize - 2) && !(j == 0 && v10 && !r.skip(1));
            if (!whole) {
                *why = "has a column that runs past its end at offset " + std::to_string(r.at);
                return false;
            }
            // x varies fastest, then y, then z, so one step up the column is n * n bytes.
            uint8_t* column = runs.data() + x + size_t(n) * y;
            // Entries pair up as start and exclusive end; an odd last one is ignored.
            for (uint16_t j = 0; j + 1 < count; j += 2) {
                // With n = 64, the pair 10, 200 becomes 10, 63 and fills layers 10 to 62.
                const int32_t z0 = std::min<int32_t>(entries[j], n - 1);
                const int32_t z1 = std::min<int32_t>(entries[j + 1], n - 1);
                for (int32_t z = z0; z < z1; ++z) column[stride * size_t(z)] = 255;
            }
        }
    VoxelGrid blurred = volumeGridAdopt(volumeSmooth(n, runs.data()));
    if (!blurred) {
        *why = "needs more memory than there is for its grid";
        return false;
    }
    out.side = n;
    out.min = min;
    out.max = max;
    out.voxels = std::move(blurred);
    return true;
}
