// The library text of the FSR statements and sources, written for this translator: names and
// signatures are what the statements and the declarations step call; the bodies are this project's.

#include "shader/statements/fsr_library.h"

#include "shader/text/text_routines.h"
#include "shader/translator_lists.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A: portability names over uint bit patterns.
constexpr char INTEGER_LAYER[] = R"(#define AF1 float
#define AF2 float2
#define AF3 float3
#define AF4 float4
#define AU1 uint
#define AU2 uint2
#define AU3 uint3
#define AU4 uint4
#define ASU1 int
#define ASU2 int2
#define ASU3 int3
#define ASU4 int4
#define AP1 uint
#define AF1_AU1(x) asfloat(AU1(x))
#define AF2_AU2(x) asfloat(AU2(x))
#define AF3_AU3(x) asfloat(AU3(x))
#define AF4_AU4(x) asfloat(AU4(x))
#define AU1_AF1(x) asuint(AF1(x))
#define AU2_AF2(x) asuint(AF2(x))
#define AU3_AF3(x) asuint(AF3(x))
#define AU4_AF4(x) asuint(AF4(x))
#define AF1_(x) ((AF1)(x))
#define AF2_(x) ((AF2)(x))
#define AF3_(x) ((AF3)(x))
#define AF4_(x) ((AF4)(x))
#define AU1_(x) ((AU1)(x))
#define AU2_(x) ((AU2)(x))
#define AU3_(x) ((AU3)(x))
#define AU4_(x) ((AU4)(x))
#define INOUT inout
#define IN in
#define OUT out
AF1 ARcpF1(AF1 a) { return AF1_(1.0) / a; }
AF1 AMax3F1(AF1 x, AF1 y, AF1 z) { return max(x, max(y, z)); }
AF2 AMax3F2(AF2 x, AF2 y, AF2 z) { return max(x, max(y, z)); }
AF3 AMax3F3(AF3 x, AF3 y, AF3 z) { return max(x, max(y, z)); }
AF4 AMax3F4(AF4 x, AF4 y, AF4 z) { return max(x, max(y, z)); }
AF1 AMin3F1(AF1 x, AF1 y, AF1 z) { return min(x, min(y, z)); }
AF2 AMin3F2(AF2 x, AF2 y, AF2 z) { return min(x, min(y, z)); }
AF3 AMin3F3(AF3 x, AF3 y, AF3 z) { return min(x, min(y, z)); }
AF4 AMin3F4(AF4 x, AF4 y, AF4 z) { return min(x, min(y, z)); }
AF1 APrxLoSqrtF1(AF1 a) { return AF1_AU1((AU1_AF1(a) >> AU1_(1)) + AU1_(0x1fbc4639)); }
AF1 APrxLoRcpF1(AF1 a) { return AF1_AU1(AU1_(0x7ef07ebb) - AU1_AF1(a)); }
AF1 APrxMedRcpF1(AF1 a)
{
	AF1 b = AF1_AU1(AU1_(0x7ef19fff) - AU1_AF1(a));
	return b * (AF1_(2.0) - b * a);
}
AF1 APrxLoRsqF1(AF1 a) { return AF1_AU1(AU1_(0x5f347d74) - (AU1_AF1(a) >> AU1_(1))); }
AF1 AMinF1(AF1 a, AF1 b) { return min(a, b); }
AF1 AMaxF1(AF1 a, AF1 b) { return max(a, b); }
AF1 ASatF1(AF1 a) { return saturate(a); }
)";

// D: the same names over floats, with identity casts and exact forms.
constexpr char FLOAT_LAYER[] = R"(#define AF1 float
#define AF2 float2
#define AF3 float3
#define AF4 float4
#define AU1 float
#define AU2 float2
#define AU3 float3
#define AU4 float4
#define ASU1 float
#define ASU2 float2
#define ASU3 float3
#define ASU4 float4
#define AP1 uint
#define AF1_AU1(x) AF1(x)
#define AF2_AU2(x) AF2(x)
#define AF3_AU3(x) AF3(x)
#define AF4_AU4(x) AF4(x)
#define AU1_AF1(x) AU1(x)
#define AU2_AF2(x) AU2(x)
#define AU3_AF3(x) AU3(x)
#define AU4_AF4(x) AU4(x)
#define AF1_(x) ((AF1)(x))
#define AF2_(x) ((AF2)(x))
#define AF3_(x) ((AF3)(x))
#define AF4_(x) ((AF4)(x))
#define AU1_(x) ((AU1)(x))
#define AU2_(x) ((AU2)(x))
#define AU3_(x) ((AU3)(x))
#define AU4_(x) ((AU4)(x))
#define INOUT inout
#define IN in
#define OUT out
AF1 ARcpF1(AF1 a) { return AF1_(1.0) / a; }
AF1 AMax3F1(AF1 x, AF1 y, AF1 z) { return max(x, max(y, z)); }
AF2 AMax3F2(AF2 x, AF2 y, AF2 z) { return max(x, max(y, z)); }
AF3 AMax3F3(AF3 x, AF3 y, AF3 z) { return max(x, max(y, z)); }
AF4 AMax3F4(AF4 x, AF4 y, AF4 z) { return max(x, max(y, z)); }
AF1 AMin3F1(AF1 x, AF1 y, AF1 z) { return min(x, min(y, z)); }
AF2 AMin3F2(AF2 x, AF2 y, AF2 z) { return min(x, min(y, z)); }
AF3 AMin3F3(AF3 x, AF3 y, AF3 z) { return min(x, min(y, z)); }
AF4 AMin3F4(AF4 x, AF4 y, AF4 z) { return min(x, min(y, z)); }
AF1 APrxLoSqrtF1(AF1 a) { return sqrt(a); }
AF1 APrxLoRcpF1(AF1 a) { return AF1_(1.0) / a; }
AF1 APrxMedRcpF1(AF1 a) { return AF1_(1.0) / a; }
AF1 APrxLoRsqF1(AF1 a) { return rsqrt(a); }
AF1 AMinF1(AF1 a, AF1 b) { return min(a, b); }
AF1 AMaxF1(AF1 a, AF1 b) { return max(a, b); }
AF1 ASatF1(AF1 a) { return saturate(a); }
)";

// B: the edge-adaptive upscaler. The output pixel maps to a point of the source; the twelve texels
// around it (b c / e f g h / i j k l / n o, with f g j k the nearest four) come from four gathers.
// con0: source texels per output pixel and the offset of the first pixel centre; con1: the source
// texel size; con2: the output size; con3: its reciprocal.
constexpr char UPSCALER[] = R"(AF4 FsrEasuRF(AF2 p) { return FSRGatherRed(p); }
AF4 FsrEasuGF(AF2 p) { return FSRGatherGreen(p); }
AF4 FsrEasuBF(AF2 p) { return FSRGatherBlue(p); }
static AU4 con0;
static AU4 con1;
static AU4 con2;
static AU4 con3;
void FsrEasuCon(AF1 inputViewportX, AF1 inputViewportY, AF1 inputSizeX, AF1 inputSizeY, AF1 outputSizeX, AF1 outputSizeY)
{
	AF2 scale = AF2(inputViewportX / outputSizeX, inputViewportY / outputSizeY);
	con0 = AU4_AF4(AF4(scale, AF2_(0.5) * scale));
	con1 = AU4_AF4(AF4(AF1_(1.0) / inputSizeX, AF1_(1.0) / inputSizeY, inputSizeX, inputSizeY));
	con2 = AU4_AF4(AF4(outputSizeX, outputSizeY, AF1_(0.0), AF1_(0.0)));
	con3 = AU4_AF4(AF4(AF1_(1.0) / outputSizeX, AF1_(1.0) / outputSizeY, AF1_(0.0), AF1_(0.0)));
}
void FsrEasuTapF(INOUT AF3 aC, INOUT AF1 aW, AF2 off, AF2 dir, AF2 stretch, AF1 lobe, AF3 c)
{
	AF2 v = AF2(off.x * dir.x + off.y * dir.y, off.y * dir.x - off.x * dir.y) * stretch;
	AF1 d2 = min(dot(v, v), AF1_(4.0));
	AF1 window = AF1_(1.0) - AF1_(0.25) * d2;
	AF1 w = window * window * (AF1_(1.0) - lobe * d2);
	aC += c * w;
	aW += w;
}
void FsrEasuSetF(INOUT AF2 dir, INOUT AF1 len, AF1 w, AF1 lA, AF1 lB, AF1 lC, AF1 lD, AF1 lE)
{
	AF1 dx = lD - lB;
	AF1 dy = lE - lA;
	AF1 range = max(AMax3F1(lA, lB, lC), max(lD, lE)) - min(AMin3F1(lA, lB, lC), min(lD, lE));
	dir += AF2(dx, dy) * w;
	len += saturate(sqrt(dx * dx + dy * dy) / max(range, AF1_(1.0 / 256.0))) * w;
}
AF3 FsrEasuF(AU2 ip)
{
	AF4 k0 = AF4_AU4(con0);
	AF2 rcp = AF2_AU2(con1.xy);
	AF2 pp = AF2(ip) * k0.xy + k0.zw - AF2_(0.5);
	AF2 fp = floor(pp);
	pp -= fp;
	AF2 p0 = (fp + AF2(1.5, 0.5)) * rcp;
	AF2 p1 = (fp + AF2(0.5, 1.5)) * rcp;
	AF2 p2 = (fp + AF2(2.5, 1.5)) * rcp;
	AF2 p3 = (fp + AF2(1.5, 2.5)) * rcp;
	AF4 r0 = FsrEasuRF(p0);
	AF4 g0 = FsrEasuGF(p0);
	AF4 b0 = FsrEasuBF(p0);
	AF4 r1 = FsrEasuRF(p1);
	AF4 g1 = FsrEasuGF(p1);
	AF4 b1 = FsrEasuBF(p1);
	AF4 r2 = FsrEasuRF(p2);
	AF4 g2 = FsrEasuGF(p2);
	AF4 b2 = FsrEasuBF(p2);
	AF4 r3 = FsrEasuRF(p3);
	AF4 g3 = FsrEasuGF(p3);
	AF4 b3 = FsrEasuBF(p3);
	AF4 l0 = b0 * AF4_(0.5) + (r0 * AF4_(0.5) + g0);
	AF4 l1 = b1 * AF4_(0.5) + (r1 * AF4_(0.5) + g1);
	AF4 l2 = b2 * AF4_(0.5) + (r2 * AF4_(0.5) + g2);
	AF4 l3 = b3 * AF4_(0.5) + (r3 * AF4_(0.5) + g3);
	AF1 bL = l0.w;
	AF1 cL = l0.z;
	AF1 fL = l0.x;
	AF1 gL = l0.y;
	AF1 eL = l1.w;
	AF1 iL = l1.x;
	AF1 jL = l1.y;
	AF1 hL = l2.z;
	AF1 kL = l2.x;
	AF1 lL = l2.y;
	AF1 nL = l3.x;
	AF1 oL = l3.y;
	AF2 dir = AF2_(0.0);
	AF1 len = AF1_(0.0);
	FsrEasuSetF(dir, len, (AF1_(1.0) - pp.x) * (AF1_(1.0) - pp.y), bL, eL, fL, gL, jL);
	FsrEasuSetF(dir, len, pp.x * (AF1_(1.0) - pp.y), cL, fL, gL, hL, kL);
	FsrEasuSetF(dir, len, (AF1_(1.0) - pp.x) * pp.y, fL, iL, jL, kL, nL);
	FsrEasuSetF(dir, len, pp.x * pp.y, gL, jL, kL, lL, oL);
	AF1 dirLength = sqrt(dot(dir, dir));
	dir = dirLength < AF1_(1.0 / 4096.0) ? AF2(1.0, 0.0) : dir / dirLength;
	len = len * len;
	AF2 stretch = AF2(AF1_(1.0), AF1_(1.0) / (AF1_(1.0) + len));
	AF1 lobe = AF1_(0.5) * len;
	AF3 aC = AF3_(0.0);
	AF1 aW = AF1_(0.0);
	FsrEasuTapF(aC, aW, AF2(0.0, -1.0) - pp, dir, stretch, lobe, AF3(r0.w, g0.w, b0.w));
	FsrEasuTapF(aC, aW, AF2(1.0, -1.0) - pp, dir, stretch, lobe, AF3(r0.z, g0.z, b0.z));
	FsrEasuTapF(aC, aW, AF2(-1.0, 0.0) - pp, dir, stretch, lobe, AF3(r1.w, g1.w, b1.w));
	FsrEasuTapF(aC, aW, AF2(0.0, 0.0) - pp, dir, stretch, lobe, AF3(r0.x, g0.x, b0.x));
	FsrEasuTapF(aC, aW, AF2(1.0, 0.0) - pp, dir, stretch, lobe, AF3(r0.y, g0.y, b0.y));
	FsrEasuTapF(aC, aW, AF2(2.0, 0.0) - pp, dir, stretch, lobe, AF3(r2.z, g2.z, b2.z));
	FsrEasuTapF(aC, aW, AF2(-1.0, 1.0) - pp, dir, stretch, lobe, AF3(r1.x, g1.x, b1.x));
	FsrEasuTapF(aC, aW, AF2(0.0, 1.0) - pp, dir, stretch, lobe, AF3(r1.y, g1.y, b1.y));
	FsrEasuTapF(aC, aW, AF2(1.0, 1.0) - pp, dir, stretch, lobe, AF3(r2.x, g2.x, b2.x));
	FsrEasuTapF(aC, aW, AF2(2.0, 1.0) - pp, dir, stretch, lobe, AF3(r2.y, g2.y, b2.y));
	FsrEasuTapF(aC, aW, AF2(0.0, 2.0) - pp, dir, stretch, lobe, AF3(r3.x, g3.x, b3.x));
	FsrEasuTapF(aC, aW, AF2(1.0, 2.0) - pp, dir, stretch, lobe, AF3(r3.y, g3.y, b3.y));
	AF3 lo = min(min(AF3(r0.x, g0.x, b0.x), AF3(r0.y, g0.y, b0.y)), min(AF3(r1.y, g1.y, b1.y), AF3(r2.x, g2.x, b2.x)));
	AF3 hi = max(max(AF3(r0.x, g0.x, b0.x), AF3(r0.y, g0.y, b0.y)), max(AF3(r1.y, g1.y, b1.y), AF3(r2.x, g2.x, b2.x)));
	return clamp(aC / max(aW, AF1_(1.0 / 65536.0)), lo, hi);
}
)";

// C: the contrast-adaptive sharpener over the cross b (up), d (left), e (centre), f (right), h (down).
// The lobe is the strongest negative weight the ring allows without leaving the range 0..1 (peak 1,
// -4), limited to FSR_RCAS_LIMIT and scaled by the sharpness; no denoising. A texel is read at its
// centre.
constexpr char SHARPENER[] = R"(AF3 FsrRcasLoadF(ASU2 p) { return FSRSample((float2(p) + float2(0.5, 0.5)) * SIZEDEST.zw).rgb; }
#define AExp2F1(a) exp2(AF1(a))
static AU4 con;
void FsrRcasCon(AF1 sharpness)
{
	con = AU4(AU1_AF1(AExp2F1(-sharpness)), 0, 0, 0);
}
#define FSR_RCAS_LIMIT (0.25-(1.0/16.0))
AF3 FsrRcasF(AU2 ip)
{
	ASU2 sp = ASU2(ip);
	AF3 b = FsrRcasLoadF(sp + ASU2(0, -1));
	AF3 d = FsrRcasLoadF(sp + ASU2(-1, 0));
	AF3 e = FsrRcasLoadF(sp);
	AF3 f = FsrRcasLoadF(sp + ASU2(1, 0));
	AF3 h = FsrRcasLoadF(sp + ASU2(0, 1));
	AF3 mn4 = min(AMin3F3(b, d, f), h);
	AF3 mx4 = max(AMax3F3(b, d, f), h);
	AF2 peakC = AF2(1.0, -1.0 * 4.0);
	AF3 hitMin = mn4 / (AF1_(4.0) * max(mx4, AF3_(1.0 / 65536.0)));
	AF3 hitMax = (peakC.xxx - mx4) / min(AF1_(4.0) * mn4 + peakC.yyy, AF3_(-1.0 / 65536.0));
	AF3 lobeRGB = max(-hitMin, hitMax);
	AF1 lobe = max(AF1_(-FSR_RCAS_LIMIT), min(AMax3F1(lobeRGB.r, lobeRGB.g, lobeRGB.b), AF1_(0.0))) * AF1_AU1(con.x);
	return (lobe * (b + d + h + f) + e) / (AF1_(4.0) * lobe + AF1_(1.0));
}
)";

// E and G: the sharpened read of texture 0 or 1 ('#' stands for the number) with alpha, the sharpness
// an argument. With the float layer the pixel position keeps its centre.
constexpr char SOURCE_SHARPENER[] = R"(AF4 FsrRcasLoadF#(ASU2 p) { return FSRSample#(float2(p) * SIZEDEST#.zw); }
#ifndef AExp2F1
#define AExp2F1(a) exp2(AF1(a))
#endif
#ifndef FSR_RCAS_LIMIT
#define FSR_RCAS_LIMIT (0.25-(1.0/16.0))
#endif
AF4 FsrRcasF#(AU2 ip, AF1 sharpness)
{
	ASU2 sp = ASU2(ip);
	AF4 b = FsrRcasLoadF#(sp + ASU2(0, -1));
	AF4 d = FsrRcasLoadF#(sp + ASU2(-1, 0));
	AF4 e = FsrRcasLoadF#(sp);
	AF4 f = FsrRcasLoadF#(sp + ASU2(1, 0));
	AF4 h = FsrRcasLoadF#(sp + ASU2(0, 1));
	AF3 mn4 = min(AMin3F3(b.rgb, d.rgb, f.rgb), h.rgb);
	AF3 mx4 = max(AMax3F3(b.rgb, d.rgb, f.rgb), h.rgb);
	AF2 peakC = AF2(1.0, -1.0 * 4.0);
	AF3 hitMin = mn4 / (AF1_(4.0) * max(mx4, AF3_(1.0 / 65536.0)));
	AF3 hitMax = (peakC.xxx - mx4) / min(AF1_(4.0) * mn4 + peakC.yyy, AF3_(-1.0 / 65536.0));
	AF3 lobeRGB = max(-hitMin, hitMax);
	AF1 lobe = max(AF1_(-FSR_RCAS_LIMIT), min(AMax3F1(lobeRGB.r, lobeRGB.g, lobeRGB.b), AF1_(0.0))) * AExp2F1(-sharpness);
	return (lobe * (b + d + h + f) + e) / (AF1_(4.0) * lobe + AF1_(1.0));
}
)";

// F: the tile sampler of tiled effects, formatted with the sharpness literal.
constexpr char TILE_SAMPLER[] =
    "AF4 TiledSample0(AF2 m)\n{\n\tAU2 gxy = AU2(m.xy * SIZEDEST0.xy);\n\tAF4 col = FsrRcasF0(AF2(gxy),%s);\n"
    "\treturn col;\n}\n";

// Every non-empty line of text, as read, onto the pass's function lines.
void emitBlock(ShaderTranslator& translator, int32_t pass, const char* text) {
    // The cursor carries the reading position from one txtNextLineQuiet call to the next, so it
    // starts at 0 for each block and must not be reset inside the loop. The loop ends on a null
    // line, which is a different result from an empty line.
    int32_t cursor = 0;
    while (const char* line = txtNextLineQuiet(text, cursor)) {
        // An empty line is a valid pointer to a terminator, so it has to be skipped with continue;
        // treating it like the null end marker would cut the block off at its first blank line.
        if (line[0] == '\0')
            continue;
        // lineBuffer is the translator's own scratch line, and each pass of the loop overwrites
        // it. A caller must not keep a half-built line there across a call to emitBlock.
        shtCopyText(translator.lineBuffer, line);
        // Lines go to the end of the pass's list, so the order of the emitBlock calls is the order
        // of the shader text. HLSL needs a macro or function to stand before its first use, which
        // makes that order part of the contract.
        shtAppendLine(translator.pixelFunctionLines[pass], translator.lineBuffer);
    }
}

// The block with its placeholder '#' (never a directive's) replaced by the texture number.
std::string numbered(const char* text, char number) {
    // Works on a copy because the block is a constant shared by both texture numbers.
    std::string block = text;
    // A '#' survives only as the first character of the block or straight after a newline, which
    // is where #ifndef, #define and #endif stand. With number '0', "FsrRcasLoadF#(" becomes
    // "FsrRcasLoadF0(" and "SIZEDEST#.zw" becomes "SIZEDEST0.zw". A directive indented by a tab
    // would lose its '#' too, so directives in a numbered block must start in column one. The i >
    // 0 test also keeps block[i - 1] from reading before the start. One character replaces
    // another, so the size and the indices stay valid while looping.
    for (size_t i = 0; i < block.size(); ++i)
        if (block[i] == '#' && i > 0 && block[i - 1] != '\n')
            block[i] = number;
    return block;
}

} // namespace

// Runs after the statements have been translated, because fsrEasu and fsrRcas set the mode read
// here as they emit their calls. It only appends: a second call for the same pass would add the
// same function definitions again. The pass index is used as given, without a range check.
void shtEmitFsrLibrary(ShaderTranslator& translator, int32_t pass) {
    // fsrEasu stores 1 and fsrRcas stores 2 in this one field, so it selects a single block. Any
    // other value adds neither the integer layer nor a statement block.
    if (translator.fsrStatementMode == 1 || translator.fsrStatementMode == 2) {
        // The layer comes first because the block after it is written entirely in its names. Here
        // AU2 is uint2 and ASU2 is int2, so "AU2 gxy" in the statement's lines cuts a position of
        // 10.5 down to pixel 10; the upscaler and the sharpener both add the half pixel back
        // themselves.
        emitBlock(translator, pass, INTEGER_LAYER);
        // Both blocks keep their constants in static variables, filled by FsrEasuCon or
        // FsrRcasCon, which is why emitFsrLines emits that call ahead of the filter call.
        // Upscaling 960 to 1920 columns gives a scale of 0.5 and an offset of 0.25: output pixel 3
        // lands at 3 * 0.5 + 0.25 - 0.5 = 1.25, so texel f is column 1 and the fraction is 0.25.
        // The gather at fp + (1.5, 0.5) is floored by the gather statements to fp + (1, 0), whose
        // four offsets then reach f, g, c and b in x, y, z, w.
        emitBlock(translator, pass, translator.fsrStatementMode == 1 ? UPSCALER : SHARPENER);
    }
    // Without a source flag the pass ends with the statement's block, and AU1 keeps meaning uint
    // for the lines that follow.
    if (translator.fsrSource0 == 0 && translator.fsrSource1 == 0)
        return;
    // Added once, ahead of both source blocks, since its functions carry no texture number and a
    // second copy would define them twice. AU2 and ASU2 are float2 here, so a position of 10.5
    // stays 10.5 and its right neighbour is 11.5. FsrRcasLoadF0 relies on that: it multiplies by
    // the texel size without adding half a pixel.
    emitBlock(translator, pass, FLOAT_LAYER);
    // The table is indexed by technique * SHT_PASSES_PER_TECHNIQUE + pass, so entry 0 is the first
    // pass of the first technique, whatever the pass argument is.
    const RenderStateTable& first = translator.passRenderStates[0];
    // Both the flag and a bound texture are needed. With the flag set and a null entry the float
    // layer stays in the text, but no read of texture 0 follows.
    if (translator.fsrSource0 != 0 && first.pixelStageTexture[0] != nullptr) {
        // The temporary string lives until the end of this full expression, so the pointer from
        // c_str() holds for the whole emitBlock call. The block calls FSRSample0 and reads
        // SIZEDEST0, so both must stand earlier in the shader text.
        emitBlock(translator, pass, numbered(SOURCE_SHARPENER, '0').c_str());
        // Nested in the texture 0 branch because TiledSample0 calls FsrRcasF0, which the line
        // above has just added; on its own the sampler would name an undefined function.
        if (translator.tiledMode != 0) {
            // The first size counts the format with its terminator and the two characters of %s,
            // which the literal replaces. With sharpness an array of N characters, the longest
            // result therefore fits with three bytes to spare.
            char sampler[sizeof TILE_SAMPLER + sizeof translator.literals.sharpness];
            // The format's single conversion is %s, so a literal of 0.2f yields
            // "FsrRcasF0(AF2(gxy),0.2f)"; a percent sign added to the block would have to be
            // doubled. A larger sharpness sharpens less, as the lobe is multiplied by
            // exp2(-sharpness). On a flat 0.5 area the lobe is limited to -0.1875, and at
            // sharpness 0 the result is (-0.1875 * 2 + 0.5) / 0.25 = 0.5, unchanged.
            std::snprintf(sampler, sizeof sampler, TILE_SAMPLER, translator.literals.sharpness);
            emitBlock(translator, pass, sampler);
        }
    }
    // Independent of texture 0, and without a tile sampler. When both copies are present their
    // function names differ by the digit, and the #ifndef guards keep the shared macros from being
    // defined twice.
    if (translator.fsrSource1 != 0 && first.pixelStageTexture[1] != nullptr)
        emitBlock(translator, pass, numbered(SOURCE_SHARPENER, '1').c_str());
}
