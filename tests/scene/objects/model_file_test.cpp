/*
 * Builds model files byte by byte in memory, loads them, and checks the nodes, meshes, materials,
 * textures and keys that come out. Three builders make the single-mesh forms, while the chunked
 * 3Dv1.1 form is put together by the tests from tagged chunks and wrapped by model3dv11File.
 * Results are read from the format, the loader's lists and its message, and a failed load must
 * leave those lists alone. The layouts are written out by hand, so a change to a field's order or
 * size has to be made in the builders too.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../model_fixtures.h"
#include "mesh/mesh_record.h"
#include "scene/objects/model_file.h"

namespace {

// The length travels beside the pointer and nothing marks the end of the bytes. An empty vector
// gives size 0 and a data pointer that may be null, and one of the too-short cases below passes
// exactly that.
ModelFormat load(ModelLoader& loader, const std::vector<uint8_t>& bytes)
{
    return model3dLoadMemory(loader, bytes.data(), bytes.size());
}

// A vertex takes 16 bytes, both in the base mesh and in a frame, so the tail is frames * 16 *
// vertices bytes long. A fraction leaves an incomplete last frame: 2.5 frames of 3 vertices give
// 120 bytes, which is two whole frames of 48 and 24 bytes over.
std::vector<uint8_t> morphFile(int vertices, double frames)
{
    ModelBytes f;
    f.text("B!").u16(0).u16(uint16_t(vertices)).u16(vertices >= 3 ? 1 : 0);
    // Vertex i is stored at (256 * i, 512, -256). The two texture coordinates are one byte each,
    // packed low byte first: 255 reads back as 255 / 255 = 1.0 and 51 as 51 / 255 = 0.2.
    for (int i = 0; i < vertices; ++i)
        f.u16(uint16_t(256 * i)).u16(512).u16(uint16_t(-256)).zeros(6).u16(uint16_t(0xFF | 51 << 8)).zeros(2);
    // The face uses corners 0, 1 and 2, so it can only be written when three vertices exist. The
    // face count in the header follows the same condition and must stay in agreement with it.
    if (vertices >= 3)
        f.u16(0).u16(0).u16(1).u16(2).zeros(8);
    f.zeros(size_t(frames * 16 * vertices));
    return f.b;
}

// This form has no header text and starts straight with its counts, 4 vertices and 1 face. A
// vertex is three 16-bit values and a face six, so the file is 4 + 24 + 12 = 40 bytes long. The
// corners argument selects a triangle or a quad, and last is the index of the fourth corner.
std::vector<uint8_t> obj94File(uint16_t corners, uint16_t last)
{
    ModelBytes f;
    f.u16(4).u16(1);
    f.u16(0).u16(0).u16(0).u16(256).u16(0).u16(0).u16(256).u16(256).u16(0).u16(0).u16(256).u16(0);
    f.u16(corners).u16(0).u16(0).u16(1).u16(2).u16(last);
    return f.b;
}

// A vertex is five floats, position and then uv, with no normal stored. With 3 vertices, a
// lastIndex of 0 to 2 is in range; the damaged cases pass 3 and -1.
std::vector<uint8_t> v10File(int32_t lastIndex)
{
    ModelBytes f;
    f.text("3Dv1.0").i32(0).i32(3).i32(1);
    f.f32s({0, 0, 0, 0.25f, 0.5f}).f32s({1, 0, 0, 1, 0}).f32s({0, 1, 0, 0, 1});
    f.i32(0).i32(1).i32(lastIndex);
    return f.b;
}

TEST(ModelFile, SingleMeshFormats)
{
    {
        ModelLoader loader;
        // These eight bytes are a complete header with zero counts. A frame of no vertices has
        // size zero, so the number of frames cannot be found by dividing the remaining bytes by
        // it. No keys are expected, and the mesh is named OBJECT instead of MORPH.
        const std::vector<uint8_t> tiny = {'B', '!', 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(load(loader, tiny), ModelFormat::Morph);
        ASSERT_EQ(loader.nodes.size(), 1u);
        const ModelNode& n = *loader.nodes[0];
        EXPECT_EQ(n.name, "OBJECT");
        EXPECT_STREQ(n.mesh->name, "OBJECT");
        EXPECT_EQ(n.mesh->vertexCount, 0);
        EXPECT_EQ(n.mesh->morphKeyCount, 0);
        EXPECT_EQ(n.flags, 1);
    }
    {
        // 2.5 frames' worth of bytes: two frames, the rest ignored; y negated, coordinates / 256.
        ModelLoader loader;
        EXPECT_EQ(load(loader, morphFile(3, 2.5)), ModelFormat::Morph);
        const MeshObject* m = loader.nodes[0]->mesh;
        EXPECT_STREQ(m->name, "MORPH");
        EXPECT_EQ(m->morphKeyCount, 2);
        // Stored as (256, 512, -256), vertex 1 becomes (1, -2, -1).
        EXPECT_FLOAT_EQ(m->vertices[1].position.x, 1.0f);
        EXPECT_FLOAT_EQ(m->vertices[1].position.y, -2.0f);
        EXPECT_FLOAT_EQ(m->vertices[1].position.z, -1.0f);
        EXPECT_FLOAT_EQ(m->vertices[1].uv.x, 1.0f);
        EXPECT_FLOAT_EQ(m->vertices[1].uv.y, 0.2f);
        EXPECT_FLOAT_EQ(m->vertices[1].colour.w, 1.0f);
    }
    {
        // A quad splits along i0-i2; a triangle ignores its sixth value (even out of range).
        ModelLoader loader;
        EXPECT_EQ(load(loader, obj94File(4, 3)), ModelFormat::Obj94);
        const MeshObject* m = loader.nodes[0]->mesh;
        EXPECT_STREQ(m->name, "OBJ94");
        ASSERT_EQ(m->faceCount, 2);
        EXPECT_EQ(m->faces[1].v0, 0);
        EXPECT_EQ(m->faces[1].v1, 2);
        EXPECT_EQ(m->faces[1].v2, 3);
        ModelLoader tri;
        EXPECT_EQ(load(tri, obj94File(3, 999)), ModelFormat::Obj94);
        EXPECT_EQ(tri.nodes[0]->mesh->faceCount, 1);
    }
    {
        ModelLoader loader;
        EXPECT_EQ(load(loader, v10File(2)), ModelFormat::V10);
        const MeshObject* m = loader.nodes[0]->mesh;
        EXPECT_STREQ(m->name, "OBJECT");
        EXPECT_FLOAT_EQ(m->vertices[0].uv.y, 0.5f);
        EXPECT_EQ(m->faces[0].v2, 2);
        // The three points lie in the plane z = 0, so a computed normal can only point along z.
        EXPECT_NE(m->vertices[0].normal.z, 0.0f);  // normals computed
    }
}

TEST(ModelFile, ChunkStream)
{
    // The order of chunks matters: INFO comes before the nodes that carry its first value as
    // info0, and the animation chunks come after the mesh of node 3, which they name.
    ModelBytes s;
    s.tag("HDR_").zeros(24).tag("INFO").i32(7).i32(8).i32(9);
    s.tag("MAT_").i32(0).i32(0).i32(-1).i32(0).f32s({1, 0, 0, 0, 1, 0, 0, 0, 1});
    s.tag("TEX_").i32(5).str("wood.png");
    s.tag("TE2_").i32(6).str("a.png").i32(1).i32(2).f32s({0, 0, 2, 2});
    for (int i = 0; i < 16; ++i)
        s.f32(float(i));
    modelMeshChunk(s, 3, "first");
    s.tag("XXXX");  // unknown: only its tag is passed over
    modelMeshChunk(s, 3, "box", 3);
    s.tag("CAM_").i32(0).i32(0).f32(0).i32(9).node("cam", 3, {0, 0, 2, 0}).i32(0).f32s({0, 0});
    // Position keys, then rotation keys on the same numbers: positions stay.
    s.tag("ANIM").i32(3).i32(2).i32(0).i32(2).i32(0).f32s({1, 2, 3}).i32(10).f32s({4, 5, 6});
    // Keys 0 and 10 from the chunk before and 0 and 11 from this one merge into three: 0 has both
    // parts, 10 only a position, 11 only a rotation. The rotations are deliberately not of unit
    // length, so (0, 0, 0, 2) has to come out as w = 1.
    s.tag("ANIM").i32(3).i32(2).i32(0).i32(1).i32(0).f32s({0, 0, 0, 2}).i32(11).f32s({0, 3, 0, 0});
    // Packed frames: 0 is the minimum, all bits set the maximum.
    s.tag("ANI2").i32(3).i32(2).i32(0).i32(0x40).i32(2).i32(3).text("hi");
    // These are the minimum and maximum corners. Each packed word holds three 10-bit fractions
    // between them, with x in the highest field, so 1023u << 20 gives x = 1 while y stays at its
    // minimum of -2. Two frames of 3 vertices make the six words.
    s.f32s({-1, -2, -3}).f32s({1, 2, 3});
    for (uint32_t q : {0u, 0x3FFFFFFFu, 1023u << 20, 0u, 0u, 0u})
        s.i32(int32_t(q));
    // No "ENDF": read to the end.
    ModelLoader loader;
    ASSERT_EQ(load(loader, model3dv11File(s.b)), ModelFormat::V11) << loader.message;
    EXPECT_EQ(loader.info[2], 9);
    ASSERT_EQ(loader.materials.size(), 1u);
    EXPECT_EQ(loader.materials[0].texture2, -1);
    ASSERT_EQ(loader.textures.size(), 2u);
    EXPECT_EQ(loader.textures[0].fileName, "wood.png");
    EXPECT_EQ(loader.textures[0].matrix.m[0], 1.0f);
    EXPECT_EQ(loader.textures[0].matrix.m[1], 0.0f);
    EXPECT_EQ(loader.textures[1].valueB, 2);
    EXPECT_EQ(loader.textures[1].matrix.m[15], 15.0f);
    // A number outside the list is clamped to its nearest end: 99 gives the last texture and -4
    // the first.
    EXPECT_EQ(modelTextureAt(loader, 99), &loader.textures[1]);
    EXPECT_EQ(modelTextureAt(loader, -4), &loader.textures[0]);

    ASSERT_EQ(loader.nodes.size(), 2u);  // the second "MESH" for node 3 replaced the first
    ModelNode& box = *modelNodeFind(loader, 3);
    EXPECT_EQ(box.name, "box");
    EXPECT_EQ(box.info0, 7);
    EXPECT_EQ(box.flags, 4);
    EXPECT_FLOAT_EQ(box.mesh->position.z, 3.0f);
    EXPECT_EQ(box.mesh->faces[0].tag, 0);
    EXPECT_EQ(box.mesh->faces[0].texture, 0);
    ASSERT_EQ(box.skin.size(), 3u);
    EXPECT_EQ(box.skin[2].count, 3);
    EXPECT_EQ(box.skin[2].normalBones[2], 12);
    EXPECT_FLOAT_EQ(box.skin[2].offsets[1].x, 1.0f);

    // Rotation (0, 0, 2, 0) as x, y, z, w: stored w first, normalised.
    const ModelNode& cam = *modelNodeFind(loader, 9);
    EXPECT_EQ(cam.parentId, 3);
    EXPECT_FLOAT_EQ(cam.rotation.w, 0.0f);
    EXPECT_FLOAT_EQ(cam.rotation.z, 1.0f);
    EXPECT_EQ(cam.mesh, nullptr);

    ASSERT_EQ(box.keys.size(), 3u);
    EXPECT_FLOAT_EQ(box.keys[0].position.y, 2.0f);
    EXPECT_FLOAT_EQ(box.keys[0].rotation.w, 1.0f);
    EXPECT_FLOAT_EQ(box.keys[1].position.z, 6.0f);
    EXPECT_FLOAT_EQ(box.keys[1].rotation.w, 1.0f);  // position key only: identity
    EXPECT_EQ(box.keys[2].number, 11);
    EXPECT_TRUE(box.keys[2].hasPosition);
    EXPECT_FLOAT_EQ(box.keys[2].rotation.y, 1.0f);
    EXPECT_EQ(box.animValue, 2);  // the text length of the frames chunk

    ASSERT_EQ(box.mesh->morphKeyCount, 2);
    EXPECT_EQ(box.frameCount, 2);
    EXPECT_STREQ(box.mesh->text, "hi");
    const MorphKeyEntry* k0 = box.mesh->morphKeys[0];
    EXPECT_FLOAT_EQ(k0[0].position.x, -1.0f);
    EXPECT_FLOAT_EQ(k0[0].position.z, -3.0f);
    EXPECT_NEAR(k0[1].position.x, 1.0f, 1e-5);
    EXPECT_NEAR(k0[1].position.y, 2.0f, 1e-5);
    EXPECT_NEAR(k0[1].position.z, 3.0f, 1e-5);
    EXPECT_NEAR(k0[2].position.x, 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(k0[2].position.y, -2.0f);
}

TEST(ModelFile, SectionsAndEnd)
{
    // The stream continues from section A into section B; reading stops at "ENDF".
    ModelBytes a, b;
    // INFO carries three numbers. Two end section A and the third opens section B, so a chunk may
    // straddle the join. If the INFO after "ENDF" were read, info[2] would be 9 instead of 3.
    a.tag("INFO").i32(1).i32(2);
    b.i32(3).tag("ENDF").tag("INFO").i32(9).i32(9).i32(9);
    ModelLoader loader;
    ASSERT_EQ(load(loader, model3dv11File(a.b, b.b)), ModelFormat::V11) << loader.message;
    EXPECT_EQ(loader.info[2], 3);
    ModelLoader onlyA;
    ModelBytes a2;
    modelMeshChunk(a2, 1, "solo").tag("ENDF");
    ASSERT_EQ(load(onlyA, model3dv11File(a2.b)), ModelFormat::V11);
    EXPECT_EQ(onlyA.nodes[0]->name, "solo");
}

TEST(ModelFile, MorphChunksThatDoNotFitAreSkipped)
{
    // A skipped chunk still has to be stepped over by its own counts: 1 frame of 2 vertices at 12
    // bytes each is 24 bytes, the six floats given. Stepping by the mesh's 3 vertices would lose
    // the start of the next tag.
    ModelBytes s;
    s.tag("ANI3").i32(4).i32(1).i32(0).i32(0x40).i32(0).i32(2).f32s({1, 1, 1, 2, 2, 2});  // no mesh
    modelMeshChunk(s, 4, "m");
    s.tag("ANI3").i32(4).i32(1).i32(0).i32(0x40).i32(0).i32(2).f32s({1, 1, 1, 2, 2, 2});  // 2 != 3
    // A mesh without vertices: two billion frames carry no bytes; only the key slots are filled.
    s.tag("MESH").i32(0).i32(6).node("empty", 0).i32(0).i32(0);
    // INT32_MAX frames of 0 vertices need 0 bytes, so a check against the stream's length cannot
    // stop this count. The number of keys has to be capped on its own.
    s.tag("ANIM").i32(6).i32(INT32_MAX).i32(0).i32(0x40).i32(0).i32(0);
    s.tag("INFO").i32(0).i32(0).i32(5);
    ModelLoader loader;
    ASSERT_EQ(load(loader, model3dv11File(s.b)), ModelFormat::V11) << loader.message;
    EXPECT_EQ(modelNodeFind(loader, 4)->mesh->morphKeyCount, 0);
    EXPECT_EQ(modelNodeFind(loader, 6)->mesh->morphKeyCount, MESH_MAX_MORPH_KEYS);
    EXPECT_EQ(loader.info[2], 5);  // the stream stayed in step
}

// Damaged files fail with a message and leave what an earlier file loaded untouched.
TEST(ModelFile, DamagedFilesLeaveTheLoaderAsItWas)
{
    // The parameter is generic because each lambda in the table has its own type. The chunks are
    // wrapped into a complete 3Dv1.1 file, which gets the load past the outer layers and as far as
    // the chunk being tested.
    auto chunked = [](auto build) {
        ModelBytes s;
        build(s);
        return model3dv11File(s.b);
    };
    std::vector<uint8_t> truncatedV10 = v10File(2);
    truncatedV10.resize(truncatedV10.size() - 1);
    // Built without frames, so that the 3 missing bytes come out of the face record. Cut from a
    // frame, they would just make that frame incomplete, which is ignored and not an error.
    std::vector<uint8_t> truncatedMorph = morphFile(3, 0);
    truncatedMorph.resize(truncatedMorph.size() - 3);
    std::vector<uint8_t> badSection = model3dv11File(std::vector<uint8_t>(40, 'q'));
    // XOR with a nonzero value is certain to change the byte and keeps the file's length, so only
    // the content can give the damage away.
    badSection[41] ^= 0x55;
    // Four vertices make 3 the highest valid index, so 4 is the first to be refused. The bytes {9,
    // 0, 1, 0} announce 9 vertices and 1 face, which would need 4 + 54 + 12 = 70 bytes.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"obj94 index equal to V", obj94File(4, 4)},
        {"3Dv1.0 index out of range", v10File(3)},
        {"3Dv1.0 negative index", v10File(-1)},
        {"3Dv1.0 shorter than its counts", truncatedV10},
        {"morph shorter than its counts", truncatedMorph},
        {"obj94 shorter than its counts", {9, 0, 1, 0}},
        {"3Dv1.1 header cut", {'x', 'y', 'z', '3', 'D', 'v', '1', '.', '1', 0}},
        {"3Dv1.1 section damaged", badSection},
        {"chunk past the end", chunked([](ModelBytes& s) { s.tag("INFO").i32(1); })},
        {"mesh counts past the end",
         chunked([](ModelBytes& s) { s.tag("MESH").i32(0).i32(1).node("n", 0).i32(1000000).i32(0); })},
        {"mesh face index",
         chunked([](ModelBytes& s) {
             // The mesh has a single vertex, so index 0 is the only valid one and the third
             // corner, 1, is out of range.
             s.tag("MESH").i32(0).i32(1).node("n", 0).i32(1).i32(1).f32s({0, 0, 0, 0, 0}).i32(0).i32(0).i32(1);
             s.i32(0).i32(0);
         })},
        {"33 influences", chunked([](ModelBytes& s) { modelMeshChunk(s, 1, "n", 33); })},
        {"string of 2056 characters", chunked([](ModelBytes& s) { s.tag("TEX_").i32(0).str(std::string(2056, 'a')); })},
        {"string without its end", chunked([](ModelBytes& s) { s.tag("TEX_").i32(0).text("abc"); })},
        {"negative key count", chunked([](ModelBytes& s) { s.tag("ANIM").i32(1).i32(-1).i32(0).i32(0); })},
        {"frames past the end", chunked([](ModelBytes& s) {
             modelMeshChunk(s, 1, "n");
             // The 3 vertices match the mesh, so the chunk is not skipped as a misfit. Its 100000
             // frames at 4 bytes a vertex need 1200000 bytes, and the stream ends right after the
             // bounds.
             s.tag("ANI2").i32(1).i32(100000).i32(0).i32(0x40).i32(0).i32(3).f32s({0, 0, 0, 1, 1, 1});
         })},
        // 842443544 x 1824726041 x 12 bytes is 32 modulo 2^64.
        {"frame bytes that wrap", chunked([](ModelBytes& s) {
             // The 32 zero bytes are exactly what the wrapped product asks for, so a size check
             // that multiplies without regard to overflow would accept these counts.
             s.tag("ANI3").i32(1).i32(842443544).i32(0).i32(0x40).i32(0).i32(1824726041).zeros(32);
         })},
        {"key bytes that wrap", chunked([](ModelBytes& s) {
             s.tag("ANIM").i32(1).i32(842443544).i32(0).i32(0x40).i32(0).i32(1824726041).zeros(32);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelLoader loader;
        // Each case starts from a fresh loader with a good model in it, so that a failing load has
        // something it could spoil.
        ASSERT_EQ(load(loader, morphFile(3, 1)), ModelFormat::Morph);
        const MeshObject* before = loader.nodes[0]->mesh;
        EXPECT_EQ(load(loader, c.bytes), ModelFormat::None);
        EXPECT_FALSE(loader.message.empty());
        ASSERT_EQ(loader.nodes.size(), 1u);
        EXPECT_EQ(loader.nodes[0]->mesh->vertexCount, before->vertexCount);
        EXPECT_EQ(loader.nodes[0]->mesh->morphKeyCount, 1);
        EXPECT_TRUE(loader.textures.empty());
    }
}

// A file of no known form is read as the headerless one; what it then lacks is said plainly.
TEST(ModelFile, FilesThatAreNoModelSaySo)
{
    // In the last case the text is taken as counts, low byte first: '<' and 'h' give 0x683C =
    // 26684 vertices, 't' and 'm' give 0x6D74 = 28020 faces. At 6 and 12 bytes each, plus 4 for
    // the counts, that makes 496348.
    const struct {
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {{}, "file of 0 bytes is too short to hold a model's header"},
        {{'P', 'K', 3}, "file of 3 bytes is too short to hold a model's header"},
        {{'3', 'D', 'v', '1', '.', '0', 1, 0}, "file of 8 bytes is too short to hold a 3Dv1.0 model's header"},
        {{'B', '!', 0, 0, 2}, "file of 5 bytes is too short to hold a B! model's header"},
        {{'<', 'h', 't', 'm', 'l', '>', '\n'},
         "file is not a model of a known form (no \"3Dv1.0\", \"3Dv1.1\" or \"B!\" header, and read without one "
         "its counts need 496348 bytes, it has 7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ModelLoader loader;
        EXPECT_EQ(load(loader, c.bytes), ModelFormat::None);
        EXPECT_EQ(loader.message, c.message);
    }
}

TEST(ModelFile, LoadFileRecognisesAndReportsOpenFailures)
{
    // One loader serves both loads, so the second also shows that success clears the message left
    // by the failure.
    ModelLoader loader;
    model3dLoadFile(loader, "/nonexistent/model.3d");
    EXPECT_EQ(loader.format, ModelFormat::None);
    EXPECT_NE(loader.message.find("cannot open"), std::string::npos);
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_model_file_test.bin";
    const std::vector<uint8_t> bytes = v10File(2);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // The checks that follow are EXPECT, which carry on after a failure, so the file is removed
    // either way.
    model3dLoadFile(loader, path.c_str());
    EXPECT_EQ(loader.format, ModelFormat::V10);
    EXPECT_TRUE(loader.message.empty());
    EXPECT_EQ(loader.nodes.size(), 1u);
    std::remove(path.c_str());
}

}  // namespace
