#include "modelling/formula_natives.h"

#include <cmath>
#include <iterator>

#include "foundation/maths/crt_random.h"
#include "scene/scene_context.h"
#include "script/expressions/expr_operands.h"
#include "script/script_records.h"

float formulaTrunc(float f) { return float(scriptFloatToInt(f)); }

namespace {

using Args = ScriptVariable*;

float arg(Args a, int k) { return a[k].floatValue; }

// Distance of f from trunc(f), as the waves read it: t(-x) = t(x).
float waveOffset(float f) {
    const float t = formulaTrunc(f);
    return f > 0.0f ? f - t : t - f;
}

// The wrap of a texture coordinate into 0..1 (1 reads as 0); a non-finite coordinate reads as 0.
float wrapCoordinate(float q) {
    if (!std::isfinite(q)) q = 0.0f;
    const float t = formulaTrunc(q);
    return q > 0.0f ? q - t : q + 1.0f - t;
}

// trunc(u) mod n, never negative (u lies in 0..n for coordinates within the int range).
int64_t wrapIndex(float u, int32_t n) {
    const int64_t r = int64_t(scriptFloatToInt(u)) % n;
    return r < 0 ? r + n : r;
}

struct Texels {
    const uint8_t* pixels;
    int32_t width, height;
    int32_t stride;  // bytes per texel
    int32_t channel;
    int32_t at(int64_t texel) const { return pixels[texel * stride + channel]; }
};

// The main scene's slot, or false when the slot number is outside 0..447, unused or has no pixels.
bool slotTexels(bool bump, int32_t nt, int32_t channel, Texels& out) {
    if (nt < 0 || nt >= SCENE_TEXTURE_SLOTS) return false;
    const TextureSlot& slot = bump ? mainScene.bumpSlots[nt] : mainScene.textureSlots[nt];
    if (slot.inUse == 0 || slot.pixels == nullptr || slot.width <= 0 || slot.height <= 0) return false;
    // Bump slots hold one height byte per texel, colour slots RGBA.
    out = {slot.pixels, slot.width, slot.height, bump ? 1 : 4, bump ? 0 : channel};
    return true;
}

// The bilinear 2D rule within the plane of texels that starts at texel `base`: each stage truncated,
// the right and lower neighbours clamped at the last column and row.
int32_t bilinear(const Texels& t, int64_t base, int32_t w, int32_t h, float x, float y) {
    const float u = float(w) * wrapCoordinate(x);
    const float v = float(h) * wrapCoordinate(y);
    const int64_t column = wrapIndex(u, w), row = wrapIndex(v, h);
    const float fu = u - formulaTrunc(u), fv = v - formulaTrunc(v);
    const int64_t right = column + 1 < w ? column + 1 : column;
    const int64_t below = row + 1 < h ? row + 1 : row;
    const float p00 = float(t.at(base + row * w + column)), p10 = float(t.at(base + row * w + right));
    const float p01 = float(t.at(base + below * w + column)), p11 = float(t.at(base + below * w + right));
    const float a = formulaTrunc(p00 + (p10 - p00) * fu);
    const float b = formulaTrunc(p01 + (p11 - p01) * fu);
    return scriptFloatToInt(a + (b - a) * fv);
}

int32_t sample2D(bool bump, int32_t channel, Args a) {
    Texels t;
    if (!slotTexels(bump, a[0].intValue, channel, t)) return 0;
    return bilinear(t, 0, t.width, t.height, arg(a, 1), arg(a, 2));
}

// A cube of side N = width stored as N slices of N x N texels one below the other.
int32_t sample3D(int32_t channel, Args a) {
    Texels t;
    if (!slotTexels(false, a[0].intValue, channel, t)) return 0;
    const int32_t n = t.width;
    if (int64_t(t.height) != int64_t(n) * n) return 255;
    const float w = float(n) * wrapCoordinate(arg(a, 3));
    const int64_t slice = wrapIndex(w, n);
    const int64_t next = slice + 1 < n ? slice + 1 : slice;
    const int64_t plane = int64_t(n) * n;
    const float s0 = float(bilinear(t, slice * plane, n, n, arg(a, 1), arg(a, 2)));
    const float s1 = float(bilinear(t, next * plane, n, n, arg(a, 1), arg(a, 2)));
    return scriptFloatToInt(s0 + (s1 - s0) * (w - formulaTrunc(w)));
}

} // namespace

float YUB_MSABI nativeExp(Args a, int32_t*, const char*) { return std::exp(arg(a, 0)); }
float YUB_MSABI nativeLog(Args a, int32_t*, const char*) { return std::log(arg(a, 0)); }
float YUB_MSABI nativeTanh(Args a, int32_t*, const char*) { return std::tanh(arg(a, 0)); }
float YUB_MSABI nativeCosh(Args a, int32_t*, const char*) { return std::cosh(arg(a, 0)); }
float YUB_MSABI nativeSinh(Args a, int32_t*, const char*) { return std::sinh(arg(a, 0)); }
float YUB_MSABI nativeFloor(Args a, int32_t*, const char*) { return formulaTrunc(arg(a, 0)); }

float YUB_MSABI nativeFract(Args a, int32_t*, const char*) {
    const float f = arg(a, 0);
    return f > 0.0f ? f - formulaTrunc(f) : (f + 1.0f) - formulaTrunc(f);
}

float YUB_MSABI nativePow(Args a, int32_t*, const char*) {
    return float(std::exp(std::log(double(arg(a, 0))) * double(arg(a, 1))));
}

float YUB_MSABI nativeInv(Args a, int32_t*, const char*) { return 1.0f / arg(a, 0); }

// (n - 1)! in wrapping 32-bit arithmetic. From 34! on the product holds 2^32 as a factor, so every
// n above 34 gives 0 without running the loop.
float YUB_MSABI nativeFact(Args a, int32_t*, const char*) {
    const int32_t n = scriptFloatToInt(arg(a, 0));
    if (n > 35) return 0.0f;
    uint32_t product = 1;
    for (int32_t k = 2; k < n; ++k) product *= uint32_t(k);
    return float(int32_t(product));
}

float YUB_MSABI nativeSup(Args a, int32_t*, const char*) { return arg(a, 0) > arg(a, 1) ? 1.0f : 0.0f; }
float YUB_MSABI nativeInf(Args a, int32_t*, const char*) { return arg(a, 0) < arg(a, 1) ? 1.0f : 0.0f; }

float YUB_MSABI nativeInterval(Args a, int32_t*, const char*) {
    const float f = arg(a, 0);
    return arg(a, 1) < f && f < arg(a, 2) ? 1.0f : 0.0f;
}

float YUB_MSABI nativeTriangular(Args a, int32_t*, const char*) {
    const float t = waveOffset(arg(a, 0));
    return t < 0.5f ? 2.0f * t : 1.0f - ((t - 0.5f) + t - 0.5f);
}

float YUB_MSABI nativeSquare(Args a, int32_t*, const char*) {
    const float f = arg(a, 0);
    const float t = waveOffset(f);
    if (f > 0.0f) return t < 0.5f ? 1.0f : 0.0f;
    return t >= 0.5f ? 1.0f : 0.0f;
}

float YUB_MSABI nativeDirac(Args a, int32_t*, const char*) {
    return std::fabs(arg(a, 0) - arg(a, 1)) < arg(a, 2) * 0.5f ? 1.0f : 0.0f;
}

// f - trunc(trunc(f / m) x m): with m = 0 the quotient converts to INT32_MIN, times 0 gives -0, so the
// result is f.
float YUB_MSABI nativeModf(Args a, int32_t*, const char*) {
    const float f = arg(a, 0), m = arg(a, 1);
    return f - formulaTrunc(formulaTrunc(f / m) * m);
}

int32_t YUB_MSABI nativeRand(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    return n <= 0 ? 0 : crtRand() % n;
}

int32_t YUB_MSABI nativeReturnZero(Args, int32_t*, const char*) { return 0; }

int32_t YUB_MSABI nativeBumpNt(Args a, int32_t*, const char*) { return sample2D(true, 0, a); }
int32_t YUB_MSABI nativeTextureRNt(Args a, int32_t*, const char*) { return sample2D(false, 0, a); }
int32_t YUB_MSABI nativeTextureGNt(Args a, int32_t*, const char*) { return sample2D(false, 1, a); }
int32_t YUB_MSABI nativeTextureBNt(Args a, int32_t*, const char*) { return sample2D(false, 2, a); }
int32_t YUB_MSABI nativeTextureANt(Args a, int32_t*, const char*) { return sample2D(false, 3, a); }
int32_t YUB_MSABI nativeTexture3DR(Args a, int32_t*, const char*) { return sample3D(0, a); }
int32_t YUB_MSABI nativeTexture3DG(Args a, int32_t*, const char*) { return sample3D(1, a); }
int32_t YUB_MSABI nativeTexture3DB(Args a, int32_t*, const char*) { return sample3D(2, a); }
int32_t YUB_MSABI nativeTexture3DA(Args a, int32_t*, const char*) { return sample3D(3, a); }

int32_t YUB_MSABI nativeRgb(Args a, int32_t*, const char*) {
    return int32_t(uint32_t(a[0].intValue) * 65536u + uint32_t(a[1].intValue) * 256u + uint32_t(a[2].intValue));
}

float YUB_MSABI nativeClamp(Args a, int32_t*, const char*) {
    const float f = arg(a, 0), lo = arg(a, 1), hi = arg(a, 2);
    const float m = lo > f ? lo : f;
    return m < hi ? m : hi;
}

float YUB_MSABI nativeAbs(Args a, int32_t*, const char*) {
    const float f = arg(a, 0);
    return f > 0.0f ? f : -f;
}

float YUB_MSABI nativeSat(Args a, int32_t*, const char*) {
    const float f = arg(a, 0), s = arg(a, 1);
    return f > s ? s : f;
}

BuiltinRowList formulaSharedMathRows() {
    static const BuiltinFloatRow rows[] = {
        {"float sup(float f,float s)", nativeSup},
        {"float inf(float f,float s)", nativeInf},
        {"float interval(float f,float a,float b)", nativeInterval},
        {"float tanh(float f)", nativeTanh},
        {"float sinh(float f)", nativeSinh},
        {"float cosh(float f)", nativeCosh},
        {"float modf(float f,float m)", nativeModf},
        {"float fact(float f)", nativeFact},
        {"float exp(float f)", nativeExp},
        {"float log(float f)", nativeLog},
        {"float floor(float f)", nativeFloor},
        {"float fract(float f)", nativeFract},
        {"float pow(float f,float e)", nativePow},
        {"float inv(float f)", nativeInv},
        {"float square(float f)", nativeSquare},
        {"float triangular(float f)", nativeTriangular},
        {"float dirac(float f,float offset,float len)", nativeDirac},
    };
    return {nullptr, 0, rows, int32_t(std::size(rows))};
}
