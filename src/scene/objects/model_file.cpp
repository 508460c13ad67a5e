/*
 * Turns the bytes of a model file into nodes, materials and textures that are added to what the
 * loader already holds. A load picks the form from the leading bytes, runs one reader on a deep
 * copy of the contents, and moves the copy into the loader only if no ReadError was thrown. The
 * three single-mesh readers work on a Span and all end in placeSingleMesh, which fills node 0. The
 * chunked reader inflates two sections into one ByteReader stream and walks it tag by tag, with
 * nodes looked up by id. Order in that stream matters: frames need their node's mesh to be there
 * already, and INFO values reach only the chunks after them.
 */
#include "scene/objects/model_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/streams/byte_reader.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"

namespace {

// 1 GiB. model3dLoadFile tests it before appending a block, so a file of exactly this size is
// still accepted.
constexpr uint64_t MODEL_MAX_FILE = 1u << 30;

// A failed read with the reason kept for the loader.
struct ReadError {
    std::string text;
};

// Unwinds to the catch in model3dReadFormat, so the readers must run beneath it. Whatever a reader
// owns at that moment needs a destructor to free it, which is what MeshHolder is for.
[[noreturn]] void fail(const std::string& text) { throw ReadError{text}; }

// Little-endian reads over a byte span; a read past the end fails the load.
struct Span {
    // Borrowed bytes. The readers take the Span by value, so each moves its own position and the
    // caller's stays put.
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    void need(uint64_t n) const
    {
        // The test subtracts instead of adding, since pos + n could wrap for a huge n; pos > size
        // comes first because size - pos would wrap as well. With size 10 and pos 8, a need of 4
        // fails against the 2 bytes left.
        if (pos > size || n > size - pos)
            fail("model file is shorter than its counts say");
    }
    uint16_t u16()
    {
        need(2);
        uint16_t v = uint16_t(data[pos] | data[pos + 1] << 8);
        pos += 2;
        return v;
    }
    int16_t s16() { return int16_t(u16()); }
    int32_t s32()
    {
        need(4);
        uint32_t v;
        // Copied bytewise because the position need not be aligned for a 32-bit load.
        std::memcpy(&v, data + pos, 4);
        pos += 4;
        return int32_t(v);
    }
    float f32()
    {
        int32_t v = s32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
};

// The files store x, y, z, w while Quat takes w first. A file's (0, 0, 0, 2) has length 2 and
// becomes Quat{1, 0, 0, 0}.
Quat normalised(float x, float y, float z, float w)
{
    const float n = std::sqrt(w * w + x * x + y * y + z * z);
    // A zero or broken rotation in the file would spread NaN through every matrix: keep identity.
    if (!(n > 0.0f) || !std::isfinite(n))
        return Quat{1.0f, 0.0f, 0.0f, 0.0f};
    return Quat{w / n, x / n, y / n, z / n};
}

// Owns a mesh while a reader can still throw. release() empties the holder, so the mesh passes to
// its node and is not deleted twice.
struct MeshHolder {
    MeshObject* mesh = nullptr;
    ~MeshHolder() { meshDelete(mesh); }
    MeshObject* release()
    {
        MeshObject* m = mesh;
        mesh = nullptr;
        return m;
    }
};

// The counts come from the file and size the allocation, so callers check them against the bytes
// left first. Vertices start white because none of the forms read here carries a vertex colour.
MeshObject* newMesh(int32_t nv, int32_t nf)
{
    MeshObject* mesh = meshObjectInit(new MeshObject);
    meshAllocArrays(mesh, nv, nf);
    for (int32_t i = 0; i < nv; ++i)
        mesh->vertices[i].colour = {1.0f, 1.0f, 1.0f, 1.0f};
    return mesh;
}

// Corner indices are tested here, before relinking and normal calculation follow them. The face
// number f is not tested: the caller keeps it below the count given to newMesh. The chunked reader
// overwrites tag and texture afterwards.
void setFace(MeshObject* mesh, int32_t f, int32_t a, int32_t b, int32_t c)
{
    if (a < 0 || b < 0 || c < 0 || a >= mesh->vertexCount || b >= mesh->vertexCount || c >= mesh->vertexCount)
        fail("model face refers to a vertex that does not exist");
    MeshFace& face = mesh->faces[f];
    faceSetVertexIndices(face, a, b, c);
    face.tag = 0;
    face.mark = 0;
    face.texture = 0;
    face.texture2 = 0;
    face.faceByte = 0;
}

// The one node of a single-mesh file.
void placeSingleMesh(ModelContents& work, MeshHolder& holder, const char* name)
{
    meshRelinkFaceVertices(holder.mesh);
    meshCalculateNormals(holder.mesh, -1);
    std::snprintf(holder.mesh->name, sizeof holder.mesh->name, "%s", name);
    // The work contents start as a copy of the loader's, so node 0 may already exist from an
    // earlier file; its mesh is then deleted and replaced.
    ModelNode* node = modelNodeFindOrAdd(work, 0);
    meshDelete(node->mesh);
    node->mesh = holder.release();
    node->name = name;
    node->hasName = true;
    node->flags = 1;
    node->info0 = node->info1 = 0;
    node->position = node->pivotPosition = {0.0f, 0.0f, 0.0f};
    node->rotation = node->pivotRotation = {1.0f, 0.0f, 0.0f, 0.0f};
    node->scale = node->pivotScale = {1.0f, 1.0f, 1.0f};
    node->skin.clear();
}

// A file of a known tag that ends inside the header that follows it.
void needHeader(const Span& in, size_t header, const char* form)
{
    if (in.size < header)
        fail("file of " + std::to_string(in.size) + " bytes is too short to hold a " + form + " model's header");
}

// Layout: 6 tag bytes, a 4-byte value that is passed over and two 4-byte counts make the 18 header
// bytes. Then come 20 bytes per vertex and 12 per face, so 3 vertices and 1 face take 18 + 60 + 12
// = 90 bytes.
void read3dv10(ModelContents& work, Span in)
{
    needHeader(in, 18, "3Dv1.0");
    in.pos = 6;
    in.s32();
    const int32_t nv = in.s32();
    const int32_t nf = in.s32();
    if (nv < 0 || nf < 0)
        fail("model counts are negative");
    // Checked as a 64-bit sum before anything is allocated, so a tiny file with counts in the
    // billions fails here and not in newMesh.
    in.need(uint64_t(nv) * 20 + uint64_t(nf) * 12);
    MeshHolder holder;
    holder.mesh = newMesh(nv, nf);
    for (int32_t i = 0; i < nv; ++i) {
        MeshVertex& v = holder.mesh->vertices[i];
        v.position.x = in.f32();
        v.position.y = in.f32();
        v.position.z = in.f32();
        v.uv.x = in.f32();
        v.uv.y = in.f32();
    }
    for (int32_t f = 0; f < nf; ++f) {
        const int32_t a = in.s32(), b = in.s32(), c = in.s32();
        setFace(holder.mesh, f, a, b, c);
    }
    placeSingleMesh(work, holder, "OBJECT");
}

// Fixed point with 256 steps to the unit, and y flipped: (256, 128, -64) becomes (1, -0.5, -0.25).
// The negation happens in int, so y = -32768 gives 128 without overflow.
Vec3 fixedPosition(int16_t x, int16_t y, int16_t z) { return {x / 256.0f, -y / 256.0f, z / 256.0f}; }

void readMorph(ModelContents& work, Span in)
{
    needHeader(in, 8, "B!");
    in.pos = 4;
    const int32_t nv = in.u16();
    const int32_t nf = in.u16();
    // A vertex takes 16 bytes (6 position, 6 passed over, 2 texture coordinates, 2 passed over)
    // and a face 16 (2 passed over, 6 indices, 8 passed over). The bare steps of in.pos below rely
    // on this check.
    in.need(uint64_t(nv) * 16 + uint64_t(nf) * 16);
    MeshHolder holder;
    holder.mesh = newMesh(nv, nf);
    for (int32_t i = 0; i < nv; ++i) {
        MeshVertex& v = holder.mesh->vertices[i];
        const int16_t x = in.s16(), y = in.s16(), z = in.s16();
        v.position = fixedPosition(x, y, z);
        in.pos += 6;
        const uint16_t uv = in.u16();
        // The low byte is u and the high byte v, each scaled so that 255 gives 1: 0x80FF gives u =
        // 1 and v = 128 / 255, about 0.502.
        v.uv = {float(uv & 0xFF) / 255.0f, float(uv >> 8) / 255.0f};
        in.pos += 2;
    }
    for (int32_t f = 0; f < nf; ++f) {
        in.pos += 2;
        const int32_t a = in.u16(), b = in.u16(), c = in.u16();
        in.pos += 8;
        setFace(holder.mesh, f, a, b, c);
    }
    // No frame count is stored; it follows from the bytes left. With 10 vertices a frame takes 160
    // bytes, so 500 bytes give 3 frames and the last 20 are ignored. Without vertices the division
    // would be by zero, hence the separate case.
    int32_t frames = nv == 0 ? 0 : int32_t((in.size - in.pos) / (16u * uint32_t(nv)));
    frames = std::min(frames, MESH_MAX_MORPH_KEYS);
    for (int32_t k = 0; k < frames; ++k) {
        MorphKeyEntry* key = new MorphKeyEntry[size_t(nv)]();
        holder.mesh->morphKeys[k] = key;
        // Raised along with each stored key, so the count covers exactly the slots filled so far.
        holder.mesh->morphKeyCount = k + 1;
        for (int32_t i = 0; i < nv; ++i) {
            const int16_t x = in.s16(), y = in.s16(), z = in.s16();
            key[i].position = fixedPosition(x, y, z);
            in.pos += 10;
        }
    }
    placeSingleMesh(work, holder, frames >= 1 ? "MORPH" : "OBJECT");
}

void readObj94(ModelContents& work, Span in)
{
    // The headerless form is what any unrecognised file is read as: one whose counts do not fit is
    // far more likely no model at all than a cut one, and the message says so.
    if (in.size < 4)
        fail("file of " + std::to_string(in.size) + " bytes is too short to hold a model's header");
    const int32_t nv = in.u16();
    const int32_t nf = in.u16();
    // Four bytes of counts, 6 per vertex and 12 per face record: 8 vertices and 6 quads need 4 +
    // 48 + 72 = 124 bytes.
    const uint64_t needed = 4 + uint64_t(nv) * 6 + uint64_t(nf) * 12;
    if (needed > in.size)
        fail("file is not a model of a known form (no \"3Dv1.0\", \"3Dv1.1\" or \"B!\" header, and read "
             "without one its counts need " + std::to_string(needed) + " bytes, it has " +
             std::to_string(in.size) + ")");
    MeshHolder holder;
    // Room for the worst case, in which each record is a quad and gives two triangles.
    holder.mesh = newMesh(nv, 2 * nf);
    for (int32_t i = 0; i < nv; ++i) {
        const int16_t x = in.s16(), y = in.s16(), z = in.s16();
        holder.mesh->vertices[i].position = fixedPosition(x, y, z);
    }
    int32_t written = 0;
    for (int32_t f = 0; f < nf; ++f) {
        const int32_t corners = in.u16();
        in.pos += 2;
        // Four indices are read whatever the corner count says, since the record has a fixed size.
        // The fourth is used, and range-checked, only for a quad.
        const int32_t i0 = in.u16(), i1 = in.u16(), i2 = in.u16(), i3 = in.u16();
        setFace(holder.mesh, written++, i0, i1, i2);
        // A quad is split along the diagonal from its first to its third corner. Any count below 4
        // is taken as a triangle.
        if (corners >= 4)
            setFace(holder.mesh, written++, i0, i2, i3);
    }
    // Cuts the count to the faces really written: 3 triangles and 1 quad reserve 8 slots and fill
    // 5. This has to come before placeSingleMesh, which relinks the faces and computes normals.
    holder.mesh->faceCount = written;
    // Happens only when the file has no face records, as each record writes at least one face.
    if (written == 0) {
        delete[] holder.mesh->faces;
        holder.mesh->faces = nullptr;
    }
    placeSingleMesh(work, holder, "OBJ94");
}

// ---- the chunk stream ----

void checked(ByteReader& stream)
{
    // The stream's getters do not throw; a read past the end shows in the fault flag. Readers
    // therefore test it after a group of reads and before using a value as a count.
    if (stream.fault)
        fail("model chunk runs past the end of the stream");
}

int32_t getInt(ByteReader& s) { return byteReaderGetInt(s); }
float getFloat(ByteReader& s) { return byteReaderGetFloat(s); }
Vec3 getVec3(ByteReader& s)
{
    Vec3 v;
    byteReaderGetVec3(s, &v);
    return v;
}
Quat getQuat(ByteReader& s)
{
    // Read into named values first: the order in which function arguments are evaluated is
    // unspecified, so reads placed inside the call could swap components.
    const float x = getFloat(s), y = getFloat(s), z = getFloat(s), w = getFloat(s);
    return normalised(x, y, z, w);
}
uint64_t remaining(const ByteReader& s) { return uint64_t(s.size) - s.pos; }
void needBytes(ByteReader& s, uint64_t n)
{
    if (n > remaining(s))
        fail("model chunk runs past the end of the stream");
}
void skipBytes(ByteReader& s, uint64_t n)
{
    needBytes(s, n);
    // The cast loses nothing, as n has just been shown to fit in the bytes that remain.
    s.pos += uint32_t(n);
}
// Bytes of frames x vertices x each; two counts near 2^31 would wrap a plain product to a small size
// that the stream could hold, so an impossible size stays impossible.
uint64_t frameBytes(int32_t frames, int32_t nv, uint64_t each)
{
    // Callers must have refused negative counts, which would turn into huge unsigned ones. Two
    // non-negative 32-bit counts multiply to less than 2^62, so only the factor each can overflow.
    // 10 frames of 100 vertices at 4 bytes give 4000.
    const uint64_t entries = uint64_t(frames) * uint64_t(nv);
    return entries > UINT64_MAX / each ? UINT64_MAX : entries * each;
}

void readNodeRecord(ByteReader& s, ModelNode& node)
{
    // The string is tested by itself so that a bad name gets its own message; the later fields
    // share the check at the end. A second record for the same id overwrites the name, parent and
    // placement.
    std::string name = byteReaderGetString(s);
    if (s.fault)
        fail("model string is unterminated or longer than 2055 characters");
    node.name = std::move(name);
    node.hasName = true;
    node.parentId = getInt(s);
    node.position = getVec3(s);
    node.rotation = getQuat(s);
    node.scale = getVec3(s);
    node.pivotPosition = getVec3(s);
    node.pivotRotation = getQuat(s);
    node.pivotScale = getVec3(s);
    checked(s);
}

void readMeshBody(ByteReader& s, ModelContents& work, ModelNode& node, int32_t flags)
{
    const int32_t nv = getInt(s);
    checked(s);
    // A negative vertex count means that no mesh follows. The face count is then not read either,
    // and a mesh the node already has stays.
    if (nv < 0)
        return;
    const int32_t nf = getInt(s);
    checked(s);
    if (nf < 0)
        fail("model face count is negative");
    // Both records take 20 bytes: five floats for a vertex, five integers for a face. 4 vertices
    // and 2 faces need 120 bytes.
    needBytes(s, uint64_t(nv) * 20 + uint64_t(nf) * 20);
    MeshHolder holder;
    holder.mesh = newMesh(nv, nf);
    MeshObject* mesh = holder.mesh;
    // Uses the placement that readNodeRecord stored, so that must run before this function.
    mesh->position = node.position;
    for (int32_t i = 0; i < nv; ++i) {
        MeshVertex& v = mesh->vertices[i];
        v.position = getVec3(s);
        v.uv.x = getFloat(s);
        v.uv.y = getFloat(s);
    }
    for (int32_t f = 0; f < nf; ++f) {
        const int32_t a = getInt(s), b = getInt(s), c = getInt(s);
        setFace(mesh, f, a, b, c);
        // Kept only for meshCalculateNormalsPerTag below; the tags are cleared again once the
        // normals are done.
        mesh->faces[f].tag = getInt(s);
        mesh->faces[f].texture = int16_t(getInt(s));
    }
    std::vector<ModelSkinRecord> skin;
    if (flags & 4) {
        const int32_t marker = getInt(s);
        checked(s);
        // A negative marker means the chunk has no skin despite the flag, and nothing more belongs
        // to it.
        if (marker >= 0) {
            skin.resize(size_t(nv));
            for (int32_t i = 0; i < nv; ++i) {
                const int32_t n = getInt(s);
                checked(s);
                // The record's arrays have fixed room for MODEL_MAX_INFLUENCES entries, so the
                // count must be bounded before the loops write.
                if (n < 0 || n > MODEL_MAX_INFLUENCES)
                    fail("model skin has more than 32 influences on a vertex");
                // 24 bytes per influence, stored in two runs: first all offsets at 12 bytes each,
                // then all groups of two bone numbers and a weight, also 12 each.
                needBytes(s, uint64_t(n) * 24);
                ModelSkinRecord& r = skin[size_t(i)];
                r.count = int16_t(n);
                for (int32_t k = 0; k < n; ++k)
                    r.offsets[k] = getVec3(s);
                for (int32_t k = 0; k < n; ++k) {
                    r.positionBones[k] = int16_t(getInt(s));
                    r.normalBones[k] = int16_t(getInt(s));
                    r.weights[k] = getFloat(s);
                }
            }
            const int32_t m = getInt(s);
            checked(s);
            // A list of 8-byte entries that is not kept. It still has to be stepped over, or the
            // next tag would be read from its middle. A negative count means there is no list.
            if (m >= 0)
                skipBytes(s, uint64_t(m) * 8);
        }
    }
    meshRelinkFaceVertices(mesh);
    meshCalculateNormalsPerTag(mesh);
    for (int32_t f = 0; f < nf; ++f) {
        mesh->faces[f].tag = 0;
        mesh->faces[f].faceByte = 0;
    }
    mesh->morphKeyCount = 0;
    meshDelete(node.mesh);  // a second "MESH" for the node replaces the first
    node.mesh = holder.release();
    // Assigned even when empty, so a replaced mesh does not keep the skin of the one before it,
    // whose vertex count may differ.
    node.skin = std::move(skin);
    (void)work;
}

// Frames for the node's mesh, whose vertex count the caller has matched to nv after checking the
// bytes. Frames past the mesh's key slots are passed over in one step: without vertices a count of
// billions carries no bytes, and walking it frame by frame would only burn time.
template <class PositionOf>
void applyFrames(ByteReader& s, ModelNode& node, int32_t frames, int32_t nv, uint64_t vertexBytes,
                 PositionOf positionOf)
{
    // The node must have a mesh here. Its old keys are freed first, so a second set of frames
    // replaces the first instead of adding to it.
    MeshObject* mesh = node.mesh;
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k) {
        delete[] mesh->morphKeys[k];
        mesh->morphKeys[k] = nullptr;
    }
    mesh->morphKeyCount = 0;
    const int32_t kept = std::min(frames, MESH_MAX_MORPH_KEYS);
    for (int32_t k = 0; k < kept; ++k) {
        MorphKeyEntry* key = new MorphKeyEntry[size_t(nv)]();
        // Each call of positionOf must consume exactly vertexBytes, or the skip after the loop
        // would end in the wrong place.
        for (int32_t i = 0; i < nv; ++i)
            key[i].position = positionOf();
        mesh->morphKeys[k] = key;
        mesh->morphKeyCount = k + 1;
    }
    skipBytes(s, frameBytes(frames - kept, nv, vertexBytes));
    // Back to the first key, since the earlier value could lie beyond the new key count.
    mesh->morphKeyA = 0;
    node.frameCount = kept;
}

void setText(ModelNode& node, const std::vector<uint8_t>& text)
{
    if (!node.mesh || text.empty())
        return;
    // The text has to come from malloc because the next call gives it to free. An empty text
    // returns above and leaves the old one in place.
    std::free(node.mesh->text);
    node.mesh->text = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(node.mesh->text, text.data(), text.size());
    node.mesh->text[text.size()] = 0;
}

void readMorphChunk(ByteReader& s, ModelContents& work, bool packed)
{
    const int32_t id = getInt(s);
    const int32_t frames = getInt(s);
    getInt(s);
    const int32_t flags = getInt(s);
    checked(s);
    // Without this flag the chunk ends after its four integers, and readChunks goes on with the
    // next tag.
    if (!(flags & 0x40))
        return;
    const int32_t length = getInt(s);
    const int32_t nv = getInt(s);
    checked(s);
    if (length < 0 || nv < 0 || frames < 0)
        fail("model frame counts are negative");
    // Tested before the block is allocated, so a false length cannot ask for more than the stream
    // holds.
    needBytes(s, uint64_t(length));
    std::vector<uint8_t> text = byteReaderGetBlockAlloc(s, size_t(length));
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};
    if (packed) {
        lo = getVec3(s);
        hi = getVec3(s);
        checked(s);
    }
    needBytes(s, frameBytes(frames, nv, packed ? 4 : 12));
    ModelNode* node = modelNodeFindOrAdd(work, id);
    // Frames fit only a mesh with the same vertex count. Otherwise they are skipped by size, which
    // keeps the stream in line with the next chunk.
    const bool usable = node->mesh && node->mesh->vertexCount == nv;
    if (usable) {
        setText(*node, text);
        node->animValue = length;
    }
    constexpr float step = 0.0009775171f;  // 1 / 1023
    auto position = [&]() -> Vec3 {
        if (!packed)
            return getVec3(s);
        const uint32_t q = uint32_t(getInt(s));
        // Three 10-bit fields, x highest and z lowest, place the vertex between lo and hi: 0 gives
        // lo and 1023 gives hi. With lo.x = -2 and hi.x = 2, a field of 512 gives -2 + 512 * 4 /
        // 1023, about 0.002.
        const float qx = float((q >> 20) & 1023), qy = float((q >> 10) & 1023), qz = float(q & 1023);
        return {lo.x + qx * (hi.x - lo.x) * step, lo.y + qy * (hi.y - lo.y) * step,
                lo.z + qz * (hi.z - lo.z) * step};
    };
    if (usable)
        applyFrames(s, *node, frames, nv, packed ? 4 : 12, position);
    else
        skipBytes(s, frameBytes(frames, nv, packed ? 4 : 12));
}

void readAnimChunk(ByteReader& s, ModelContents& work)
{
    const int32_t id = getInt(s);
    const int32_t count = getInt(s);
    getInt(s);
    const int32_t flags = getInt(s);
    checked(s);
    if (count < 0)
        fail("model key count is negative");
    ModelNode* node = modelNodeFindOrAdd(work, id);
    // In this form the chunk holds whole vertex frames as plain positions, handled like those of
    // ANI3 but without a text.
    if (flags & 0x40) {
        const int32_t value = getInt(s);
        const int32_t nv = getInt(s);
        checked(s);
        if (nv < 0)
            fail("model frame counts are negative");
        needBytes(s, frameBytes(count, nv, 12));
        if (node->mesh && node->mesh->vertexCount == nv) {
            node->animValue = value;
            applyFrames(s, *node, count, nv, 12, [&] { return getVec3(s); });
        } else {
            skipBytes(s, frameBytes(count, nv, 12));
        }
        return;
    }
    // Taken from the latest INFO chunk, so that has to precede the ANIM chunk to have an effect.
    node->animValue = work.info[2];
    // Each key starts with its 4-byte number. A rotation adds 16 bytes (20), a position 12 (16),
    // and both together 28 (32). Bit 1 wins if both bits are set, in the same order as the
    // branches below.
    const uint64_t each = (flags & 1) ? 20 : (flags & 2) ? 16 : 32;
    needBytes(s, uint64_t(count) * each);
    for (int32_t k = 0; k < count; ++k) {
        // A number already present is reused, so one chunk with rotations and another with
        // positions merge into the same keys. The pointer holds until the next key is added, as
        // the keys sit in a vector.
        ModelKey* key = modelKeyFindOrAdd(*node, getInt(s));
        if (flags & 1) {
            key->rotation = getQuat(s);
            key->hasRotation = true;
            key->hasPosition = true;  // (0, 0, 0) unless already set
        } else if (flags & 2) {
            key->position = getVec3(s);
            key->hasPosition = true;
            key->hasRotation = true;  // identity unless already set
        } else {
            key->position = getVec3(s);
            key->rotation = getQuat(s);
            key->hasPosition = key->hasRotation = true;
        }
    }
}

void readTexture(ByteReader& s, ModelContents& work, bool full)
{
    ModelTexture texture;
    texture.id = getInt(s);
    texture.fileName = byteReaderGetString(s);
    if (s.fault)
        fail("model string is unterminated or longer than 2055 characters");
    // The short form stops after the file name and leaves the values, rectangle and matrix at
    // their defaults.
    if (full) {
        texture.valueA = getInt(s);
        texture.valueB = getInt(s);
        for (float& r : texture.rect)
            r = getFloat(s);
        for (float& m : texture.matrix.m)
            m = getFloat(s);
        checked(s);
    }
    modelTextureAppend(work, texture);
}

void readChunks(ModelContents& work, ByteReader& s)
{
    // A stream may also end without ENDF; up to three leftover bytes are ignored.
    while (remaining(s) >= 4) {
        char tag[4];
        byteReaderGetBlock(s, tag, 4);
        auto is = [&](const char* name) { return std::memcmp(tag, name, 4) == 0; };
        if (is("ENDF"))
            return;
        if (is("HDR_")) {
            skipBytes(s, 24);
        } else if (is("MAT_")) {
            ModelMaterial m;
            m.unused0 = getInt(s);
            m.texture = getInt(s);
            m.texture2 = getInt(s);
            m.unused1 = getInt(s);
            m.colourA = getVec3(s);
            m.colourB = getVec3(s);
            m.colourC = getVec3(s);
            checked(s);
            work.materials.push_back(m);
        } else if (is("INFO")) {
            int32_t v[3];
            for (int32_t& x : v)
                x = getInt(s);
            checked(s);
            // Stays in force for later chunks: MESH copies the first two values into its node, and
            // ANIM takes the third.
            std::copy(v, v + 3, work.info);
        } else if (is("TEX_") || is("TE2_")) {
            readTexture(s, work, is("TE2_"));
        } else if (is("MESH")) {
            const int32_t flags = getInt(s);
            const int32_t id = getInt(s);
            checked(s);
            ModelNode* node = modelNodeFindOrAdd(work, id);
            node->flags = flags;
            node->info0 = work.info[0];
            node->info1 = work.info[1];
            readNodeRecord(s, *node);
            if (!(flags & 8))
                readMeshBody(s, work, *node, flags);
        } else if (is("CAM_")) {
            const int32_t flags = getInt(s);
            getInt(s);
            getFloat(s);
            const int32_t id = getInt(s);
            checked(s);
            ModelNode* node = modelNodeFindOrAdd(work, id);
            node->flags = flags;
            readNodeRecord(s, *node);
            skipBytes(s, 12);
        } else if (is("LIGH")) {
            const int32_t flags = getInt(s);
            const int32_t id = getInt(s);
            checked(s);
            ModelNode* node = modelNodeFindOrAdd(work, id);
            node->flags = flags;
            readNodeRecord(s, *node);
            // The tail's length depends on the flag; a wrong size here would put every following
            // tag out of step.
            skipBytes(s, (flags & 0x40) ? 24 : 20);
        } else if (is("ANIM")) {
            readAnimChunk(s, work);
        } else if (is("ANI2") || is("ANI3")) {
            readMorphChunk(s, work, is("ANI2"));
        }
        // Any other tag: chunks carry no lengths, so only the tag itself is passed over.
    }
}

// Section {u32 packed size, u32 raw size, packed bytes}; either size 0 gives nothing.
size_t readSection(Span& in, std::vector<uint8_t>& out)
{
    const size_t start = in.pos;
    const uint32_t packed = uint32_t(in.s32());
    const uint32_t raw = uint32_t(in.s32());
    if (packed == 0 || raw == 0) {
        // The packed bytes are stepped over even when nothing is produced, so the next section is
        // found: packed 12 and raw 0 give 8 + 12 = 20 bytes used.
        in.need(packed);
        in.pos += packed;
        return in.pos - start;
    }
    ByteReader reader;
    // Starts again at the section's own size words, so the count it returns is measured from
    // start, not from the current position.
    const uint32_t used = byteReaderLoadMemorySection(reader, in.data + start, in.size - start);
    if (used == 0 || reader.data.size() < raw)
        fail("model section does not inflate to its size");
    // Appended rather than assigned, which lets the second section continue the stream of the
    // first.
    out.insert(out.end(), reader.data.begin(), reader.data.begin() + raw);
    in.pos = start + used;
    return used;
}

void readChunked(ModelContents& work, Span in)
{
    // Repeated here because model3dReadFormat can be called with a form the caller chose, without
    // recognition.
    if (in.size < 9 || std::memcmp(in.data + 3, "3Dv1.1", 6) != 0)
        fail("not a 3Dv1.1 model file");
    if (in.size < 37)
        fail("model file is shorter than its header");
    in.pos = 37;
    std::vector<uint8_t> bytes;
    // Both sections fill one buffer, so a chunk may begin in the first and end in the second.
    readSection(in, bytes);
    readSection(in, bytes);
    ByteReader stream;
    stream.data = std::move(bytes);
    stream.size = int32_t(stream.data.size());
    readChunks(work, stream);
}

// Copies field by field, since a node owns its mesh and cannot be copied. A field added to
// ModelNode must be added here too, or the next successful load resets it to its default. The mesh
// is cloned because both nodes delete their own.
std::unique_ptr<ModelNode> cloneNode(const ModelNode& from)
{
    auto node = std::make_unique<ModelNode>();
    node->id = from.id;
    node->name = from.name;
    node->hasName = from.hasName;
    node->flags = from.flags;
    node->parentId = from.parentId;
    node->mesh = from.mesh ? meshClone(from.mesh) : nullptr;
    node->keys = from.keys;
    node->skin = from.skin;
    std::copy(from.layers, from.layers + 12, node->layers);
    node->position = from.position;
    node->rotation = from.rotation;
    node->scale = from.scale;
    node->pivotPosition = from.pivotPosition;
    node->pivotRotation = from.pivotRotation;
    node->pivotScale = from.pivotScale;
    node->info0 = from.info0;
    node->info1 = from.info1;
    node->level = from.level;
    node->animValue = from.animValue;
    node->frameCount = from.frameCount;
    node->textured = from.textured;
    std::copy(from.extra, from.extra + 4, node->extra);
    return node;
}

ModelContents cloneContents(const ModelContents& from)
{
    ModelContents to;
    to.materials = from.materials;
    to.textures = from.textures;
    for (const auto& node : from.nodes)
        to.nodes.push_back(cloneNode(*node));
    std::copy(from.info, from.info + 3, to.info);
    return to;
}

// With 3 entries, index -1 gives the first and 7 the last. A material's -1 for no texture would
// therefore find the first texture, so callers must test for it beforehand. The pointer lasts
// until the list grows.
template <class T>
T* clampedAt(std::vector<T>& list, int32_t index)
{
    if (list.empty())
        return nullptr;
    return &list[size_t(std::clamp<int64_t>(index, 0, int64_t(list.size()) - 1))];
}

}  // namespace

ModelNode::ModelNode()
{
    for (Mat4& m : layers)
        mat4InitIdentity(m);
}

ModelNode::~ModelNode() { meshDelete(mesh); }

ModelTexture::ModelTexture() { mat4InitIdentity(matrix); }

const char* modelFormatName(ModelFormat format)
{
    switch (format) {
    case ModelFormat::V10:
        return "3Dv1.0";
    case ModelFormat::Morph:
        return "MORPH";
    case ModelFormat::Obj94:
        return "OBJ94";
    case ModelFormat::V11:
        return "3Dv1.1";
    default:
        return "";
    }
}

// Built on the first call and shared by all callers, so contents from successive loads add up in
// it.
ModelLoader& modelLoader()
{
    static ModelLoader loader;
    return loader;
}

// Lengths are tested before any byte is read, so empty input is fine and falls through to Obj94,
// whose reader then refuses it for being too short.
ModelFormat model3dRecognise(const uint8_t* data, size_t size)
{
    if (size >= 6 && std::memcmp(data, "3Dv1.0", 6) == 0)
        return ModelFormat::V10;
    if (size >= 2 && data[0] == 'B' && data[1] == '!')
        return ModelFormat::Morph;
    if (size >= 9 && std::memcmp(data + 3, "3Dv1.1", 6) == 0)
        return ModelFormat::V11;
    return ModelFormat::Obj94;
}

bool model3dReadFormat(ModelLoader& loader, ModelFormat format, const uint8_t* data, size_t size)
{
    // A deep copy of everything loaded so far, meshes included, so the cost of a load grows with
    // the loader's contents.
    ModelContents work = cloneContents(loader);
    try {
        Span in{data, size};
        switch (format) {
        case ModelFormat::V10:
            read3dv10(work, in);
            break;
        case ModelFormat::Morph:
            readMorph(work, in);
            break;
        case ModelFormat::Obj94:
            readObj94(work, in);
            break;
        case ModelFormat::V11:
            readChunked(work, in);
            break;
        default:
            fail("unknown model format");
        }
    } catch (const ReadError& error) {
        loader.message = error.text;
        return false;
    }
    // Assigns only the ModelContents part; device, options and owner name stay. All nodes are
    // replaced by their copies, so pointers to nodes, meshes, materials or textures taken before a
    // successful load no longer hold.
    static_cast<ModelContents&>(loader) = std::move(work);
    loader.message.clear();
    return true;
}

ModelFormat model3dLoadMemory(ModelLoader& loader, const uint8_t* data, size_t size)
{
    const ModelFormat format = model3dRecognise(data, size);
    loader.format = model3dReadFormat(loader, format, data, size) ? format : ModelFormat::None;
    return loader.format;
}

void model3dLoadFile(ModelLoader& loader, const char* path)
{
    // Set first so that the early returns below report a failed load.
    loader.format = ModelFormat::None;
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        loader.message = std::string("cannot open model file \"") + (path ? path : "") + "\"";
        return;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
        if (bytes.size() + n > MODEL_MAX_FILE) {
            std::fclose(file);
            loader.message = "model file is too large";
            return;
        }
        bytes.insert(bytes.end(), block, block + n);
    }
    std::fclose(file);
    model3dLoadMemory(loader, bytes.data(), bytes.size());
}

ModelNode* modelNodeFind(ModelContents& contents, int32_t id)
{
    for (auto& node : contents.nodes)
        if (node->id == id)
            return node.get();
    return nullptr;
}

// Nodes are held by unique_ptr, so a returned pointer stays valid while further nodes are added.
ModelNode* modelNodeFindOrAdd(ModelContents& contents, int32_t id)
{
    if (ModelNode* node = modelNodeFind(contents, id))
        return node;
    contents.nodes.push_back(std::make_unique<ModelNode>());
    contents.nodes.back()->id = id;
    return contents.nodes.back().get();
}

ModelKey* modelKeyFindOrAdd(ModelNode& node, int32_t number)
{
    for (ModelKey& key : node.keys)
        if (key.number == number)
            return &key;
    node.keys.push_back(ModelKey{});
    node.keys.back().number = number;
    return &node.keys.back();
}

void modelTextureAppend(ModelContents& contents, const ModelTexture& texture) { contents.textures.push_back(texture); }

ModelMaterial* modelMaterialAt(ModelContents& contents, int32_t index) { return clampedAt(contents.materials, index); }
ModelTexture* modelTextureAt(ModelContents& contents, int32_t index) { return clampedAt(contents.textures, index); }

void model3dSetOption(ModelLoader& loader, int32_t option, int32_t value)
{
    // Other option numbers are ignored. The value is cut to 8 bits, so 256 is stored as 0.
    if (option >= 0 && option <= 2)
        loader.options[option] = uint8_t(value);
}
