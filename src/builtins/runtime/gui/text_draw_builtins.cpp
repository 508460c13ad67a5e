// 2D text over the picture: a text in the current script font at a pixel position, left-aligned,
// centred or as several lines, and formatted texts in the text font placed by fractions of the
// render target or at the screen projection of a world point.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/text_routines.h"

#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/text_params.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "script/script_records.h"

#include <algorithm>
#include <iterator>

namespace {

using Args = ScriptVariable*;

const char* textDrawTextArg(ScriptVariable& a) {
    const RuntimeText t = runtimeText(&a);
    return t.readable() ? t.text : "";
}

struct TextDrawColour {
    float r, g, b;
};

// Colours all at most 1 blend by alpha; any above 1 add, in the colour less one.
TextDrawColour textBlendBegin(RenderDevice& device, float r, float g, float b) {
    if (r <= 1.0f && g <= 1.0f && b <= 1.0f) {
        renderState(device, 6, 1);
        return {r, g, b};
    }
    renderState(device, 6, 104);
    return {std::max(r - 1.0f, 0.0f), std::max(g - 1.0f, 0.0f), std::max(b - 1.0f, 0.0f)};
}

// Depth off while the text is queued; back on, then blending off.
template <class Draw>
void drawText(float r, float g, float b, Draw draw) {
    RenderDevice& device = drawDevice();
    const TextDrawColour c = textBlendBegin(device, r, g, b);
    renderState(device, 1, 0);
    draw(c);
    renderState(device, 1, 1);
    renderState(device, 6, 0);
}

int32_t YUB_MSABI drawString(Args a, int32_t*, const char*) {
    drawText(a[4].floatValue, a[5].floatValue, a[6].floatValue, [a](TextDrawColour c) {
        fontDrawString(currentFont(), a[0].floatValue, a[1].floatValue, textDrawTextArg(a[2]), a[3].floatValue, c.r, c.g, c.b);
    });
    return 0;
}

int32_t YUB_MSABI drawStringCenter(Args a, int32_t*, const char*) {
    drawText(a[4].floatValue, a[5].floatValue, a[6].floatValue, [a](TextDrawColour c) {
        fontDrawStringCentered(currentFont(), a[0].floatValue, a[1].floatValue, textDrawTextArg(a[2]), a[3].floatValue, c.r, c.g,
                               c.b);
    });
    return 0;
}

// Line k at y + k × scale × the glyph height; a run of breaks separates two lines and draws none.
int32_t YUB_MSABI drawStringMultiline(Args a, int32_t*, const char*) {
    drawText(a[4].floatValue, a[5].floatValue, a[6].floatValue, [a](TextDrawColour c) {
        BitmapFont& font = currentFont();
        const char* text = textDrawTextArg(a[2]);
        const float height = a[3].floatValue * float(font.stripHeight);
        int32_t pos = 0;
        int32_t k = 0;
        while (const char* line = textNextLine(text, pos))
            fontDrawString(font, a[0].floatValue, a[1].floatValue + float(k++) * height, line, a[3].floatValue, c.r, c.g, c.b);
    });
    return 0;
}

// The formatted rows: the text font, alpha blending, the parameters expanded into a cleared buffer.
enum class Placing { LEFT, CENTRED, RIGHT };

void drawFormatted(const char* format, float x, float y, float r, float g, float b, float scale, Placing placing) {
    char text[TEXT_PARAM_OUTPUT] = {};
    formatTextParams(textParams, format, text);
    RenderDevice& device = drawDevice();
    renderState(device, 1, 0);
    renderState(device, 6, 1);
    if (placing == Placing::CENTRED) fontDrawStringCentered(textFont, x, y, text, scale, r, g, b);
    else if (placing == Placing::RIGHT) fontDrawString(textFont, x - float(int32_t(fontTextWidth(textFont, text) * scale)), y, text, scale, r, g, b);
    else fontDrawString(textFont, x, y, text, scale, r, g, b);
    renderState(device, 6, 0);
    renderState(device, 1, 1);
}

int32_t targetRow(Args a, Placing placing) {
    const RenderDevice& device = drawDevice();
    drawFormatted(textDrawTextArg(a[0]), a[1].floatValue * float(devTargetWidth(device)),
                  a[2].floatValue * float(devTargetHeight(device)), a[3].floatValue, a[4].floatValue, a[5].floatValue,
                  a[6].floatValue, placing);
    return 0;
}

int32_t YUB_MSABI drawTextParam(Args a, int32_t*, const char*) { return targetRow(a, Placing::LEFT); }
int32_t YUB_MSABI drawCenteredTextParam(Args a, int32_t*, const char*) { return targetRow(a, Placing::CENTRED); }
int32_t YUB_MSABI drawRightTextParam(Args a, int32_t*, const char*) { return targetRow(a, Placing::RIGHT); }

// (x, y, z, 1) as a row vector through the matrix, divided by the resulting w (kept when 0).
void throughMatrix(float p[3], const Mat4& m) {
    float out[4];
    for (int c = 0; c < 4; ++c) out[c] = p[0] * m.m[c] + p[1] * m.m[4 + c] + p[2] * m.m[8 + c] + m.m[12 + c];
    const float w = out[3] != 0.0f ? out[3] : 1.0f;
    for (int c = 0; c < 3; ++c) p[c] = out[c] / w;
}

// Centred on the screen projection of the world point; points behind the camera are not rejected.
int32_t YUB_MSABI drawText3DParam(Args a, int32_t*, const char*) {
    const RenderDevice& device = drawDevice();
    float p[3] = {a[1].floatValue, a[2].floatValue, a[3].floatValue};
    for (const Mat4* m : {&device.cameraView, &device.projection, &device.screenMap}) throughMatrix(p, *m);
    drawFormatted(textDrawTextArg(a[0]), p[0], p[1], a[4].floatValue, a[5].floatValue, a[6].floatValue, a[7].floatValue,
                  Placing::CENTRED);
    return 0;
}

const RuntimeIntRow textDrawIntRows[] = {
    {"int drawString(float x,float y,char *_s,float scale,float r,float g,float b)", drawString},
    {"int drawStringCenter(float x,float y,char *_s,float scale,float r,float g,float b)", drawStringCenter},
    {"int drawStringMultiline(float x,float y,char *_s,float scale,float r,float g,float b)", drawStringMultiline},
    {"int drawTextParam(char *format,float x,float y,float r,float g,float b,float scale)", drawTextParam},
    {"int drawCenteredTextParam(char *format,float x,float y,float r,float g,float b,float scale)", drawCenteredTextParam},
    {"int drawRightTextParam(char *format,float x,float y,float r,float g,float b,float scale)", drawRightTextParam},
    {"int drawText3DParam(char *format,float x,float y,float z,float r,float g,float b,float scale)", drawText3DParam},
};

}  // namespace

RuntimeRowList textDrawBuiltinRows() { return {textDrawIntRows, int32_t(std::size(textDrawIntRows)), nullptr, 0}; }
