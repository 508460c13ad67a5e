/*
 * Checks a doubly linked list that remembers the last node looked up, an array of such lists, and
 * a bounded list of distinct pointers. The tests look at the links, the count and the remembered
 * cursor directly, because a stale cursor would make a later lookup start from the wrong place.
 * Lists filled here are freed by the tests themselves, either one by one or through their array.
 */
#include "foundation/lists/linked_list.h"
#include "foundation/lists/list_array.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Follows the next links from the first node instead of looking up by index, so reading the values
// does not move the cursor under test.
std::vector<int32_t> valuesOf(const IntList& list)
{
    std::vector<int32_t> values;
    for (const IntListNode* node = list.first; node != nullptr; node = node->next)
        values.push_back(node->value);
    return values;
}

TEST(LinkedList, AppendLinksBothWaysAndDropsTheCursor)
{
    IntList list;
    IntListNode* a = intListAppend(list, 7);
    EXPECT_EQ(list.first, a);
    EXPECT_EQ(a->prev, nullptr);
    // Sets the cursor, so that the append below has one to drop.
    listNodeAt(list, 0);
    EXPECT_EQ(list.cursorIndex, 0);
    IntListNode* b = intListAppend(list, 9);
    EXPECT_EQ(list.cursorIndex, -1);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(list.last, b);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(valuesOf(list), (std::vector<int32_t>{7, 9}));
    listFreeAllNodes(list);
}

TEST(LinkedList, PrependLinksBeforeTheFirstAndDropsTheCursor)
{
    IntList list;
    IntListNode* b = listPrepend(list, 9);
    // In an empty list the first prepended node must become the last one too, or the later append
    // would have nothing to link to.
    EXPECT_EQ(list.last, b);
    listNodeAt(list, 0);
    IntListNode* a = listPrepend(list, 7);
    EXPECT_EQ(list.cursorIndex, -1);
    EXPECT_EQ(list.first, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    intListAppend(list, 11);
    EXPECT_EQ(valuesOf(list), (std::vector<int32_t>{7, 9, 11}));
    EXPECT_EQ(list.count, 3);
    listFreeAllNodes(list);
}

TEST(LinkedList, CursorWalks)
{
    IntList list;
    for (int32_t v : {10, 11, 12})
        intListAppend(list, v);

    // Each step: requested index, expected value, expected cursor index afterwards.
    struct Step {
        int32_t index, value, cursor;
    };
    // The order matters: each step starts from the cursor that the step before it left behind.
    // Index 10 is cached as 2, the real index of the node returned, so the next request for 2
    // finds it directly.
    const Step steps[] = {
        {10, 12, 2}, // past the end: the last node, cached with its own index
        {2, 12, 2},  // from the cursor, no walk
        {0, 10, 0},  // two steps back
        {1, 11, 1},
        {2, 12, 2},
        {-5, 10, 0}, // before the start: the first node
    };
    for (const Step& step : steps) {
        IntListNode* node = listNodeAt(list, step.index);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->value, step.value) << "index " << step.index;
        EXPECT_EQ(list.cursorIndex, step.cursor) << "index " << step.index;
        EXPECT_EQ(list.cursorNode, node);
    }
    listFreeAllNodes(list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.cursorIndex, -1);
}

TEST(LinkedList, GetOnAnEmptyListIsNull)
{
    IntList list;
    list.cursorIndex = 3; // stale
    EXPECT_EQ(listNodeAt(list, 0), nullptr);
    EXPECT_EQ(list.cursorIndex, -1);
}

TEST(LinkedList, RecordListCopiesTheRecord)
{
    LinkedList<ListRecord48> list;
    unsigned char record[48];
    // The largest value is 47 * 3 = 141, which fits a byte, so every byte of the record is
    // distinct.
    for (int i = 0; i < 48; ++i)
        record[i] = static_cast<unsigned char>(i * 3);
    ListNode<ListRecord48>* node = recordListAppend48(list, record);
    // Changed after the append: the node must still hold the old 0.
    record[0] = 99;
    EXPECT_EQ(node->value.bytes[0], 0);
    EXPECT_EQ(node->value.bytes[47], 141);
    EXPECT_EQ(list.count, 1);
    listFreeAllNodes(list);
}

TEST(ListArray, AllocGivesEmptyListsAndReleaseFreesEverything)
{
    ListArray array;
    listArrayRelease(array); // never allocated
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.lists, nullptr);

    listArrayAlloc(array, 2);
    ASSERT_EQ(array.count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(array.lists[i].first, nullptr);
        EXPECT_EQ(array.lists[i].count, 0);
        EXPECT_EQ(array.lists[i].cursorIndex, -1);
    }
    // With two lists, only indices 0 and 1 are valid. The array answers null outside them, whereas
    // a node lookup in a filled list is clamped to its nearest end.
    EXPECT_EQ(listArrayList(array, 2), nullptr);
    EXPECT_EQ(listArrayList(array, -1), nullptr);

    IntList* list = listArrayList(array, 1);
    intListAppend(*list, 7);
    intListAppend(*list, 9);
    EXPECT_EQ(list->count, 2);
    EXPECT_EQ(listNodeAt(*list, 1)->value, 9);
    EXPECT_EQ(listNodeAt(*list, 5)->value, 9);
    EXPECT_EQ(listNodeAt(*list, 0)->value, 7);
    // Appending to list 1 must leave its neighbour empty.
    EXPECT_EQ(listNodeAt(array.lists[0], 0), nullptr);

    // Allocating again releases the nodes held before (the sanitizer build checks for leaks).
    listArrayAlloc(array, 3);
    EXPECT_EQ(array.count, 3);
    EXPECT_EQ(array.lists[1].count, 0);
    intListAppend(array.lists[2], 1);

    listArrayRelease(array);
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.lists, nullptr);

    // A negative count leaves an empty array, so even index 0 has no list.
    listArrayAlloc(array, -4);
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(listArrayList(array, 0), nullptr);
}

} // namespace

TEST(PtrListAddUnique, KeepsDistinctLinksUpTo128)
{
    // Only the addresses are used, so the values can stay unset.
    int nodes[130];
    int* links[PTR_LIST_LIMIT] = {};
    int32_t count = 0;
    EXPECT_TRUE(ptrListAddUnique(links, count, &nodes[0]));
    EXPECT_FALSE(ptrListAddUnique(links, count, &nodes[0]));
    EXPECT_EQ(count, 1);
    for (int i = 1; i < 128; ++i)
        ASSERT_TRUE(ptrListAddUnique(links, count, &nodes[i])) << i;
    EXPECT_FALSE(ptrListAddUnique(links, count, &nodes[128]));  // the 129th
    // This link is already held and the list is full, so it is refused and the count stays at 128.
    EXPECT_FALSE(ptrListAddUnique(links, count, &nodes[5]));
    EXPECT_EQ(count, 128);
    EXPECT_EQ(links[127], &nodes[127]);
}
