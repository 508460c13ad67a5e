/*
 * Writes scene pack records to bytes or to a file, parses them again and compares the result with
 * what went in. Most tests take a fixture record, sometimes damage it, pass it to
 * scenePackRecordBytes and read the bytes through parseWritten; the others go by a path or through
 * the memory source. expectSameRecord and its helpers hold the comparison rules, which depend on
 * the save flags because the PACK forms quantise positions and the raw object form drops fields.
 * Further tests pin header bytes at fixed offsets, refusal messages and the parser's memory
 * budget. The memory source and the budget variable outlive a single call, so the tests switch
 * them on before parsing and off again afterwards.
 */
#include "scene/pack/scene_pack_writer.h"
#include "../bone_fixtures.h"
#include "../pack_fixtures.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The name "w.yub" is just a label for the parser: the data comes from the vector and no such file
// is written.
bool parseWritten(const std::vector<uint8_t>& bytes, ScenePackRecord* out, std::string* error) {
    return scenePackParseMemory(bytes.data(), bytes.size(), "w.yub", out, error);
}

// Positions exact in plain forms, within one quantisation step of the axis in PACK forms.
void expectPositions(const float* want, const float* got, int32_t n, bool quantised, const char* what) {
    // A step of zero turns EXPECT_NEAR into an exact comparison, which is the rule for the plain
    // forms.
    float step[3] = {0, 0, 0};
    if (quantised)
        for (int a = 0; a < 3; ++a) {
            // The first vertex is read before n is looked at, so a quantised call needs at least
            // one vertex.
            float lo = want[a], hi = want[a];
            for (int32_t i = 0; i < n; ++i) {
                lo = std::min(lo, want[i * 3 + a]);
                hi = std::max(hi, want[i * 3 + a]);
            }
            // The axis range is split into 65535 steps: an axis from 0 to 10 gives about
            // 0.0001526, and 0.0001537 once widened. The factor leaves room for float rounding,
            // and the added 1e-6 keeps a flat axis, where hi equals lo, from demanding exact
            // equality.
            step[a] = (hi - lo) / 65535.0f * 1.001f + 1e-6f;
        }
    // Values are interleaved as x, y, z, so i % 3 picks the tolerance of the axis that value i
    // belongs to.
    for (int32_t i = 0; i < n * 3; ++i) EXPECT_NEAR(got[i], want[i], step[i % 3]) << what << " value " << i;
}

// Flattens the vertices to x, y, z triples, the layout expectPositions takes and the one morph
// keys are already stored in.
std::vector<float> positions(const MeshObject& m) {
    std::vector<float> out;
    for (int32_t i = 0; i < m.vertexCount; ++i)
        out.insert(out.end(), {m.vertices[i].position.x, m.vertices[i].position.y, m.vertices[i].position.z});
    return out;
}

// Compares two meshes vertex by vertex and face by face. The ASSERT on each count has to come
// before the loops, which index got with the counts of want. A failed ASSERT leaves only this
// helper, so the caller goes on with its next check. Pass texture2 as false where the form being
// tested is not expected to bring that face field back.
void expectMesh(const MeshObject& want, const MeshObject& got, bool quantised, bool texture2, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_STREQ(got.name, want.name);
    ASSERT_EQ(got.vertexCount, want.vertexCount);
    ASSERT_EQ(got.faceCount, want.faceCount);
    // Placement is compared bit for bit: the quantisation tolerance covers vertex positions only,
    // even in the PACK forms.
    EXPECT_EQ(std::memcmp(&got.position, &want.position, 12), 0);
    EXPECT_EQ(std::memcmp(&got.rotation, &want.rotation, 12), 0);
    // The vectors returned by positions are temporaries that live until the end of this statement,
    // so the data pointers stay valid for the whole call but must not be kept beyond it.
    expectPositions(positions(want).data(), positions(got).data(), want.vertexCount, quantised, what);
    for (int32_t i = 0; i < want.vertexCount; ++i) {
        EXPECT_EQ(got.vertices[i].uv.x, want.vertices[i].uv.x);
        EXPECT_EQ(got.vertices[i].uv.y, want.vertices[i].uv.y);
    }
    for (int32_t f = 0; f < want.faceCount; ++f) {
        const MeshFace &a = want.faces[f], &b = got.faces[f];
        EXPECT_EQ(b.v0, a.v0);
        EXPECT_EQ(b.v1, a.v1);
        EXPECT_EQ(b.v2, a.v2);
        EXPECT_EQ(b.texture, a.texture);
        if (texture2) {
            EXPECT_EQ(b.texture2, a.texture2);
        }
        // p0 is a pointer into the mesh's own vertex array, so it is checked against an address
        // inside got. Comparing it with the pointer in want would fail on a correct read.
        EXPECT_EQ(b.p0, &got.vertices[b.v0]);
    }
}

// What a written record reads back as, block by block.
void expectSameRecord(const ScenePackRecord& w, const ScenePackRecord& g, int32_t flags) {
    // Either PACK flag brings the tolerance into play. The literal numbers further down (77, -3,
    // 99 and so on) repeat values held by the fixture record, so a change to the fixture has to be
    // made here as well.
    const bool quantised = flags & (SCENE_PACK_SAVE_PACK | SCENE_PACK_SAVE_PACK32);
    const bool raw = flags & SCENE_PACK_SAVE_RAW_OBJECTS;
    EXPECT_EQ(g.project.sceneText, w.project.sceneText);
    EXPECT_EQ(g.project.image, w.project.image);
    for (int i = 0; i < SCENE_SCRIPT_TEXT_COUNT; ++i) EXPECT_EQ(g.project.scriptTexts[i], w.project.scriptTexts[i]);
    EXPECT_EQ(std::memcmp(g.project.scriptValues, w.project.scriptValues, sizeof(w.project.scriptValues)), 0);
    EXPECT_EQ(g.worldObjectLocked, w.worldObjectLocked);
    // Sizes are asserted before elements are indexed, here and in the blocks below, so that a
    // missing block ends the comparison with a failure and not with a read past the end of an
    // empty vector.
    ASSERT_EQ(g.links.size(), 1u);
    EXPECT_EQ(g.links[0].targets, w.links[0].targets);
    EXPECT_EQ(g.links[0].points, w.links[0].points);
    EXPECT_EQ(g.links[0].kind, 1);
    EXPECT_EQ(g.animation.keyCount, 1);
    EXPECT_EQ(g.animation.cutFlags, w.animation.cutFlags);
    EXPECT_EQ(g.animation.cameraKeys, w.animation.cameraKeys);
    ASSERT_EQ(g.animation.added.size(), 1u);
    EXPECT_EQ(g.animation.added[0].keys, w.animation.added[0].keys);
    EXPECT_EQ(g.animation.world[0].keys, w.animation.world[0].keys);
    EXPECT_TRUE(g.settings.plantsFlag);
    EXPECT_EQ(g.settings.sceneId, 77);
    EXPECT_EQ(g.settings.cameraZoom, w.settings.cameraZoom);
    // The last four bytes are left out: a trailing bool and three bytes of padding. Padding has no
    // defined value, so comparing it could fail for equal records. This relies on the struct
    // ending with that bool; a field added after it would shift which bytes are skipped.
    EXPECT_EQ(std::memcmp(&g.sun, &w.sun, sizeof(g.sun) - sizeof(bool) - 3), 0);
    ASSERT_EQ(g.plants.size(), 1u);
    EXPECT_EQ(g.plants[0].parameter10, -3);
    EXPECT_EQ(g.plants[0].buildValue, 99);
    // Raw object packs are written without geometry, so there is nothing to compare here for that
    // form.
    if (!raw) {
        ASSERT_EQ(g.geometry.size(), 1u);
        expectMesh(*w.geometry[0], *g.geometry[0], quantised, false, "geometry");
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(std::memcmp(g.geometry[0]->vertices[i].blendIndices, w.geometry[0]->vertices[i].blendIndices, 8), 0);
        EXPECT_EQ(g.geometry[0]->faces[1].origin0, 6);
        // 70000 does not fit in 16 bits, so this value shows that the origin index keeps its wider
        // range in every form that carries geometry, PACK included.
        EXPECT_EQ(g.geometry[0]->faces[1].origin1, 70000);
        EXPECT_EQ(g.geometry[0]->faces[2].tag, 2);
        EXPECT_EQ(g.geometry[0]->faces[2].faceByte2, 2);
        ASSERT_EQ(g.lightmaps.size(), 2u);
        EXPECT_EQ(g.lightmapEdge, 16);
        EXPECT_EQ(g.lightmaps[1].sizeCode, 2);
        EXPECT_EQ(g.lightmaps[1].texels, w.lightmaps[1].texels);
    }
    ASSERT_EQ(g.worldObjects.size(), 2u);
    const PackWorldObject &ww = w.worldObjects[0], &gw = g.worldObjects[0];
    // For world objects the faces' second texture is compared in the raw form only. In the other
    // forms the object-level secondTexture below is checked instead.
    expectMesh(*ww.mesh, *gw.mesh, quantised, raw, "world object");
    EXPECT_EQ(gw.kind, 2);
    EXPECT_EQ(gw.hidden, 1);
    EXPECT_EQ(gw.hasClippedBuffer, 1);
    EXPECT_EQ(gw.mesh->planeCount, 1);
    EXPECT_EQ(gw.mesh->planes[0].d, -2.0f);
    // The raw object form brings these fields back as zero although the record sets them; the
    // other forms return 5, 1, 8 and 0.75. A field that gains a place in the raw form needs its
    // expectation changed here.
    EXPECT_EQ(gw.secondTexture, raw ? 0 : 5);
    EXPECT_EQ(gw.smoothByTexture, raw ? 0 : 1);
    EXPECT_EQ(gw.extraValue, raw ? 0 : 8);
    EXPECT_EQ(gw.reflectionStepSizes[2], raw ? 0.0f : 0.75f);
    EXPECT_EQ(gw.mesh->faces[2].tag, raw ? 0 : 2);
    ASSERT_EQ(g.addedObjects.size(), 2u);
    const PackAddedObject &wa = w.addedObjects[0], &ga = g.addedObjects[0];
    expectMesh(*wa.mesh, *ga.mesh, quantised, true, "added object");
    EXPECT_EQ(ga.objectStatus, 1);
    EXPECT_EQ(ga.kind, 3);
    EXPECT_EQ(ga.text, "glow=1");
    EXPECT_TRUE(ga.hasPlacement[2] && !ga.hasPlacement[0]);
    EXPECT_EQ(ga.placements[2][8], 9.0f);
    EXPECT_EQ(ga.envMapped, !raw);
    const PackAddedObject &wm = w.addedObjects[1], &gm = g.addedObjects[1];
    expectMesh(*wm.mesh, *gm.mesh, quantised, false, "morphing object");
    ASSERT_EQ(gm.morphKeys.size(), 2u);
    // The tolerance is worked out from the extent of this key alone, not from the base mesh, so a
    // key that spreads wider than the mesh is allowed a larger error.
    expectPositions(wm.morphKeys[1].data(), gm.morphKeys[1].data(), 3, quantised, "morph key");
    EXPECT_EQ(g.addedFlags, w.addedFlags);
    ASSERT_EQ(g.lights.size(), 2u);
    EXPECT_EQ(std::memcmp(g.lights[1].slot, w.lights[1].slot, sizeof(w.lights[1].slot)), 0);
    EXPECT_EQ(g.lights[1].sceneSwitch, 1);
    EXPECT_EQ(g.lights[1].falloff, 0.5f);
    EXPECT_EQ(g.lights[1].values, 3);
    ASSERT_EQ(g.boneTrees.size(), 1u);
    EXPECT_EQ(g.boneTrees[0].boneSetting2, 12);
    EXPECT_EQ(boneTreeBoneCount(g.boneTrees[0].tree.get()), 3);
    ASSERT_EQ(g.nodeLists.size(), 1u);
    EXPECT_EQ(g.nodeLists[0].nodes[0].children, std::vector<int32_t>{1});
    ASSERT_EQ(g.worldMorphKeys.size(), 1u);
    EXPECT_EQ(g.worldMorphKeys[0].keys, w.worldMorphKeys[0].keys);
    ASSERT_EQ(g.extraMeshes.size(), 1u);
    // Extra meshes have to match exactly in every form, since quantised is passed as false even
    // for PACK. Their second texture follows the opposite rule to world objects: it is checked in
    // every form but the raw one.
    expectMesh(*w.extraMeshes[0].mesh, *g.extraMeshes[0].mesh, false, !raw, "extra mesh");
    ASSERT_EQ(g.boneWeights.size(), 1u);
    EXPECT_EQ(g.boneWeights[0].indices, w.boneWeights[0].indices);
    EXPECT_EQ(g.boneWeights[0].weights, w.boneWeights[0].weights);
    ASSERT_EQ(g.embeddedFiles.size(), 2u);
    EXPECT_EQ(g.embeddedFiles[1].name, "data.bin");
    EXPECT_EQ(g.embeddedFiles[1].bytes, w.embeddedFiles[1].bytes);
    ASSERT_EQ(g.pointData.size(), 1u);
    EXPECT_EQ(g.pointData[0].values, w.pointData[0].values);
    EXPECT_EQ(g.pointCloudSize, 3);
}

// Pairs a set of save flags with the kind of images the fixture record carries, encoded copies or
// raw pixels, which decides the texture checks made after the read.
struct FlagCase {
    int32_t flags;
    bool encodedImages;
};

}  // namespace

TEST(ScenePackWriter, EveryFormReadsBack) {
    const FlagCase cases[] = {
        {0, true},
        {SCENE_PACK_SAVE_SINGLE_SECTIONS, false},
        {SCENE_PACK_SAVE_RAW_SECTIONS, true},
        {SCENE_PACK_SAVE_BEST_COMPRESSION, false},
        {SCENE_PACK_SAVE_PACK, true},
        {SCENE_PACK_SAVE_PACK | SCENE_PACK_SAVE_SINGLE_SECTIONS, false},
        {SCENE_PACK_SAVE_PACK32 | SCENE_PACK_SAVE_PACK, true},
        {SCENE_PACK_SAVE_PACK32 | SCENE_PACK_SAVE_SINGLE_SECTIONS | SCENE_PACK_SAVE_RAW_SECTIONS, false},
        {SCENE_PACK_SAVE_RAW_OBJECTS | SCENE_PACK_SAVE_SINGLE_SECTIONS, false},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        const ScenePackRecord record = fullRecord(c.encodedImages);
        ScenePackSaveOptions options;
        options.flags = c.flags;
        // The writer refuses geometry together with raw objects, as RecordsItCannotHoldAreRefused
        // checks, so geometry is asked for only when that flag is off.
        options.geometry = !(c.flags & SCENE_PACK_SAVE_RAW_OBJECTS);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(scenePackRecordBytes(record, options, &bytes, &error)) << error;
        ScenePackRecord back;
        ASSERT_TRUE(parseWritten(bytes, &back, &error)) << error;
        // Ending exactly on the last byte shows that the writer and the parser agree on the length
        // of everything in between. Trailing bytes would otherwise go unnoticed.
        EXPECT_EQ(back.parsedEnd, bytes.size());
        expectSameRecord(record, back, c.flags);
        // Images: the encoded copies come back as they were; raw pixels give the recomputed colour.
        if (c.encodedImages) {
            // Textures do not come back in the order of the record: its first one, a PNG, is read
            // back second, after the J2K one in slot 2. That is why back.textures[1] is compared
            // with record.textures[0].
            ASSERT_EQ(back.textures.size(), 2u);
            EXPECT_EQ(back.textures[0].slot, 2);
            EXPECT_EQ(back.textures[0].form, PackImageForm::J2k);
            EXPECT_EQ(back.textures[1].form, PackImageForm::Png);
            EXPECT_EQ(back.textures[1].data, record.textures[0].data);
            EXPECT_EQ(back.textures[1].slotTag, 3);
            EXPECT_EQ(back.textures[1].remapParam, -4);
            ASSERT_EQ(back.bumps.size(), 1u);
            EXPECT_EQ(back.bumps[0].form, PackImageForm::J2k);
            EXPECT_EQ(back.bumps[0].data, record.bumps[0].data);
        } else {
            EXPECT_EQ(back.project.header.rawTextures, 1);
            ASSERT_EQ(back.textures.size(), 1u);
            EXPECT_EQ(back.textures[0].data, record.textures[0].data);
            EXPECT_EQ(back.textures[0].alphaPercent, 80);
            ASSERT_EQ(back.bumps.size(), 1u);
            EXPECT_EQ(back.bumps[0].data, record.bumps[0].data);
        }
        // Writing what was read gives the same file, except where PACK re-quantises and where the raw
        // form drops what it has no field for (the env-mapped byte).
        if (!(c.flags & (SCENE_PACK_SAVE_PACK | SCENE_PACK_SAVE_PACK32 | SCENE_PACK_SAVE_RAW_OBJECTS))) {
            // The parsed record goes in, not the original one, so a value the parser dropped or
            // altered can show up as a byte difference even if expectSameRecord has no check for
            // it.
            std::vector<uint8_t> again;
            ASSERT_TRUE(scenePackRecordBytes(back, options, &again, &error)) << error;
            EXPECT_TRUE(again == bytes);
        }
    }
}

TEST(ScenePackWriter, HeaderFieldsFollowTheRecordAndTheFlags) {
    const ScenePackRecord record = fullRecord(true);
    std::vector<uint8_t> bytes;
    std::string error;
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_SAVE_PACK;
    options.geometry = true;
    ASSERT_TRUE(scenePackRecordBytes(record, options, &bytes, &error)) << error;
    // Copying with memcpy allows reads at unaligned offsets such as 330 and 341, where
    // dereferencing a cast pointer would be undefined. The bytes are taken in the order of the
    // host, so the expected numbers hold on a little-endian machine.
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto i16 = [&](size_t at) {
        int16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    // Building a string from a bare pointer stops at the first zero byte. The two comparisons
    // therefore also require a terminator at offset 3, right before the banner at 4, and another
    // one after the banner.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "YUB");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 4)),
              "File YUB scene pack\r\nversion 6.2\r\nPACK!\r\n");
    // Each entry is an absolute byte offset in the file and the value expected there. Looking at
    // the bytes directly catches a change made to writer and parser alike, which a round trip
    // would let through.
    const struct {
        size_t at;
        int32_t want;
    } int32s[] = {{260, 3}, {264, 2}, {268, 5}, {272, 1}, {276, 2}, {280, 0}, {288, 2}, {296, 10},
                  {300, 3}, {304, 3}, {308, 1}, {316, 0}, {320, 2}, {330, 3 | 3 << 16}};
    for (const auto& c : int32s) EXPECT_EQ(i32(c.at), c.want) << "offset " << c.at;
    // 330 holds the int32 3 with packMode at 332 written over it; 341 the int16 2, 349 the int16 1.
    EXPECT_EQ(i16(292), 4);  // 3 + plantsFlag
    EXPECT_EQ(i16(294), 1);
    EXPECT_EQ(i16(312), 2);
    EXPECT_EQ(i16(341), 2);
    EXPECT_EQ(i16(349), 1);
    EXPECT_EQ(i16(356), 2);
    const struct {
        size_t at;
        uint8_t want;
    } bytesAt[] = {{314, 1}, {315, 1}, {324, 1}, {325, 1}, {327, 1}, {328, 3}, {329, 3}, {336, 1}, {337, 8},
                   {338, 5}, {339, 1}, {344, 1}, {348, 2}, {350, 0}, {351, 2}, {352, 0}};
    for (const auto& c : bytesAt) EXPECT_EQ(bytes[c.at], c.want) << "offset " << c.at;

    // Save flag 1 leaves every object block out; 0x200 the animation and the flag table; 0x1000 raw
    // sections; 0x80 before 0x40.
    options.flags = SCENE_PACK_SAVE_NO_OBJECTS | SCENE_PACK_SAVE_NO_ANIMATION | SCENE_PACK_SAVE_RAW_SECTIONS |
                    SCENE_PACK_SAVE_PACK32 | SCENE_PACK_SAVE_PACK | SCENE_PACK_SAVE_NO_TEXTURES;
    // options.geometry is still true from the first half, yet geometryVersion is expected to be
    // zero: leaving out the objects outranks asking for geometry. The fields are joined with OR,
    // so a single non-zero one fails the check.
    const ScenePackHeader h = scenePackRefreshHeader(record, options);
    EXPECT_EQ(h.worldRecords | h.addedRecords | h.lightsVersion | h.geometryVersion | h.lightmapsVersion |
                  h.boneTreesVersion | h.nodeRecords | h.boneWeightsVersion | h.worldMorphKeys | h.addedExtraMeshes |
                  h.vegetationVersion | h.animationVersion | h.worldFlagTable | h.texturesVersion | h.bumpsVersion,
              0);
    // With both PACK flags set the mode is 4, against the 3 found at offset 332 when PACK was set
    // alone.
    EXPECT_EQ(h.packMode, 4);
    EXPECT_EQ(h.rawSections, 1);
    EXPECT_NE(std::string(h.banner).find("PACK32!\r\n"), std::string::npos);
    ASSERT_TRUE(scenePackRecordBytes(record, options, &bytes, &error)) << error;
    ScenePackRecord back;
    ASSERT_TRUE(parseWritten(bytes, &back, &error)) << error;
    EXPECT_TRUE(back.worldObjects.empty() && back.pointData.empty() && back.textures.empty());
    // Embedded files are not covered by any of the flags that leave blocks out, so both are still
    // there.
    EXPECT_EQ(back.embeddedFiles.size(), 2u);
    // Without textures written the slot colours stay as the record has them.
    EXPECT_EQ(back.slotColours[7], SCENE_PACK_UNUSED_SLOT_COLOUR);
}

TEST(ScenePackWriter, TextureFormsDecideTheHeader) {
    ScenePackRecord r = scenePackProgramRecord("x");
    PackTexture png;
    png.slot = 5;
    png.slotTag = 0x1234;
    png.form = PackImageForm::Png;
    png.data = pattern(20, 1);
    r.textures.push_back(png);
    std::vector<uint8_t> bytes;
    std::string error;
    // Only PNG copies: texturesJ2k 0 and a format word without its high half, still read as PNG.
    ASSERT_TRUE(scenePackRecordBytes(r, {}, &bytes, &error)) << error;
    ScenePackRecord back;
    ASSERT_TRUE(parseWritten(bytes, &back, &error)) << error;
    EXPECT_EQ(back.project.header.texturesJ2k, 0);
    ASSERT_EQ(back.textures.size(), 1u);
    EXPECT_EQ(back.textures[0].form, PackImageForm::Png);
    EXPECT_EQ(back.textures[0].slotTag, 0x1234);
    EXPECT_EQ(back.slotColours[5], SCENE_PACK_UNUSED_SLOT_COLOUR);  // no pixels at hand: kept

    // One slot of raw pixels switches the whole file to raw textures, which PNG-only slots cannot join.
    PackTexture raw;
    raw.slot = 9;
    raw.form = PackImageForm::Raw;
    raw.width = 4;
    raw.height = 4;
    // Texel i has red 10 * i and green i while blue and alpha are constant, so the averaged colour
    // tells which texels were sampled.
    for (int i = 0; i < 16; ++i) raw.data.insert(raw.data.end(), {uint8_t(i * 10), uint8_t(i), 200, 255});
    r.textures.push_back(raw);
    // Slot 5 has only its PNG bytes and no pixels that could be stored raw, so the write fails
    // until that texture is erased below.
    EXPECT_FALSE(scenePackRecordBytes(r, {}, &bytes, &error));
    EXPECT_NE(error.find("texture slot 5 holds no pixels"), std::string::npos) << error;
    r.textures.erase(r.textures.begin());
    ASSERT_TRUE(scenePackRecordBytes(r, {}, &bytes, &error)) << error;
    ASSERT_TRUE(parseWritten(bytes, &back, &error)) << error;
    EXPECT_EQ(back.project.header.rawTextures, 1);
    // The mean of texels (2,2), (2,1), (2,3), (1,2) and (3,2): indices 10, 9, 11, 6, 14.
    const uint32_t red = (100 + 90 + 110 + 60 + 140) / 5, green = (10 + 9 + 11 + 6 + 14) / 5;
    // The texels are the one at row 2, column 2 and its four direct neighbours, with index = row *
    // 4 + column. Red is 500 / 5 = 100 and green 50 / 5 = 10, which packs to 0xFFC80A64 with red
    // in the lowest byte.
    EXPECT_EQ(back.slotColours[9], red | green << 8 | 200u << 16 | 255u << 24);
    EXPECT_EQ(back.slotColours[0], SCENE_PACK_UNUSED_SLOT_COLOUR);
}

TEST(ScenePackWriter, RecordsItCannotHoldAreRefused) {
    struct Case {
        const char* name;
        int32_t flags;
        bool geometry;
        // A plain function pointer, so the lambdas in the table cannot capture anything; whatever
        // a case needs has to be written into its body.
        void (*damage)(ScenePackRecord&);
        const char* message;
    };
    // Each case spoils one thing and names the message it must cause. Indices count from zero, so
    // world object 2 of 2 and child 2 of 2 are the first ones past the end. The morph key case
    // drops one float from a key of 6 vertices, leaving 17 of 6 * 3 = 18. The encoded bumps case
    // clears the textures so that bumps are the only encoded images left. The PACK case clears
    // morph keys that were sized for the smaller mesh.
    const Case cases[] = {
        {"raw objects with geometry", SCENE_PACK_SAVE_RAW_OBJECTS, true, [](ScenePackRecord&) {},
         "cannot carry the precalculated geometry"},
        {"raw objects with encoded bumps", SCENE_PACK_SAVE_RAW_OBJECTS, false,
         [](ScenePackRecord& r) { r.textures.clear(); }, "cannot carry encoded bump maps"},
        {"PACK counts", SCENE_PACK_SAVE_PACK, false,
         [](ScenePackRecord& r) { r.addedObjects[1].mesh = makeMesh("big", 70000, 1); r.addedObjects[1].morphKeys.clear(); },
         "added object 1 has 70000 vertices"},
        {"J2K file with a packed bump", 0, false,
         [](ScenePackRecord& r) { r.bumps[0].form = PackImageForm::Packed; r.bumps[0].data.assign(128, 1); },
         "bump slot 7 has no JPEG 2000 copy"},
        {"embedded name", 0, false, [](ScenePackRecord& r) { r.embeddedFiles[0].name = "dir/.."; },
         "no base name"},
        {"bone weights of a missing object", 0, false, [](ScenePackRecord& r) { r.boneWeights[0].worldIndex = 2; },
         "names the world object 2 of 2"},
        {"morph key size", 0, false, [](ScenePackRecord& r) { r.worldMorphKeys[0].keys[1].pop_back(); },
         "holds 17 values where its vertices take 18"},
        {"texture slot", 0, false, [](ScenePackRecord& r) { r.textures[0].slot = 448; }, "names the slot 448"},
        {"lights", 0, false, [](ScenePackRecord& r) { r.lights.resize(1025); }, "lights: 1025, more than the 1024"},
        {"node child", 0, false, [](ScenePackRecord& r) { r.nodeLists[0].nodes[1].children = {2}; },
         "names the child 2 of 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for every case keeps the damage done by one from reaching the next.
        ScenePackRecord r = fullRecord(true);
        c.damage(r);
        ScenePackSaveOptions options;
        options.flags = c.flags;
        options.geometry = c.geometry;
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(scenePackRecordBytes(r, options, &bytes, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // The same large object fits PACK32.
    ScenePackRecord r = fullRecord(true);
    r.addedObjects[1].mesh = makeMesh("big", 70000, 1);
    r.addedObjects[1].morphKeys.clear();
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_SAVE_PACK32;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(scenePackRecordBytes(r, options, &bytes, &error)) << error;
    ScenePackRecord back;
    ASSERT_TRUE(parseWritten(bytes, &back, &error)) << error;
    // 70000 vertices need more than a 16-bit count, so reading the number back unchanged shows
    // that PACK32 stores a wider one.
    EXPECT_EQ(back.addedObjects[1].mesh->vertexCount, 70000);
}

TEST(ScenePackWriter, FileIsReplacedOnlyWhenWhollyWritten) {
    // The process id in the name keeps test runs that overlap out of each other's folder. An
    // earlier process may have had the same id, hence the removal before the folder is created.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("yub_pack_writer_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "out.yub").string();
    { std::ofstream(path) << "old"; }
    ScenePackRecord r = fullRecord(true);
    std::string error;
    ScenePackSaveOptions refused;
    refused.flags = SCENE_PACK_SAVE_RAW_OBJECTS;
    refused.geometry = true;
    EXPECT_FALSE(scenePackWriteRecord(r, path.c_str(), refused, &error));
    // Three bytes is the length of "old": the refused write has left the existing file at its
    // previous size instead of truncating it.
    EXPECT_EQ(std::filesystem::file_size(path), 3u);

    ASSERT_TRUE(scenePackWriteRecord(r, path.c_str(), {}, &error)) << error;
    ScenePackRecord fromFile;
    ASSERT_TRUE(scenePackParse(path.c_str(), &fromFile, &error)) << error;
    EXPECT_EQ(fromFile.embeddedFiles.size(), 2u);
    // Nothing but the pack is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    // The writer does not create missing parent folders; the path fails and the error says so.
    EXPECT_FALSE(scenePackWriteRecord(r, (dir / "missing" / "out.yub").c_str(), {}, &error));
    EXPECT_NE(error.find("cannot be created"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(ScenePackWriter, MemorySourceStandsInForTheFile) {
    ScenePackRecord r = scenePackProgramRecord("int LOOP() {}");
    r.embeddedFiles.push_back({"inc.h", {'y'}});
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(scenePackRecordBytes(r, {}, &bytes, &error)) << error;
    // No file called embedded.yub is created by this test, so the two reads below depend on the
    // memory source alone.
    scenePackSetMemorySource(bytes.data(), bytes.size());
    ScenePackRecord back;
    const bool parsed = scenePackParse("embedded.yub", &back, &error);
    ScenePackProjectBlocks blocks;
    const bool read = scenePackReadProjectBlocks("embedded.yub", &blocks, &error);
    // A cut image is refused, naming the pack as given.
    scenePackSetMemorySource(bytes.data(), 400);
    std::string cutError;
    const bool cut = scenePackParse("embedded.yub", &back, &cutError);
    // The results were kept in bools so that the source is cleared before anything is checked. A
    // check that left the test early would otherwise leave it set for the tests that follow.
    scenePackSetMemorySource(nullptr, 0);
    EXPECT_TRUE(parsed && read) << error;
    EXPECT_EQ(blocks.scriptTexts[0], "int LOOP() {}");
    EXPECT_FALSE(cut);
    EXPECT_NE(cutError.find("\"embedded.yub\" is truncated"), std::string::npos) << cutError;
    // Files again once it is cleared.
    EXPECT_FALSE(scenePackParse("embedded.yub", &back, &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

// A summary parse checks the same blocks and keeps each object's name and counts in place of its
// mesh, in every object form; a pack it refuses the full parse refuses too.
TEST(ScenePackWriter, SummaryParseKeepsTheCountsOfEveryObject) {
    for (int32_t flags : {0, SCENE_PACK_SAVE_PACK, SCENE_PACK_SAVE_SINGLE_SECTIONS}) {
        SCOPED_TRACE(flags);
        ScenePackSaveOptions options;
        options.flags = flags;
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(scenePackRecordBytes(fullRecord(false), options, &bytes, &error)) << error;
        ScenePackRecord full, summary;
        // Dropping the last 40 bytes makes both parsers fail. Requiring the same message from each
        // shows that the summary parse finds the damage in the same place and does not skip over
        // data it is not going to keep.
        scenePackSetMemorySource(bytes.data(), bytes.size() - 40);
        std::string cutFull, cutSummary;
        EXPECT_EQ(scenePackParse("s.yub", &full, &cutFull), false);
        EXPECT_EQ(scenePackParseSummary("s.yub", &summary, &cutSummary), false);
        EXPECT_EQ(cutSummary, cutFull);
        scenePackSetMemorySource(bytes.data(), bytes.size());
        ASSERT_TRUE(scenePackParse("s.yub", &full, &error)) << error;
        ASSERT_TRUE(scenePackParseSummary("s.yub", &summary, &error)) << error;
        scenePackSetMemorySource(nullptr, 0);
        ASSERT_EQ(summary.worldObjects.size(), full.worldObjects.size());
        ASSERT_EQ(summary.addedObjects.size(), full.addedObjects.size());
        ASSERT_FALSE(full.addedObjects.empty());
        for (size_t i = 0; i < full.worldObjects.size(); ++i) {
            // In a summary record the mesh pointer is null, so code that works with one has to
            // read counts and never go through mesh.
            EXPECT_EQ(summary.worldObjects[i].mesh, nullptr);
            EXPECT_EQ(summary.worldObjects[i].counts.name, full.worldObjects[i].mesh->name);
            EXPECT_EQ(summary.worldObjects[i].counts.vertices, full.worldObjects[i].mesh->vertexCount);
            EXPECT_EQ(summary.worldObjects[i].counts.faces, full.worldObjects[i].mesh->faceCount);
        }
        for (size_t i = 0; i < full.addedObjects.size(); ++i) {
            EXPECT_EQ(summary.addedObjects[i].mesh, nullptr);
            EXPECT_EQ(summary.addedObjects[i].counts.vertices, full.addedObjects[i].mesh->vertexCount);
            EXPECT_EQ(summary.addedObjects[i].counts.faces, full.addedObjects[i].mesh->faceCount);
            // The keys themselves are not kept either, just how many there are; the cast matches
            // the signed type of the count.
            EXPECT_EQ(summary.addedObjects[i].counts.morphKeys, int32_t(full.addedObjects[i].morphKeys.size()));
        }
        EXPECT_EQ(summary.blocks.size(), full.blocks.size());
    }
}

// An encoded texture counts the pixels its own header announces against the memory budget: a PNG
// or a JPEG 2000 code stream of 50,000 x 50,000 is refused, naming the textures block, while the
// same header of 500 x 500 reads.
TEST(ScenePackWriter, EncodedTexturesChargeTheirAnnouncedPixels) {
    // Appends the value with its highest byte first, the order used in both PNG and JPEG 2000
    // headers: 500 becomes 00 00 01 F4.
    auto be32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
    };
    // Just the signature and the start of the IHDR chunk, with width and height at offsets 16 and
    // 20, then zeros up to 40 bytes. There is no image data, so the 500 case passes only while the
    // parser reads the header without decoding.
    auto png = [&](uint32_t side) {
        std::vector<uint8_t> d = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        be32(d, side);
        be32(d, side);
        d.resize(40, 0);
        return d;
    };
    // The size marker stores the far edges of the image followed by its origin, so the width is
    // (side + 7) - 7 and the height (side + 3) - 3. The non-zero origin makes the subtraction part
    // of what is exercised.
    auto j2k = [&](uint32_t side) {
        std::vector<uint8_t> d = {0xff, 0x4f, 0xff, 0x51, 0, 41, 0, 0};
        be32(d, side + 7);
        be32(d, side + 3);
        be32(d, 7);
        be32(d, 3);
        d.resize(40, 0);
        return d;
    };
    // The budget has to be in place before the parse. Even at one byte a pixel, 500 x 500 is
    // 250,000 and far below 64 MB, while 50,000 x 50,000 is 2,500,000,000, which is far above it
    // and also more than a signed 32-bit integer can hold.
    setenv("YUB_PACK_MEMORY_MB", "64", 1);
    for (bool useJ2k : {false, true}) {
        for (uint32_t side : {500u, 50000u}) {
            SCOPED_TRACE(std::to_string(side) + (useJ2k ? " j2k" : " png"));
            ScenePackRecord r = scenePackProgramRecord("x");
            PackTexture t;
            t.slot = 5;
            t.form = useJ2k ? PackImageForm::J2k : PackImageForm::Png;
            t.data = useJ2k ? j2k(side) : png(side);
            r.textures.push_back(t);
            std::vector<uint8_t> bytes;
            std::string error;
            // Writing succeeds for both sizes; the announced pixels are charged when the pack is
            // read.
            ASSERT_TRUE(scenePackRecordBytes(r, {}, &bytes, &error)) << error;
            ScenePackRecord back;
            const bool parsed = parseWritten(bytes, &back, &error);
            EXPECT_EQ(parsed, side == 500u) << error;
            if (!parsed) {
                // The text stops before the offset itself, so the check does not depend on where
                // the block happens to start.
                EXPECT_NE(error.find("is refused: block 21 (textures) at offset "), std::string::npos) << error;
            }
        }
    }
    // Removes the limit so that tests running later in the same process are not held to 64 MB.
    unsetenv("YUB_PACK_MEMORY_MB");
}
