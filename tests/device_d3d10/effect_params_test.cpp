// The effect parameters on Direct3D 10.1: the shared setters reach the effect's variables by name.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d3d10_test_support.h"
#include "device/buffers/effect_storage.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_store.h"
#include "device/view_matrices.h"

namespace {

// LIGHT, EYE and FOG are summed into oPos and TINT scales the pixel colour, so tests can look for
// the first three among the vertex constants and for TINT among the pixel constants.
const char* const PARAMS_SCRIPT =
    "[VERTEXFORMAT]\n\tXYZ DIFFUSE TEX0\n[DEFINES]\n\tTEXTURE Tex;\n\tMATRIX WORLD;\n\tVECTOR LIGHT;\n"
    "\tVECTOR EYE;\n\tVECTOR FOG;\n\tPSVECTOR TINT;\n[TECHNIQUE]\n\t[PASS0]\n\t\t[POSITION]\n"
    "\t\t\tpos = iPos *4 WORLD;\n\t\t\toPos = pos + LIGHT + EYE + FOG;\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n"
    "\t\t[MAPPING0]\n\t\t\toTexture0.xy = iTexture0.xy;\n\t\t[SHADER]\n\t\t\tOut = sample(0,Tex0);\n"
    "\t\t\tOut = Out * TINT;\n\t\t[RENDER_STATE]\n\t\t\tTexture[0] Tex\n\t\t\tTextureCoordinate[0] TexCoo0\n[END]\n";

// Holds one buffer with the script's effect compiled. The effect pointer is borrowed from the
// buffer's compiled effect and must not be used after devBufferFree.
class Params10 : public Recorded10 {
protected:
    void SetUp() override {
        // The base set-up comes first because the buffer is attached to its device, and the buffer
        // is attached before the effect is set.
        Recorded10::SetUp();
        devBufferAttach(buffer, *dev);
        char* error = devBufferSetEffect(buffer, PARAMS_SCRIPT);
        ASSERT_EQ(error, nullptr) << error;
        ASSERT_TRUE(buffer.compiledEffect && buffer.compiledEffect->backend);
        effect = buffer.compiledEffect->backend->effect.get();
    }
    void TearDown() override {
        // The buffer goes before the base class takes its device down.
        devBufferFree(buffer);
        Recorded10::TearDown();
    }

    // Returns a copy of the values the effect holds for the variable, so setters can be checked
    // without applying a pass. Kept in a local, it serves as a snapshot to compare with later.
    std::vector<float> value(const char* name) {
        D3D10EffectVariable* v = effect->GetVariableByName(name);
        return v->values();
    }

    EffectBuffer buffer;
    D3D10Effect* effect = nullptr;
};

TEST_F(Params10, VectorsTakeTheirFourthComponentFromTheSetter) {
    // A single float is spread over x, y and z, and w becomes 0. Below, a point gets w = 1 and a
    // vector w = 0, while the four-float setter takes w from its caller.
    devBufferSetFloat(buffer, "LIGHT", 2.5f);
    EXPECT_EQ(value("LIGHT"), (std::vector<float>{2.5f, 2.5f, 2.5f, 0.0f}));
    devBufferSetPoint(buffer, "EYE", Vec3{1, 2, 3});
    EXPECT_EQ(value("EYE"), (std::vector<float>{1, 2, 3, 1}));
    devBufferSetVector(buffer, "FOG", Vec3{4, 5, 6});
    EXPECT_EQ(value("FOG"), (std::vector<float>{4, 5, 6, 0}));
    devBufferSetVector4f(buffer, "TINT", 0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(value("TINT"), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // What is set is what the pass uploads.
    D3D10EffectPass* pass = buffer.compiledEffect->backend->technique->GetPassByIndex(0);
    ASSERT_EQ(pass->Apply(0), S_OK);
    const std::vector<uint8_t>& pixel = dev->backend->device->context11()->pipeline().ps.constantBuffers[0]->data;
    // The constant buffer is bytes, four to a float, and is copied out to be searched as floats.
    std::vector<float> image(pixel.size() / 4);
    std::memcpy(image.data(), pixel.data(), pixel.size());
    const std::vector<float> tint = value("TINT");
    // Looks for TINT's four values side by side anywhere in the buffer, so the test does not
    // depend on the variable's offset.
    EXPECT_NE(std::search(image.begin(), image.end(), tint.begin(), tint.end()), image.end());
    // A name the effect does not declare sets nothing, and nothing fails.
    devBufferSetFloat(buffer, "NOTHING", 1.0f);
    // LIGHT exists but is a vector, so the matrix setter leaves it as it was.
    devBufferSetMatrix(buffer, "LIGHT", std::vector<float>(16, 9.0f).data());
    EXPECT_EQ(value("LIGHT"), (std::vector<float>{2.5f, 2.5f, 2.5f, 0.0f}));
}

// LIGHT, EYE and WORLD are the only constants of their first letters: a name the script does not
// declare that starts with the same letter reaches none of them, and the pass uploads what was set.
TEST_F(Params10, AnUndeclaredNameSharingAnInitialSetsNothing) {
    devBufferSetFloat(buffer, "LIGHT", 2.5f);
    devBufferSetPoint(buffer, "EYE", Vec3{1, 2, 3});
    // WORLD has not been set in this test, so whatever it holds now is the value to compare with
    // after the writes.
    const std::vector<float> world = value("WORLD");
    // LAMP, LX and LAMPS share their initial with LIGHT, EXTRA with EYE and WRONG with WORLD.
    // Between them they go through the float, four-float, point, matrix and array setters, each
    // writing 7.
    devBufferSetFloat(buffer, "LAMP", 7.0f);
    devBufferSetVector4f(buffer, "LX", 7.0f, 7.0f, 7.0f, 7.0f);
    devBufferSetPoint(buffer, "EXTRA", Vec3{7, 7, 7});
    devBufferSetMatrix(buffer, "WRONG", std::vector<float>(16, 7.0f).data());
    devBufferSetVectorArray(buffer, "LAMPS", 0, Vec3{7, 7, 7});
    EXPECT_EQ(value("LIGHT"), (std::vector<float>{2.5f, 2.5f, 2.5f, 0.0f}));
    EXPECT_EQ(value("EYE"), (std::vector<float>{1, 2, 3, 1}));
    EXPECT_EQ(value("WORLD"), world);
    D3D10EffectPass* pass = buffer.compiledEffect->backend->technique->GetPassByIndex(0);
    ASSERT_EQ(pass->Apply(0), S_OK);
    const std::vector<uint8_t>& vertex = dev->backend->device->context11()->pipeline().vs.constantBuffers[0]->data;
    std::vector<float> image(vertex.size() / 4);
    std::memcpy(image.data(), vertex.data(), vertex.size());
    // No declared name was given a 7, so a single one here would mean that a stray write reached
    // the upload.
    EXPECT_EQ(std::count(image.begin(), image.end(), 7.0f), 0);
    // Exactly three: x, y and z of LIGHT, whose w is 0.
    EXPECT_EQ(std::count(image.begin(), image.end(), 2.5f), 3);
}

TEST_F(Params10, MatrixProductsAndDefaults) {
    Mat4 world;
    mat4Identity(world);
    // Element 12 is the first of the fourth row, the x translation for row vectors. Finding it
    // again at index 12 shows that the matrix arrives untransposed.
    world.m[12] = 5.0f;
    // The matrix goes to the device first; devBufferSetWorld then takes it from there for the
    // variable named.
    devSetWorld(*dev, world);
    devBufferSetWorld(buffer, "WORLD");
    EXPECT_EQ(value("WORLD")[12], 5.0f);
    devBufferSetFloat(buffer, "LIGHT", 3.0f);
    // Defaults are identity for the matrix and zero for the vectors. LIGHT held 3, 3, 3, 0 and
    // loses it.
    devBufferDefaultConstants(buffer);
    const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(value("WORLD"), identity);
    EXPECT_EQ(value("LIGHT"), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(value("TINT"), (std::vector<float>{0, 0, 0, 0}));
}

// Slot -1 is secondary surface 0; a slot without a texture keeps the binding.
TEST_F(Params10, TexturesBindSurfacesAndKeepTheirBindingForAnEmptySlot) {
    // The surface must exist before slot -1 can name it.
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 64, 64));
    devBufferSetTexture(buffer, "Tex", -1);
    D3D10EffectVariable* tex = effect->GetVariableByName("Tex");
    EXPECT_EQ(tex->resource(), dev->backend->surfaceShaderView[0].get());
    devBufferSetTexture(buffer, "Tex", 7);  // nothing in slot 7
    EXPECT_EQ(tex->resource(), dev->backend->surfaceShaderView[0].get());
    devBufferSetTexture(buffer, "Tex", -25);  // names no surface
    EXPECT_EQ(tex->resource(), dev->backend->surfaceShaderView[0].get());
    TextureStore store;
    // The store is a local that the device points to for a while. currentStore has to go back to
    // mainStore before the test ends, or the device would keep a pointer to a dead object.
    devStoreAttach(store, dev.get());
    dev->currentStore = &store;
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    // Slot 7 was empty above and kept the old binding. Now that it holds a 4 x 4 texture, the same
    // call changes the binding.
    devStoreSet(store, 7, 4, 4, pixels.data(), 4, 4, 0);
    devBufferSetTexture(buffer, "Tex", 7);
    EXPECT_EQ(tex->resource(), reinterpret_cast<D3D10ShaderResourceView*>(devTextureView(devTextureGet(store, 7))));
    dev->currentStore = dev->mainStore;
    devBufferSetSampler(buffer, "Tex", 1);
    EXPECT_NE(buffer.samplerVariables[1], nullptr);
}

}  // namespace

namespace {

// Vector arrays are written through a staging array of the declared count: an element outside it,
// or a name the script did not declare (even one the effect has), writes nothing.
TEST_F(Recorded10, VectorArraysStayInsideTheirDeclaration) {
    const char* script =
        "[VERTEXFORMAT]\n\tXYZ DIFFUSE\n[DEFINES]\n\tMATRIX WORLD;\n\tVECTOR L[3];\n[TECHNIQUE]\n\t[PASS0]\n"
        "\t\t[POSITION]\n\t\t\toPos = iPos *4 WORLD + L[0] + L[1] + L[2];\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n"
        "\t\t[SHADER]\n\t\t\tOut = Diffuse;\n[END]\n";
    EffectBuffer buffer;
    devBufferAttach(buffer, *dev);
    char* error = devBufferSetEffect(buffer, script);
    ASSERT_EQ(error, nullptr) << error;
    D3D10Effect* effect = buffer.compiledEffect->backend->effect.get();
    D3D10EffectVariable* lights = effect->GetVariableByName("L");
    ASSERT_TRUE(lights->IsValid());
    ASSERT_EQ(lights->elements(), 3u);
    devBufferSetVectorArray(buffer, "L", 2, Vec3{1, 2, 3});
    // Three elements of four floats make 12 values. Element 2 starts at 2 * 4 = 8, and its w at
    // index 11 stays 0.
    std::vector<float> expected(12, 0.0f);
    expected[8] = 1;
    expected[9] = 2;
    expected[10] = 3;
    EXPECT_EQ(lights->values(), expected);
    // One past the last element, one below the first and one far outside: each must leave all 12
    // values alone.
    for (int32_t element : {3, -1, 5000}) devBufferSetVectorArray(buffer, "L", element, Vec3{9, 9, 9});
    EXPECT_EQ(lights->values(), expected);
    // The effect's own constant is no script parameter.
    D3D10EffectVariable* own = nullptr;
    // Picks a vector the effect has but the script did not declare; with several, the last one
    // wins. If there is none, the check below is skipped.
    for (const auto& v : effect->variables())
        if (v->name() != "L" && v->name() != "WORLD" && v->kind() == D3D10EffectKind::VECTOR) own = v.get();
    if (own) {
        const std::vector<float> before = own->values();
        devBufferSetVectorArray(buffer, own->name().c_str(), 0, Vec3{9, 9, 9});
        EXPECT_EQ(own->values(), before) << own->name();
    }
    // The buffer is local to the test, so it is freed here, while the fixture's device still
    // exists. The effect and variable pointers above are not to be used after this.
    devBufferFree(buffer);
}

}  // namespace
