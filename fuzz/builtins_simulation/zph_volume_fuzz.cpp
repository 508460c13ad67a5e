// The voxel volume file reader over arbitrary bytes, as for an embedded file, with the common side
// unset and set: it never reads past them, and a grid it accepts has the side of its header.

#include "builtins/simulation/volumes/volume_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int32_t common : {-1, 8}) {
        VolumeFileContents out;
        if (!volumeFileRead(data, size, common, out)) continue;
        int32_t n;
        std::memcpy(&n, data + 13, 4);
        if (out.side != n || n < 1 || n > VOLUME_MAX_SIDE || !out.voxels) std::abort();
        if (common != -1 && n != common) std::abort();
    }
    return 0;
}
