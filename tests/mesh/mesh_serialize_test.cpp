/*
 * Checks the binary mesh record in both directions. One record is built by hand, field by field,
 * so the reader is tested against bytes that the writer did not produce. Its fields are checked
 * after reading, then it is written and read again, and patched copies of it must be refused. The
 * patches and size checks use literal byte offsets, so a change of layout has to be carried
 * through the builder and those numbers together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/streams/byte_reader.h"
#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_serialize.h"
#include "mesh_fixtures.h"

namespace {

// Little-endian bytes written field by field.
struct Bytes {
    std::vector<uint8_t> b;
    void i32(int32_t v) { raw(&v, 4); }
    void f32(float v) { raw(&v, 4); }
    void i16(int16_t v) { raw(&v, 2); }
    void raw(const void* p, size_t n) { b.insert(b.end(), (const uint8_t*)p, (const uint8_t*)p + n); }
};

ByteReader readerOf(const std::vector<uint8_t>& bytes)
{
    ByteReader r;
    r.data = bytes;
    r.size = int32_t(bytes.size());
    return r;
}

// A full record: 3 vertices, 1 face, 1 morph key, text "hi", every header field distinct.
Bytes handWrittenRecord()
{
    // The order of writes fixes the offsets used below: counts from 0, position and rotation from
    // 24, render flag at 48, name at 52, plane count at 180, planes from 184, the two int tables
    // from 280 and 344, radius at 408, five render flags from 412, text length at 432 and text
    // from 436.
    Bytes w;
    w.i32(1001);
    w.i32(3); // vertices
    w.i32(1); // faces
    w.i32(1); // morph keys
    w.i32(1); // extra A present
    w.i32(0);
    for (float v : {1.f, 2.f, 3.f, 10.f, 20.f, 30.f})
        w.f32(v);
    w.i32(7); // render flag byte: non-zero
    char name[128] = "box";
    name[100] = 'z'; // bytes after the NUL travel too
    w.raw(name, 128);
    w.i32(2); // planes
    // Six planes of four floats are present whatever the count before them says. The last value, 5
    // * 4 + 3 = 23, is therefore the d of plane 5, although the count is 2.
    for (int i = 0; i < 24; ++i)
        w.f32(float(i));
    for (int i = 0; i < 16; ++i)
        w.i32(100 + i);
    for (int i = 0; i < 16; ++i)
        w.i32(200 + i);
    w.f32(4.5f);
    for (int i = 0; i < 5; ++i)
        w.i32(i + 1);
    w.i32(2);
    w.raw("hi", 2);
    EXPECT_EQ(w.b.size(), 438u);
    const float pos[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // A full vertex takes 64 bytes: position 12, UV 8, normal 12, aux2 4, blend indices 8, colour
    // 16, and mark and aux 2 each.
    for (int v = 0; v < 3; ++v) {
        w.raw(pos[v], 12);
        w.f32(0.25f * v);
        w.f32(0.5f);
        w.f32(9);
        w.f32(9);
        w.f32(9); // normal (recomputed on reading)
        w.i32(0x12345678 + v);
        for (int16_t s : {int16_t(1), int16_t(-2), int16_t(3), int16_t(4)})
            w.i16(s);
        for (float c : {0.1f, 0.2f, 0.3f, 0.4f})
            w.f32(c);
        w.i16(-1); // mark: reads back as 65535
        w.i16(int16_t(v));
    }
    // A full face takes 84 bytes and starts with its three vertex indices, which the damage cases
    // patch at offsets 0 and 8 of the face.
    w.i32(0);
    w.i32(1);
    w.i32(2);
    for (int i = 0; i < 3; ++i)
        w.f32(0); // normal
    for (int i = 0; i < 3; ++i)
        w.f32(77); // centre: overwritten by the corner UVs
    w.f32(1.5f);
    for (int i = 0; i < 6; ++i)
        w.f32(float(i) + 0.5f);
    // The same 16 bits are read back differently by field: tag is unsigned and gives 65535, while
    // mark and texture are signed and give -3 and -1.
    w.i16(-1);     // tag
    w.i16(-3);     // mark
    w.i16(-1);     // texture
    w.i16(6);      // texture2
    w.i32(-7);     // origin0
    w.i32(8);      // origin1
    w.i16(0x0102); // ref: low byte
    w.i16(0x0304); // faceByte: low byte
    // Each morph key holds one entry of 24 bytes per vertex, a position and a normal. The zero
    // normals written here are replaced on reading.
    for (int v = 0; v < 3; ++v) {
        w.raw(pos[v], 12);
        w.f32(0);
        w.f32(0);
        w.f32(0);
    }
    return w;
}

TEST(MeshSerialize, HandWrittenRecordReadsAtItsOffsets)
{
    const Bytes w = handWrittenRecord();
    EXPECT_EQ(w.b.size(), 438u + 3 * 64 + 84 + 3 * 24);
    ByteReader r = readerOf(w.b);
    MeshPtr m(new MeshObject);
    m->vertices = nullptr;
    ASSERT_TRUE(meshDeserialize(m.get(), r));
    EXPECT_EQ(m->vertexCount, 3);
    EXPECT_EQ(m->faceCount, 1);
    EXPECT_EQ(m->morphKeyCount, 1);
    ASSERT_NE(m->extraVertexDataA, nullptr);
    // The record stores only whether the extra data exists, not its contents, so the array comes
    // back zeroed.
    EXPECT_EQ(m->extraVertexDataA[2].z, 0.0f);
    EXPECT_EQ(m->extraVertexDataB, nullptr);
    EXPECT_EQ(m->position.z, 3.0f);
    EXPECT_EQ(m->rotation.x, 10.0f);
    EXPECT_EQ(m->renderFlagByte, 1);
    EXPECT_STREQ(m->name, "box");
    EXPECT_EQ(m->name[100], 'z');
    EXPECT_EQ(m->planeCount, 2);
    EXPECT_EQ(m->planes[5].d, 23.0f);
    EXPECT_EQ(m->intTableA[15], 115);
    EXPECT_EQ(m->intTableB[0], 200);
    EXPECT_EQ(m->boundingRadius, 4.5f);
    EXPECT_EQ(m->renderFlags0, 1);
    EXPECT_EQ(m->renderFlags4, 5);
    EXPECT_STREQ(m->text, "hi");

    const MeshVertex& v = m->vertices[2];
    EXPECT_EQ(v.position.y, 1.0f);
    EXPECT_EQ(v.uv.x, 0.5f);
    EXPECT_EQ(v.aux2, 0x1234567Au);
    EXPECT_EQ(v.blendIndices[1], -2);
    EXPECT_EQ(v.colour.w, 0.4f);
    // The morph-key normal pass leaves every vertex with mark 0 and aux 1.
    EXPECT_EQ(v.mark, 0);
    EXPECT_EQ(v.aux, 1);
    // The corners (0,0,0), (1,0,0), (0,1,0) would give +z by the right-hand rule. The expected -1
    // fixes the opposite direction for this winding.
    EXPECT_NEAR(v.normal.z, -1.0f, 1e-6f); // recomputed

    const MeshFace& f = m->faces[0];
    EXPECT_EQ(f.p2, m->vertices + 2);
    EXPECT_EQ(faceCornerUv(f, 2).y, 5.5f);
    // The six UV floats run 0.5, 1.5, 2.5, 3.5 and so on. The centre begins at the fourth, so its
    // x is 3.5 and the 77 is gone.
    EXPECT_EQ(faceCentre(f).x, 3.5f); // the corner UVs' bytes
    EXPECT_EQ(f.radius, 1.5f);
    EXPECT_EQ(f.tag, 65535);
    EXPECT_EQ(f.mark, -3);
    EXPECT_EQ(f.texture, -1);
    EXPECT_EQ(f.texture2, 6);
    EXPECT_EQ(f.origin0, -7);
    EXPECT_EQ(f.ref, 2);
    EXPECT_EQ(f.faceByte, 4);
    EXPECT_NEAR(m->morphKeys[0][1].normal.z, -1.0f, 1e-6f);

    // What the mesh writes is again readable, and writing what was read gives the same bytes.
    const std::vector<uint8_t> b = serializeMesh(m.get());
    // Only the size is compared with the hand-written bytes, because reading changes some values:
    // the render flag 7 becomes 1 and the normals are recomputed. Exact equality is required
    // between the first and second rewrite.
    ASSERT_EQ(b.size(), w.b.size());
    MeshPtr again(new MeshObject);
    ByteReader rb = readerOf(b);
    ASSERT_TRUE(meshDeserialize(again.get(), rb));
    EXPECT_EQ(serializeMesh(again.get()), b);
    // Bytes at the offsets: the name after the render flag, L before the text.
    EXPECT_EQ(std::memcmp(&b[52], "box", 4), 0);
    int32_t length;
    std::memcpy(&length, &b[432], 4);
    EXPECT_EQ(length, 2);

    // Without morph keys vertex mark and aux come back as their 16 bits, unsigned.
    std::vector<uint8_t> keyless(w.b.begin(), w.b.end() - 3 * 24);
    // The key count at offset 12 must drop to 0 together with the 72 key bytes cut off above, so
    // that the count and the length still agree.
    const int32_t none = 0;
    std::memcpy(&keyless[12], &none, 4);
    MeshPtr plain(new MeshObject);
    ByteReader rk = readerOf(keyless);
    ASSERT_TRUE(meshDeserialize(plain.get(), rk));
    EXPECT_EQ(plain->vertices[2].mark, 65535);
    EXPECT_EQ(plain->vertices[2].aux, 2);
}

TEST(MeshSerialize, ShortEntriesAndTextLengths)
{
    struct Case {
        const char* text; // null: no text
        int32_t length;
        bool textBack;
    } cases[] = {{nullptr, -1, false}, {"", 0, false}, {"abc", 3, true}};
    // Length -1 stands for no text and adds no bytes. Length 0 is an empty text, which is written
    // as such but comes back as null.
    for (const Case& c : cases) {
        MeshPtr m = makeCube24();
        m->full = 0;
        if (c.text)
            m->text = strdup(c.text);
        const std::vector<uint8_t> b = serializeMesh(m.get());
        // With full at 0 a vertex shrinks to 20 bytes and a face to 12. For "abc" that makes 436 +
        // 3 + 480 + 144 = 1063.
        EXPECT_EQ(b.size(), size_t(436 + std::max(c.length, 0) + 24 * 20 + 12 * 12));
        int32_t length;
        std::memcpy(&length, &b[432], 4);
        EXPECT_EQ(length, c.length);
        MeshPtr back(new MeshObject);
        // The header has no field for the short form, so the reading mesh must be set to the same
        // value as the writer; a new mesh starts with 1.
        back->full = 0;
        ByteReader r = readerOf(b);
        ASSERT_TRUE(meshDeserialize(back.get(), r));
        EXPECT_EQ(back->text != nullptr, c.textBack);
        EXPECT_EQ(back->faces[11].v2, m->faces[11].v2);
        EXPECT_EQ(back->vertices[23].position.z, m->vertices[23].position.z);
    }
}

// Damaged records are refused whole: the target keeps what it had.
TEST(MeshSerialize, DamagedRecordsLeaveTheTargetAlone)
{
    const std::vector<uint8_t> good = handWrittenRecord().b;
    // Every patched record is a fresh copy with one 32-bit word changed, so the cases do not
    // affect each other.
    auto patch = [&](size_t at, int32_t value) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[at], &value, 4);
        return b;
    };
    // The faces start at 438 + 192 = 630. With three vertices the valid indices are 0 to 2, so 3
    // is the smallest one past the end.
    const size_t firstFace = 438 + 3 * 64;
    std::vector<uint8_t> fewerStrings = patch(12, 3); // three keys, but "hi" holds one string
    // The entries for the two added keys are supplied, 144 bytes, so the record is long enough and
    // the missing strings remain as the reason to refuse it.
    fewerStrings.insert(fewerStrings.end(), 2 * 3 * 24, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"version", patch(0, 1000)},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 300)},
        {"vertex count past the end", patch(4, 1000000)},
        {"negative face count", patch(8, -1)},
        {"1025 morph keys", patch(12, 1025)},
        {"face index equal to the vertex count", patch(firstFace + 8, 3)},
        {"negative face index", patch(firstFace, -1)},
        {"text past the end", patch(432, 100000)},
        {"text length below -1", patch(432, -2)},
        {"seven planes", patch(180, 7)},
        {"fewer text strings than keys", fewerStrings},
    };
    for (const Case& c : cases) {
        // The target already holds geometry and a name, so a read that fails halfway would show as
        // a changed count, name or pointer.
        MeshPtr target = makeTetrahedron();
        std::strcpy(target->name, "keep");
        ByteReader r = readerOf(c.bytes);
        EXPECT_FALSE(meshDeserialize(target.get(), r)) << c.what;
        EXPECT_EQ(target->vertexCount, 4) << c.what;
        EXPECT_EQ(target->faceCount, 4) << c.what;
        EXPECT_STREQ(target->name, "keep") << c.what;
        EXPECT_EQ(target->faces[3].p2, target->vertices + target->faces[3].v2) << c.what;
    }
}

TEST(MeshSerialize, ReadingReplacesGeometryAndKeepsOtherFields)
{
    MeshPtr source = makeCube24();
    source->morphKeyCount = 1;
    source->morphKeys[0] = new MorphKeyEntry[24]();
    const std::vector<uint8_t> b = serializeMesh(source.get());
    MeshPtr target = makeTetrahedron();
    target->morphKeyCount = 2;
    target->morphKeys[0] = new MorphKeyEntry[4]();
    target->morphKeys[1] = new MorphKeyEntry[4]();
    // The record carries neither this index nor the sub-meshes, so reading must leave both as they
    // are, while the two old morph keys give way to the single one read.
    target->impostorSourceIndex = 12;
    target->lodMesh = makeQuad().release();
    ByteReader r = readerOf(b);
    ASSERT_TRUE(meshDeserialize(target.get(), r));
    EXPECT_EQ(target->vertexCount, 24);
    EXPECT_EQ(target->morphKeyCount, 1);
    EXPECT_EQ(target->impostorSourceIndex, 12);
    EXPECT_NE(target->lodMesh, nullptr);
}

} // namespace
