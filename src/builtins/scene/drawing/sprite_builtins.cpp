// Sprites (named rectangles of a texture), 2D and 3D lines, circles, single triangles and single
// characters of the current font. Sprite draws take the render states in force; circles and
// characters switch depth off and blending on around themselves.

#include "builtins/scene/scene_handlers.h"

#include "builtins/scene/arg_objects.h"
#include "device/draw/line_batches.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "foundation/maths/vec.h"
#include "host/builtin_text.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/quad_textures.h"
#include "render/drawing/render_states.h"
#include "render/drawing/triangle_batch.h"
#include "script/script_records.h"

#include <cmath>
#include <cstring>
#include <iterator>

// Keeps a table of named texture rectangles and draws them, along with lines, circles, triangles
// and font characters, for the script. spriteAdd fills the table; the draw and size calls find a
// record by name or by id, and both ways end in spriteAt, where a failed lookup becomes null and
// then a call without effect. Ids are table positions, valid until a reset empties the table.
// Characters go through these font hooks, and drawCar does nothing until the three it uses are
// set.
FontHooks sceneFontHooks;

namespace {

using Args = ScriptVariable*;

constexpr int32_t SPRITE_LIMIT = 1024;
// Includes the closing zero, so 63 characters of a name count.
constexpr int32_t SPRITE_NAME_SIZE = 64;
constexpr int32_t WHITE_TEXTURE = 1023;
constexpr int32_t CIRCLE_STEPS = 64;
// Tied to CIRCLE_STEPS: 64 steps of pi / 32 make one full turn. Changing one without the other
// leaves a gap or an overlap.
constexpr float CIRCLE_STEP = 0.09817477f;  // pi / 32
constexpr int32_t SPACE = 32;

// The texture number is kept as the script gave it and mapped at each draw. The key repeats the
// start of the name as a number and must always be built by keyOf from that same name.
struct SpriteRecord {
    float u1, v1, u2, v2;
    int32_t texture;
    char name[SPRITE_NAME_SIZE];
    uint32_t key;
};

// Only records below count are valid. Sprites are never removed singly, so an id keeps its meaning
// until the whole table is reset.
struct SpriteTable {
    SpriteRecord records[SPRITE_LIMIT];
    int32_t count = 0;
};
SpriteTable sprites;

// A name as the table keeps it: read to its zero, never past the argument's storage, cut to 63
// characters, zero-filled.
struct SpriteName {
    char text[SPRITE_NAME_SIZE] = {};
    uint32_t key = 0;
};

// The first four bytes, the first highest; a shorter name's zero fill counts as 0.
uint32_t keyOf(const char (&text)[SPRITE_NAME_SIZE]) {
    const auto* b = reinterpret_cast<const uint8_t*>(text);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

SpriteName readName(const ScriptVariable& arg) {
    SpriteName n;
    if (arg.text) {
        const int32_t capacity = runtimeTextCapacity(&arg);
        // A capacity of 16 limits the copy to 16 characters; one of 0 or less, or of 63 and more,
        // gives 63. The last byte of text is thus never written and stays the closing zero that
        // strcmp needs.
        const int32_t limit = capacity > 0 && capacity < SPRITE_NAME_SIZE - 1 ? capacity : SPRITE_NAME_SIZE - 1;
        for (int32_t i = 0; i < limit && arg.text[i]; ++i) n.text[i] = arg.text[i];
    }
    // A null argument gets here with an empty text and so the key 0.
    n.key = keyOf(n.text);
    return n;
}

// Linear search in which the key spares most string compares. It cannot decide alone: "wall1" and
// "wall2" share a key, and strcmp tells them apart. The first match wins, so of two sprites with
// one name the later is reachable only by its id.
int32_t findSprite(const SpriteName& n) {
    for (int32_t i = 0; i < sprites.count; ++i)
        if (sprites.records[i].key == n.key && std::strcmp(sprites.records[i].name, n.text) == 0) return i;
    return -1;
}

}  // namespace

// Cuts names at 63 characters just as readName does, so a long name is still found. Null is looked
// up as the empty name.
int32_t findSpriteByName(const char* name) {
    SpriteName n;
    for (int32_t i = 0; name && i < SPRITE_NAME_SIZE - 1 && name[i]; ++i) n.text[i] = name[i];
    n.key = keyOf(n.text);
    return findSprite(n);
}

namespace {

// Also takes the -1 of a failed findSprite and turns it into null. The pointer refers to the table
// itself, so it should not be kept across a reset and new additions.
const SpriteRecord* spriteAt(int32_t id) { return id >= 0 && id < sprites.count ? &sprites.records[id] : nullptr; }
const SpriteRecord* spriteNamed(const ScriptVariable& arg) { return spriteAt(findSprite(readName(arg))); }

int32_t YUB_MSABI spriteAdd(Args a, int32_t*, const char*) {
    // A full table stores nothing and returns -1, which the id calls later treat as an unknown
    // sprite.
    if (sprites.count >= SPRITE_LIMIT) return -1;
    const SpriteName n = readName(a[0]);
    SpriteRecord& r = sprites.records[sprites.count];
    r = {argFloat(a, 2), argFloat(a, 3), argFloat(a, 4), argFloat(a, 5), a[1].intValue, {}, n.key};
    // The name is copied whole, zero fill included, because an array cannot be initialised from
    // another array in the line above.
    std::memcpy(r.name, n.text, sizeof r.name);
    // Returns the position before raising the count: the first sprite gets id 0. A name already
    // present is not looked for, so it gets a second record.
    return sprites.count++;
}

int32_t YUB_MSABI spriteId(Args a, int32_t*, const char*) { return findSprite(readName(a[0])); }

int32_t YUB_MSABI spriteReset(Args, int32_t*, const char*) {
    // Old records stay in memory but out of reach. An id from before the reset may later name a
    // different sprite.
    sprites.count = 0;
    return 0;
}

// (x, y, w, h, r, g, b, a) from argument 1 on.
void drawSprite(const SpriteRecord* s, Args a) {
    // An unknown sprite is skipped silently; the handlers return 0 either way. Argument 0 holds
    // the name or the id, so both forms share the positions from 1 on.
    if (!s) return;
    RenderDevice& device = drawDevice();
    devBindStage0(device, mapSecondaryTextureId(s->texture));
    devQuad(device, argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), s->u1, s->v1, s->u2, s->v2, argFloat(a, 5), argFloat(a, 6), argFloat(a, 7), argFloat(a, 8));
}

// (x, y, hw, hh, ang, r, g, b, a) from argument 1 on; (x, y) the centre.
void drawSpriteRotated(const SpriteRecord* s, Args a) {
    if (!s) return;
    RenderDevice& device = drawDevice();
    devBindStage0(device, mapSecondaryTextureId(s->texture));
    // The angle at argument 5 shifts the colour to 6 to 9, one further than in drawSprite.
    devQuadRotated(device, argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), argFloat(a, 5), s->u1, s->v1, s->u2, s->v2, argFloat(a, 6), argFloat(a, 7),
                   argFloat(a, 8), argFloat(a, 9));
}

int32_t YUB_MSABI spriteDraw(Args a, int32_t*, const char*) {
    drawSprite(spriteNamed(a[0]), a);
    return 0;
}
int32_t YUB_MSABI spriteDrawId(Args a, int32_t*, const char*) {
    drawSprite(spriteAt(a[0].intValue), a);
    return 0;
}
int32_t YUB_MSABI spriteDrawRot(Args a, int32_t*, const char*) {
    drawSpriteRotated(spriteNamed(a[0]), a);
    return 0;
}
int32_t YUB_MSABI spriteDrawRotId(Args a, int32_t*, const char*) {
    drawSpriteRotated(spriteAt(a[0].intValue), a);
    return 0;
}

// Measured in the units given to spriteAdd, not in screen pixels: 0.25 to 0.75 gives 0.5. A
// mirrored rectangle gives a negative width, and an unknown sprite gives 0.
float width(const SpriteRecord* s) { return s ? s->u2 - s->u1 : 0.0f; }
float height(const SpriteRecord* s) { return s ? s->v2 - s->v1 : 0.0f; }
float YUB_MSABI spriteGetWidth(Args a, int32_t*, const char*) { return width(spriteNamed(a[0])); }
float YUB_MSABI spriteGetHeight(Args a, int32_t*, const char*) { return height(spriteNamed(a[0])); }
float YUB_MSABI spriteGetWidthById(Args a, int32_t*, const char*) { return width(spriteAt(a[0].intValue)); }
float YUB_MSABI spriteGetHeightById(Args a, int32_t*, const char*) { return height(spriteAt(a[0].intValue)); }

int32_t YUB_MSABI line(Args a, int32_t*, const char*) {
    devLine2d(drawDevice(), argFloat(a, 0), argFloat(a, 1), argFloat(a, 2), argFloat(a, 3), argFloat(a, 4), argFloat(a, 5), argFloat(a, 6));
    return 0;
}

int32_t YUB_MSABI lineAlpha(Args a, int32_t*, const char*) {
    devLine2dAlpha(drawDevice(), argFloat(a, 0), argFloat(a, 1), argFloat(a, 2), argFloat(a, 3), argFloat(a, 4), argFloat(a, 5), argFloat(a, 6), argFloat(a, 7));
    return 0;
}

int32_t YUB_MSABI line3d(Args a, int32_t*, const char*) {
    const float* p = a[0].floatData;
    const float* q = a[1].floatData;
    // Both vectors must have storage; if either is null, no line is drawn.
    if (!p || !q) return 0;
    const Vec3 from{p[0], p[1], p[2]}, to{q[0], q[1], q[2]};
    devLine3d(drawDevice(), &from, &to, argFloat(a, 2), argFloat(a, 3), argFloat(a, 4));
    return 0;
}

int32_t YUB_MSABI drawTriangle(Args a, int32_t*, const char*) {
    // Three positions at arguments 0 to 5, their texture coordinates at 6 to 11, one colour for
    // the whole triangle at 12 to 15.
    devTriangle2d(drawDevice(), argFloat(a, 0), argFloat(a, 1), argFloat(a, 2), argFloat(a, 3), argFloat(a, 4), argFloat(a, 5), argFloat(a, 6), argFloat(a, 7), argFloat(a, 8),
                  argFloat(a, 9), argFloat(a, 10), argFloat(a, 11), argFloat(a, 12), argFloat(a, 13), argFloat(a, 14), argFloat(a, 15));
    return 0;
}

void overlayOn(RenderDevice& device) {
    renderState(device, 1, 0);
    renderState(device, 6, 1);
}
// Sets fixed values and does not restore what was there before: after a circle or character,
// blending is off and depth on.
void overlayOff(RenderDevice& device) {
    renderState(device, 6, 0);
    renderState(device, 1, 1);
}

// Step 0 is (x + R, y), step 16 is a quarter turn, about (x, y + R), and step 64 lands on step 0
// again within rounding.
Vec2 circlePoint(float x, float y, float R, int32_t k) {
    const float angle = float(k) * CIRCLE_STEP;
    return {x + R * std::cos(angle), y + R * std::sin(angle)};
}

int32_t YUB_MSABI drawCircle(Args a, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    const float x = argFloat(a, 0), y = argFloat(a, 1), R = argFloat(a, 2);
    overlayOn(device);
    devBindStage0(device, WHITE_TEXTURE);
    for (int32_t k = 0; k < CIRCLE_STEPS; ++k) {
        // Neighbouring chords compute their common point from the same k, so their ends meet
        // exactly.
        const Vec2 p = circlePoint(x, y, R, k), q = circlePoint(x, y, R, k + 1);
        devLine2d(device, p.x, p.y, q.x, q.y, argFloat(a, 3), argFloat(a, 4), argFloat(a, 5));
    }
    overlayOff(device);
    return 0;
}

int32_t YUB_MSABI drawCircleSolid(Args a, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    const float x = argFloat(a, 0), y = argFloat(a, 1), R = argFloat(a, 2);
    overlayOn(device);
    devBindStage0(device, WHITE_TEXTURE);
    batchCreateTriangleBuffer();
    const Vec2 centre{x, y}, zero{0, 0};
    for (int32_t k = 0; k < CIRCLE_STEPS; ++k)
        batchAddTexturedTriangle(circlePoint(x, y, R, k), circlePoint(x, y, R, k + 1), centre, zero, zero, zero,
                                 argFloat(a, 3), argFloat(a, 4), argFloat(a, 5), argFloat(a, 6));
    // The triangles are drawn while overlayOn is still in force; flushing after overlayOff would
    // draw them without blending.
    batchFlushTriangles();
    overlayOff(device);
    return 0;
}

float YUB_MSABI drawCar(Args a, int32_t*, const char*) {
    const FontHooks& font = sceneFontHooks;
    if (!font.drawChar || !font.spaceAdvance || !font.spacing) return 0.0f;
    const int32_t ch = a[2].intValue;
    const float scale = argFloat(a, 3);
    // A space only reports its scaled advance: no states change, nothing is drawn and spacing is
    // not added.
    if (ch == SPACE) return font.spaceAdvance() * scale;
    RenderDevice& device = drawDevice();
    overlayOn(device);
    const float w = font.drawChar(argFloat(a, 0), argFloat(a, 1), ch, scale, argFloat(a, 4), argFloat(a, 5), argFloat(a, 6));
    overlayOff(device);
    // The drawn width is added as the hook returned it; only the spacing is scaled here. A spacing
    // of 1, a scale of 2 and a width of 20 give 22.
    return font.spacing() * scale + w;
}

const BuiltinIntRow spriteIntRows[] = {
    {"int spriteAdd(char * _name,int nt,float xm1,float ym1,float xm2,float ym2)", spriteAdd},
    {"int spriteId(char * _name)", spriteId},
    {"int spriteDraw(char * _name,int x,int y,int w,int h,float r,float g,float b,float a)", spriteDraw},
    {"int spriteDrawId(int id,int x,int y,int w,int h,float r,float g,float b,float a)", spriteDrawId},
    {"int spriteDrawRot(char * _name,int x,int y,int w,int h,float ang,float r,float g,float b,float a)", spriteDrawRot},
    {"int spriteDrawRotId(int id,int x,int y,int w,int h,float ang,float r,float g,float b,float a)", spriteDrawRotId},
    {"int spriteReset()", spriteReset},
    {"int line(float x1,float y1,float x2,float y2,float r,float g,float b)", line},
    {"int linealpha(float x1,float y1,float x2,float y2,float r,float g,float b,float a)", lineAlpha},
    {"int line3d(vector a,vector b,float r,float g,float b)", line3d},
    {"int drawTriangle(float x0,float y0,float x1,float y1,float x2,float y2,float u0,float v0,float u1,float v1,"
     "float u2,float v2,float r,float g,float b,float a)",
     drawTriangle},
    {"int drawCircle(float x,float y,float R,float r,float g,float b)", drawCircle},
    {"int drawCircleSolid(float x,float y,float R,float r,float g,float b,float a)", drawCircleSolid},
};

// Kept apart from the integer rows because these handlers return float; a new call belongs in the
// table that matches its return type.
const BuiltinFloatRow spriteFloatRows[] = {
    {"float spriteGetWidth(char *_name)", spriteGetWidth},
    {"float spriteGetHeight(char *_name)", spriteGetHeight},
    {"float spriteGetWidthById(int id)", spriteGetWidthById},
    {"float spriteGetHeightById(int id)", spriteGetHeightById},
    {"float drawCar(float x,float y,int ch,float scale,float r,float g,float b)", drawCar},
};

}  // namespace

// Empties the table from outside the script, with the same effect as spriteReset.
void spriteTableReset() { sprites.count = 0; }

BuiltinRowList spriteBuiltinRows() {
    // Both lengths come from the arrays, so a new row needs no count to be updated.
    return {spriteIntRows, int32_t(std::size(spriteIntRows)), spriteFloatRows, int32_t(std::size(spriteFloatRows))};
}
