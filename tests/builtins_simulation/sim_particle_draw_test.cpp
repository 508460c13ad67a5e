#include "sim_particles_fixture.h"

#include "host/main_program.h"
#include "scene/scene_context.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

class SimParticleDraw : public ParticleTest {
protected:
    void TearDown() override {
        ParticleTest::TearDown();
        petalsSizeScale = 1.0f;
        for (int32_t& flag : petalsDrawFlags) flag = 1;
        dropMainProgram();
        mainProgramText.clear();
    }
    // The particle indices listed in cell (i, j), in list order.
    static std::vector<int32_t> cell(const PetalsSystem* s, int32_t i, int32_t j) {
        std::vector<int32_t> out;
        for (const PetalsGridNode* n = s->grid[i * PETALS_GRID + j].head; n != nullptr; n = n->next) out.push_back(n->particle);
        return out;
    }
};

}  // namespace

TEST_F(SimParticleDraw, TheGridIsASnapshotOfIndicesByCell) {
    PetalsSystem* s = system(0, 8);
    const Vec3 white{1, 1, 1};
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{160, 5, 320}, Vec3{80, 0, 160}, Vec3{0.5f, 0, 1}, Vec3{160, 0, 0}})
        petalsEmitFixed(s, p, white, 1.0f, 0);
    EXPECT_EQ(call("int petalsOrtho(int cnt,int toggle)", BuiltinArgs().i(0, 0).i(1, 1)), 0);
    ASSERT_EQ(s->gridValid, 1);
    EXPECT_EQ(s->gridMin.z, 0.0f);
    EXPECT_EQ(s->gridMax.x, 160.0f);
    EXPECT_FLOAT_EQ(s->gridCellSize, std::sqrt((160.0f * 160.0f + 320.0f * 320.0f) / 25600.0f));
    EXPECT_EQ(cell(s, 0, 0), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(cell(s, 159, 159), (std::vector<int32_t>{1}));
    EXPECT_EQ(cell(s, 79, 79), (std::vector<int32_t>{2}));  // 80 x 159 / 160 = 79.5
    EXPECT_EQ(cell(s, 159, 0), (std::vector<int32_t>{4}));
    EXPECT_EQ(s->grid[0].count, 2);
    EXPECT_EQ(s->grid[0].tail->previous, s->grid[0].head);
    EXPECT_FLOAT_EQ(s->gridCentres[1 * PETALS_GRID + 2].x, 1.5f);
    EXPECT_FLOAT_EQ(s->gridCentres[1 * PETALS_GRID + 2].z, 5.0f);
    // Removals afterwards leave the stored indices as they were.
    s->count = 2;
    EXPECT_EQ(cell(s, 159, 0), (std::vector<int32_t>{4}));
    call("int petalsOrtho(int cnt,int toggle)", BuiltinArgs().i(0, 0).i(1, 0));
    EXPECT_EQ(s->gridValid, 0);
    EXPECT_EQ(s->grid[0].head, nullptr);
    EXPECT_EQ(s->grid[0].count, 0);
}

TEST_F(SimParticleDraw, AGridOverOneXOrOneParticleMapsThatAxisToCellZero) {
    PetalsSystem* s = system(0, 4);
    for (float z : {0.0f, 10.0f, 20.0f}) petalsEmitFixed(s, Vec3{3, 0, z}, Vec3{1, 1, 1}, 1.0f, 0);
    petalsBuildGrid(s);
    EXPECT_EQ(cell(s, 0, 0), (std::vector<int32_t>{0}));
    EXPECT_EQ(cell(s, 0, 79), (std::vector<int32_t>{1}));
    EXPECT_EQ(cell(s, 0, 159), (std::vector<int32_t>{2}));
    s->count = 1;
    petalsBuildGrid(s);  // built again: the old nodes go
    EXPECT_EQ(cell(s, 0, 0), (std::vector<int32_t>{0}));
    EXPECT_EQ(cell(s, 0, 79), (std::vector<int32_t>{}));
}

TEST_F(SimParticleDraw, DrawSettingsOfTheSlotsAndTheSystems) {
    EXPECT_EQ(call("int petalsToggleDraw(int n,int onoff)", BuiltinArgs().i(0, 5).i(1, 0)), 0);
    EXPECT_EQ(petalsDrawFlags[5], 0);
    call("int petalsToggleDraw(int n,int onoff)", BuiltinArgs().i(0, 5).i(1, 7));
    EXPECT_EQ(petalsDrawFlags[5], 7);  // any int; shared by the banks
    for (int32_t n : {-1, 128}) EXPECT_EQ(call("int petalsToggleDraw(int n,int onoff)", BuiltinArgs().i(0, n).i(1, 0)), -1);
    call("int petalsScale(float sc)", BuiltinArgs().f(0, 2.5f));
    EXPECT_EQ(petalsSizeScale, 2.5f);

    PetalsSystem* s = system(0, 1);
    EffectBuffer* effect = reinterpret_cast<EffectBuffer*>(&s->count);  // a stand-in the rows only store
    mainScene.registeredEffects[3] = effect;
    currentScene = &mainScene;
    call("int petalsShader(int cnt,int ns)", BuiltinArgs().i(0, 0).i(1, 3));
    EXPECT_EQ(s->quadEffect, effect);
    call("int petalsShader(int cnt,int ns)", BuiltinArgs().i(0, 0).i(1, 64));
    EXPECT_EQ(s->quadEffect, effect);
    call("int petalsShader(int cnt,int ns)", BuiltinArgs().i(0, 0).i(1, -1));
    EXPECT_EQ(s->quadEffect, nullptr);
    mainScene.registeredEffects[3] = nullptr;

    mainProgramText = "int tint()\n{\n    return 1;\n}\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1));
    char name[16] = "tint";
    call("int petalsSetShaderFunction(int cnt,char *fn)", BuiltinArgs().i(0, 0).text(1, name, sizeof name));
    EXPECT_GE(s->shaderFunction, 0);
    std::snprintf(name, sizeof name, "none");
    call("int petalsSetShaderFunction(int cnt,char *fn)", BuiltinArgs().i(0, 0).text(1, name, sizeof name));
    EXPECT_EQ(s->shaderFunction, -1);
}
