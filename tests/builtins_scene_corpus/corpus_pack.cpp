// corpus_pack: writes a scene pack from a small description, for the scene built-in corpus.
//   world NAME X Y Z [RX RY RZ]      a world object at that placement
//   added NAME X Y Z [RX RY RZ]      an added object
//   v X Y Z                          a vertex of the last object
//   text LINE                        a line of the last added object's property text
//   record K X Y Z RX RY RZ SX SY SZ placement record K (1 .. 4) of the last added object
// Usage: corpus_pack DESCRIPTION OUT.yub [PROGRAM.txt]   (the program becomes the pack's main script)

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "scene/scene_pack_writer.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Described {
    std::string name;
    Vec3 position{}, rotation{};
    std::vector<Vec3> vertices;
    std::string text;
    bool hasRecord[4] = {};
    float records[4][9] = {};
};

PackMesh meshOf(const Described& d) {
    PackMesh m(meshObjectInit(new MeshObject));
    std::memset(m->name, 0, sizeof m->name);
    std::strncpy(m->name, d.name.c_str(), sizeof m->name - 1);
    meshAllocArrays(m.get(), int32_t(d.vertices.size()), 0);
    for (size_t i = 0; i < d.vertices.size(); ++i) m->vertices[i].position = d.vertices[i];
    m->position = d.position;
    m->rotation = d.rotation;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: corpus_pack DESCRIPTION OUT.yub [PROGRAM.txt]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "corpus_pack: cannot read %s\n", argv[1]);
        return 2;
    }
    std::vector<Described> world, added;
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
        } else {
            std::fprintf(stderr, "corpus_pack: bad line: %s\n", line.c_str());
            return 2;
        }
    }
    std::string program;
    if (argc == 4) {
        std::ifstream text(argv[3], std::ios::binary);
        if (!text) {
            std::fprintf(stderr, "corpus_pack: cannot read %s\n", argv[3]);
            return 2;
        }
        std::ostringstream all;
        all << text.rdbuf();
        program = all.str();
    }
    ScenePackRecord record = scenePackProgramRecord(program);
    for (const Described& d : world) {
        PackWorldObject o;
        o.mesh = meshOf(d);
        record.worldObjects.push_back(std::move(o));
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
    std::string error;
    if (!scenePackWriteRecord(record, argv[2], ScenePackSaveOptions{}, &error)) {
        std::fprintf(stderr, "corpus_pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
