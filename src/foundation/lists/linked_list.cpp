/*
 * Wraps the listAppend template in ordinary functions for two value types.
 */
#include "foundation/lists/linked_list.h"

#include <cstring>

ListNode<int32_t>* intListAppend(IntList& list, int32_t value)
{
    return listAppend(list, value);
}

ListNode<ListRecord48>* recordListAppend48(LinkedList<ListRecord48>& list, const void* record)
{
    ListRecord48 copy;
    // record must supply 48 readable bytes, at any alignment.
    std::memcpy(copy.bytes, record, sizeof(copy.bytes));
    return listAppend(list, copy);
}
