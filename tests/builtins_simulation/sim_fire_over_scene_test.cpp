#include "builtins/simulation/particles/petals_generate.h"
#include "builtins/simulation/particles/petals_system.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "host/main_program.h"
#include "sim_probe_fixture.h"

#include <cstdio>
#include <vector>

namespace {

class SimFireOverScene : public SimProbeTest {
protected:
    std::vector<uint8_t> texels;

    void SetUp() override {
        SimProbeTest::SetUp();
        petalsDisposeAll();
        petalsSlots = petalsBanks[0];
        petalsBankIndex = 0;
        ASSERT_EQ(call("int petalsInit(int cnt,int nb)", BuiltinArgs().i(0, 0).i(1, 1000)), 0);
    }
    void TearDown() override {
        petalsDisposeAll();
        petalsVertexFunctionSource = nullptr;
        dropMainProgram();
        mainProgramText.clear();
        scene->textureSlots[2].pixels = nullptr;  // the test's own texels
        scene->textureSlots[2].inUse = 0;
        SimProbeTest::TearDown();
    }

    // The triangle a = (x, 0, 0), b = a + (side, 0, 0), c = a + (0, 0, side2), its world positions its
    // own, under the given name.
    static std::vector<Tri> triangle(float x, float side, float side2, int16_t texture = 0) {
        return {Tri{{x, 0, 0}, {x + side, 0, 0}, {x, 0, side2}, {0, 1, 0}, texture}};
    }
    static MeshObject* named(MeshObject* m, const char* name) {
        std::snprintf(m->name, sizeof m->name, "%s", name);
        for (int32_t v = 0; v < m->vertexCount; ++v) m->vertices[v].worldPosition = m->vertices[v].position;
        return m;
    }

    static int32_t generate(float density, int32_t option, Vec3 colour = {1, 1, 1}) {
        return call("int petalsGenerate(int cnt,float r,float g,float b,float density,int option,int nt)",
                    BuiltinArgs().i(0, 0).f(1, colour.x).f(2, colour.y).f(3, colour.z).f(4, density).i(5, option).i(6, 5));
    }
    static const PetalsSystem& fire() { return *petalsAt(0); }
};

}  // namespace

TEST_F(SimFireOverScene, ATriangleOfThreeStepsGivesNineSamplesInRowsFromEdgeAB) {
    named(world(0, triangle(0, 3, 3)), "floor");
    EXPECT_EQ(generate(0.0f, 0), 0);
    EXPECT_EQ(fire().count, 0);
    generate(1.0f, 0);
    ASSERT_EQ(fire().count, 9);
    for (int32_t j = 0; j < 3; ++j) {
        const PetalsParticle& first = fire().particles[3 * j];
        EXPECT_FLOAT_EQ(first.position.x, float(j));  // each row starts on edge a-b
        EXPECT_EQ(first.position.z, 0.0f);
        EXPECT_FLOAT_EQ(fire().particles[3 * j + 2].position.z, 2.0f * (1.0f - float(j) / 3.0f)) << j;
    }
    EXPECT_EQ(fire().particles[0].kind, 1);
    EXPECT_EQ(fire().particles[0].texture, 5);
    // The options choose the emitter; others emit nothing.
    struct Case {
        int32_t option, count, kind;
    };
    for (const Case c : {Case{-1, 9, 1}, Case{-2, 9, 8}, Case{-3, 9, 6}, Case{4, 0, 0}, Case{-4, 0, 0}}) {
        generate(1.0f, c.option);
        EXPECT_EQ(fire().count, c.count) << c.option;
        if (c.count > 0) {
            EXPECT_EQ(fire().particles[0].kind, c.kind) << c.option;
        }
    }
}

TEST_F(SimFireOverScene, NavObjectsAndFacesWithoutStepsAreSkipped) {
    named(world(0, triangle(0, 3, 3)), "NAV");
    named(world(1, triangle(10, 3, 3)), "NAVfloor");
    named(added(0, triangle(20, 3, 3)), "NAVADD1");
    named(world(2, triangle(30, 3, 0.5f)), "ledge");  // the second edge gives no step
    generate(1.0f, 0);
    EXPECT_EQ(fire().count, 0);
    named(world(3, triangle(40, 2, 2)), "NAX");
    generate(1.0f, 0);
    EXPECT_EQ(fire().count, 4);
}

TEST_F(SimFireOverScene, TextureColoursComeFromTheFacesSlot) {
    texels = {255, 0, 128, 255};
    TextureSlot& slot = scene->textureSlots[2];
    slot.inUse = 1;
    slot.pixels = texels.data();
    slot.width = slot.height = 1;
    named(world(0, triangle(0, 2, 2, 2)), "painted");
    named(world(1, triangle(10, 2, 2, 3)), "bare");  // slot 3 holds no pixels
    generate(1.0f, 1, Vec3{0.5f, 1, 1});
    ASSERT_EQ(fire().count, 4);
    EXPECT_FLOAT_EQ(fire().particles[0].colour.x, 0.5f);
    EXPECT_EQ(fire().particles[0].colour.y, 0.0f);
    EXPECT_FLOAT_EQ(fire().particles[0].startColour.z, 128.0f / 255.0f);
    // Plain colours ignore the texture and take every face.
    generate(1.0f, -2, Vec3{0.5f, 1, 1});
    EXPECT_EQ(fire().count, 8);
}

TEST_F(SimFireOverScene, PlacedInstancesAndSelectedClones) {
    mainProgramText = "int pick(int n)\n{\n    return 0;\n}\nint keep(int n)\n{\n    return n + 1;\n}\n"
                      "int corner(int l, vector w, vector p)\n{\n    if (l == 0) {\n        return 1;\n    }\n    return 0;\n}\n"
                      "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1));
    // Added object 0 with two faces (vertex 0 belongs to the first only); added object 1 shows it
    // placed at x = 100.
    std::vector<Tri> two = triangle(0, 2, 2);
    two.push_back(Tri{{5, 0, 0}, {7, 0, 0}, {5, 0, 2}, {0, 1, 0}});
    named(added(0, two), "source");
    MeshObject* instance = named(added(1, triangle(50, 1, 1)), "instance");
    instance->cloneSource = 0;
    instance->position = {100, 0, 0};
    generate(1.0f, 0);
    ASSERT_EQ(fire().count, 16);  // the source twice: itself and placed by the instance
    EXPECT_FLOAT_EQ(fire().particles[8].position.x, 100.0f);
    instance->cloneSource = -1;
    instance->name[0] = 'N', instance->name[1] = 'A', instance->name[2] = 'V';

    // A clone of type 2 of added object 0 at x = 200: its selection function decides.
    CloneSlot& clone = scene->cloneSlots[0];
    clone.source = 0;
    clone.sourceKind = 2;
    clone.position[0] = 200;
    scene->cloneCount = 1;
    struct Case {
        const char* selection;  // null: none
        int32_t count;
    };
    for (const Case c : {Case{nullptr, 16}, Case{"pick", 8}, Case{"keep", 16}}) {
        clone.generateFunction = c.selection ? simMainFunction(simMainFunctionIndex(c.selection)) : nullptr;
        generate(1.0f, 0);
        EXPECT_EQ(fire().count, c.count) << (c.selection ? c.selection : "none");
    }
    // With a per-vertex function only the faces of marked corners burn, placed by the clone.
    static CompiledFunction* corner = nullptr;
    corner = simMainFunction(simMainFunctionIndex("corner"));
    ASSERT_NE(corner, nullptr);
    petalsVertexFunctionSource = [] { return corner; };
    generate(1.0f, 0);
    ASSERT_EQ(fire().count, 12);
    EXPECT_FLOAT_EQ(fire().particles[8].position.x, 200.0f);
    MeshObject* source = scene->addedObjects[0];
    EXPECT_EQ(source->vertices[0].mark, 1);
    EXPECT_EQ(source->faces[1].tag, 0);
    EXPECT_EQ(source->vertices[3].worldPosition.x, 205.0f);
    // Clones of type 1 and 3 need morph keys; without them nothing.
    petalsVertexFunctionSource = nullptr;
    clone.sourceKind = 3;
    generate(1.0f, 0);
    EXPECT_EQ(fire().count, 8);
    clone.generateFunction = nullptr;
}
