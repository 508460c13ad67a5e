// The image built-ins: 64 program-wide slots of decoded pictures loaded from files, embedded files or
// script memory, pixel reads, copies to and from script char arrays, device textures made from a
// slot, PNG saving, and where the mouse stands on a dialog's bitmap item. Slot numbers are checked
// (a number outside 0 .. 63 changes nothing); copies move at most what both sides hold.

#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/image_slots.h"

#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "foundation/streams/file_path.h"
#include "gui/dialog_model.h"
#include "gui/images/image_file.h"
#include "gui/images/png_codec.h"
#include "player/window/input_state.h"
#include "render/drawing/draw_device.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

using Args = ScriptVariable*;

// The embedded file of the name's base name wins over the file. A file that gives no image is noted
// once with the reader's reason.
bool loadInto(ImageRecord& record, const char* name) {
    // The type comes from the name's extension alone, before any lookup, so a name with another
    // extension is refused without opening a file.
    const ImageType type = imageTypeOf(fileExtensionUpper(name));
    bool loaded = false;
    if (type == IMAGE_TYPE_NONE) {
        imageRefuse("is not named as a PNG, JP2, J2K or TGA image");
    } else if (EmbeddedFile* file = sceneFindEmbeddedFile(currentScene, pathBaseName(name))) {
        // A negative size is passed as 0, which imageDecode refuses as empty; cast directly to
        // size_t it would become a huge length.
        loaded = imageDecode(type, file->data, size_t(file->size > 0 ? file->size : 0), record);
    } else {
        char path[4096];
        std::vector<uint8_t> bytes;
        if (!imagePath(name, path, sizeof path) || !imageFileRead(path, bytes)) {
            imageRefuse("no such file, or it cannot be read");
        } else {
            loaded = imageDecode(type, bytes.data(), bytes.size(), record);
        }
    }
    // Every failing path above has left its reason with the image reader, and this call reports
    // it.
    if (!loaded) imageNoteRefused("loadImage", name);
    return loaded;
}

// The old picture is freed before the new one is read, so a failed load leaves the slot empty. The
// result is still 0; -1 means only a bad slot number.
int32_t YUB_MSABI loadImage(Args a, int32_t*, const char*) {
    ImageRecord* slot = imageSlotAt(a[0].intValue);
    if (slot == nullptr) return -1;
    imageRecordFree(*slot);
    if (const char* name = scriptTextOf(a[1])) loadInto(*slot, name);
    return 0;
}

// Argument a[2] holds the name of a script variable, not the data itself. An unknown name returns
// -1 before the free and so keeps the old picture; later failures leave the slot empty and return
// 0.
int32_t YUB_MSABI loadImageMem(Args a, int32_t*, const char*) {
    ImageRecord* slot = imageSlotAt(a[0].intValue);
    if (slot == nullptr) return -1;
    const ScriptVariable* source = scriptVariableNamed(a[2]);
    if (source == nullptr) return -1;
    imageRecordFree(*slot);
    const ScriptBytes bytes = scriptBytesOfVariable(source);
    // The script's length is cut to what the variable holds: 5000 asked of a 1000-byte array
    // decodes 1000 bytes. A zero or negative length decodes nothing.
    const int64_t length = std::min<int64_t>(a[3].intValue, bytes.size);
    if (bytes.present() && length > 0) imageDecode(imageTypeOf(scriptTextOf(a[1])), bytes.data, size_t(length), *slot);
    return 0;
}

int32_t YUB_MSABI freeImage(Args a, int32_t*, const char*) {
    ImageRecord* slot = imageSlotAt(a[0].intValue);
    if (slot == nullptr) return -1;
    imageRecordFree(*slot);
    return 0;
}

// Returns -1 for a bad slot number or an unusable name. An empty slot writes no file and gives 0.
int32_t YUB_MSABI saveImage(Args a, int32_t*, const char*) {
    const ImageRecord* slot = imageSlotAt(a[0].intValue);
    const char* name = scriptTextOf(a[1]);
    char path[4096];
    if (slot == nullptr || name == nullptr || !imagePath(name, path, sizeof path)) return -1;
    if (slot->pixels != nullptr) imgSavePng(path, *slot, 2);
    return 0;
}

// Gives 0 for a grey image and 1 for a colour one, the distinction getImagePixel uses to decide
// which channels can be read.
int32_t YUB_MSABI typeImage(Args a, int32_t*, const char*) {
    const ImageRecord* slot = imageSlotAt(a[0].intValue);
    if (slot == nullptr) return -1;
    return slot->isGrey ? 0 : 1;
}

template <bool Width>
int32_t YUB_MSABI valueImageSide(Args a, int32_t*, const char*) {
    const ImageRecord* slot = imageSlotAt(a[0].intValue);
    if (slot == nullptr) return -1;
    return Width ? slot->width : slot->height;
}

// Channel 0 .. 3 of a colour image, or -1 for the byte of a grey one; 0 for anything else.
template <int Channel>
int32_t YUB_MSABI getImagePixel(Args a, int32_t*, const char*) {
    const ImageRecord* slot = imageSlotAt(a[0].intValue);
    const int32_t x = a[1].intValue, y = a[2].intValue;
    // Coordinates are tested against the slot's current size before any index is formed, since a
    // script may pass any number.
    if (slot == nullptr || slot->pixels == nullptr || x < 0 || y < 0 || x >= slot->width || y >= slot->height) return 0;
    const bool grey = Channel < 0;
    // A colour channel asked of a grey image, or the grey byte of a colour one, gives 0 instead of
    // reading with the wrong pixel size.
    if (bool(slot->isGrey) != grey) return 0;
    // Rows follow each other without padding. At width 100, x = 3 and y = 2 give pixel 203, so
    // channel 1 of a colour image is byte 813. The index is computed in 64 bits.
    const int64_t at = int64_t(y) * slot->width + x;
    return grey ? slot->pixels[at] : slot->pixels[at * 4 + Channel];
}

// Bytes in a record's buffer: one a pixel for grey, four for colour, so 640 x 480 gives 307200 or
// 1228800. The first factor is widened so that the product is formed in 64 bits.
int64_t imageBytes(const ImageRecord& r) { return int64_t(r.width) * r.height * (r.isGrey ? 1 : 4); }

// Copies raw pixel bytes without a header, so the script needs the width, height and type to
// interpret them. A shorter array receives only the beginning, and in a longer one the bytes after
// the image stay unchanged.
int32_t YUB_MSABI copyImage(Args a, int32_t*, const char*) {
    const ImageRecord* slot = imageSlotAt(a[0].intValue);
    if (slot == nullptr) return -1;
    const ScriptBytes target = scriptBytesOfVariable(scriptVariableNamed(a[1]));
    if (!target.present()) return -1;
    if (slot->pixels != nullptr)
        copyBoundedBytes(target.data, target.size, slot->pixels, imageBytes(*slot), imageBytes(*slot));
    return 0;
}

// The slot keeps its new size and buffer even when the name is no char array with data (-1).
int32_t YUB_MSABI copyToImage(Args a, int32_t*, const char*) {
    ImageRecord* slot = imageSlotAt(a[0].intValue);
    const int32_t w = a[2].intValue, h = a[3].intValue;
    // Both sides are limited before they are multiplied, which bounds the size of the allocation
    // below.
    if (slot == nullptr || !scriptSideValid(w) || !scriptSideValid(h)) return -1;
    const ScriptVariable* source = scriptVariableNamed(a[1]);
    if (source == nullptr) return -1;
    // The new record is built apart from the slot, so a failed allocation returns with the old
    // picture intact.
    ImageRecord made;
    made.width = w;
    made.height = h;
    made.isGrey = a[4].intValue != 0 ? 1 : 0;
    made.hasAlpha = made.isGrey ? 0 : 1;
    const int64_t bytes = imageBytes(made);
    made.pixels = static_cast<uint8_t*>(std::calloc(size_t(bytes), 1));
    if (made.pixels == nullptr) return -1;
    // The old buffer must be freed before the record is overwritten, or its pointer would be lost.
    // The assignment after it hands the new buffer to the slot, which owns it from then on.
    imageRecordFree(*slot);
    *slot = made;
    const ScriptBytes data = scriptBytesOfVariable(source);
    if (!data.present()) return -1;
    // Missing source bytes become 0: a 10 x 10 colour image needs 400 bytes, so an array of 100
    // fills the first 100 and leaves 300 zero.
    copyBoundedBytes(slot->pixels, bytes, data.data, data.size, bytes);
    return 0;
}

// A grey image goes up as RGBA (v, v, v, 255): the device reads four bytes a pixel.
int32_t YUB_MSABI textureImage(Args a, int32_t*, const char*) {
    const ImageRecord* slot = imageSlotAt(a[0].intValue);
    const int32_t nt = a[1].intValue;
    if (slot == nullptr || nt < 0 || nt >= TEXTURE_SLOT_COUNT) return -1;
    RenderDevice& device = drawDevice();
    // Released before the image is looked at, so an empty image slot leaves the texture slot
    // without a texture, and the result is 0.
    devTextureRelease(device, nt);
    if (slot->pixels == nullptr) return 0;
    // Declared outside the grey branch because pixels may point into it until devTextureSet has
    // returned.
    std::vector<uint8_t> expanded;
    const uint8_t* pixels = slot->pixels;
    if (slot->isGrey) {
        const int64_t n = int64_t(slot->width) * slot->height;
        expanded.resize(size_t(n) * 4);
        for (int64_t i = 0; i < n; ++i) {
            const uint8_t v = slot->pixels[i];
            expanded[size_t(i) * 4] = expanded[size_t(i) * 4 + 1] = expanded[size_t(i) * 4 + 2] = v;
            expanded[size_t(i) * 4 + 3] = 255;
        }
        pixels = expanded.data();
    }
    devTextureSet(device, nt, slot->width, slot->height, pixels, slot->width, slot->height, 1);
    return 0;
}

// The item's corner from the dialog's corner and the item's own offset; null for a missing dialog or
// item.
const DialogItem* bitmapItem(int32_t dlg, int32_t item, const bwDialog*& dialog) {
    // The dialog is handed back through the reference even when the item turns out to be missing,
    // so callers test the returned item before using either.
    dialog = bwDialogAt(dlg);
    if (dialog == nullptr || dialog->root == nullptr || item < 0 || item >= dialog->root->childCount) return nullptr;
    return dialog->root->children[item];
}

// Mouse position minus the item's offset and the dialog's corner: mouse 350, item 20 and dialog
// 300 give 30. The result is not clamped, so it is negative left of or above the item and can
// exceed the item's size on the other side.
template <bool X>
int32_t YUB_MSABI getBitmapRelative(Args a, int32_t*, const char*) {
    const bwDialog* dialog;
    const DialogItem* item = bitmapItem(a[0].intValue, a[1].intValue, dialog);
    if (item == nullptr) return -1;
    return X ? inputState.mouseX - item->x - dialog->x : inputState.mouseY - item->y - dialog->y;
}

// The same offset as a fraction of the item's size: 30 on an item 120 wide gives 0.25. Positions
// outside the item give values below 0 or from 1 upwards.
template <bool X>
float YUB_MSABI getBitmapRelativeFloat(Args a, int32_t*, const char*) {
    const bwDialog* dialog;
    const DialogItem* item = bitmapItem(a[0].intValue, a[1].intValue, dialog);
    if (item == nullptr) return -1.0f;
    const int32_t size = X ? item->w : item->h;
    // An item without extent is refused here, which also keeps the division below from dividing by
    // zero.
    if (size <= 0) return -1.0f;
    const int32_t offset = X ? inputState.mouseX - item->x - dialog->x : inputState.mouseY - item->y - dialog->y;
    return float(offset) / float(size);
}

// The template arguments tie several names to one body: channels 0 to 3 select a byte of a colour
// pixel, and -1 selects the single byte of a grey one.
const BuiltinIntRow imageIntRows[] = {
    {"int loadImage(int n,char *fname)", loadImage},
    {"int loadImageMem(int n,char *ext,char *svar,int len)", loadImageMem},
    {"int freeImage(int n)", freeImage},
    {"int saveImage(int n,char *filename)", saveImage},
    {"int typeImage(int n)", typeImage},
    {"int valueImageW(int n)", valueImageSide<true>},
    {"int valueImageH(int n)", valueImageSide<false>},
    {"int getImageR(int num,int x,int y)", getImagePixel<0>},
    {"int getImageG(int num,int x,int y)", getImagePixel<1>},
    {"int getImageB(int num,int x,int y)", getImagePixel<2>},
    {"int getImageA(int num,int x,int y)", getImagePixel<3>},
    {"int getImageGray(int num,int x,int y)", getImagePixel<-1>},
    {"int copyImage(int n,char *destname)", copyImage},
    {"int copyToImage(int n,char *svar,int w,int h,int bw)", copyToImage},
    {"int textureImage(int n,int nt)", textureImage},
    {"int getBitmapRelativeX(int dlg,int item)", getBitmapRelative<true>},
    {"int getBitmapRelativeY(int dlg,int item)", getBitmapRelative<false>},
};

// Kept apart from the int rows because these handlers return float and so have a different
// function type.
const BuiltinFloatRow imageFloatRows[] = {
    {"float getBitmapRelativeFloatX(int dlg,int item)", getBitmapRelativeFloat<true>},
    {"float getBitmapRelativeFloatY(int dlg,int item)", getBitmapRelativeFloat<false>},
};

}  // namespace

// The counts are taken from the arrays, so a row added to either table is included without further
// change.
BuiltinRowList imageBuiltinRows() {
    return {imageIntRows, int32_t(std::size(imageIntRows)), imageFloatRows, int32_t(std::size(imageFloatRows))};
}
