// One object record of a per-object section from arbitrary bytes: the first byte picks the record
// (added PACK, added plain, extra mesh), the next five the header fields it consults; never a read
// outside the input, and a refused record always says why.
#include "scene/pack/scene_pack_parse.h"

#include "mesh/mesh_record.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    static const int32_t variants[3] = {1, 0, 22};
    const int32_t variant = variants[data[0] % 3];
    ScenePackHeader header{};
    header.settingsVersion = int16_t(data[1] % 5);
    header.addedPropertyTexts = data[2] & 1;
    header.packMode = uint8_t(data[3] % 5);
    header.addedFaceExtras = uint8_t(data[4] % 3);
    header.addedStatus = data[5] & 1;
    // A copy of exactly the record's bytes, so a read past the end is caught by the sanitizer.
    std::vector<uint8_t> bytes(data + 6, data + size);
    PackObjectRecord record;
    std::string error;
    const bool parsed = scenePackParseObjectRecord(bytes.data(), bytes.size(), header, variant, &record, &error);
    if (!parsed && error.empty()) std::abort();
    if (parsed) {
        const MeshObject* mesh = variant == 22 ? record.extra.get() : record.added.mesh.get();
        for (int32_t f = 0; f < mesh->faceCount; ++f)
            if (mesh->faces[f].v0 >= mesh->vertexCount || mesh->faces[f].v1 >= mesh->vertexCount ||
                mesh->faces[f].v2 >= mesh->vertexCount)
                std::abort();
    }
    return 0;
}
