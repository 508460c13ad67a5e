// The script's 128 list arrays to and from an open script file, all int32: the array count, then
// per array its lists and per list its values. A list file is outside input: it is staged whole,
// every count checked against the bytes the slot still holds, before any array is released, so a
// damaged file changes nothing and answers -1.

#include "builtins/runtime/files/file_slots.h"
#include "builtins/runtime/memory/list_array_builtins.h"
#include "builtins/runtime/runtime_handlers.h"

#include "foundation/lists/linked_list.h"
#include "foundation/lists/list_array.h"
#include "script/script_records.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

using Args = ScriptVariable*;

using StagedArray = std::vector<std::vector<int32_t>>;

// A count from the file: 0 or more, with at least `each` bytes per unit still in the slot.
bool takeCount(ScriptFileSlot* slot, int64_t each, int32_t* n) {
    return fileSlotTake(slot, n, 4) && *n >= 0 && int64_t(*n) * each <= fileSlotRemaining(slot);
}

bool stageListFile(ScriptFileSlot* slot, std::vector<StagedArray>* staged) {
    int32_t arrays = 0;
    if (!fileSlotTake(slot, &arrays, 4) || arrays < 0 || arrays > SCRIPT_LIST_ARRAY_COUNT) return false;
    staged->resize(size_t(arrays));
    for (StagedArray& array : *staged) {
        int32_t lists = 0;
        if (!takeCount(slot, 4, &lists)) return false;
        array.resize(size_t(lists));
        for (std::vector<int32_t>& list : array) {
            int32_t values = 0;
            if (!takeCount(slot, 4, &values)) return false;
            list.resize(size_t(values));
            if (!fileSlotTake(slot, list.data(), int64_t(values) * 4)) return false;
        }
    }
    return true;
}

int32_t YUB_MSABI fileWriteLinkedLists(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    if (!slot) return -1;
    std::vector<int32_t> words{SCRIPT_LIST_ARRAY_COUNT};
    for (int32_t k = 0; k < SCRIPT_LIST_ARRAY_COUNT; ++k) {
        ListArray& array = scriptListArray(k);
        words.push_back(array.count);
        for (int32_t j = 0; j < array.count; ++j) {
            const IntList& list = array.lists[j];
            words.push_back(list.count);
            for (const IntListNode* n = list.first; n; n = n->next) words.push_back(n->value);
        }
    }
    fileSlotWrite(slot, words.data(), int64_t(words.size()) * 4);
    return int32_t(words.size() * 4);
}

int32_t YUB_MSABI fileReadLinkedLists(Args a, int32_t*, const char*) {
    ScriptFileSlot* slot = fileSlotAt(a[0].intValue);
    std::vector<StagedArray> staged;
    if (!slot || !stageListFile(slot, &staged)) return -1;
    for (size_t k = 0; k < staged.size(); ++k) {
        ListArray& array = scriptListArray(int32_t(k));
        listArrayRelease(array);
        if (staged[k].empty()) continue;
        listArrayAlloc(array, int32_t(staged[k].size()));
        for (size_t j = 0; j < staged[k].size(); ++j)
            for (int32_t v : staged[k][j]) intListAppend(array.lists[j], v);
    }
    return 0;
}

const RuntimeIntRow listFileIntRows[] = {
    {"int fileWriteLinkedLists(int file)", fileWriteLinkedLists},
    {"int fileReadLinkedLists(int file)", fileReadLinkedLists},
};

}  // namespace

RuntimeRowList listFileBuiltinRows() { return {listFileIntRows, int32_t(std::size(listFileIntRows)), nullptr, 0}; }
