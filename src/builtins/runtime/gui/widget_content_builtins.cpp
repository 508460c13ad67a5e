// What existing widgets hold: check box, slider and gauge values, text-control texts, list-box
// entries and marks, the marked files of a file control and the picture of a bitmap item. An item of
// another kind than the row is made for counts as no item (-1).

#include "builtins/runtime/gui/gui_row_lookups.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/file_selector.h"
#include "gui/images/image_by_name.h"
#include "host/builtin_text.h"
#include "player/image_record.h"
#include "render/drawing/quad_textures.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"
#include "script/script_records.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Args = ScriptVariable*;

// Script calls read and change the contents of dialog widgets. The first two arguments name the
// dialog and the item, and itemOf looks the item up by the kind the handler expects; a null result
// becomes -1. Text answers are written into a script variable, while numbers are the return value.
// Pictures from a script variable, an image file or a scene slot all end in bwBitmapSetPixels, and
// only setBitmapSecondary points the item at an existing texture instead.
template <typename T = DialogItem>
T* itemOf(Args a, int32_t kind) {
    return guiRowItemOfKind<T>(a[0].intValue, a[1].intValue, kind);
}

// ---- Check boxes, sliders, gauges ----

int32_t YUB_MSABI getCheckBoxState(Args a, int32_t*, const char*) {
    const DialogItem* item = itemOf(a, BW_TYPE_CHECKBOX);
    // Only a stored 1 counts as checked. Other values read as 0, which keeps -1 free for a missing
    // item.
    return item == nullptr ? -1 : item->value == 1 ? 1 : 0;
}

int32_t YUB_MSABI setCheckBoxState(Args a, int32_t*, const char*) {
    DialogItem* item = itemOf(a, BW_TYPE_CHECKBOX);
    if (item == nullptr) return -1;
    // Only exactly 1 checks the box: 2 or -1 clears it, unlike the toolbar flags, where any
    // nonzero value sets.
    item->value = a[2].intValue == 1 ? 1 : 0;
    item->dirty = 1;
    return 0;
}

int32_t YUB_MSABI getSliderValue(Args a, int32_t*, const char*) {
    const DialogItem* item = itemOf(a, BW_TYPE_SLIDER);
    // Sliders accept any value, so a slider holding -1 answers just like a missing item.
    return item != nullptr ? item->value : -1;
}

int32_t YUB_MSABI setSliderValue(Args a, int32_t*, const char*) {
    DialogItem* item = itemOf(a, BW_TYPE_SLIDER);
    if (item == nullptr) return -1;
    item->value = a[2].intValue;  // not clamped to the range
    item->dirty = 1;
    return 0;
}

int32_t YUB_MSABI getGaugeValue(Args a, int32_t*, const char*) {
    const GaugeItem* item = itemOf<GaugeItem>(a, BW_TYPE_GAUGE);
    return item != nullptr ? item->position : -1;
}

int32_t YUB_MSABI getGaugeRange(Args a, int32_t*, const char*) {
    const GaugeItem* item = itemOf<GaugeItem>(a, BW_TYPE_GAUGE);
    return item != nullptr ? item->range : -1;
}

int32_t YUB_MSABI setGaugeValue(Args a, int32_t*, const char*) {
    GaugeItem* item = itemOf<GaugeItem>(a, BW_TYPE_GAUGE);
    if (item == nullptr) return -1;
    // Stored as given, without comparing it with the gauge's range.
    item->position = a[2].intValue;
    return 0;
}

// ---- Text controls ----

int32_t YUB_MSABI getTextCtrlString(Args a, int32_t*, const char*) {
    const TextCtrlItem* item = itemOf<TextCtrlItem>(a, BW_TYPE_TEXTCTRL);
    if (item == nullptr) return -1;
    runtimeWriteText(&a[2], item->edit);
    return 0;
}

int32_t YUB_MSABI setTextCtrlString(Args a, int32_t*, const char*) {
    TextCtrlItem* item = itemOf<TextCtrlItem>(a, BW_TYPE_TEXTCTRL);
    if (item == nullptr) return -1;
    // Ending the text at its first byte makes the append start from nothing, so the new text
    // replaces the old. Without this line the call would do the same as addTextCtrlString.
    item->edit[0] = 0;
    bwTextCtrlAppend(item, guiRowText(a[2]));
    return 0;
}

int32_t YUB_MSABI addTextCtrlString(Args a, int32_t*, const char*) {
    TextCtrlItem* item = itemOf<TextCtrlItem>(a, BW_TYPE_TEXTCTRL);
    if (item == nullptr) return -1;
    bwTextCtrlAppend(item, guiRowText(a[2]));
    return 0;
}

int32_t YUB_MSABI resetTextCtrl(Args a, int32_t*, const char*) {
    TextCtrlItem* item = itemOf<TextCtrlItem>(a, BW_TYPE_TEXTCTRL);
    if (item == nullptr) return -1;
    // One zero byte is enough to empty the text; the bytes after it stay in the buffer but no
    // longer belong to it.
    item->edit[0] = 0;
    item->dirty = 1;
    return 0;
}

// ---- List boxes ----

ListBoxItem* listOf(Args a) { return itemOf<ListBoxItem>(a, BW_TYPE_LISTBOX); }

// An entry index must lie below both the entry count and the array size. With 3 entries, 0 to 2
// pass and 3 fails.
bool entryInside(const ListBoxItem* list, int32_t n) { return n >= 0 && n < list->entryCount && n < LIST_BOX_MAX_ENTRIES; }
// Marks are checked against the array size only, so one can be set or read at a position that has
// no entry yet.
bool flagInside(int32_t n) { return n >= 0 && n < LIST_BOX_MAX_ENTRIES; }

int32_t YUB_MSABI clearList(Args a, int32_t*, const char*) {
    ListBoxItem* list = listOf(a);
    if (list == nullptr) return -1;
    // The list owns its strings. All slots are walked, not just the counted ones; freeing a null
    // slot does nothing, and nulling each pointer keeps a later clearList from freeing it twice.
    for (char*& entry : list->entries) {
        std::free(entry);
        entry = nullptr;
    }
    // The marks go for every slot, but the selection index is left alone. With the entry count at
    // 0, getListItemSel answers -1 whatever that index is.
    std::memset(list->selected, 0, sizeof list->selected);
    list->entryCount = 0;
    list->dirty = 1;
    return 0;
}

int32_t YUB_MSABI setListItem(Args a, int32_t*, const char*) {
    ListBoxItem* list = listOf(a);
    if (list == nullptr) return -1;
    const int32_t n = list->entryCount;
    // A full list drops the new entry and returns 0, the same answer as success.
    if (n < 0 || n >= LIST_BOX_MAX_ENTRIES) return 0;
    // The list keeps a heap copy, which clearList later releases with free, so entries must come
    // from the malloc family.
    list->entries[n] = strdup(guiRowText(a[2]));
    // The count has not grown yet, so a failed copy leaves no null entry inside the counted range.
    if (list->entries[n] == nullptr) return 0;
    // Clears a mark that setListSelection may have put on this slot before it held an entry.
    list->selected[n] = 0;
    list->entryCount = n + 1;
    list->dirty = 1;
    return 0;
}

int32_t YUB_MSABI getListItemNumber(Args a, int32_t*, const char*) {
    const ListBoxItem* list = listOf(a);
    return list != nullptr ? list->entryCount : -1;
}

int32_t YUB_MSABI getListItem(Args a, int32_t*, const char*) {
    const ListBoxItem* list = listOf(a);
    // A missing list and an index outside the entries both answer -1, and the script's variable is
    // then not written.
    if (list == nullptr || !entryInside(list, a[2].intValue)) return -1;
    runtimeWriteText(&a[3], list->entries[a[2].intValue]);
    return 0;
}

// A selection beyond the entries names no text either.
int32_t YUB_MSABI getListItemSel(Args a, int32_t*, const char*) {
    const ListBoxItem* list = listOf(a);
    if (list == nullptr || !entryInside(list, list->selection)) return -1;
    runtimeWriteText(&a[2], list->entries[list->selection]);
    return 0;
}

int32_t YUB_MSABI getListItemSelected(Args a, int32_t*, const char*) {
    const ListBoxItem* list = listOf(a);
    return list != nullptr ? list->selection : -1;
}

int32_t YUB_MSABI setListItemSelected(Args a, int32_t*, const char*) {
    ListBoxItem* list = listOf(a);
    if (list == nullptr) return -1;
    // Stored unchecked, so the readers differ. With 3 entries and a selection of 5,
    // getListItemSelected returns 5 while getListItemSel answers -1.
    list->selection = a[2].intValue;
    return 0;
}

int32_t YUB_MSABI getListSelection(Args a, int32_t*, const char*) {
    const ListBoxItem* list = listOf(a);
    if (list == nullptr) return -1;
    // A position outside the array reads as unmarked, not as an error; -1 is kept for a missing
    // list.
    return flagInside(a[2].intValue) ? list->selected[a[2].intValue] : 0;
}

int32_t YUB_MSABI setListSelection(Args a, int32_t*, const char*) {
    ListBoxItem* list = listOf(a);
    if (list == nullptr) return -1;
    // Only the low byte is kept: 1 stays 1, -1 becomes 255 and 256 becomes 0. A position outside
    // the array is ignored.
    if (flagInside(a[2].intValue)) list->selected[a[2].intValue] = uint8_t(a[3].intValue & 0xFF);
    return 0;
}

// ---- File controls: the marked names collected afresh and freed before answering ----

struct MarkedFiles {
    // Sized for the largest selection and filled with nulls, so the destructor can free every
    // slot, used or not. It must stay declared before count, because members are built in that
    // order and count's initialiser writes into this vector.
    std::vector<char*> names = std::vector<char*>(FILE_CTRL_MAX_NAMES, nullptr);
    int32_t count = 0;
    explicit MarkedFiles(const FileCtrlItem* item) : count(bwFileCtrlCopySelection(item, names.data())) {}
    // The object owns the names, so it is used in place: a copy would hold the same pointers and
    // free them again.
    ~MarkedFiles() {
        for (char* name : names) std::free(name);
    }
};

int32_t YUB_MSABI getFileCtrlNumber(Args a, int32_t*, const char*) {
    const FileCtrlItem* item = itemOf<FileCtrlItem>(a, BW_TYPE_FILECTRL);
    // The temporary lives until the end of the return expression, so the count is read before the
    // names are freed.
    return item != nullptr ? MarkedFiles(item).count : -1;
}

int32_t YUB_MSABI getFileCtrlItem(Args a, int32_t*, const char*) {
    const FileCtrlItem* item = itemOf<FileCtrlItem>(a, BW_TYPE_FILECTRL);
    if (item == nullptr) return -1;
    const MarkedFiles marked(item);
    const int32_t n = a[2].intValue;
    // The index is tested against the count and the array size before the slot is read, and a slot
    // without a name answers -1 as well.
    if (n < 0 || n >= marked.count || n >= FILE_CTRL_MAX_NAMES || marked.names[size_t(n)] == nullptr) return -1;
    // The full path is built as a separate string. A directory of maps and a marked name of a.png
    // give maps/a.png.
    const std::string path = std::string(item->directory) + "/" + marked.names[size_t(n)];
    runtimeWriteText(&a[3], path.c_str());
    return 0;
}

// ---- Bitmaps ----

BitmapItem* bitmapOf(Args a) { return itemOf<BitmapItem>(a, BW_TYPE_BITMAPBUTTON); }

int32_t YUB_MSABI setBitmapImage(Args a, int32_t*, const char*) {
    BitmapItem* item = bitmapOf(a);
    if (item == nullptr) return -1;
    const RuntimeText pixels = runtimeNamedText(a[2]);
    // The size test needs four bytes a pixel, so 64 by 64 takes 16384 bytes. The product is formed
    // in 64 bits because 65536 by 65536 would not fit in 32.
    const int32_t w = a[3].intValue, h = a[4].intValue;
    // The variable must hold the whole picture.
    if (!pixels.present() || w <= 0 || h <= 0 || !runtimeRangeInside(0, int64_t(w) * h, 4, pixels.capacity)) return 0;
    bwBitmapSetPixels(item, reinterpret_cast<const uint8_t*>(pixels.text), w, h);
    return 0;
}

int32_t YUB_MSABI setBitmapFile(Args a, int32_t*, const char*) {
    BitmapItem* item = bitmapOf(a);
    if (item == nullptr) return -1;
    ImageRecord image;
    // The conversion is tried only after a successful load; if either fails, the item keeps its
    // picture and the call still returns 0.
    if (imageLoadByBaseNameTry(guiRowText(a[2]), &image, 0) && guiRowRgba(image))
        bwBitmapSetPixels(item, image.pixels, image.width, image.height);
    // Reached after a failed load too, so the record's pixel pointer must be null or heap memory
    // by then.
    std::free(image.pixels);
    return 0;
}

const TextureSlot* sceneSlot(int32_t nt, bool bump) {
    // The scene and the slot number are checked before either slot array is indexed.
    if (currentScene == nullptr || nt < 0 || nt >= SCENE_TEXTURE_SLOTS) return nullptr;
    const TextureSlot& slot = bump ? currentScene->bumpSlots[nt] : currentScene->textureSlots[nt];
    // A slot is handed out only with pixels and a positive size, so the callers use both without
    // further checks.
    return slot.inUse != 0 && slot.pixels != nullptr && slot.width > 0 && slot.height > 0 ? &slot : nullptr;
}

int32_t YUB_MSABI setBitmapTexture(Args a, int32_t*, const char*) {
    BitmapItem* item = bitmapOf(a);
    if (item == nullptr) return -1;
    if (const TextureSlot* slot = sceneSlot(a[2].intValue, false))
        bwBitmapSetPixels(item, slot->pixels, slot->width, slot->height);
    return 0;
}

int32_t YUB_MSABI setBitmapBump(Args a, int32_t*, const char*) {
    BitmapItem* item = bitmapOf(a);
    if (item == nullptr) return -1;
    const TextureSlot* slot = sceneSlot(a[2].intValue, true);
    if (slot == nullptr) return 0;
    const size_t n = size_t(slot->width) * size_t(slot->height);
    // A bump slot holds one byte a pixel, while the item takes four. Each height becomes an opaque
    // grey: 128 turns into 128, 128, 128, 255.
    std::vector<uint8_t> rgba(n * 4);
    for (size_t i = 0; i < n; ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = slot->pixels[i];
        rgba[i * 4 + 3] = 255;
    }
    bwBitmapSetPixels(item, rgba.data(), slot->width, slot->height);
    return 0;
}

// The texture flag the item held stays marked: it is released with the dialog only while the
// texture is still one of the bitmap textures.
int32_t YUB_MSABI setBitmapSecondary(Args a, int32_t*, const char*) {
    BitmapItem* item = bitmapOf(a);
    if (item == nullptr) return -1;
    // Only the texture number changes, after being mapped from the script's numbering; no pixels
    // are passed on.
    item->texture = mapSecondaryTextureId(a[2].intValue);
    return 0;
}

// The handlers read arguments by position, so the order in a signature must match the indices in
// the code: getListItem takes n from a[2] and writes its text to a[3].
const RuntimeIntRow widgetContentIntRows[] = {
    {"int getCheckBoxState(int dlg,int item)", getCheckBoxState},
    {"int setCheckBoxState(int dlg,int item,int value)", setCheckBoxState},
    {"int getSliderValue(int dlg,int item)", getSliderValue},
    {"int setSliderValue(int dlg,int item,int value)", setSliderValue},
    {"int getGaugeValue(int dlg,int item)", getGaugeValue},
    {"int getGaugeRange(int dlg,int item)", getGaugeRange},
    {"int setGaugeValue(int dlg,int item,int value)", setGaugeValue},
    {"int getTextCtrlString(int dlg,int item,char *str)", getTextCtrlString},
    {"int setTextCtrlString(int dlg,int item,char *str)", setTextCtrlString},
    {"int addTextCtrlString(int dlg,int item,char *str)", addTextCtrlString},
    {"int resetTextCtrl(int dlg,int item)", resetTextCtrl},
    {"int clearList(int dlg,int item)", clearList},
    {"int setListItem(int dlg,int item,char *str)", setListItem},
    {"int getListItemNumber(int dlg,int item)", getListItemNumber},
    {"int getListItem(int dlg,int item,int n,char *str)", getListItem},
    {"int getListItemSel(int dlg,int item,char *str)", getListItemSel},
    {"int getListItemSelected(int dlg,int item)", getListItemSelected},
    {"int setListItemSelected(int dlg,int item,int sel)", setListItemSelected},
    {"int getListSelection(int dlg,int item,int n)", getListSelection},
    {"int setListSelection(int dlg,int item,int n,int value)", setListSelection},
    {"int getFileCtrlNumber(int dlg,int item)", getFileCtrlNumber},
    {"int getFileCtrlItem(int dlg,int item,int n,char * str)", getFileCtrlItem},
    {"int setBitmapImage(int dlg,int item,char * rawname,int w,int h)", setBitmapImage},
    {"int setBitmapFile(int dlg,int item,char *filename)", setBitmapFile},
    {"int setBitmapTexture(int dlg,int item,int nt)", setBitmapTexture},
    {"int setBitmapBump(int dlg,int item,int nt)", setBitmapBump},
    {"int setBitmapSecondary(int dlg,int item,int nt)", setBitmapSecondary},
};

}  // namespace

RuntimeRowList widgetContentBuiltinRows() { return {widgetContentIntRows, int32_t(std::size(widgetContentIntRows)), nullptr, 0}; }
