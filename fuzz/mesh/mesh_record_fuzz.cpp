// Arbitrary bytes as a mesh record (with and without the extended entries) and as a memory pack of a
// sleeping mesh. What an accepted record writes out must read back; after one more round (a text that
// is empty by the length rule is dropped on reading) writing and reading give the same bytes. A
// refused record must leave the target as it was.
#include "foundation/streams/byte_reader.h"
#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_serialize.h"
#include "mesh/mesh_swap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> serialize(const MeshObject* m)
{
    ChunkStream s;
    meshSerialize(m, s);
    const uint8_t* p = chunkStreamFlatten(s);
    return std::vector<uint8_t>(p, p + chunkStreamSize(s));
}

ByteReader readerOf(const uint8_t* data, size_t size)
{
    ByteReader r;
    r.data.assign(data, data + size);
    r.size = int32_t(size);
    return r;
}

// A target with geometry of its own, so a refused record shows if it touched it.
MeshObject* makeTarget(uint8_t full)
{
    MeshObject* m = new MeshObject;
    m->full = full;
    meshAllocArrays(m, 3, 1);
    faceSetVertexIndices(m->faces[0], 0, 1, 2);
    m->vertices[1].position.x = 1;
    m->vertices[2].position.y = 1;
    meshRelinkFaceVertices(m);
    return m;
}

void fuzzRecord(const uint8_t* data, size_t size, uint8_t full)
{
    MeshObject* m = makeTarget(full);
    const std::vector<uint8_t> before = serialize(m);
    ByteReader r = readerOf(data, size);
    if (!meshDeserialize(m, r)) {
        if (serialize(m) != before)
            std::abort();
        meshDelete(m);
        return;
    }
    std::vector<uint8_t> written = serialize(m);
    meshDelete(m);
    std::vector<uint8_t> previous;
    for (int round = 0; round < 2; ++round) {
        MeshObject* again = makeTarget(full);
        ByteReader r2 = readerOf(written.data(), written.size());
        if (!meshDeserialize(again, r2))
            std::abort();
        previous = written;
        written = serialize(again);
        meshDelete(again);
    }
    if (written != previous)
        std::abort();
}

void fuzzPack(const uint8_t* data, size_t size)
{
    MeshObject* m = makeTarget(1);
    const std::vector<uint8_t> before = serialize(m);
    if (!meshReadPack(m, data, size) && serialize(m) != before)
        std::abort();
    meshDelete(m);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (size_t(1) << 24))
        return 0;
    switch (data[0] % 3) {
    case 0: fuzzRecord(data + 1, size - 1, 1); break;
    case 1: fuzzRecord(data + 1, size - 1, 0); break;
    default: fuzzPack(data + 1, size - 1); break;
    }
    return 0;
}
