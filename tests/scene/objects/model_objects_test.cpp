/*
 * Checks what is done with a model once its data is in memory: textures are created on a device,
 * faces and uvs are set from the materials, and nodes are placed by hierarchy or skinned to bones.
 * Models are put together by hand with addNode and triangles instead of being read from a file.
 * Materials, meshes and options have to be in place before a texture load, since that call writes
 * its results into the faces and vertices. Placement tests call model3dBuildObjects and then read
 * the levels, layer matrices and world positions it leaves in the nodes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../scene_fixtures.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "mesh/mesh_object.h"
#include "scene/objects/model_objects.h"

namespace {

namespace fs = std::filesystem;

// The loader's list holds pointers to nodes, so the reference returned stays usable while more
// nodes are added. Without a name, hasName is left alone and the node counts as unnamed, which is
// not the same as having an empty name.
ModelNode& addNode(ModelLoader& loader, int32_t id, int32_t parent, const char* name = nullptr)
{
    ModelNode& n = *modelNodeFindOrAdd(loader, id);
    n.parentId = parent;
    if (name) {
        n.name = name;
        n.hasName = true;
    }
    return n;
}

// A triangle mesh whose faces name the given materials.
MeshObject* triangles(std::initializer_list<int16_t> materials)
{
    // No two faces share a vertex: face f owns vertices 3 * f to 3 * f + 2. A mark or uv written
    // for one material therefore cannot disturb another face, and the tests can look at vertices
    // 0, 3 and 6 for faces 0, 1 and 2.
    MeshObject* m = meshObjectInit(new MeshObject);
    const int32_t faces = int32_t(materials.size());
    meshAllocArrays(m, faces * 3, faces);
    int32_t f = 0;
    for (int16_t material : materials) {
        faceSetVertexIndices(m->faces[f], 3 * f, 3 * f + 1, 3 * f + 2);
        m->faces[f].texture = material;
        m->faces[f].texture2 = -1;
        ++f;
    }
    for (int32_t v = 0; v < 3 * faces; ++v)
        m->vertices[v].uv = {0.25f, 0.1f};
    return m;
}

// Matrices keep their translation in elements 12 to 14, which also means that m[4] is the share of
// y in x, as the texture matrix test uses it.
Vec3 translation(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }

// A macro, so that a failure is reported at the line of the test that used it. The argument is
// copied first and so evaluated once, and the do/while makes the whole a single statement.
#define EXPECT_VEC(v, X, Y, Z)          \
    do {                                 \
        const Vec3 e_ = (v);             \
        EXPECT_NEAR(e_.x, X, 1e-5);      \
        EXPECT_NEAR(e_.y, Y, 1e-5);      \
        EXPECT_NEAR(e_.z, Z, 1e-5);      \
    } while (0)

// Gives each test a fresh loader tied to the device, and a folder of its own process for texture
// files. Tests may replace the global modelPngLoad freely, because TearDown puts it back.
class ModelObjects : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the loader takes its device pointer from it on the
        // next line.
        DeviceSceneTest::SetUp();
        loader.device = device.get();
        folder = fs::temp_directory_path() / ("model_objects_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // The decoder is a global, so a fake left in place would be used by the tests that run
        // afterwards.
        modelPngLoad = savedLoader;
        fs::remove_all(folder);
        DeviceSceneTest::TearDown();
    }
    // Only the file's existence matters. The content is not a real image, so a test that expects
    // the texture to load must install fakePng first.
    void touch(const char* name)
    {
        std::FILE* f = std::fopen((folder / name).c_str(), "wb");
        std::fputs("png", f);
        std::fclose(f);
    }
    const DeviceTexture* texture(int32_t number) { return devTextureGet(*device->currentStore, number); }
    // The closing slash belongs to the folder text. With an empty folder the bare file name is
    // expected, so no separator may be added in front of it.
    std::string folderText() { return folder.string() + "/"; }

    ModelLoader loader;
    fs::path folder;
    // Set when the fixture is constructed, which is before a test body can replace the global.
    ModelPngLoadFn savedLoader = modelPngLoad;
};

// A decoder for the tests: 4 wide, 2 high, red; with alpha when the file name holds "alpha".
uint8_t* fakePng(const char* path, int32_t* width, int32_t* height, uint8_t* hasAlpha)
{
    *width = 4;
    *height = 2;
    *hasAlpha = std::strstr(path, "alpha") ? 1 : 0;
    auto* p = static_cast<uint8_t*>(std::malloc(4 * 2 * 4));
    for (int i = 0; i < 8; ++i) {
        p[4 * i] = 255;
        p[4 * i + 1] = p[4 * i + 2] = 0;
        p[4 * i + 3] = 200;
    }
    return p;
}

TEST_F(ModelObjects, TexturePathsAndPlaceholders)
{
    modelPngLoad = fakePng;
    touch("wood.png");
    touch("alpha.png");
    struct Case {
        const char* fileName;
        bool loaded;
        uint8_t alpha;
    };
    // Both kinds of slash end the folder part. The name ".." has no folder part to drop and refers
    // to a directory that does exist, yet it must not count as a loaded texture.
    const Case cases[] = {
        {"C:\\maps\\wood.png", true, 0},  // the folder part of the name is dropped
        {"maps/alpha.png", true, 1},
        {"missing.png", false, 0},
        {"dir/", false, 0},               // an empty base name opens nothing
        {"..", false, 0},
    };
    for (const Case& c : cases) {
        ModelTexture t;
        t.fileName = c.fileName;
        modelTextureAppend(loader, t);
    }
    // Afterwards the loader remembers the group as its ownerName, while the device's current owner
    // is back to null, so textures created later are not counted as the group's.
    model3dLoadTexturesAsGroup(loader, 0, folderText().c_str());
    EXPECT_STREQ(loader.ownerName, "ZUVED3E_GROUP_0");
    EXPECT_EQ(devTextureOwner(*device), nullptr);
    const DeviceTexture* white = texture(loader.placeholderTexture);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->width, 32);
    EXPECT_EQ(white->pixels[0], 255);
    EXPECT_EQ(white->pixels[3], 255);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].fileName);
        const DeviceTexture* t = texture(loader.textures[i].textureNumber);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(loader.textures[i].hasAlpha, cases[i].alpha);
        if (cases[i].loaded) {
            EXPECT_EQ(t->width, 4);
            EXPECT_EQ(t->pixels[0], 255);                 // a decoded row
            // The 4 x 2 image is padded to 4 x 4. A row is 16 bytes, so offset 4 * 4 * 3 + 3 = 51
            // is the alpha of the first pixel in row 3, below the two decoded rows.
            EXPECT_EQ(t->pixels[4 * 4 * 3 + 3], 0);       // a padded row: transparent
        } else {
            EXPECT_EQ(t->width, 32);
            EXPECT_EQ(t->pixels[0] | t->pixels[3], 0);    // transparent black
        }
    }
}

TEST_F(ModelObjects, EmptyFolderUsesTheBaseNameAlone)
{
    // Static because a lambda can only become a plain function pointer when it captures nothing.
    static std::string seen;
    modelPngLoad = [](const char* path, int32_t*, int32_t*, uint8_t*) -> uint8_t* {
        seen = path;
        return nullptr;
    };
    const fs::path here = fs::current_path();
    // A bare file name is looked up in the current directory, so the test moves to where the file
    // is. It has to move back before TearDown deletes that folder.
    fs::current_path(folder);
    touch("wood.png");
    ModelTexture t;
    t.fileName = "C:\\maps\\wood.png";
    modelTextureAppend(loader, t);
    model3dLoadTextures(loader, "owner", "");
    fs::current_path(here);
    EXPECT_EQ(seen, "wood.png");
}

TEST_F(ModelObjects, FacesTakeTheirMaterialsTextures)
{
    for (int i = 0; i < 3; ++i)
        modelTextureAppend(loader, ModelTexture{});
    loader.textures[2].hasAlpha = 1;
    loader.materials.resize(3);
    // The three materials cover no texture, a valid index, and an index past the end. Texture 2 is
    // the one with alpha, and index 9 is clamped to it.
    loader.materials[0].texture = -1;
    loader.materials[1].texture = 2;
    loader.materials[2].texture = 9;  // past the end: the last texture
    loader.materials[2].texture2 = 0;
    ModelNode& node = addNode(loader, 1, -1, "Box");
    node.mesh = triangles({0, 1, 2});
    model3dSetOption(loader, 0, 0);
    model3dSetOption(loader, 2, 0);
    model3dLoadTexturesAsGroup(loader, 0, "");
    const MeshObject* m = node.mesh;
    EXPECT_EQ(loader.placeholderTexture, 0);
    EXPECT_EQ(m->faces[0].texture, 0);
    EXPECT_EQ(m->faces[0].faceByte, 0);
    EXPECT_EQ(m->vertices[0].mark, -1);
    EXPECT_FLOAT_EQ(m->vertices[0].uv.y, 0.1f);  // unmarked: not transformed
    EXPECT_EQ(m->faces[1].texture, 1);           // option 0 off: the face keeps its material number
    EXPECT_EQ(m->faces[1].faceByte, 1);
    // The mark is the index into loader.textures as the material gives it, not a device number.
    // Vertex 3 is the first corner of face 1.
    EXPECT_EQ(m->vertices[3].mark, 2);
    EXPECT_FLOAT_EQ(m->vertices[3].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(m->vertices[3].uv.y, 0.9f);  // identity matrix: v flipped
    EXPECT_EQ(m->vertices[6].mark, 9);           // the material's own index, clamped when looked up
    EXPECT_EQ(node.textured, 1);
    // Material 2 does name a second texture, but with option 0 off the face keeps the -1 it was
    // built with.
    EXPECT_EQ(m->faces[2].texture2, -1);
}

TEST_F(ModelObjects, TextureMatrixAndDeviceNumbers)
{
    ModelTexture scaled;
    scaled.matrix.m[0] = 2.0f;
    scaled.matrix.m[5] = 0.5f;
    scaled.matrix.m[4] = 1.0f;
    modelTextureAppend(loader, scaled);
    loader.materials.resize(2);
    loader.materials[0].texture = 0;
    loader.materials[0].texture2 = 0;
    loader.materials[1].texture = -1;
    ModelNode& node = addNode(loader, 1, -1);
    node.mesh = triangles({0, 1});
    // Option 0 is left at its default here, so the faces receive device texture numbers instead of
    // keeping their material numbers.
    model3dSetOption(loader, 2, 0);
    model3dLoadTextures(loader, "model", "/nonexistent/");
    const MeshObject* m = node.mesh;
    EXPECT_EQ(m->faces[0].texture, loader.textures[0].textureNumber);
    EXPECT_EQ(m->faces[0].texture2, loader.textures[0].textureNumber);
    EXPECT_EQ(m->faces[1].texture, loader.placeholderTexture);
    // A texture whose file cannot be opened still gets a device texture of its own. The shared
    // placeholder is for materials that name no texture.
    EXPECT_NE(loader.textures[0].textureNumber, loader.placeholderTexture);
    // The matrix is applied to uv (0.25, 0.1) before v is flipped: u = 2 * 0.25 + 1 * 0.1 = 0.6
    // and v = 1 - 0.5 * 0.1 = 0.95.
    EXPECT_FLOAT_EQ(m->vertices[0].uv.x, 2.0f * 0.25f + 0.1f);
    EXPECT_FLOAT_EQ(m->vertices[0].uv.y, 1.0f - 0.5f * 0.1f);
}

TEST_F(ModelObjects, ColourOnlyMaterialsGetAWhiteTextureWithTheirColours)
{
    loader.materials.resize(1);
    loader.materials[0].colourA = {0.5f, 0.25f, 1.0f};
    ModelNode& node = addNode(loader, 1, -1);
    node.mesh = triangles({0});
    model3dSetOption(loader, 0, 0);
    model3dLoadTextures(loader, "colours", "");
    // The load has written the number of the new device texture back into the material, and
    // texture() looks it up by that number.
    const int32_t number = loader.materials[0].texture;
    ASSERT_GE(number, 0);
    const DeviceTexture* t = texture(number);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixels[0], 255);
    ASSERT_NE(t->material, nullptr);
    EXPECT_FLOAT_EQ(t->material->colour1[1], 0.25f);
    // The material's colour has three parts, so the fourth is filled in as 1.
    EXPECT_FLOAT_EQ(t->material->colour1[3], 1.0f);
    EXPECT_EQ(node.mesh->faces[0].texture, number);
    EXPECT_EQ(node.mesh->vertices[0].mark, -1);
}

TEST_F(ModelObjects, FreeTexturesReleasesOnlyTheGroupsOwn)
{
    modelTextureAppend(loader, ModelTexture{});
    const uint8_t pixels[4 * 4 * 4] = {};
    devSetTextureOwner(*device, "someone else");
    const int32_t foreign = devTextureCreate(*device, 4, pixels, 4, 0);
    devSetTextureOwner(*device, nullptr);
    model3dLoadTexturesAsGroup(loader, 0, "");
    model3dLoadTexturesAsGroup(loader, 1, "");  // group 1's textures
    const int32_t group1 = loader.textures[0].textureNumber;
    // Loading group 0 again makes it the loader's current group, the one that model3dFreeTextures
    // is expected to release. Group 1 came from the same loader and must survive all the same.
    model3dLoadTexturesAsGroup(loader, 0, "");
    const int32_t group0 = loader.textures[0].textureNumber;
    model3dFreeTextures(loader);
    EXPECT_EQ(texture(group0), nullptr);
    EXPECT_NE(texture(group1), nullptr);
    EXPECT_NE(texture(foreign), nullptr);
    EXPECT_EQ(devTextureOwner(*device), nullptr);
}

TEST_F(ModelObjects, HierarchyPlacement)
{
    ModelNode& root = addNode(loader, 1, -1);
    root.position = {1, 2, 3};
    ModelNode& child = addNode(loader, 2, 1);
    child.position = {0, 1, 0};
    ModelNode& pivot = addNode(loader, 3, 1);
    pivot.flags = 2;
    pivot.position = {5, 5, 5};
    root.mesh = triangles({0});
    child.mesh = triangles({0});
    model3dBuildObjects(loader, -1, 0.0f);
    EXPECT_VEC(translation(root.layers[2]), 1, -2, -3);
    // Layer 8 adds up the chain of parents: (1, 2, 3) + (0, 1, 0) = (1, 3, 3). Layer 2 holds the
    // same place with y and z negated, (1, -3, -3).
    EXPECT_VEC(translation(child.layers[8]), 1, 3, 3);
    EXPECT_VEC(translation(child.layers[2]), 1, -3, -3);
    EXPECT_EQ(child.level, 2);
    EXPECT_EQ(pivot.level, 2);
    EXPECT_VEC(translation(pivot.layers[8]), 0, 0, 0);  // the pivot form leaves layer 8 alone
}

TEST_F(ModelObjects, ChainOf66NodesAndAMissingParent)
{
    for (int32_t id = 1; id <= 66; ++id)
        addNode(loader, id, id == 1 ? -1 : id - 1);
    addNode(loader, 100, 77);  // names no node: an empty node 77 is added, never placed
    model3dBuildObjects(loader, -1, 0.0f);
    // Levels count from 1 at the root, so in this chain a node's level equals its id. Placement
    // stops at a depth of 64, and the nodes beyond it stay at level 0.
    for (int32_t id = 1; id <= 64; ++id)
        EXPECT_EQ(modelNodeFind(loader, id)->level, id);
    EXPECT_EQ(modelNodeFind(loader, 65)->level, 0);
    EXPECT_EQ(modelNodeFind(loader, 66)->level, 0);
    ASSERT_NE(modelNodeFind(loader, 77), nullptr);
    EXPECT_EQ(modelNodeFind(loader, 77)->level, 0);
    EXPECT_EQ(modelNodeFind(loader, 100)->level, 0);
}

TEST_F(ModelObjects, SkinnedVerticesAreWeighted)
{
    ModelNode& boneA = addNode(loader, 1, -1);
    boneA.position = {10, 0, 0};
    ModelNode& boneB = addNode(loader, 2, -1);
    boneB.position = {0, 20, 0};
    ModelNode& skin = addNode(loader, 3, -1);
    skin.flags = 4;
    skin.mesh = triangles({0});
    // One record for each vertex of the mesh, found by the vertex's index.
    skin.skin.resize(3);
    // Bones are roots: layer 9 is identity, so the offsets come through as they are.
    ModelSkinRecord& s = skin.skin[0];
    s.count = 2;
    s.offsets[0] = {4, 0, 0};
    s.offsets[1] = {0, 8, 0};
    // The weights need not add up to 1, as they are divided by their sum. Here 1 and 3 become 0.25
    // and 0.75, so the vertex lands at 0.25 * (4, 0, 0) + 0.75 * (0, 8, 0) = (1, 6, 0).
    s.weights[0] = 1.0f;
    s.weights[1] = 3.0f;
    s.positionBones[0] = s.normalBones[0] = 1;
    s.positionBones[1] = s.normalBones[1] = 2;
    skin.mesh->vertices[0].normal = {0, 0, 1};
    skin.mesh->vertices[1].position = {7, 7, 7};  // no influences: stays where it is
    model3dBuildObjects(loader, -1, 0.0f);
    EXPECT_VEC(skin.mesh->vertices[0].worldPosition, 1, 6, 0);
    EXPECT_VEC(skin.mesh->vertices[0].worldNormal, 0, 0, 1);
    EXPECT_VEC(skin.mesh->vertices[1].worldPosition, 7, 7, 7);
    EXPECT_FLOAT_EQ(skin.layers[2].m[5], -1.0f);
    EXPECT_FLOAT_EQ(skin.layers[3].m[10], -1.0f);
    EXPECT_VEC(translation(skin.layers[2]), 0, 0, 0);
}

TEST_F(ModelObjects, FindNodeAndClear)
{
    // The near misses come first: a name that differs in case and one that merely begins with
    // "Box". The search must compare whole names exactly and, with two equal ones, return the one
    // added first.
    addNode(loader, 1, -1, "box");
    addNode(loader, 2, -1, "Box01");
    ModelNode& first = addNode(loader, 3, -1, "Box");
    addNode(loader, 4, -1, "Box");
    addNode(loader, 5, -1);
    EXPECT_EQ(model3dFindNode(loader, "Box"), &first);
    EXPECT_EQ(model3dFindNode(loader, ""), nullptr);  // unnamed nodes never match
    first.mesh = triangles({0});
    loader.materials.resize(2);
    modelTextureAppend(loader, ModelTexture{});
    std::snprintf(loader.ownerName, sizeof loader.ownerName, "kept");
    // Option 0 is on by default, so reading 0 after the clear shows that it was kept and not
    // reset.
    loader.options[0] = 0;
    model3dClear(loader);
    EXPECT_TRUE(loader.nodes.empty());
    EXPECT_TRUE(loader.materials.empty());
    EXPECT_TRUE(loader.textures.empty());
    EXPECT_STREQ(loader.ownerName, "kept");
    EXPECT_EQ(loader.options[0], 0);
}

}  // namespace
