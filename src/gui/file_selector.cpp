/*
 * Lists one directory into folder and file arrays, draws them as columns of rows above an editable
 * path field, and turns clicks and keys into a choice. A clicked folder, a typed path that is no
 * readable file and bwFileSelectorScan all end in scanDirectory, which rebuilds the lists and
 * resets marks, scroll column, chosen path and field together. Drawing and input share one walk
 * per frame, and a click that has an effect is consumed so that later widgets do not act on it
 * too. Results leave through the manager's option value and the returned flag. New patterns filter
 * files only from the next scan on.
 */
#include "gui/file_selector.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "device/draw/quad_batches.h"
#include "device/textures/texture_slots.h"
#include "foundation/streams/file_path.h"
#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/dialog_pass.h"
#include "player/window/input_state.h"

namespace {

constexpr int32_t FILE_SELECTOR_KEY_BACKSPACE = 8;
constexpr int32_t FILE_SELECTOR_KEY_ENTER = 13;
constexpr int32_t FILE_SELECTOR_KEY_END = 35;
constexpr int32_t FILE_SELECTOR_KEY_HOME = 36;
constexpr int32_t FILE_SELECTOR_KEY_LEFT = 37;
constexpr int32_t FILE_SELECTOR_KEY_RIGHT = 39;
constexpr int32_t FILE_SELECTOR_KEY_DELETE = 46;
// Longest text in a path buffer; the remaining byte holds the terminating zero.
constexpr int32_t PATH_MAX_CHARS = FILE_CTRL_PATH_SIZE - 1;

// Cuts silently to capacity - 1 bytes and always terminates: with capacity 8, "*.texture" becomes
// "*.textu". The capacity must be at least 1, since 0 - 1 would wrap to a huge size.
void copyCut(char* out, size_t capacity, const std::string& text) {
    const size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// The copy comes from malloc, so whoever holds the list releases it with free. Null when the
// allocation fails.
char* ownedName(const char* name) {
    const size_t n = std::min(std::strlen(name), size_t(PATH_MAX_CHARS));
    auto* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, name, n);
    copy[n] = 0;
    return copy;
}

// The count grows only when a copy was stored, so no entry below it is null. Names past the limit
// are dropped without notice.
void appendName(char** list, int32_t& count, const char* name) {
    if (count >= FILE_CTRL_MAX_NAMES) return;
    if (char* copy = ownedName(name)) list[count++] = copy;
}

struct Entry {
    std::string name;
    bool folder;
};

// Lists directory (already in its final form) into the control, through the directory's own handle
// so that the process's working directory is never involved.
void scanDirectory(FileCtrlItem* f, const std::string& directory) {
    // The directory is stored before it is opened, so the control points at it even when opendir
    // fails. Later steps read it back from the control, so a path that was cut to fit is shown and
    // listed in the same form.
    copyCut(f->directory, sizeof f->directory, directory);
    bwFileCtrlClearLists(f);
    // Marks are kept by file index; left in place they would pass to whatever files take those
    // positions.
    std::memset(f->marked, 0, sizeof f->marked);
    f->firstColumn = 0;
    copyCut(f->chosenPath, sizeof f->chosenPath, f->directory);
    copyCut(f->nameField, sizeof f->nameField, f->directory);
    f->caret = int32_t(std::strlen(f->nameField));
    f->fieldOffset = 0.0f;
    f->dirty = 1;

    // An empty directory gains a slash here and so lists the root.
    std::string listed = f->directory;
    if (listed.empty() || listed.back() != '/') listed += '/';
    DIR* dir = opendir(listed.c_str());
    if (dir == nullptr) return;
    // The descriptor belongs to dir: closedir releases it, so it must not be closed separately and
    // is valid only until then.
    const int fd = dirfd(dir);
    struct stat self {}, parent {};
    // The root's ".." is the root itself, with the same device and inode, so it gets no parent
    // entry.
    if (fstat(fd, &self) == 0 && fstatat(fd, "..", &parent, 0) == 0 &&
        (self.st_dev != parent.st_dev || self.st_ino != parent.st_ino))
        appendName(f->folders, f->folderCount, "..");
    // Folders and files arrive mixed, and a dirent may be overwritten by the next readdir, so
    // names are copied first and sorted into the two lists afterwards.
    std::vector<Entry> entries;
    while (const dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        bool folder = e->d_type == DT_DIR;
        // Some file systems give no type, and a link says nothing of its target. fstatat with flag
        // 0 follows the link, so a link to a folder counts as a folder; a dangling one fails and
        // counts as a file.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            folder = fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({e->d_name, folder});
    }
    closedir(dir);
    for (const Entry& e : entries)
        if (e.folder) appendName(f->folders, f->folderCount, e.name.c_str());
    // Patterns form the outer loop, so files are grouped by pattern and one that matches two
    // patterns is listed twice: "*.png;*.*" gives a.png in both groups. With no patterns, folders
    // alone are listed.
    for (int32_t p = 0; p < f->patternCount && p < FILE_CTRL_PATTERNS; ++p)
        for (const Entry& e : entries)
            if (!e.folder && bwWildcardMatch(f->patterns[p], e.name.c_str()))
                appendName(f->files, f->fileCount, e.name.c_str());
}

// The parent of a directory: cut at its last separator (one at index 0 leaves the root "/"). After a
// scan every separator is "/": a backslash can only be part of a listed folder's name.
std::string parentOf(const std::string& directory) {
    // "/a/b" gives "/a", "/a" gives "/", and both "/" and a name without a separator come back
    // unchanged.
    const size_t cut = directory.rfind('/');
    if (cut == std::string::npos) return directory;
    if (cut == 0) return directory.size() > 1 ? std::string("/") : directory;
    return directory.substr(0, cut);
}

// A listed name joined to the directory; the name comes from the listing and holds no separator.
std::string joined(const char* directory, const char* name) {
    std::string path = directory;
    // The test keeps the root from doubling its slash: "/" and "a" give "/a".
    if (path.empty() || path.back() != '/') path += '/';
    return path + name;
}

// Needs a buffer of PATH_MAX_CHARS + 1 bytes. A full text is left as it is and answers false;
// otherwise the caret ends up behind the new character.
bool insertChar(char* text, int32_t& caret, char c) {
    const int32_t n = int32_t(strnlen(text, PATH_MAX_CHARS));
    if (n >= PATH_MAX_CHARS) return false;
    caret = std::clamp(caret, 0, n);
    // The extra byte carries the terminating zero along: at caret 1 in "abc", the three bytes "bc"
    // and zero move right.
    std::memmove(text + caret + 1, text + caret, size_t(n - caret) + 1);
    text[caret++] = c;
    return true;
}

// Each key is taken before the caret is tested, so Backspace at the start or Delete at the end is
// used up without effect.
void fieldKeys(FileCtrlItem* f) {
    char* text = f->nameField;
    const int32_t n = int32_t(strnlen(text, PATH_MAX_CHARS));
    f->caret = std::clamp(f->caret, 0, n);
    if (passTakeKey(FILE_SELECTOR_KEY_LEFT)) f->caret = std::max(0, f->caret - 1);
    if (passTakeKey(FILE_SELECTOR_KEY_RIGHT)) f->caret = std::min(n, f->caret + 1);
    if (passTakeKey(FILE_SELECTOR_KEY_BACKSPACE) && f->caret > 0) {
        // At caret 2 in "abc", "c" and the zero move over "b", leaving "ac" with the caret at 1.
        std::memmove(text + f->caret - 1, text + f->caret, size_t(n - f->caret) + 1);
        --f->caret;
    }
    // Measured again because Backspace may have shortened the text in this same frame.
    const int32_t now = int32_t(strnlen(text, PATH_MAX_CHARS));
    if (passTakeKey(FILE_SELECTOR_KEY_DELETE) && f->caret < now) std::memmove(text + f->caret, text + f->caret + 1, size_t(now - f->caret));
    if (passTakeKey(FILE_SELECTOR_KEY_HOME)) f->caret = 0;
    if (passTakeKey(FILE_SELECTOR_KEY_END)) f->caret = int32_t(strnlen(text, PATH_MAX_CHARS));
}

// Enter in the path field: a readable file is chosen, anything else is opened as a directory.
void endFieldEdit(WindowManager& m, FileCtrlItem* f) {
    // Copied first, because a scan rewrites nameField.
    const std::string typed = f->nameField;
    if (fileCanOpen(typed.c_str())) {
        const size_t cut = typed.find_last_of("/\\");
        copyCut(f->directory, sizeof f->directory, cut == std::string::npos ? std::string() : typed.substr(0, cut));
        copyCut(f->chosenPath, sizeof f->chosenPath, typed);
        m.option = FILE_OPTION_FILE;
    } else {
        bwFileSelectorScan(f, typed.c_str());
        m.option = FILE_OPTION_FOLDER;
    }
}

void drawField(DialogPass& p, FileCtrlItem* f, float x, float y, float w, float rh, bool edited) {
    WindowManager& m = p.manager;
    // Text scale that makes the font's height fill the row; the lower bound of 1 avoids dividing
    // by zero.
    const float sz = rh / std::max(1.0f, p.fh);
    const char* text = !edited && f->multi != 0 ? f->chosenPath : f->nameField;
    float width = 0, caretX = 0;
    for (int32_t i = 0; text[i] != 0; ++i) {
        if (i == f->caret) caretX = width;
        width += passAdvance(m, uint8_t(text[i]), sz);
    }
    // The loop stops before the terminating zero, so a caret at the end, or beyond the end of a
    // shorter chosenPath, gets the full width here.
    if (f->caret >= int32_t(std::strlen(text))) caretX = width;
    // Scrolls just far enough to keep the caret in view while editing, and otherwise the end of
    // the path: a text 500 wide in a field of 300 shifts by 500 - 268 = 232. Text that fits is not
    // shifted.
    f->fieldOffset = std::max(0.0f, (edited ? caretX : width) - (w - 32));
    passClip(p, x, y, w, rh);
    passText(p, x + 4 - f->fieldOffset, y, text, sz, 1, 1, 1);
    // The caret bar shows while the sine is positive, which is half of each cycle of about 6.67
    // clock units.
    if (edited && 0.4f + 0.1f * std::sin(m.caretClock * 0.94247705f) > 0.4f)
        passWhiteQuad(p, x + 4 - f->fieldOffset + caretX, y + 0.2f * rh, 1, 0.7f * rh, 1, 1, 1, 1);
    passUnclip(p);
}

}  // namespace

// "Images|*.png;*.jpg" gives the item text "Images" and two patterns. Without a bar the whole text
// is the description and no pattern remains, so the next scan lists no files. A null text acts as
// an empty one.
void bwFileCtrlSetWildcard(FileCtrlItem* f, const char* text) {
    if (f == nullptr) return;
    if (text == nullptr) text = "";
    copyCut(f->wildcardText, sizeof f->wildcardText, text);
    const std::string whole = f->wildcardText;
    const size_t bar = whole.find('|');
    bwSetItemText(f, whole.substr(0, bar).c_str());
    f->patternCount = 0;
    if (bar == std::string::npos) return;
    size_t at = bar + 1;
    while (at <= whole.size() && f->patternCount < FILE_CTRL_PATTERNS) {
        const size_t end = std::min(whole.find_first_of(";|", at), whole.size());
        // An empty piece, as between the semicolons of "*.a;;*.b", takes no pattern slot.
        if (end > at) copyCut(f->patterns[f->patternCount++], FILE_CTRL_PATTERN_SIZE, whole.substr(at, end - at));
        at = end + 1;
    }
}

// Compares byte by byte, so '?' stands for one byte, not for a whole multi-byte character.
bool bwWildcardMatch(const char* pattern, const char* name) {
    // Handled apart because the general matching would demand a dot and reject "Makefile".
    if (std::strcmp(pattern, "*.*") == 0) return true;
    // Greedy matching with one back-track point for the last '*'.
    const char *p = pattern, *n = name, *star = nullptr, *resume = nullptr;
    while (*n != 0) {
        if (*p == '*') {
            // The star first matches nothing; resume remembers where its share of the name may
            // grow.
            star = p++;
            resume = n;
        } else if (*p != 0 && (*p == '?' || std::tolower(uint8_t(*p)) == std::tolower(uint8_t(*n)))) {
            ++p;
            ++n;
        } else if (star != nullptr) {
            // On a mismatch the last star swallows one more byte and the rest is tried again. For
            // "*ab" and "aab", 'b' fails against the second 'a', the star takes the first 'a', and
            // "ab" then matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    // Whatever is left of the pattern after trailing stars had no name bytes to match.
    return *p == 0;
}

void bwFileSelectorScan(FileCtrlItem* f, const char* path) {
    if (f == nullptr) return;
    scanDirectory(f, pathSlashCopy(path));
}

int32_t bwFileIconForExtension(const WindowManager&, const char* name) {
    static const struct {
        int32_t icon;
        // Unused places in a row are null, hence the null test in the search.
        const char* extensions[12];
    } table[] = {
        {962, {"YUB"}},
        {963, {"BANK"}},
        {964, {"3D", "ZPH"}},
        {961, {"3DS", "OBJ", "X", "MESH", "FBX", "PCB", "ASC", "XML"}},
        {965, {"PNG", "JPG", "JP2", "J2K", "BMP", "DDS", "LBM", "PCX", "GIF", "TIFF", "TIF", "TGA"}},
        {966, {"SHD"}},
        {967, {"WAV", "OGG", "XM", "MOD", "ZIK"}},
    };
    const char* extension = fileExtensionUpper(name);
    for (const auto& row : table)
        for (const char* e : row.extensions)
            if (e != nullptr && std::strcmp(e, extension) == 0) return row.icon;
    return 968;
}

// The list must have FILE_CTRL_MAX_NAMES entries, each null or from malloc. It is emptied before f
// is tested, so a null control still leaves a cleared list.
int32_t bwFileCtrlCopySelection(const FileCtrlItem* f, char** list) {
    for (int32_t i = 0; i < FILE_CTRL_MAX_NAMES; ++i) {
        std::free(list[i]);
        list[i] = nullptr;
    }
    int32_t count = 0;
    if (f == nullptr) return 0;
    for (int32_t i = 0; i < f->fileCount && i < FILE_CTRL_MAX_NAMES; ++i)
        if (f->marked[i] != 0) appendName(list, count, f->files[i]);
    return count;
}

bool bwFileNameAccepts(int32_t ch) {
    static constexpr const char* ACCEPTED =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789. _+-/\\()!?";
    // strchr would find the terminating zero for 0, and it narrows its argument to a char, so 321
    // would pass as 'A'; the range test excludes both.
    return ch > 0 && ch < 128 && std::strchr(ACCEPTED, ch) != nullptr;
}

// With h = 300, w = 400, rh = 20 and 30 entries: listHeight is 300 - 40 - 24 - 13.3 = 222.7,
// giving 11 rows; columns are 176 wide, 2 are visible, and (30 + 10) / 11 makes 3. The lower
// bounds of 1 keep the divisions here and in the drawing code valid for tiny or empty controls.
FileCtrlGeometry bwFileCtrlGeometry(const FileCtrlItem* f, float rh) {
    FileCtrlGeometry g{};
    g.rh = std::max(1.0f, rh);
    g.listHeight = float(f->h) - 2 * g.rh - 24 - 2 * (g.rh / 3);
    g.rowsPerColumn = std::max(1, int32_t(g.listHeight / g.rh));
    g.columnWidth = std::max(1, f->w / 2 - 24);
    g.visibleColumns = std::max(1, f->w / g.columnWidth);
    const int32_t total = f->folderCount + f->fileCount;
    g.columnCount = std::max(1, (total + g.rowsPerColumn - 1) / g.rowsPerColumn);
    return g;
}

bool bwDrawFileCtrl(DialogPass& p, FileCtrlItem* f) {
    WindowManager& m = p.manager;
    const InputState& in = inputState;
    const float x = p.X + float(f->x), y = p.B + float(f->y), w = float(f->w);
    const FileCtrlGeometry g = bwFileCtrlGeometry(f, p.fh * p.dts * p.ts);
    const float rh = g.rh, N = g.listHeight, sz = rh / std::max(1.0f, p.fh);
    bool report = false;

    passPanelQuad(p, x, y, w, N + 24, passScaledU(p, w), passScaledV(p, N + 24), 0, 1, 1, 0.25f);
    bwDrawFrame(m, x, y, w, N + 24, 0.75f, 0.75f, 0.75f);

    // Cells, column-major, folders first.
    f->firstColumn = std::clamp(f->firstColumn, 0, g.columnCount - 1);
    const int32_t total = f->folderCount + f->fileCount;
    const int32_t first = f->firstColumn * g.rowsPerColumn;
    const int32_t last = std::min(total, (f->firstColumn + g.visibleColumns) * g.rowsPerColumn);
    const float cw = float(g.columnWidth);
    // Entry 13 with 11 rows per column stands in column 1, row 2.
    for (int32_t k = first; k < last; ++k) {
        const float cx = x + float(k / g.rowsPerColumn - f->firstColumn) * cw;
        const float cy = y + float(k % g.rowsPerColumn) * rh;
        const bool folder = k < f->folderCount;
        // Negative for folders, so it may index files and marked only after the folder test.
        const int32_t fileIndex = k - f->folderCount;
        const char* name = folder ? f->folders[k] : f->files[fileIndex];
        const bool hovered = passMouseIn(cx, cy, cw, rh);
        if (f->multi != 0 && !folder && f->marked[fileIndex] != 0) passWhiteQuad(p, cx, cy, cw, rh, 1, 0.1f, 0, 0.35f);
        if (p.device != nullptr) {
            devBindStage0(*p.device, folder ? FILE_FOLDER_ICON : bwFileIconForExtension(m, name));
            devQuad(*p.device, cx, cy, rh, rh, 0, 0, 1, 1, 1, hovered ? 0 : 1, hovered ? 0 : 1, 1);
        }
        passText(p, cx + rh, cy, bwFitTextLeft(m.textFont, name, sz, cw - rh).c_str(), sz, 1, 1, 1);
        if (!hovered || !passClick(p)) continue;
        // An armed click opens a folder or chooses a file, and clearing the flag lets it do so
        // once. An unarmed click toggles a file's mark in multi mode and is otherwise left
        // unconsumed.
        if (m.clickArmed != 0) {
            m.clickArmed = 0;
            passConsumeClick(p);
            if (folder) {
                // The lists are rebuilt: nothing more of this walk is drawn.
                const bool up = k == 0 && std::strcmp(name, "..") == 0;
                // The new path is built as a separate string before the call, because the scan
                // clears the list that name points into.
                scanDirectory(f, up ? parentOf(f->directory) : joined(f->directory, name));
                m.option = FILE_OPTION_FOLDER;
                return true;
            }
            const std::string chosen = joined(f->directory, name);
            copyCut(f->chosenPath, sizeof f->chosenPath, chosen);
            copyCut(f->nameField, sizeof f->nameField, chosen);
            f->caret = int32_t(std::strlen(f->nameField));
            m.option = FILE_OPTION_FILE;
            report = true;
        } else if (f->multi != 0 && !folder) {
            f->marked[fileIndex] ^= 1;
            passConsumeClick(p);
        }
    }

    // The column bar.
    const float barY = y + N + 8;
    const float per = float((f->w - 17) / g.columnCount);
    passWhiteQuad(p, x, barY, w - 17, 15, 0, 1, 1, 0.4f);
    passWhiteQuad(p, x + 1 + float(f->firstColumn) * per, barY, per, 15, 0, 0, 0, 0.6f);
    if (passClick(p) && passMouseIn(x, barY, w, 15)) {
        // At w = 400 with 3 columns a step is 133, so a click 150 from the left shows column 1.
        // The bound of 1 avoids a division by zero when columns outnumber pixels, and the clamp
        // catches the right edge, where 399 / 133 is already 3.
        const int32_t step = std::max(1, f->w / g.columnCount);
        f->firstColumn = std::clamp((in.mouseX - int32_t(x)) / step, 0, g.columnCount - 1);
        passConsumeClick(p);
    }

    // The path and description strips.
    const float pathY = y + N + rh / 3 + 24;
    // The description strip ends f->h below the control's top: these offsets add up to what the
    // geometry subtracted for the strips, gaps and bar.
    const float descY = y + N + 2 * (rh / 3) + rh + 24;
    passPanelQuad(p, x, pathY, w, rh, passScaledU(p, w), passScaledV(p, rh), 1, 1, 1, 0.25f);
    bwDrawFrame(m, x, pathY, w, rh, 0.75f, 0.75f, 0.75f);
    passPanelQuad(p, x, descY, w, rh, passScaledU(p, w), passScaledV(p, rh), 1, 1, 1, 0.25f);
    passText(p, x + 4, descY, f->text, sz, 1, 1, 1);

    bool edited = m.editedItem == f;
    const bool overField = passMouseIn(x, pathY, w, rh);
    if (!edited && passClick(p) && overField && m.clickConsumed == 0) {
        passConsumeClick(p);
        passOpenKeyboard(m, f);
        edited = true;
    } else if (edited && passClick(p) && !overField) {
        // Clicking elsewhere ends the edit without acting on the typed path; the text stays in
        // nameField.
        m.editedItem = nullptr;
        passCloseKeyboard(m);
        edited = false;
    }
    if (edited) {
        m.keyboardOffset = float(p.dialog->y) + 0.6f * float(p.dialog->h);
        if (p.pressOverControl) passCloseKeyboard(m);
        fieldKeys(f);
        // The key is taken first, so Enter is used up even when a press over another control keeps
        // it from ending the edit.
        if (passTakeKey(FILE_SELECTOR_KEY_ENTER) && !p.pressOverControl) {
            m.editedItem = nullptr;
            if (m.scriptOpened == 0) passCloseKeyboard(m);
            edited = false;
            endFieldEdit(m, f);
            report = true;
        }
        InputState& typed = inputState;
        if (typed.charPending != 0) {
            // The character is cleared whether or not it was accepted, or it would come up again
            // next frame. Outside an edit it is left pending.
            if (edited && bwFileNameAccepts(typed.charCode)) insertChar(f->nameField, f->caret, char(typed.charCode));
            typed.charPending = 0;
        }
    }
    // Drawn after the keys are handled, so the field shows this frame's text and caret.
    drawField(p, f, x, pathY, w, rh, edited);
    return report;
}
