/*
 * Builds pack records in memory with known, repeatable contents. A mesh builder and a byte
 * generator supply the parts, and one function assembles them into a complete record. Several
 * blocks point at world or added objects by index, so the order of the objects and their vertex
 * counts must stay in step with the point data, bone trees, weights and morph keys that follow.
 * The flag given to the record builder changes just the textures and bumps; the rest is the same
 * either way.
 */
#pragma once

// Pack records for the writer and loader tests: meshes with a recognisable shape and a record that
// holds every block the writer writes, in the forms a parsed pack holds them.

#include <cmath>
#include <cstring>
#include <vector>

#include "bone_fixtures.h"
#include "mesh/mesh_object.h"
#include "scene/pack/scene_pack_writer.h"

// The arrays are allocated for nv vertices and nf faces before they are filled, and the returned
// pointer owns the mesh. Face corners wrap modulo nv, so three different corners need at least
// three vertices: with nv 4, face 1 gets 1, 2 and 3. With nf 0 the mesh has vertices alone.
inline PackMesh makeMesh(const char* name, int32_t nv, int32_t nf) {
    PackMesh m(meshObjectInit(new MeshObject));
    std::memset(m->name, 0, sizeof(m->name));
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    meshAllocArrays(m.get(), nv, nf);
    for (int32_t i = 0; i < nv; ++i) {
        // With nv 5 the x values are 0, 2.5, 5, 7.5 and 10; a single vertex divides by 1 instead
        // of 0 and gets x 0.
        MeshVertex& v = m->vertices[i];
        // x spans 0..10, y is flat (extent 0), z varies irregularly.
        v.position = Vec3{10.0f * float(i) / float(nv > 1 ? nv - 1 : 1), 2.5f, std::sin(float(i)) * 3.0f};
        v.uv = Vec2{0.25f * float(i), 1.0f - 0.125f * float(i)};
    }
    for (int32_t f = 0; f < nf; ++f) {
        MeshFace& face = m->faces[f];
        faceSetVertexIndices(face, f % nv, (f + 1) % nv, (f + 2) % nv);
        face.texture = int16_t(3 + f);
        face.faceByte = 1;
        face.faceByte2 = uint8_t(f & 0xf);
        face.tag = f & 7;
        face.mark = 0;
    }
    meshRelinkFaceVertices(m.get());
    m->position = Vec3{1, 2, 3};
    m->rotation = Vec3{0, 90, 0};
    return m;
}

// The i * 7 term alone would repeat every 256 bytes; the extra step every 32 bytes breaks that, so
// byte 256 is seed + 8 and not seed. Sums wrap to 8 bits: with seed 1, byte 39 is 1 + 273 + 1 =
// 275, stored as 19.
inline std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(seed + i * 7 + (i >> 5));
    return out;
}

// A record with every block the writer writes, in the forms a parsed pack holds them.
inline ScenePackRecord fullRecord(bool encodedImages) {
    ScenePackRecord r = scenePackProgramRecord("int LOOP() { return 0; }");
    ScenePackProjectBlocks& p = r.project;
    p.sceneText = "scene text";
    p.image = pattern(40, 1);
    p.scriptTexts[2] = "third";
    p.scriptValues[5] = -9;
    r.worldObjectLocked.assign(8192, 0);
    r.worldObjectLocked[3] = 1;
    PackObjectLink link;
    link.owner = 4;
    link.kind = 1;
    for (int i = 0; i < 20; ++i) {
        link.targets.push_back(int16_t(i * 3));
        link.points.insert(link.points.end(), {float(i), float(-i), 0.5f});
    }
    r.links.push_back(link);
    r.hasAnimation = true;
    PackAnimation& a = r.animation;
    a.hasAnimation = 1;
    a.keyCount = 1;
    a.playSpeed = 12;
    a.cutFlags.assign(8192, 0);
    a.cutFlags[1] = 1;
    for (int i = 0; i < 10; ++i) a.settings[i] = float(i) * 0.5f;
    for (int i = 0; i < 20; ++i) a.cameraKeys.push_back(float(i));
    a.world.resize(1);
    a.world[0].keys.assign(14, 1.5f);
    a.added.resize(1);
    a.added[0].keys.assign(22, -2.0f);
    r.settings.plantsFlag = true;
    r.settings.sceneId = 77;
    PackPlant plant;
    plant.kind = 6;
    plant.parameter10 = -3;
    plant.buildValue = 99;
    plant.position[1] = 4;
    r.plants.push_back(plant);

    r.geometry.push_back(makeMesh("", 5, 3));  // precalculated objects carry no name
    for (int32_t i = 0; i < 5; ++i) {
        // The two floats go byte for byte into the first eight bytes of blendIndices, without
        // conversion, so a reader has to copy them out the same way.
        const float chart[2] = {0.1f * float(i), 0.2f};
        std::memcpy(r.geometry[0]->vertices[i].blendIndices, chart, sizeof(chart));
    }
    r.geometry[0]->faces[1].origin0 = 6;
    // 70000 does not fit in 16 bits; cut to that width it would come back as 4464, so the value
    // shows whether a wider number survives.
    r.geometry[0]->faces[1].origin1 = 70000;
    r.geometryCount = 1;
    r.lightmapEdge = 16;
    for (int32_t code : {4, 2}) {
        PackLightmap map;
        map.sizeCode = code;
        map.rgb = true;
        // sizeCode counts quarters of the 16 texel edge: code 4 gives a side of 16 and 768 bytes,
        // code 2 a side of 8 and 192 bytes, at three bytes a texel.
        const size_t side = size_t(code) * 16 / 4;
        map.texels = pattern(side * side * 3, uint8_t(code));
        r.lightmaps.push_back(map);
    }

    r.worldObjects.resize(2);
    r.worldObjects[0].mesh = makeMesh("wall", 6, 4);
    r.worldObjects[0].secondTexture = 5;
    r.worldObjects[0].smoothByTexture = 1;
    r.worldObjects[0].extraValue = 8;
    r.worldObjects[0].hasClippedBuffer = 1;
    r.worldObjects[0].kind = 2;
    r.worldObjects[0].hidden = 1;
    r.worldObjects[0].reflectionSteps[2] = 4;
    r.worldObjects[0].reflectionStepSizes[2] = 0.75f;
    r.worldObjects[0].mesh->planeCount = 1;
    r.worldObjects[0].mesh->planes[0] = Plane{0, 1, 0, -2};
    r.worldObjects[0].mesh->renderFlags0 = 2;
    r.worldObjects[1].mesh = makeMesh("cloud", 3, 0);  // a point cloud
    PackPointData points;
    points.worldIndex = 1;
    // The 21 values make seven for each of the cloud's three vertices, and quarters are exact in a
    // float.
    for (int i = 0; i < 21; ++i) points.values.push_back(float(i) / 4);
    r.pointData.push_back(points);
    r.hasPointData = true;
    r.pointCloudSize = 3;

    r.addedObjects.resize(2);
    PackAddedObject& plain = r.addedObjects[0];
    plain.mesh = makeMesh("crate", 4, 2);
    plain.objectStatus = 1;
    plain.secondTexture = 6;
    plain.kind = 3;
    plain.envMapped = true;
    plain.mesh->faces[0].texture2 = 9;
    plain.text = "glow=1";
    plain.hasPlacement[2] = true;
    for (int i = 0; i < 9; ++i) plain.placements[2][i] = float(i + 1);
    PackAddedObject& morph = r.addedObjects[1];
    morph.mesh = makeMesh("blob", 3, 1);
    morph.mesh->faces[0].faceByte = 0;
    for (int k = 0; k < 2; ++k) {
        std::vector<float> key;
        for (int32_t i = 0; i < 3; ++i) key.insert(key.end(), {float(i + k), float(k) * 2, -float(i)});
        morph.morphKeys.push_back(key);
    }
    // The mesh takes key 0 as its vertex positions in place of those from makeMesh, so mesh and
    // first key agree. Vertex 2 is at (2, 0, -2) here and at (3, 2, -2) in key 1.
    for (int32_t i = 0; i < 3; ++i) std::memcpy(&morph.mesh->vertices[i].position, morph.morphKeys[0].data() + i * 3, 12);
    r.addedFlags.assign(8192, 0);
    r.addedFlags[1] = 2;

    for (int i = 0; i < 2; ++i) {
        PackLight light;
        for (int k = 0; k < 8; ++k) light.slot[k] = float(i * 8 + k);
        light.sceneSwitch = i;
        light.falloff = 0.5f;
        light.values = 3;
        r.lights.push_back(light);
    }
    PackBoneTree tree;
    tree.worldIndex = 0;
    tree.boneSetting1 = 11;
    tree.boneSetting2 = 12;
    // The tree is released by the temporary before the record takes it, so a single owner is left
    // to delete it.
    tree.tree.reset(makeTree({-1, 0, 0}).release());
    r.boneTrees.push_back(std::move(tree));
    PackNodeList nodes;
    nodes.worldIndex = 0;
    nodes.nodes.resize(2);
    nodes.nodes[0].pivot[0] = 1;
    nodes.nodes[0].children = {1};
    r.nodeLists.push_back(nodes);
    PackMorphKeys keys;
    keys.worldIndex = 0;
    keys.keys.assign(2, std::vector<float>(18, 0.25f));
    r.worldMorphKeys.push_back(keys);
    PackExtraMesh extra;
    extra.addedIndex = 0;
    extra.mesh = makeMesh("", 3, 1);  // an extra mesh has neither name nor placement
    extra.mesh->position = extra.mesh->rotation = Vec3{0, 0, 0};
    extra.mesh->faces[0].texture2 = 4;
    r.extraMeshes.push_back(std::move(extra));
    PackBoneWeights weights;
    weights.worldIndex = 0;
    // Six rounds match the six vertices of world object 0, each with four indices and four weights
    // that add up to 1.
    for (int32_t v = 0; v < 6; ++v) {
        weights.indices.insert(weights.indices.end(), {int16_t(v), 1, 2, 0});
        weights.weights.insert(weights.weights.end(), {0.5f, 0.25f, 0.25f, 0});
    }
    r.boneWeights.push_back(weights);

    PackTexture texture;
    texture.slot = 7;
    texture.slotTag = 3;
    texture.alphaPercent = 80;
    texture.remapMode = 1;
    texture.remapParam = -4;
    if (encodedImages) {
        texture.form = PackImageForm::Png;
        texture.data = pattern(30, 9);
        r.textures.push_back(texture);
        // The same struct is used again, so slot 2 keeps the tag, alpha and remap values set for
        // slot 7.
        texture.slot = 2;
        texture.form = PackImageForm::J2k;
        texture.data = pattern(25, 5);
        r.textures.push_back(texture);
    } else {
        texture.form = PackImageForm::Raw;
        texture.width = 4;
        texture.height = 2;
        texture.data = pattern(32, 3);
        r.textures.push_back(texture);
    }
    PackBump bump;
    bump.slot = 7;
    bump.width = encodedImages ? 32 : 8;
    bump.height = encodedImages ? 4 : 8;
    if (encodedImages) {
        bump.form = PackImageForm::J2k;
        bump.data = pattern(50, 2);
    } else {
        bump.form = PackImageForm::Packed;
        bump.data = pattern(64, 2);
    }
    r.bumps.push_back(bump);
    r.embeddedFiles.push_back({"inc.h", {'#', 'x'}});
    r.embeddedFiles.push_back({"data.bin", pattern(3000, 8)});
    return r;
}

