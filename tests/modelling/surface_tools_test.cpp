// The border offset, the morph blend of added objects, the mesh brush, the clipboard copy (decoded
// here with a reader of its own), grass cards, scattered copies and fur.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device_test_support.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "modelling/border_morph.h"
#include "modelling/brush.h"
#include "modelling/clipboard_copy.h"
#include "modelling/fur.h"
#include "modelling/grass_scatter.h"
#include "modelling/modelling_install.h"
#include "platform/window/clipboard.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/reduvizuz_state.h"
#include "render/editing_state.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

namespace {

// A mesh of the given vertices and faces, linked, normals computed.
MeshObject* meshOf(const std::vector<Vec3>& points, const std::vector<std::array<int32_t, 3>>& faces) {
    MeshObject* m = meshObjectInit(new MeshObject);
    meshAllocArrays(m, int32_t(points.size()), int32_t(faces.size()));
    for (size_t i = 0; i < points.size(); ++i) m->vertices[i].position = points[i];
    for (size_t f = 0; f < faces.size(); ++f) faceSetVertexIndices(m->faces[f], faces[f][0], faces[f][1], faces[f][2]);
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    return m;
}

// A flat square of side 2 x half in the plane y = 0, facing -y (up), as two triangles.
MeshObject* flatSquare(float half) {
    return meshOf({{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}}, {{0, 2, 1}, {0, 3, 2}});
}

class SceneTools : public ::testing::Test {
protected:
    void SetUp() override {
        scene = sceneConstruct(sceneAllocate());
        selectionMode = 0;
        addedSelectionMode = 0;
    }
    void TearDown() override {
        for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
            meshDelete(scene->worldObjects[i]);
            meshDelete(scene->addedObjects[i]);
            scene->worldObjects[i] = scene->addedObjects[i] = nullptr;
            boneTreeDelete(scene->worldBoneTrees[i]);
            scene->worldBoneTrees[i] = nullptr;
        }
        scene->worldCount = scene->addedCount = 0;
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        addedSelectionMode = 0;
    }
    int32_t world(MeshObject* m) {
        scene->worldObjects[scene->worldCount] = m;
        return scene->worldCount++;
    }
    int32_t added(MeshObject* m) {
        scene->addedObjects[scene->addedCount] = m;
        return scene->addedCount++;
    }
    std::vector<MeshObject*> addedNamed(const char* name) const {
        std::vector<MeshObject*> out;
        for (int32_t i = 0; i < scene->addedCount; ++i)
            if (scene->addedObjects[i] != nullptr && std::strcmp(scene->addedObjects[i]->name, name) == 0)
                out.push_back(scene->addedObjects[i]);
        return out;
    }
    SceneContext* scene = nullptr;
};

::testing::AssertionResult near(Vec3 a, Vec3 b, float e = 1e-5f) {
    if (std::fabs(a.x - b.x) <= e && std::fabs(a.y - b.y) <= e && std::fabs(a.z - b.z) <= e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.x << ", " << a.y << ", " << a.z << " vs " << b.x << ", " << b.y << ", " << b.z;
}

TEST(BorderOffset, VerticesFacingBorderEdgesMoveAlongTheLaterFace) {
    // (a, b, c) and (c, b, d) share b-c; the second is tilted so the two normals differ.
    MeshObject* m = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}}, {{0, 1, 2}, {2, 1, 3}});
    const Vec3 n2 = m->faces[1].normal;
    const std::vector<Vec3> before = {m->vertices[0].position, m->vertices[1].position, m->vertices[2].position,
                                      m->vertices[3].position};
    meshOffsetBorderVertices(m, 1e-6f); // below toleranceFine: nothing
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(m->vertices[i].position, before[size_t(i)]));
    meshOffsetBorderVertices(m, 0.5f);
    EXPECT_TRUE(near(m->vertices[0].position, before[0]));
    EXPECT_TRUE(near(m->vertices[3].position, before[3]));
    for (int i : {1, 2})
        EXPECT_TRUE(near(m->vertices[i].position, {before[size_t(i)].x - 0.5f * n2.x, before[size_t(i)].y - 0.5f * n2.y,
                                                   before[size_t(i)].z - 0.5f * n2.z}));
    meshDelete(m);
    MeshObject* lone = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    meshOffsetBorderVertices(lone, 0.5f);
    EXPECT_TRUE(near(lone->vertices[1].position, {1, 0, 0}));
    meshDelete(lone);
}

// An added object of three vertices with three morph keys: key k moves every vertex by k in x; key 2's
// normals are key 0's negated.
MeshObject* morphing() {
    MeshObject* m = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    m->morphKeyCount = 3;
    for (int k = 0; k < 3; ++k) {
        m->morphKeys[k] = new MorphKeyEntry[3];
        for (int i = 0; i < 3; ++i)
            m->morphKeys[k][i] = {{m->vertices[i].position.x + float(k), m->vertices[i].position.y, 0},
                                  {0, 0, k == 2 ? -1.0f : 1.0f}};
        m->vertices[k].worldNormal = {1, 0, 0};
    }
    m->vertices[1].worldNormal = {0, 0, 1};
    m->vertices[2].worldNormal = {0, -1, 0};
    return m;
}

TEST_F(SceneTools, MorphBlendKeysRatiosAndTheGreyShade) {
    const int32_t n = added(morphing());
    MeshObject* o = scene->addedObjects[n];
    addedMorphBlend(scene, n, -3, 1, 0.0f); // -3 reads key 0, ratio 0 gives it exactly
    EXPECT_EQ(scene->addedMorphedThisFrame[n], 1);
    EXPECT_TRUE(near(o->vertices[1].position, {1, 0, 0}));
    addedMorphBlend(scene, n, 0, 99, 1.0f); // past the last key: key 2
    EXPECT_TRUE(near(o->vertices[1].position, {3, 0, 0}));
    EXPECT_TRUE(near(o->vertices[1].normal, {0, 0, -1}));
    addedMorphBlend(scene, n, 0, 2, 0.5f); // opposite normals half way: key 1's stays
    EXPECT_TRUE(near(o->vertices[0].normal, {0, 0, 1}));
    EXPECT_TRUE(near(o->vertices[0].position, {1, 0, 0}));
    // Grey from the stored world normals: x + 0.3 y + 0.5 z clamped to 0.3 .. 0.8.
    EXPECT_FLOAT_EQ(o->vertices[0].colour.x, 0.8f);
    EXPECT_FLOAT_EQ(o->vertices[1].colour.y, 0.5f);
    EXPECT_FLOAT_EQ(o->vertices[2].colour.z, 0.3f);
    EXPECT_FLOAT_EQ(o->vertices[2].colour.w, 1.0f);
    // High quality: only the state, keys clamped to the count.
    scene->highQualityMode = 1;
    addedMorphBlend(scene, n, 1, 7, 0.25f);
    EXPECT_EQ(o->morphKeyA, 1);
    EXPECT_EQ(o->morphKeyB, 2);
    EXPECT_FLOAT_EQ(o->morphBlend, 0.25f);
    EXPECT_TRUE(near(o->vertices[0].position, {1, 0, 0}));
    // An empty slot and an index past the count do nothing.
    scene->highQualityMode = 0;
    addedMorphBlend(scene, 5, 0, 1, 1.0f);
    addedMorphBlend(scene, -1, 0, 1, 1.0f);
}

class MorphUpload : public RecordedDevice {};

TEST_F(MorphUpload, FullObjectsGetPositionAndNormalOthersColourAndPosition) {
    for (int full : {0, 1}) {
        SceneContext* scene = sceneConstruct(sceneAllocate());
        MeshObject* o = morphing();
        o->full = uint8_t(full);
        scene->addedObjects[0] = o;
        scene->addedCount = 1;
        EffectBuffer buffer;
        devBufferAttach(buffer, *dev);
        buffer.formatFlags = full ? (0x8 | 0x4) : (0x2 | 0x4); // with a normal, or with a colour
        devBufferAllocEx(buffer, 3, 3, 0);
        scene->addedBuffers[0] = &buffer;
        addedMorphBlend(scene, 0, 0, 1, 1.0f);
        float x = 0;
        std::memcpy(&x, buffer.cpuVertices + buffer.stride * 1, 4);
        EXPECT_FLOAT_EQ(x, 2.0f) << full; // vertex 1 at key 1
        if (full) {
            float nz = 0;
            std::memcpy(&nz, buffer.cpuVertices + 12 + 8, 4);
            EXPECT_FLOAT_EQ(nz, 1.0f);
        } else {
            EXPECT_EQ(buffer.cpuVertices[12], uint8_t(0.8f * 255.0f)); // vertex 0's grey
        }
        scene->addedBuffers[0] = nullptr;
        devBufferFree(buffer);
        meshDelete(o);
        scene->addedObjects[0] = nullptr;
        scene->addedCount = 0;
        sceneDestroyExtras(scene);
        delete scene;
    }
}

// A 4 x 4 grid of squares of side 1 in the plane y = 0, normals -y.
MeshObject* grid() {
    std::vector<Vec3> points;
    std::vector<std::array<int32_t, 3>> faces;
    for (int z = 0; z <= 4; ++z)
        for (int x = 0; x <= 4; ++x) points.push_back({float(x) - 2, 0, float(z) - 2});
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x) {
            const int a = z * 5 + x;
            faces.push_back({a, a + 5, a + 6});
            faces.push_back({a, a + 6, a + 1});
        }
    MeshObject* m = meshOf(points, faces);
    m->boundingRadius = meshGetRadius(m);
    for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].radius = -1.0f;
    return m;
}

TEST_F(SceneTools, BrushPushesWithinTheRadiusAndRefinesLargeFaces) {
    brushState = BrushState{};
    const int32_t n = added(grid());
    MeshObject* o = scene->addedObjects[n];
    const float radius = o->boundingRadius; // 2 sqrt 2
    // Far away: every face tag 1, nothing moves, no refinement.
    brushApplyToAdded(scene, n, 0, {100, 0, 0});
    EXPECT_EQ(scene->addedObjects[n], o);
    for (int32_t f = 0; f < o->faceCount; ++f) EXPECT_EQ(o->faces[f].tag, 1);
    EXPECT_FLOAT_EQ(o->faces[0].radius, 2.0f + std::sqrt(2.0f));
    for (int32_t v = 0; v < o->vertexCount; ++v) EXPECT_EQ(o->vertices[v].position.y, 0.0f);
    // Bad indices do nothing.
    brushApplyToAdded(scene, 7, 0, {0, 0, 0});
    brushApplyToAdded(scene, n, o->faceCount, {0, 0, 0});
    // At the centre vertex (12): it moves by force along its normal (-y); vertex 13, one unit away
    // with R = 0.4 radius = 1.13, moves less; vertex 14 (two units) not at all.
    brushState.koef = 1e6f; // no refinement yet
    const float r = radius * brushState.scale;
    brushApplyToAdded(scene, n, 0, {0, 0, 0});
    EXPECT_NEAR(o->vertices[12].position.y, -0.02f, 1e-6f);
    EXPECT_NEAR(o->vertices[13].position.y, -0.02f * (1.0f - 1.0f / r), 1e-6f);
    EXPECT_EQ(o->vertices[14].position.y, 0.0f);
    // The koef rule: faces whose perimeter passes koef x the mean rest perimeter split; R stays.
    brushState.force = 2.0f;
    brushState.koef = 1.2f;
    const float before = brushState.objectSize * brushState.scale;
    brushApplyToAdded(scene, n, 0, {0, 0, 0});
    MeshObject* refined = scene->addedObjects[n];
    EXPECT_GT(refined->faceCount, 32);
    EXPECT_EQ(refined->changed, 1);
    EXPECT_NEAR(brushState.objectSize * brushState.scale, before, 1e-4f);
    EXPECT_FLOAT_EQ(refined->boundingRadius, meshGetRadius(refined));
}

// The clipboard text decoded: hex, sizes, the zlib stream.
struct Payload {
    std::vector<uint8_t> bytes;
    size_t at = 0;
    int32_t i32() {
        int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        at += 4;
        return v;
    }
    float f32() {
        float v;
        std::memcpy(&v, bytes.data() + at, 4);
        at += 4;
        return v;
    }
    uint8_t u8() { return bytes[at++]; }
    std::string text() {
        std::string s(reinterpret_cast<const char*>(bytes.data() + at));
        at += s.size() + 1;
        return s;
    }
    void skip(size_t n) { at += n; }
};

Payload decode(const std::string& text) {
    Payload p;
    EXPECT_EQ(text.substr(0, 12), "VARODIDOZAZU");
    EXPECT_EQ(text.substr(text.size() - 3), "END");
    std::vector<uint8_t> body;
    for (size_t i = 12; i + 1 < text.size() - 3; i += 2)
        body.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    EXPECT_EQ(text.find_first_of("abcdef", 12), std::string::npos);
    int32_t packed, raw;
    std::memcpy(&packed, body.data(), 4);
    std::memcpy(&raw, body.data() + 4, 4);
    EXPECT_EQ(size_t(packed) + 8, body.size());
    p.bytes.resize(size_t(raw));
    uLongf size = uLongf(raw);
    EXPECT_EQ(uncompress(p.bytes.data(), &size, body.data() + 8, uLong(packed)), Z_OK);
    EXPECT_EQ(size, uLongf(raw));
    return p;
}

struct Face {
    int32_t texture, texture2, tag;
};

// Reads a mesh record; returns the faces' texture fields.
std::vector<Face> readRecord(Payload& p, bool bones, int32_t* keysOut = nullptr, std::vector<float>* keyXs = nullptr) {
    p.skip(64);
    const int32_t vertices = p.i32(), faces = p.i32();
    p.skip(4 * (6 + 5 + 24 + 2));
    const int32_t keys = p.i32();
    p.u8();
    p.text();
    for (int32_t v = 0; v < vertices; ++v) {
        p.skip(5 * 4 + 8);
        float weights = 0;
        for (int k = 0; k < 4; ++k) weights += p.f32();
        if (!bones) {
            EXPECT_EQ(weights, 0.0f);
        }
        p.skip(4);
    }
    std::vector<Face> out;
    for (int32_t f = 0; f < faces; ++f) {
        p.skip(12);
        Face face;
        face.texture = p.i32();
        face.texture2 = p.i32();
        p.skip(2);
        face.tag = p.i32();
        out.push_back(face);
    }
    for (int32_t k = 0; k < keys; ++k)
        for (int32_t v = 0; v < vertices; ++v) {
            if (keyXs) {
                keyXs->push_back(p.f32());
            } else {
                p.skip(4);
            }
            p.skip(8);
        }
    if (keysOut) *keysOut = keys;
    return out;
}

std::vector<std::string> written;
bool recordWrite(const char* text) {
    written.push_back(text);
    return true;
}

void fillSlot(TextureSlot& slot, int32_t w, int32_t h, int32_t bytesPerPixel, uint8_t value) {
    slot.inUse = 1;
    slot.width = w;
    slot.height = h;
    // The scene frees slot pixels with free().
    slot.pixels = static_cast<uint8_t*>(std::malloc(size_t(w * h * bytesPerPixel)));
    std::memset(slot.pixels, value, size_t(w * h * bytesPerPixel));
}

TEST_F(SceneTools, ClipboardTextOfAWorldObjectWithBonesAndAnAddedOneWithKeys) {
    // World object 0: a square whose two faces use slots 7 and 3 (7, 7, 3, 7 over four faces with the
    // second square), with a two-bone tree.
    MeshObject* w = meshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                           {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}});
    const int16_t textures[4] = {7, 7, 3, 7};
    for (int f = 0; f < 4; ++f) {
        w->faces[f].texture = textures[f];
        w->faces[f].texture2 = 9;
        w->faces[f].tag = f;
    }
    w->vertices[0].colour = {0.25f, 0.75f, 0, 0};
    std::snprintf(w->name, MESH_NAME_SIZE, "STATUE");
    world(w);
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    tree->ownedBones = new BoneNode*[2];
    tree->ownedBoneCount = 2;
    for (int i = 0; i < 2; ++i) {
        tree->ownedBones[i] = new BoneNode;
        boneNodeInit(tree->ownedBones[i], i == 0 ? nullptr : tree->ownedBones[0], i);
    }
    tree->root = tree->ownedBones[0];
    tree->root->children[tree->root->childCount++] = tree->ownedBones[1];
    scene->worldBoneTrees[0] = tree;
    fillSlot(scene->textureSlots[7], 2, 2, 4, 70);
    fillSlot(scene->textureSlots[3], 1, 1, 4, 30);
    fillSlot(scene->textureSlots[9], 1, 1, 4, 90);
    fillSlot(scene->bumpSlots[3], 3, 1, 1, 5);

    std::string text;
    ASSERT_TRUE(meshCopyText(scene, 0, 0, &text));
    Payload p = decode(text);
    EXPECT_EQ(p.i32(), 0);
    EXPECT_EQ(p.i32(), 1);
    EXPECT_EQ(p.i32(), 1); // has bones
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.bytes.data() + p.at)), "STATUE");
    const std::vector<Face> faces = readRecord(p, true);
    const int32_t expected[4] = {0, 0, 1, 0};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(faces[size_t(f)].texture, expected[f]) << f;
        EXPECT_EQ(faces[size_t(f)].texture2, 2) << f; // slot 9, mapped by the second pass
        EXPECT_EQ(faces[size_t(f)].tag, f);
    }
    const int32_t image = p.i32();
    EXPECT_GT(image, 0);
    p.skip(size_t(image));
    ASSERT_EQ(p.i32(), 3);
    // Slot 7, then 3 (with its bump), then 9.
    EXPECT_EQ(p.i32(), 1);
    EXPECT_EQ(p.i32(), 2);
    EXPECT_EQ(p.i32(), 2);
    p.skip(2);
    EXPECT_EQ(p.bytes[p.at], 70);
    p.skip(16);
    EXPECT_EQ(p.i32(), 0);
    EXPECT_EQ(p.i32(), 1);
    EXPECT_EQ(p.i32(), 1);
    EXPECT_EQ(p.i32(), 1);
    p.skip(2);
    EXPECT_EQ(p.bytes[p.at], 30);
    p.skip(4);
    EXPECT_EQ(p.i32(), 1);
    EXPECT_EQ(p.i32(), 3);
    EXPECT_EQ(p.i32(), 1);
    EXPECT_EQ(p.u8(), 5);
    p.skip(2);

    // Without a bone tree and without the "full" flag: no second pass, every second texture 0.
    scene->worldBoneTrees[0] = nullptr;
    w->full = 0;
    ASSERT_TRUE(meshCopyText(scene, 0, 0, &text));
    p = decode(text);
    p.skip(8);
    EXPECT_EQ(p.i32(), 0);
    for (const Face& f : readRecord(p, false)) EXPECT_EQ(f.texture2, 0);
    EXPECT_EQ(p.i32(), 2);
    scene->worldBoneTrees[0] = tree;

    // An added object with morph keys and without textures.
    MeshObject* a = morphing();
    a->faces[0].texture = -1;
    a->full = 0;
    added(a);
    ASSERT_TRUE(meshCopyText(scene, 1, 0, &text));
    p = decode(text);
    EXPECT_EQ(p.i32(), 1);
    EXPECT_EQ(p.i32(), 1);
    int32_t keys = 0;
    std::vector<float> xs;
    EXPECT_EQ(readRecord(p, false, &keys, &xs)[0].texture, 0);
    EXPECT_EQ(keys, 3);
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 0, 1, 2, 1, 2, 3, 2}));
    EXPECT_EQ(p.i32(), 0);
    EXPECT_EQ(p.at, p.bytes.size());

    // Past the count: the payload is the single slot count 0.
    ASSERT_TRUE(meshCopyText(scene, 1, 5, &text));
    p = decode(text);
    EXPECT_EQ(p.bytes.size(), 4u);
    EXPECT_EQ(p.i32(), 0);

    // The clipboard goes through the seam; a used slot not in use abandons the copy.
    written.clear();
    winClipboardWriteSeam = recordWrite;
    SceneContext* current = currentScene;
    meshCopyToClipboard(1, 0); // the main scene, whatever scene is current
    currentScene = scene;
    EXPECT_EQ(written.size(), 1u);
    scene->textureSlots[3].inUse = 0;
    EXPECT_FALSE(meshCopyText(scene, 0, 0, &text));
    scene->textureSlots[3].inUse = 1; // so the tear-down frees its pixels
    currentScene = current;
    winClipboardWriteSeam = nullptr;
}

TEST_F(SceneTools, GrassCardsOnAFlatSquare) {
    MeshObject* ground = flatSquare(5.0f); // 10 x 10
    ground->renderFlags0 = 1;
    world(ground);
    scene->selectedObject = 0;
    fillSlot(mainScene.textureSlots[5], 4, 2, 4, 0);
    // Doubled area 2 x 100 over two faces; k = density x 0.15 / (size x 2.5).
    const int32_t size = 10, density = 50;
    const double k = density * 0.15 / (size * 2.5);
    double w = 0;
    int64_t expected = 0;
    for (int f = 0; f < 2; ++f) {
        w += 100.0 * k;
        while (w > 1) {
            w -= 1;
            ++expected;
        }
    }
    genGrassCards(scene, 5, size, 20, density, 0, 1, 0, 0, 1);
    ASSERT_EQ(scene->addedCount, 1);
    MeshObject* grass = scene->addedObjects[0];
    EXPECT_STREQ(grass->name, "GRASS");
    EXPECT_EQ(grass->vertexCount, 8 * expected);
    EXPECT_EQ(grass->renderFlags1, 10);
    EXPECT_EQ(grass->faces[0].texture, 5);
    EXPECT_EQ(grass->faces[0].faceByte, 1);
    EXPECT_EQ(addedSelectionMode, 1);
    EXPECT_EQ(scene->selectedObject, 0);
    // The back quad is wider by toleranceCoarse on each side.
    auto span = [&](int32_t first) {
        const Vec3 a = grass->vertices[first].position, b = grass->vertices[first + 1].position;
        return std::sqrt(vec3LengthSq({a.x - b.x, a.y - b.y, a.z - b.z}));
    };
    EXPECT_NEAR(span(4) - span(0), 0.02f, 1e-4f);
    // The same line again: the same object (the table is rewound).
    genGrassCards(scene, 5, size, 20, density, 0, 1, 0, 0, 1);
    ASSERT_EQ(scene->addedCount, 2);
    const MeshObject* again = scene->addedObjects[1];
    ASSERT_EQ(again->vertexCount, grass->vertexCount);
    for (int32_t v = 0; v < grass->vertexCount; ++v)
        ASSERT_TRUE(near(again->vertices[v].position, grass->vertices[v].position, 0));
    // Under an added object with skip 0: nothing grows (crossed cards too would be 16 per point).
    scene->addedObjects[1]->worldBounds[0] = 0; // refreshed by the generator anyway
    genGrassCards(scene, 5, size, 20, density, 0, 1, 1, 0, 0);
    EXPECT_EQ(scene->addedCount, 2);
    // A slot outside 0 .. 447 does nothing at all.
    genGrassCards(scene, 448, size, 20, density, 0, 1, 1, 0, 1);
    EXPECT_EQ(scene->addedCount, 2);
    std::free(mainScene.textureSlots[5].pixels);
    mainScene.textureSlots[5] = TextureSlot{};
}

TEST_F(SceneTools, SplitsKeepGroupsAndDropGroupsOnTheAxes) {
    // Three groups of four faces: one in x < 0, z < 0, one in x > 0, z > 0 and one whose triangles
    // all have their centroid on x = 0 (the box is centred on x = 0).
    MeshObject* m = meshOf({{-3, 0, -3}, {-2, 0, -3}, {-2, 0, -2}, {-1, 0, 1}, {1, 0, 1}, {0, 0, 2}, {2, 0, 1}, {3, 0, 1},
                            {3, 0, 2}},
                           {{0, 1, 2}, {0, 2, 1}, {0, 1, 2}, {0, 2, 1}, {3, 4, 5}, {3, 5, 4}, {3, 4, 5}, {3, 5, 4},
                            {6, 7, 8}, {6, 8, 7}, {6, 7, 8}, {6, 8, 7}});
    genGrassSplit(scene, 0, 1, m);
    ASSERT_EQ(scene->addedCount, 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(scene->addedObjects[i]->faceCount, 4);
        EXPECT_STREQ(scene->addedObjects[i]->name, "GRASS");
        EXPECT_EQ(scene->addedObjects[i]->renderFlags1, 10);
    }
    EXPECT_LT(scene->addedObjects[0]->position.x, 0.0f);
    EXPECT_GT(scene->addedObjects[1]->position.x, 0.0f);
    meshDelete(m);
}

TEST_F(SceneTools, ScatteredCopiesAndImpostors) {
    float centres[2] = {0, 0};
    for (int kind : {0, 1}) {
        MeshObject* ground = flatSquare(5.0f);
        ground->renderFlags0 = kind;
        const int32_t g = world(ground);
        scene->selectedObject = g;
        MeshObject* source = meshObjectInit(new MeshObject);
        meshBuildCube(source, 1, 1, 1);
        for (int32_t v = 0; v < source->vertexCount; ++v) source->vertices[v].position.y += 2.0f; // stands up
        source->renderFlags0 = 1;
        genScatterCopies(scene, source, 200, 0, 0, 1, 0);
        MeshObject* piece = scene->addedObjects[scene->addedCount - 1];
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->faceCount % source->faceCount, 0);
        // Copies stand along the surface normal, turned over on an EMPTY object.
        centres[kind] = piece->position.y;
        EXPECT_GT(std::fabs(centres[kind]), 0.1f);
        EXPECT_EQ(source->renderFlags0, 1);
        // Impostors: one real copy, boxes naming it.
        const int32_t start = scene->addedCount;
        scene->selectedObject = g; // the copies took the focus
        genScatterCopies(scene, source, 200, 0, 0, 1, 666);
        ASSERT_GT(scene->addedCount, start + 1);
        EXPECT_EQ(std::string(scene->addedObjects[start]->name), "BASEIMP" + std::to_string(start));
        const MeshObject* box = scene->addedObjects[start + 1];
        EXPECT_EQ(std::string(box->name), "IMP" + std::to_string(start + 1));
        EXPECT_STREQ(box->text, ("IMPOSTORNAME \"BASEIMP" + std::to_string(start) + "\"").c_str());
        EXPECT_EQ(box->renderFlags1, 2);
        meshDelete(source);
    }
    EXPECT_LT(centres[0] * centres[1], 0.0f);
}

TEST_F(SceneTools, FurFromPlumeLines) {
    modellingInstall();
    furParameters = FurParameters{};
    MeshObject* ground = flatSquare(5.0f);
    world(ground);
    scene->selectedObject = 0;
    auto run = [&](const char* text) {
        std::string line = text;
        genRunLine(line.data(), scene);
    };
    // PLUME4: four "FUR" objects.
    tableRandomSetPosition(0);
    run("PLUME4 1 0 0 3 0 0 20 100 100");
    EXPECT_EQ(addedNamed("FUR").size(), 4u);
    EXPECT_EQ(scene->selectedObject, 0);
    EXPECT_EQ(furParameters.density, 20);
    // The sampling rule: doubled area 100 per face x 0.0015 x 20 = 3 a face, so 2 then 3 points; 2 draws
    // per point, 4 per strand.
    const MeshObject* strand = scene->addedObjects[0];
    tableRandomSetPosition(100);
    run("PLUME 0 0 1"); // density and sizes kept from the last line
    EXPECT_EQ(tableRandomPosition(), 100 + 5 * 2 + 5 * 4);
    EXPECT_EQ(scene->addedObjects[4]->vertexCount, strand->vertexCount);
    EXPECT_EQ(scene->addedObjects[4]->renderFlags1, 2);
    EXPECT_EQ(scene->addedObjects[4]->faces[0].texture, 0);
    // Density 0: an empty "FUR" still appended.
    run("PLUME 0 0 1 0 0 0 0");
    EXPECT_EQ(scene->addedObjects[5]->faceCount, 0);
    EXPECT_STREQ(scene->addedObjects[5]->name, "FUR");
    // The normal rule: kind 0 keeps the face normals (-y here: the strands rise to -y), others negate.
    for (int kind : {0, 1}) {
        ground->renderFlags0 = kind;
        run("PLUME 0 0 1 0 0 0 20");
        const MeshObject* fur = scene->addedObjects[scene->addedCount - 1];
        EXPECT_TRUE(kind == 0 ? fur->position.y < 0 : fur->position.y > 0) << kind;
    }
}

} // namespace
