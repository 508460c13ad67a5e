/*
 * Draws menu lists and handles the mouse on them in the same pass, so the rows drawn are the rows
 * that are hit-tested. drawList sends a list to drawBar or drawDropDown, and each of these calls
 * drawList again for its submenus. A level paints its backgrounds, draws its queued labels over
 * them, acts on the click and only then recurses. That order matters because the text queue, the
 * bounding box and the click flags in the WindowManager are shared by all levels, and a submenu
 * that is drawn resets them. The open and scroll fields of the lists carry the state from one
 * drawing to the next.
 */
#include "gui/menu_draw.h"

#include <algorithm>
#include <cstring>

#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/windowing.h"
#include "player/window/input_state.h"

namespace {

// Null also stands for a device that is not created yet. Callers then skip the drawing, while
// layout, box and hit tests go on.
RenderDevice* menuDrawDrawDevice() { return guiDevice != nullptr && guiDevice->created ? guiDevice : nullptr; }

const char* labelOf(const MenuEntry& e) { return e.text != nullptr ? e.text : ""; }

// The right and bottom edges are outside, so touching rows never both claim the mouse: with rows
// 20 high from y = 100, 119 is in the first and 120 in the second.
bool mouseIn(float x, float y, float w, float h) {
    const float mx = float(inputState.mouseX), my = float(inputState.mouseY);
    return mx >= x && mx < x + w && my >= y && my < y + h;
}

// Clearing the button keeps a submenu drawn later in the same pass from acting on the same click.
void consumeClick(WindowManager& m) {
    inputState.leftButton = 0;
    m.keyRepeat = GUI_KEY_REPEAT_FRAMES;
}

// The box starts inside out, so the first background sets all four sides. If none is drawn, its
// width is negative and mouseIn answers false.
void resetBox(WindowManager& m) {
    m.menuMinX = m.menuMinY = 10000;
    m.menuMaxX = m.menuMaxY = -10000;
}

// A background quad in the menu colour (or another), on the panel texture mapped to the screen.
void background(WindowManager& m, float x, float y, float w, float h, const float* colour, float alpha) {
    // The box grows even without a device, since the callers use it to tell whether the mouse is
    // over the list.
    m.menuMinX = std::min(m.menuMinX, int32_t(x));
    m.menuMinY = std::min(m.menuMinY, int32_t(y));
    m.menuMaxX = std::max(m.menuMaxX, int32_t(x + w));
    m.menuMaxY = std::max(m.menuMaxY, int32_t(y + h));
    RenderDevice* dev = menuDrawDrawDevice();
    if (dev == nullptr) return;
    const float W = float(std::max(1, m.screenWidth)), H = float(std::max(1, m.screenHeight));
    devBindStage0(*dev, m.panelTexture);
    devQuad(*dev, x, y, w, h, x / W, y / H, (x + w) / W, (y + h) / H, colour[0], colour[1], colour[2], alpha);
}

// The list's queued labels, drawn over its backgrounds. The queue stays readable until the next list
// starts its own.
void drawQueued(WindowManager& m) {
    if (menuDrawDrawDevice() == nullptr || m.textFont.device == nullptr) return;
    for (int32_t i = 0; i < std::clamp(m.deferredCount, 0, DEFERRED_TEXT_COUNT); ++i) {
        const DeferredText& t = m.deferred[i];
        fontDrawString(m.textFont, t.x, t.y, t.text, m.menuTextScale, t.r, t.g, t.b);
    }
}

// Common start: the whole screen blending by alpha, the front layer unless an open submenu below has one open itself
// (then only the deepest open level reacts), the click flag cleared.
void commonStart(WindowManager& m, const MenuList* list) {
    // The rows' alphas blend (the toolbar before the bars leaves blending off).
    if (RenderDevice* dev = menuDrawDrawDevice()) {
        devViewportFull(*dev);
        devSetState(*dev, 6, 1);
    }
    // Looks two levels down: an open submenu alone leaves the layer at 0, and only one that has an
    // open submenu of its own raises it to 1.
    m.activeLayer = 0;
    for (int32_t i = 0; i < std::clamp(list->count, 0, MENU_MAX_ENTRIES); ++i) {
        const MenuList* sub = list->entries[i].submenu;
        if (sub == nullptr || sub->open == 0) continue;
        for (int32_t j = 0; j < std::clamp(sub->count, 0, MENU_MAX_ENTRIES); ++j)
            if (sub->entries[j].submenu != nullptr && sub->entries[j].submenu->open != 0) m.activeLayer = 1;
    }
    m.menuTookClick = 0;
}

// Closes the list itself as well as everything below it. A list that is its own submenu is
// skipped, and a longer loop ends at the depth limit. Without closeScroll the scroll positions
// survive.
void treeWalk(MenuList* list, bool closeScroll, int32_t depth) {
    if (list == nullptr || depth > MENU_MAX_DEPTH) return;
    list->open = 0;
    if (closeScroll) list->scroll = 0;
    for (int32_t i = 0; i < std::clamp(list->count, 0, MENU_MAX_ENTRIES); ++i)
        if (list->entries[i].submenu != nullptr && list->entries[i].submenu != list)
            treeWalk(list->entries[i].submenu, closeScroll, depth + 1);
}

// Closes every submenu hanging on the list's entries.
void closeSubmenus(WindowManager& m, MenuList* list) {
    // bwCloseMenuTree also clears dropDownShown, so a caller whose own drop-down stays on screen
    // has to set it again.
    for (int32_t i = 0; i < std::clamp(list->count, 0, MENU_MAX_ENTRIES); ++i)
        if (list->entries[i].submenu != nullptr) bwCloseMenuTree(m, list->entries[i].submenu);
}

bool anySubmenuOpen(const MenuList* list) {
    for (int32_t i = 0; i < std::clamp(list->count, 0, MENU_MAX_ENTRIES); ++i)
        if (list->entries[i].submenu != nullptr && list->entries[i].submenu->open != 0) return true;
    return false;
}

void queueCentred(WindowManager& m, float cx, float y, const char* text, float r, float g, float b) {
    wmQueueText(m, cx - fontTextWidthScaled(m.textFont, text, m.menuTextScale) / 2, y, text, r, g, b);
}

int32_t drawList(WindowManager& m, int32_t x, int32_t y, MenuList* list, int32_t depth);

int32_t drawBar(WindowManager& m, int32_t x, int32_t y, MenuList* list, int32_t depth) {
    const float scale = m.menuTextScale, rowH = bwMenuRowHeight(m);
    const int32_t count = std::clamp(list->count, 0, MENU_MAX_ENTRIES);
    resetBox(m);
    m.dropDownShown = 0;
    m.deferredCount = 0;
    const float* colour = m.colours[0];
    // Each title's box stands at the start of its zone (the title pitch, which the clicks and the
    // drop-downs use), so the box a title shows is inside the zone that answers for it; the 8 pixels
    // of the zone after the box belong to the rest of the row.
    float bx = float(x);
    for (int32_t i = 0; i < count; ++i) {
        MenuEntry& e = list->entries[i];
        const float label = fontTextWidth(m.textFont, labelOf(e)) * scale;
        // Both widths are cut to whole pixels, and the hit pass and the submenu loop below must
        // repeat the same pitch formula or clicks and drop-downs drift from the titles. A label
        // 40.6 wide gives a box of 48 and a pitch of 56.
        const float bw = float(int32_t(label + 8)), pitch = float(int32_t(label + 16));
        const bool lit = mouseIn(bx, float(y), bw, rowH) || (e.submenu != nullptr && e.submenu->open != 0);
        const float alpha = lit ? 0.9f : 0.75f;
        background(m, bx, float(y), bw, rowH, colour, alpha);
        if (alpha >= 0.8f)
            wmQueueText(m, bx + 4, float(y), labelOf(e), 1, 1, 0.5f);
        else
            wmQueueText(m, bx + 4, float(y), labelOf(e), 1, 1, 1);
        e.x = int32_t(bx), e.y = y, e.w = int32_t(bw), e.h = int32_t(rowH);
        background(m, bx + bw, float(y), pitch - bw, rowH, colour, 0.75f);
        bx += pitch;
    }
    // Filling the rest of the row also stretches the box, so the mouse counts as over the bar
    // right up to the screen edge.
    if (float(m.screenWidth) > bx) background(m, bx, float(y), float(m.screenWidth) - bx, rowH, colour, 0.75f);
    drawQueued(m);

    // Hit pass: a title's zone is its box and the gap after it.
    const bool front = bwMouseDownFront(m);
    float zx = float(x);
    for (int32_t i = 0; i < count; ++i) {
        MenuEntry& e = list->entries[i];
        const float pitch = float(int32_t(fontTextWidth(m.textFont, labelOf(e)) * scale + 16));
        if (front && inputState.leftButton != 0 && mouseIn(zx, float(y), pitch, rowH)) {
            if (e.submenu == nullptr) {
                m.option = e.id;
            } else {
                MenuList* sub = e.submenu;
                // Read before closeSubmenus, which closes this submenu too. That makes a second
                // click on an open title close it, while a click on another title switches to that
                // one.
                const bool wasOpen = sub->open != 0;
                closeSubmenus(m, list);
                list->open = 1;
                if (!wasOpen) sub->open = 1;
                consumeClick(m);
            }
        }
        zx += pitch;
    }
    // Worked out before the recursion, because an open drop-down resets the shared box for itself.
    const bool over = mouseIn(float(m.menuMinX), float(m.menuMinY), float(m.menuMaxX - m.menuMinX),
                              float(m.menuMaxY - m.menuMinY));
    int32_t answer = over ? 1 : 0;
    zx = float(x);
    for (int32_t i = 0; i < count; ++i) {
        MenuEntry& e = list->entries[i];
        if (e.submenu != nullptr) {
            if (drawList(m, int32_t(zx), y + int32_t(rowH), e.submenu, depth + 1) != 0) answer = 1;
        }
        zx += float(int32_t(fontTextWidth(m.textFont, labelOf(e)) * scale + 16));
    }
    return answer;
}

int32_t drawDropDown(WindowManager& m, int32_t x, int32_t y, MenuList* list, int32_t depth) {
    // A closed list returns before commonStart, so it leaves the flags set by an open sibling
    // alone.
    if (list->open == 0) return 0;
    commonStart(m, list);
    const float rowH = bwMenuRowHeight(m), pitch = rowH + 4;
    const int32_t count = std::clamp(list->count, 0, MENU_MAX_ENTRIES);
    const int32_t W = m.screenWidth, H = m.screenHeight;
    m.dropDownShown = 1;
    const int32_t w = bwMenuWidth(m, list);
    if (x + w > W) x = W - w;
    const float total = float(count) * pitch;
    // Moves the list up until its last row fits, but not above 8. With a screen height of 600 and
    // a pitch of 24, 10 rows at y = 500 move to 360; 30 rows need 720, so they start at 8 and
    // scroll.
    if (float(y) + total > float(H)) y = std::max(8, int32_t(float(H) - total));

    // Which places show: all entries, or K rows from the scroll index with the arrow rows.
    int32_t places = count;
    bool scrolling = float(y) + total > float(H);
    if (scrolling) places = std::max(1, int32_t(float(H - y) / pitch));
    // Scrolled to the end, the "<<<" row takes a place: the last scroll index that still shows the
    // last entry is count - K + 1.
    const int32_t maxScroll = scrolling ? std::max(0, count - places + 1) : 0;
    // The stored scroll may come from a drawing with another screen height or entry count.
    list->scroll = std::clamp(list->scroll, 0, maxScroll);
    const bool up = scrolling && list->scroll > 0;
    int32_t shown = count - list->scroll;
    bool down = false;
    if (scrolling) {
        // Each arrow row costs a place. With 30 entries, 24 places and scroll 3, "<<<" leaves room
        // for 23; 27 entries remain, so 22 are shown and ">>>" takes the last place.
        const int32_t room = places - (up ? 1 : 0);
        if (shown > room) {
            shown = std::max(0, room - 1);
            down = true;
        }
    }

    resetBox(m);
    m.deferredCount = 0;
    const float* colour = m.colours[0];
    const float fx = float(x), fw = float(w);
    const float arrowX = fx + fw / 2 + 4;
    const bool front = bwMouseDownFront(m);
    float cy = float(y);
    int32_t scrollBy = 0;
    if (up) {
        const bool hovered = mouseIn(fx, cy, fw, pitch);
        background(m, fx, cy, fw, pitch, colour, hovered ? 0.9f : 0.75f);
        queueCentred(m, arrowX, cy + 2, "<<<", hovered ? 0.8f : 0.5f, 0.5f, 0.2f);
        // Only noted here and applied after the rows are drawn, so the scroll index does not
        // change in the middle of the list.
        if (hovered && front) scrollBy = -1;
        cy += pitch;
    }
    // Kept apart from list->scroll, which the click or the wheel may change before the submenus
    // are placed beside the rows already drawn.
    const int32_t firstEntry = list->scroll;
    int32_t clicked = -1;
    for (int32_t i = firstEntry; i < firstEntry + shown; ++i) {
        MenuEntry& e = list->entries[i];
        const bool hovered = mouseIn(fx, cy, fw, pitch);
        const float dim = e.enabled != 0 ? 1.0f : 0.4f;
        float alpha = hovered && e.enabled != 0 ? 0.9f : 0.75f;
        float lr = 1, lg = 1, lb = hovered && e.enabled != 0 ? 0.3f : 1.0f;
        if (e.submenu != nullptr) {
            static const float SUBMENU_ROW[3] = {0.13f, 0.13f, 0.13f};
            if (e.submenu->open != 0) alpha = 0.9f;
            background(m, fx, cy, fw, pitch, SUBMENU_ROW, alpha);
            lr = m.submenuLabel[0], lg = m.submenuLabel[1], lb = m.submenuLabel[2];
            // An open or hovered submenu row drops the manager's label colour for a pale yellow.
            if (alpha >= 0.9f) lr = 1, lg = 1, lb = 0.6f;
            wmQueueText(m, fx + fw - rowH + 3, cy + 2, ">", 1, 1, 1);
        } else {
            background(m, fx, cy, fw, pitch, colour, alpha);
        }
        const std::string label = e.enabled != 0 ? std::string(labelOf(e)) : bwMenuPaddedLabel(m, labelOf(e), w);
        wmQueueText(m, fx + 8, cy + 2, label.c_str(), lr * dim, lg * dim, lb * dim);
        e.x = x, e.y = int32_t(cy), e.w = w, e.h = int32_t(pitch);
        if (hovered && front) clicked = i;
        cy += pitch;
    }
    if (down) {
        const bool hovered = mouseIn(fx, cy, fw, pitch);
        const bool lit = hovered && !anySubmenuOpen(list);
        background(m, fx, cy, fw, pitch, colour, lit ? 0.7f : 0.5f);
        queueCentred(m, arrowX, cy + 2, ">>>", lit ? 0.8f : 0.5f, 0.5f, 0.2f);
        if (hovered && front) scrollBy = 1;
        cy += pitch;
    }
    // Has to come before the submenus, since each open drop-down empties the queue for its own
    // labels.
    drawQueued(m);

    // Clicks, then the wheel over the list's box.
    if (scrollBy != 0) {
        list->scroll = std::clamp(list->scroll + scrollBy, 0, maxScroll);
        consumeClick(m);
    } else if (clicked >= 0) {
        MenuEntry& e = list->entries[clicked];
        if (e.submenu == nullptr) {
            closeSubmenus(m, list);
            m.option = e.id;
        } else if (e.submenu->open != 0) {
            bwCloseMenuTree(m, e.submenu);
            // Closing the submenu cleared the flag, but this list is still showing.
            m.dropDownShown = 1;
        } else {
            // Siblings are closed first, so a click leaves just one branch open under this list.
            closeSubmenus(m, list);
            e.submenu->open = 1;
            m.dropDownShown = 1;
        }
        consumeClick(m);
    }
    const bool over = mouseIn(float(m.menuMinX), float(m.menuMinY), float(m.menuMaxX - m.menuMinX),
                              float(m.menuMaxY - m.menuMinY));
    if (scrolling && over && inputState.scroll != 0) {
        // Moves one row per drawing however large the wheel value is; zeroing it keeps the lists
        // drawn afterwards from scrolling too.
        list->scroll = std::clamp(list->scroll + (inputState.scroll < 0 ? -1 : 1), 0, maxScroll);
        inputState.scroll = 0;
    }
    bwDrawFrame(m, float(m.menuMinX), float(m.menuMinY), float(m.menuMaxX - m.menuMinX),
                float(m.menuMaxY - m.menuMinY), 0.75f, 0.75f, 0.75f);

    // Submenus beside their rows: right, or left when they would pass the edge or this list opens left.
    int32_t answer = over ? 1 : 0;
    // Restarts at the first entry's row, below the "<<<" row when there is one.
    cy = float(y) + (up ? pitch : 0);
    for (int32_t i = firstEntry; i < firstEntry + shown; ++i, cy += pitch) {
        MenuList* sub = list->entries[i].submenu;
        if (sub == nullptr || sub == list) continue;
        const int32_t subW = bwMenuWidth(m, sub);
        // Once a list opens to the left, its submenus do too. With a screen 800 wide, a list at
        // 600 with width 150 and a submenu of 120 would end at 870, so the submenu goes to 480.
        sub->leftward = list->leftward != 0 || x + w + subW > W ? 1 : 0;
        const int32_t sx = sub->leftward != 0 ? x - subW : x + w;
        if (drawList(m, sx, int32_t(cy), sub, depth + 1) != 0) answer = 1;
    }
    // An open drop-down has the click: the toolbar under it ignores clicks until a menu drawing
    // leaves no drop-down open.
    m.menuTookClick = 1;
    return answer;
}

// A bar runs commonStart here, while drawDropDown calls it itself once it knows the list is open.
int32_t drawList(WindowManager& m, int32_t x, int32_t y, MenuList* list, int32_t depth) {
    if (list == nullptr || depth > MENU_MAX_DEPTH) return 0;
    if (list->isBar == 0) return drawDropDown(m, x, y, list, depth);
    commonStart(m, list);
    return drawBar(m, x, y, list, depth);
}

}  // namespace

float bwMenuRowHeight(const WindowManager& m) { return float(m.textFont.stripHeight) * m.menuTextScale; }

std::string bwMenuPaddedLabel(const WindowManager& m, const char* label, int32_t width) {
    // The label fits between the row's left inset of 8 and as much again on the right.
    std::string padded = label != nullptr ? label : "";
    const float underscore = fontTextWidth(m.textFont, "_") * m.menuTextScale;
    float at = fontTextWidth(m.textFont, padded.c_str()) * m.menuTextScale;
    // Stops at the width or at the text length limit, whichever comes first; an underscore without
    // width adds nothing. For width 100, a label of 60 and underscores of 8, three are added,
    // giving 84 plus the insets of 16.
    while (underscore > 0 && padded.size() < DEFERRED_TEXT_LENGTH - 1 && at + underscore + 16 <= float(width)) {
        padded += '_';
        at += underscore;
    }
    return padded;
}

// A null or empty list still gets an eighth of the screen. On a screen 1920 wide that is 240, and
// a label of 250.5 raises it to 270.
int32_t bwMenuWidth(const WindowManager& m, const MenuList* list) {
    float widest = 0;
    const int32_t count = list != nullptr ? std::clamp(list->count, 0, MENU_MAX_ENTRIES) : 0;
    for (int32_t i = 0; i < count; ++i)
        widest = std::max(widest, fontTextWidth(m.textFont, labelOf(list->entries[i])) * m.menuTextScale);
    // A padded label stops short of this width, so measuring it padded changes nothing.
    return std::max(int32_t(widest + 20), m.screenWidth / 8);
}

int32_t bwDrawMenuBar(WindowManager& m, int32_t x, int32_t y, MenuList* list) { return drawList(m, x, y, list, 0); }

void bwCloseMenuTree(WindowManager& m, MenuList* list) {
    treeWalk(list, true, 0);
    m.dropDownShown = 0;
}

void bwResetMenuTree(WindowManager&, MenuList* list) { treeWalk(list, false, 0); }

// Sets position and state only; the list is drawn by a later call, and drawDropDown may still move
// it up to fit.
void bwPlaceContextMenu(WindowManager& m, MenuList* list) {
    if (list == nullptr) return;
    const int32_t W = m.screenWidth, H = m.screenHeight;
    const int32_t w = bwMenuWidth(m, list);
    list->leftward = 0;
    int32_t x = inputState.mouseX;
    if (x + w > W) {
        list->leftward = 1;
        x = W - w;
    }
    const int32_t my = inputState.mouseY;
    const float height = float(std::clamp(list->count, 0, MENU_MAX_ENTRIES)) *
                         (float(m.textFont.stripHeight) * m.dialogTextScale + 4);
    int32_t y = my;
    if (float(my) + height > float(H)) {
        y = int32_t(float(H) - height);
        // The menu rises at most a quarter of the screen above the mouse. With H = 800, the mouse
        // at 700 and a height of 400, y would be 400 and becomes 500.
        if (y < my - H / 4) y = my - H / 4;
        // The shown flags act as factors, so a hidden bar adds nothing. With rows 20 high and both
        // bars shown, the limit is 36 + 24 = 60.
        const int32_t floor = int32_t((bwMenuRowHeight(m) + 16) * float(m.menuBarShown)) + 24 * m.toolbarShown;
        y = std::max(y, floor);
    }
    list->scroll = 0;
    list->open = 1;
    // Submenus left open from an earlier use are closed. The list itself is skipped, or the open
    // flag just set would be cleared again.
    for (int32_t i = 0; i < std::clamp(list->count, 0, MENU_MAX_ENTRIES); ++i)
        if (list->entries[i].submenu != nullptr && list->entries[i].submenu != list)
            bwResetMenuTree(m, list->entries[i].submenu);
    m.contextX = x;
    m.contextY = y;
}
