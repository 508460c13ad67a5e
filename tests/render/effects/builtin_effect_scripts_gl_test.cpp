// The built-in effect scripts on llvmpipe, each compiled at most once
// in a run of the suite: each text declares what its effect must declare, compiles, binds its samplers and draws;
// a few are drawn on a 32 x 32 quad facing the camera and their pixels compared with the values
// their lighting formulas give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "render/effects/builtin_effect_draw.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/sampler_binding.h"
#include "shader/render_states.h"
#include "shader/translator.h"

namespace {

// Declarations as the effects must make them ("KIND NAME", constants with their values), by part.
const std::string OBJECT = "MATRIX WORLD;MATRIX REFLEC;MATRIX VIEWPROJ;VECTOR VSParams;PSVECTOR PSParams;";
const std::string MORPH = "VECTOR Interpolant;";
const std::string SKINNED = "MATRIX PALETTE[192];";
const std::string TEX_BUMP = "TEXTURE Tex;TEXTURE Bump;";
const std::string MED = "CONST med=0.5,0.5,0.5,0.0;";
const std::string ONE = "PSCONST value_one=1.0,1.0,1.0,0.0;";
const std::string POINT = "VECTOR Light;VECTOR Attenuation;" + MED + ONE;
const std::string PIXEL_LIGHT = OBJECT + TEX_BUMP + POINT + "PSVECTOR Color;PSVECTOR Range;";
const std::string VERTEX_LIGHT = OBJECT + TEX_BUMP + POINT + "VECTOR Color;VECTOR Range;";
const std::string DIRECTIONAL = OBJECT + TEX_BUMP + "VECTOR LightDir;PSVECTOR Color;" + MED + ONE;
const std::string SPOT_MAP = "TEXTURE Spot;MATRIX REF;PSVECTOR Radius;PSCONST pszero=0.0,0.0,0.0,0.0;";
const std::string SKINNED_BUMP =
    SKINNED + VERTEX_LIGHT + "TEXTURE Env;VECTOR Camera;VECTOR Factor;PSCONST psenv=0.2,0.2,0.8,1.0;";
const std::string ENVMAP = OBJECT + TEX_BUMP +
                           "TEXTURE Env;VECTOR Ambient;VECTOR Color;VECTOR VECLIGHT;VECTOR CAMERA;CONST med=0.5,0.3;"
                           "PSCONST psone=0.2,0.2,0.8,1.0;";
const std::string AMBIENT = OBJECT + TEX_BUMP + "PSVECTOR Ambient;";
const std::string DIRECTIONAL_AMBIENT = DIRECTIONAL + "PSVECTOR Ambient;";
const std::string WATER = OBJECT + "TEXTURE Tex;TEXTURE Env;TEXTURE Bump;PSVECTOR Color;PSVECTOR SCALE;PSVECTOR PARAMS;"
                                   "PSVECTOR PARAMS2;PSVECTOR PARAMS3;";
const std::string VOLUME = "VECTOR Light;VECTOR VAR;MATRIX VIEWPROJ;MATRIX VIEW;MATRIX PROJNEARPLANE;VECTOR VSParams;"
                           "PSVECTOR PSParams;CONST zero;";
const std::string REFLECTION = OBJECT + "TEXTURE Tex;TEXTURE Phong;MATRIX LIGHT;VECTOR Camera;"
                                        "CONST cst=0.075,0.075,0.075,0.0;PSCONST psone=1.0,1.0,1.0,0.63;";
const std::string SHADOW_MAP = "MATRIX WORLD;MATRIX VIEWPROJ;VECTOR VSParams;PSVECTOR PSParams;TEXTURE Tex;VECTOR LIGHTPOS;"
                               "VECTOR MULTI;";
const std::string ONE_MAP = SHADOW_MAP + "TEXTURE Shd;MATRIX REF;PSCONST psone=1.0,1.0,1.0,1.0;";
const std::string FOUR_MAPS = SHADOW_MAP + "TEXTURE Shd1;TEXTURE Shd2;TEXTURE Shd3;TEXTURE Shd4;MATRIX REF1;MATRIX REF2;"
                                           "MATRIX REF3;MATRIX REF4;PSCONST psone=1.0,1.0,1.0,1.0;";
const std::string TREE_CST = "CONST cst=0.00001;";
const std::string ONE_TEST = "TEXTURE Shd;MATRIX REF;VECTOR LIGHTPOS;VECTOR MULTI;";
const std::string FOUR_TESTS = "TEXTURE Shd1;TEXTURE Shd2;TEXTURE Shd3;TEXTURE Shd4;MATRIX REF1;MATRIX REF2;MATRIX REF3;"
                               "MATRIX REF4;VECTOR LIGHTPOS;VECTOR MULTI;";
const std::string SPOT_TEST = "TEXTURE Shd;VECTOR LIGHTPOS;VECTOR MULTI;";  // REF comes with the spot map
const std::string SOFT_TEST = ONE_TEST + "PSCONST value_zero=0.0,0.0,0.0,0.0;PSCONST pszero=0.0,0.0,0.0,0.0;"
                                         "PSCONST psone=1.0,1.0,1.0,1.0;";
const std::string SOFT_CONSTANTS =
    "PSCONST value_zero=0.0,0.0,0.0,0.0;PSCONST pszero=0.0,0.0,0.0,0.0;PSCONST psone=1.0,1.0,1.0,1.0;PSVECTOR FALLOFF;";
const std::string SPOT_SOFT = ONE_TEST + SOFT_CONSTANTS;
const std::string FOUR_SOFT = FOUR_TESTS + SOFT_CONSTANTS;
const std::string SPOTM_SOFT = SPOT_TEST + "PSCONST value_zero=0.0,0.0,0.0,0.0;PSCONST psone=1.0,1.0,1.0,1.0;PSVECTOR FALLOFF;";
const std::string ENVMAP_SHADOWED = OBJECT + TEX_BUMP +
                                    "TEXTURE Env;VECTOR Ambient;VECTOR Color;VECTOR VECLIGHT;VECTOR CAMERA;"
                                    "CONST med=0.5,0.3;PSCONST pss=0.2,0.2,0.8,1.0;";
const std::string CLOUD = "TEXTURE Tex;MATRIX WORLD;MATRIX MODEL;MATRIX WORLDVIEW;VECTOR PSIZE;";
const std::string CLOUD_DRAWN = CLOUD + "MATRIX REFLEC;MATRIX VIEWPROJ;PSVECTOR Color;";
const std::string CLOUD_PARAMS = "VECTOR VSParams;PSVECTOR PSParams;";  // all but the plain cloud
const std::string CLOUD_LIT =
    CLOUD_DRAWN + "VECTOR Light;VECTOR Attenuation;PSVECTOR Range;VECTOR LIGHTPOS;VECTOR MULTI;";

// States a script must set: A additive (One, One), T alpha test 0x0F Greater, V alpha test with the
// reference from the running script, Z colour kept (Zero, One) without depth writes, W depth writes
// without blending, - none of these.
struct Expected {
    const char* name;
    const char* technique;
    std::string declarations;
    const char* states;
};

const std::vector<Expected>& expectedScripts()
{
    static const std::vector<Expected> rows = {
        {"EFFECT_SCRIPT_SHADER_POINTCLOUD_SHADOWS", "Model3", CLOUD + "VECTOR LIGHTPOS;VECTOR MULTI;" + CLOUD_PARAMS, "-"},
        {"EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1", "Model3", CLOUD_LIT + "TEXTURE Shd;MATRIX REF;" + CLOUD_PARAMS, "A"},
        {"EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4", "Model3",
         CLOUD_LIT + "TEXTURE Shd1;TEXTURE Shd2;TEXTURE Shd3;TEXTURE Shd4;MATRIX REF1;MATRIX REF2;MATRIX REF3;MATRIX REF4;" +
             CLOUD_PARAMS,
         "A"},
        {"EFFECT_SCRIPT_SHADER_POINTCLOUD", "Model3", CLOUD_DRAWN, "-"},
        {"EFFECT_SCRIPT_SHADER_DOF", "Model3", "TEXTURE Tex;MATRIX PROJ;VECTOR ALPHA;PSVECTOR PARAMS;", "-"},
        {"EFFECT_SCRIPT_FLAT", "Model3", OBJECT + TEX_BUMP, "T"},
        {"EFFECT_SCRIPT_FLAT_MORPH", "Model3", OBJECT + TEX_BUMP + MORPH, "T"},
        {"SHADOWMAPPING1", "Model3", ONE_MAP, "Z"},
        {"SHADOWMAPPING4", "Model3", FOUR_MAPS, "Z"},
        {"SHADOWMAPPINGS", "Model3", ONE_MAP, "Z"},
        {"SHADOWZBUFFER", "Model3", SHADOW_MAP, "W"},
        {"SHADOWMAPPING1_MORPH", "Model3", ONE_MAP + MORPH, "Z"},
        {"SHADOWMAPPING4_MORPH", "Model3", FOUR_MAPS + MORPH, "Z"},
        {"SHADOWMAPPINGS_MORPH", "Model3", ONE_MAP + MORPH, "Z"},
        {"SHADOWZBUFFER_MORPH", "Model3", SHADOW_MAP + MORPH, "W"},
        {"SHADOWMAPPING1_TREE", "Model3", ONE_MAP + SKINNED + TREE_CST, "Z"},
        {"SHADOWMAPPING4_TREE", "Model3", FOUR_MAPS + SKINNED + TREE_CST, "Z"},
        {"SHADOWMAPPINGS_TREE", "Model3", ONE_MAP + SKINNED, "Z"},
        {"SHADOWZBUFFER_TREE", "Model3", SHADOW_MAP + SKINNED, "W"},
        {"EFFECT_SCRIPT_SHADOWVEGETALS", "All Cards",
         "TEXTURE Tex;TEXTURE Shadow;MATRIX WORLD;MATRIX VIEWPROJ;VECTOR Decal;VECTOR VSParams;PSVECTOR PSParams;", "-"},
        {"EFFECT_SCRIPT_REF", "Model3", REFLECTION, "-"},
        {"EFFECT_SCRIPT_REF_MORPH", "Model3", REFLECTION + MORPH, "-"},
        {"EFFECT_SCRIPT_WATER_AMB_BASIC", "Model3", WATER, "-"},
        {"EFFECT_SCRIPT_WATER_BASIC", "Model3", WATER, "-"},
        {"EFFECT_SCRIPT_WATER_AMB_BUMP", "Model3", WATER, "-"},
        {"EFFECT_SCRIPT_WATER_BUMP", "Model3", WATER, "-"},
        {"EFFECT_SCRIPT_BUMP", "Model3",
         OBJECT + TEX_BUMP + "VECTOR Light;VECTOR Color;VECTOR Attenuation;VECTOR Range;VECTOR Light2;VECTOR Color2;"
                             "VECTOR Attenuation2;VECTOR Ambient;VECTOR Camera;VECTOR Specular;CONST up=0.0,-1.0,0.0;" +
             MED + ONE,
         "T"},
        {"EFFECT_SCRIPT_MORPH_EMPTY_BASIC", "Model3", VERTEX_LIGHT + MORPH, "AT"},
        {"EFFECT_SCRIPT_MORPH_PLAIN_BASIC", "Model3", VERTEX_LIGHT + MORPH, "AT"},
        {"EFFECT_SCRIPT_SHADOW_MORPH", "Model3", VOLUME + "MATRIX WORLD;" + MORPH, "-"},
        {"EFFECT_SCRIPT_MORPH_AMB", "Model3", AMBIENT + MORPH, "T"},
        {"EFFECT_SCRIPT_BUMP2_BASIC", "Model3", SKINNED_BUMP, "AT"},
        {"EFFECT_SCRIPT_BUMP2_AMB", "Model3", AMBIENT + SKINNED, "T"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_BASIC", "Model3", ENVMAP, "T"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC", "Model3", ENVMAP + MORPH, "T"},
        {"EFFECT_SCRIPT_BUMPWO_BASIC", "Model3", PIXEL_LIGHT, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_MORPH_BASIC", "Model3", PIXEL_LIGHT + MORPH, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_A_BASIC", "Model3", PIXEL_LIGHT, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_A_MORPH_BASIC", "Model3", PIXEL_LIGHT + MORPH, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_D_BASIC", "Model3", DIRECTIONAL, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC", "Model3", DIRECTIONAL + MORPH, "AT"},
        {"EFFECT_SCRIPT_SHADOWS_INSIDE", "All cards", VOLUME + "MATRIX WORLD;VECTOR Len;VECTOR ZNear;", "-"},
        {"EFFECT_SCRIPT_LIGHTMAPS", "All Cards",
         "TEXTURE LightTex;MATRIX WORLD;MATRIX VIEWPROJ;VECTOR Decal;VECTOR VSParams;PSVECTOR PSParams;", "-"},
        {"EFFECT_SCRIPT_BUMPWO_D_AMB", "Model3", DIRECTIONAL_AMBIENT, "V"},
        {"EFFECT_SCRIPT_BUMPWO_D_AMB_MORPH", "Model3", DIRECTIONAL_AMBIENT + MORPH, "V"},
        {"EFFECT_SCRIPT_AMBIENT", "Model3", AMBIENT, "T"},
        {"EFFECT_SCRIPT_AMBIENT_MORPH", "Model3", AMBIENT + MORPH, "T"},
        {"EFFECT_SCRIPT_SHADOWOBJTREE", "Model3", VOLUME + SKINNED, "-"},
        {"EFFECT_SCRIPT_SHADOWVOLUM", "Model3", VOLUME + "MATRIX WORLD;", "-"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_AMB", "Model3", ENVMAP, "T"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB", "Model3", ENVMAP + MORPH, "T"},
        {"EFFECT_SCRIPT_MORPH_EMPTY_SPM", "Model3", VERTEX_LIGHT + MORPH + SPOT_MAP, "AT"},
        {"EFFECT_SCRIPT_MORPH_PLAIN_SPM", "Model3", VERTEX_LIGHT + MORPH + SPOT_MAP, "AT"},
        {"EFFECT_SCRIPT_BUMP2_SPM", "Model3", SKINNED_BUMP + SPOT_MAP, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_SPM", "Model3", PIXEL_LIGHT + SPOT_MAP, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_MORPH_SPM", "Model3", PIXEL_LIGHT + MORPH + SPOT_MAP, "AT"},
        {"EFFECT_SCRIPT_MORPH_EMPTY_ONE", "Model3", VERTEX_LIGHT + MORPH + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_MORPH_PLAIN_ONE", "Model3", VERTEX_LIGHT + MORPH + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_MORPH_EMPTY_FOURTY", "Model3", VERTEX_LIGHT + MORPH + FOUR_TESTS, "AT"},
        {"EFFECT_SCRIPT_MORPH_PLAIN_FOURTY", "Model3", VERTEX_LIGHT + MORPH + FOUR_TESTS, "AT"},
        {"EFFECT_SCRIPT_MORPH_EMPTY_SPOT", "Model3", VERTEX_LIGHT + MORPH + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_MORPH_PLAIN_SPOT", "Model3", VERTEX_LIGHT + MORPH + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_ONE", "Model3", PIXEL_LIGHT + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_MORPH_ONE", "Model3", PIXEL_LIGHT + MORPH + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_FOURTY", "Model3", PIXEL_LIGHT + FOUR_TESTS, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY", "Model3", PIXEL_LIGHT + MORPH + FOUR_TESTS, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_A_ONE", "Model3", PIXEL_LIGHT + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_A_MORPH_ONE", "Model3", PIXEL_LIGHT + MORPH + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_A_FOURTY", "Model3", PIXEL_LIGHT + FOUR_TESTS, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY", "Model3", PIXEL_LIGHT + MORPH + FOUR_TESTS, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_D_ONE", "Model3", DIRECTIONAL + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_D_MORPH_ONE", "Model3", DIRECTIONAL + MORPH + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_SPOT", "Model3", PIXEL_LIGHT + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_MORPH_SPOT", "Model3", PIXEL_LIGHT + MORPH + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMP2_ONE", "Model3", SKINNED_BUMP + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMP2_FOURTY", "Model3", SKINNED_BUMP + FOUR_TESTS, "AT"},
        {"EFFECT_SCRIPT_BUMP2_SPOT", "Model3", SKINNED_BUMP + ONE_TEST, "AT"},
        {"EFFECT_SCRIPT_MORPH_EMPTY_SPOTM", "Model3", VERTEX_LIGHT + MORPH + SPOT_MAP + SPOT_TEST, "AT"},
        {"EFFECT_SCRIPT_MORPH_PLAIN_SPOTM", "Model3", VERTEX_LIGHT + MORPH + SPOT_MAP + SPOT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMP2_SPOTM", "Model3", SKINNED_BUMP + SPOT_MAP + SPOT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_SPOTM", "Model3", PIXEL_LIGHT + SPOT_MAP + SPOT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM", "Model3", PIXEL_LIGHT + MORPH + SPOT_MAP + SPOT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_D_MIX_ONE", "Model3", DIRECTIONAL + "PSVECTOR Ambient;" + ONE_TEST, "T"},
        {"EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE", "Model3", DIRECTIONAL + MORPH + "PSVECTOR Ambient;" + ONE_TEST, "T"},
        {"EFFECT_SCRIPT_MORPH_EMPTY_ONE_SOFT", "Model3", VERTEX_LIGHT + MORPH + SOFT_TEST, "AT"},
        {"EFFECT_SCRIPT_MORPH_PLAIN_ONE_SOFT", "Model3", VERTEX_LIGHT + MORPH + SOFT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_ONE_SOFT", "Model3", PIXEL_LIGHT + SOFT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_MORPH_ONE_SOFT", "Model3", PIXEL_LIGHT + MORPH + SOFT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_A_ONE_SOFT", "Model3", PIXEL_LIGHT + SOFT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_A_MORPH_ONE_SOFT", "Model3", PIXEL_LIGHT + MORPH + SOFT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_D_ONE_SOFT", "Model3", DIRECTIONAL + SOFT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_D_MORPH_ONE_SOFT", "Model3", DIRECTIONAL + MORPH + SOFT_TEST, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_D_MIX_ONE_SOFT", "Model3", DIRECTIONAL + "PSVECTOR Ambient;" + SOFT_TEST, "T"},
        {"EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE_SOFT", "Model3", DIRECTIONAL + MORPH + "PSVECTOR Ambient;" + SOFT_TEST, "T"},
        {"EFFECT_SCRIPT_BUMP2_ONE_SOFT", "Model3", SKINNED_BUMP + SOFT_TEST, "AT"},
        {"EFFECT_SCRIPT_MORPH_EMPTY_FOURTY_SOFT", "Model3", VERTEX_LIGHT + MORPH + FOUR_SOFT, "AT"},
        {"EFFECT_SCRIPT_MORPH_PLAIN_FOURTY_SOFT", "Model3", VERTEX_LIGHT + MORPH + FOUR_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMP2_FOURTY_SOFT", "Model3", SKINNED_BUMP + FOUR_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT", "Model3", PIXEL_LIGHT + FOUR_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY_SOFT", "Model3", PIXEL_LIGHT + MORPH + FOUR_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_A_FOURTY_SOFT", "Model3", PIXEL_LIGHT + FOUR_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY_SOFT", "Model3", PIXEL_LIGHT + MORPH + FOUR_SOFT, "AT"},
        {"EFFECT_SCRIPT_MORPH_EMPTY_SPOT_SOFT", "Model3", VERTEX_LIGHT + MORPH + SPOT_SOFT, "AT"},
        {"EFFECT_SCRIPT_MORPH_PLAIN_SPOT_SOFT", "Model3", VERTEX_LIGHT + MORPH + SPOT_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMP2_SPOT_SOFT", "Model3", SKINNED_BUMP + SPOT_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_SPOT_SOFT", "Model3", PIXEL_LIGHT + SPOT_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_MORPH_SPOT_SOFT", "Model3", PIXEL_LIGHT + MORPH + SPOT_SOFT, "AT"},
        {"EFFECT_SCRIPT_MORPH_EMPTY_SPOTM_SOFT", "Model3", VERTEX_LIGHT + MORPH + SPOT_MAP + SPOTM_SOFT, "AT"},
        {"EFFECT_SCRIPT_MORPH_PLAIN_SPOTM_SOFT", "Model3", VERTEX_LIGHT + MORPH + SPOT_MAP + SPOTM_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMP2_SPOTM_SOFT", "Model3", SKINNED_BUMP + SPOT_MAP + SPOTM_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_SPOTM_SOFT", "Model3", PIXEL_LIGHT + SPOT_MAP + SPOTM_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM_SOFT", "Model3", PIXEL_LIGHT + MORPH + SPOT_MAP + SPOTM_SOFT, "AT"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_ONE", "Model3", ENVMAP_SHADOWED + ONE_TEST, "T"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE", "Model3", ENVMAP_SHADOWED + MORPH + ONE_TEST, "T"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY", "Model3", ENVMAP_SHADOWED + FOUR_TESTS, "T"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY", "Model3", ENVMAP_SHADOWED + MORPH + FOUR_TESTS, "T"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_ONE_SOFT", "Model3", ENVMAP_SHADOWED + SOFT_TEST, "T"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE_SOFT", "Model3", ENVMAP_SHADOWED + MORPH + SOFT_TEST, "T"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY_SOFT", "Model3", ENVMAP_SHADOWED + FOUR_SOFT, "T"},
        {"EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY_SOFT", "Model3", ENVMAP_SHADOWED + MORPH + FOUR_SOFT, "T"},
        {"EFFECT_SCRIPT_WATER_ONE_BASIC", "Model3", WATER + "PSVECTOR Ambient;PSCONST psmed=0.5,0.5,1.0,1.0;" + ONE_TEST, "-"},
        {"EFFECT_SCRIPT_WATER_ONE_BUMP", "Model3", WATER + "PSVECTOR Ambient;PSCONST psmed=0.5,0.5,1.0,1.0;" + ONE_TEST, "-"},
        {"EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC", "Model3",
         WATER + "PSVECTOR Ambient;PSCONST psmed=0.5,0.5,1.0,1.0;" + SOFT_TEST, "-"},
        {"EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP", "Model3",
         WATER + "PSVECTOR Ambient;PSCONST psmed=0.5,0.5,1.0,1.0;" + SOFT_TEST, "-"},
        {"EFFECT_SCRIPT_AMBIENT_ONE", "Model3", AMBIENT + ONE_TEST, "T"},
        {"EFFECT_SCRIPT_AMBIENT_MORPH_ONE", "Model3", AMBIENT + MORPH + ONE_TEST, "T"},
        {"EFFECT_SCRIPT_AMBIENT_FOURTY", "Model3", AMBIENT + FOUR_TESTS, "T"},
        {"EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY", "Model3", AMBIENT + MORPH + FOUR_TESTS, "T"},
    };
    return rows;
}

std::set<std::string> split(const std::string& text, char separator)
{
    std::set<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, separator);)
        if (!item.empty())
            out.insert(item);
    return out;
}

// The words of a section, from its header to the next word that begins with '['.
std::string sectionWords(const std::string& text, const std::string& header)
{
    const size_t at = text.find(header);
    if (at == std::string::npos)
        return "";
    std::istringstream in(text.substr(at + header.size()));
    std::string words;
    for (std::string w; in >> w && w[0] != '[';)
        words += (words.empty() ? "" : " ") + w;
    return words;
}

// [DEFINES] as "KIND NAME" items (constants with "=value"), ';'-separated.
std::string declarations(const std::string& text)
{
    std::string normalised;
    for (const std::string& item : split(sectionWords(text, "[DEFINES]"), ';')) {
        std::string trimmed = item;
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        normalised += trimmed + ";";
    }
    return normalised;
}

// The parameter name of a declaration ("MATRIX PALETTE[192]" -> PALETTE); empty for a constant.
std::string parameterOf(const std::string& declaration)
{
    if (declaration.rfind("CONST", 0) == 0 || declaration.rfind("PSCONST", 0) == 0)
        return "";
    std::string name = declaration.substr(declaration.find(' ') + 1);
    return name.substr(0, name.find('['));
}

constexpr int32_t CELL_ZWRITE = 112;  // the ZBufferWrite cell
constexpr int32_t CODE_ZERO = 517, CODE_ONE = 518, CODE_TRUE = 508, CODE_FALSE = 509, CODE_GREATER = 561;

// The material texel of the lit tests.
const uint8_t TEXEL[3] = {200, 100, 50};

class BuiltinScripts : public GlDevice {
protected:
    // Each effect is compiled once for the suite, when a test first needs it: a run of the whole
    // suite compiles the 44 once, a test run alone only its own.
    static EffectBuffer& compiled(int32_t slot)
    {
        if (effects[slot] == nullptr) {
            EffectBuffer* effect = new EffectBuffer;
            devBufferAttach(*effect, *dev);
            char* error = devBufferSetEffect(*effect, builtinEffectText(slot));
            effects[slot] = effect;
            errors[slot] = error != nullptr ? error : "";
            std::free(error);
        }
        return *effects[slot];
    }
    static void TearDownTestSuite()
    {
        for (EffectBuffer*& effect : effects) {
            devBufferDelete(effect);
            effect = nullptr;
        }
        GlDevice::TearDownTestSuite();
    }

    void TearDown() override
    {
        devBufferFree(quad);
        devViewportFull(*dev);
    }

    // Draws the slot's effect on the quad in a 32 x 32 viewport cleared to black; the GL layer's
    // report on standard error.
    std::string draw(int32_t slot)
    {
        devBufferFree(quad);
        quad = EffectBuffer{};
        EXPECT_TRUE(builtinQuadBuild(*dev, quad, BUILTIN_EFFECT_TABLE[slot].vertexFormat));
        EffectBuffer& effect = compiled(slot);
        builtinQuadParameters(effect);
        devSetViewport(*dev, 0, 0, SIZE, SIZE);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        ::testing::internal::CaptureStderr();
        builtinQuadDraw(*dev, effect, quad);
        devFrameEndFlush(*dev);
        uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
        image.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
        std::free(pixels);
        return ::testing::internal::GetCapturedStderr();
    }

    const uint8_t* pixel(int32_t x, int32_t y) const { return &image[(size_t(y) * size_t(width) + size_t(x)) * 4]; }

    ::testing::AssertionResult near(int32_t x, int32_t y, const double expected[3]) const
    {
        const uint8_t* p = pixel(x, y);
        for (int c = 0; c < 3; ++c)
            if (std::fabs(p[c] - expected[c]) > 2.0)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << ", "
                                                     << int(p[1]) << ", " << int(p[2]) << "; expected " << expected[0]
                                                     << ", " << expected[1] << ", " << expected[2];
        return ::testing::AssertionSuccess();
    }

    // A uniform w x h texture in slot n, given to the effect's texture `name`.
    void texture(int32_t slot, const char* name, int32_t n, const std::vector<uint8_t>& rgba, int32_t w, int32_t h)
    {
        devTextureSet(*dev, n, w, h, rgba.data(), w, h, 0);
        devBufferSetTexture(compiled(slot), name, n);
    }
    void uniformTexture(int32_t slot, const char* name, int32_t n, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i)
            rgba.insert(rgba.end(), {r, g, b, 255});
        texture(slot, name, n, rgba, 4, 4);
    }

    // A shadowed light member on `slot` with the side x side `map` as Shd: identity REF, LIGHTPOS at the
    // origin, MULTI.x 0.2; the light at (0, 0, -100), attenuation 50, range (1000, 700, 1/300), colour
    // (0.8, 0.6, 1).
    EffectBuffer& mapLit(int32_t slot, const std::vector<uint8_t>& map, int32_t side)
    {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        EffectBuffer& effect = compiled(slot);
        uniformTexture(slot, "Tex", 200, TEXEL[0], TEXEL[1], TEXEL[2]);
        uniformTexture(slot, "Bump", 201, 128, 128, 255);
        texture(slot, "Shd", 202, map, side, side);
        devBufferSetMatrix(effect, "REF", identity);
        devBufferSetVector4f(effect, "LIGHTPOS", 0, 0, 0, 0);
        devBufferSetVector4f(effect, "MULTI", 0.2f, 0, 0, 0);
        devBufferSetVector4f(effect, "Light", 0, 0, -100, 0);
        devBufferSetVector4f(effect, "Attenuation", 50, 0, 0, 0);
        devBufferSetVector4f(effect, "Range", 1000, 700, 1.0f / 300, 0);
        devBufferSetVector4f(effect, "Color", 0.8f, 0.6f, 1.0f, 1);
        return effect;
    }
    // The soft tests' map: 32 x 32 over the quad, one texel per pixel, columns 0-15 storing 0
    // (shadowed), the rest 1.
    EffectBuffer& halfShadowed(int32_t slot)
    {
        std::vector<uint8_t> halfShadow;
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < 32; ++column)
                halfShadow.insert(halfShadow.end(), {0, 0, 0, uint8_t(column < 16 ? 0 : 255)});
        return mapLit(slot, halfShadow, 32);
    }

    static constexpr int32_t SIZE = 32;
    static EffectBuffer* effects[BUILTIN_OWNED_SLOTS];
    static std::string errors[BUILTIN_OWNED_SLOTS];
    EffectBuffer quad;
    std::vector<uint8_t> image;
    int32_t width = 0, height = 0;
};

EffectBuffer* BuiltinScripts::effects[BUILTIN_OWNED_SLOTS] = {};
std::string BuiltinScripts::errors[BUILTIN_OWNED_SLOTS];

// Each script costs the driver a compile: the list is checked in four parts, which test shards can
// run side by side.
constexpr size_t SCRIPT_PARTS = 4;

class BuiltinScriptParts : public BuiltinScripts, public ::testing::WithParamInterface<size_t> {};

TEST_P(BuiltinScriptParts, EveryWrittenScriptDeclaresCompilesBindsAndDraws)
{
    int checked = 0;
    for (size_t i = GetParam(); i < expectedScripts().size(); i += SCRIPT_PARTS) {
        const Expected& row = expectedScripts()[i];
        SCOPED_TRACE(row.name);
        const int32_t slot = builtinEffectSlotOf(row.name);
        ASSERT_GE(slot, 0);
        const std::string text = builtinEffectText(slot);
        // The frame: the vertex format of the table, the technique word, LF line ends, [END].
        EXPECT_EQ(sectionWords(text, "[VERTEXFORMAT]"), BUILTIN_EFFECT_TABLE[slot].vertexFormat);
        EXPECT_EQ(sectionWords(text, "[TECHNIQUE]"), row.technique);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 6), "[END]\n");
        EXPECT_EQ(split(declarations(text), ';'), split(row.declarations, ';'));

        EffectBuffer& effect = compiled(slot);
        ASSERT_EQ(errors[slot], "");
        ASSERT_NE(effect.compiledEffect, nullptr);
        for (const std::string& declaration : split(row.declarations, ';')) {
            const std::string name = parameterOf(declaration);
            if (!name.empty()) {
                EXPECT_NE(devFxFindParam(effect.compiledEffect, name.c_str()), nullptr) << name;
            }
        }
        const int32_t kind = BUILTIN_EFFECT_TABLE[slot].bindingKind;
        if (kind >= 0 && kind != SAMPLER_KIND_UNTOUCHED) {
            effectsBindCompiledKind(effect, kind);
            for (int32_t i = 0; i < SAMPLER_KINDS[kind].count; ++i) {
                const SamplerPair& pair = SAMPLER_KINDS[kind].pairs[i];
                EXPECT_NE(effect.samplerVariables[pair.index], nullptr) << pair.name;
            }
        }
        const RenderStateTable& states = effect.translator->passRenderStates[0];
        const std::string wanted = row.states;
        if (wanted.find('A') != std::string::npos) {
            EXPECT_EQ(states.cells[RS_SRCBLEND], CODE_ONE);
            EXPECT_EQ(states.cells[RS_DSTBLEND], CODE_ONE);
        }
        if (wanted.find('Z') != std::string::npos) {
            EXPECT_EQ(states.cells[RS_SRCBLEND], CODE_ZERO);
            EXPECT_EQ(states.cells[RS_DSTBLEND], CODE_ONE);
            EXPECT_EQ(states.cells[CELL_ZWRITE], CODE_FALSE);
        }
        if (wanted.find('W') != std::string::npos) {
            EXPECT_EQ(states.cells[RS_BLEND], CODE_FALSE);
            EXPECT_EQ(states.cells[CELL_ZWRITE], CODE_TRUE);
        }
        if (wanted.find('T') != std::string::npos || wanted.find('V') != std::string::npos) {
            EXPECT_EQ(states.cells[RS_ALPHATEST], CODE_TRUE);
            EXPECT_EQ(states.cells[RS_ALPHAREF], wanted.find('V') != std::string::npos ? SHT_STATE_VARIABLE : 0x0F);
            EXPECT_EQ(states.cells[RS_ALPHAFUNC], CODE_GREATER);
        }
        const std::string glReport = draw(slot);
        EXPECT_EQ(glReport.find("d3d11 on GL"), std::string::npos) << glReport;
        EXPECT_NE(bufferD3D11(effect).formatLayouts[quad.formatCode], nullptr);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Quarters, BuiltinScriptParts, ::testing::Range(size_t(0), SCRIPT_PARTS));

TEST_F(BuiltinScripts, EveryOwnedSlotHasAWrittenScript)
{
    int texts = 0;
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot)
        texts += builtinEffectText(slot) != nullptr;
    EXPECT_EQ(texts, int(expectedScripts().size()));
    EXPECT_EQ(builtinEffectText(-1), nullptr);
    EXPECT_EQ(builtinEffectText(BUILTIN_OWNED_SLOTS), nullptr);
}

TEST_F(BuiltinScripts, FlatShowsTheTexelAndAmbientTheTexelTimesAmbient)
{
    uniformTexture(EFFECT_SCRIPT_FLAT, "Tex", 200, TEXEL[0], TEXEL[1], TEXEL[2]);
    ASSERT_EQ(draw(EFFECT_SCRIPT_FLAT), "");
    const double flat[3] = {200, 100, 50};
    for (int32_t at : {0, 16, 31})
        EXPECT_TRUE(near(at, at, flat));

    uniformTexture(EFFECT_SCRIPT_AMBIENT, "Tex", 200, TEXEL[0], TEXEL[1], TEXEL[2]);
    devBufferSetVector4f(compiled(EFFECT_SCRIPT_AMBIENT), "Ambient", 0.5f, 0.25f, 1.0f, 1.0f);
    ASSERT_EQ(draw(EFFECT_SCRIPT_AMBIENT), "");
    const double lit[3] = {100, 25, 50};
    EXPECT_TRUE(near(16, 16, lit));
}

// The per-pixel point light at a pixel of the quad (world = clip space, normal towards the viewer)
// lit from `light`: a flat bump (128, 128, 255) against the direction to the light at the pixel, the
// attenuation over the distance after the range fall-off, doubled or not, times texel and Color,
// clamped at 1. The direction's tangent components meet the bump's 0.004 and are left out.
void expectedLight(const float light[3], float attenuation, const float range[3], const float colour[3],
                   bool doubled, int32_t x, int32_t y, double out[3])
{
    const double px = (x + 0.5) / 16.0 - 1.0, py = 1.0 - (y + 0.5) / 16.0;
    const double r = std::sqrt((px - light[0]) * (px - light[0]) + (py - light[1]) * (py - light[1]) +
                               (0.5 - light[2]) * (0.5 - light[2]));
    const double cosine = (0.5 - light[2]) / r;
    double a = attenuation / r;
    if (r > range[1])
        a = r > range[0] ? 0.0 : a * (range[0] - r) * range[2];
    const double term = std::max((doubled ? 2.0 : 1.0) * cosine * a, 0.0);
    for (int c = 0; c < 3; ++c)
        out[c] = std::min(TEXEL[c] / 255.0 * colour[c] * term, 1.0) * 255.0;
}

TEST_F(BuiltinScripts, PixelPointLightDoublesItsTermUnlessSingleAndStopsAtTheRange)
{
    const float colour[3] = {0.8f, 0.6f, 1.0f};
    struct Case {
        int32_t slot;
        bool doubled;
        float light[3];
        float attenuation;
        float range[3];
    } const cases[] = {
        // A light far ahead: no fall-off, the whole quad lit alike.
        {EFFECT_SCRIPT_BUMPWO_BASIC, true, {0, 0, -100}, 50, {1000, 700, 1.0f / 300}},
        {EFFECT_SCRIPT_BUMPWO_A_BASIC, false, {0, 0, -100}, 50, {1000, 700, 1.0f / 300}},
        // A near light: the middle inside the fall-off band, the corners beyond the range.
        {EFFECT_SCRIPT_BUMPWO_BASIC, true, {0, 0, -1}, 1.2f, {1.8f, 1.26f, 1.0f / 0.54f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BUILTIN_EFFECT_TABLE[c.slot].name);
        EffectBuffer& effect = compiled(c.slot);
        uniformTexture(c.slot, "Tex", 200, TEXEL[0], TEXEL[1], TEXEL[2]);
        uniformTexture(c.slot, "Bump", 201, 128, 128, 255);
        devBufferSetVector4f(effect, "Light", c.light[0], c.light[1], c.light[2], 0);
        devBufferSetVector4f(effect, "Attenuation", c.attenuation, 0, 0, 0);
        devBufferSetVector4f(effect, "Range", c.range[0], c.range[1], c.range[2], 0);
        devBufferSetVector4f(effect, "Color", colour[0], colour[1], colour[2], 1);
        ASSERT_EQ(draw(c.slot), "");
        for (const int32_t at : {16, 12}) {
            double expected[3];
            expectedLight(c.light, c.attenuation, c.range, colour, c.doubled, at, at, expected);
            EXPECT_TRUE(near(at, at, expected));
        }
        double corner[3];
        expectedLight(c.light, c.attenuation, c.range, colour, c.doubled, 0, 0, corner);
        EXPECT_TRUE(near(0, 0, corner));
    }
    const uint8_t* beyond = pixel(0, 0);  // the last case: beyond Range.x, the cleared colour
    EXPECT_EQ(beyond[0] + beyond[1] + beyond[2], 0);
}

// The spot map projects Spot through REF (identity: the quad's own clip position), scaled by Radius
// about 0.5, in place of the light colour; outside the map and behind the light (w < 0) the light is
// zero. The per-pixel member
// doubles its term, the skinned one lights per vertex (clamped) and adds an environment, black here.
TEST_F(BuiltinScripts, SpotMapsLightWithTheProjectedSpotTextureAndNothingOutsideIt)
{
    const uint8_t spot[3] = {255, 128, 0};
    for (const int32_t slot : {int32_t(EFFECT_SCRIPT_BUMPWO_SPM), int32_t(EFFECT_SCRIPT_BUMP2_SPM)}) {
        SCOPED_TRACE(BUILTIN_EFFECT_TABLE[slot].name);
        EffectBuffer& effect = compiled(slot);
        uniformTexture(slot, "Tex", 200, TEXEL[0], TEXEL[1], TEXEL[2]);
        uniformTexture(slot, "Bump", 201, 128, 128, 255);
        uniformTexture(slot, "Spot", 202, spot[0], spot[1], spot[2]);
        uniformTexture(slot, "Env", 203, 0, 0, 0);
        devBufferSetVector4f(effect, "Light", 0, 0, -100, 0);
        devBufferSetVector4f(effect, "Attenuation", 50, 0, 0, 0);
        devBufferSetVector4f(effect, "Range", 1000, 700, 1.0f / 300, 0);
        devBufferSetVector4f(effect, "Color", 0, 0, 0, 0);  // not the light's colour here
        devBufferSetVector4f(effect, "Radius", 2, 2, 0, 0);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        devBufferSetMatrix(effect, "REF", identity);
        ASSERT_EQ(draw(slot), "");
        const double a = 50 / 100.5 * (slot == EFFECT_SCRIPT_BUMPWO_SPM ? 2.0 : 1.0);
        double expected[3];
        for (int c = 0; c < 3; ++c)
            expected[c] = std::min(TEXEL[c] / 255.0 * spot[c] / 255.0 * a, 1.0) * 255.0;
        EXPECT_TRUE(near(16, 16, expected));
        const double dark[3] = {0, 0, 0};
        EXPECT_TRUE(near(2, 2, dark));  // 0.5 + 2 x (-0.84) lies outside the map
        // The negated identity gives the same coordinate after the divide, but with w = -1 the quad
        // lies behind the light: no light, where the divide alone would project the map backwards.
        const float behind[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1};
        devBufferSetMatrix(effect, "REF", behind);
        ASSERT_EQ(draw(slot), "");
        EXPECT_TRUE(near(16, 16, dark));
        devBufferSetMatrix(effect, "REF", identity);
        if (slot != EFFECT_SCRIPT_BUMPWO_SPM)
            continue;
        // Through a projecting REF (w = z + 1 = 1.5 on the quad) the coordinate is divided by w: the
        // spot (0.5 + Radius x / w) reaches |x| < 0.375, where the identity stops at 0.25.
        EXPECT_TRUE(near(20, 16, dark));  // x 0.28
        const float projecting[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1};
        devBufferSetMatrix(effect, "REF", projecting);
        ASSERT_EQ(draw(slot), "");
        EXPECT_TRUE(near(16, 16, expected));
        EXPECT_TRUE(near(20, 16, expected));
        EXPECT_TRUE(near(23, 16, dark));  // x 0.47
    }
}

// The reflection coordinate is clamped to 0..1: scaled a hundred times it would sweep the reflection
// image across the quad, clamped every pixel reads the image's corner. With the time still the
// ripple is the same in two draws.
TEST_F(BuiltinScripts, WaterReflectionCoordinateStaysInsideTheImageAndAStillTimeKeepsTheRipple)
{
    const int32_t slot = EFFECT_SCRIPT_WATER_BASIC;
    EffectBuffer& effect = compiled(slot);
    std::vector<uint8_t> image16;
    for (int i = 0; i < 16; ++i)
        image16.insert(image16.end(), {uint8_t(16 * i), uint8_t(255 - 16 * i), uint8_t(i % 2 ? 200 : 40), 255});
    texture(slot, "Env", 203, image16, 4, 4);
    uniformTexture(slot, "Tex", 200, 0, 0, 0);
    devBufferSetVector4f(effect, "Color", 1, 1, 1, 1);
    devBufferSetVector4f(effect, "PARAMS", 0.1f, 0, 0, 0);  // no ripple: the coordinate crosses 0 at the axes only
    devBufferSetVector4f(effect, "PARAMS2", 1, 2, 3, 0);
    devBufferSetVector4f(effect, "PARAMS3", 3, 2, 1, 0);
    devBufferSetVector4f(effect, "SCALE", 100, 100, 7, 0);
    ASSERT_EQ(draw(slot), "");
    const uint8_t* first = pixel(3, 3);
    const double corner[3] = {double(first[0]), double(first[1]), double(first[2])};
    for (int32_t y = 0; y < SIZE; y += 4)
        for (int32_t x = 0; x < SIZE; x += 4)
            if ((x < 14 || x > 17) && (y < 14 || y > 17)) {  // away from the axes, where it switches
                EXPECT_TRUE(near(x, y, corner));
            }

    devBufferSetVector4f(effect, "SCALE", 0.5f, 0.5f, 7, 0);
    devBufferSetVector4f(effect, "PARAMS", 0.1f, 0, 0.5f, 0.5f);
    ASSERT_EQ(draw(slot), "");
    const std::vector<uint8_t> once = image;
    ASSERT_EQ(draw(slot), "");
    EXPECT_EQ(image, once);
}

TEST_F(BuiltinScripts, DepthOfFieldKeepsAUniformImageUniformAndBlursAStepOnlyNearItsEdges)
{
    const int32_t dof = EFFECT_SCRIPT_SHADER_DOF;
    EffectBuffer& effect = compiled(dof);
    for (const int rings : {1, 4}) {
        SCOPED_TRACE(rings);
        uniformTexture(dof, "Tex", 200, 100, 100, 100);
        devBufferSetVector4f(effect, "PARAMS", 0, 0.05f, 1, 1.0f / float(rings));
        ASSERT_EQ(draw(dof), "");
        // The middle sample is taken with the rings: (1 + 8 n) samples scaled by 1 / (8 n).
        const double value = 100.0 * (1 + 8 * rings) / (8.0 * rings);
        const double expected[3] = {value, value, value};
        for (int32_t y = 0; y < SIZE; y += 5)
            for (int32_t x = 0; x < SIZE; x += 5)
                EXPECT_TRUE(near(x, y, expected));
    }
    // Black texels 0-15, white 16-31 (and white wraps onto black at the texture's edge): with n rings
    // of one texel each a pixel further than n texels from both edges keeps its texel.
    std::vector<uint8_t> step;
    for (int32_t y = 0; y < SIZE; ++y)
        for (int32_t x = 0; x < SIZE; ++x) {
            const uint8_t v = x < 16 ? 0 : 255;
            step.insert(step.end(), {v, v, v, 255});
        }
    texture(dof, "Tex", 202, step, SIZE, SIZE);
    const int rings = 2;
    devBufferSetVector4f(effect, "PARAMS", 0, 1.0f / SIZE, 1, 1.0f / rings);
    ASSERT_EQ(draw(dof), "");
    for (int32_t x = 0; x < SIZE; ++x) {
        const double centre = x + 0.5;
        const double fromEdge = std::min({std::fabs(centre - 16), centre, SIZE - centre});
        const uint8_t v = pixel(x, 16)[0];
        if (fromEdge > rings + 0.5) {
            EXPECT_EQ(v, x < 16 ? 0 : 255) << "column " << x;
        } else if (fromEdge < 1) {
            EXPECT_TRUE(v > 2 && v < 253) << "column " << x << " is " << int(v);
        }
    }
}

}  // namespace

namespace {

// The value a colour written by the translator's value-to-colour step stands for (base 256, alpha the
// coarsest digit).
double rgbToValue(const uint8_t* p)
{
    return p[0] / 255.0 / (256.0 * 256.0 * 256.0) + p[1] / 255.0 / (256.0 * 256.0) + p[2] / 255.0 / 256.0 + p[3] / 255.0;
}

}  // namespace

TEST_F(BuiltinScripts, ShadowDepthWritesTheScaledLightDistanceAndCutsOutClearTexels)
{
    // The quad lies at z 0.5 with world = clip; the light sits in its plane at (-3, 0): each pixel
    // stores its own distance, sqrt((x + 3)^2 + y^2), not the corners' run linearly across the quad.
    const float multiX = 0.05f;
    struct Case {
        const char* what;
        uint8_t alpha;
        bool written;
    } const cases[] = {{"opaque texel", 255, true}, {"texel below alpha 0.1", 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int32_t slot : {SHADOWZBUFFER, SHADOWZBUFFER_MORPH, SHADOWZBUFFER_TREE}) {
            SCOPED_TRACE(BUILTIN_EFFECT_TABLE[slot].name);
            std::vector<uint8_t> rgba;
            for (int i = 0; i < 16; ++i)
                rgba.insert(rgba.end(), {255, 255, 255, c.alpha});
            texture(slot, "Tex", 200, rgba, 4, 4);
            devBufferSetVector4f(compiled(slot), "LIGHTPOS", -3, 0, 0.5f, 1);
            devBufferSetVector4f(compiled(slot), "MULTI", multiX, 10, 0, 0);
            ASSERT_EQ(draw(slot), "");
            for (const int32_t px : {4, 16, 27}) {
                const double x = (px + 0.5) / 16.0 - 1.0, y = 1.0 - (px + 0.5) / 16.0;
                const uint8_t* p = pixel(px, px);
                if (c.written) {
                    EXPECT_NEAR(rgbToValue(p), std::sqrt((x + 3) * (x + 3) + y * y) * multiX, 1e-3)
                        << px << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << " " << int(p[3]);
                } else {
                    EXPECT_EQ(p[0] + p[1] + p[2], 0) << px;
                }
            }
        }
    }
}

TEST_F(BuiltinScripts, ShadowedLightMembersDropWhatTheirMapShadowsAndLightTheRestLikeTheBasicEffect)
{
    // With identity shadow matrices the map covers the quad exactly (u = 0.5 + 0.5 x): its left half
    // stores distance 0 (everything behind it, shadowed), its right half 1 (nothing stored nearer).
    std::vector<uint8_t> halfShadow, lit;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            halfShadow.insert(halfShadow.end(), {0, 0, 0, uint8_t(column < 2 ? 0 : 255)});
            lit.insert(lit.end(), {0, 0, 0, 255});
        }
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float colour[3] = {0.8f, 0.6f, 1.0f};
    const float light[3] = {0, 0, -100}, range[3] = {1000, 700, 1.0f / 300};
    struct Case {
        int32_t slot;
        const char* shadowing;  // the map that shadows the left half; the others are lit everywhere
    } const cases[] = {
        {EFFECT_SCRIPT_BUMPWO_ONE, "Shd"},
        {EFFECT_SCRIPT_BUMPWO_SPOT, "Shd"},
        {EFFECT_SCRIPT_BUMPWO_FOURTY, "Shd2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BUILTIN_EFFECT_TABLE[c.slot].name);
        EffectBuffer& effect = compiled(c.slot);
        uniformTexture(c.slot, "Tex", 200, TEXEL[0], TEXEL[1], TEXEL[2]);
        uniformTexture(c.slot, "Bump", 201, 128, 128, 255);
        int32_t n = 202;
        for (const char* map : {"Shd", "Shd1", "Shd2", "Shd3", "Shd4"})
            texture(c.slot, map, n++, std::strcmp(map, c.shadowing) == 0 ? halfShadow : lit, 4, 4);
        for (const char* matrix : {"REF", "REF1", "REF2", "REF3", "REF4"})
            devBufferSetMatrix(effect, matrix, identity);
        devBufferSetVector4f(effect, "LIGHTPOS", 0, 0, 0, 0);
        devBufferSetVector4f(effect, "MULTI", 0.2f, 0, 0, 0);  // compared depth 0.1 to 0.3
        devBufferSetVector4f(effect, "Light", light[0], light[1], light[2], 0);
        devBufferSetVector4f(effect, "Attenuation", 50, 0, 0, 0);
        devBufferSetVector4f(effect, "Range", range[0], range[1], range[2], 0);
        devBufferSetVector4f(effect, "Color", colour[0], colour[1], colour[2], 1);
        ASSERT_EQ(draw(c.slot), "");
        const double black[3] = {0, 0, 0};
        for (const int32_t y : {4, 16, 27}) {
            for (const int32_t x : {3, 12}) {
                EXPECT_TRUE(near(x, y, black));
            }
            for (const int32_t x : {19, 28}) {
                double expected[3];
                expectedLight(light, 50, range, colour, true, x, y, expected);
                EXPECT_TRUE(near(x, y, expected));
            }
        }
    }
}

// The receivers' bias: MULTI.z plus the map texel's width at the pixel's distance (LIGHTPOS.w per
// unit of distance) times the tangent of the light's incidence, at most 4.5. The map stores 38/255
// everywhere (distance 2.98 at MULTI.x 0.05); the quad (z 0.5, normal -z) is shadowed where its
// biased depth lies beyond. Grazing, the light 0.05 in front of the plane at (-3, 0): the tangent
// is 40 and more, capped, and with a width of 0.02 the depth d x (1 - 4.5 x 0.02) passes 2.98 from
// d = 3.27 on, so x 0.09 along row 16 turns lit, while x -0.47 is lit and x 0.66 shadowed either
// way. Head-on, the light 2.9 in front of the quad's centre: the tangent is at most 0.49, the
// shift under 1 %, and r 0.97 (d 3.06) stays shadowed as MULTI.z alone leaves it, r 0.47 lit.
TEST_F(BuiltinScripts, AReceiverGrazedByTheLightTakesTheTexelWidthTimesTheTangentAsBias)
{
    std::vector<uint8_t> stored;
    for (int i = 0; i < 16; ++i)
        stored.insert(stored.end(), {0, 0, 0, 38});
    const int32_t slot = EFFECT_SCRIPT_BUMPWO_ONE;
    EffectBuffer& effect = mapLit(slot, stored, 4);
    devBufferSetVector4f(effect, "MULTI", 0.05f, 0, 0, 0);
    struct Case {
        const char* what;
        Vec3 light;
        float width;
        int32_t x, y;  // x = (x + 0.5) / 16 - 1, y likewise from the top
        bool lit;
    } const cases[] = {
        {"grazing, near", {-3, 0, 0.45f}, 0.02f, 8, 16, true},
        {"grazing, within the slope term", {-3, 0, 0.45f}, 0.02f, 17, 16, true},
        {"grazing, within the slope term, no width", {-3, 0, 0.45f}, 0, 17, 16, false},
        {"grazing, far", {-3, 0, 0.45f}, 0.02f, 26, 16, false},
        {"head-on, inside the boundary", {0, 0, -2.4f}, 0.02f, 23, 16, true},
        {"head-on, outside it", {0, 0, -2.4f}, 0.02f, 31, 16, false},
        {"head-on, outside it, no width", {0, 0, -2.4f}, 0, 31, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        devBufferSetVector4f(effect, "LIGHTPOS", c.light.x, c.light.y, c.light.z, c.width);
        ASSERT_EQ(draw(slot), "");
        const uint8_t* p = pixel(c.x, c.y);
        EXPECT_EQ(p[0] + p[1] + p[2] > 60, c.lit) << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]);
    }
}

TEST_F(BuiltinScripts, SoftShadowWithoutSpreadDropsTheShadowAndKeepsOnlyTheCentreNearTheMapEdge)
{
    // MULTI.y 0: no spread, every tap on the centre.
    const float colour[3] = {0.8f, 0.6f, 1.0f};
    const float light[3] = {0, 0, -100}, range[3] = {1000, 700, 1.0f / 300};
    const int32_t slot = EFFECT_SCRIPT_BUMPWO_ONE_SOFT;
    EffectBuffer& effect = halfShadowed(slot);
    ASSERT_EQ(draw(slot), "");
    const double black[3] = {0, 0, 0};
    for (const int32_t y : {12, 16, 20}) {
        SCOPED_TRACE(y);
        double lit[3];
        // Inside the shadow, away from the edges: all 35 parts shadowed, discarded.
        EXPECT_TRUE(near(6, y, black));
        EXPECT_TRUE(near(12, y, black));
        // Lit: the whole light.
        for (const int32_t x : {20, 27}) {
            expectedLight(light, 50, range, colour, true, x, y, lit);
            EXPECT_TRUE(near(x, y, lit));
        }
        // Shadowed within 0.05 of the map's left edge: only the centre counts, 3 of 35.
        expectedLight(light, 50, range, colour, true, 0, y, lit);
        for (double& c : lit)
            c *= 1.0 - 3.0 / 35.0;
        EXPECT_TRUE(near(0, y, lit));
    }

    // The blur MULTI.y reaches the test beside the compared depth: pixel (15, 16) lies 0.502 from
    // LIGHTPOS (depth 0.1004), so in the shadow k = 2000 x 0.1004^3 x 5 = 10.1 and the outer rings
    // reach 0.017 (axial) and 0.020 (diagonal), past the lit half's edge 0.016 away: those three taps
    // (2.5 + 2 x 2 of 35) are lit, the rest shadowed. Pixel (6, 16), 0.3 inside, takes none.
    devBufferSetVector4f(effect, "MULTI", 0.2f, 5.0f, 0, 0);
    ASSERT_EQ(draw(slot), "");
    double full[3];
    expectedLight(light, 50, range, colour, true, 15, 16, full);
    const uint8_t* edge = pixel(15, 16);
    EXPECT_NEAR(edge[0], 6.5 / 35 * full[0], 2) << int(edge[0]) << " of " << full[0];
    EXPECT_TRUE(near(6, 16, black));

    // Linear mip, minification and magnification filters on the stages of Tex, Bump and Shd.
    constexpr int32_t CELL_MIP = 28, CELL_MAG = 44, CELL_MIN = 60, CODE_LINEAR = 566;
    const RenderStateTable& states = effect.translator->passRenderStates[0];
    for (int32_t stage = 0; stage < 3; ++stage)
        for (const int32_t cell : {CELL_MIP, CELL_MAG, CELL_MIN})
            EXPECT_EQ(states.cells[cell + stage], CODE_LINEAR) << cell << " stage " << stage;
}

// The soft spot test spreads its taps by 100 x (depth - stored distance) x the map coordinate's w
// (1 here) only from a centre the map shadows. Columns 0-15 of the map store 0, the rest 1: pixel
// (20, 16) at u 0.64 is lit (depth 0.1 - 1 = -0.9), and a spread of -90 would put an axial tap at
// u 0.28, in the shadow (2 of 13 off the light); it takes the whole light, as (27, 16) does. Pixel
// (6, 16) is shadowed: spread 100 x 0.12 = 12, its outer taps at u 0.2 +- 0.05, all shadowed: dropped.
TEST_F(BuiltinScripts, TheSoftSpotTestSpreadsOnlyFromAShadowedCentre)
{
    const float colour[3] = {0.8f, 0.6f, 1.0f};
    const float light[3] = {0, 0, -100}, range[3] = {1000, 700, 1.0f / 300};
    const int32_t slot = EFFECT_SCRIPT_BUMPWO_SPOT_SOFT;
    devBufferSetVector4f(halfShadowed(slot), "FALLOFF", 0, 0, 0, 0);
    ASSERT_EQ(draw(slot), "");
    for (const int32_t x : {20, 27}) {
        double lit[3];
        expectedLight(light, 50, range, colour, true, x, 16, lit);
        EXPECT_TRUE(near(x, 16, lit));
    }
    const double black[3] = {0, 0, 0};
    EXPECT_TRUE(near(6, 16, black));
}

// SHADOWMAPPING1 leaves the colour alone and keeps only the fragments its map shadows: drawn under
// stencil replace (12, 24) it marks exactly the shadowed half of the quad, which a red quad drawn
// under stencil equal (12, 26) then shows. A map coordinate behind the map (negative z) and texels
// below alpha 0.1 mark nothing.
TEST_F(BuiltinScripts, ShadowMappingUnderStencilMarksExactlyTheShadowedFootprint)
{
    // One map texel per pixel, so each pixel reads its own texel unfiltered: columns 0-15 store 0.
    std::vector<uint8_t> halfShadow;
    for (int row = 0; row < SIZE; ++row)
        for (int column = 0; column < SIZE; ++column)
            halfShadow.insert(halfShadow.end(), {0, 0, 0, uint8_t(column < 16 ? 0 : 255)});
    const int32_t slot = SHADOWMAPPING1;
    EffectBuffer& marker = compiled(slot);
    EffectBuffer& flat = compiled(EFFECT_SCRIPT_FLAT);
    texture(slot, "Shd", 202, halfShadow, SIZE, SIZE);
    uniformTexture(EFFECT_SCRIPT_FLAT, "Tex", 204, 255, 0, 0);
    struct Case {
        const char* what;
        float refZ;
        uint8_t alpha;
        bool marks;
    } const cases[] = {{"shadowed half", 1, 255, true}, {"behind the map", -1, 255, false}, {"clear texels", 1, 20, false}};
    EffectBuffer flatQuad;
    ASSERT_TRUE(builtinQuadBuild(*dev, flatQuad, BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_FLAT].vertexFormat));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> tex;
        for (int i = 0; i < 16; ++i)
            tex.insert(tex.end(), {255, 255, 255, c.alpha});
        texture(slot, "Tex", 200, tex, 4, 4);
        // The identities first: REFLEC, set by its initial, would land on REF.
        builtinQuadParameters(marker);
        builtinQuadParameters(flat);
        const float ref[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, c.refZ, 0, 0, 0, 0, 1};
        devBufferSetMatrix(marker, "REF", ref);
        devBufferSetVector4f(marker, "LIGHTPOS", 0, 0, 0, 0);
        devBufferSetVector4f(marker, "MULTI", 0.2f, 0, 0, 0);  // compared depth 0.1 to 0.3
        devBufferFree(quad);
        quad = EffectBuffer{};
        ASSERT_TRUE(builtinQuadBuild(*dev, quad, BUILTIN_EFFECT_TABLE[slot].vertexFormat));
        devSetViewport(*dev, 0, 0, SIZE, SIZE);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        devClearStencil(*dev);
        devSetState(*dev, 12, 24);
        builtinQuadDraw(*dev, marker, quad);
        devClearDepth(*dev);
        devSetState(*dev, 12, 26);
        builtinQuadDraw(*dev, flat, flatQuad);
        devSetState(*dev, 12, 258);
        devFrameEndFlush(*dev);
        uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
        image.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
        std::free(pixels);
        const double red[3] = {255, 0, 0}, black[3] = {0, 0, 0};
        int32_t wrong = 0;
        for (int32_t y = 0; y < SIZE; ++y)
            for (int32_t x = 0; x < SIZE; ++x)
                wrong += !near(x, y, c.marks && x < 16 ? red : black);
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(near(15, 3, c.marks ? red : black));
        EXPECT_TRUE(near(16, 3, black));
    }
    devBufferFree(flatQuad);
}

// A receiver plane (the quad, z 0.5) lit through EFFECT_SCRIPT_BUMPWO_ONE with the map of a square
// occluder at z 0 seen from the light at (0, 0, -1): inside the occluder's shadow, worked out by
// projecting its corners from the light onto the plane, the cleared colour stays; outside, the
// picture is the one BUMPWO_BASIC draws.
TEST_F(BuiltinScripts, ReceiverPlaneKeepsTheClearedColourInTheProjectedOccluderShadow)
{
    const Vec3 lightAt{0, 0, -1};
    // The map: REF takes p to (p.x, p.y, p.z + 1, p.z + 1), so a point's map coordinate is its
    // direction from the light: u = 0.5 + 0.5 x / w, v = 0.5 - 0.5 y / w with w = p.z + 1.
    const float ref[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1};
    // The occluder covers map texels 8-13 across and 12-19 down (of 32), storing distance 0.2, nearer
    // than the plane's 0.3 and more; the rest of the map stores 1.
    constexpr int32_t MAP = 32;
    std::vector<uint8_t> map;
    for (int32_t row = 0; row < MAP; ++row)
        for (int32_t column = 0; column < MAP; ++column) {
            const bool occluded = column >= 8 && column < 14 && row >= 12 && row < 20;
            map.insert(map.end(), {0, 0, 0, uint8_t(occluded ? 51 : 255)});
        }
    // The occluder's corners at z 0 (w = 1) from those texel edges, then projected from the light
    // onto z 0.5: the shadow's rectangle on the plane.
    const double occluder[2][2] = {{2.0 * 8 / MAP - 1, 2.0 * 14 / MAP - 1}, {1 - 2.0 * 20 / MAP, 1 - 2.0 * 12 / MAP}};
    const double scale = (0.5 - lightAt.z) / (0.0 - lightAt.z);
    const double shadowX[2] = {occluder[0][0] * scale, occluder[0][1] * scale};
    const double shadowY[2] = {occluder[1][0] * scale, occluder[1][1] * scale};

    const float colour[3] = {0.8f, 0.6f, 1.0f};
    auto light = [&](int32_t slot) {
        EffectBuffer& effect = compiled(slot);
        uniformTexture(slot, "Tex", 200, TEXEL[0], TEXEL[1], TEXEL[2]);
        uniformTexture(slot, "Bump", 201, 128, 128, 255);
        devBufferSetVector4f(effect, "Light", lightAt.x, lightAt.y, lightAt.z, 0);
        devBufferSetVector4f(effect, "Attenuation", 1, 0, 0, 0);
        devBufferSetVector4f(effect, "Range", 1000, 700, 1.0f / 300, 0);
        devBufferSetVector4f(effect, "Color", colour[0], colour[1], colour[2], 1);
    };
    light(EFFECT_SCRIPT_BUMPWO_BASIC);
    ASSERT_EQ(draw(EFFECT_SCRIPT_BUMPWO_BASIC), "");
    const std::vector<uint8_t> basic = image;

    const int32_t slot = EFFECT_SCRIPT_BUMPWO_ONE;
    light(slot);
    EffectBuffer& effect = compiled(slot);
    texture(slot, "Shd", 202, map, MAP, MAP);
    devBufferSetMatrix(effect, "REF", ref);
    devBufferSetVector4f(effect, "LIGHTPOS", lightAt.x, lightAt.y, lightAt.z, 0);
    devBufferSetVector4f(effect, "MULTI", 0.2f, 0, 0, 0);
    ASSERT_EQ(draw(slot), "");

    const double black[3] = {0, 0, 0};
    const double margin = 1.0 / 16;  // a pixel of the quad, for the map's filtering at the border
    int32_t inside = 0, outside = 0;
    for (int32_t y = 0; y < SIZE; ++y)
        for (int32_t x = 0; x < SIZE; ++x) {
            const double cx = (x + 0.5) / 16.0 - 1.0, cy = 1.0 - (y + 0.5) / 16.0;
            const bool in = cx > shadowX[0] + margin && cx < shadowX[1] - margin && cy > shadowY[0] + margin &&
                            cy < shadowY[1] - margin;
            const bool out = cx < shadowX[0] - margin || cx > shadowX[1] + margin || cy < shadowY[0] - margin ||
                             cy > shadowY[1] + margin;
            if (in) {
                ++inside;
                EXPECT_TRUE(near(x, y, black));
            } else if (out) {
                ++outside;
                const uint8_t* b = &basic[(size_t(y) * size_t(width) + size_t(x)) * 4];
                const double lit[3] = {double(b[0]), double(b[1]), double(b[2])};
                EXPECT_GT(lit[0], 0.0);
                EXPECT_TRUE(near(x, y, lit));
            }
        }
    EXPECT_GT(inside, 40);  // the shadow is 9 x 12 pixels
    EXPECT_GT(outside, 700);
}
