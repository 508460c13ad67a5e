/*
 * Exercises two fixed-capacity pair containers, in which a directed pair cancels against its
 * reverse, and an edge list, whose lookup ignores direction. A test allocates a list with its
 * capacity, feeds it pairs, and compares the surviving pairs and their order through helpers that
 * flatten the arrays into vectors. Cancelled or removed pairs move to a second array with its own
 * count, so several tests check both. Lists that are full, freed or never allocated refuse new
 * items.
 */
#include "foundation/lists/edge_list.h"
#include "foundation/lists/pair_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A template, so that one helper serves both PairList and PairList12. It keeps the two ends alone,
// so flag and extra need checks of their own.
template <class List>
std::vector<std::pair<int, int>> itemsOf(const List& list)
{
    std::vector<std::pair<int, int>> pairs;
    for (int32_t i = 0; i < list.count; ++i)
        pairs.emplace_back(list.items[i].a, list.items[i].b);
    return pairs;
}

template <class List>
std::vector<std::pair<int, int>> removedOf(const List& list)
{
    std::vector<std::pair<int, int>> pairs;
    for (int32_t i = 0; i < list.removedCount; ++i)
        pairs.emplace_back(list.removed[i].a, list.removed[i].b);
    return pairs;
}

using Pairs = std::vector<std::pair<int, int>>;

TEST(PairList, ToggleLeavesTheOutlineOfTwoTriangles)
{
    // After three toggles the list holds the first triangle. (2,1) then meets (1,2) at index 0 and
    // moves it to removed instead of being stored, and (1,4) and (4,2) go on the end. The shared
    // edge is gone and the four outer edges keep their order.
    PairList list;
    pairListAlloc(list, 6);
    for (auto [a, b] : Pairs{{1, 2}, {2, 3}, {3, 1}, {2, 1}, {1, 4}, {4, 2}})
        pairListToggle(list, a, b);
    EXPECT_EQ(itemsOf(list), (Pairs{{2, 3}, {3, 1}, {1, 4}, {4, 2}}));
    EXPECT_EQ(removedOf(list), (Pairs{{1, 2}}));

    PairList12 list12;
    pairList12Alloc(list12, 6);
    for (auto [a, b] : Pairs{{1, 2}, {2, 3}, {3, 1}, {2, 1}, {1, 4}, {4, 2}})
        pairList12Toggle(list12, a, b);
    EXPECT_EQ(itemsOf(list12), (Pairs{{2, 3}, {3, 1}, {1, 4}, {4, 2}}));
    EXPECT_EQ(removedOf(list12), (Pairs{{1, 2}}));
}

TEST(PairList, OnlyTheReversedPairCancels)
{
    PairList list;
    pairListAlloc(list, 4);
    pairListToggle(list, 1, 2);
    // The same pair is stored a second time, because toggling cancels against (2,1) and not
    // against an equal (1,2).
    pairListToggle(list, 1, 2);
    EXPECT_EQ(itemsOf(list), (Pairs{{1, 2}, {1, 2}}));
    pairListToggle(list, 2, 1); // takes the first of the two
    EXPECT_EQ(itemsOf(list), (Pairs{{1, 2}}));
    EXPECT_EQ(list.removedCount, 1);
}

TEST(PairList, AddUniqueIgnoresEitherOrder)
{
    PairList list;
    pairListAlloc(list, 4);
    pairListAddUnique(list, 1, 2);
    pairListAddUnique(list, 2, 1);
    pairListAddUnique(list, 1, 2);
    pairListAddUnique(list, 2, 3);
    EXPECT_EQ(itemsOf(list), (Pairs{{1, 2}, {2, 3}}));
}

TEST(PairList, FindFirstSkipsFlaggedItems)
{
    PairList list;
    pairListAlloc(list, 4);
    pairListToggle(list, 5, 6);
    pairListToggle(list, 7, 8);
    pairListToggle(list, 5, 9);
    EXPECT_EQ(pairListFindFirst(list, 5), 0);
    // A set flag hides item 0, so the search goes on to the next pair that starts with 5, at index
    // 2.
    list.items[0].flag = 1;
    EXPECT_EQ(pairListFindFirst(list, 5), 2);
    list.items[2].flag = 1;
    EXPECT_EQ(pairListFindFirst(list, 5), -1);
    EXPECT_EQ(pairListFindFirst(list, 6), -1); // only the first end counts

    PairList12 list12;
    pairList12Alloc(list12, 2);
    pairList12Toggle(list12, 5, 6);
    EXPECT_EQ(pairList12FindFirst(list12, 5), 0);
    list12.items[0].flag = 1;
    EXPECT_EQ(pairList12FindFirst(list12, 5), -1);
}

TEST(PairList, RemoveAtKeepsOrderAndCopiesTheWholeItem)
{
    PairList list;
    pairListAlloc(list, 4);
    pairListRemoveAt(list, 0); // empty: nothing
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.removedCount, 0);

    pairListToggle(list, 1, 2);
    pairListToggle(list, 3, 4);
    pairListToggle(list, 5, 6);
    // This mark has to turn up in removed[0], which shows that the item is copied with its extra
    // data and not as two ends alone.
    list.items[1].extra[3] = 77;
    pairListRemoveAt(list, 1);
    EXPECT_EQ(itemsOf(list), (Pairs{{1, 2}, {5, 6}}));
    ASSERT_EQ(list.removedCount, 1);
    EXPECT_EQ(list.removed[0].extra[3], 77);

    pairListRemoveAt(list, 2);  // past the items
    pairListRemoveAt(list, -1); // before them
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.removedCount, 1);
}

TEST(PairList, FullListsWriteNothingPastTheirCapacity)
{
    PairList list;
    pairListAlloc(list, 2);
    pairListToggle(list, 1, 2);
    pairListToggle(list, 3, 4);
    pairListToggle(list, 5, 6); // full: refused
    pairListAddUnique(list, 7, 8);
    EXPECT_EQ(itemsOf(list), (Pairs{{1, 2}, {3, 4}}));

    // Cancelling more items than the removed list holds still takes them out of the outline.
    pairListToggle(list, 2, 1);
    pairListToggle(list, 4, 3);
    pairListToggle(list, 9, 10);
    // removed already holds its two entries here, so (9,10) leaves items without being recorded.
    pairListToggle(list, 10, 9);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.removedCount, 2);
    EXPECT_EQ(removedOf(list), (Pairs{{1, 2}, {3, 4}}));

    PairList never;
    pairListToggle(never, 1, 2); // never allocated
    EXPECT_EQ(never.count, 0);
}

TEST(PairList, FreeClearsBothArrays)
{
    PairList list;
    pairListAlloc(list, 3);
    pairListToggle(list, 1, 2);
    pairListToggle(list, 2, 1);
    pairListFree(list);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.removed, nullptr);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.removedCount, 0);
    EXPECT_EQ(pairListFindFirst(list, 1), -1);
}

TEST(EdgeList, FindMatchesEitherOrderAndNotJustTheKey)
{
    EdgeList list;
    edgeListAlloc(list, 8);
    EXPECT_EQ(edgeListPush(list, 4, 4), 0);
    // Both stored pairs have the key 8, from 4 + 4 and 5 + 3, so finding (3,5) has to pass over
    // index 0 and compare the ends.
    EXPECT_EQ(edgeListPush(list, 5, 3), 1);
    EXPECT_EQ(list.items[1].key, 8);
    EXPECT_EQ(list.items[1].flag, 0);

    struct Case {
        int a, b, expected;
    };
    // (2,6) also sums to 8 but has different ends, so a search that trusted the key would wrongly
    // return an index.
    const Case cases[] = {{3, 5, 1}, {5, 3, 1}, {4, 4, 0}, {2, 6, -1}, {9, 9, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(edgeListFind(list, c.a, c.b), c.expected) << c.a << "," << c.b;
}

TEST(EdgeList, PushLeavesCallerFieldsAndStopsAtCapacity)
{
    EdgeList list;
    edgeListAlloc(list, 2);
    edgeListPush(list, 1, 2);
    list.items[0].user0 = 11;
    list.items[0].user1 = 12;
    list.items[0].flag = 3;
    edgeListPush(list, 2, 3);
    EXPECT_EQ(edgeListPush(list, 3, 4), -1);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.items[0].user0, 11);
    EXPECT_EQ(list.items[0].user1, 12);
    EXPECT_EQ(edgeListFind(list, 2, 1), 0); // flags do not hide edges

    // Extreme values: the key wraps instead of overflowing.
    EdgeList wide;
    edgeListAlloc(wide, 1);
    // INT32_MAX + 1 wraps to INT32_MIN, and the reversed lookup has to arrive at the same key.
    edgeListPush(wide, INT32_MAX, 1);
    EXPECT_EQ(edgeListFind(wide, 1, INT32_MAX), 0);

    edgeListFree(list);
    EXPECT_EQ(list.items, nullptr);
    // A freed list acts as an empty one without room: lookup and push both give -1.
    EXPECT_EQ(edgeListFind(list, 1, 2), -1);
    EXPECT_EQ(edgeListPush(list, 1, 2), -1);
    edgeListDestroy(list); // again: harmless
}

} // namespace
