#pragma once

#include <cstdint>

// The doubly linked list most variable-length collections of the engine are built on. The header
// is plain data: zero-initialised with cursorIndex -1 it is a valid empty list. A cached cursor
// (index and node) makes sequential indexed reads cost one step each; any append or removal drops
// it.

template <class T>
struct ListNode {
    T value;
    ListNode* next;
    ListNode* prev;
};

template <class T>
struct LinkedList {
    ListNode<T>* first = nullptr;
    ListNode<T>* last = nullptr;
    ListNode<T>* walk = nullptr;       // scratch for freeing and copying walks
    int32_t count = 0;
    int32_t cursorIndex = -1;          // -1 when no cursor is cached
    ListNode<T>* cursorNode = nullptr; // node at cursorIndex when there is a cursor
};

using IntList = LinkedList<int32_t>;
using IntListNode = ListNode<int32_t>;

// A record of the per-light geometry lists; the list only copies its bytes.
struct ListRecord48 {
    alignas(8) unsigned char bytes[48];
};
static_assert(sizeof(ListRecord48) == 48);

// Appends a node holding value after the last one and returns it; drops the cursor.
template <class T>
ListNode<T>* listAppend(LinkedList<T>& list, const T& value)
{
    ListNode<T>* node = new ListNode<T>{value, nullptr, list.last};
    if (list.last != nullptr)
        list.last->next = node;
    else
        list.first = node;
    list.last = node;
    ++list.count;
    list.cursorIndex = -1;
    return node;
}

// Links a node holding value before the first one and returns it; drops the cursor.
template <class T>
ListNode<T>* listPrepend(LinkedList<T>& list, const T& value)
{
    ListNode<T>* node = new ListNode<T>{value, list.first, nullptr};
    if (list.first != nullptr)
        list.first->prev = node;
    else
        list.last = node;
    list.first = node;
    ++list.count;
    list.cursorIndex = -1;
    return node;
}

// Unlinks node (first, last or one between) and deletes it; drops the cursor. A walk pointer at the
// node moves on to the next one.
template <class T>
void listRemoveNode(LinkedList<T>& list, ListNode<T>* node)
{
    (node->prev != nullptr ? node->prev->next : list.first) = node->next;
    (node->next != nullptr ? node->next->prev : list.last) = node->prev;
    if (list.walk == node)
        list.walk = node->next;
    delete node;
    --list.count;
    list.cursorIndex = -1;
    list.cursorNode = nullptr;
}

// Deletes every node (what a payload points to is the caller's to release first) and empties the
// list.
template <class T>
void listFreeAllNodes(LinkedList<T>& list)
{
    list.walk = list.first;
    while (list.walk != nullptr) {
        ListNode<T>* next = list.walk->next;
        delete list.walk;
        list.walk = next;
    }
    list.first = nullptr;
    list.last = nullptr;
    list.count = 0;
    list.cursorIndex = -1;
    list.cursorNode = nullptr;
}

// The node at index, walking from the cursor when there is one (forwards or backwards) or else from
// the first node. A walk stops at either end, so an index past the end gives the last node and a
// negative one the first. The node reached and its own index become the cursor. Null for an empty
// list.
template <class T>
ListNode<T>* listNodeAt(LinkedList<T>& list, int32_t index)
{
    if (list.first == nullptr) {
        list.cursorIndex = -1;
        list.cursorNode = nullptr;
        return nullptr;
    }
    ListNode<T>* node = list.first;
    int32_t at = 0;
    if (list.cursorIndex >= 0 && list.cursorNode != nullptr) {
        node = list.cursorNode;
        at = list.cursorIndex;
    }
    while (at < index && node->next != nullptr) {
        node = node->next;
        ++at;
    }
    while (at > index && node->prev != nullptr) {
        node = node->prev;
        --at;
    }
    list.cursorIndex = at;
    list.cursorNode = node;
    return node;
}

// A node's set of distinct links (bone-node children): links holds count pointers with room for
// PTR_LIST_LIMIT. Appends ptr and answers true; false, storing nothing, when ptr is already there or
// the set is full.
inline constexpr int32_t PTR_LIST_LIMIT = 128;
template <class T>
bool ptrListAddUnique(T** links, int32_t& count, T* ptr)
{
    const int32_t n = count < 0 ? 0 : count;
    for (int32_t i = 0; i < n && i < PTR_LIST_LIMIT; ++i)
        if (links[i] == ptr)
            return false;
    if (n >= PTR_LIST_LIMIT)
        return false;
    links[n] = ptr;
    count = n + 1;
    return true;
}

ListNode<int32_t>* intListAppend(IntList& list, int32_t value);
ListNode<ListRecord48>* recordListAppend48(LinkedList<ListRecord48>& list, const void* record);
