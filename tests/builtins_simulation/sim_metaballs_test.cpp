// The metaball built-ins: the clip sphere, the potential and gradient of the scripts' field, its
// polygonisation, and the result uploaded as an added object or selected for drawing.

#include "builtins/scene/effects/script_effects.h"
#include "builtins/simulation/volumes/metaball_clip.h"
#include "modelling/metaball_field.h"
#include "modelling/modelling_install.h"
#include "sim_probe_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Drives the metaball rows against the one global field and checks its balls, tubes and mesh
// directly. A reset sets the clip sphere, the add calls fill the field through it, a calculation
// turns the field into a mesh, and an upload makes that mesh an added object. The fixture zeroes
// the counts and the clip radius around each test, because the field outlives them. A test must
// therefore reset with a positive radius before adding, or nothing gets in.
class SimMetaballs : public SimProbeTest {
protected:
    void SetUp() override {
        SimProbeTest::SetUp();
        // The field is set up once and reused by later tests, which is why the counts are cleared
        // by hand below.
        if (metaballFieldMain == nullptr) modellingStaticSetup();
        f = metaballFieldMain;
        f->ballCount = f->tubeCount = 0;
        metaballClipCentre = {0, 0, 0};
        metaballClipRadiusSq = 0;
    }
    void TearDown() override {
        call("int metaballFree()", BuiltinArgs());
        f->ballCount = f->tubeCount = 0;
        metaballClipRadiusSq = 0;
        SimProbeTest::TearDown();
    }
    static int32_t add(float x, float y, float z, float r) {
        return call("int metaballAdd(float x,float y,float z,float R)", BuiltinArgs().f(0, x).f(1, y).f(2, z).f(3, r));
    }
    static float potentialAt(Vec3 p) {
        float v[3] = {p.x, p.y, p.z};
        BuiltinArgs a;
        a.vec(0, v);
        return builtinRowOf("float metaballPotential(vector p)")->floatHandler(a.v, nullptr, nullptr);
    }
    MetaballField* f = nullptr;
};

}  // namespace

TEST_F(SimMetaballs, TheClipSphereDecidesWhatIsAdded) {
    EXPECT_EQ(add(0, 0, 0, 1), 0);
    // The add returned 0 although the ball was dropped, so only the count shows whether it was
    // taken.
    EXPECT_EQ(f->ballCount, 0);  // no reset yet: the clip radius is 0
    EXPECT_EQ(call("int metaballReset(float x,float y,float z,float R)", BuiltinArgs().f(0, 0).f(1, 0).f(2, 0).f(3, 10)), 0);
    // The sphere's border is outside: at distance 10 the square 100 is not below 100, while 9.99
    // gives about 99.8 and passes.
    add(10, 0, 0, 1);
    EXPECT_EQ(f->ballCount, 0);
    add(0, 9.99f, 0, 1);
    ASSERT_EQ(f->ballCount, 1);
    // Strength is 1000 times the radius given, the same factor that scales the threshold of a
    // calculation.
    EXPECT_EQ(f->balls[0].strength, 1000.0f);
    float p[3] = {0, 0, 9}, outside[3] = {0, 0, 30}, left[3] = {-30, 0, 0}, right[3] = {30, 0, 0};
    const char* tube = "int metaballAddTube(vector A,vector B,float Ra,float Rb)";
    // One end inside is enough to keep a tube: z 9 lies within radius 10, z 30 does not.
    call(tube, BuiltinArgs().vec(0, p).vec(1, outside).f(2, 1).f(3, 2));
    EXPECT_EQ(f->tubeCount, 1);
    call(tube, BuiltinArgs().vec(0, left).vec(1, right).f(2, 1).f(3, 1));  // crosses, both ends outside
    EXPECT_EQ(f->tubeCount, 1);
    call("int metaballSubV(vector pos,float R)", BuiltinArgs().vec(0, p).f(1, 0.5f));
    ASSERT_EQ(f->ballCount, 2);
    // Subtracted balls share the array and the count with the added ones and differ by this flag.
    EXPECT_EQ(f->balls[1].negative, 1);
    // A reset empties the balls and keeps the tubes.
    call("int metaballReset(float x,float y,float z,float R)", BuiltinArgs().f(0, 0).f(1, 0).f(2, 0).f(3, 10));
    EXPECT_EQ(f->ballCount, 0);
    EXPECT_EQ(f->tubeCount, 1);
}

TEST_F(SimMetaballs, PotentialAndGradientOfTheBalls) {
    call("int metaballReset(float x,float y,float z,float R)", BuiltinArgs().f(0, 0).f(1, 0).f(2, 0).f(3, 100));
    add(0, 0, 0, 1);
    add(3, 1, 0, 2);
    const Vec3 p{1, 2, 0.5f};
    // Each ball adds its strength over the squared distance. Both squares are 5.25 here, so the
    // sum is about 190.5 + 381.0 = 571.4; the tolerance is relative because single precision
    // cannot hold a tiny absolute one at that size.
    const float expected = 1000.0f / (1 + 4 + 0.25f) + 2000.0f / (4 + 1 + 0.25f);
    EXPECT_NEAR(potentialAt(p), expected, expected * 1e-5f);
    float at[3] = {p.x, p.y, p.z}, grad[3] = {};
    EXPECT_EQ(call("int metaballGradiant(vector p,vector grad)", BuiltinArgs().vec(0, at).vec(1, grad)), 0);
    // Central differences over a step of 2h. The division by 2h is left out since only the
    // direction is compared.
    const float h = 1e-3f;
    Vec3 fd{potentialAt({p.x + h, p.y, p.z}) - potentialAt({p.x - h, p.y, p.z}),
            potentialAt({p.x, p.y + h, p.z}) - potentialAt({p.x, p.y - h, p.z}),
            potentialAt({p.x, p.y, p.z + h}) - potentialAt({p.x, p.y, p.z - h})};
    // Dividing by the length cancels the missing 2h, so the comparison also requires the row to
    // return a unit vector.
    const float length = std::sqrt(vec3LengthSq(fd));
    // Toward lower potential: against the finite-difference gradient.
    EXPECT_NEAR(grad[0], -fd.x / length, 1e-3f);
    EXPECT_NEAR(grad[1], -fd.y / length, 1e-3f);
    EXPECT_NEAR(grad[2], -fd.z / length, 1e-3f);
}

TEST_F(SimMetaballs, OneBallPolygonisesOntoItsThresholdAndUploads) {
    call("int metaballReset(float x,float y,float z,float R)", BuiltinArgs().f(0, 0).f(1, 0).f(2, 0).f(3, 100));
    add(0, 0, 0, 1);
    // Threshold 1 x 1000: the surface is the unit sphere. Cells of 0.3 (the polygoniser samples four
    // cells around each centre).
    EXPECT_EQ(call("int metaballCalculate(float pot,float percent,int envmap)", BuiltinArgs().f(0, 1).f(1, 3).i(2, 1)), 0);
    EXPECT_EQ(f->environmentMapped, 1);
    EXPECT_EQ(f->vertexBuffer, 1);
    // Without this check an empty mesh would pass, as the loop would not run and the worst error
    // would stay 0.
    ASSERT_GT(f->mesh.faceCount, 0);
    float worst = 0;
    for (int32_t i = 0; i < f->mesh.vertexCount; ++i) {
        const Vec3& v = f->mesh.vertices[i].position;
        // Vertices are stored relative to the mesh's position, so it is added back before
        // measuring the distance from the ball at the origin.
        const Vec3 w{v.x + f->mesh.position.x, v.y + f->mesh.position.y, v.z + f->mesh.position.z};
        worst = std::max(worst, std::fabs(std::sqrt(vec3LengthSq(w)) - 1.0f));
    }
    // The largest error allowed is a sixth of the 0.3 cell.
    EXPECT_LT(worst, 0.05f);
    // The environment-map flag: 0 and 1 switch it, any other value clears it.
    call("int metaballCalculate(float pot,float percent,int envmap)", BuiltinArgs().f(0, 1).f(1, 1).i(2, 0));
    EXPECT_EQ(f->environmentMapped, 0);
    // Switches the flag back on so that the value 2 below has something to clear.
    call("int metaballCalculate(float pot,float percent,int envmap)", BuiltinArgs().f(0, 1).f(1, 1).i(2, 1));
    EXPECT_EQ(f->environmentMapped, 1);
    call("int metaballCalculate(float pot,float percent,int envmap)", BuiltinArgs().f(0, 1).f(1, 1).i(2, 2));
    EXPECT_EQ(f->environmentMapped, 0);
    // Uploaded as the next added object, with its textures.
    scene->addedCount = 3;
    // The count doubles as the next free index: with 3 objects the mesh goes into slot 3, which is
    // returned, and the count becomes 4.
    EXPECT_EQ(call("int metaballUploadAdded(int nt,int env)", BuiltinArgs().i(0, 7).i(1, 9)), 3);
    EXPECT_EQ(scene->addedCount, 4);
    MeshObject* o = scene->addedObjects[3];
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->faceCount, f->mesh.faceCount);
    EXPECT_EQ(o->faces[0].texture, 7);
    EXPECT_EQ(o->faces[0].texture2, 9);
    EXPECT_EQ(o->changed, 1);
    scene->addedCount = SCENE_OBJECTS;
    EXPECT_EQ(call("int metaballUploadAdded(int nt,int env)", BuiltinArgs().i(0, 7).i(1, 9)), -1);  // full
    // Puts back the count the upload left, since the full one was only written in by hand.
    scene->addedCount = 4;
}

TEST_F(SimMetaballs, DrawSelectionNamesTheResult) {
    // Starts at 1 so that the 0 expected below proves the row clears it.
    immediateDrawState.edgesMode = 1;
    EXPECT_EQ(call("int drawAddedSetMetaball()", BuiltinArgs()), 0);
    EXPECT_EQ(immediateDrawState.objectIndex, -999);
    EXPECT_EQ(immediateDrawState.sceneSelector, -1);
    EXPECT_EQ(immediateDrawState.edgesMode, 0);
    // The draw state is global; restoring its defaults keeps this selection out of later tests.
    immediateDrawState = ImmediateDrawState{};
}
