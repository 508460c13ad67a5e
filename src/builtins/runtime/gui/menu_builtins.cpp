// Menus, menu bars and the context menu as a script builds them, the installed fonts offered as a
// ready-made menu, and the binding rows of menu entries. A list hung as a submenu is the very list of
// its slot; destroying one clears every slot and entry that names it (the toolkit's rule).

#include "builtins/runtime/gui/gui_row_lookups.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "gui/dialog_model.h"
#include "gui/file_selector.h"
#include "gui/menu_draw.h"
#include "host/builtin_text.h"
#include "platform/fonts/system_fonts.h"
#include "player/window/input_state.h"
#include "script/current_function.h"
#include "script/script_records.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Args = ScriptVariable*;

constexpr int32_t FONT_FIRST_ID = 10000;
// Keeps font ids within 10000..75535.
constexpr int32_t FONT_LIST_LIMIT = 65536;
constexpr int32_t FONT_GROUPS_FROM = 17;  // fewer fonts go straight into one menu

// Folder and file name are kept apart because one reader returns the name alone and the other
// joins the two.
struct FontEntry {
    std::string folder;
    std::string name;
};
// The fonts of the last menuAppendFonts; font k has the id 10000 + k.
std::vector<FontEntry> fontList;

struct FontGroup {
    const char* label;
    char first, last;  // lower-case letters
};
// The ranges cover a to z without gap or overlap, so a name that begins with a letter belongs to
// exactly one group. Each group takes a menu slot, which menuAppendFonts counts beforehand.
constexpr FontGroup FONT_GROUPS[6] = {
    {"A to C          ", 'a', 'c'}, {"D to G          ", 'd', 'g'}, {"H to M          ", 'h', 'm'},
    {"N to P          ", 'n', 'p'}, {"Q to T          ", 'q', 't'}, {"U to Z          ", 'u', 'z'},
};

bool inGroup(const FontGroup& group, char c) {
    // Folds capitals to lower case, as the ranges hold only lower-case letters: 'G' becomes 'g'
    // and falls in "D to G".
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return c >= group.first && c <= group.last;
}

// Turns a script's number into a list. A number outside the table and a slot without a menu both
// give null, so callers need a single test. Bars have a table and numbers of their own.
MenuList* menuAt(int32_t menu) { return menu >= 0 && menu < GUI_TABLE_SIZE ? menuTable[menu] : nullptr; }
MenuList* barAt(int32_t bar) { return bar >= 0 && bar < GUI_TABLE_SIZE ? menuBarTable[bar] : nullptr; }

// The script receives the slot number, and every later call finds the menu by it.
int32_t YUB_MSABI newMenu(Args, int32_t*, const char*) { return menuNew(); }
int32_t YUB_MSABI newMenuBar(Args, int32_t*, const char*) { return menuBarNew(); }

int32_t YUB_MSABI freeMenu(Args a, int32_t*, const char*) {
    menuListDestroy(menuAt(a[0].intValue));
    return 0;
}

int32_t YUB_MSABI freeMenuBar(Args a, int32_t*, const char*) {
    menuListDestroy(barAt(a[0].intValue));
    return 0;
}

int32_t YUB_MSABI freeAllMenus(Args, int32_t*, const char*) {
    // The slot is read afresh at each step. Destroying one menu can clear other slots, so pointers
    // collected beforehand could name lists that are already gone.
    for (int32_t slot = 0; slot < GUI_TABLE_SIZE; ++slot) menuListDestroy(menuTable[slot]);
    return 0;
}

int32_t YUB_MSABI freeAllMenuBars(Args, int32_t*, const char*) {
    for (int32_t slot = 0; slot < GUI_TABLE_SIZE; ++slot) menuListDestroy(menuBarTable[slot]);
    return 0;
}

int32_t YUB_MSABI menuAppend(Args a, int32_t*, const char*) {
    MenuList* list = menuAt(a[0].intValue);
    if (list == nullptr) return -1;
    menuListAppend(list, a[1].intValue, guiRowText(a[2]));
    // Follows the append because the entry is named by its id and has to exist first. Only an
    // enable of exactly 1 switches it on.
    menuListSetFlag(list, a[1].intValue, a[3].intValue == 1 ? 1 : 0);
    return 0;
}

int32_t YUB_MSABI menuAppendSubMenu(Args a, int32_t*, const char*) {
    MenuList* list = menuAt(a[0].intValue);
    if (list == nullptr) return -1;
    menuListAppendSubmenu(list, menuAt(a[1].intValue), guiRowText(a[2]));
    return 0;
}

// Unlike menuAppend this sets no flag on the new entry. An unknown bar gives -1 and changes
// nothing.
int32_t YUB_MSABI menuBarAppend(Args a, int32_t*, const char*) {
    MenuList* bar = barAt(a[0].intValue);
    if (bar == nullptr) return -1;
    menuListAppend(bar, a[1].intValue, guiRowText(a[2]));
    return 0;
}

int32_t YUB_MSABI menuBarAppendSubMenu(Args a, int32_t*, const char*) {
    MenuList* bar = barAt(a[0].intValue);
    if (bar == nullptr) return -1;
    // The bar comes from the bar table but the submenu from the menu table, so the second number
    // must be that of a menu.
    menuListAppendSubmenu(bar, menuAt(a[1].intValue), guiRowText(a[2]));
    return 0;
}

// The *.ttf files directly inside each font directory, in search order.
std::vector<FontEntry> listFonts() {
    std::vector<FontEntry> fonts;
    for (const FontDirectory& dir : platformFontDirectories())
        for (const std::string& file : dir.files) {
            // Stops the whole search at the limit, keeping what was found. A file name present in
            // two directories is listed twice, with different folders.
            if (int32_t(fonts.size()) >= FONT_LIST_LIMIT) return fonts;
            if (bwWildcardMatch("*.ttf", file.c_str())) fonts.push_back({dir.path, file});
        }
    return fonts;
}

int32_t freeMenuSlots() {
    int32_t free = 0;
    for (const MenuList* slot : menuTable) free += slot == nullptr ? 1 : 0;
    return free;
}

// The id comes from the position in the whole list and not in the group, so id - 10000 leads back
// to the font. The third font found has id 10002 in whichever group it appears. A null group takes
// every font.
void appendFonts(MenuList* list, const std::vector<FontEntry>& fonts, const FontGroup* group) {
    for (size_t k = 0; k < fonts.size(); ++k)
        if (group == nullptr || inGroup(*group, fonts[k].name[0]))
            menuListAppend(list, FONT_FIRST_ID + int32_t(k), fonts[k].name.c_str());
}

int32_t YUB_MSABI menuAppendFonts(Args a, int32_t*, const char*) {
    MenuList* target = menuAt(a[0].intValue);
    if (target == nullptr) return -1;
    std::vector<FontEntry> fonts = listFonts();
    // 16 fonts still go into one menu and need 1 slot. From 17 on it takes 7: the "Fonts" menu and
    // its six groups.
    const bool grouped = fonts.size() >= size_t(FONT_GROUPS_FROM);
    // Every slot it needs is free first, so a full table leaves nothing half made.
    if (freeMenuSlots() < (grouped ? 7 : 1)) return -1;
    // Replaced only after the checks, so a call that returns -1 leaves the ids of the previous
    // font menu readable. After a successful call the old ids refer to the new list.
    fontList = std::move(fonts);

    // The result of menuNew can index the table directly because a free slot was counted above.
    MenuList* top = menuTable[menuNew()];
    if (!grouped) {
        appendFonts(top, fontList, nullptr);
    } else {
        for (const FontGroup& group : FONT_GROUPS) {
            MenuList* list = menuTable[menuNew()];
            appendFonts(list, fontList, &group);
            menuListAppendSubmenu(top, list, group.label);
        }
    }
    menuListAppendSubmenu(target, top, "Fonts");

    // The menu is built even if the name finds no function; then no flags are set and nothing is
    // bound, and the number of fonts is returned all the same. Otherwise all fonts share one
    // function, bound under the menu number in the second argument.
    if (CompiledFunction* function = guiRowFunction(currentFunction(), runtimeTextArgument(a[2])))
        for (size_t k = 0; k < fontList.size(); ++k) {
            menuListSetFlag(target, FONT_FIRST_ID + int32_t(k), 1);
            bwBindingAppend(contextMenuBindings, a[1].intValue, FONT_FIRST_ID + int32_t(k), function);
        }
    return int32_t(fontList.size());
}

// The subtraction is 64-bit so that a very low id cannot overflow. The pointer is good only until
// menuAppendFonts replaces the list.
const FontEntry* fontOf(int32_t id) {
    const int64_t k = int64_t(id) - FONT_FIRST_ID;
    return k >= 0 && k < int64_t(fontList.size()) ? &fontList[size_t(k)] : nullptr;
}

// An id that is not in the list leaves the script's text as it was, and the return is 0 either
// way, so the result does not tell whether a font was found.
int32_t YUB_MSABI readPathFontSelected(Args a, int32_t*, const char*) {
    if (const FontEntry* font = fontOf(a[0].intValue)) runtimeWriteText(&a[1], (font->folder + "/" + font->name).c_str());
    return 0;
}

int32_t YUB_MSABI readNameFontSelected(Args a, int32_t*, const char*) {
    if (const FontEntry* font = fontOf(a[0].intValue)) runtimeWriteText(&a[1], font->name.c_str());
    return 0;
}

// Closes the menu on screen without destroying it, so the number remains usable. It is returned
// unchanged even if it names no menu.
int32_t YUB_MSABI hideMenu(Args a, int32_t*, const char*) {
    if (MenuList* list = menuAt(a[0].intValue)) bwCloseMenuTree(windowManager, list);
    return a[0].intValue;
}

int32_t YUB_MSABI hideMenuBar(Args a, int32_t*, const char*) {
    if (MenuList* bar = barAt(a[0].intValue)) bwCloseMenuTree(windowManager, bar);
    return a[0].intValue;
}

// An unknown number returns early and leaves both the open menu and the buttons alone.
int32_t YUB_MSABI refreshContextual(Args a, int32_t*, const char*) {
    MenuList* list = menuAt(a[0].intValue);
    if (list == nullptr) return 0;
    openContextMenu = a[0].intValue;
    bwPlaceContextMenu(windowManager, list);
    // The click that opened it is not seen again.
    inputState.leftButton = 0;
    inputState.rightButton = 0;
    return 0;
}

int32_t YUB_MSABI isContextMenuDrawn(Args, int32_t*, const char*) { return openContextMenu >= 0 ? 1 : 0; }
// Reports the right button itself. refreshContextual clears that button, so a script has to ask
// this before opening the menu, not after.
int32_t YUB_MSABI isActivatedContextMenu(Args, int32_t*, const char*) { return inputState.rightButton == 1 ? 1 : 0; }

// A row holds a plain function without extra data, so the table to bind into is a template
// argument and each table gets its own handler. A name that finds no function binds nothing, and 0
// is returned regardless.
template <EventBindingTable& Table>
int32_t YUB_MSABI setEventIn(Args a, int32_t*, const char*) {
    if (CompiledFunction* function = guiRowFunction(currentFunction(), runtimeTextArgument(a[2])))
        bwBindingAppend(Table, a[0].intValue, a[1].intValue, function);
    return 0;
}

template <EventBindingTable& Table>
int32_t YUB_MSABI resetEventsOf(Args, int32_t*, const char*) {
    // Drops the bindings of all menus in that table at once, while the menus and their entries
    // remain.
    Table.count = 0;
    return 0;
}

// The parameters of a signature reach the handler in the same order as a[0], a[1] and so on, so a
// change to one side needs the same change on the other.
const RuntimeIntRow menuIntRows[] = {
    {"int newMenu()", newMenu},
    {"int newMenuBar()", newMenuBar},
    {"int freeMenu(int menu)", freeMenu},
    {"int freeMenuBar(int menubar)", freeMenuBar},
    {"int freeAllMenus()", freeAllMenus},
    {"int freeAllMenuBars()", freeAllMenuBars},
    {"int menuAppend(int menu,int id,char * txt,int enable)", menuAppend},
    {"int menuAppendSubMenu(int menu,int sub,char * txt)", menuAppendSubMenu},
    {"int menuBarAppend(int menu,int id,char * txt)", menuBarAppend},
    {"int menuBarAppendSubMenu(int menu,int sub,char* txt)", menuBarAppendSubMenu},
    {"int menuAppendFonts(int menu,int contextual,char * func)", menuAppendFonts},
    {"int readPathFontSelected(int id,char * filename)", readPathFontSelected},
    {"int readNameFontSelected(int id,char * filename)", readNameFontSelected},
    {"int hideMenu(int menu)", hideMenu},
    {"int hideMenuBar(int menu)", hideMenuBar},
    {"int refreshContextual(int menu)", refreshContextual},
    {"int isContextMenuDrawn()", isContextMenuDrawn},
    {"int isActivatedContextMenu()", isActivatedContextMenu},
    {"int setEventMenu(int menu,int id,char * func)", setEventIn<menuBarBindings>},
    {"int setEventMenuContextual(int menu,int id,char * func)", setEventIn<contextMenuBindings>},
    {"int resetEventsMenus()", resetEventsOf<menuBarBindings>},
    {"int resetEventsMenusContextuals()", resetEventsOf<contextMenuBindings>},
    {"int resetEventsToolbar()", resetEventsOf<toolbarBindings>},
};

}  // namespace

RuntimeRowList menuBuiltinRows() { return {menuIntRows, int32_t(std::size(menuIntRows)), nullptr, 0}; }
