#include "mesh/mesh_serialize.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/byte_reader.h"
#include "foundation/chunk_stream.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"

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
    const int32_t textLength = mesh->text != nullptr ? meshTextSize(mesh) : -1;
    chunkStreamPutInt(s, textLength);
    if (textLength > 0)
        chunkStreamPutBlock(s, mesh->text, size_t(textLength));

    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const MeshVertex& v = mesh->vertices[i];
        chunkStreamPutVec3(s, v.position);
        chunkStreamPutVec2(s, v.uv);
        if (!full)
            continue;
        chunkStreamPutVec3(s, v.normal);
        chunkStreamPutInt(s, int32_t(v.aux2));
        for (int16_t b : v.blendIndices)
            chunkStreamPutShort(s, uint16_t(b));
        chunkStreamPutFloat(s, v.colour.x);
        chunkStreamPutFloat(s, v.colour.y);
        chunkStreamPutFloat(s, v.colour.z);
        chunkStreamPutFloat(s, v.colour.w);
        chunkStreamPutInt16(s, v.mark);
        chunkStreamPutInt16(s, v.aux);
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        chunkStreamPutInt(s, f.v0);
        chunkStreamPutInt(s, f.v1);
        chunkStreamPutInt(s, f.v2);
        if (!full)
            continue;
        chunkStreamPutVec3(s, f.normal);
        chunkStreamPutVec3(s, faceCentre(f));
        chunkStreamPutFloat(s, f.radius);
        chunkStreamPutBlock(s, f.corner, sizeof(f.corner));
        chunkStreamPutInt16(s, f.tag);
        chunkStreamPutInt16(s, f.mark);
        chunkStreamPutInt16(s, f.texture);
        chunkStreamPutInt16(s, f.texture2);
        chunkStreamPutInt(s, f.origin0);
        chunkStreamPutInt(s, f.origin1);
        chunkStreamPutInt16(s, f.ref);
        chunkStreamPutInt16(s, f.faceByte);
    }
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
        for (int32_t i = 0; i < mesh->vertexCount; ++i) {
            chunkStreamPutVec3(s, mesh->morphKeys[k][i].position);
            if (full)
                chunkStreamPutVec3(s, mesh->morphKeys[k][i].normal);
        }
}

namespace {

struct RecordDeleter {
    void operator()(MeshObject* mesh) const { meshDelete(mesh); }
};
using RecordPtr = std::unique_ptr<MeshObject, RecordDeleter>;

uint64_t bytesLeft(const ByteReader& r)
{
    const uint64_t size = uint64_t(r.size > 0 ? r.size : 0);
    return r.pos < size ? size - r.pos : 0;
}

// With morph keys the text holds one string per key; a text with fewer would be read past its end.
bool textHoldsKeyStrings(const char* text, int32_t length, int32_t keys)
{
    int32_t separators = 0;
    for (int32_t i = 0; i < length; ++i)
        separators += text[i] == '\0';
    return keys <= 1 || separators >= keys - 1;
}

} // namespace

MeshObject* meshReadRecord(ByteReader& r, uint8_t full)
{
    if (bytesLeft(r) < uint64_t(MESH_RECORD_HEADER_SIZE) || byteReaderGetInt(r) != MESH_RECORD_VERSION)
        return nullptr;
    const int32_t vertexCount = byteReaderGetInt(r);
    const int32_t faceCount = byteReaderGetInt(r);
    const int32_t keyCount = byteReaderGetInt(r);
    const int32_t hasExtraA = byteReaderGetInt(r);
    const int32_t hasExtraB = byteReaderGetInt(r);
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
        std::unique_ptr<char, decltype(&std::free)> text(static_cast<char*>(std::calloc(size_t(textLength) + 1, 1)), &std::free);
        byteReaderGetBlock(r, text.get(), size_t(textLength));
        if (!textHoldsKeyStrings(text.get(), textLength, keyCount))
            return nullptr;
        m->text = text.release();
    }

    const uint64_t vertexSize = full ? MESH_VERTEX_ENTRY_FULL_SIZE : MESH_VERTEX_ENTRY_SIZE;
    const uint64_t faceSize = full ? MESH_FACE_ENTRY_FULL_SIZE : MESH_FACE_ENTRY_SIZE;
    const uint64_t keySize = full ? 24 : 12;
    const uint64_t needed = uint64_t(vertexCount) * vertexSize + uint64_t(faceCount) * faceSize +
                            uint64_t(keyCount) * uint64_t(vertexCount) * keySize;
    if (needed > bytesLeft(r))
        return nullptr;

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

    for (int32_t i = 0; i < vertexCount; ++i) {
        MeshVertex& v = m->vertices[i];
        byteReaderGetVec3(r, &v.position);
        v.uv.x = byteReaderGetFloat(r);
        v.uv.y = byteReaderGetFloat(r);
        if (!full)
            continue;
        byteReaderGetVec3(r, &v.normal);
        v.aux2 = uint32_t(byteReaderGetInt(r));
        for (int16_t& b : v.blendIndices)
            b = int16_t(byteReaderGetShort(r));
        v.colour.x = byteReaderGetFloat(r);
        v.colour.y = byteReaderGetFloat(r);
        v.colour.z = byteReaderGetFloat(r);
        v.colour.w = byteReaderGetFloat(r);
        v.mark = byteReaderGetShort(r);
        v.aux = byteReaderGetShort(r);
    }
    for (int32_t i = 0; i < faceCount; ++i) {
        MeshFace& f = m->faces[i];
        f.v0 = byteReaderGetInt(r);
        f.v1 = byteReaderGetInt(r);
        f.v2 = byteReaderGetInt(r);
        for (int32_t index : {f.v0, f.v1, f.v2})
            if (index < 0 || index >= vertexCount)
                return nullptr;
        if (!full)
            continue;
        byteReaderGetVec3(r, &f.normal);
        Vec3 centre;
        byteReaderGetVec3(r, &centre);
        faceSetCentre(f, centre); // the corner UVs that follow overwrite it
        f.radius = byteReaderGetFloat(r);
        byteReaderGetBlock(r, f.corner, sizeof(f.corner));
        f.tag = byteReaderGetShort(r);
        f.mark = int16_t(byteReaderGetShort(r));
        f.texture = int16_t(byteReaderGetShort(r));
        f.texture2 = int16_t(byteReaderGetShort(r));
        f.origin0 = byteReaderGetInt(r);
        f.origin1 = byteReaderGetInt(r);
        f.ref = uint8_t(byteReaderGetShort(r));
        f.faceByte = uint8_t(byteReaderGetShort(r));
    }
    for (int32_t k = 0; k < keyCount; ++k)
        for (int32_t i = 0; i < vertexCount; ++i) {
            byteReaderGetVec3(r, &m->morphKeys[k][i].position);
            if (full)
                byteReaderGetVec3(r, &m->morphKeys[k][i].normal);
        }
    if (r.fault)
        return nullptr;
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    return mesh.release();
}

void meshTakeRecord(MeshObject* mesh, MeshObject* record)
{
    // The replaced geometry is released; sub-meshes, buffers and the body stay with the mesh.
    delete[] mesh->vertices;
    delete[] mesh->faces;
    delete[] mesh->extraVertexDataA;
    delete[] mesh->extraVertexDataB;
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
    MeshObject* record = meshReadRecord(reader, mesh->full);
    if (record == nullptr)
        return false;
    meshTakeRecord(mesh, record);
    return true;
}
