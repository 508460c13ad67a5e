#pragma once

// The file control: its wildcard text, the listing of one directory (never changing the process's
// working directory), the icons by extension, the marked-file copy and the column geometry.

#include <cstdint>

struct FileCtrlItem;
struct WindowManager;

inline constexpr int32_t FILE_FOLDER_ICON = 969;
inline constexpr int32_t FILE_OPTION_FOLDER = 111;  // the event option after a change of directory
inline constexpr int32_t FILE_OPTION_FILE = 222;    // after a file was chosen

// "description|pattern;pattern...": the description into the item text, up to 64 patterns of at
// most 7 characters each (the text is kept whole in wildcardText).
void bwFileCtrlSetWildcard(FileCtrlItem* item, const char* text);
// Points the control at a directory (backslashes turned into "/") and lists it: ".." first when the
// directory has a parent, the sub-directories in the platform's order, then per pattern the matching
// files. A directory that cannot be read leaves the lists empty.
void bwFileSelectorScan(FileCtrlItem* item, const char* path);
// Pattern matching with '*' and '?', case-insensitive; "*.*" matches every name.
bool bwWildcardMatch(const char* pattern, const char* name);
int32_t bwFileIconForExtension(const WindowManager& manager, const char* name);
// Frees the texts of list (16384 entries, null when empty) and fills it with copies of the marked
// files' names in file order; answers their count.
int32_t bwFileCtrlCopySelection(const FileCtrlItem* item, char** list);
// The characters the path field takes.
bool bwFileNameAccepts(int32_t ch);

struct FileCtrlGeometry {
    float rh;        // row height
    float listHeight;  // N
    int32_t rowsPerColumn;
    int32_t columnWidth;
    int32_t visibleColumns;
    int32_t columnCount;
};
FileCtrlGeometry bwFileCtrlGeometry(const FileCtrlItem* item, float rh);
