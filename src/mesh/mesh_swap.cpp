/*
 * Puts meshes to sleep by writing them, with up to three sub-meshes, to a swap file or a memory
 * block, and wakes them by reading that copy back. The sleep and wake calls meet in
 * meshSleepOrWake, which uses files when a folder is set and the counter is not negative, and
 * memory otherwise. A mesh's swapIndex or memoryPack records where its copy lies, while `asleep`
 * is the flag callers test. Live data is freed only after the copy exists, and the copy is dropped
 * only after it was read back.
 */
#include "mesh/mesh_swap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/packing/packed_section.h"
#include "foundation/streams/byte_reader.h"
#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_serialize.h"
#include "platform/files/private_files.h"

// Both the switch and the next file number: a negative value means swap files are off.
std::atomic<int32_t> swapFileCounter{-1};
std::atomic<int32_t> lightmapSize{16};

namespace {

// Set at start-up and released at teardown, on the main thread; the swap path runs on one thread.
std::string swapFolder;
std::string swapFolderSlash;

// Marks a pack whose payload is not compressed. A pack starts with two ints, this marker or the
// compressed size and then the uncompressed size, and the payload follows at byte 8.
constexpr int32_t RAW_PACK = -1;

// The three sub-mesh slots a sleep keeps, in stream order.
MeshObject** subMeshSlot(MeshObject* mesh, int k)
{
    return k == 0 ? &mesh->booleanSource : (k == 1 ? &mesh->renderCacheMesh : &mesh->lodMesh);
}

// With only booleanSource and lodMesh set, the stream holds 1, 0, 1, then the records of the mesh,
// booleanSource and lodMesh.
void writeSleepStream(MeshObject* mesh, ChunkStream& stream)
{
    for (int k = 0; k < 3; ++k)
        chunkStreamPutInt(stream, *subMeshSlot(mesh, k) != nullptr ? 1 : 0);
    meshSerialize(mesh, stream);
    for (int k = 0; k < 3; ++k)
        if (MeshObject* sub = *subMeshSlot(mesh, k))
            meshSerialize(sub, stream);
}

// Reads the presence ints, the mesh and its sub-meshes; installs them only when all were read.
bool readSleepStream(MeshObject* mesh, ByteReader& reader)
{
    int32_t present[3];
    for (int32_t& p : present)
        p = byteReaderGetInt(reader);
    if (reader.fault)
        return false;
    MeshObject* main = meshReadRecord(reader, mesh->full);
    if (main == nullptr)
        return false;
    MeshObject* subs[3] = {nullptr, nullptr, nullptr};
    bool ok = true;
    // Records carry no length, so each starts where the one before ended and the first failure has
    // to stop the loop.
    for (int k = 0; k < 3 && ok; ++k)
        if (present[k] != 0) {
            // A new sub-mesh reads with the constructor's full (1).
            subs[k] = meshReadRecord(reader, 1);
            ok = subs[k] != nullptr;
        }
    if (!ok) {
        meshDelete(main);
        for (MeshObject* sub : subs)
            meshDelete(sub);
        return false;
    }
    meshTakeRecord(mesh, main);
    // Nothing can be refused from here on. A slot marked absent in the stream keeps what it holds.
    for (int k = 0; k < 3; ++k)
        if (subs[k] != nullptr) {
            meshDelete(*subMeshSlot(mesh, k));
            *subMeshSlot(mesh, k) = subs[k];
        }
    return true;
}

int32_t readInt(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A reader over the pack's stream: a copy of the raw bytes, or the inflated packed bytes. The sizes
// come from memory a script may have filled, so they are checked against the pack's own size.
bool readerFromPack(const uint8_t* pack, size_t packSize, ByteReader& reader)
{
    if (packSize < 8)
        return false;
    const int32_t first = readInt(pack);
    const int32_t raw = readInt(pack + 4);
    if (first == RAW_PACK) {
        // The sign is tested before the cast, and packSize is at least 8 here, so the subtraction
        // cannot wrap. A 108-byte pack may claim 100 raw bytes but not 101.
        if (raw < 0 || size_t(raw) > packSize - 8)
            return false;
        byteReaderFree(reader);
        reader.data.assign(pack + 8, pack + 8 + raw);
        reader.size = raw;
        reader.pos = 0;
        reader.fault = false;
        return true;
    }
    reader.compressed = 1;
    return byteReaderLoadMemorySection(reader, pack, packSize) != 0 && !reader.fault;
}

// The pack's size as stored in its header (the header included).
size_t packSize(const uint8_t* pack)
{
    const int32_t first = readInt(pack);
    // A raw pack gives its payload size in the second int, a compressed one in the first: 100
    // bytes stored raw make 108, and the same bytes packed to 40 make 48.
    const uint32_t stored = first == RAW_PACK ? uint32_t(readInt(pack + 4)) : uint32_t(first);
    return size_t(stored) + 8;
}

// Returns the bytes written, or -1 with the mesh still intact, since meshFree runs only after the
// file was made.
int32_t sleepToFile(MeshObject* mesh)
{
    ChunkStream stream;
    writeSleepStream(mesh, stream);
    const uint8_t* bytes = chunkStreamFlatten(stream);
    const uint32_t size = chunkStreamSize(stream);
    const int32_t index = swapFileCounter.fetch_add(1, std::memory_order_relaxed);
    // The name is taken even when the file cannot be made, so the next sleep tries the next one.
    if (!privateFileWriteNew(swapFilePath(index), bytes, size))
        return -1;
    meshFree(mesh);
    mesh->swapIndex = index;
    return int32_t(size);
}

// Returns the block's size with its 8-byte header, or -1 with the mesh untouched. Both failure
// exits come before meshFree.
int32_t sleepToMemory(MeshObject* mesh, bool compressed)
{
    ChunkStream stream;
    writeSleepStream(mesh, stream);
    const uint8_t* bytes = chunkStreamFlatten(stream);
    const uint32_t size = chunkStreamSize(stream);
    uint8_t* pack = nullptr;
    uint32_t stored = size;
    int32_t first = RAW_PACK;
    if (compressed) {
        chunkStreamPackFast(stream);
        if (!stream.packed)
            return -1;
        stored = stream.packed->storedSize;
        first = int32_t(stored);
        bytes = stream.packed->data.data();
    }
    pack = static_cast<uint8_t*>(std::malloc(size_t(stored) + 8));
    if (pack == nullptr)
        return -1;
    std::memcpy(pack, &first, 4);
    // Holds the uncompressed size in both forms, even when the payload is packed.
    std::memcpy(pack + 4, &size, 4);
    std::memcpy(pack + 8, bytes, stored);
    meshFree(mesh);
    mesh->memoryPack = pack; // after meshFree, which would free it
    return int32_t(stored + 8);
}

int32_t wakeFromFile(MeshObject* mesh)
{
    const std::string path = swapFilePath(mesh->swapIndex);
    ByteReader reader;
    byteReaderNoCompress(reader);
    if (!privateFileRead(path, reader.data))
        return -2;
    reader.size = int32_t(reader.data.size());
    if (reader.data.size() > size_t(INT32_MAX) || !readSleepStream(mesh, reader))
        return -2;
    // Removed only after the mesh was restored, so a wake that fails with -2 can be tried again
    // from the same file.
    privateFileRemove(path);
    mesh->swapIndex = -1;
    return -1;
}

int32_t wakeFromMemory(MeshObject* mesh)
{
    if (!meshReadPack(mesh, mesh->memoryPack, packSize(mesh->memoryPack)))
        return -2;
    // The pack is likewise kept until the read succeeded.
    std::free(mesh->memoryPack);
    mesh->memoryPack = nullptr;
    return -1;
}

} // namespace

bool meshReadPack(MeshObject* mesh, const uint8_t* pack, size_t size)
{
    ByteReader reader;
    return pack != nullptr && readerFromPack(pack, size, reader) && readSleepStream(mesh, reader);
}

bool swapDirectorySet(const std::string& folder)
{
    // Swap paths are built from the current folder, so meshes asleep in files should be woken
    // before it changes.
    swapDirectoryRelease();
    swapFolder = privateFolderCreate(folder, "swap-");
    swapFolderSlash = swapFolder.empty() ? std::string() : swapFolder + "/";
    return !swapFolder.empty();
}

void swapDirectoryRelease()
{
    if (!swapFolder.empty())
        privateFolderRemove(swapFolder);
    swapFolder.clear();
    swapFolderSlash.clear();
}

const std::string& swapDirectory() { return swapFolderSlash; }

std::string swapFilePath(int32_t index)
{
    char number[32];
    std::snprintf(number, sizeof(number), "file_%d.temp", int(index));
    return swapFolderSlash + number;
}

void swapFileRemove(int32_t index)
{
    // Without a folder the path would be a bare file name, relative to the working directory.
    if (!swapFolderSlash.empty())
        privateFileRemove(swapFilePath(index));
}

bool swapDirectoryAvailable()
{
    return !swapFolderSlash.empty() && swapFileCounter.load(std::memory_order_relaxed) >= 0;
}

// Restarts the file numbering at 0. A folder must also be set before files are used.
void swapFilesEnable() { swapFileCounter.store(0, std::memory_order_relaxed); }
void swapFilesDisable() { swapFileCounter.store(-1, std::memory_order_relaxed); }
void lightmapSizeSet(int32_t size) { lightmapSize.store(size, std::memory_order_relaxed); }

// Types 1 and 2 sleep, and differ only in memory, where 1 compresses; other values wake. A sleep
// gives the stored size or -1. A wake gives -2 on failure and -1 otherwise, even when there was
// nothing to wake.
int32_t meshSleepOrWake(MeshObject* mesh, int32_t type)
{
    const bool sleeping = mesh->swapIndex >= 0 || mesh->memoryPack != nullptr;
    if (type == 1 || type == 2) {
        // A second sleep would store the freed mesh over its good copy.
        if (sleeping)
            return -1;
        int32_t stored = swapDirectoryAvailable() ? sleepToFile(mesh) : sleepToMemory(mesh, type == 1);
        // The callers set `asleep` beforehand, so a failed sleep has to clear it again for a mesh
        // that is still live.
        if (stored < 0)
            mesh->asleep = 0;
        return stored;
    }
    // A wake follows where the mesh sleeps, whatever the swap switch says now.
    if (mesh->swapIndex >= 0)
        return wakeFromFile(mesh);
    if (mesh->memoryPack != nullptr)
        return wakeFromMemory(mesh);
    return -1;
}

int32_t meshSleep(MeshObject* mesh)
{
    if (mesh->faceCount <= 0)
        return 0;
    mesh->asleep = 1;
    return meshSleepOrWake(mesh, 1);
}

int32_t meshPack(MeshObject* mesh)
{
    mesh->asleep = 1;
    return meshSleepOrWake(mesh, 2);
}

bool meshWakeIfSwapped(MeshObject* mesh)
{
    if (mesh->asleep != 1)
        return true;
    mesh->asleep = 0;
    // Only -2 is a failure here, as -1 is what a successful wake returns. The flag is then
    // restored, so the next call tries again.
    if (meshSleepOrWake(mesh, 0) == -2) {
        mesh->asleep = 1;
        return false;
    }
    return true;
}
