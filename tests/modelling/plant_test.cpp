// Plants: the random table, the description test, sharing and release, the generator's shapes and
// bounds, the metaball trunk's sources, and the four plant effects drawn on llvmpipe.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_error_lines.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "foundation/streams/chunk_stream.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_serialize.h"
#include "mesh/primitives/primitives.h"
#include "modelling/metaball_field.h"
#include "scene/lighting/precalc.h"
#include "modelling/plants/vegetal_generate.h"
#include "modelling/plants/vegetal_model.h"
#include "modelling/plants/vegetal_scene.h"
#include "recording_device.h"
#include "render/frame/frame_helpers.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/lighting/zone_links.h"
#include "shader/effect_script.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"

namespace {

// The common starting shape, which tests alter field by field. Its random pointer refers to the
// one shared table, so plants built from separate descriptions also share that table's cursor.
// With bodyDepth equal to the last level, no branch is replaced by crossed leaves unless a test
// lowers it.
VegetalDescription plantShape(int32_t last) {
    VegetalDescription d;
    d.lastLevel = last;
    d.childLength = 0.6f;
    d.radiusRatio = 0.06f;
    d.branching = 0.4f;
    d.leafSize = 0.1f;
    d.sides = 8;
    d.spread = 40;
    d.startFraction = 0.3f;
    d.random = vegetalRandomTable();
    d.bodyDepth = last;
    d.twist = 0.0f;
    return d;
}

// A model without a device (no buffers) grown from the description.
std::unique_ptr<VegetalModel> grown(const VegetalDescription& d, float size, int32_t seed, int32_t organic,
                                    int32_t lowDetail = 0) {
    // organicTrunk is set before the generation because it decides between the cone trunk (0) and
    // the metaball trunk (1).
    auto model = std::make_unique<VegetalModel>();
    model->organicTrunk = organic;
    vegetalGenerate(model.get(), &d, size, seed, lowDetail);
    return model;
}

// vegetalModelFree gives back what the model holds, and delete then frees the record itself. The
// order matters, since the first step reads the level pointers out of the record.
struct ModelRelease {
    void operator()(VegetalModel* m) const {
        vegetalModelFree(m);
        delete m;
    }
};
using OwnedModel = std::unique_ptr<VegetalModel, ModelRelease>;

// Moves a model from the plain pointer returned by grown, which would delete only the record, to
// one that also releases its meshes. release() gives up the first ownership, so there is no double
// delete.
OwnedModel own(std::unique_ptr<VegetalModel> m) { return OwnedModel(m.release()); }

// Turns a mesh into bytes so that two meshes can be compared whole with one equality. Compression
// is switched off before anything is written. The bytes are copied into a vector because the
// stream that produced them ends with this function.
std::vector<uint8_t> serialised(const MeshObject* mesh) {
    ChunkStream stream;
    chunkStreamNoCompress(stream);
    meshSerialize(mesh, stream);
    const uint8_t* bytes = chunkStreamFlatten(stream);
    return std::vector<uint8_t>(bytes, bytes + chunkStreamSize(stream));
}

// Averages the vertices, not the surface, so a corner stored twice for a two-sided leaf counts
// twice. The sums are kept in double to limit rounding, and a mesh without vertices gives NaN.
Vec3 centroid(const MeshObject* mesh) {
    double s[3] = {0, 0, 0};
    for (int32_t v = 0; v < mesh->vertexCount; ++v) {
        s[0] += mesh->vertices[v].position.x;
        s[1] += mesh->vertices[v].position.y;
        s[2] += mesh->vertices[v].position.z;
    }
    const double n = mesh->vertexCount;
    return {float(s[0] / n), float(s[1] / n), float(s[2] / n)};
}

TEST(PlantRandom, TableIsTheSharedSequenceFrom1500) {
    VegetalRandom* r = vegetalRandomTable();
    ASSERT_EQ(r->size, 1000);
    const int32_t first[8] = {13716, 19932, 25452, 2741, 4954, 6813, 2862, 10396};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(r->values[i], first[i]);
    // Entry 0 is number 1500 of the shared sequence and entry 999 is number 2499.
    for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(r->values[i], tableRandomAt(1500 + i)) << i;
    // Draws wrap modulo the size; a position left outside the table is brought back into it.
    r->position = 995;
    EXPECT_EQ(vegetalRandomDraw(r, 10), r->values[995]);
    // The draw reads at the old position and then advances: 995 + 10 = 1005, which wraps to 5.
    EXPECT_EQ(r->position, 5);
    // -3 is brought back to 997 before the read; used directly it would index in front of the
    // table.
    r->position = -3;
    EXPECT_EQ(vegetalRandomDraw(r, 1), r->values[997]);
    // A table of size 0 yields 0, so the wrap must not be taken modulo zero.
    VegetalRandom empty;
    EXPECT_EQ(vegetalRandomDraw(&empty, 1), 0);
}

TEST(PlantDescription, EqualityIgnoresCursorAndTwistOnly) {
    VegetalDescription a = plantShape(3), b = plantShape(3);
    // The second description gets a different table pointer as well as another twist, yet must
    // still compare equal. The plant's size is not part of the description and is passed, and
    // compared, separately.
    VegetalRandom other;
    b.random = &other;
    b.twist = 5.0f;
    EXPECT_EQ(vegetalParamsEqual(&a, 2.0f, &b, 2.0f), 1);
    EXPECT_EQ(vegetalParamsEqual(&a, 2.0f, &b, 2.5f), 0);
    void (*const changes[])(VegetalDescription&) = {
        [](VegetalDescription& d) { d.lastLevel = 2; },     [](VegetalDescription& d) { d.spread = 41; },
        [](VegetalDescription& d) { d.extraValue = 1; },    [](VegetalDescription& d) { d.branching = 0.5f; },
        [](VegetalDescription& d) { d.sides = 9; },         [](VegetalDescription& d) { d.startFraction = 0; },
        [](VegetalDescription& d) { d.childLength = 0.5f; }, [](VegetalDescription& d) { d.leafSize = 0.2f; },
        [](VegetalDescription& d) { d.radiusRatio = 0.1f; }, [](VegetalDescription& d) { d.bodyDepth = 1; },
    };
    // A fresh copy is changed in one field per round, so the k printed on failure identifies the
    // field that the comparison missed.
    for (size_t k = 0; k < std::size(changes); ++k) {
        VegetalDescription c = plantShape(3);
        changes[k](c);
        EXPECT_EQ(vegetalParamsEqual(&a, 2.0f, &c, 2.0f), 0) << k;
    }
    // A missing description compares as unequal, so such a plant would not be shared.
    EXPECT_EQ(vegetalParamsEqual(nullptr, 2.0f, &a, 2.0f), 0);
}

TEST(PlantGenerator, LastLevelZeroIsOneTwoSidedLeafHalfTheSizeUp) {
    for (int32_t organic : {0, 1}) {
        VegetalDescription d = plantShape(0);
        OwnedModel m = own(grown(d, 4.0f, 7, organic));
        const MeshObject* leaf = m->levelMeshes[0];
        ASSERT_NE(leaf, nullptr);
        // One side of a leaf is a quad of 4 vertices and 2 triangles; the second side doubles both
        // numbers.
        EXPECT_EQ(leaf->vertexCount, 8);
        EXPECT_EQ(leaf->faceCount, 4);
        const Vec3 c = centroid(leaf);
        // Plants grow toward negative y, so half of the size 4 puts the leaf's centre at -2.
        EXPECT_NEAR(c.y, -2.0f, 1e-4f);
        EXPECT_NEAR(c.x, 0.0f, 1e-3f);
        EXPECT_EQ(m->vertexTotal, 8);
        EXPECT_EQ(m->faceTotal, 4);
        EXPECT_NEAR(m->leafBoundsMin.y, -2.0f, 0.11f);
        EXPECT_EQ(m->levelMeshes[1], nullptr);
    }
}

TEST(PlantGenerator, BranchingZeroMakesOneChild) {
    VegetalDescription d = plantShape(2);
    d.branching = 0.0f;
    OwnedModel m = own(grown(d, 2.0f, 3, 0));
    // Level 1: one tube of max(3, (8 - 1) / 2) = 3 sides; level 2: the tip's leaf only (child 0 of the
    // level before the leaves is never built).
    MeshObject tube;
    meshObjectInit(&tube);
    // The tube serves only for its vertex and face counts. These depend on the three sides, so the
    // length and radii passed here need not match the plant's.
    meshBuildTube(&tube, 1.0f, 0.1f, 0.2f, 3);
    EXPECT_EQ(m->levelMeshes[1]->vertexCount, tube.vertexCount);
    EXPECT_EQ(m->levelMeshes[1]->faceCount, tube.faceCount);
    meshFree(&tube);
    meshPhysicsBodyRelease(&tube);
    EXPECT_EQ(m->levelMeshes[2]->vertexCount, 8);
}

TEST(PlantGenerator, SameInputsGiveTheSameBytesAndAnotherSeedDiffers) {
    for (int32_t organic : {0, 1}) {
        VegetalDescription d = plantShape(3);
        d.bodyDepth = 2;
        // The three plants are grown one after another from the same random table. Equal bytes for
        // a and b therefore also show that the generation sets the cursor from its seed and does
        // not continue where the previous plant stopped.
        OwnedModel a = own(grown(d, 3.0f, 12, organic)), b = own(grown(d, 3.0f, 12, organic)),
                   c = own(grown(d, 3.0f, 13, organic));
        bool differs = false;
        for (int32_t i = 0; i <= 3; ++i) {
            EXPECT_EQ(serialised(a->levelMeshes[i]), serialised(b->levelMeshes[i])) << organic << " level " << i;
            // Another seed need not change every level, so a difference in one of them is enough.
            differs = differs || serialised(a->levelMeshes[i]) != serialised(c->levelMeshes[i]);
        }
        EXPECT_TRUE(differs) << organic;
        EXPECT_GT(a->levelMeshes[0]->faceCount, 0) << organic;
    }
}

TEST(PlantGenerator, LevelShapesOfLeavesAndLowDetail) {
    {
        VegetalDescription d = plantShape(3);
        d.leafSize = 0.0f;
        OwnedModel m = own(grown(d, 3.0f, 1, 0));
        EXPECT_EQ(m->levelMeshes[3]->vertexCount, 0); // no leaves at all
        EXPECT_GT(m->levelMeshes[2]->vertexCount, 0);
    }
    {
        VegetalDescription d = plantShape(2);
        // The last argument asks for the low-detail model; seed and size are the same, so the two
        // differ only by that switch.
        OwnedModel low = own(grown(d, 3.0f, 1, 0, 1)), full = own(grown(d, 3.0f, 1, 0, 0));
        EXPECT_EQ(low->levelMeshes[1]->vertexCount, 0); // no level-1 cones in the low model
        EXPECT_GT(full->levelMeshes[1]->vertexCount, 0);
        EXPECT_GT(low->levelMeshes[0]->vertexCount, 0);
        EXPECT_GT(low->levelMeshes[2]->vertexCount, 0);
    }
    {
        // From the body depth on, branches are three crossed two-sided leaves.
        VegetalDescription d = plantShape(2);
        d.bodyDepth = 0;
        d.branching = 0.0f;
        OwnedModel m = own(grown(d, 3.0f, 1, 0));
        // Three leaves of 8 vertices make 24. With branching 0 there is a single child, so level 1
        // holds one such group too.
        EXPECT_EQ(m->levelMeshes[0]->vertexCount, 24);
        EXPECT_EQ(m->levelMeshes[1]->vertexCount, 24);
    }
}

TEST(PlantGenerator, BlendWeightsRunFromBaseToTop) {
    VegetalDescription d = plantShape(3);
    auto model = std::make_unique<VegetalModel>();
    model->organicTrunk = 0;
    // The build mode has to be chosen before the generation, because the weights are written into
    // the vertex colours while the meshes are built.
    vegetalSetBuildMode(model.get(), 1);
    vegetalGenerate(model.get(), &d, 3.0f, 5, 0);
    OwnedModel m = own(std::move(model));
    const MeshVertex *top = nullptr, *base = nullptr;
    for (int32_t i = 0; i <= 3; ++i)
        for (int32_t v = 0; v < m->levelMeshes[i]->vertexCount; ++v) {
            const MeshVertex& x = m->levelMeshes[i]->vertices[v];
            // colour.x and colour.y are a pair of weights that add up to 1. The share in x runs
            // from 1 at the ground to 0 at the top.
            ASSERT_NEAR(x.colour.x + x.colour.y, 1.0f, 1e-6f);
            // Up is negative y, so the top is the vertex with the smallest y and the base the one
            // with the largest.
            if (top == nullptr || x.position.y < top->position.y) top = &x;
            if (base == nullptr || x.position.y > base->position.y) base = &x;
        }
    ASSERT_NE(top, nullptr);
    EXPECT_LT(top->colour.x, 0.01f);
    EXPECT_GT(base->colour.x, 0.99f);
    EXPECT_LE(m->boundsMin.y, top->position.y);
    EXPECT_GE(m->boundsMax.y, base->position.y);
}

// The trunk's field and builders as the generator sets them up, for calling the organic builder alone.
struct OrganicRig {
    VegetalModel model;
    VegetalDescription d;
    explicit OrganicRig(const VegetalDescription& shape) : d(shape) {
        // The model points at the rig's own copy of the description, so a test's local shape can
        // be altered or go away without affecting the model.
        model.description = &d;
        for (int32_t i = 0; i <= d.lastLevel; ++i)
            model.levelBuilders[i] = meshBuilderInit(new MeshBuilder, VEGETAL_BUILDER_CAPACITY, VEGETAL_BUILDER_CAPACITY);
        model.trunkField = new MetaballField;
        metaballsConstruct(model.trunkField);
        // The organic builder is called directly here, without the generator that would place the
        // cursor, so it is set by hand to make the draws repeatable.
        d.random->position = 0;
    }
    ~OrganicRig() {
        // The loop covers the whole array; entries past lastLevel were never filled and are
        // skipped as null. A builder's storage is released before its record is deleted.
        for (MeshBuilder*& b : model.levelBuilders) {
            if (b != nullptr) meshBuilderRelease(b);
            delete b;
        }
        // The field's mesh and its physics body go first, because the field record that contains
        // them is deleted right after.
        meshFree(&model.trunkField->mesh);
        meshPhysicsBodyRelease(&model.trunkField->mesh);
        delete model.trunkField;
    }
    // Grows one branch from the origin straight up, which is the direction (0, -1, 0).
    void grow(int32_t level, float size = 2.0f) { vegetalBuildOrganic(&model, level, {0, 0, 0}, {0, -1, 0}, size); }
};

TEST(PlantOrganic, SourcesOfTheBody) {
    {
        VegetalDescription d = plantShape(2);
        d.bodyDepth = 0; // no metaball body anywhere
        OrganicRig rig(d);
        rig.grow(0);
        EXPECT_EQ(rig.model.trunkField->ballCount + rig.model.trunkField->tubeCount, 0);
        // Instead of a metaball body the level gets the three crossed leaves, 3 x 8 = 24 vertices.
        EXPECT_EQ(rig.model.levelBuilders[0]->vertexCount, 24);
    }
    {
        VegetalDescription d = plantShape(0);
        OrganicRig rig(d);
        rig.grow(0);
        EXPECT_EQ(rig.model.trunkField->ballCount + rig.model.trunkField->tubeCount, 0);
        EXPECT_EQ(rig.model.levelBuilders[0]->vertexCount, 8);
    }
    for (float twist : {0.0f, 0.1f}) {
        // A level-1 body of S = 5 strands: straight, or twisted in two steps; its children are leaves.
        VegetalDescription d = plantShape(2);
        d.twist = twist;
        OrganicRig rig(d);
        rig.grow(1);
        EXPECT_EQ(rig.model.trunkField->ballCount, 0);
        // A straight strand is one tube, so there are 5; two twist steps cut a strand into two
        // tubes, which gives 5 x 2 = 10.
        EXPECT_EQ(rig.model.trunkField->tubeCount, twist > 0 ? 10 : 5);
    }
    {
        // The base: balls (S x childLength x 2 + 2 of them), 4N roots and S strands.
        VegetalDescription d = plantShape(2);
        d.bodyDepth = 1;
        OrganicRig rig(d);
        rig.grow(0);
        EXPECT_EQ(rig.model.trunkField->ballCount, 9); // i < 5 x 0.6 x 2 + 2 = 8
        // The roots contribute 8 tubes and the strands 5, so 13 in total.
        EXPECT_EQ(rig.model.trunkField->tubeCount, 8 + 5);
    }
}

TEST(PlantOrganic, ChildrenIgnoreTheBodysDraws) {
    // A metaball body consumes random numbers and crossed leaves do not, so the two plants draw
    // differently at their lower levels. Levels 2 and 3 must still match, which means a body's
    // draws may not shift those of its children. Levels 0 and 1 are not compared, as their bodies
    // differ by design.
    VegetalDescription withBody = plantShape(3), without = plantShape(3);
    withBody.bodyDepth = 2;
    without.bodyDepth = 0;
    OwnedModel a = own(grown(withBody, 3.0f, 4, 1)), b = own(grown(without, 3.0f, 4, 1));
    EXPECT_EQ(serialised(a->levelMeshes[3]), serialised(b->levelMeshes[3]));
    EXPECT_EQ(serialised(a->levelMeshes[2]), serialised(b->levelMeshes[2]));
    EXPECT_GT(a->levelMeshes[3]->vertexCount, 0);
    // The metaball trunk stands on the ground: nothing below y = 0 is kept.
    const MeshObject* trunk = a->levelMeshes[0];
    ASSERT_GT(trunk->faceCount, 0);
    for (int32_t f = 0; f < trunk->faceCount; ++f) {
        const MeshFace& face = trunk->faces[f];
        // The smallest y is the face's highest corner. A face that crosses the ground passes,
        // while one lying wholly at or under it fails.
        const float y = std::min({trunk->vertices[face.v0].position.y, trunk->vertices[face.v1].position.y,
                                  trunk->vertices[face.v2].position.y});
        ASSERT_LT(y, -0.001f);
    }
}

TEST(PlantGenerator, OutsideInputEndsInBoundedTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        void (*change)(VegetalDescription&);
        // Lists the trunk kinds a case is run with; only the last case uses the metaball trunk as
        // well.
        std::vector<int32_t> trunks; // organic 0, 1
    };
    const Case cases[] = {
        {"huge branching and twist", [](VegetalDescription& d) { d.branching = 1e6f; d.twist = 1e9f; }, {0}},
        {"spread below 5, extreme ints",
         [](VegetalDescription& d) { d.spread = 3; d.sides = INT32_MAX; d.bodyDepth = INT32_MIN; d.branching = 1e6f; },
         {0}},
        {"extreme ints", [](VegetalDescription& d) { d.spread = INT32_MIN; d.sides = INT32_MIN; }, {0}},
        {"huge values", [](VegetalDescription& d) { d.childLength = 1e30f; d.twist = 1e30f; d.radiusRatio = 1e30f; },
         {0, 1}},
    };
    for (const Case& c : cases) {
        for (int32_t organic : c.trunks) {
            VegetalDescription d = plantShape(4);
            c.change(d);
            OwnedModel m = own(grown(d, 1.0f, -7, organic));
            ASSERT_NE(m->levelMeshes[0], nullptr) << c.name;
            // However many children the input asks for, the leaf level may not outgrow its
            // builder's capacity.
            EXPECT_LE(m->levelMeshes[4]->vertexCount, VEGETAL_BUILDER_CAPACITY) << c.name;
        }
    }
    for (float v : {nan, inf, -inf}) {
        VegetalDescription d = plantShape(2);
        d.bodyDepth = 1;
        d.branching = v;
        d.leafSize = v;
        d.childLength = v;
        d.startFraction = v;
        d.twist = v;
        // The size is set to the same value as the fields. There is no result to compare: the
        // check is that generation and release both return for NaN and the infinities.
        for (int32_t organic : {0, 1}) OwnedModel m = own(grown(d, v, 1, organic));
    }
    // These last levels lie outside the accepted range, so the generator refuses them. The model
    // keeps null meshes and a null description, and the owner must still be able to release it.
    for (int32_t last : {-1, 10, INT32_MAX}) {
        VegetalDescription d = plantShape(last);
        OwnedModel m = own(grown(d, 3.0f, 1, 1));
        for (MeshObject* mesh : m->levelMeshes) EXPECT_EQ(mesh, nullptr);
        EXPECT_EQ(m->description, nullptr);
    }
}

TEST(PlantOrganic, GrowthStopsAtTheFieldsCapacity) {
    // A trunk whose strands would pass the field's 4096 tubes, and one with a million children per
    // branch and a billion twist steps: the growth ends with the field full.
    void (*const changes[])(VegetalDescription&) = {
        [](VegetalDescription& d) { d.branching = 3.0f; },
        [](VegetalDescription& d) { d.branching = 1e6f; d.twist = 1e9f; },
    };
    for (auto change : changes) {
        VegetalDescription d = plantShape(4);
        change(d);
        OrganicRig rig(d);
        rig.grow(0);
        // Adds beyond the list are ignored, so the count stops exactly at the limit; equality
        // shows that the growth really reached it.
        EXPECT_EQ(rig.model.trunkField->tubeCount, METABALL_MAX_SOURCES);
        EXPECT_LE(rig.model.levelBuilders[4]->vertexCount, VEGETAL_BUILDER_CAPACITY);
    }
}

// On the recording device: buffers of each level, sharing and release.
class PlantOnRecordingDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The creator function is replaced before devCreateOrResize runs, so that the device is
        // made by the recording one.
        devCreateDeviceFn = recordingCreator;
        device = std::make_unique<RenderDevice>();
        ASSERT_EQ(devCreateOrResize(*device, 64, 64), 1);
    }
    // The effects are kept between calls, so they are released here, while the fixture's device
    // still exists; the device member is destroyed only afterwards.
    void TearDown() override { vegetalEffectsRelease(); }
    std::unique_ptr<RenderDevice> device;
};

TEST_F(PlantOnRecordingDevice, SharedModelShowsTheSourceAndFreesNothing) {
    VegetalDescription d = plantShape(2);
    auto source = std::make_unique<VegetalModel>();
    source->device = device.get();
    source->organicTrunk = 0;
    // The textures are given before the generation. The second value, 11, becomes the texture of
    // level 1.
    vegetalSetParamBlockA(source.get(), 10, 11, 12, 0, 0);
    vegetalGenerate(source.get(), &d, 2.0f, 1, 0);
    OwnedModel src = own(std::move(source));
    for (int32_t i = 0; i <= 2; ++i) {
        ASSERT_NE(src->levelBuffers[i], nullptr);
        EXPECT_EQ(src->levelBuffers[i]->formatFlags & ~0x4000, 141);
        EXPECT_EQ(src->levelBuffers[i]->indexCount, 3 * src->levelMeshes[i]->faceCount);
    }
    VegetalModel copy;
    copy.device = device.get();
    // These values do not survive the sharing: levelTextures[1] is then the source's 11 and not
    // the 2 given here. The description does stay the copy's own.
    vegetalSetParamBlockA(&copy, 1, 2, 3, 4, 5);
    VegetalDescription mine = plantShape(2);
    vegetalModelShare(&copy, &mine, src.get());
    EXPECT_EQ(copy.shared, 1);
    EXPECT_EQ(copy.description, &mine);
    EXPECT_EQ(copy.levelTextures[1], 11);
    EXPECT_EQ(copy.levelMeshes[2], src->levelMeshes[2]);
    EXPECT_FLOAT_EQ(copy.boundsMin.y, src->boundsMin.y);
    // On a shared model this only clears the borrowed pointers and the shared mark. Freeing the
    // meshes here would leave the source with dangling ones.
    vegetalModelFree(&copy);
    EXPECT_EQ(copy.shared, 0);
    EXPECT_EQ(copy.levelMeshes[0], nullptr);
    // The source is whole: its meshes and buffers are still readable.
    int32_t faces = 0;
    for (int32_t i = 0; i <= 2; ++i) faces += src->levelMeshes[i]->faceCount + src->levelBuffers[i]->indexCount / 3;
    // The faces are counted once through the meshes and once through the buffers, at three indices
    // each, so the sum is twice the total.
    EXPECT_EQ(faces, 2 * src->faceTotal);
    // The plant effects were made by the generation, once.
    EXPECT_NE(vegetalEffect(*device, 0), nullptr);
    EXPECT_EQ(vegetalEffect(*device, 0), vegetalEffect(*device, 0));
    // The meshes alone go with vegetalLodSetFree; the buffers stay.
    src->extraMesh = meshObjectInit(new MeshObject);
    vegetalLodSetFree(src.get());
    EXPECT_EQ(src->levelMeshes[0], nullptr);
    EXPECT_EQ(src->extraMesh, nullptr);
    EXPECT_NE(src->levelBuffers[0], nullptr);
}

// With plantShadowMode 0 a plant's trunk and branches (its second model's levels below the leaves)
// join the sun's volumes: a point on the trunk's far side from the sun is shadowed; with mode 666,
// the control, the plant casts nothing and the same point is lit.
TEST_F(PlantOnRecordingDevice, PlantsEnterTheSunsVolumesInMode0) {
    vegetalInstall();
    // Mode 666 runs the same scene without plant shadows, so a shadow seen in mode 0 can only come
    // from the plant.
    for (const int32_t mode : {0, 666}) {
        SCOPED_TRACE(mode);
        SceneContext* scene = sceneConstruct(sceneAllocate());
        scene->device = device.get();
        scene->sunDirection = Vec3{0, -1, 0};  // along the trunk, from its base to its top
        scene->plantShadowMode = mode;
        PackPlant record;
        record.kind = 2;
        // Entries 5 and 6 supply the sides and the spread, and entry 8 the plant's size, here 4.
        const float shape[9] = {0.0f, 0.6f, 0.2f, 0.4f, 0.0f, 8.0f, 10.0f, 0.5f, 4.0f};
        std::copy(shape, shape + 9, record.parameters);
        record.parameter10 = 2;
        scene->plantRecords = new PackPlant[1]{record};
        scene->plantRecordCount = scene->plantCount = 1;
        for (int32_t k = 0; k < 2; ++k) {
            scene->plantModels[0][k] = scenePlantBuildHooks.create(scene, record, false);
            scenePlantBuildHooks.generate(scene->plantModels[0][k], record, 0, k);
        }
        ASSERT_NE(scene->plantModels[0][1]->levelMeshes[0], nullptr);
        sceneBuildOccluders(scene);
        ASSERT_NE(scene->sunOccluders, nullptr);
        // Beyond the trunk's top (it grows four units towards -y, its faces within a unit or two of
        // the axis), and as far beside the plant.
        EXPECT_EQ(bspListContainsPoint(scene->sunOccluders, {1.0f, -6.0f, 0.2f}), mode != 0);
        // The list answers true for lit points. This one is 50 units to the side and lit in both
        // modes, while the point beyond the trunk's top at y = -6 is lit only in mode 666.
        EXPECT_TRUE(bspListContainsPoint(scene->sunOccluders, {50.0f, -6.0f, 0.0f}));
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
    }
    // The hook tables are global, so they are emptied for the tests that follow, once the scenes
    // built through them have been destroyed.
    scenePlantBuildHooks = ScenePlantBuildHooks{};
    scenePlantHooks = ScenePlantHooks{};
    sceneHooks.vegetalModelFree = nullptr;
}

// The scene's plants as the pack loader builds them through the hooks: records with equal shapes
// share, the views read the first model, and the scene's release frees each model once.
TEST_F(PlantOnRecordingDevice, ScenePlantsThroughTheHooks) {
    vegetalInstall();
    SceneContext* scene = sceneConstruct(sceneAllocate());
    scene->device = device.get();
    PackPlant record;
    record.kind = 2;
    // The sides 8.7 and the spread 40.2 carry fractions, which the conversion to integers drops:
    // the description is expected to hold 8 and 40.
    const float shape[9] = {0.0f, 0.6f, 0.06f, 0.4f, 0.1f, 8.7f, 40.2f, 0.3f, 2.0f};
    std::copy(shape, shape + 9, record.parameters);
    record.parameter10 = 2;
    const int32_t blockA[5] = {5, 5, 6, 0, 0};
    std::copy(blockA, blockA + 5, record.blockA);
    record.position[0] = 1;
    record.position[1] = 2;
    record.position[2] = 3;
    record.buildValue = 7;
    scene->plantRecords = new PackPlant[3]{record, record, record};
    scene->plantRecords[1].parameters11to17[0] = 3.0f; // another twist: still the same plant
    scene->plantRecords[2].parameters[8] = 2.5f;       // another size
    scene->plantRecordCount = scene->plantCount = 3;
    const ScenePlantBuildHooks& h = scenePlantBuildHooks;
    int32_t generated = 0;
    for (int32_t i = 0; i < 3; ++i) {
        const PackPlant& plant = scene->plantRecords[i];
        VegetalModel*(&models)[2] = scene->plantModels[i];
        // Both models of a plant are created before the search for a match, since the comparison
        // and the sharing work on existing models.
        for (VegetalModel*& m : models) m = h.create(scene, plant, false); // cone trunks: quicker
        int32_t match = -1;
        // Only earlier plants are searched, because later ones have not been generated yet. Here
        // plant 1 matches plant 0, and plant 2 matches none because of its size.
        for (int32_t j = 0; j < i; ++j)
            if (h.paramsEqual(models[0], plant, scene->plantModels[j][0], scene->plantRecords[j])) match = j;
        if (match >= 0) {
            for (int32_t k = 0; k < 2; ++k) h.share(models[k], plant, scene->plantModels[match][k]);
            continue;
        }
        // Only plants that are really generated advance the counter, so plant 0 passes 0 and plant
        // 2 passes 3; the shared plant 1 leaves no gap.
        for (int32_t k = 0; k < 2; ++k) h.generate(models[k], plant, 3 * generated, k);
        ++generated;
    }
    VegetalModel* first = scene->plantModels[0][0];
    EXPECT_EQ(first->description->sides, 8);
    EXPECT_EQ(first->description->spread, 40);
    EXPECT_EQ(first->description->bodyDepth, 2);
    EXPECT_EQ(first->buildValue, 7);
    EXPECT_EQ(first->organicTrunk, 0);
    EXPECT_EQ(scene->plantModels[1][0]->shared, 1);
    // Sharing is done for both models of the pair, so the second models must point at the same
    // mesh too.
    EXPECT_EQ(scene->plantModels[1][1]->levelMeshes[0], scene->plantModels[0][1]->levelMeshes[0]);
    EXPECT_EQ(scene->plantModels[2][0]->shared, 0);
    EXPECT_NE(scene->plantModels[2][0]->levelMeshes[0], first->levelMeshes[0]);
    PlantView view{};
    ASSERT_TRUE(scenePlantHooks.describe(scene, 0, &view));
    EXPECT_EQ(view.levels, 2);
    EXPECT_EQ(view.levelMeshes[2], first->levelMeshes[2]);
    // The slot is the third value of blockA, which belongs to the leaf level 2.
    EXPECT_EQ(view.textureSlot, 6);
    EXPECT_FLOAT_EQ(view.position.y, 2.0f);
    EXPECT_FLOAT_EQ(view.boxMin.y, first->boundsMin.y);
    EXPECT_EQ(view.lightBox, &first->lightBox);
    // Three plants have the indices 0 to 2, so 3 is refused.
    EXPECT_FALSE(scenePlantHooks.describe(scene, 3, &view));
    Vec3 at{0, 0, 0};
    EXPECT_TRUE(renderLaterHooks.plantPosition(scene, 2, &at));
    EXPECT_FLOAT_EQ(at.z, 3.0f);
    renderLaterHooks.plantDraw(scene, 1, true, {0, 0, 0}, {0, 1, 0});
    // A record's NaN sides and spread read as 0.
    PackPlant odd = record;
    odd.parameters[5] = std::numeric_limits<float>::quiet_NaN();
    // 1e20 does not fit into 32 bits and saturates at INT32_MAX. A plain C++ cast would be
    // undefined for this value and for the NaN.
    odd.parameters[6] = 1e20f;
    VegetalDescription d;
    vegetalDescriptionFromRecord(odd, &d);
    EXPECT_EQ(d.sides, 0);
    EXPECT_EQ(d.spread, INT32_MAX);
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
    scenePlantBuildHooks = ScenePlantBuildHooks{};
    scenePlantHooks = ScenePlantHooks{};
    sceneHooks.vegetalModelFree = nullptr;
}

TEST(PlantEffects, TheFourTextsTranslate) {
    for (int32_t which = 0; which < 4; ++which) {
        const char* text = vegetalEffectText(which);
        ASSERT_NE(text, nullptr);
        auto t = std::make_unique<ShaderTranslator>();
        shtInitTranslator(*t, -1);
        // On failure the message shows the number of the text and the translator's own error for
        // it.
        EXPECT_TRUE(shtTranslateEffectScript(*t, text)) << which << ": " << devEffectErrorText(*t, text);
        shtFreeTranslator(*t);
    }
    EXPECT_NE(std::strstr(vegetalEffectText(1), "AlphaRef 0x80"), nullptr);
    EXPECT_NE(std::strstr(vegetalEffectText(3), "AlphaArg2[0] Texture"), nullptr);
    EXPECT_NE(std::strstr(vegetalEffectText(2), "XYZ NORMAL BLEND TEX0"), nullptr);
    // The valid numbers are 0 to 3; the next one gives null instead of reading past the texts.
    EXPECT_EQ(vegetalEffectText(4), nullptr);
}

#ifdef YUB_FXTRANSLATE
// The tool translates each text and compiles its programs as the device does: status 0.
TEST(PlantEffects, TheFourTextsCompileThroughTheTool) {
    const char* tmp = std::getenv("TMPDIR");
    for (int32_t which = 0; which < 4; ++which) {
        std::string path = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/plant_effect_XXXXXX";
        // mkstemp writes the chosen name over the six X in place, so it needs the string's
        // writable data, and path then holds the real file name.
        const int fd = mkstemp(path.data());
        ASSERT_GE(fd, 0);
        const std::string text = vegetalEffectText(which);
        ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
        close(fd);
        // The single quotes keep a path with spaces in one piece when the shell splits the
        // command.
        const std::string command = std::string("'") + YUB_FXTRANSLATE + "' '" + path + "' > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << which;
        std::remove(path.c_str());
    }
}
#endif

// The plant effects on llvmpipe: two hand-made levels (a quad on the left for the trunk, one on the
// right for the leaves) drawn through vegetalDrawDefault and probed.
constexpr int32_t TRUNK_SLOT = 300, LEAF_SLOT = 301, CLEAR_SLOT = 302;
// CLEAR has a visible colour but alpha 0. Drawn without an alpha test it shows up as purple, and
// dropped by the test it leaves the black background, so the two outcomes can be told apart.
const uint8_t BROWN[4] = {120, 70, 30, 255}, GREEN[4] = {40, 200, 40, 255}, CLEAR[4] = {200, 0, 200, 0};

class PlantDrawGl : public GlDevice {
protected:
    // The effects belong to the suite's device and are therefore released before the base class
    // takes the device down.
    static void TearDownTestSuite() {
        vegetalEffectsRelease();
        GlDevice::TearDownTestSuite();
    }
    void SetUp() override {
        GlDevice::SetUp();
        // The device is shared by the suite's tests, so its matrices are saved here and put back
        // in TearDown.
        kept = {dev->world, dev->view, dev->projection, dev->reflection};
        // With identity matrices the vertex positions are clip-space coordinates, so a test can
        // probe the image with the same numbers it passed to level().
        for (Mat4* m : {&dev->world, &dev->view, &dev->projection, &dev->reflection}) mat4Identity(*m);
        for (auto [slot, rgba] : {std::pair{TRUNK_SLOT, BROWN}, {LEAF_SLOT, GREEN}, {CLEAR_SLOT, CLEAR}}) {
            std::vector<uint8_t> pixels;
            for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), rgba, rgba + 4);
            devTextureSet(*dev, slot, 4, 4, pixels.data(), 4, 4, 0);
        }
        // Last level 1 means two levels: 0 is drawn as the trunk and 1 as the leaves.
        desc = plantShape(1);
        model.device = dev;
        model.description = &desc;
    }
    void TearDown() override {
        // Also releases the meshes and buffers that level() allocated and handed to the model.
        vegetalModelFree(&model);
        dev->world = kept[0];
        dev->view = kept[1];
        dev->projection = kept[2];
        dev->reflection = kept[3];
    }
    // A level: the quad x0..x1 by -h..h at depth 0.5 facing the viewer, blend weights (w, 1 - w).
    void level(int32_t i, float x0, float x1, float weight, int32_t texture, float h = 0.3f) {
        MeshObject* mesh = meshObjectInit(new MeshObject);
        meshAllocArrays(mesh, 4, 2);
        const float xy[4][2] = {{x0, -h}, {x0, h}, {x1, h}, {x1, -h}};
        for (int32_t v = 0; v < 4; ++v) {
            MeshVertex& x = mesh->vertices[v];
            x.position = {xy[v][0], xy[v][1], 0.5f};
            x.normal = {0, 0, -1};
            // All four corners sample the middle of a single-coloured texture, so filtering cannot
            // alter the expected colour.
            x.uv = {0.5f, 0.5f};
            x.colour = {weight, 1.0f - weight, 1, 1};
        }
        faceSetVertexIndices(mesh->faces[0], 0, 1, 2);
        faceSetVertexIndices(mesh->faces[1], 0, 2, 3);
        meshRelinkFaceVertices(mesh);
        EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
        devBufferAttach(*buffer, *dev);
        // The vertex format depends on blendMode, so a test must set the mode before it calls
        // level().
        devBufferFromMesh(*buffer, mesh, model.blendMode == 1 ? 32909 : 141);
        model.levelMeshes[i] = mesh;
        model.levelBuffers[i] = buffer;
        model.levelTextures[i] = texture;
    }
    void draw() {
        int32_t w = 0, h = 0;
        devViewportFull(*dev);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        vegetalDrawDefault(&model, {0, 0, 0}, {0, 0, 1});
        devFrameEndFlush(*dev);
        uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
        // A failed assertion returns only from draw(); the test that called it carries on with the
        // earlier image.
        ASSERT_NE(pixels, nullptr);
        // The read-back memory belongs to the caller. It is copied into image before std::free, so
        // the pointers returned by at() stay valid until the next draw.
        image.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
        width = w;
        height = h;
        std::free(pixels);
    }
    // The pixel at clip-space (x, y).
    const uint8_t* at(float x, float y) const {
        // Clip space runs from -1 to 1 with y upward, while rows count from the top, hence the
        // flipped y. At a size of 64 x 64 the point (-0.5, 0) is column 16, row 32. x must stay
        // below 1 and y above -1, or the index leaves the image.
        const int32_t px = int32_t((x + 1.0f) * 0.5f * float(width)), py = int32_t((1.0f - y) * 0.5f * float(height));
        return &image[(size_t(py) * size_t(width) + size_t(px)) * 4];
    }
    // Allows a difference of 3 per colour channel for rounding and ignores alpha; on failure it
    // reports the colour found.
    static ::testing::AssertionResult is(const uint8_t* p, const uint8_t* rgb) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(p[c]) - int(rgb[c])) > 3)
                return ::testing::AssertionFailure() << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]);
        return ::testing::AssertionSuccess();
    }

    std::array<Mat4, 4> kept;
    VegetalDescription desc;
    VegetalModel model;
    std::vector<uint8_t> image;
    int32_t width = 0, height = 0;
    const uint8_t black[3] = {0, 0, 0};
};

TEST_F(PlantDrawGl, TrunkAndLeavesLitFullyAndInOrder) {
    level(0, -0.8f, -0.2f, 1, TRUNK_SLOT);
    level(1, 0.2f, 0.8f, 1, LEAF_SLOT);
    draw();
    EXPECT_TRUE(is(at(-0.5f, 0), BROWN));
    EXPECT_TRUE(is(at(0.5f, 0), GREEN));
    // The corner lies outside both quads and shows that only the clear colour is there.
    EXPECT_TRUE(is(at(-0.95f, 0.95f), black));
    // With lastLevelOnly set the trunk is skipped and the leaves are still drawn.
    model.lastLevelOnly = 1;
    draw();
    EXPECT_TRUE(is(at(-0.5f, 0), black));
    EXPECT_TRUE(is(at(0.5f, 0), GREEN));
}

TEST_F(PlantDrawGl, ALevelTexturedLikeTheLeavesGetsTheAlphaTest) {
    // A transparent trunk texture is drawn as it is by the trunk effect, and dropped by the leaves
    // effect once it is also the leaves' texture.
    level(0, -0.8f, -0.2f, 1, CLEAR_SLOT);
    level(1, 0.2f, 0.8f, 1, LEAF_SLOT);
    draw();
    EXPECT_TRUE(is(at(-0.5f, 0), CLEAR));
    // Level 0 now has the same texture as the leaf level, so both quads go through the alpha test
    // and disappear.
    model.levelTextures[1] = CLEAR_SLOT;
    draw();
    EXPECT_TRUE(is(at(-0.5f, 0), black));
    EXPECT_TRUE(is(at(0.5f, 0), black));
}

TEST_F(PlantDrawGl, BlendModeTurnsTheTopByTheDistortion) {
    // Set before the levels are made, since level() chooses the vertex format from it.
    model.blendMode = 1;
    level(0, -0.8f, -0.2f, 1, TRUNK_SLOT); // follows WORLD
    level(1, 0.4f, 0.9f, 0, LEAF_SLOT, 0.1f); // follows DISTORT
    draw();
    EXPECT_TRUE(is(at(0.7f, 0), GREEN));
    model.distortAngles[2] = 30.0f;
    draw();
    EXPECT_TRUE(is(at(-0.5f, 0), BROWN));
    EXPECT_TRUE(is(at(0.7f, 0), black)); // the leaf turned about the origin, away from its place
    // Turning the leaf's centre (0.7, 0) by 30 degrees gives (0.7 cos 30, 0.7 sin 30) = (0.606,
    // 0.35), or the mirrored point for the other sense of rotation. The test accepts either sense
    // but requires the leaf to be at exactly one of the two.
    const bool up = is(at(0.606f, 0.35f), GREEN), down = is(at(0.606f, -0.35f), GREEN);
    EXPECT_NE(up, down);
}

} // namespace
