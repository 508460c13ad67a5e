// Marching-squares traces from arbitrary bytes: w (1 .. 64), h (1 .. 64), grid (1 .. 16), xy (0 .. 8),
// option (0 .. 4) and the effect value (-1 .. 1) from the first six bytes, the rest as the image with
// its true size (often shorter than w x h pixels), through newMarching's body with the outline offset
// the player installs. The C runtime sequence restarts for every input.
#include "foundation/maths/crt_random.h"
#include "mesh/mesh_object.h"
#include "modelling/border_morph.h"
#include "reduvizuz/reduvizuz_install.h"
#include "reduvizuz/surfaces/marching_builtins.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    modellingToolHooks.offsetOutline = meshOffsetBorderVertices;
    crtSrand(1);
    const int32_t w = 1 + data[0] % 64, h = 1 + data[1] % 64, grid = 1 + data[2] % 16, xy = data[3] % 9;
    marchingOption = data[4] % 5;
    marchingFx = float(int32_t(data[5]) - 128) / 128.0f;
    MeshObject* m = marchingTrace(data + 6, int64_t(size - 6), w, h, grid, 3, xy);
    if (m != nullptr) {
        for (int32_t i = 0; i < m->vertexCount; ++i)
            if (m->vertices[i].position.x != m->vertices[i].position.x)
                std::abort();  // no NaN from a finite image
        meshDelete(m);
    }
    return 0;
}
