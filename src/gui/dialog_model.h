#pragma once

// The toolkit's records and tables: widgets (`DialogItem` and its kind records), dialogs with their
// item containers, menus and menu bars, the event-binding rows, the toolbar and the window manager
// that holds the shared state. Main thread only; nothing here draws.

#include <cstdint>

#include "gui/fonts/bitmap_font.h"

struct CompiledFunction;
struct DialogRoot;

inline constexpr int32_t DIALOG_ITEM_TEXT = 4096;
inline constexpr int32_t DIALOG_MAX_ITEMS = 128;
inline constexpr int32_t GUI_TABLE_SIZE = 512;  // dialogs, menus, menu bars, binding rows
inline constexpr int32_t MENU_MAX_ENTRIES = 512;
inline constexpr int32_t LIST_BOX_MAX_ENTRIES = 16384;
inline constexpr int32_t TOOLBAR_MAX_BUTTONS = 128;
inline constexpr int32_t TOOLBAR_BINDING_INDEX = -666;
inline constexpr int32_t DEFERRED_TEXT_COUNT = 256;
inline constexpr int32_t DEFERRED_TEXT_LENGTH = 256;
inline constexpr int32_t BITMAP_TEXTURE_FIRST = 1800;
inline constexpr int32_t BITMAP_TEXTURE_COUNT = 50;
inline constexpr int32_t BITMAP_TEXTURE_SHARED = 1070;  // once the 50 are taken; never marked
inline constexpr int32_t GUI_WHITE_TEXTURE = 1023;

enum DialogItemKind : int32_t {
    BW_TYPE_STATICTEXT = 0,
    BW_TYPE_TEXTCTRL = 1,
    BW_TYPE_CHECKBOX = 2,
    BW_TYPE_STATICBOX = 3,
    BW_TYPE_BITMAP = 4,  // never created
    BW_TYPE_BITMAPBUTTON = 5,
    BW_TYPE_BUTTON = 6,
    BW_TYPE_SLIDER = 7,
    BW_TYPE_FILECTRL = 8,
    BW_TYPE_LISTBOX = 9,
    BW_TYPE_GAUGE = 10,
    BW_TYPE_PANEL = 11,  // never created
};

// The common record of every widget, also the base of a dialog and the shape of a container and of a
// toolbar button. No virtual operations: an item is freed by its kind.
struct DialogItem {
    DialogRoot* parent = nullptr;  // the container it was appended to; null for a dialog
    int32_t x = 0, y = 0, w = 0, h = 0;                  // after dialog scaling
    int32_t savedX = 0, savedY = 0, savedW = 0, savedH = 0;  // as created; scaling starts from these
    char text[DIALOG_ITEM_TEXT] = {};
    int32_t value = 0;  // check box: state in bit 0; slider: value
    int32_t id = -1;    // reported on activation; -1 reports nothing
    int32_t kind = BW_TYPE_STATICTEXT;
    int32_t minimum = 0, maximum = 0;
    DialogItem* children[DIALOG_MAX_ITEMS] = {};
    int32_t childCount = 0;
    uint8_t dirty = 0;  // content changed: re-upload or re-lay out
};

struct StaticTextItem : DialogItem {
    uint8_t centred = 0;  // 0: wrapped inside the rectangle; else one centred line
};

struct TextCtrlItem : DialogItem {
    char edit[DIALOG_ITEM_TEXT] = {};  // without carriage returns
    int32_t cursor = 0;
    int32_t firstLine = 0;
    int32_t multiLine = 0;
    float textOffset = 0.0f;
};

// A bitmap item's picture: w x h RGBA pixels, rows top to bottom.
struct PixelHolder : DialogItem {
    uint8_t* pixels = nullptr;  // malloc'd, zeroed at creation
};

struct BitmapItem : DialogItem {
    PixelHolder* image = nullptr;
    int32_t texture = -1;
};

struct ListBoxItem : DialogItem {
    char* entries[LIST_BOX_MAX_ENTRIES] = {};  // owned copies (malloc)
    int32_t entryCount = 0;
    uint8_t selected[LIST_BOX_MAX_ENTRIES] = {};
    int32_t firstVisible = 0;
    int32_t selection = -1;
    uint8_t multiSelect = 0;
};

inline constexpr int32_t FILE_CTRL_PATTERNS = 64;
inline constexpr int32_t FILE_CTRL_PATTERN_SIZE = 8;  // 7 characters and the end
inline constexpr int32_t FILE_CTRL_MAX_NAMES = 16384;
inline constexpr int32_t FILE_CTRL_DIRECTORY_SIZE = 4100;
inline constexpr int32_t FILE_CTRL_PATH_SIZE = 4096;
inline constexpr int32_t FILE_CTRL_WILDCARD_SIZE = 1028;

// A whole file chooser: the folders and matching files of one directory, a path field and marks.
// The item text holds the pattern description.
struct FileCtrlItem : DialogItem {
    char patterns[FILE_CTRL_PATTERNS][FILE_CTRL_PATTERN_SIZE] = {};
    int32_t patternCount = 0;
    char directory[FILE_CTRL_DIRECTORY_SIZE] = {};  // "/" as separator after a scan
    char* folders[FILE_CTRL_MAX_NAMES] = {};        // owned copies (malloc), ".." first when listed
    int32_t folderCount = 0;
    char* files[FILE_CTRL_MAX_NAMES] = {};
    int32_t fileCount = 0;
    uint8_t marked[FILE_CTRL_MAX_NAMES] = {};
    int32_t firstColumn = 0;
    char chosenPath[FILE_CTRL_PATH_SIZE] = {};
    char nameField[FILE_CTRL_PATH_SIZE] = {};
    int32_t caret = 0;
    uint8_t multi = 0;
    float fieldOffset = 0.0f;
    char wildcardText[FILE_CTRL_WILDCARD_SIZE] = {};
};

struct GaugeItem : DialogItem {
    int32_t range = 0;
    int32_t position = 0;
};

// A dialog window: title in text, window rectangle in screen pixels, id 0.
struct bwDialog final : DialogItem {
    DialogRoot* root = nullptr;
    float scale = 1.0f;  // never below 0.1
    float textScale = 1.0f;
    int32_t savedWinX = 0, savedWinY = 0, savedWinW = 0, savedWinH = 0;  // re-centring updates x, y
    int32_t cursor = -1;  // the item Up, Down and Space act on; -1 none

    virtual bool handlesItsOwnEvents() const { return false; }  // never called by the toolkit
};

// The container of a dialog's items (text empty, rectangle unused).
struct DialogRoot : DialogItem {
    bwDialog* dialog = nullptr;
};

struct MenuList;

struct MenuEntry {
    char* text = nullptr;  // owned copy (malloc)
    int32_t id = -1;       // -1 for a submenu entry and an empty slot
    MenuList* submenu = nullptr;  // a list some table slot also holds
    uint8_t enabled = 1;
    int32_t x = 0, y = 0, w = 0, h = 0;  // as last drawn
};

struct MenuList {
    uint8_t isBar = 0;
    int32_t count = 0;
    MenuEntry entries[MENU_MAX_ENTRIES];
    uint8_t open = 0;
    int32_t scroll = 0;
    uint8_t leftward = 0;
};

struct EventBinding {
    int32_t index = 0;  // dialog, menu-bar or context-menu number; TOOLBAR_BINDING_INDEX for the toolbar
    int32_t item = 0;   // item id, entry id or button id
    CompiledFunction* function = nullptr;
};

struct EventBindingTable {
    EventBinding rows[GUI_TABLE_SIZE];
    int32_t count = 0;
};

struct ToolbarButton : DialogItem {
    int32_t toggle = 0;
    int32_t enabled = 0;
    int32_t checked = 0;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;  // the tile in the icon strip
    float press = 0.0f;  // 1.0 when pressed, falling to 0
};

struct Toolbar {
    DialogItem item;
    int32_t count = 0;
    ToolbarButton buttons[TOOLBAR_MAX_BUTTONS];
    int32_t texture = -1;  // the icon strip's slot; -1 while there is no toolbar
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t stripWidth = 0, stripHeight = 0;
    int32_t drawWidth = 0, drawHeight = 0;
};

struct DeferredText {
    float x = 0.0f, y = 0.0f;
    char text[DEFERRED_TEXT_LENGTH] = {};
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

inline constexpr int32_t WINDOW_FONT_NAME_LENGTH = 260;
inline constexpr int32_t WINDOW_TEXTURE_NAME_LENGTH = 16;

struct WindowManager {
    // menu box: bounding box of the menu list being drawn
    int32_t menuMinX = 0, menuMinY = 0, menuMaxX = 0, menuMaxY = 0;
    uint8_t dropDownShown = 0;  // a drop-down was drawn since the last bar started
    uint8_t menuTookClick = 0;  // as the last menu drawing left it; the toolbar then ignores clicks
    // deferred texts: menu labels drawn after the menu's backgrounds
    DeferredText deferred[DEFERRED_TEXT_COUNT];
    int32_t deferredCount = 0;
    // keyboard panel
    int32_t panelHeight = 200;
    float slideFade = 0.0f, slidePosition = 0.0f, slideSpeed = 0.0f;
    uint8_t keyboardEnabled = 0, keyboardShown = 0, scriptOpened = 0;
    float keyboardOffset = 0.0f;
    // focus
    DialogItem* editedItem = nullptr;
    float caretClock = 0.0f;
    uint8_t clickConsumed = 0;
    uint8_t activeLayer = 0;  // 0 front dialog; 1 behind it (ignores the mouse)
    // click timing
    uint8_t clickArmed = 0;
    int32_t clickCounter = 0;
    int32_t clickWindow = 20;  // frames
    int32_t keyRepeat = 0;
    // dragging
    int32_t dragging = 0;
    int32_t anchorX = -1, anchorY = -1;
    // event option: the menu entry chosen in this menu draw, or 111 / 222 from a file control
    int32_t option = 0;
    // context menu position
    int32_t contextX = 0, contextY = 0;
    // fonts
    BitmapFont textFont;  // white
    BitmapFont darkFont;
    BitmapFont iconFont;  // icon labels
    // scale
    float dialogTextScale = 1.0f;
    float menuTextScale = 1.0f;
    float userScale = 1.0f;
    // set-up
    float initScale = 1.0f;
    char fontName[WINDOW_FONT_NAME_LENGTH] = {};
    float screenMm = 0.0f;
    float dpiScale = 1.0f;
    int32_t textureBase = 0;
    char textureName[WINDOW_TEXTURE_NAME_LENGTH] = {};  // "GI" and the base while set
    // screen
    int32_t screenWidth = 0, screenHeight = 0;
    // textures
    int32_t panelTexture = GUI_WHITE_TEXTURE;
    int32_t buttonTexture = GUI_WHITE_TEXTURE;
    // bars
    int32_t menuBarShown = 1;
    int32_t toolbarShown = 0;
    // colours: menu, title, body, button; the submenu label colour
    float colours[4][3] = {{0.13f, 0.13f, 0.13f}, {1.0f, 0.13f, 0.13f}, {0.13f, 0.13f, 0.13f}, {0.0f, 1.0f, 0.0f}};
    float submenuLabel[3] = {1.0f, 1.0f, 1.0f};
    // frames
    uint8_t drawFrames = 1;
    uint8_t blackFrames = 0;
    int32_t reliefSize = 0;
};

// The process-wide tables (a null slot is free) and globals.
extern bwDialog* dialogTable[GUI_TABLE_SIZE];
extern MenuList* menuTable[GUI_TABLE_SIZE];     // context menus and their submenus
extern MenuList* menuBarTable[GUI_TABLE_SIZE];
extern EventBindingTable dialogBindings;
extern EventBindingTable toolbarBindings;  // rows with index TOOLBAR_BINDING_INDEX, no function
extern EventBindingTable menuBarBindings;
extern EventBindingTable contextMenuBindings;
extern int32_t openContextMenu;  // menu number, -1 none
extern CompiledFunction* toolbarFunction;
extern int32_t bitmapTextureUsed[BITMAP_TEXTURE_COUNT];  // textures 1800 + i
extern Toolbar toolbar;
extern WindowManager windowManager;

// Construct the two globals (program start).
void bwInitWindowManager(WindowManager& manager);
void bwToolbarInit(Toolbar& bar);

// Items. Appending takes handle = childCount and copies the rectangle into the saved one; a full
// container (128 items) answers -1 and the item is freed. Creators answer the handle or -1 (nothing
// made) for a null or full container.
int32_t bwAppendItem(DialogRoot* root, DialogItem* item);
int32_t bwNewStaticTextItem(DialogRoot* root, int32_t id, const char* text, int32_t x, int32_t y, int32_t w, int32_t h);
int32_t bwNewButtonItem(DialogRoot* root, int32_t id, const char* text, int32_t x, int32_t y, int32_t w, int32_t h);
// Kind 5, id -1, a zeroed w x h picture, the first free bitmap texture or the shared one.
int32_t bwNewBitmapItem(DialogRoot* root, int32_t x, int32_t y, int32_t w, int32_t h);
// Kind 8 as newFileCtrl makes it: no patterns, empty directory and lists, multi = the low byte.
int32_t bwNewFileCtrlItem(DialogRoot* root, int32_t id, int32_t multi, int32_t x, int32_t y, int32_t w, int32_t h);
// Frees the names of both lists and empties them.
void bwFileCtrlClearLists(FileCtrlItem* item);
// Frees the item with its kind's buffers.
void bwFreeItem(DialogItem* item);
// Text copied (cut to 4,095 characters); a null text is empty.
void bwSetItemText(DialogItem* item, const char* text);

// Dialogs: the lowest free slot (-1 when all 512 are used); null for an empty or outside slot.
int32_t bwNewDialog(const char* title, int32_t x, int32_t y, int32_t w, int32_t h);
bwDialog* bwDialogAt(int32_t dlg);
// Removes the dialog's binding rows (the others keep their order), then, when the slot holds a
// dialog, releases its bitmap textures' flags, frees it and clears the slot.
void bwFreeDialog(int32_t dlg);
// Releases the bitmap flags of the dialog's items, frees it with its items (the slot is the caller's).
void bwDeleteDialog(bwDialog* dialog);
void bwScaleDialog(bwDialog* dialog, float scale);
// Appends to the edit buffer (never beyond 4,095 characters), caret at its end, dirty.
void bwTextCtrlAppend(TextCtrlItem* item, const char* text);

// Bindings: false (nothing stored) when the table holds 512 rows.
bool bwBindingAppend(EventBindingTable& table, int32_t index, int32_t item, CompiledFunction* function);
// Removes every row of the index, keeping the others in order.
void bwBindingRemoveIndex(EventBindingTable& table, int32_t index);

// Menus.
void menuListInit(MenuList* list);
// New lists in the lowest free slot (a bar with isBar 1); -1 when all 512 are used.
int32_t menuNew();
int32_t menuBarNew();
// Nothing when the list is full.
void menuListAppend(MenuList* list, int32_t id, const char* text);
void menuListAppendSubmenu(MenuList* list, MenuList* submenu, const char* text);
// Sets every entry with the id; the submenus of the other entries are searched, at any depth.
void menuListSetFlag(MenuList* list, int32_t id, uint8_t value);
// Destroys the list and the submenus hanging below it, each once; table slots holding any of them
// are cleared and entries of surviving lists let go of them.
void menuListDestroy(MenuList* list);
// Destroys every list of the menus and menu-bar tables (each once) and empties both tables.
void menuTablesDestroyAll();

// Queues a menu label; false (dropped) while 256 are pending.
bool wmQueueText(WindowManager& manager, float x, float y, const char* text, float r, float g, float b);

// Run start: menus and menu bars destroyed, dialogs freed, the four binding counts 0, the bitmap
// flags cleared, the toolbar function and the custom progress function cleared, no open menu.
void guiTablesReset();
