// Arbitrary bytes through one model-file reader (MODEL_FUZZ_FORMAT picks which): whatever the bytes,
// the load either succeeds with every face inside its mesh or fails leaving the loader empty.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/packing/packed_section.h"
#include "foundation/streams/byte_reader.h"
#include "mesh/mesh_record.h"
#include "scene/objects/model_file.h"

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

#if defined(YUB_LIBFUZZER) && defined(MODEL_FUZZ_PACKED)
// The chunk stream of a "3Dv1.1" file lies deflated in its sections: flipped packed bytes almost never
// inflate, so the chunk reader would go unexplored. Most mutations work on the inflated stream, which
// is packed again into section A (section B left empty); the rest work on the file's own bytes.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

constexpr size_t HEADER = 37;

bool inflatedStream(const uint8_t* data, size_t size, std::vector<uint8_t>& stream)
{
    if (size < HEADER + 8)
        return false;
    size_t at = HEADER;
    for (int section = 0; section < 2 && at + 8 <= size; ++section) {
        ByteReader reader;
        uint32_t packed = 0, raw = 0;
        std::memcpy(&packed, data + at, 4);
        std::memcpy(&raw, data + at + 4, 4);
        if (packed == 0 || raw == 0) {
            at += 8 + size_t(packed);
            continue;
        }
        const uint32_t used = byteReaderLoadMemorySection(reader, data + at, size - at);
        if (used == 0)
            return false;
        stream.insert(stream.end(), reader.data.begin(), reader.data.end());
        at += used;
    }
    return true;
}

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::vector<uint8_t> stream;
    if (seed % 4 == 0 || !inflatedStream(data, size, stream))
        return LLVMFuzzerMutate(data, size, maxSize);
    const size_t used = stream.size();
    stream.resize(used + maxSize);
    stream.resize(LLVMFuzzerMutate(stream.data(), used, stream.size()));

    std::vector<uint8_t> out(data, data + HEADER);
    if (stream.empty()) {
        putU32(out, 0);
        putU32(out, 0);
    } else {
        const auto packed = packZlibDefault(stream.data(), stream.size());
        if (!packed)
            return LLVMFuzzerMutate(data, size, maxSize);
        putU32(out, packed->storedSize);
        putU32(out, packed->rawSize);
        out.insert(out.end(), packed->data.begin(), packed->data.begin() + packed->storedSize);
    }
    putU32(out, 0);
    putU32(out, 0);
    if (out.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}
#endif
