/*
 * Keeps ordered pairs in fixed-capacity arrays, with one set of templates serving both item types.
 * Each list has a second array of the same capacity that records removed pairs. The public
 * functions at the end forward to the templates, and the destructor frees both arrays.
 */
#include "foundation/lists/pair_list.h"

#include <cstring>

namespace {

// Only resets the fields; arrays still held would leak, which is why listFree deletes them first.
template <class Item>
void listInit(PairListOf<Item>& list)
{
    list.items = nullptr;
    list.removed = nullptr;
    list.count = 0;
    list.removedCount = 0;
    list.capacity = 0;
}

// Ends with null pointers, so freeing again, or the destructor running later, deletes nothing
// twice.
template <class Item>
void listFree(PairListOf<Item>& list)
{
    delete[] list.items;
    delete[] list.removed;
    listInit(list);
}

template <class Item>
void listAlloc(PairListOf<Item>& list, int32_t capacity)
{
    listFree(list);
    if (capacity < 0)
        capacity = 0;
    list.items = new Item[capacity]();
    list.removed = new Item[capacity]();
    list.capacity = capacity;
}

template <class Item>
void listAppend(PairListOf<Item>& list, int32_t a, int32_t b)
{
    // A full or unallocated list drops the pair, and the caller gets no sign of it.
    if (list.items == nullptr || list.count >= list.capacity)
        return;
    Item& item = list.items[list.count++];
    item.a = a;
    item.b = b;
    item.flag = 0;
}

template <class Item>
void listRemoveAt(PairListOf<Item>& list, int32_t i)
{
    if (i < 0 || i >= list.count)
        return;
    // Once removed is full, further removals still take effect but are no longer recorded.
    if (list.removedCount < list.capacity)
        list.removed[list.removedCount++] = list.items[i];
    // Closes the gap and keeps the order: with count 5 and i = 1, three items move down. The
    // ranges overlap, so memcpy would not do.
    std::memmove(list.items + i, list.items + i + 1, sizeof(Item) * (list.count - i - 1));
    --list.count;
}

// Cancels a pair against its reverse: (1, 2) followed by (2, 1) leaves neither. The same direction
// twice does not cancel, so (1, 2) followed by (1, 2) is stored twice.
template <class Item>
void listToggle(PairListOf<Item>& list, int32_t a, int32_t b)
{
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.items[i].a == b && list.items[i].b == a) {
            listRemoveAt(list, i);
            // The removal has shifted the items, and just one match is to be cancelled, so the
            // scan stops.
            return;
        }
    }
    listAppend(list, a, b);
}

template <class Item>
int32_t listFindFirst(const PairListOf<Item>& list, int32_t v)
{
    for (int32_t i = 0; i < list.count; ++i) {
        // Items with a nonzero flag are passed over, so a caller can set flag to hide a pair from
        // later searches.
        if (list.items[i].flag == 0 && list.items[i].a == v)
            return i;
    }
    return -1;
}

} // namespace

template <class Item>
PairListOf<Item>::~PairListOf()
{
    listFree(*this);
}

// The destructor body is visible only in this source file, so both item types are instantiated
// here for other files to link against.
template struct PairListOf<PairItem>;
template struct PairListOf<PairItem12>;

void pairListInit(PairList& list) { listInit(list); }
void pairListInit(PairList12& list) { listInit(list); }
void pairListAlloc(PairList& list, int32_t capacity) { listAlloc(list, capacity); }
void pairList12Alloc(PairList12& list, int32_t capacity) { listAlloc(list, capacity); }
void pairListFree(PairList& list) { listFree(list); }
void pairListFree(PairList12& list) { listFree(list); }

// Unlike the toggle, a match in either direction leaves the list unchanged: after (1, 2), adding
// (2, 1) does nothing.
void pairListAddUnique(PairList& list, int32_t a, int32_t b)
{
    for (int32_t i = 0; i < list.count; ++i) {
        const PairItem& item = list.items[i];
        if ((item.a == a && item.b == b) || (item.a == b && item.b == a))
            return;
    }
    listAppend(list, a, b);
}

void pairListToggle(PairList& list, int32_t a, int32_t b) { listToggle(list, a, b); }
void pairList12Toggle(PairList12& list, int32_t a, int32_t b) { listToggle(list, a, b); }
void pairListRemoveAt(PairList& list, int32_t i) { listRemoveAt(list, i); }
void pairListRemoveAt(PairList12& list, int32_t i) { listRemoveAt(list, i); }
int32_t pairListFindFirst(const PairList& list, int32_t v) { return listFindFirst(list, v); }
int32_t pairList12FindFirst(const PairList12& list, int32_t v) { return listFindFirst(list, v); }
