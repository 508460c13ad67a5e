/*
 * Owns an array of int lists and ties the release of their nodes to that of the array.
 */
#include "foundation/lists/list_array.h"

ListArray::~ListArray()
{
    listArrayRelease(*this);
}

void listArrayInit(ListArray& array)
{
    // Drops the pointer without releasing anything, so use it only on an array that holds no
    // lists.
    array.count = 0;
    array.lists = nullptr;
}

void listArrayAlloc(ListArray& array, int32_t count)
{
    listArrayRelease(array);
    if (count < 0)
        count = 0;
    array.lists = new IntList[count];
    array.count = count;
}

void listArrayRelease(ListArray& array)
{
    if (array.lists != nullptr) {
        // IntList has no destructor that frees nodes, so they must go before delete[] removes the
        // headers.
        for (int32_t i = 0; i < array.count; ++i)
            listFreeAllNodes(array.lists[i]);
        delete[] array.lists;
        array.lists = nullptr;
    }
    array.count = 0;
}

IntList* listArrayList(ListArray& array, int32_t index)
{
    if (array.lists == nullptr || index < 0 || index >= array.count)
        return nullptr;
    return &array.lists[index];
}
