/*
 * Creates, scales and frees the GUI's dialogs, widgets, menus and event-binding rows, which live
 * in fixed-size global tables and are addressed by slot number. A dialog owns a root container,
 * creators append items to it, and an item's handle is its index there. Items carry a kind that
 * decides how they are freed, so creation and bwFreeItem must agree on the concrete type. Menu
 * lists may be shared or linked in circles, so destroying them first gathers the reachable set and
 * then deletes each member once. Freed slots are handed out again, so whatever refers to a number
 * or pointer is cleared along with it.
 */
#include "gui/dialog_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

#include "script/progress_hooks.h"

bwDialog* dialogTable[GUI_TABLE_SIZE] = {};
MenuList* menuTable[GUI_TABLE_SIZE] = {};
MenuList* menuBarTable[GUI_TABLE_SIZE] = {};
EventBindingTable dialogBindings;
EventBindingTable toolbarBindings;
EventBindingTable menuBarBindings;
EventBindingTable contextMenuBindings;
int32_t openContextMenu = -1;
CompiledFunction* toolbarFunction = nullptr;
// 1 while a bitmap item holds that texture, 0 when free. bwNewBitmapItem claims entries and
// releaseBitmapFlag gives them back.
int32_t bitmapTextureUsed[BITMAP_TEXTURE_COUNT] = {};
Toolbar toolbar;
WindowManager windowManager;

namespace {

// Cuts to capacity - 1 bytes and always terminates, so a 300-character label put in a 256-byte
// buffer keeps its first 255. Capacity must be at least 1, or the subtraction wraps.
void copyText(char* out, size_t capacity, const char* text) {
    if (text == nullptr) text = "";
    const size_t n = std::min(std::strlen(text), capacity - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

void setRect(DialogItem* item, int32_t x, int32_t y, int32_t w, int32_t h) {
    item->x = x;
    item->y = y;
    item->w = w;
    item->h = h;
}

bool hasRoom(const DialogRoot* root) { return root != nullptr && root->childCount < DIALOG_MAX_ITEMS; }

// The result comes from malloc and must go back through std::free. A null text still yields an
// allocated empty string; null comes back only when the allocation fails.
char* ownedCopy(const char* text) {
    if (text == nullptr) text = "";
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(n));
    if (copy != nullptr) std::memcpy(copy, text, n);
    return copy;
}

void releaseBitmapFlag(const DialogItem* item) {
    if (item->kind != BW_TYPE_BITMAPBUTTON) return;
    const int32_t texture = static_cast<const BitmapItem*>(item)->texture;
    // The shared texture 1070 falls outside 1800..1849, so items that fell back to it release
    // nothing.
    if (texture >= BITMAP_TEXTURE_FIRST && texture < BITMAP_TEXTURE_FIRST + BITMAP_TEXTURE_COUNT)
        bitmapTextureUsed[texture - BITMAP_TEXTURE_FIRST] = 0;
}

// Frees the old label before overwriting the entry, so text must be null or a malloc'd pointer.
void menuEntryClear(MenuEntry& entry) {
    std::free(entry.text);
    entry = MenuEntry{};
}

void menuListAppendEntry(MenuList* list, int32_t id, MenuList* submenu, const char* text) {
    if (list == nullptr || list->count >= MENU_MAX_ENTRIES) return;
    MenuEntry& entry = list->entries[list->count];
    menuEntryClear(entry);
    entry.text = ownedCopy(text);
    entry.id = id;
    entry.submenu = submenu;
    ++list->count;
}

// Every list reachable from the starting ones through submenus, each once (cycles included).
void collectReachable(std::vector<MenuList*> pending, std::unordered_set<MenuList*>& seen) {
    // An explicit stack replaces recursion, and the insert into seen stops repeats: with A -> B ->
    // A, the second A is popped, found in the set and skipped.
    while (!pending.empty()) {
        MenuList* list = pending.back();
        pending.pop_back();
        if (list == nullptr || !seen.insert(list).second) continue;
        for (int32_t i = 0; i < list->count; ++i)
            if (list->entries[i].submenu != nullptr) pending.push_back(list->entries[i].submenu);
    }
}

void deleteMenuList(MenuList* list) {
    // Walks all slots, not just the first count; unused ones hold a null text, which free ignores.
    for (MenuEntry& entry : list->entries) std::free(entry.text);
    delete list;
}

// Taking the lowest free slot means a number is reused soon after its owner is freed, so rows
// bound to the old number have to be gone by then.
template <typename T>
int32_t lowestFree(T* const (&table)[GUI_TABLE_SIZE]) {
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i)
        if (table[i] == nullptr) return i;
    return -1;
}

int32_t newListIn(MenuList* (&table)[GUI_TABLE_SIZE], uint8_t isBar) {
    const int32_t slot = lowestFree(table);
    if (slot < 0) return -1;
    auto* list = new MenuList;
    menuListInit(list);
    list->isBar = isBar;
    table[slot] = list;
    return slot;
}

// Deep enough for any tree the tables can hold; only a cycle of submenus goes further.
constexpr int32_t MENU_DEPTH_LIMIT = 2 * GUI_TABLE_SIZE;

void setFlagAt(MenuList* list, int32_t id, uint8_t value, int32_t depth) {
    if (list == nullptr || depth > MENU_DEPTH_LIMIT) return;
    for (int32_t i = 0; i < list->count; ++i) {
        MenuEntry& entry = list->entries[i];
        // A matching entry is set and its submenu is not entered. Submenu entries are appended
        // with id -1, so a call with id -1 changes those entries themselves instead of searching
        // below them.
        if (entry.id == id)
            entry.enabled = value;
        else if (entry.submenu != nullptr)
            setFlagAt(entry.submenu, id, value, depth + 1);
    }
}

}  // namespace

// Rebuilds the object in its own storage, so the members return to their default initializers
// while the global keeps its address.
void bwInitWindowManager(WindowManager& manager) {
    std::destroy_at(&manager);
    std::construct_at(&manager);
}

void bwToolbarInit(Toolbar& bar) {
    std::destroy_at(&bar);
    std::construct_at(&bar);
}

// Takes ownership of the item in either case: the root holds it on success, and it is freed when
// there is no room. The caller must not touch the item after -1.
int32_t bwAppendItem(DialogRoot* root, DialogItem* item) {
    if (item == nullptr) return -1;
    if (!hasRoom(root)) {
        bwFreeItem(item);
        return -1;
    }
    const int32_t handle = root->childCount;
    item->parent = root;
    // bwScaleDialog computes from this saved rectangle. The dialog's current scale is not applied
    // here.
    item->savedX = item->x;
    item->savedY = item->y;
    item->savedW = item->w;
    item->savedH = item->h;
    root->children[root->childCount++] = item;
    return handle;
}

int32_t bwNewStaticTextItem(DialogRoot* root, int32_t id, const char* text, int32_t x, int32_t y, int32_t w,
                            int32_t h) {
    if (!hasRoom(root)) return -1;
    auto* item = new StaticTextItem;
    item->kind = BW_TYPE_STATICTEXT;
    item->id = id;
    bwSetItemText(item, text);
    setRect(item, x, y, w, h);
    item->centred = 0;
    item->dirty = 1;
    return bwAppendItem(root, item);
}

int32_t bwNewButtonItem(DialogRoot* root, int32_t id, const char* text, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!hasRoom(root)) return -1;
    auto* item = new DialogItem;
    item->kind = BW_TYPE_BUTTON;
    item->id = id;
    bwSetItemText(item, text);
    setRect(item, x, y, w, h);
    return bwAppendItem(root, item);
}

int32_t bwNewBitmapItem(DialogRoot* root, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Checking for room before anything is allocated also means a texture flag is claimed only
    // when the append below will succeed.
    if (!hasRoom(root)) return -1;
    auto* item = new BitmapItem;
    item->kind = BW_TYPE_BITMAPBUTTON;
    item->id = -1;
    setRect(item, x, y, w, h);
    auto* holder = new PixelHolder;
    setRect(holder, 0, 0, w, h);
    // A negative or empty size gets no pixels; the block starts zeroed (black, transparent).
    if (w > 0 && h > 0) holder->pixels = static_cast<uint8_t*>(std::calloc(size_t(w) * size_t(h), 4));
    item->image = holder;
    item->texture = BITMAP_TEXTURE_SHARED;
    // With flags 0 and 1 set, the item gets texture 1802. If all 50 are set, the loop ends without
    // a break and the shared texture stays.
    for (int32_t i = 0; i < BITMAP_TEXTURE_COUNT; ++i)
        if (bitmapTextureUsed[i] == 0) {
            bitmapTextureUsed[i] = 1;
            item->texture = BITMAP_TEXTURE_FIRST + i;
            break;
        }
    return bwAppendItem(root, item);
}

int32_t bwNewFileCtrlItem(DialogRoot* root, int32_t id, int32_t multi, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!hasRoom(root)) return -1;
    auto* item = new FileCtrlItem;
    item->kind = BW_TYPE_FILECTRL;
    item->id = id;
    // Only the low byte counts, so 256 stores 0 and 257 stores 1.
    item->multi = uint8_t(multi & 0xFF);
    setRect(item, x, y, w, h);
    return bwAppendItem(root, item);
}

void bwFileCtrlClearLists(FileCtrlItem* item) {
    for (int32_t i = 0; i < item->folderCount && i < FILE_CTRL_MAX_NAMES; ++i) {
        std::free(item->folders[i]);
        // Nulling each pointer and zeroing the counts lets the list be cleared again, or the item
        // freed, without a double free.
        item->folders[i] = nullptr;
    }
    for (int32_t i = 0; i < item->fileCount && i < FILE_CTRL_MAX_NAMES; ++i) {
        std::free(item->files[i]);
        item->files[i] = nullptr;
    }
    item->folderCount = 0;
    item->fileCount = 0;
}

// DialogItem has no virtual destructor, so the pointer is cast back to the type it was allocated
// as before delete. A new record type with its own fields needs its own case, since default
// deletes a plain DialogItem. Texture flags are not touched here; bwDeleteDialog releases them
// first.
void bwFreeItem(DialogItem* item) {
    if (item == nullptr) return;
    switch (item->kind) {
    case BW_TYPE_STATICTEXT: delete static_cast<StaticTextItem*>(item); break;
    case BW_TYPE_TEXTCTRL: delete static_cast<TextCtrlItem*>(item); break;
    case BW_TYPE_BITMAPBUTTON: {
        auto* bitmap = static_cast<BitmapItem*>(item);
        // The pixels come from calloc and the holder from new, so they are released separately,
        // pixels first while the holder can still be read.
        if (bitmap->image != nullptr) std::free(bitmap->image->pixels);
        delete bitmap->image;
        delete bitmap;
        break;
    }
    case BW_TYPE_LISTBOX: {
        auto* list = static_cast<ListBoxItem*>(item);
        for (int32_t i = 0; i < list->entryCount && i < LIST_BOX_MAX_ENTRIES; ++i) std::free(list->entries[i]);
        delete list;
        break;
    }
    case BW_TYPE_GAUGE: delete static_cast<GaugeItem*>(item); break;
    case BW_TYPE_FILECTRL: {
        auto* files = static_cast<FileCtrlItem*>(item);
        bwFileCtrlClearLists(files);
        delete files;
        break;
    }
    default: delete item; break;
    }
}

void bwSetItemText(DialogItem* item, const char* text) { copyText(item->text, sizeof item->text, text); }

int32_t bwNewDialog(const char* title, int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t slot = lowestFree(dialogTable);
    if (slot < 0) return -1;
    auto* dialog = new bwDialog;
    bwSetItemText(dialog, title);
    dialog->id = 0;
    setRect(dialog, x, y, w, h);
    // Two copies are kept: the common saved rectangle and the savedWin one, from which
    // bwScaleDialog takes the window size.
    dialog->savedX = dialog->savedWinX = x;
    dialog->savedY = dialog->savedWinY = y;
    dialog->savedW = dialog->savedWinW = w;
    dialog->savedH = dialog->savedWinH = h;
    dialog->root = new DialogRoot;
    // The back link lets an item reach its dialog through parent->dialog.
    dialog->root->dialog = dialog;
    dialogTable[slot] = dialog;
    return slot;
}

bwDialog* bwDialogAt(int32_t dlg) { return dlg >= 0 && dlg < GUI_TABLE_SIZE ? dialogTable[dlg] : nullptr; }

void bwDeleteDialog(bwDialog* dialog) {
    if (dialog == nullptr) return;
    if (DialogRoot* root = dialog->root) {
        for (int32_t i = 0; i < root->childCount; ++i) {
            // The keyboard focus never outlives its item.
            if (windowManager.editedItem == root->children[i]) windowManager.editedItem = nullptr;
            // Reads the item's kind and texture, so it has to run before the item is freed.
            releaseBitmapFlag(root->children[i]);
            bwFreeItem(root->children[i]);
        }
        delete root;
    }
    delete dialog;
}

void bwFreeDialog(int32_t dlg) {
    // Runs even for an empty slot. Rows left behind would otherwise fire for the next dialog given
    // this number.
    bwBindingRemoveIndex(dialogBindings, dlg);
    if (bwDialog* dialog = bwDialogAt(dlg)) {
        bwDeleteDialog(dialog);
        dialogTable[dlg] = nullptr;
    }
}

void bwScaleDialog(bwDialog* dialog, float scale) {
    if (dialog == nullptr) return;
    // Written as a negated comparison so that NaN also becomes 0.1.
    if (!(scale >= 0.1f)) scale = 0.1f;
    dialog->scale = scale;
    if (DialogRoot* root = dialog->root)
        for (int32_t i = 0; i < root->childCount; ++i) {
            DialogItem* item = root->children[i];
            // Starting from the saved values keeps truncation from piling up: a saved 15 becomes 7
            // at scale 0.5 and returns to 15 at scale 1.
            item->x = int32_t(float(item->savedX) * scale);
            item->y = int32_t(float(item->savedY) * scale);
            item->w = int32_t(float(item->savedW) * scale);
            item->h = int32_t(float(item->savedH) * scale);
        }
    // Only the window's size scales; its position stays where it is.
    dialog->w = int32_t(float(dialog->savedWinW) * scale);
    dialog->h = int32_t(float(dialog->savedWinH) * scale);
}

void bwTextCtrlAppend(TextCtrlItem* item, const char* text) {
    if (item == nullptr) return;
    if (text == nullptr) text = "";
    // The bound keeps have at 4095 or less, so the subtraction below cannot wrap. With 4090
    // characters present and 10 to add, 5 are copied and the caret lands at 4095.
    const size_t have = strnlen(item->edit, DIALOG_ITEM_TEXT - 1);
    const size_t add = std::min(std::strlen(text), size_t(DIALOG_ITEM_TEXT - 1) - have);
    std::memcpy(item->edit + have, text, add);
    item->edit[have + add] = 0;
    item->cursor = int32_t(have + add);
    item->dirty = 1;
}

bool bwBindingAppend(EventBindingTable& table, int32_t index, int32_t item, CompiledFunction* function) {
    if (table.count < 0 || table.count >= GUI_TABLE_SIZE) return false;
    table.rows[table.count++] = EventBinding{index, item, function};
    return true;
}

// Compacts in place, which works because kept never passes i: removing 3 from rows with indexes 3,
// 5, 3, 7 leaves 5, 7 and a count of 2.
void bwBindingRemoveIndex(EventBindingTable& table, int32_t index) {
    int32_t kept = 0;
    for (int32_t i = 0; i < table.count; ++i)
        if (table.rows[i].index != index) table.rows[kept++] = table.rows[i];
    table.count = kept;
}

// Drops text pointers without freeing them, so it is meant for a list whose entries own no labels
// yet.
void menuListInit(MenuList* list) {
    if (list == nullptr) return;
    list->isBar = 0;
    list->count = 0;
    for (MenuEntry& entry : list->entries) entry = MenuEntry{};
    list->open = 0;
    list->scroll = 0;
    list->leftward = 0;
}

int32_t menuNew() { return newListIn(menuTable, 0); }
int32_t menuBarNew() { return newListIn(menuBarTable, 1); }

void menuListAppend(MenuList* list, int32_t id, const char* text) { menuListAppendEntry(list, id, nullptr, text); }

void menuListAppendSubmenu(MenuList* list, MenuList* submenu, const char* text) {
    menuListAppendEntry(list, -1, submenu, text);
}

void menuListSetFlag(MenuList* list, int32_t id, uint8_t value) { setFlagAt(list, id, value, 0); }

// Destroying menu 0 with submenu 1 also deletes 1 and clears both slots. If menu 2 links to 1 as
// well, it survives with its entry's label intact and a null submenu.
void menuListDestroy(MenuList* list) {
    if (list == nullptr) return;
    std::unordered_set<MenuList*> doomed;
    collectReachable({list}, doomed);
    std::vector<MenuList*> roots;
    for (auto* table : {&menuTable, &menuBarTable})
        for (MenuList*& slot : *table) {
            if (slot != nullptr && doomed.count(slot) != 0)
                slot = nullptr;
            else if (slot != nullptr)
                roots.push_back(slot);
        }
    // This walk still passes through doomed lists that survivors link to, so deletion must wait
    // until the links are cut.
    std::unordered_set<MenuList*> survivors;
    collectReachable(roots, survivors);
    for (MenuList* other : survivors)
        for (int32_t i = 0; i < other->count; ++i)
            if (doomed.count(other->entries[i].submenu) != 0) other->entries[i].submenu = nullptr;
    for (MenuList* gone : doomed) deleteMenuList(gone);
}

void menuTablesDestroyAll() {
    std::vector<MenuList*> roots;
    for (auto* table : {&menuTable, &menuBarTable})
        for (MenuList*& slot : *table) {
            if (slot != nullptr) roots.push_back(slot);
            // Slots are cleared while roots are gathered. A submenu with its own slot is listed
            // there and reached through its parent too, but the set deletes it once.
            slot = nullptr;
        }
    std::unordered_set<MenuList*> all;
    collectReachable(roots, all);
    for (MenuList* list : all) deleteMenuList(list);
}

bool wmQueueText(WindowManager& manager, float x, float y, const char* text, float r, float g, float b) {
    if (manager.deferredCount < 0 || manager.deferredCount >= DEFERRED_TEXT_COUNT) return false;
    DeferredText& entry = manager.deferred[manager.deferredCount++];
    entry.x = x;
    entry.y = y;
    copyText(entry.text, sizeof entry.text, text);
    entry.r = r;
    entry.g = g;
    entry.b = b;
    return true;
}

// Dialogs are deleted directly rather than through bwFreeDialog, because the binding tables are
// emptied as a whole afterwards.
void guiTablesReset() {
    menuTablesDestroyAll();
    for (bwDialog*& slot : dialogTable) {
        bwDeleteDialog(slot);
        slot = nullptr;
    }
    for (EventBindingTable* table : {&dialogBindings, &toolbarBindings, &menuBarBindings, &contextMenuBindings})
        table->count = 0;
    for (int32_t& used : bitmapTextureUsed) used = 0;
    toolbarFunction = nullptr;
    openContextMenu = -1;
    setCustomProgressFunction(nullptr);
}
