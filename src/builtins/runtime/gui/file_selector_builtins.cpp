// The file control's directory and chosen path read back, and the control pointed at a directory:
// one the script names, the scripts' working folder, the project folder or the textures folder.

#include "builtins/runtime/gui/gui_row_lookups.h"
#include "builtins/runtime/runtime_handlers.h"

#include "gui/dialog_model.h"
#include "gui/file_selector.h"
#include "host/builtin_text.h"
#include "player/data_folders.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// Nothing fills the textures folder: scanning it lists nothing.
constexpr const char* TEXTURES_FOLDER = "";

FileCtrlItem* controlOf(Args a) { return guiRowItemOfKind<FileCtrlItem>(a[0].intValue, a[1].intValue, BW_TYPE_FILECTRL); }

int32_t YUB_MSABI getDirectory(Args a, int32_t*, const char*) {
    const FileCtrlItem* item = controlOf(a);
    if (item == nullptr) return -1;
    runtimeWriteText(&a[2], item->directory);
    return 0;
}

int32_t YUB_MSABI getFilename(Args a, int32_t*, const char*) {
    const FileCtrlItem* item = controlOf(a);
    if (item == nullptr) return -1;
    runtimeWriteText(&a[2], item->chosenPath);
    return 0;
}

int32_t scanInto(Args a, const char* folder) {
    FileCtrlItem* item = controlOf(a);
    if (item == nullptr) return -1;
    bwFileSelectorScan(item, folder);
    return 0;
}

int32_t YUB_MSABI setDirectory(Args a, int32_t*, const char*) { return scanInto(a, guiRowText(a[2])); }
int32_t YUB_MSABI setDirectoryModels(Args a, int32_t*, const char*) { return scanInto(a, dataFolders.currentFolder); }
// The folder of the pack loaded last (executeYUB moves it), not the configured project's.
int32_t YUB_MSABI setDirectoryYUB(Args a, int32_t*, const char*) {
    return scanInto(a, dataFolders.programFilesFolder);
}
int32_t YUB_MSABI setDirectoryTextures(Args a, int32_t*, const char*) { return scanInto(a, TEXTURES_FOLDER); }

const RuntimeIntRow fileSelectorIntRows[] = {
    {"int getDirectory(int dlg,int item,char * str)", getDirectory},
    {"int getFilename(int dlg,int item,char * str)", getFilename},
    {"int setDirectory(int dlg,int item,char * str)", setDirectory},
    {"int setDirectoryModels(int dlg,int item)", setDirectoryModels},
    {"int setDirectoryYUB(int dlg,int item)", setDirectoryYUB},
    {"int setDirectoryTextures(int dlg,int item)", setDirectoryTextures},
};

}  // namespace

RuntimeRowList fileSelectorBuiltinRows() { return {fileSelectorIntRows, int32_t(std::size(fileSelectorIntRows)), nullptr, 0}; }
