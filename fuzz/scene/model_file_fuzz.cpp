// Arbitrary bytes through one model-file reader (MODEL_FUZZ_FORMAT picks which): whatever the bytes,
// the load either succeeds with every face inside its mesh or fails leaving the loader empty.
#include <cstdlib>

#include "mesh/mesh_record.h"
#include "scene/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ModelLoader loader;
    const bool ok = model3dReadFormat(loader, ModelFormat::MODEL_FUZZ_FORMAT, data, size);
    if (!ok && (!loader.nodes.empty() || loader.message.empty()))
        std::abort();
    for (const auto& node : loader.nodes) {
        const MeshObject* m = node->mesh;
        if (!m)
            continue;
        for (int32_t f = 0; f < m->faceCount; ++f) {
            const MeshFace& face = m->faces[f];
            if (face.v0 < 0 || face.v1 < 0 || face.v2 < 0 || face.v0 >= m->vertexCount ||
                face.v1 >= m->vertexCount || face.v2 >= m->vertexCount)
                std::abort();
        }
        if (m->morphKeyCount < 0 || m->morphKeyCount > MESH_MAX_MORPH_KEYS)
            std::abort();
    }
    return 0;
}
