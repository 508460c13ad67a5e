#pragma once

// The 3D-text font: an outline font (FreeType at a 128-pixel em), the glyph solids built on first
// use and cached per character code, five style slots and the extrusion options; and the text mesh
// of the last text with its device buffers. The system has one, constructed at static set-up.

#include <cstdint>

struct EffectBuffer;
struct FT_FaceRec_;
struct FT_LibraryRec_;
struct MeshObject;
struct RenderDevice;

struct Text3DFont {
    RenderDevice* device;
    MeshObject* glyphMeshes[256];      // null for the space and characters without an outline
    EffectBuffer* glyphBuffers[256][2];  // released with the font (nothing here makes them)
    float advances[256];               // mesh units
    float topBearings[256];            // whole pixels
    FT_FaceRec_* face;
    FT_LibraryRec_* library;
    uint8_t initFailed;
    int32_t ascender, descender;       // as the atlas builder measures them
    int32_t boldWidth;
    int32_t yScale;
    float depth;                       // half the thickness (option 6)
    float sideRepeat;                  // texture repeats around a contour (option 8)
    float bevelWidth;                  // option 7
    float slotColours[5][4];
    int32_t slotTextures[5];
    int32_t slotEffects[5];            // -1 none
    uint8_t altFormat;                 // option 5: the text buffer's vertex format 141, else 135
    uint8_t bevelled;                  // option 9
    float bevelRatio;                  // option 10
    float curveSteps;                  // option 11
    uint8_t makeBuffers;
    EffectBuffer* textEffect;
    EffectBuffer* trailEffect;
    MeshObject* textMesh;
    EffectBuffer* textBuffer;
    EffectBuffer* textEffectBuffer;
    EffectBuffer* trailBuffer;
    uint8_t glyphBuilt[256];           // 1 once a character's entry was made (with or without mesh)
};

extern Text3DFont text3DFont;

// The text and trail effect scripts the text buffers draw with.
extern const char TEXT3D_TEXT_EFFECT[];
extern const char TEXT3D_TRAIL_EFFECT[];

// Initial values: depth 0.1, sideRepeat 4, bevelWidth 0.015, slot colours 1, 1, 1, 1, textures 0,
// effects -1, altFormat 0, bevelled 0, bevelRatio 0.8, curveSteps 2, makeBuffers 1; nothing open.
void font3dInitFont(Text3DFont& font);
// FreeType started (once; a failure sets initFailed), the glyph cache forgotten (pointers only: free
// the font first) and the slots reset; the options stay.
void font3dResetFont(Text3DFont& font);
// Face 0 of the file at the 128-pixel em; false when it does not open.
bool font3dOpenFace(Text3DFont& font, const char* path);
// The same over bytes the caller keeps alive while the face is open.
bool font3dOpenMemoryFace(Text3DFont& font, const uint8_t* data, int64_t length);
// Frees the glyph meshes and buffers, the text mesh and its buffers, resets the slots; the face
// stays open (FreeType's library closes it with itself).
void font3dFreeFont(Text3DFont& font);
// Codes 0-4: slot code's texture (value 0), colour from 0xBBGGRR (1) or effect value (2) set to
// number; codes 5-11 the options from value (6, 7, 8 and 10 in thousandths).
void font3dSetStyle(Text3DFont& font, int32_t code, int32_t value, int32_t number);
// Codes 0-4: value 0 texture 0, 1 colour 0, 0, 0, 2 effect 0; codes 5-11 as font3dSetStyle.
void font3dResetStyle(Text3DFont& font, int32_t code, int32_t value);
// Builds and caches the character's solid (mode 2 bevelled), advance and top bearing.
void font3dBuildGlyphMesh(Text3DFont& font, int32_t character, float curveSteps, int32_t mode);
// Replaces textMesh (and with makeBuffers its buffers) by the text's solid, centred on the origin.
void font3dBuildTextMesh(Text3DFont& font, const char* text);
