/*
 * Runs the property text of an object through the parser and checks the fields it leaves on the
 * object. The fixture builds four small objects whose names and vertex positions supply the
 * numbers expected later; parse() puts a new text on object 0 and parses it again. Most tests walk
 * a table of texts and expected values, with the text printed on failure. The last test bypasses
 * parse() and hands objects straight to sceneReadTextureFlags, which writes to slot tables in the
 * scene instead of to the object.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "../scene_fixtures.h"
#include "mesh/mesh_object.h"
#include "scene/objects/property_text.h"

namespace {

// Copies with malloc because the text belongs to the object and is released with std::free; the
// extra byte holds the terminator.
char* heapText(const char* text)
{
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// Objects 0 to 2 span x 2 to 4, y -1 to 3 and z 0 to 2, and object 3 spans y 10 to 20 at x 0. The
// light positions expected below are computed from these extents, so changing a vertex changes
// those results.
class PropertyText : public SceneTest {
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the base setup has to be called explicitly,
        // and before a scene is made.
        SceneTest::SetUp();
        scene = makeScene();
        // Object 0 carries the text: two vertices at y -1 and 3; objects 1 and 3 are named "crate",
        // object 3's vertices at y 10 and 20.
        for (int32_t k = 0; k < 4; ++k) {
            MeshObject* o = new MeshObject;
            // Two vertices and one face; the texture flag test needs that face to name a texture
            // slot.
            meshAllocArrays(o, 2, 1);
            o->vertices[0].position = {k == 3 ? 0.0f : 2.0f, k == 3 ? 10.0f : -1.0f, 0.0f};
            o->vertices[1].position = {k == 3 ? 0.0f : 4.0f, k == 3 ? 20.0f : 3.0f, 2.0f};
            std::strcpy(o->name, k == 1 || k == 3 ? "crate" : "box");
            scene->addedObjects[k] = o;
        }
        scene->addedCount = 4;
    }
    // Returns the same object on each call, owned by the scene. A further parse overwrites what an
    // earlier result or a reference into its lights shows, so checks have to come before the next
    // call.
    MeshObject* parse(const char* text)
    {
        MeshObject* o = scene->addedObjects[0];
        std::free(o->text);
        o->text = text != nullptr ? heapText(text) : nullptr;
        parseAddedObjectProperties(scene.get(), 0);
        return o;
    }
    ScenePtr scene;
};

// A name has to be quoted and match in full: both "crat" and the unquoted crate give -1. Objects 1
// and 3 share the name "crate", and the higher index, 3, is the one found. The colon after the
// keyword is optional.
TEST_F(PropertyText, ImpostorLines)
{
    struct Case {
        const char* text;
        int32_t source;
    } cases[] = {
        {"IMPOSTOR 12", 12},
        {"IMPOSTOR: 12", 12},
        {"IMPOSTORNAME \"crate\"", 3},
        {"IMPOSTORNAME: \"crate\"", 3},
        {"IMPOSTORNAME \"crat\"", -1},
        {"IMPOSTORNAME crate", -1},
        {"DRAWFLAT", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text)->impostorSourceIndex, c.source) << c.text;
}

// DRAWFIRST wins over DRAWLAST in either order, giving -1. A LOD number starts at its first digit,
// so -2 reads as 2 and .5 as 5, and a word without digits leaves the factor at 1. With NOLODDRAW
// present the factor is 1 even beside LOD 3.
TEST_F(PropertyText, FlagsAndLevelOfDetail)
{
    struct Case {
        const char* text;
        int16_t drawOrder, drawFlat, noCollide, onlyShadow;
        float lodFactor, noLodDraw;
        int32_t bumpInAlpha;
    } cases[] = {
        {"DRAWFIRST DRAWLAST", -1, 0, 0, 0, 1.0f, -1.0f, 0},
        {"DRAWLAST\nDRAWFIRST", -1, 0, 0, 0, 1.0f, -1.0f, 0},
        {"DRAWFLATAFTER", 1, 1, 0, 0, 1.0f, -1.0f, 0},
        {"DRAW FLAT AFTER\nNO COLLIDE\nONLY SHADOW", 1, 1, 1, 1, 1.0f, -1.0f, 0},
        {"LOD: 0.5", 0, 0, 0, 0, 0.5f, -1.0f, 0},
        {"LOD 0.5", 0, 0, 0, 0, 0.5f, -1.0f, 0},
        {"LOD: -2", 0, 0, 0, 0, 2.0f, -1.0f, 0},
        {"LOD: .5", 0, 0, 0, 0, 5.0f, -1.0f, 0},
        {"LOD: near", 0, 0, 0, 0, 1.0f, -1.0f, 0},
        {"NOLODDRAW", 0, 0, 0, 0, 1.0f, 1.0f, 0},
        {"LOD 3\nNOLODDRAW", 0, 0, 0, 0, 1.0f, 1.0f, 0},
        {"BUMP IN ALPHA: yes", 0, 0, 0, 0, 1.0f, -1.0f, 1},
    };
    for (const Case& c : cases) {
        const MeshObject* o = parse(c.text);
        EXPECT_EQ(o->drawOrder, c.drawOrder) << c.text;
        EXPECT_EQ(o->drawFlat, c.drawFlat) << c.text;
        EXPECT_EQ(o->noCollide, c.noCollide) << c.text;
        EXPECT_EQ(o->onlyShadow, c.onlyShadow) << c.text;
        EXPECT_FLOAT_EQ(o->lodFactor, c.lodFactor) << c.text;
        EXPECT_FLOAT_EQ(o->noLodDraw, c.noLodDraw) << c.text;
        EXPECT_EQ(o->bumpInAlpha, c.bumpInAlpha) << c.text;
    }
    // Every parse starts from the defaults.
    parse("DRAWLAST\nLOD 4");
    const MeshObject* o = parse("NOCOLLIDE");
    EXPECT_EQ(o->drawOrder, 0);
    EXPECT_FLOAT_EQ(o->lodFactor, 1.0f);
}

TEST_F(PropertyText, Lights)
{
    MeshObject* o = parse("INIT: SPOTLIGHT BOTTOM 1 1 0.5 RANGE 40 ATT 0.2");
    const ObjectLight& spot = o->lights[0];
    EXPECT_EQ(spot.kind, -1);
    // The three bare numbers are the colour, and w is 1 without being written in the text.
    EXPECT_FLOAT_EQ(spot.colour.x, 1.0f);
    EXPECT_FLOAT_EQ(spot.colour.z, 0.5f);
    EXPECT_FLOAT_EQ(spot.colour.w, 1.0f);
    EXPECT_FLOAT_EQ(spot.range, 40.0f);
    EXPECT_FLOAT_EQ(spot.attenuation, 0.2f);
    EXPECT_EQ(spot.anchor, 3);
    EXPECT_FLOAT_EQ(spot.position.y, 3.4f);  // largest y + 0.4
    // A negative attenuation is how a light that the text does not define shows up.
    EXPECT_LT(o->lights[1].attenuation, 0.0f);

    o = parse("INIT: LIGHT COORD(0 -5 2) 1 0 0 DISTANT");
    const ObjectLight& point = o->lights[0];
    // The numbers in COORD give the position and the ones after it the colour, so 0 -5 2 must not
    // end up in the colour. The line names neither RANGE nor ATT and ends with 12 and 0.5.
    EXPECT_FLOAT_EQ(point.position.x, 0.0f);
    EXPECT_FLOAT_EQ(point.position.y, -5.0f);
    EXPECT_FLOAT_EQ(point.position.z, 2.0f);
    EXPECT_FLOAT_EQ(point.colour.x, 1.0f);
    EXPECT_FLOAT_EQ(point.colour.y, 0.0f);
    EXPECT_EQ(point.detail, 9);
    EXPECT_EQ(point.kind, 0);
    EXPECT_FLOAT_EQ(point.range, 12.0f);
    EXPECT_FLOAT_EQ(point.attenuation, 0.5f);
    EXPECT_EQ(point.lightsOwnObject, 1);

    // Three INIT lines: two lights, the third ignored.
    o = parse("INIT: LIGHT 1 0 0 RANGE 5\nINIT: SPOTMAP SELF 0 1 0 NT 7 SCALE 2 PENUMBRA3\nINIT: LIGHT 0 0 1 RANGE 9");
    // Still 5 and not 9: the third INIT line must not overwrite the first light.
    EXPECT_FLOAT_EQ(o->lights[0].range, 5.0f);
    EXPECT_EQ(o->lights[1].kind, 666);
    EXPECT_EQ(o->lights[1].mapTexture, 7);
    EXPECT_FLOAT_EQ(o->lights[1].mapScale, 2.0f);
    EXPECT_EQ(o->lights[1].lightsOwnObject, 0);
    EXPECT_FLOAT_EQ(o->lights[1].penumbra, 0.55f);
    EXPECT_EQ(o->lights[1].penumbraIndex, 3);

    // TOP lights sit on the geometry object: the impostor's, unless NOIMPOSTORBASED.
    o = parse("IMPOSTOR 3\nINIT: LIGHT TOP 1 1 1");
    // The smallest y of object 3 is 10, which puts the light at 9.6. With NOIMPOSTORBASED the
    // smallest y of object 0 counts instead, -1, giving -1.4, although the impostor index 3 is
    // still stored.
    EXPECT_FLOAT_EQ(o->lights[0].position.y, 10.0f - 0.4f);
    o = parse("NOIMPOSTORBASED\nIMPOSTOR 3\nINIT: LIGHT TOP 1 1 1");
    EXPECT_FLOAT_EQ(o->lights[0].position.y, -1.0f - 0.4f);
    EXPECT_EQ(o->impostorSourceIndex, 3);
    o = parse("INIT: LIGHT CENTER NOTTHIS 1 1 1");
    // The middle of x 2 and x 4 of object 0.
    EXPECT_FLOAT_EQ(o->lights[0].position.x, 3.0f);
    EXPECT_EQ(o->notThis, 1);
}

// The compacted form drops empty lines and ends each line with a newline, but replaces the text
// only if it is shorter. "A\n\n\nB" has 5 characters and becomes the 4 of "A\nB\n"; "A\n\nB"
// already has 4 and stays as it is.
TEST_F(PropertyText, Compaction)
{
    struct Case {
        const char* text;
        const char* stored;  // null: the text is dropped
    } cases[] = {
        {"\n\n\n", ""},
        {"", nullptr},
        {"A\n\n\nB", "A\nB\n"},
        {"A\n\nB", "A\n\nB"},  // as long compacted: kept
        {"A\nB\n", "A\nB\n"},
        {"A\nB", "A\nB"},  // the compacted form is not shorter: the text stays
    };
    for (const Case& c : cases) {
        const MeshObject* o = parse(c.text);
        if (c.stored == nullptr)
            EXPECT_EQ(o->text, nullptr) << c.text;
        else
            EXPECT_STREQ(o->text, c.stored) << c.text;
    }
    // A line over 256 characters is cut.
    std::string long_(300, 'x');
    const MeshObject* o = parse((long_ + "\n\nLOD 2").c_str());
    // The 256 kept characters, their newline, and "LOD 2" with its newline: 263 in place of the
    // original 307. The line after the cut one is still parsed.
    EXPECT_EQ(std::strlen(o->text), 256u + 1 + 6);
    EXPECT_FLOAT_EQ(o->lodFactor, 2.0f);
}

TEST_F(PropertyText, TextureFlags)
{
    struct Case {
        const char* text;
        int32_t texture, bump;
    } cases[] = {
        {"TEXTURE COMPRESSED NO PEEK NO POKE", 5, 4},
        {"TEXTURE AND BUMP COMPRESSED", 1, 1},
        {"BUMP COMPRESSED UNPOKABLE", 2, 3},
        {"DRAWFLAT", 0, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh scene, since a slot that has been decided once would ignore the
        // texts that follow.
        ScenePtr s = makeScene();
        MeshObject* o = scene->addedObjects[0];
        std::free(o->text);
        o->text = heapText(c.text);
        o->faces[0].texture = 6;
        sceneReadTextureFlags(s.get(), o);
        EXPECT_EQ(s->textureSlotOptions[6], c.texture) << c.text;
        EXPECT_EQ(s->bumpSlotOptions[6], c.bump) << c.text;
    }
    // The first object to use a slot decides.
    MeshObject* o = scene->addedObjects[0];
    std::free(o->text);
    o->text = heapText("TEXTURE COMPRESSED");
    o->faces[0].texture = 500;  // beyond the slots: ignored
    sceneReadTextureFlags(scene.get(), o);
    o->faces[0].texture = 2;
    sceneReadTextureFlags(scene.get(), o);
    std::free(o->text);
    o->text = heapText("NO PEEK");
    sceneReadTextureFlags(scene.get(), o);
    // These are the values that TEXTURE COMPRESSED gave slot 2; the later NO PEEK read must leave
    // them alone.
    EXPECT_EQ(scene->textureSlotOptions[2], 1);
    EXPECT_EQ(scene->bumpSlotOptions[2], 2);
}

} // namespace
