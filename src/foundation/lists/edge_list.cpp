/*
 * Stores undirected edges in a fixed array and finds them by linear scan, comparing a stored sum
 * before the two ends. edgeListAlloc must run before edges can be pushed.
 */
#include "foundation/lists/edge_list.h"

namespace {

int32_t edgeKey(int32_t a, int32_t b)
{
    // Adding as unsigned makes overflow wrap, where a signed sum would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

EdgeList::~EdgeList()
{
    edgeListDestroy(*this);
}

void edgeListInit(EdgeList& list)
{
    // Forgets the array without deleting it, so the list must own nothing at this point.
    list.items = nullptr;
    list.count = 0;
    list.capacity = 0;
}

void edgeListAlloc(EdgeList& list, int32_t capacity)
{
    edgeListFree(list);
    if (capacity < 0)
        capacity = 0;
    list.items = new EdgeItem[capacity]();
    list.count = 0;
    list.capacity = capacity;
}

int32_t edgeListPush(EdgeList& list, int32_t a, int32_t b)
{
    if (list.items == nullptr || list.count >= list.capacity)
        return -1;
    EdgeItem& item = list.items[list.count];
    item.a = a;
    item.b = b;
    item.flag = 0;
    item.key = edgeKey(a, b);
    return list.count++;
}

int32_t edgeListFind(const EdgeList& list, int32_t a, int32_t b)
{
    const int32_t key = edgeKey(a, b);
    for (int32_t i = 0; i < list.count; ++i) {
        const EdgeItem& item = list.items[i];
        if (item.key != key)
            continue;
        // Equal keys do not prove equal edges: (1, 4) and (2, 3) both have key 5.
        if ((item.a == a && item.b == b) || (item.a == b && item.b == a))
            return i;
    }
    return -1;
}

void edgeListFree(EdgeList& list)
{
    delete[] list.items;
    list.items = nullptr;
    list.count = 0;
    list.capacity = 0;
}

void edgeListDestroy(EdgeList& list)
{
    edgeListFree(list);
}
