#pragma once

#include <cstdint>

// A fixed-capacity list of vertex-index edges, searched by the stored key a + b first so that
// long scans over the device layer's edge buffers stay cheap.

struct EdgeItem {
    int32_t a;
    int32_t b;
    int32_t flag;
    int32_t user0; // caller's own data; the list never reads or writes it
    int32_t user1; // caller's own data; the list never reads or writes it
    int32_t key;   // a + b (wrapping)
}; // 24 bytes
static_assert(sizeof(EdgeItem) == 24);

struct EdgeList {
    EdgeItem* items = nullptr; // capacity items, null until edgeListAlloc
    int32_t count = 0;
    int32_t capacity = 0;

    EdgeList() = default;
    EdgeList(const EdgeList&) = delete;
    EdgeList& operator=(const EdgeList&) = delete;
    ~EdgeList();
};

void edgeListInit(EdgeList& list);
// A new empty array of capacity items (any earlier array is released; a negative capacity is 0).
void edgeListAlloc(EdgeList& list, int32_t capacity);
// Appends (a, b, flag 0, key a + b) and returns its index; -1 and nothing written when full.
int32_t edgeListPush(EdgeList& list, int32_t a, int32_t b);
// Index of the first item holding the pair in either order; -1 when none.
int32_t edgeListFind(const EdgeList& list, int32_t a, int32_t b);
void edgeListFree(EdgeList& list);
void edgeListDestroy(EdgeList& list);
