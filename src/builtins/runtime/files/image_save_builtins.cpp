// A pixel buffer a script filled itself written as an RGBA PNG, a grey PNG or a 32-bit TGA. The
// record wraps the script's own storage without a copy; sizes are checked against that storage
// first, so a short buffer writes nothing rather than reading past it.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "builtins/scene/textures/image_slots.h"
#include "gui/images/png_codec.h"
#include "gui/images/tga_codec.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

enum class SavedForm { PNG_RGBA, PNG_GREY, TGA };

int32_t saveImage(Args a, SavedForm form) {
    const RuntimeText name = runtimeText(&a[0]), buffer = runtimeText(&a[1]);
    const int32_t w = a[2].intValue, h = a[3].intValue;
    if (!name.readable() || !buffer.present() || w <= 0 || h <= 0) return 0;
    const int64_t pixelBytes = form == SavedForm::PNG_GREY ? 1 : 4;
    if (!runtimeRangeInside(0, int64_t(w) * h, pixelBytes, buffer.capacity)) return 0;
    char path[1024];
    if (!imagePath(name.text, path, sizeof path)) return 0;
    ImageRecord record;
    record.pixels = reinterpret_cast<uint8_t*>(buffer.text);
    record.width = w;
    record.height = h;
    record.hasAlpha = form == SavedForm::PNG_GREY ? 0 : 1;
    record.isGrey = form == SavedForm::PNG_GREY ? 1 : 0;
    if (form == SavedForm::TGA) imgSaveTga(path, record);
    else imgSavePng(path, record, 2);
    return 0;
}

int32_t YUB_MSABI savePNG(Args a, int32_t*, const char*) { return saveImage(a, SavedForm::PNG_RGBA); }
int32_t YUB_MSABI saveGrayPNG(Args a, int32_t*, const char*) { return saveImage(a, SavedForm::PNG_GREY); }
int32_t YUB_MSABI saveTGA(Args a, int32_t*, const char*) { return saveImage(a, SavedForm::TGA); }

const RuntimeIntRow imageSaveIntRows[] = {
    {"int savePNG(char * filename,char *buffer,int w,int h)", savePNG},
    {"int saveGrayPNG(char * filename,char *buffer,int w,int h)", saveGrayPNG},
    {"int saveTGA(char * filename,char *buffer,int w,int h)", saveTGA},
};

}  // namespace

RuntimeRowList imageSaveBuiltinRows() { return {imageSaveIntRows, int32_t(std::size(imageSaveIntRows)), nullptr, 0}; }
