#pragma once

#include <cstdint>

// Fixed-capacity lists of integer pairs for mesh building. Toggling every directed edge of a face
// set cancels each edge met in both directions (the second insertion moves the first to the
// removed list), so what stays is the outline of the set.

struct PairItem {
    int32_t a;
    int32_t b;
    int32_t flag;      // 0 = free; callers set it to mark an item as used by a walk
    int32_t extra[4];  // copied with the item, never read by the list
}; // 28 bytes
static_assert(sizeof(PairItem) == 28);

struct PairItem12 {
    int32_t a;
    int32_t b;
    int32_t flag;
}; // 12 bytes
static_assert(sizeof(PairItem12) == 12);

template <class Item>
struct PairListOf {
    Item* items = nullptr;   // capacity items, null until allocated
    int32_t count = 0;
    Item* removed = nullptr; // items taken out by pairListRemoveAt, same capacity
    int32_t removedCount = 0;
    int32_t capacity = 0;

    PairListOf() = default;
    PairListOf(const PairListOf&) = delete;
    PairListOf& operator=(const PairListOf&) = delete;
    ~PairListOf();
};

using PairList = PairListOf<PairItem>;
using PairList12 = PairListOf<PairItem12>;

void pairListInit(PairList& list);
void pairListInit(PairList12& list);
// Both arrays of capacity items, counts 0 (any earlier arrays are released).
void pairListAlloc(PairList& list, int32_t capacity);
void pairList12Alloc(PairList12& list, int32_t capacity);
void pairListFree(PairList& list);
void pairListFree(PairList12& list);

// Appends (a, b) unless the pair is present in either order. Nothing is written when full.
void pairListAddUnique(PairList& list, int32_t a, int32_t b);
// Moves the first item (b, a) to the removed list, or else appends (a, b) (nothing when full).
void pairListToggle(PairList& list, int32_t a, int32_t b);
void pairList12Toggle(PairList12& list, int32_t a, int32_t b);
// Moves item i to the end of the removed list and closes the gap, keeping the order. Nothing for an
// index outside the items. When the removed list is full the item still leaves, uncopied.
void pairListRemoveAt(PairList& list, int32_t i);
void pairListRemoveAt(PairList12& list, int32_t i);
// Index of the first item with flag 0 and a = v; -1 when none.
int32_t pairListFindFirst(const PairList& list, int32_t v);
int32_t pairList12FindFirst(const PairList12& list, int32_t v);
