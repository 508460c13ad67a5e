// zlib compression of one script buffer into another, and three switches: the frame's final-pass
// blend, the products of the camera matrices recomputed on demand, and the texture-loading option
// of the scene loads scripts start. Sizes are checked against the variables first; a stream is
// copied only when it fits whole, and a failed inflation leaves the destination as it was.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "foundation/packing/zlib_uncompress.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_step.h"
#include "render/drawing/draw_device.h"
#include "scene/secondary/secondary_build.h"
#include "script/script_records.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

using Args = ScriptVariable*;

int32_t YUB_MSABI compressRow(Args a, int32_t*, const char*) {
    const RuntimeText src = runtimeText(&a[0]), dest = runtimeText(&a[2]);
    const int32_t size = a[1].intValue;
    if (size <= 0 || !src.present() || !runtimeRangeInside(0, size, 1, src.capacity) || !dest.writable) return 0;
    uLongf packed = std::max<uLongf>(uLongf(double(size) * 1.5), compressBound(uLong(size)));
    std::vector<Bytef> stream(packed);
    if (compress2(stream.data(), &packed, reinterpret_cast<const Bytef*>(src.text), uLong(size), 1) != Z_OK) return 0;
    if (!runtimeRangeInside(0, int64_t(packed), 1, dest.capacity)) return 0;
    std::memcpy(dest.text, stream.data(), packed);
    return int32_t(packed);
}

int32_t YUB_MSABI uncompressRow(Args a, int32_t*, const char*) {
    const RuntimeText src = runtimeText(&a[0]), dest = runtimeText(&a[3]);
    const int32_t packed = a[1].intValue, size = a[2].intValue;
    if (packed <= 0 || !src.present() || !runtimeRangeInside(0, packed, 1, src.capacity)) return 0;
    if (!dest.writable || !runtimeRangeInside(0, size, 1, dest.capacity)) return 0;
    unsigned char* out = zlibUncompressNew(src.text, size_t(packed), size);
    if (!out) return 0;
    std::memcpy(dest.text, out, size_t(size));
    std::free(out);
    return 1;
}

int32_t YUB_MSABI setTimeMachine(Args a, int32_t*, const char*) {
    glowSettings.timeMachine = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI matricesLoad(Args, int32_t*, const char*) {
    deriveMatrices(drawDevice());
    return 0;
}

int32_t YUB_MSABI setupTextureLoadYUB(Args a, int32_t*, const char*) {
    constexpr int32_t words[] = {0, 0x40000, 2048, 256, 4096};
    const int32_t prm = a[0].intValue;
    if (prm >= 0 && prm < int32_t(std::size(words))) textureLoadOptions = words[prm];
    return 0;
}

const RuntimeIntRow compressIntRows[] = {
    {"int Compress(char *src,int size,char *dest)", compressRow},
    {"int Uncompress(char *src,int compressedsize,int size,char *dest)", uncompressRow},
    {"int setTimeMachine(int onoff)", setTimeMachine},
    {"int matricesLoad()", matricesLoad},
    {"int setupTextureLoadYUB(int prm)", setupTextureLoadYUB},
};

}  // namespace

RuntimeRowList compressBuiltinRows() { return {compressIntRows, int32_t(std::size(compressIntRows)), nullptr, 0}; }
