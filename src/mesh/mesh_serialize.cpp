/*
 * Turns a mesh into one flat binary record and rebuilds a mesh from it. Writing appends the header
 * fields, the text, then vertices, faces and morph keys to a chunk stream. Reading fills a
 * separate new mesh: meshReadRecord checks counts, sizes and indices, and meshTakeRecord then
 * moves the arrays into the target, so a refused record cannot leave the target half changed.
 * Writer and reader spell out the same field order and byte offsets by hand, so a change to one
 * must be mirrored in the other and in the entry sizes.
 */
#include "mesh/mesh_serialize.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/streams/byte_reader.h"
#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"

namespace {

// Keeps the low 16 bits and drops the rest: -1 is stored as 0xFFFF and 65537 as 1. The reader
// decides the sign, casting to int16_t where a negative value has to come back.
void putLow16(uint8_t* at, int32_t value)
{
    const uint16_t low = uint16_t(value);
    std::memcpy(at, &low, 2);
}

// Copies through memcpy because an entry can start at any byte of the stream, where a direct
// uint16_t load could be misaligned.
uint16_t getU16(const uint8_t* at)
{
    uint16_t v;
    std::memcpy(&v, at, 2);
    return v;
}

} // namespace

void meshSerialize(const MeshObject* mesh, ChunkStream& s)
{
    const bool full = mesh->full != 0;
    chunkStreamPutInt(s, MESH_RECORD_VERSION);
    chunkStreamPutInt(s, mesh->vertexCount);
    chunkStreamPutInt(s, mesh->faceCount);
    chunkStreamPutInt(s, mesh->morphKeyCount);
    chunkStreamPutInt(s, mesh->extraVertexDataA != nullptr ? 1 : 0);
    chunkStreamPutInt(s, mesh->extraVertexDataB != nullptr ? 1 : 0);
    chunkStreamPutVec3(s, mesh->position);
    chunkStreamPutVec3(s, mesh->rotation);
    chunkStreamPutInt(s, mesh->renderFlagByte != 0 ? 1 : 0);
    chunkStreamPutBlock(s, mesh->name, MESH_NAME_SIZE);
    chunkStreamPutInt(s, mesh->planeCount);
    // The whole plane array is written whatever planeCount says, which keeps the header at a fixed
    // length.
    for (const Plane& p : mesh->planes) {
        chunkStreamPutFloat(s, p.a);
        chunkStreamPutFloat(s, p.b);
        chunkStreamPutFloat(s, p.c);
        chunkStreamPutFloat(s, p.d);
    }
    for (int32_t v : mesh->intTableA)
        chunkStreamPutInt(s, v);
    for (int32_t v : mesh->intTableB)
        chunkStreamPutInt(s, v);
    chunkStreamPutFloat(s, mesh->boundingRadius);
    for (int32_t v : {mesh->renderFlags0, mesh->renderFlags1, mesh->renderFlags2, mesh->renderFlags3, mesh->renderFlags4})
        chunkStreamPutInt(s, v);
    // A null text is stored as -1 and an empty one as 0; neither is followed by text bytes.
    const int32_t textLength = mesh->text != nullptr ? meshTextSize(mesh) : -1;
    chunkStreamPutInt(s, textLength);
    if (textLength > 0)
        chunkStreamPutBlock(s, mesh->text, size_t(textLength));

    // Entries are laid out in a local buffer and appended whole: one append per entry, not per field.
    uint8_t entry[MESH_FACE_ENTRY_FULL_SIZE];
    // The buffer has the size of the largest entry, a full face of 84 bytes, so the 64-byte full
    // vertex fits too. Only the first vertexSize or faceSize bytes are appended, so leftovers from
    // an earlier entry never reach the stream.
    const size_t vertexSize = full ? MESH_VERTEX_ENTRY_FULL_SIZE : MESH_VERTEX_ENTRY_SIZE;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const MeshVertex& v = mesh->vertices[i];
        std::memcpy(entry, &v.position, 12);
        std::memcpy(entry + 12, &v.uv, 8);
        if (full) {
            std::memcpy(entry + 20, &v.normal, 12);
            std::memcpy(entry + 32, &v.aux2, 4);
            std::memcpy(entry + 36, v.blendIndices, 8);
            std::memcpy(entry + 44, &v.colour, 16);
            putLow16(entry + 60, v.mark);
            putLow16(entry + 62, v.aux);
        }
        chunkStreamPutBlock(s, entry, vertexSize);
    }
    // A short face is just its three vertex indices, 12 bytes; the offsets from 12 to 83 exist
    // only in the full form.
    const size_t faceSize = full ? MESH_FACE_ENTRY_FULL_SIZE : MESH_FACE_ENTRY_SIZE;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        std::memcpy(entry, &f.v0, 4);
        std::memcpy(entry + 4, &f.v1, 4);
        std::memcpy(entry + 8, &f.v2, 4);
        if (full) {
            std::memcpy(entry + 12, &f.normal, 12);
            std::memcpy(entry + 24, f.corner + FACE_CORNER_HALF, 12); // centre
            std::memcpy(entry + 36, &f.radius, 4);
            std::memcpy(entry + 40, f.corner, 24);
            putLow16(entry + 64, f.tag);
            putLow16(entry + 66, f.mark);
            putLow16(entry + 68, f.texture);
            putLow16(entry + 70, f.texture2);
            std::memcpy(entry + 72, &f.origin0, 4);
            std::memcpy(entry + 76, &f.origin1, 4);
            putLow16(entry + 80, f.ref);
            putLow16(entry + 82, f.faceByte);
        }
        chunkStreamPutBlock(s, entry, faceSize);
    }
    // Keys follow one another whole: the entries of key 0 for every vertex, then those of key 1.
    // The short form stores only the first 12 bytes of an entry.
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
        for (int32_t i = 0; i < mesh->vertexCount; ++i)
            chunkStreamPutBlock(s, &mesh->morphKeys[k][i], full ? 24 : 12);
}

namespace {

// Lets a unique_ptr release a half-built mesh through meshDelete, so an early return in the reader
// needs no cleanup of its own.
struct RecordDeleter {
    void operator()(MeshObject* mesh) const { meshDelete(mesh); }
};
using RecordPtr = std::unique_ptr<MeshObject, RecordDeleter>;

// Trusts neither length alone: the smaller of the declared size and the real buffer counts, a
// negative size counts as 0, and a position at or past the end gives 0 instead of wrapping. With
// size 500, 400 bytes of data and pos 390, 10 bytes are left.
uint64_t bytesLeft(const ByteReader& r)
{
    const uint64_t size = std::min<uint64_t>(uint64_t(r.size > 0 ? r.size : 0), r.data.size());
    return r.pos < size ? size - r.pos : 0;
}

// With morph keys the text holds one string per key; a text with fewer would be read past its end.
bool textHoldsKeyStrings(const char* text, int32_t length, int32_t keys)
{
    int32_t separators = 0;
    for (int32_t i = 0; i < length; ++i)
        separators += text[i] == '\0';
    // The last string needs no separator because the reader adds a zero after the text. Three keys
    // therefore need two zero bytes: "a", 0, "b", 0, "c" passes with length 5.
    return keys <= 1 || separators >= keys - 1;
}

} // namespace

MeshObject* meshReadRecord(ByteReader& r, uint8_t full)
{
    // The length test comes first, so the version is read only when a whole header is present.
    if (bytesLeft(r) < uint64_t(MESH_RECORD_HEADER_SIZE) || byteReaderGetInt(r) != MESH_RECORD_VERSION)
        return nullptr;
    const int32_t vertexCount = byteReaderGetInt(r);
    const int32_t faceCount = byteReaderGetInt(r);
    const int32_t keyCount = byteReaderGetInt(r);
    const int32_t hasExtraA = byteReaderGetInt(r);
    const int32_t hasExtraB = byteReaderGetInt(r);
    // The counts must be non-negative before they are widened to unsigned below, where -1 would
    // become a huge size. The key count is also capped because it indexes the mesh's morphKeys
    // slots.
    if (vertexCount < 0 || faceCount < 0 || keyCount < 0 || keyCount > MESH_MAX_MORPH_KEYS)
        return nullptr;

    RecordPtr mesh(new MeshObject);
    MeshObject* m = mesh.get();
    m->full = full;
    byteReaderGetVec3(r, &m->position);
    byteReaderGetVec3(r, &m->rotation);
    m->renderFlagByte = byteReaderGetInt(r) != 0 ? 1 : 0;
    byteReaderGetBlock(r, m->name, MESH_NAME_SIZE);
    m->planeCount = byteReaderGetInt(r);
    for (Plane& p : m->planes) {
        p.a = byteReaderGetFloat(r);
        p.b = byteReaderGetFloat(r);
        p.c = byteReaderGetFloat(r);
        p.d = byteReaderGetFloat(r);
    }
    for (int32_t& v : m->intTableA)
        v = byteReaderGetInt(r);
    for (int32_t& v : m->intTableB)
        v = byteReaderGetInt(r);
    m->boundingRadius = byteReaderGetFloat(r);
    for (int32_t* v : {&m->renderFlags0, &m->renderFlags1, &m->renderFlags2, &m->renderFlags3, &m->renderFlags4})
        *v = byteReaderGetInt(r);
    const int32_t textLength = byteReaderGetInt(r);
    // planeCount indexes the six planes wherever it is used.
    if (r.fault || m->planeCount < 0 || m->planeCount > 6 || textLength < -1 ||
        (textLength > 0 && uint64_t(textLength) > bytesLeft(r)))
        return nullptr;
    if (textLength > 0) {
        // The extra zeroed byte ends the text even when the stored bytes do not. It comes from
        // calloc because meshTakeRecord releases a mesh's text with free.
        std::unique_ptr<char, decltype(&std::free)> text(static_cast<char*>(std::calloc(size_t(textLength) + 1, 1)), &std::free);
        byteReaderGetBlock(r, text.get(), size_t(textLength));
        if (!textHoldsKeyStrings(text.get(), textLength, keyCount))
            return nullptr;
        m->text = text.release();
    }

    const uint64_t vertexSize = full ? MESH_VERTEX_ENTRY_FULL_SIZE : MESH_VERTEX_ENTRY_SIZE;
    const uint64_t faceSize = full ? MESH_FACE_ENTRY_FULL_SIZE : MESH_FACE_ENTRY_SIZE;
    const uint64_t keySize = full ? 24 : 12;
    // Computed in 64 bits so that large counts cannot wrap to a small total. A full record with
    // 100 vertices, 50 faces and 2 keys needs 6400 + 4200 + 4800 = 15400 bytes.
    const uint64_t needed = uint64_t(vertexCount) * vertexSize + uint64_t(faceCount) * faceSize +
                            uint64_t(keyCount) * uint64_t(vertexCount) * keySize;
    // Must stay ahead of the array allocations: a vertex takes at least 20 bytes and a face 12, so
    // the counts are bounded by the data really there, and the unchecked copies below stay inside
    // it.
    if (needed > bytesLeft(r))
        return nullptr;

    // The stream says only whether these arrays exist, not what they hold, so they start out
    // value-initialised.
    if (hasExtraA != 0)
        m->extraVertexDataA = new Vec3[size_t(vertexCount)]();
    if (hasExtraB != 0)
        m->extraVertexDataB = new Vec3[size_t(vertexCount)]();
    const int32_t renderFlags0 = m->renderFlags0; // the allocation clears it
    meshAllocArrays(m, vertexCount, faceCount);
    m->renderFlags0 = renderFlags0;
    m->morphKeyCount = keyCount;
    for (int32_t k = 0; k < keyCount; ++k)
        m->morphKeys[k] = new MorphKeyEntry[size_t(vertexCount)]();

    // The sizes were checked above: the entries are taken straight from the reader's bytes.
    const uint8_t* at = r.data.data() + r.pos;
    for (int32_t i = 0; i < vertexCount; ++i, at += vertexSize) {
        MeshVertex& v = m->vertices[i];
        std::memcpy(&v.position, at, 12);
        std::memcpy(&v.uv, at + 12, 8);
        if (!full)
            continue;
        std::memcpy(&v.normal, at + 20, 12);
        std::memcpy(&v.aux2, at + 32, 4);
        std::memcpy(v.blendIndices, at + 36, 8);
        std::memcpy(&v.colour, at + 44, 16);
        v.mark = getU16(at + 60);
        v.aux = getU16(at + 62);
    }
    for (int32_t i = 0; i < faceCount; ++i, at += faceSize) {
        MeshFace& f = m->faces[i];
        std::memcpy(&f.v0, at, 4);
        std::memcpy(&f.v1, at + 4, 4);
        std::memcpy(&f.v2, at + 8, 4);
        // With 8 vertices, indices 0 to 7 pass and 8 refuses the record. The test precedes the
        // short-form continue, so it covers both layouts.
        for (int32_t index : {f.v0, f.v1, f.v2})
            if (index < 0 || index >= vertexCount)
                return nullptr;
        if (!full)
            continue;
        std::memcpy(&f.normal, at + 12, 12);
        // The stored centre repeats the corner block's last 12 bytes, which the corner UVs then write.
        std::memcpy(f.corner + FACE_CORNER_HALF, at + 24, 12);
        std::memcpy(&f.radius, at + 36, 4);
        std::memcpy(f.corner, at + 40, 24);
        f.tag = getU16(at + 64);
        f.mark = int16_t(getU16(at + 66));
        f.texture = int16_t(getU16(at + 68));
        f.texture2 = int16_t(getU16(at + 70));
        std::memcpy(&f.origin0, at + 72, 4);
        std::memcpy(&f.origin1, at + 76, 4);
        f.ref = uint8_t(getU16(at + 80));
        f.faceByte = uint8_t(getU16(at + 82));
    }
    // A short record fills the first 12 bytes of an entry and leaves the rest as the allocation
    // set it.
    for (int32_t k = 0; k < keyCount; ++k)
        for (int32_t i = 0; i < vertexCount; ++i, at += keySize)
            std::memcpy(&m->morphKeys[k][i], at, size_t(keySize));
    // The copies bypassed the reader, so its position is moved by hand; a following record is read
    // from here.
    r.pos += uint32_t(needed);
    // Only the text block went through the reader since the last fault test, so this catches a
    // failure there.
    if (r.fault)
        return nullptr;
    // Runs last, when the indices are known to be in range. A short record stores no normals, so
    // they have to be worked out here.
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    return mesh.release();
}

// Has no failing step, so a caller can read several records first and install them afterwards. The
// two meshes must be distinct. `full` is not handed over, so the record has to be read with the
// target's own value.
void meshTakeRecord(MeshObject* mesh, MeshObject* record)
{
    // The replaced geometry is released; sub-meshes, buffers and the body stay with the mesh.
    delete[] mesh->vertices;
    delete[] mesh->faces;
    delete[] mesh->extraVertexDataA;
    delete[] mesh->extraVertexDataB;
    // Uses the old key count, so it must run before the record's count replaces it.
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
        delete[] mesh->morphKeys[k];
    std::free(mesh->text);

    mesh->vertexCount = record->vertexCount;
    mesh->faceCount = record->faceCount;
    mesh->vertices = record->vertices;
    mesh->faces = record->faces;
    mesh->extraVertexDataA = record->extraVertexDataA;
    mesh->extraVertexDataB = record->extraVertexDataB;
    mesh->morphKeyCount = record->morphKeyCount;
    // Copies the whole pointer array, so slots beyond the new key count do not keep pointers that
    // were just deleted.
    std::memcpy(mesh->morphKeys, record->morphKeys, sizeof(mesh->morphKeys));
    mesh->text = record->text;
    mesh->position = record->position;
    mesh->rotation = record->rotation;
    mesh->renderFlagByte = record->renderFlagByte;
    std::memcpy(mesh->name, record->name, MESH_NAME_SIZE);
    mesh->planeCount = record->planeCount;
    std::memcpy(mesh->planes, record->planes, sizeof(mesh->planes));
    std::memcpy(mesh->intTableA, record->intTableA, sizeof(mesh->intTableA));
    std::memcpy(mesh->intTableB, record->intTableB, sizeof(mesh->intTableB));
    mesh->boundingRadius = record->boundingRadius;
    mesh->renderFlags0 = record->renderFlags0;
    mesh->renderFlags1 = record->renderFlags1;
    mesh->renderFlags2 = record->renderFlags2;
    mesh->renderFlags3 = record->renderFlags3;
    mesh->renderFlags4 = record->renderFlags4;

    // The record gave its arrays away: only the empty shell is left to delete.
    record->vertices = nullptr;
    record->faces = nullptr;
    record->extraVertexDataA = nullptr;
    record->extraVertexDataB = nullptr;
    record->morphKeyCount = 0;
    std::memset(record->morphKeys, 0, sizeof(record->morphKeys));
    record->text = nullptr;
    record->vertexCount = 0;
    record->faceCount = 0;
    meshDelete(record);
}

bool meshDeserialize(MeshObject* mesh, ByteReader& reader)
{
    // A refusal does not rewind the reader, so the caller cannot simply carry on reading from the
    // same reader.
    MeshObject* record = meshReadRecord(reader, mesh->full);
    if (record == nullptr)
        return false;
    meshTakeRecord(mesh, record);
    return true;
}
