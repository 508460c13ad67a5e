#pragma once

// Menu bars, drop-downs and context menus: one routine draws a list, hit-tests it, opens and closes
// its submenus and recurses into the open ones; the chosen entry's id is left in the manager's event
// option.

#include <cstdint>
#include <string>

struct MenuList;
struct WindowManager;

// Deeper open submenus than this are not drawn: a list hung below itself would recurse for ever.
inline constexpr int32_t MENU_MAX_DEPTH = 32;

// Draws the list at (x, y) (a bar, or a drop-down while open) and everything open below it; answers
// 1 when the mouse is over it or over an open drop-down it drew, else 0.
int32_t bwDrawMenuBar(WindowManager& manager, int32_t x, int32_t y, MenuList* list);
// open = 0 and scroll = 0 down the tree; the drop-down-shown flag cleared.
void bwCloseMenuTree(WindowManager& manager, MenuList* list);
// open = 0 down the tree.
void bwResetMenuTree(WindowManager& manager, MenuList* list);
// Opens the list as a context menu at the mouse, kept inside the screen and below the bars.
void bwPlaceContextMenu(WindowManager& manager, MenuList* list);

// The row height (text font height x menu text scale); a drop-down row is 4 taller.
float bwMenuRowHeight(const WindowManager& manager);
// max(widest label x menu text scale + 20, screen width / 8), disabled labels measured padded.
int32_t bwMenuWidth(const WindowManager& manager, const MenuList* list);
// A disabled entry's label: "_" added until it fills a menu of that width.
std::string bwMenuPaddedLabel(const WindowManager& manager, const char* label, int32_t width);
