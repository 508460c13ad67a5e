// The association built-ins on an effect in a script-effect slot of the current scene, and the
// selected object's fields.

#include "apps/player_setup.h"
#include "../../device_d3d11/device_test_support.h"
#include "../../device_d3d11/effect_test_kit.h"
#include "builtins/scene/scene_access.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "../runtime_test_support.h"
#include "scene/scene_context.h"

#include <string>
#include <vector>

namespace {

// Puts a small effect with three kinds of parameter (vectors, matrices, a texture) in slot 5 of
// the main scene, so that a built-in called with n = 5 reaches `buffer` and the tests can read the
// result straight from it.
class Associations : public RecordedDevice {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void SetUp() override {
        RecordedDevice::SetUp();
        KitTranslator t = kitTranslator();
        // The third argument gives the shape: 2 makes a vector of 4 floats, 1 a matrix of 16. The
        // fourth is the element count, so "arr" fills 3 x 4 = 12 floats and "marr" 2 x 16 = 32.
        kitVertexConstant(*t, "colour", 2);
        kitVertexConstant(*t, "mat", 1);
        kitVertexConstant(*t, "arr", 2, 3);
        kitVertexConstant(*t, "marr", 1, 2);
        kitTexture(*t, 0, "tex");
        devBufferAttach(buffer, *dev);
        ASSERT_EQ(kitAttachEffect(buffer, std::move(t)), 0);
        // The scene holds a plain pointer to this fixture's member, so TearDown has to empty the
        // slot before the buffer is freed.
        mainScene.registeredEffects[5] = &buffer;
        currentScene = &mainScene;
    }
    void TearDown() override {
        mainScene.registeredEffects[5] = nullptr;
        devBufferFree(buffer);
        RecordedDevice::TearDown();
    }
    // Copies the parameter's current floats out of the constant image of the stage it belongs to;
    // offset and size count floats. The lookup result is dereferenced at once, so the name must
    // exist in the effect.
    std::vector<float> value(const char* name) {
        const EffectParamDesc& d = *devFxFindParam(buffer.compiledEffect, name)->desc;
        const float* image = d.pixelSide ? buffer.compiledEffect->pixelConstants : buffer.compiledEffect->vertexConstants;
        return {image + d.offset, image + d.offset + d.size};
    }
    // An unset sampler name is a null pointer, which std::string cannot be built from, so it reads
    // as "".
    std::string sampler(int k) const { return buffer.samplerNames[k] ? buffer.samplerNames[k] : ""; }
    // Arguments: association n, then the name.
    BuiltinArgs named(int32_t n, const char* name) {
        // The argument is given the address of the string kept in `names`. If the vector grew,
        // short strings would move with their characters, so each test reserves room for all its
        // names first. The length passed includes the NUL.
        names.emplace_back(name);
        BuiltinArgs a;
        a.i(0, n).text(1, names.back().data(), int32_t(names.back().size() + 1));
        return a;
    }
    EffectBuffer buffer;
    std::vector<std::string> names = std::vector<std::string>();
};

TEST_F(Associations, ConstantsReachTheEffect) {
    names.reserve(32);
    BuiltinArgs a = named(5, "colour");
    a.f(2, 1).f(3, 0).f(4, 0).f(5, 1);
    EXPECT_EQ(callRuntimeInt("int setVectorXYZW(int n,char *_name,float x,float y,float z,float w)", a), 0);
    EXPECT_EQ(value("colour"), (std::vector<float>{1, 0, 0, 1}));
    // Argument 5 still holds the 1 set for w above, but this declaration has no w: the fourth
    // float is written as 0, giving {1, 2, 3, 0}.
    a.f(2, 1).f(3, 2).f(4, 3);
    callRuntimeInt("int setVectorXYZPublic(int n,char *_name,float x,float y,float z)", a);
    EXPECT_EQ(value("colour"), (std::vector<float>{1, 2, 3, 0}));
    float v[3] = {4, 5, 6};
    BuiltinArgs b = named(5, "colour");
    b.vec(2, v);
    callRuntimeInt("int setVector(int n,char *_name,vector v)", b);
    EXPECT_EQ(value("colour"), (std::vector<float>{4, 5, 6, 0}));

    // An empty slot, a number outside 0 .. 63 and a name the effect lacks change nothing.
    for (int32_t n : {6, 64, -1}) {
        // A 9 that got through would replace the 4 at the front of "colour"; the comparison after
        // the "absent" call covers these three slots as well. The return value is 0 even when
        // nothing was set.
        BuiltinArgs c = named(n, "colour");
        c.f(2, 9);
        EXPECT_EQ(callRuntimeInt("int setFloat(int n,char * _name,float f)", c), 0);
    }
    BuiltinArgs lacking = named(5, "absent");
    lacking.f(2, 9);
    callRuntimeInt("int setFloatPublic(int n,char * _name,float f)", lacking);
    EXPECT_EQ(value("colour"), (std::vector<float>{4, 5, 6, 0}));

    // Matrices go as their 16 floats, as the device setter takes them.
    float m[16];
    // Sixteen different values, so that a matrix stored in another order than the device setter's
    // would not compare equal.
    for (int k = 0; k < 16; ++k) m[k] = float(k + 1);
    BuiltinArgs d = named(5, "mat");
    d.vec(2, m);
    callRuntimeInt("int setMatrix(int n,char *_name,matrix m)", d);
    // Taken as a copy before the device setter writes the same parameter; otherwise the comparison
    // would only see the second write.
    const std::vector<float> set = value("mat");
    devBufferSetMatrix(buffer, "mat", m);
    EXPECT_EQ(set, value("mat"));
    // Two untouched matrices would also be equal, so this shows that something was written.
    EXPECT_NE(set, std::vector<float>(16, 0.0f));

    BuiltinArgs e = named(5, "arr");
    e.i(2, 2).vec(3, v);
    callRuntimeInt("int setArrayVector(int n,char *_name,int index,vector v)", e);
    const std::vector<float> arr = value("arr");
    // Element 2 starts at float 2 x 4 = 8 and is the last of the three; its fourth float is filled
    // with 0.
    EXPECT_EQ(std::vector<float>(arr.begin() + 8, arr.end()), (std::vector<float>{4, 5, 6, 0}));

    // setArrayMatrix reads 64 bytes from its vector argument: only a value holding them is taken.
    BuiltinArgs f = named(5, "marr");
    f.i(2, 1).vec(3, m);
    // count is in bytes: 12 is a three-float vector, too short for a matrix of 16 x 4 = 64, so
    // "marr" keeps its zeros.
    f.v[3].count = 12;
    callRuntimeInt("int setArrayMatrix(int n,char *_name,int index,vector v)", f);
    EXPECT_EQ(value("marr"), std::vector<float>(32, 0.0f));
    f.v[3].count = 64;
    callRuntimeInt("int setArrayMatrix(int n,char *_name,int index,vector v)", f);
    const std::vector<float> marr = value("marr");
    // Index 1 begins at float 16. The first matrix must stay zero while the second changes.
    EXPECT_EQ(std::vector<float>(marr.begin(), marr.begin() + 16), std::vector<float>(16, 0.0f));
    EXPECT_NE(std::vector<float>(marr.begin() + 16, marr.end()), std::vector<float>(16, 0.0f));
}

TEST_F(Associations, SamplerNames) {
    names.reserve(8);
    // The return value does not tell whether a name was stored: affect 0 also gives 0, yet sampler
    // slot 0 stays empty below.
    for (int32_t affect : {0, 18, 3}) {
        BuiltinArgs a = named(5, "tex");
        a.i(2, affect);
        EXPECT_EQ(callRuntimeInt("int setAssociation(int n,char *_name,int affect)", a), 0);
    }
    EXPECT_EQ(sampler(3), "tex");
    EXPECT_EQ(sampler(0), "");
    EXPECT_NE(buffer.samplerNames[3], names.back().data());  // a copy of the name

    const char* clear = "int setNewAssociation(int n)";
    BuiltinArgs n;
    // A slot number out of range gives -1, while an empty slot inside the range (6) gives 0 like
    // the filled one. Slot 5 is the call that clears the name set above.
    for (const auto& [slot, result] : std::vector<std::pair<int32_t, int32_t>>{{64, -1}, {-1, -1}, {6, 0}, {5, 0}}) {
        n.i(0, slot);
        EXPECT_EQ(callRuntimeInt(clear, n), result) << slot;
    }
    EXPECT_EQ(sampler(3), "");
    n.i(0, 1);
    EXPECT_EQ(callRuntimeInt("int activatePublicVariables(int onoff)", n), 0);
}

// Selects a mesh with 3 vertices and 1 face, which sets the valid ranges for the tests: vertices 0
// .. 2, face 0. Position, rotation and flags start non-zero so that a reset shows.
class SelectedObject : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void SetUp() override {
        o = meshObjectInit(new MeshObject);
        meshAllocArrays(o, 3, 1);
        o->faces[0].ref = 200;
        o->position = Vec3{1, 2, 3};
        o->rotation = Vec3{4, 5, 6};
        o->flags = 7;
        selectedObject = o;
    }
    void TearDown() override {
        // The global selection is dropped before the mesh is deleted. `o` keeps its own pointer,
        // so a test may clear the selection and the mesh is still released.
        selectedObject = nullptr;
        meshDelete(o);
    }
    // Fills the arguments from 0 upwards in list order; an empty list calls a built-in that takes
    // none.
    static int32_t call(const char* declaration, std::initializer_list<int32_t> ints) {
        BuiltinArgs a;
        int k = 0;
        for (int32_t v : ints) a.i(k++, v);
        return callRuntimeInt(declaration, a);
    }
    MeshObject* o = nullptr;
};

constexpr const char* GET_INDEX = "int getIndex(int nv,int i)";
constexpr const char* SET_INDEX = "int setIndex(int nv,int i,int value)";

TEST_F(SelectedObject, BlendIndexesAndReferences) {
    EXPECT_EQ(call(SET_INDEX, {1, 0, 5}), 0);
    EXPECT_EQ(call(GET_INDEX, {1, 0}), 5);
    EXPECT_EQ(o->vertices[1].blendIndices[0], 20);  // stored times 4
    // The largest value that survives: 16383 x 4 = 65532 still fits 16 bits, but a signed read
    // would turn it negative.
    EXPECT_EQ(call(SET_INDEX, {2, 3, 16383}), 0);
    EXPECT_EQ(call(GET_INDEX, {2, 3}), 16383);  // read back unsigned
    // One more overflows: 16384 x 4 = 65536, whose low 16 bits are 0. The call still reports
    // success.
    EXPECT_EQ(call(SET_INDEX, {2, 3, 16384}), 0);
    EXPECT_EQ(call(GET_INDEX, {2, 3}), 0);  // the low 16 bits of value x 4
    // Each pair lies one step outside a range, with vertices 0 .. 2 and blend indexes 0 .. 3. A
    // stored index reads back as 0 or more, so -1 cannot be mistaken for one.
    for (auto [nv, i] : std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {-1, 0}, {0, 4}, {0, -1}}) {
        EXPECT_EQ(call(GET_INDEX, {nv, i}), -1) << nv << "," << i;
        EXPECT_EQ(call(SET_INDEX, {nv, i, 1}), -1) << nv << "," << i;
    }
    EXPECT_EQ(call("int getRef(int n)", {0}), 200);
    EXPECT_EQ(call("int getRef(int n)", {1}), -1);
    EXPECT_EQ(call("int getRef(int n)", {-1}), -1);
}

TEST_F(SelectedObject, NameStatusAndDefault) {
    std::string longName(200, 'n');
    BuiltinArgs a;
    a.text(0, longName.data(), int32_t(longName.size() + 1));
    EXPECT_EQ(callRuntimeInt("int setName(char *s)", a), 0);
    // The 200 characters are cut to 127 and the call still returns 0.
    EXPECT_EQ(std::string(o->name), std::string(127, 'n'));

    EXPECT_EQ(call("int setStatus()", {}), 0);
    EXPECT_EQ(o->flags, 0);
    o->faces[0].mark = 3;
    // Cleared first, so the 1 checked below must come from default().
    o->changed = 0;
    EXPECT_EQ(call("int default()", {}), 0);
    EXPECT_EQ(o->position.x + o->position.y + o->position.z, 0.0f);
    EXPECT_EQ(o->rotation.x + o->rotation.y + o->rotation.z, 0.0f);
    EXPECT_EQ(o->changed, 1);

    // Without a selection every row refuses.
    selectedObject = nullptr;
    EXPECT_EQ(callRuntimeInt("int setName(char *s)", a), -1);
    for (const char* d : {"int setStatus()", "int default()"}) EXPECT_EQ(call(d, {}), -1) << d;
    EXPECT_EQ(call(GET_INDEX, {0, 0}), -1);
    EXPECT_EQ(call("int getRef(int n)", {0}), -1);
}

}  // namespace
