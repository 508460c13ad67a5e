#pragma once

// A scene of world and added objects for the object built-ins, current while a test runs.

#include "scene_fixtures.h"
#include "scene_test_support.h"

#include "host/main_program.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "script/run/executor.h"
#include "script/script_program.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

class SceneObjects : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = makeScene();
        currentScene = scene.get();
    }
    void TearDown() override {
        currentScene = &mainScene;
        scene.reset();
        SceneTest::TearDown();
    }

    // An object named `name` whose vertices are the given local positions (each also its world slot).
    static MeshObject* object(const char* name, std::initializer_list<Vec3> vertices = {}) {
        MeshObject* o = meshObjectInit(new MeshObject);
        std::snprintf(o->name, sizeof o->name, "%s", name);
        if (vertices.size() > 0) {
            meshAllocArrays(o, int32_t(vertices.size()), 0);
            int32_t i = 0;
            for (const Vec3& v : vertices) {
                o->vertices[i].position = v;
                o->vertices[i++].worldPosition = v;
            }
        }
        return o;
    }
    // An object of triangles: the given vertices (local and world slots) and corners, texture 0,
    // face normals and world normals from the winding, face world centres filled.
    static MeshObject* triangles(const char* name, std::initializer_list<Vec3> vertices,
                                 std::initializer_list<std::array<int32_t, 3>> corners) {
        MeshObject* o = object(name);
        delete[] o->vertices;
        meshAllocArrays(o, int32_t(vertices.size()), int32_t(corners.size()));
        int32_t i = 0;
        for (const Vec3& v : vertices) {
            o->vertices[i].position = v;
            o->vertices[i++].worldPosition = v;
        }
        i = 0;
        for (const auto& c : corners) {
            MeshFace& f = o->faces[i++];
            f.v0 = c[0];
            f.v1 = c[1];
            f.v2 = c[2];
        }
        meshRelinkFaceVertices(o);
        for (int32_t k = 0; k < o->faceCount; ++k) {
            MeshFace& f = o->faces[k];
            const Vec3 a = f.p0->position, b = f.p1->position, c = f.p2->position;
            const Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
            Vec3 n;
            vec3Cross(n, e1, e2);
            vec3Normalize(n);
            f.normal = f.worldNormal = n;
        }
        meshComputeWorldFaceCentres(o);
        return o;
    }
    int32_t addWorld(MeshObject* o) {
        scene->worldObjects[scene->worldCount] = o;
        scene->objectFlagsB[scene->worldCount] = 1;
        return scene->worldCount++;
    }
    int32_t addAdded(MeshObject* o) {
        scene->addedObjects[scene->addedCount] = o;
        scene->objectFlagsA[scene->addedCount] = 1;
        return scene->addedCount++;
    }
    // An empty slot inside the table (the count covers it).
    int32_t addEmptyWorld() { scene->worldObjects[scene->worldCount] = nullptr; return scene->worldCount++; }
    int32_t addEmptyAdded() { scene->addedObjects[scene->addedCount] = nullptr; return scene->addedCount++; }

    static void setText(MeshObject* o, const char* text) {
        std::free(o->text);
        o->text = static_cast<char*>(std::malloc(std::strlen(text) + 1));
        std::memcpy(o->text, text, std::strlen(text) + 1);
    }

    // Compiles a program whose OPEN runs `body` with the globals `float out[64];` and `vector v;`
    // before `globals`, runs OPEN on the fixture scene and answers `out` (empty when the program does
    // not compile; the error is reported).
    static std::vector<float> runOpen(const std::string& body, const std::string& globals = "") {
        mainProgramText = "float out[64];\nvector v;\n" + globals + "void OPEN()\n{\n" + body +
                          "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        std::vector<float> out;
        if (!compileMainProgram(1)) {
            ADD_FAILURE() << (mainProgramErrors.empty() ? "compile error" : mainProgramErrors[0]);
            mainProgramText.clear();
            return out;
        }
        runScriptFunction(mainProgram->openFn, nullptr, nullptr);
        for (int32_t i = 0; i < mainProgram->globalCount; ++i) {
            const ScriptVariable& g = mainProgram->globals[i];
            if (g.name && std::strcmp(g.name, "out") == 0 && g.floatData) out.assign(g.floatData, g.floatData + 64);
        }
        dropMainProgram();
        mainProgramText.clear();
        return out;
    }

    ScenePtr scene;
};

// A `vector` or `matrix` record's storage, filled with a sentinel.
struct Floats {
    float f[16];
    explicit Floats(float v = 77.0f) { for (float& x : f) x = v; }
    bool untouched(float v = 77.0f) const {
        for (float x : f) if (x != v) return false;
        return true;
    }
};
