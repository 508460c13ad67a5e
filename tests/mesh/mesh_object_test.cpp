/*
 * Checks the life of a mesh object from construction through allocation, cloning, extraction and
 * inversion to release. Small fixture meshes are changed in a few fields, passed to one operation
 * and then compared field by field. Two rules recur: corner pointers must address the vertex array
 * of the mesh that holds them, and an object emptied by meshFree can still be read or filled
 * again. Objects built on the stack release their arrays and their physics body in two separate
 * calls. The hook test changes the global meshHooks table and has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/lists/pair_list.h"
#include "mesh/collision/deform_lattice.h"
#include "mesh/mesh_hooks.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "mesh_fixtures.h"

namespace {

// Compares exactly, without a tolerance. In a flat array of 16 floats the diagonal sits at 0, 5,
// 10 and 15, which are the multiples of 5.
bool isIdentity(const Mat4& m)
{
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != ((i % 5 == 0) ? 1.0f : 0.0f))
            return false;
    return true;
}

// Copies n bytes with any NUL among them, where strdup would stop at the first. The block is one
// zeroed byte longer than the input, so the text ends in a NUL even if the bytes hold none. It
// comes from calloc and must be released with free.
char* heapText(const char* bytes, size_t n)
{
    char* text = static_cast<char*>(std::calloc(n + 1, 1));
    std::memcpy(text, bytes, n);
    return text;
}

TEST(MeshObject, ConstructorDefaults)
{
    MeshPtr m(new MeshObject);
    EXPECT_EQ(m->vertexCount, 0);
    EXPECT_EQ(m->vertices, nullptr);
    EXPECT_EQ(m->boundingRadius, -1.0f);
    EXPECT_EQ(m->lightA0, -1.0f);
    EXPECT_EQ(m->lightA2, 1);
    EXPECT_EQ(m->lightB0, -1.0f);
    EXPECT_EQ(m->intTableA[15], -1);
    EXPECT_EQ(m->intTableB[0], -1);
    EXPECT_EQ(m->renderFlags1, 2);
    EXPECT_EQ(m->changed, 1);
    EXPECT_EQ(m->visibilityWord, -1);
    EXPECT_EQ(m->sceneMarker, -666.0f);
    EXPECT_EQ(m->full, 1);
    EXPECT_EQ(m->impostorSourceIndex, -1);
    EXPECT_EQ(m->shaderContextLights[8], -1);
    EXPECT_EQ(m->renderFloat1, 1.0f);
    EXPECT_EQ(m->lodFactor, 1.0f);
    EXPECT_EQ(m->noLodDraw, -1.0f);
    EXPECT_EQ(m->normalSearchWindow, -1);
    EXPECT_EQ(m->sphereRadius, -1.0f);
    EXPECT_EQ(m->swapIndex, -1);
    EXPECT_EQ(m->asleep, 0);
    for (char c : m->name)
        EXPECT_EQ(c, 0);
    EXPECT_TRUE(isIdentity(m->matrixA) && isIdentity(m->matrixB) && isIdentity(m->matrixC) && isIdentity(m->matrixD));

    const PhysicsBody& b = m->physics;
    EXPECT_EQ(b.friction, 0.3f);
    EXPECT_EQ(b.addedIndex, -1);
    EXPECT_TRUE(isIdentity(b.inertiaBody) && isIdentity(b.worldMatrix) && isIdentity(b.displayRotation));
    // Gathering the six bytes lets one comparison cover them. Only convex and sphereApprox start
    // at 1.
    const uint8_t flags[6] = {b.touchedStatic, b.pairVisited, b.convex, b.pushAccumulate, b.thermal, b.sphereApprox};
    const uint8_t expected[6] = {0, 0, 1, 0, 0, 1};
    EXPECT_EQ(std::memcmp(flags, expected, 6), 0);
    EXPECT_EQ(b.obbTree, nullptr);
    EXPECT_EQ(b.indexBuffer.buffer, nullptr);
}

TEST(MeshObject, AllocArraysStartZeroed)
{
    MeshObject m;
    // A non-zero value set beforehand makes the later check for 0 prove that allocation resets
    // this field.
    m.renderFlags0 = 2;
    meshAllocArrays(&m, 3, 0);
    EXPECT_EQ(m.faces, nullptr);
    EXPECT_EQ(m.renderFlags0, 0);
    EXPECT_EQ(m.vertices[2].group, 0);
    EXPECT_EQ(m.vertices[2].mark, 0);
    meshFree(&m);
    // The two counts behave differently at zero: no faces leaves the face pointer null, while no
    // vertices still gives a non-null vertex pointer.
    meshAllocArrays(&m, 0, 2);
    EXPECT_NE(m.vertices, nullptr);
    EXPECT_EQ(m.faces[1].ref, 0);
    EXPECT_EQ(m.faces[1].mark2, 0);
    meshFree(&m);
    meshPhysicsBodyRelease(&m);
}

TEST(MeshObject, CornerBlockViewsShareBytes)
{
    MeshFace f{};
    faceSetCornerUv(f, 0, {1, 2});
    faceSetCornerUv(f, 1, {3, 4});
    faceSetCornerUv(f, 2, {5, 6});
    // The centre is the second half of corner 1 and all of corner 2.
    const Vec3 c = faceCentre(f);
    EXPECT_EQ(c.x, 4.0f);
    EXPECT_EQ(c.y, 5.0f);
    EXPECT_EQ(c.z, 6.0f);
    // The owner of edge 2 is stored as a 32-bit integer at byte 2 * 4 = 8, where the first float
    // of corner 1 (the 3) was. Byte 12 onwards is untouched, so that corner's y still reads 4.
    // UVs, centre and edge owners therefore cannot be held independently.
    faceSetEdgeOwner(f, 2, 1);
    EXPECT_EQ(faceCornerUv(f, 1).y, 4.0f); // only corner 1's first float was overwritten
    int32_t one = 1;
    EXPECT_EQ(std::memcmp(&f.corner[8], &one, 4), 0);
}

TEST(MeshObject, CloneCopiesGeometryAndSettingsOnly)
{
    // The fields set below differ from their constructor defaults, so a value that was copied can
    // be told from one left at its default. For example intTableA[3] arrives as 7, while
    // intTableB[3] stays -1.
    MeshPtr src = makeTetrahedron();
    std::strcpy(src->name, "rock");
    src->position = {1, 2, 3};
    src->intTableA[3] = 7;
    src->intTableB[3] = 9;
    src->renderFlags3 = 5;
    src->renderFlags4 = 6;
    src->packWordB = 11;
    src->impostorSourceIndex = 4;
    src->boundsMax = {9, 9, 9};
    src->matrixA.m[12] = 5;
    src->full = 0;
    src->faces[1].origin1 = 42;
    MeshPtr copy(meshClone(src.get()));
    EXPECT_STREQ(copy->name, "rock");
    EXPECT_EQ(copy->position.z, 3.0f);
    EXPECT_EQ(copy->intTableA[3], 7);
    EXPECT_EQ(copy->intTableB[3], -1);
    EXPECT_EQ(copy->renderFlags3, 5);
    EXPECT_EQ(copy->renderFlags4, 0);
    EXPECT_EQ(copy->packWordB, 11);
    EXPECT_EQ(copy->impostorSourceIndex, 4);
    EXPECT_EQ(copy->boundsMax.x, 0.0f);
    EXPECT_EQ(copy->matrixA.m[12], 0.0f);
    EXPECT_EQ(copy->full, 1);
    EXPECT_EQ(copy->faces[1].origin1, 42);
    for (int32_t i = 0; i < copy->faceCount; ++i) {
        // Each corner pointer has to be rebuilt from its index. A pointer taken over unchanged
        // would lead into the source's vertices and dangle once the source is freed.
        EXPECT_EQ(copy->faces[i].p1, copy->vertices + copy->faces[i].v1);
        EXPECT_EQ(copy->faces[i].normal.x, src->faces[i].normal.x);
    }

    // A mesh without faces must clone to a null face pointer and still carry its vertices.
    MeshPtr bare = makeMesh({{0, 0, 0}, {1, 0, 0}}, {});
    MeshPtr bareCopy(meshClone(bare.get()));
    EXPECT_EQ(bareCopy->faces, nullptr);
    EXPECT_EQ(bareCopy->vertexCount, 2);
    EXPECT_EQ(bareCopy->vertices[1].position.x, 1.0f);
}

TEST(MeshObject, NameRule)
{
    MeshObject a, b;
    // All 128 bytes are filled, so the name has no terminator and the copy falls back to "OBJ".
    // With a NUL in the last byte it becomes the longest valid name, 127 characters, and is
    // copied.
    std::memset(a.name, 'x', 128);
    meshCopyName(&b, &a);
    EXPECT_STREQ(b.name, "OBJ");
    a.name[127] = '\0';
    meshCopyName(&b, &a);
    EXPECT_EQ(std::strlen(b.name), 127u);
}

TEST(MeshObject, TextLengthRuleWithMorphKeys)
{
    MeshPtr m = makeTetrahedron();
    // Without morph keys the text ends at its first NUL, so "ab" gives 2 and the rest is not
    // counted.
    m->text = heapText("ab\0c\0zz", 7);
    EXPECT_EQ(meshTextSize(m.get()), 2);
    // With two keys the size spans two strings and the NUL between them: 2 + 1 + 1 = 4. The final
    // terminator is not counted, and "zz" stays outside. Each key needs one entry per vertex, here
    // four.
    m->morphKeyCount = 2;
    for (int k = 0; k < 2; ++k)
        m->morphKeys[k] = new MorphKeyEntry[4]();
    EXPECT_EQ(meshTextSize(m.get()), 4);
    MeshPtr copy(meshClone(m.get()));
    EXPECT_EQ(std::memcmp(copy->text, "ab\0c\0", 5), 0);
    EXPECT_EQ(copy->morphKeyCount, 2);
}

TEST(MeshObject, ExtractByTag)
{
    // Two triangles share the edge 0-2, and vertex 4 belongs to neither.
    MeshPtr src = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}}, {0, 1, 2, 0, 2, 3});
    src->faces[0].tag = 3;
    src->faces[1].tag = 3;
    src->faces[1].texture = 2;
    // A tag that no face carries gives null, whereas extraction by texture below answers with an
    // empty mesh. Callers must handle the two results differently.
    EXPECT_EQ(meshExtractByTag(src.get(), 7), nullptr);
    MeshPtr part(meshExtractByTag(src.get(), 3));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->vertexCount, 4); // the unused vertex 4 is left out
    EXPECT_EQ(part->faceCount, 2);
    EXPECT_EQ(part->faces[1].texture, 2);
    EXPECT_EQ(part->faces[1].p2, part->vertices + 3);
    EXPECT_EQ(src->vertices[4].mark, 0);

    // Only face 0 now matches, so the result shrinks to its three corners, numbered 0 to 2.
    src->faces[0].tag = 8;
    MeshPtr one(meshExtractByTag(src.get(), 8));
    EXPECT_EQ(one->vertexCount, 3);
    EXPECT_EQ(one->faces[0].v2, 2);

    // Selector -1 keeps the faces whose texture is not 0.
    MeshPtr textured(meshExtractByTexture(src.get(), -1));
    EXPECT_EQ(textured->faceCount, 1);
    EXPECT_EQ(textured->faces[0].texture, 2);
    MeshPtr none(meshExtractByTexture(src.get(), 9));
    EXPECT_EQ(none->faceCount, 0);
    EXPECT_EQ(none->faces, nullptr);
}

TEST(MeshObject, ResetAndClearFaceMarks)
{
    MeshPtr m = makeQuad();
    // A ref of 2 survives meshResetFaceMarks while a 3 is cleared to 0. meshClearFaceAttributes
    // further down clears the 2 as well.
    m->faces[0].ref = 2;
    m->faces[1].ref = 3;
    m->faces[0].tag = m->faces[1].tag = 5;
    meshResetFaceMarks(m.get());
    EXPECT_EQ(m->faces[0].ref, 2);
    EXPECT_EQ(m->faces[1].ref, 0);
    EXPECT_EQ(m->faces[0].tag, 0);
    m->faces[0].texture = 3;
    meshClearFaceAttributes(m.get());
    EXPECT_EQ(m->faces[0].ref, 0);
    EXPECT_EQ(m->faces[0].texture, 0);
}

TEST(MeshObject, InvertedCloneAndInvertOrientation)
{
    MeshPtr m = makeQuad();
    // Corner k carries the UV (k, k), so a UV that moved shows which corner it came from.
    for (int k = 0; k < 3; ++k)
        faceSetCornerUv(m->faces[0], k, {float(k), float(k)});
    m->vertices[0].normal = {0, 0, 1}; // x and y are +0
    MeshPtr inv(meshCloneInverted(m.get()));
    EXPECT_EQ(inv->faces[0].v1, 2);
    EXPECT_EQ(inv->faces[0].v2, 1);
    EXPECT_EQ(faceCornerUv(inv->faces[0], 1).x, 2.0f);
    EXPECT_EQ(faceCornerUv(inv->faces[0], 2).x, 1.0f);
    // Negating +0 gives -0, which compares equal to 0, so only the sign bit can show that the
    // component was negated.
    EXPECT_TRUE(std::signbit(inv->vertices[0].normal.x));
    EXPECT_EQ(inv->vertices[0].normal.z, -1.0f);
    EXPECT_EQ(inv->faces[0].p1, inv->vertices + 2);

    // Inverting in place swaps v1 and v2 but leaves the UVs at their corners: corner 1 still reads
    // 1, where the inverted clone reads 2.
    meshInvertOrientation(m.get());
    EXPECT_EQ(m->faces[0].v1, 2);
    EXPECT_EQ(faceCornerUv(m->faces[0], 1).x, 1.0f);
    EXPECT_EQ(m->vertices[0].normal.z, -1.0f);
}

TEST(MeshObject, CloneIntoTakesOverTheCopy)
{
    MeshPtr src = makeCube24();
    MeshObject local;
    meshCloneInto(src.get(), &local);
    EXPECT_EQ(local.faceCount, 12);
    // The pointers must address the array now held by the local object, not that of a temporary
    // copy.
    EXPECT_EQ(local.faces[5].p0, local.vertices + local.faces[5].v0);
    meshFree(&local);
    meshCloneInvertedInto(src.get(), &local);
    EXPECT_EQ(local.faces[0].v1, src->faces[0].v2);
    meshFree(&local);
    meshPhysicsBodyRelease(&local);
}

// The hook lambdas capture nothing, so their counts live at namespace scope and are reset before
// use.
int buffersDeleted = 0;
int treesFreed = 0;

TEST(MeshObject, FreeReleasesThroughHooks)
{
    // The hook table is shared by the whole process. It is saved here and restored on the last
    // line, so later tests do not call the counting hooks.
    MeshHooks saved = meshHooks;
    meshHooks.devBufferDelete = [](EffectBuffer*) { ++buffersDeleted; };
    meshHooks.physicsFreeObbTree = [](PhysicsBody*, ObbTreeNode*) { ++treesFreed; };
    buffersDeleted = treesFreed = 0;
    // These addresses serve as non-null handles. The hooks installed above count the call and do
    // not dereference them.
    int dummy[2];

    // Ownership is taken out of the smart pointer because the object is inspected after meshFree,
    // which empties it without deleting it, and is then deleted by hand.
    MeshObject* m = makeCube24().release();
    m->gpuBufferA = reinterpret_cast<EffectBuffer*>(&dummy[0]);
    m->gpuBufferB = reinterpret_cast<EffectBuffer*>(&dummy[1]);
    m->lodMesh = makeQuad().release();
    m->lightCacheMesh = makeQuad().release();
    m->edgePairs = new PairList;
    pairListAlloc(*m->edgePairs, 4);
    m->extraVertexDataA = new Vec3[24]();
    m->physics.obbTree = reinterpret_cast<ObbTreeNode*>(&dummy[0]);
    m->physics.deformLattice = new DeformLattice();
    m->physics.indexBuffer.buffer = static_cast<int32_t*>(std::malloc(16));
    m->physics.indexBuffer.count = 4;
    meshFree(m);
    EXPECT_EQ(buffersDeleted, 2);
    EXPECT_EQ(m->gpuBufferA, nullptr);
    EXPECT_EQ(m->lodMesh, nullptr);
    EXPECT_EQ(m->vertexCount, 0);
    physicsBodyRelease(&m->physics);
    EXPECT_EQ(treesFreed, 1);
    EXPECT_EQ(m->physics.obbTree, nullptr);
    EXPECT_EQ(m->physics.indexBuffer.count, 0);
    delete m;

    // Asleep in memory: only the pack and the device buffers go.
    MeshPtr packed = makeQuad();
    ASSERT_GT(meshPack(packed.get()), 0);
    // The handle is set after packing, so the count rising from 2 to 3 comes from meshFree on a
    // sleeping mesh.
    packed->gpuBufferA = reinterpret_cast<EffectBuffer*>(&dummy[0]);
    packed->extraVertexDataB = nullptr;
    meshFree(packed.get());
    EXPECT_EQ(packed->memoryPack, nullptr);
    EXPECT_EQ(buffersDeleted, 3);
    meshHooks = saved;
}

TEST(MeshObject, ModelKeyTablesRelease)
{
    ModelKeyTables tables;
    // Two lists in different rows are filled, so the release has to walk the table instead of
    // clearing one row. A released list is back to no nodes and cursor index -1.
    listAppend<int64_t>(tables.lists[8][31], 5);
    listAppend<int64_t>(tables.lists[0][0], 6);
    modelKeyTablesRelease(tables);
    EXPECT_EQ(tables.lists[8][31].count, 0);
    EXPECT_EQ(tables.lists[0][0].first, nullptr);
    EXPECT_EQ(tables.lists[0][0].cursorIndex, -1);
    IntArray a{new int32_t[3], 3};
    intArrayRelease(a);
    EXPECT_EQ(a.count, 0);
}

} // namespace
