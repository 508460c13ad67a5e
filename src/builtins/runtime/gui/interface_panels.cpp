// The interface panels: creation and the value codes, the listings of the data folder and of a
// text file into a list's entries, and the draw code that draws every panel and lets the pointer
// and the keyboard act on it.

#include "builtins/runtime/gui/interface_panels.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "device/draw/quad_batches.h"
#include "device/textures/texture_slots.h"
#include "gui/file_selector.h"
#include "gui/fonts/bitmap_font.h"
#include "player/data_folders.h"
#include "player/window/input_state.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

// The caption, the entry pointers and the editable flags are not set here and rely on the table's
// zeroed storage. A panel built in plain memory would hold stray pointers, and bwPanelDestroy
// would hand them to delete[]. The rectangle and colour match the defaults in createPanel.
InterfacePanel::InterfacePanel() {
    top = 0;
    kind = PANEL_FREE;
    x = y = 0;
    w = 128;
    h = 16;
    red = green = blue = 180;
    sliderValue = 50;
    checked = 0;
    caret = 0;
    userValue = 0;
    texture = 1023;
    rows = 0;
    selectedRow = -1;
}

InterfacePanel::~InterfacePanel() { bwPanelDestroy(*this); }

FirstUseTable<InterfacePanel, INTERFACE_PANELS> interfacePanels;
int32_t interfaceBlinkCounter = 0;

// Nulling each pointer after its release lets this run again on a free panel, as the destructor
// does after code 21, and makes panelEntryCount and entryAt see an empty list.
void bwPanelDestroy(InterfacePanel& panel) {
    panel.kind = PANEL_FREE;
    for (int32_t k = 0; k < PANEL_ENTRIES; ++k) {
        delete[] panel.texts[k];
        panel.texts[k] = nullptr;
        panel.editable[k] = 0;
    }
}

// Searches from the end, so gaps count: texts in entries 0 and 5 alone give 6. drawList needs this
// to scroll over empty entries that lie between filled ones.
int32_t panelEntryCount(const InterfacePanel& panel) {
    for (int32_t k = PANEL_ENTRIES; k > 0; --k)
        if (panel.texts[k - 1]) return k;
    return 0;
}

namespace {

constexpr int32_t INTERFACE_PANELS_WHITE_TEXTURE = 1023;
// The longest text a buffer can take: 1023 characters, with one byte left for the terminator.
constexpr int32_t TEXT_LIMIT = PANEL_TEXT_SIZE - 1;

// Indices into inputState.keys, read and cleared through takeKey.
constexpr int32_t KEY_ENTER = 13, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40, KEY_DELETE = 46;

// The target must hold PANEL_TEXT_SIZE bytes. A longer text is cut to 1023 characters, and the
// terminator is written in both cases. The two buffers must not overlap, since the copy is a
// memcpy.
void copyCut(char* to, const char* from) {
    const size_t n = std::min<size_t>(std::strlen(from), TEXT_LIMIT);
    std::memcpy(to, from, n);
    to[n] = 0;
}

// Entry k becomes a new buffer holding text; the buffer it held is released.
void putEntry(InterfacePanel& p, int32_t k, const char* text) {
    // The new buffer is filled before the old one is released, so text may point into the entry
    // being replaced. The index is not checked here: callers keep k within 0..PANEL_ENTRIES - 1.
    char* buffer = new char[PANEL_TEXT_SIZE]();
    copyCut(buffer, text);
    delete[] p.texts[k];
    p.texts[k] = buffer;
}

// ---- Creation and listings ----

void createPanel(InterfacePanel& p, int32_t kind, const char* s) {
    // Only the kind, rectangle, colour and caption are reset. Entries, rows, selection, texture,
    // slider and check state survive, so a panel that is made again keeps its content unless code
    // 21 released it first.
    p.kind = kind;
    int32_t v[7] = {0, 0, 128, 16, 180, 180, 180};
    if (s) {
        // The number of colons picks the form: 1 for x:y, 3 to add w:h, 6 to add the colour.
        // "10:20" gives a 128 by 16 panel at 10, 20 in grey 180, while "10:20:30" has two colons
        // and leaves all seven defaults. Fields that sscanf cannot read keep their defaults too.
        const int32_t colons = int32_t(std::count(s, s + std::strlen(s), ':'));
        if (colons == 1) std::sscanf(s, "%d:%d", &v[0], &v[1]);
        else if (colons == 3) std::sscanf(s, "%d:%d:%d:%d", &v[0], &v[1], &v[2], &v[3]);
        else if (colons == 6) std::sscanf(s, "%d:%d:%d:%d:%d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    }
    p.x = v[0];
    p.y = v[1];
    p.w = v[2];
    p.h = v[3];
    p.red = v[4];
    p.green = v[5];
    p.blue = v[6];
    // Creation overwrites the caption, so a script has to set its own with code 2 after code 1.
    std::strcpy(p.caption, "Basic");
}

// The data folder without its trailing "/", backslashes turned into slashes.
std::string dataFolderPath() {
    std::string folder = dataFolders.dataFolder;
    // Done before the trimming below, so that a trailing backslash is stripped as well. The size
    // test there keeps a lone "/" as it is.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// "[.]" and "[..]" first, as the directory search gives them, then every sub-directory.
int32_t listFolders(InterfacePanel& p, int32_t k) {
    std::error_code error;
    // Opened before anything is added, so a folder that cannot be read leaves the entries
    // untouched and hands k back. The iterator itself skips the two dot directories, which is why
    // they are added by hand.
    std::filesystem::directory_iterator it(dataFolderPath(), error);
    if (error) return k;
    auto add = [&](const std::string& name) {
        // The first two calls are made outside the loop and its bound. With k at 4095 "[.]" takes
        // the last entry and "[..]" is dropped.
        if (k >= PANEL_ENTRIES) return;
        std::string bracketed = "[";
        bracketed.append(name).append("]");
        putEntry(p, k, bracketed.c_str());
        p.editable[k] = 0;
        ++k;
    };
    add(".");
    add("..");
    for (std::filesystem::directory_iterator end; it != end && k < PANEL_ENTRIES; it.increment(error)) {
        if (it->is_directory(error)) add(it->path().filename().string());
        // An entry whose type cannot be read ends the listing. What was added up to then stays,
        // and the returned k counts it.
        if (error) break;
    }
    return k;
}

// s is "folder/pattern" or a pattern alone; files of that folder under the data folder whose names
// match the pattern.
int32_t listFiles(InterfacePanel& p, int32_t k, const char* s) {
    const std::string spec = s;
    const size_t slash = spec.rfind('/');
    const std::string pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
    std::string folder = dataFolderPath();
    if (slash != std::string::npos) folder.append("/").append(spec, 0, slash);
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return k;
    for (std::filesystem::directory_iterator end; it != end && k < PANEL_ENTRIES; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(error) && bwWildcardMatch(pattern.c_str(), name.c_str())) {
            putEntry(p, k, name.c_str());
            p.editable[k] = 0;
            ++k;
        }
        if (error) break;
    }
    return k;
}

// fgets keeps the line break, so it becomes part of the entry. A line of more than 1023 characters
// runs on into the next entries. The editable flags are left alone here, unlike in the two
// directory listings, so rows marked with code 20 stay editable when their text is loaded again.
int32_t listLines(InterfacePanel& p, int32_t k, const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (!file) return k;
    char line[PANEL_TEXT_SIZE];
    while (k < PANEL_ENTRIES && std::fgets(line, sizeof line, file)) putEntry(p, k++, line);
    std::fclose(file);
    return k;
}

// ---- Drawing ----

struct InterfacePanelsColour {
    float r, g, b;
};

// What one draw of all panels shares. The pointer is read once, so every panel tests the same
// position even if the mouse moves meanwhile.
struct DrawPass {
    RenderDevice& device;
    float pointerX, pointerY;

    void quad(const InterfacePanel& p, float x, float y, float w, float h, InterfacePanelsColour c) {
        devBindStage0(device, p.texture);
        devQuadRgb(device, x, y, w, h, 0, 0, 1, 1, c.r, c.g, c.b);
    }
    bool pointerIn(float x, float y, float w, float h) const {
        // All four edges count as inside, so neighbouring rows share their common edge. The first
        // one tested gets the click there, because clickIn clears the button.
        return x <= pointerX && pointerX <= x + w && y <= pointerY && pointerY <= y + h;
    }
    // A click consumes the left button.
    bool clickIn(float x, float y, float w, float h) const {
        if (!pointerIn(x, y, w, h) || inputState.leftButton != 1) return false;
        inputState.leftButton = 0;
        return true;
    }
};

// These two pick the font by background: interfaceFont is drawn on the panel's own colour and
// interfaceFontLight on the inverted one. Sizes are measured with the first only.
BitmapFont& lightFont() { return interfaceFont; }
BitmapFont& darkFont() { return interfaceFontLight; }

// A text in a box of height h is drawn at h / (fontH - 2); 0 while the fonts are not built.
float textSize(float h) {
    // With a strip 18 high, a box of 16 gives size 1 and a box of 32 gives size 2. The test avoids
    // a division by zero or a negative size while no strip is loaded.
    const int32_t fontH = lightFont().stripHeight;
    return fontH > 2 ? h / float(fontH - 2) : 0.0f;
}

// The top of a text of size s centred on the line middle.
float textTop(float middle, float s) { return middle - float(lightFont().stripHeight) * s / 2.0f; }

// The index is 64-bit so that top plus a row cannot overflow before the range test. Null means
// either out of range or an empty entry.
char* entryAt(InterfacePanel& p, int64_t index) { return index >= 0 && index < PANEL_ENTRIES ? p.texts[index] : nullptr; }

int32_t selectedLength(InterfacePanel& p) {
    const char* e = entryAt(p, int64_t(p.top) + p.selectedRow);
    return e ? int32_t(std::strlen(e)) : 0;
}

// The c > 0 test matters because strchr also finds the terminator, so 0 would pass. "|" is not
// accepted, since editableRow uses that character as its caret mark.
bool typeable(int32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return c > 0 && c < 128 && std::strchr(" \"!$%&'()*+,-./:;<=>?[\\]", c) != nullptr;
}

// Clearing the key makes one press act once, and keeps a list drawn later in the same pass from
// acting on it too.
bool takeKey(int32_t key) {
    if (!inputState.keys[key]) return false;
    inputState.keys[key] = 0;
    return true;
}

// The keys of the selected row, each used at most once per call.
void listKeys(InterfacePanel& p) {
    // A list without a selected visible row returns before it takes any key, so the input stays
    // for the next list.
    if (p.selectedRow < 0 || p.selectedRow >= p.rows) return;
    if (takeKey(KEY_ENTER)) {
        // Enter is not held to the last row. From there selectedRow becomes equal to rows, and the
        // test at the top then ignores the keyboard until a row is clicked. Up and Down do stay
        // within the rows.
        ++p.selectedRow;
        p.caret = selectedLength(p);
    }
    if (takeKey(KEY_UP)) {
        p.selectedRow = std::max(p.selectedRow - 1, 0);
        p.caret = std::min(p.caret, selectedLength(p));
    }
    if (takeKey(KEY_DOWN)) {
        p.selectedRow = std::min(p.selectedRow + 1, p.rows - 1);
        p.caret = std::min(p.caret, selectedLength(p));
    }
    if (takeKey(KEY_LEFT)) p.caret = std::max(p.caret - 1, 0);
    if (takeKey(KEY_RIGHT)) p.caret = std::min(p.caret + 1, selectedLength(p));
    // Looked up after the moves above, so that deleting and typing act on the row that is selected
    // now.
    char* e = p.selectedRow >= 0 && p.selectedRow < p.rows ? entryAt(p, int64_t(p.top) + p.selectedRow) : nullptr;
    const int32_t length = e ? int32_t(std::strlen(e)) : 0;
    // Removes the character before the caret: "abc" with the caret at 2 becomes "ac" with the
    // caret at 1. The + 1 in the size moves the terminator along.
    if (takeKey(KEY_DELETE) && e && p.caret > 0 && p.caret <= length) {
        std::memmove(e + p.caret - 1, e + p.caret, size_t(length - p.caret + 1));
        --p.caret;
    }
    if (inputState.charPending) {
        // Consumed even if the character is then refused, so it cannot turn up later in another
        // row.
        inputState.charPending = 0;
        const int32_t c = inputState.charCode;
        if (typeable(c) && e && length < TEXT_LIMIT) {
            // Typing b into "ac" at caret 1 shifts "c" and its terminator right and gives "abc"
            // with the caret at 2. If Delete ran just before, length is one too large; the extra
            // byte moved is then the old terminator, which does no harm.
            const int32_t at = std::clamp(p.caret, 0, length);
            std::memmove(e + at + 1, e + at, size_t(length - at + 1));
            e[at] = char(c);
            p.caret = at + 1;
        }
    }
}

// Characters one by one from x + 2, each drawn only while it ends left of the row's edge; the
// caret mark does not advance. A click on a character puts the caret there (its index in the entry).
void editableRow(DrawPass& pass, InterfacePanel& p, int32_t i, const char* entry, float rowY, float s) {
    const int32_t length = int32_t(std::strlen(entry));
    const bool marked = i == p.selectedRow && interfaceBlinkCounter > 5;
    const int32_t markAt = marked ? std::clamp(p.caret, 0, length) : -1;
    char shown[PANEL_TEXT_SIZE + 1];
    int32_t shownLength = 0;
    // Runs one step past the last character so that the mark can stand at the end of the text. A
    // full entry of 1023 characters plus the mark still fits in shown.
    for (int32_t k = 0; k <= length; ++k) {
        if (k == markAt) shown[shownLength++] = '|';
        if (k < length) shown[shownLength++] = entry[k];
    }
    const float ty = textTop(rowY + float(p.h) / 2.0f, s);
    const float right = float(int64_t(p.x) + p.w);
    float pos = float(p.x) + 2.0f;
    for (int32_t k = 0; k < shownLength; ++k) {
        const char one[2] = {shown[k], 0};
        const float cw = fontTextWidthScaled(lightFont(), one, s);
        if (pos + cw >= right) continue;
        fontDrawString(lightFont(), pos, ty, one, s, 1, 1, 1);
        if (pass.clickIn(pos, rowY, cw, float(p.h))) {
            p.selectedRow = i;
            // Turns a position in shown back into one in the entry. With "abc" and the caret at 1,
            // shown is "a|bc"; a click on b is k = 2, and 2 - 1 gives caret 1.
            p.caret = markAt < 0 || k < markAt ? k : k == markAt ? markAt : k - 1;
        }
        if (one[0] != '|') pos += cw;
    }
    // The space right of the last drawn character, where a click puts the caret at the end of the
    // text.
    if (pass.clickIn(pos, rowY, right - pos, float(p.h))) {
        p.selectedRow = i;
        p.caret = length;
    }
}

void drawList(DrawPass& pass, InterfacePanel& p, InterfacePanelsColour c, InterfacePanelsColour inv) {
    const int32_t count = panelEntryCount(p);
    const float h = float(p.h);
    if (p.rows < count) {
        const float barX = float(int64_t(p.x) + p.w + 5), barH = h * float(p.rows);
        pass.quad(p, barX, float(p.y), h, barH, c);
        // The thumb moves over rows - 1 row heights. With h 16, 5 rows, 20 entries and top 10 it
        // lies 2 + 16 * 4 * 10 / 20 = 34 below the panel's top.
        const double thumbY = double(p.y) + 2 + std::trunc(double(p.h) * (double(p.rows) - 1) * p.top / count);
        pass.quad(p, float(int64_t(p.x) + p.w + 7), float(thumbY), h - 4, h - 4, inv);
        // One row leaves the thumb nowhere to travel: a click then changes nothing.
        const double travel = double(p.h) * (double(p.rows) - 1);
        if (pass.clickIn(barX, float(p.y), h, barH) && travel > 0) {
            // The reverse of the thumb's formula: in that example a click 34 below the top gives
            // (34 - 2) * 20 / 64 = 10. The rows below are drawn with the new top at once, the
            // thumb only in the next draw.
            const double top = (double(pass.pointerY) - (double(p.y) + 2)) * count / travel;
            p.top = int32_t(std::clamp(top, 0.0, double(count)));
        }
    } else {
        // Everything fits, so the list returns to its start; otherwise a list that became shorter
        // could stay scrolled past its end.
        p.top = 0;
    }
    const float s = textSize(h);
    for (int32_t i = 0; i < p.rows; ++i) {
        const char* e = entryAt(p, int64_t(p.top) + i);
        const float rowY = float(p.y) + h * float(i);
        if (!e) {
            pass.quad(p, float(p.x), rowY, float(p.w), h, c);
        } else if (!p.editable[p.top + i]) {
            const bool selected = i == p.selectedRow;
            pass.quad(p, float(p.x), rowY, float(p.w), h, selected ? inv : c);
            char text[PANEL_TEXT_SIZE];
            // The text is shortened on a copy, character by character until it fits the width, so
            // the entry itself stays whole.
            copyCut(text, e);
            for (size_t n = std::strlen(text); n > 0 && fontTextWidthScaled(lightFont(), text, s) > float(p.w);) text[--n] = 0;
            fontDrawString(selected ? darkFont() : lightFont(), float(int64_t(p.x) + 4), textTop(rowY + h / 2.0f, s), text, s, 1, 1, 1);
            if (pass.clickIn(float(p.x), rowY, float(p.w), h)) p.selectedRow = i;
        } else {
            editableRow(pass, p, i, e, rowY, s);
        }
    }
    // Comes after the rows, so a row clicked in this draw already gets the keys. The changed text
    // shows in the next draw.
    listKeys(p);
}

void drawCheckBox(DrawPass& pass, InterfacePanel& p, InterfacePanelsColour c, InterfacePanelsColour inv) {
    const float x = float(p.x), y = float(p.y), h = float(p.h);
    pass.quad(p, x, y, h, h, c);
    if (p.checked == 1) pass.quad(p, x + 2, y + 2, h - 4, h - 4, inv);
    const float s = textSize(h);
    fontDrawString(lightFont(), x + h + 2, textTop(y + h / 2.0f, s), p.caption, s, 1, 1, 1);
    // Only the inner square reacts, not the caption. Code 9 may store any number; whatever is not
    // 1 draws as unchecked and turns into 1 on a click.
    if (pass.clickIn(x + 2, y + 2, h - 4, h - 4)) p.checked = p.checked == 1 ? 0 : 1;
}

void drawSlider(DrawPass& pass, InterfacePanel& p, InterfacePanelsColour c, InterfacePanelsColour inv) {
    const float x = float(p.x), y = float(p.y), w = float(p.w), h = float(p.h);
    pass.quad(p, x, y, w, h, c);
    // The thumb's way is the width less its own size. At 128 by 16 it is 112, and value 50 puts
    // the thumb at x + 1 + 56. A click there gives 56 / 112 * 100 = 50 again. A panel no wider
    // than high has no way to travel, and its clicks are skipped to avoid dividing by zero.
    const int64_t travel = int64_t(p.w) - p.h;
    pass.quad(p, float(int64_t(p.x) + 1 + int64_t(p.sliderValue) * travel / 100), y + 2, h - 4, h - 4, inv);
    if (travel > 0 && pass.clickIn(x, y, float(travel), h)) {
        const double px = double(int64_t(pass.pointerX));
        p.sliderValue = int32_t((px - (double(p.x) + 1)) / double(travel) * 100.0);
    }
}

void drawButton(DrawPass& pass, InterfacePanel& p, InterfacePanelsColour c, InterfacePanelsColour inv) {
    const float x = float(p.x), y = float(p.y), w = float(p.w), h = float(p.h);
    // For a button, caret holds the result of the previous draw, so the pressed look appears one
    // draw after the click.
    const bool pressed = p.caret != 0;
    pass.quad(p, x, y, w, h, pressed ? inv : c);
    const float s = textSize(h);
    fontDrawStringCentered(pressed ? darkFont() : lightFont(), x + w / 2.0f, textTop(y + h / 2.0f, s), p.caption, s, 1,
                           1, 1);
    // Rewritten in every draw, so a script must read it with code 4 before the next code 18, or
    // the click is lost.
    p.caret = pass.clickIn(x, y, w, h) ? 1 : 0;
}

void drawPanels() {
    RenderDevice& device = drawDevice();
    // States 1 and 6 are changed for the panels only and set to 1 and 0 at the end, whatever they
    // held before.
    renderState(device, 1, 0);
    renderState(device, 6, 1);
    devBindStage0(device, INTERFACE_PANELS_WHITE_TEXTURE);
    DrawPass pass{device, 0, 0};
    runtimePointerInTarget(pass.pointerX, pass.pointerY);
    // Table order decides both drawing and input: a higher panel is painted over a lower one, but
    // the lower one is asked first and takes the click.
    for (InterfacePanel& p : interfacePanels) {
        const InterfacePanelsColour c{float(p.red) / 255.0f, float(p.green) / 255.0f, float(p.blue) / 255.0f};
        const InterfacePanelsColour inv{1.0f - c.r, 1.0f - c.g, 1.0f - c.b};
        switch (p.kind) {
            case PANEL_LIST: drawList(pass, p, c, inv); break;
            case PANEL_CHECK_BOX: drawCheckBox(pass, p, c, inv); break;
            case PANEL_SLIDER: drawSlider(pass, p, c, inv); break;
            case PANEL_BUTTON: drawButton(pass, p, c, inv); break;
            default: break;
        }
    }
    renderState(device, 1, 1);
    renderState(device, 6, 0);
}

bool entryIndex(int32_t value) { return value >= 0 && value < PANEL_ENTRIES; }

// Codes without a result return -1, as do unknown ones. Code 18 is handled in interfaceCall, since
// it concerns all panels and not one.
int32_t panelCall(InterfacePanel& p, int32_t value, int32_t op, char* s, int32_t sCapacity) {
    switch (op) {
        case 1: createPanel(p, value, s); return -1;
        case 2: if (s) copyCut(p.caption, s); return -1;
        case 3: p.rows = value; return -1;
        case 4: return p.caret;
        case 5:
            // Writes into an existing buffer and keeps the editable flag; an empty entry stays
            // empty. Code 12 is the one that creates an entry, and it clears the flag.
            if (s && entryIndex(value) && p.texts[value]) copyCut(p.texts[value], s);
            return -1;
        case 6: return p.userValue;
        case 7: p.userValue = value; return -1;
        case 8: return p.checked;
        case 9: p.checked = value; return -1;
        case 10: p.sliderValue = value; return -1;
        case 11: return p.sliderValue;
        case 12:
            if (s && entryIndex(value)) {
                putEntry(p, value, s);
                p.editable[value] = 0;
            }
            return -1;
        // The three listings start at entry value and return the next index, so they can be
        // chained: if code 13 from 0 returns 5, code 14 with value 5 continues there. Entries
        // beyond the last one written keep their old text.
        case 13: return entryIndex(value) ? listFolders(p, value) : -1;
        case 14: return !entryIndex(value) ? -1 : s ? listFiles(p, value, s) : value;
        case 15: return !entryIndex(value) ? -1 : s ? listLines(p, value, s) : value;
        // An index into the entries and not a row: row 3 with top 10 gives 13.
        case 16: return int32_t(int64_t(p.selectedRow) + p.top);
        case 17: return p.top;
        case 19: p.texture = value; return -1;
        case 20:
            if (entryIndex(value)) p.editable[value] = 1;
            return -1;
        case 21: bwPanelDestroy(p); return -1;
        case 22:
            if (s && sCapacity > 0 && entryIndex(value) && p.texts[value]) {
                // One byte is kept for the terminator: "hello" read into 4 bytes arrives as "hel".
                const size_t n = std::min<size_t>(std::strlen(p.texts[value]), size_t(sCapacity - 1));
                std::memcpy(s, p.texts[value], n);
                s[n] = 0;
            }
            return -1;
        default: return -1;
    }
}

ScriptVariable* const NO_TEXT = nullptr;

int32_t callWith(ScriptVariable* a, ScriptVariable* text) {
    char* s = nullptr;
    int32_t capacity = 0;
    if (text) {
        const RuntimeText t = runtimeText(text);
        if (t.readable()) {
            s = t.text;
            // A text that may be read but not written still serves as input; capacity 0 only stops
            // code 22 from writing into it.
            capacity = t.writable ? (t.capacity > 0 ? t.capacity : 0) : 0;
        }
    }
    return interfaceCall(a[0].intValue, a[1].intValue, a[2].intValue, s, capacity);
}

int32_t YUB_MSABI interfaceWithText(ScriptVariable* a, int32_t*, const char*) { return callWith(a, &a[3]); }
// The row without s: creation keeps the defaults and the codes that need s do nothing.
int32_t YUB_MSABI interfaceWithoutText(ScriptVariable* a, int32_t*, const char*) { return callWith(a, NO_TEXT); }

const RuntimeIntRow interfacePanelsIntRows[] = {
    {"int interface(int n,int value,int do,char * s)", interfaceWithText},
    {"int interface(int n,int value,int do)", interfaceWithoutText},
};

}  // namespace

int32_t interfaceCall(int32_t n, int32_t value, int32_t op, char* s, int32_t sCapacity) {
    // Counts calls and not draws, so the blink speed depends on how many calls a script makes
    // between two draws.
    interfaceBlinkCounter = (interfaceBlinkCounter + 1) % 10;
    int32_t result = -1;
    // Drawing ignores n. For the other codes an n outside the table gives -1 and touches no panel.
    if (op == 18) drawPanels();
    else if (n >= 0 && n < INTERFACE_PANELS) result = panelCall(interfacePanels[n], value, op, s, sCapacity);
    renderFlush(drawDevice());
    return result;
}

RuntimeRowList interfaceBuiltinRows() { return {interfacePanelsIntRows, int32_t(std::size(interfacePanelsIntRows)), nullptr, 0}; }
