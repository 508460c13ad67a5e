#pragma once

#include "foundation/lists/linked_list.h"

#include <cstdint>

// An array of int lists, as the script's list-array built-ins keep them.
struct ListArray {
    int32_t count = 0;
    IntList* lists = nullptr; // count list headers, or null

    ListArray() = default;
    ListArray(const ListArray&) = delete;
    ListArray& operator=(const ListArray&) = delete;
    ~ListArray();
};

void listArrayInit(ListArray& array);
// count new empty lists (a negative count is 0). Lists held before are released first, so that
// allocating again never strands their nodes.
void listArrayAlloc(ListArray& array, int32_t count);
// Deletes every node of every list and the lists; count 0 in all cases.
void listArrayRelease(ListArray& array);
// List index of the array, or null when index is outside it.
IntList* listArrayList(ListArray& array, int32_t index);
