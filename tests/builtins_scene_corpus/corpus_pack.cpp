// corpus_pack: writes a scene pack from a small description, for the scene built-in corpus.
//   world NAME X Y Z [RX RY RZ]      a world object at that placement
//   added NAME X Y Z [RX RY RZ]      an added object
//   v X Y Z                          a vertex of the last object
//   f A B C [TEXTURE]                a face of the last object (vertex numbers, texture number)
//   bone I PARENT PX PY PZ           bone I (PARENT -1: the root) of the last world object's tree
//   bonekey I K OX OY OZ SX SY SZ    bone I's offset and scale in key K
//   blend V I                        vertex V of the last world object moves with bone I
//   text LINE                        a line of the last added object's property text
//   record K X Y Z RX RY RZ SX SY SZ placement record K (1 .. 4) of the last added object
//   embed NAME PATH                  the file at PATH embedded in the pack as NAME
//   animation LASTKEY                a key-frame animation of keys 0 .. LASTKEY, every key zero (the
//                                    identity orientation) and no cut, with a row for every object
//   geometry                         the precalculated geometry written too (a pack loads as a
//                                    secondary scene only with it)
//   perpixel R G B                   the world objects lit per pixel (with their precalculated
//                                    copies, so geometry too) on a white texture 0, the second
//                                    ambient colour (R, G, B): unlit, they show texture x that colour
// Usage: corpus_pack DESCRIPTION OUT.yub [PROGRAM.txt]   (the program becomes the pack's main script)

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "scene/bones/bone_tree.h"
#include "scene/pack/scene_pack_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "tool_args.h"

namespace {

struct Face {
    int32_t v[3];
    int16_t texture;
};

struct Bone {
    int32_t index, parent;
    Vec3 pivot;
    std::vector<std::pair<int32_t, std::pair<Vec3, Vec3>>> keys;  // key, offset and scale
};

struct Described {
    std::string name;
    Vec3 position{}, rotation{};
    std::vector<Vec3> vertices;
    std::vector<Face> faces;
    std::vector<Bone> bones;
    std::vector<std::pair<int32_t, int32_t>> blends;  // vertex, bone
    std::string text;
    bool hasRecord[4] = {};
    float records[4][9] = {};
};

PackMesh meshOf(const Described& d) {
    PackMesh m(meshObjectInit(new MeshObject));
    std::memset(m->name, 0, sizeof m->name);
    std::strncpy(m->name, d.name.c_str(), sizeof m->name - 1);
    meshAllocArrays(m.get(), int32_t(d.vertices.size()), int32_t(d.faces.size()));
    for (size_t i = 0; i < d.vertices.size(); ++i) m->vertices[i].position = d.vertices[i];
    for (size_t i = 0; i < d.faces.size(); ++i) {
        MeshFace& f = m->faces[i];
        f.v0 = d.faces[i].v[0];
        f.v1 = d.faces[i].v[1];
        f.v2 = d.faces[i].v[2];
        f.texture = d.faces[i].texture;
    }
    meshRelinkFaceVertices(m.get());
    m->position = d.position;
    m->rotation = d.rotation;
    return m;
}

// The bones as a tree: bone i has index i, children in the order described.
BoneTree* treeOf(const Described& d) {
    const int32_t n = int32_t(d.bones.size());
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    tree->ownedBones = new BoneNode*[size_t(n)];
    tree->ownedBoneCount = n;
    for (int32_t i = 0; i < n; ++i) {
        tree->ownedBones[i] = new BoneNode;
        boneNodeInit(tree->ownedBones[i], nullptr, i);
        tree->ownedBones[i]->pivot = d.bones[size_t(i)].pivot;
        for (const auto& [key, values] : d.bones[size_t(i)].keys) {
            tree->ownedBones[i]->keyOffsets[key] = values.first;
            tree->ownedBones[i]->keyScales[key] = values.second;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        BoneNode* b = tree->ownedBones[i];
        const int32_t parent = d.bones[size_t(i)].parent;
        if (parent < 0 || parent >= n) {
            tree->root = b;
            continue;
        }
        BoneNode* p = tree->ownedBones[parent];
        b->parent = p;
        p->children[p->childCount++] = b;
    }
    tree->matrixCount = n;
    tree->matrices = new Mat4[size_t(n)];
    tree->savedMatrices = new Mat4[size_t(n)];
    for (int32_t i = 0; i < n; ++i) {
        mat4InitIdentity(tree->matrices[i]);
        mat4InitIdentity(tree->savedMatrices[i]);
    }
    tree->enabled = 1;
    return tree;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("corpus_pack",
                  "usage: corpus_pack DESCRIPTION OUT.yub [PROGRAM.txt]\n"
                  "Writes the pack a description of world and added objects, keys and embedded files gives.\n",
                  {});
    if (!args.read(argc, argv, 2, 3)) return args.status();
    if (!toolReadableFile(args, args.file(0))) return TOOL_REFUSED;
    std::ifstream in(args.file(0));
    if (!in) return args.refuse(std::string("\"") + args.file(0) + "\" cannot be read");
    std::vector<Described> world, added;
    std::vector<PackEmbeddedFile> embedded;
    ScenePackSaveOptions options;
    int32_t lastKey = -1;  // no animation
    bool perPixel = false;
    float ambient2[4] = {0, 0, 0, 1};
    Described* last = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "world" || word == "added") {
            auto& list = word == "world" ? world : added;
            list.emplace_back();
            last = &list.back();
            words >> last->name >> last->position.x >> last->position.y >> last->position.z;
            words >> last->rotation.x >> last->rotation.y >> last->rotation.z;
        } else if (word == "v" && last) {
            Vec3 v{};
            words >> v.x >> v.y >> v.z;
            last->vertices.push_back(v);
        } else if (word == "f" && last) {
            Face f{{0, 0, 0}, 0};
            int32_t texture = 0;
            words >> f.v[0] >> f.v[1] >> f.v[2];
            if (words >> texture) f.texture = int16_t(texture);
            for (int32_t v : f.v)
                if (v < 0 || v >= int32_t(last->vertices.size())) {
                    std::fprintf(stderr, "corpus_pack: bad face: %s\n", line.c_str());
                    return 2;
                }
            last->faces.push_back(f);
        } else if (word == "bone" && last) {
            Bone b{0, -1, {}, {}};
            words >> b.index >> b.parent >> b.pivot.x >> b.pivot.y >> b.pivot.z;
            if (b.index != int32_t(last->bones.size()) || b.parent >= b.index) {
                std::fprintf(stderr, "corpus_pack: bones go in index order after their parent: %s\n", line.c_str());
                return 2;
            }
            last->bones.push_back(b);
        } else if (word == "bonekey" && last) {
            int32_t i = -1, k = -1;
            Vec3 offset{}, scale{1, 1, 1};
            words >> i >> k >> offset.x >> offset.y >> offset.z >> scale.x >> scale.y >> scale.z;
            if (i < 0 || i >= int32_t(last->bones.size()) || k < 0 || k >= BONE_KEY_COUNT) {
                std::fprintf(stderr, "corpus_pack: bad bone key: %s\n", line.c_str());
                return 2;
            }
            last->bones[size_t(i)].keys.push_back({k, {offset, scale}});
        } else if (word == "blend" && last) {
            int32_t v = -1, bone = 0;
            words >> v >> bone;
            last->blends.push_back({v, bone});
        } else if (word == "text" && last) {
            std::string rest;
            std::getline(words >> std::ws, rest);
            last->text += rest + "\n";
        } else if (word == "record" && last) {
            int k = 0;
            words >> k;
            if (k < 1 || k > 4) continue;
            last->hasRecord[k - 1] = true;
            for (float& f : last->records[k - 1]) words >> f;
        } else if (word == "geometry") {
            options.geometry = true;
        } else if (word == "perpixel") {
            options.geometry = perPixel = true;
            words >> ambient2[0] >> ambient2[1] >> ambient2[2];
        } else if (word == "animation") {
            if (!(words >> lastKey) || lastKey < 0 || lastKey > 8191) {
                std::fprintf(stderr, "corpus_pack: bad animation: %s\n", line.c_str());
                return 2;
            }
        } else if (word == "embed") {
            PackEmbeddedFile file;
            std::string path;
            words >> file.name >> path;
            std::ifstream bytes(path, std::ios::binary);
            if (!bytes) {
                std::fprintf(stderr, "corpus_pack: cannot read %s\n", path.c_str());
                return 2;
            }
            file.bytes.assign(std::istreambuf_iterator<char>(bytes), std::istreambuf_iterator<char>());
            embedded.push_back(std::move(file));
        } else {
            std::fprintf(stderr, "corpus_pack: bad line: %s\n", line.c_str());
            return 2;
        }
    }
    std::string program;
    if (args.file(2) && !toolReadText(args, args.file(2), &program)) return TOOL_REFUSED;
    ScenePackRecord record = scenePackProgramRecord(program);
    // Ambient 1: the corpus scripts' expected pixels are their texels' own colours.
    std::fill(std::begin(record.sun.sceneColour), std::end(record.sun.sceneColour), 1.0f);
    std::fill(std::begin(record.sun.sceneColour2), std::end(record.sun.sceneColour2), 1.0f);
    record.embeddedFiles = std::move(embedded);
    if (options.geometry) {
        // One white light map goes with it: a pack with geometry and no light map does not load.
        PackLightmap map;
        map.sizeCode = 4;
        map.rgb = true;
        map.texels.assign(size_t(16 * 16 * 3), 255);
        record.lightmapEdge = 16;
        record.lightmaps.push_back(std::move(map));
    }
    for (const Described& d : world) {
        const int32_t index = int32_t(record.worldObjects.size());
        PackWorldObject o;
        o.mesh = meshOf(d);
        record.worldObjects.push_back(std::move(o));
        if (perPixel) {
            record.geometry.push_back(meshOf(d));  // the copy its buffer is built from
            record.geometryCount = int32_t(record.geometry.size());
        }
        if (!d.bones.empty()) {
            PackBoneTree t;
            t.worldIndex = index;
            t.enabled = 1;
            t.tree.reset(treeOf(d));
            record.boneTrees.push_back(std::move(t));
        }
        if (!d.blends.empty()) {
            PackBoneWeights weights;
            weights.worldIndex = index;
            weights.indices.assign(d.vertices.size() * 4, 0);
            weights.weights.assign(d.vertices.size() * 4, 0.0f);
            for (const auto& [v, bone] : d.blends)
                if (v >= 0 && v < int32_t(d.vertices.size())) {
                    weights.indices[size_t(v) * 4] = int16_t(bone);
                    weights.weights[size_t(v) * 4] = 1.0f;
                }
            record.boneWeights.push_back(std::move(weights));
        }
    }
    if (perPixel) {
        std::copy(ambient2, ambient2 + 4, record.sun.sceneColour2);
        std::copy(ambient2, ambient2 + 4, record.sun.sceneColour);
        record.addedFlags.assign(8192, 0);
        record.worldObjectLocked.assign(8192, 0);
        for (size_t i = 0; i < world.size() && i < 8192; ++i) record.worldObjectLocked[i] = 1;  // not light-mapped
        PackTexture white;
        white.slot = 0;
        white.width = white.height = 4;
        white.form = PackImageForm::Raw;
        white.data.assign(4 * 4 * 4, 255);
        record.textures.push_back(std::move(white));
    }
    for (const Described& d : added) {
        PackAddedObject o;
        o.mesh = meshOf(d);
        o.text = d.text;
        for (int k = 0; k < 4; ++k) {
            o.hasPlacement[k] = d.hasRecord[k];
            std::memcpy(o.placements[k], d.records[k], sizeof o.placements[k]);
        }
        record.addedObjects.push_back(std::move(o));
    }
    if (lastKey >= 0) {
        PackAnimation& a = record.animation;
        record.hasAnimation = true;
        a.hasAnimation = 1;
        a.keyCount = lastKey;
        a.cutFlags.assign(8192, 0);
        a.world.resize(world.size());
        a.added.resize(added.size());
        // Orientation keys are stored x, y, z, w: the identity.
        for (PackAnimation::Row& row : a.added)
            for (int32_t k = 0; k <= lastKey; ++k) {
                row.keys.insert(row.keys.end(), 11, 0.0f);
                row.keys[size_t(k) * 11 + 9] = 1.0f;
            }
    }
    std::string error;
    if (!scenePackWriteRecord(record, args.file(1), options, &error)) {
        std::fprintf(stderr, "corpus_pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
