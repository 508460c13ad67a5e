/*
 * Turns a text into one centred, extruded mesh with its device buffers, reading outlines from a
 * FreeType face sized to a 128-pixel em. font3dInitFont comes first, then a face is opened, the
 * style set and font3dBuildTextMesh called, which builds missing characters through
 * text3dGlyphMesh and merges them. Glyph meshes are cached with the style they were built with, so
 * a later style or face reaches only characters built afterwards. font3dFreeFont empties that
 * cache but also resets the slots, so slots are set after it. The state lives in the Text3DFont
 * passed in.
 */
#include "gui/fonts/text3d_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/device_log.h"
#include "device/effects/effect_compile.h"
#include "foundation/maths/mat4.h"
#include "gui/fonts/text3d_glyph.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"

Text3DFont text3DFont;

// The texture is looked up by the world normal, not by the mesh's own coordinates: x and y go from
// -1..1 to 0..1, so a normal of (0, 0, 1) reads the middle at (0.5, 0.5). The texel is multiplied
// by alpha * color, and the alpha written is 1.
const char TEXT3D_TEXT_EFFECT[] =
    "[VERTEXFORMAT]\n"
    "\tXYZ NORMAL TEX0\n"
    "[DEFINES]\n"
    "\tMATRIX WORLD;\n"
    "\tMATRIX VIEWPROJ;\n"
    "\tCONST zero;\n"
    "\tCONST one=1.0,1.0,1.0,1.0;\n"
    "\tCONST med=0.5;\n"
    "\tVECTOR alpha;\n"
    "\tVECTOR color;\n"
    "\tTEXTURE tex;\n"
    "[TECHNIQUE]\tAll cards\n"
    "[PASS0]\n"
    "[POSITION]\n"
    "\ttPos=iPos*4WORLD;\n"
    "\ttNorm.xyz=iNorm.xyz;\n"
    "\ttNorm.w=zero.x;\n"
    "\ttNorm=tNorm*3WORLD;\n"
    "\toPos=tPos*4VIEWPROJ;\n"
    "[DIFFUSE]\n"
    "\tc=color;\n"
    "\toDiffuse=alpha*c;\n"
    "\toDiffuse.w=one.x;\n"
    "[MAPPING0]\n"
    "\toTexture0.x=med.x+med.x*tNorm.x;\n"
    "\toTexture0.y=med.x+med.x*tNorm.y;\n"
    "[RENDER_STATE]\n"
    "\tShadeMode\tSmooth\n"
    "\tTexture[0]\ttex\n"
    "\tColorOp[0]\tModulate\n"
    "\tColorArg1[0]\tTexture\n"
    "\tColorArg2[0]\tDiffuse\n"
    "\tAlphaOp[0]\tSelectArg2\n"
    "\tAlphaArg2[0]\tDiffuse\n"
    "\tColorOp[1]\tDisable\n"
    "\tAlphaOp[1]\tDisable\n"
    "\tCull\tCcw\n"
    "\tZBuffer\tTrue\n"
    "\tZBufferWrite\tTrue\n"
    "\tTextureCoordinate[0]\tTexCoo0\n"
    "[END]\n";

// Stretches the solid away from light. u runs from the light to the vertex and s is 1 where the
// normal does not face the light, so only those vertices move, by longueur along u made unit
// length. With light at the origin, a vertex at (3, 0, 4) and longueur 2, rsq(25) is 0.2 and the
// vertex goes to (4.2, 0, 5.6). The diffuse drops from 0.5 on unmoved vertices to below zero on
// moved ones, which fades the trail out. Blending adds and depth is not written, so trail faces do
// not hide each other.
const char TEXT3D_TRAIL_EFFECT[] =
    "[VERTEXFORMAT]\n"
    "\tXYZ NORMAL TEX0\n"
    "[DEFINES]\n"
    "\tMATRIX WORLD;\n"
    "\tMATRIX VIEWPROJ;\n"
    "\tVECTOR longueur;\n"
    "\tVECTOR light;\n"
    "\tVECTOR decal;\n"
    "\tCONST zero=;\n"
    "\tCONST one=1.0,1.0,1.0,1.0;\n"
    "\tCONST med=0.5,0.5,0.5,0.5;\n"
    "\tTEXTURE tex;\n"
    "[TECHNIQUE]\tAll cards\n"
    "[PASS0]\n"
    "[POSITION]\n"
    "\ttPos=iPos*4WORLD;\n"
    "\ttNorm=iNorm*3WORLD;\n"
    "\tu=tPos-light;\n"
    "\ts=sge((u|tNorm),zero);\n"
    "\tu1=tPos+longueur*s*u*rsq(u|u);\n"
    "\toPos=u1*4VIEWPROJ;\n"
    "[DIFFUSE]\n"
    "\toDiffuse=med-s;\n"
    "[MAPPING0]\n"
    "\toTexture0.x=iTexture0.x+decal.x;\n"
    "\toTexture0.y=iTexture0.y;\n"
    "[RENDER_STATE]\n"
    "\tShadeMode\tSmooth\n"
    "\tBlend\tTrue\n"
    "\tSrcBlend\tSrcAlpha\n"
    "\tDstBlend\tOne\n"
    "\tTexture[0]\ttex\n"
    "\tColorOp[0]\tModulate\n"
    "\tColorArg1[0]\tTexture\n"
    "\tColorArg2[0]\tDiffuse\n"
    "\tAlphaOp[0]\tSelectArg2\n"
    "\tAlphaArg2[0]\tDiffuse\n"
    "\tColorOp[1]\tDisable\n"
    "\tAlphaOp[1]\tDisable\n"
    "\tCull\tNone\n"
    "\tZBuffer\tTrue\n"
    "\tZBufferWrite\tFalse\n"
    "\tTextureCoordinate[0]\tTexCoo0\n"
    "[END]\n";

namespace {

// An effect of -1 means none; slotLook takes 0 and above as an effect that replaces the texture.
void resetSlots(Text3DFont& f)
{
    for (int32_t s = 0; s < 5; ++s) {
        f.slotColours[s][0] = f.slotColours[s][1] = f.slotColours[s][2] = f.slotColours[s][3] = 1.0f;
        f.slotTextures[s] = 0;
        f.slotEffects[s] = -1;
    }
}

void freeBuffer(EffectBuffer*& buffer)
{
    devBufferDelete(buffer);
    buffer = nullptr;
}

// Drops what belongs to the last text. textEffect and trailEffect stay, because they do not depend
// on the text and the next buffers share them again.
void freeTextMesh(Text3DFont& f)
{
    meshDelete(f.textMesh);
    f.textMesh = nullptr;
    freeBuffer(f.textBuffer);
    freeBuffer(f.textEffectBuffer);
    freeBuffer(f.trailBuffer);
}

void closeFace(Text3DFont& f)
{
    if (f.face != nullptr)
        FT_Done_Face(f.face);
    f.face = nullptr;
}

// Common end of both open functions. It leaves the face either open and sized or null, the state
// font3dBuildGlyphMesh tests for.
bool text3dFontAfterOpen(Text3DFont& f, FT_Error error)
{
    if (error != 0) {
        f.face = nullptr;
        return false;
    }
    // The 128-pixel em: 8192 in 1/64 point at 72 dpi.
    if (FT_Set_Char_Size(f.face, 8192, 0, 0, 0) != 0) {
        closeFace(f);
        return false;
    }
    const FT_Size_Metrics& m = f.face->size->metrics;
    f.yScale = int32_t(m.y_scale);
    // bbox is in font units and y_scale is a 16.16 factor to 1/64 pixel. With 2048 units to the em
    // the factor is 4, so yMax 1900 gives 7600 / 64 = 118.75, stored as 119. A negative descender
    // rounds towards zero: yMin -430 gives -26.875, stored as -26.
    f.ascender = int32_t(std::ceil(double(FT_MulFix(f.face->bbox.yMax, m.y_scale)) / 64.0));
    f.descender = int32_t(std::ceil(double(FT_MulFix(f.face->bbox.yMin, m.y_scale)) / 64.0));
    return true;
}

GlyphStyle styleOf(const Text3DFont& f)
{
    GlyphStyle s;
    s.depth = f.depth;
    s.sideRepeat = f.sideRepeat;
    s.bevelWidth = f.bevelWidth;
    s.bevelRatio = f.bevelRatio;
    std::memcpy(s.colours, f.slotColours, sizeof s.colours);
    std::memcpy(s.textures, f.slotTextures, sizeof s.textures);
    std::memcpy(s.effects, f.slotEffects, sizeof s.effects);
    return s;
}

// Makes the buffer that holds an effect for others to share. After a script error the buffer is
// returned all the same, so the caller's pointer is set and the script is not compiled and logged
// again for each text.
EffectBuffer* effectTemplate(RenderDevice& device, const char* script, const char* name)
{
    auto* buffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*buffer, device);
    devBufferUnitMesh(*buffer);
    if (char* error = devBufferSetEffect(*buffer, script)) {
        devLog((std::string("3D text ") + name + " effect: " + error).c_str());
        std::free(error);
    }
    return buffer;
}

}  // namespace

// Overwrites the whole struct without freeing, so it is only for a font that owns nothing yet.
void font3dInitFont(Text3DFont& f)
{
    std::memset(static_cast<void*>(&f), 0, sizeof f);
    f.depth = 0.1f;
    f.sideRepeat = 4.0f;
    f.bevelWidth = 0.015f;
    resetSlots(f);
    f.bevelRatio = 0.8f;
    f.curveSteps = 2.0f;
    f.makeBuffers = 1;
}

void font3dResetFont(Text3DFont& f)
{
    // One library per font for its whole life: a second start would lose the first.
    if (f.library == nullptr && FT_Init_FreeType(&f.library) != 0) {
        f.library = nullptr;
        f.initFailed = 1;
    }
    std::memset(f.glyphMeshes, 0, sizeof f.glyphMeshes);
    std::memset(f.glyphBuffers, 0, sizeof f.glyphBuffers);
    std::memset(f.glyphBuilt, 0, sizeof f.glyphBuilt);
    resetSlots(f);
}

// The old face is closed even if the new one then fails to open. Cached glyphs are kept when the
// library is already running; only the first start goes through font3dResetFont, which clears
// them.
bool font3dOpenFace(Text3DFont& f, const char* path)
{
    closeFace(f);
    if (f.library == nullptr)
        font3dResetFont(f);
    if (f.library == nullptr || path == nullptr)
        return false;
    return text3dFontAfterOpen(f, FT_New_Face(f.library, path, 0, &f.face));
}

bool font3dOpenMemoryFace(Text3DFont& f, const uint8_t* data, int64_t length)
{
    closeFace(f);
    if (f.library == nullptr)
        font3dResetFont(f);
    // FT_Long is 32 bits wide on some platforms, Windows among them, so longer data is turned away
    // before the cast.
    if (f.library == nullptr || data == nullptr || length <= 0 || length > INT32_MAX)
        return false;
    return text3dFontAfterOpen(f, FT_New_Memory_Face(f.library, data, FT_Long(length), 0, &f.face));
}

void font3dFreeFont(Text3DFont& f)
{
    for (int32_t i = 0; i < 256; ++i) {
        meshDelete(f.glyphMeshes[i]);
        f.glyphMeshes[i] = nullptr;
        freeBuffer(f.glyphBuffers[i][0]);
        freeBuffer(f.glyphBuffers[i][1]);
        // Cleared together with the mesh, so the next text builds the character anew.
        f.glyphBuilt[i] = 0;
    }
    resetSlots(f);
    freeTextMesh(f);
}

void font3dSetStyle(Text3DFont& f, int32_t code, int32_t value, int32_t number)
{
    if (code >= 0 && code <= 4) {
        if (value == 0) {
            f.slotTextures[code] = number;
        } else if (value == 1) {
            // Red sits in the low byte: 0x0080FF gives 1.0, 0.502 and 0. The slot's alpha is left
            // as it was.
            f.slotColours[code][0] = float(number & 0xFF) / 255.0f;
            f.slotColours[code][1] = float((number >> 8) & 0xFF) / 255.0f;
            f.slotColours[code][2] = float((number >> 16) & 0xFF) / 255.0f;
        } else if (value == 2) {
            f.slotEffects[code] = number;
        }
        return;
    }
    switch (code) {
    case 5: f.altFormat = value == 1; break;
    // The em is one mesh unit, so a value of 100 gives depth 0.1 and a solid a fifth of the em
    // thick.
    case 6: f.depth = float(value) * 0.001f; break;
    case 7: f.bevelWidth = float(value) * 0.001f; break;
    case 8: f.sideRepeat = float(value) * 0.001f; break;
    case 9: f.bevelled = value == 1; break;
    case 10: f.bevelRatio = float(value) * 0.001f; break;
    case 11: f.curveSteps = float(value); break;
    default: break;
    }
}

void font3dResetStyle(Text3DFont& f, int32_t code, int32_t value)
{
    if (code >= 0 && code <= 4) {
        if (value == 0)
            f.slotTextures[code] = 0;
        else if (value == 1)
            f.slotColours[code][0] = f.slotColours[code][1] = f.slotColours[code][2] = 0.0f;
        else if (value == 2)
            f.slotEffects[code] = 0;
        return;
    }
    // The options have no reset value of their own: the given value is set, and number is not read
    // for these codes.
    font3dSetStyle(f, code, value, 0);
}

void font3dBuildGlyphMesh(Text3DFont& f, int32_t character, float curveSteps, int32_t mode)
{
    if (character < 0 || character > 255)
        return;
    const int32_t ch = character;
    meshDelete(f.glyphMeshes[ch]);
    f.glyphMeshes[ch] = nullptr;
    // Set before the outline is tried, so font3dBuildTextMesh does not load a character without a
    // mesh again for each text. A direct call here always rebuilds.
    f.glyphBuilt[ch] = 1;
    if (f.face == nullptr)
        return;
    FT_GlyphSlot slot = f.face->glyph;
    if (ch == 32) {
        // The space keeps the metrics of the glyph loaded last.
        f.advances[ch] = float(slot->metrics.horiAdvance) / 8192.0f;
        f.topBearings[ch] = std::floor(float(slot->metrics.horiBearingY) / 64.0f);
        return;
    }
    // FT_LOAD_NO_BITMAP keeps embedded bitmaps out, as they have no contours to extrude. A
    // character the font lacks has index 0 and so gets the font's missing-glyph shape.
    if (FT_Load_Glyph(f.face, FT_Get_Char_Index(f.face, FT_ULong(ch)), FT_LOAD_NO_BITMAP) != 0 ||
        slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return;
    // Metrics are in 1/64 pixel and the em is 128 pixels, so 8192 is one mesh unit: an advance of
    // 4096, or 64 pixels, becomes 0.5.
    f.advances[ch] = float(slot->metrics.horiAdvance) / 8192.0f;
    f.topBearings[ch] = std::floor(float(slot->metrics.horiBearingY) / 64.0f);
    f.glyphMeshes[ch] = text3dGlyphMesh(slot->outline, f.topBearings[ch], curveSteps, mode, styleOf(f));
}

// Takes two passes over the text: the first fills the cache and sums the advances, because
// centring needs the full width before the first glyph is placed. A null text only frees the old
// mesh and buffers.
void font3dBuildTextMesh(Text3DFont& f, const char* text)
{
    freeTextMesh(f);
    if (text == nullptr)
        return;
    const int32_t mode = f.bevelled ? GLYPH_BEVELLED : 0;
    float total = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const int32_t ch = static_cast<unsigned char>(*p);
        if (!f.glyphBuilt[ch])
            font3dBuildGlyphMesh(f, ch, f.curveSteps, mode);
        total += f.advances[ch];
    }
    MeshBuilder builder;
    meshBuilderInit(&builder, MESH_BUILDER_DEFAULT_VERTICES, MESH_BUILDER_DEFAULT_FACES);
    Mat4 normals;
    mat4Identity(normals);
    float pen = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const int32_t ch = static_cast<unsigned char>(*p);
        if (MeshObject* glyph = f.glyphMeshes[ch]; glyph != nullptr && ch != 32) {
            // The placement (pen, 0, 0), then the centring (-total / 2, 0, 0).
            Mat4 placement;
            mat4Identity(placement);
            mat4AddTranslation(placement, pen, 0, 0);
            mat4AddTranslation(placement, -total / 2, 0, 0);
            // A glyph mesh is shared by every place its character has in the text, so it is
            // appended before the next placement overwrites its world coordinates. With advances
            // 0.5 and 0.7 the total is 1.2, and the pens 0 and 0.5 land at -0.6 and -0.1.
            meshUpdateWorldCoordsFromMatrix(glyph, placement, normals);
            meshBuilderAppendWorld(&builder, glyph);
        }
        pen += f.advances[ch];
    }
    f.textMesh = meshBuilderToMesh(&builder);
    meshBuilderRelease(&builder);
    // The advances include the space around the glyphs, so the visible solid is centred once more
    // by its bounds.
    meshRecenterOnBounds(f.textMesh);

    if (f.device == nullptr)
        return;
    RenderDevice& device = *f.device;
    if (f.textEffect == nullptr)
        f.textEffect = effectTemplate(device, TEXT3D_TEXT_EFFECT, "text");
    if (f.trailEffect == nullptr)
        f.trailEffect = effectTemplate(device, TEXT3D_TRAIL_EFFECT, "trail");
    // The buffers are already null from freeTextMesh, so a text of spaces alone leaves a mesh
    // without buffers.
    if (!f.makeBuffers || f.textMesh->faceCount == 0)
        return;
    bool effectFaces = false;
    for (int32_t i = 0; i < f.textMesh->faceCount && !effectFaces; ++i)
        effectFaces = f.textMesh->faces[i].tag == 1;
    const int32_t format = f.altFormat ? 141 : 135;
    // Tag 1 marks faces whose slot has an effect. They go into a buffer of their own that shares
    // textEffect, always in format 141; altFormat governs only the plain faces.
    if (effectFaces) {
        MeshObject* plain = meshExtractByTag(f.textMesh, 0);
        MeshObject* effect = meshExtractByTag(f.textMesh, 1);
        if (plain != nullptr)
            f.textBuffer = devBuildMeshBuffer(device, plain, format);
        if (effect != nullptr) {
            f.textEffectBuffer = devBuildMeshBuffer(device, effect, 141);
            if (f.textEffectBuffer != nullptr)
                devBufferShareEffect(*f.textEffectBuffer, *f.textEffect);
        }
        meshDelete(plain);
        meshDelete(effect);
    } else {
        f.textBuffer = devBuildMeshBuffer(device, f.textMesh, format);
    }
    // Built from the whole textMesh, effect faces included, so the trail belongs to the full text.
    f.trailBuffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*f.trailBuffer, device);
    devBufferAdjacencyDefault(*f.trailBuffer, f.textMesh);
    devBufferShareEffect(*f.trailBuffer, *f.trailEffect);
}
