#include "foundation/lists/trie.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

namespace {

struct TrieFixture : ::testing::Test {
    TrieNode* root = trieNewNode();
    ~TrieFixture() override { trieFree(root); }
};

TEST_F(TrieFixture, ExactLookups)
{
    trieInsert(root, "cat", 1);
    trieInsert(root, "cattle", 2);
    trieInsert(root, "dog", 3);

    struct Case {
        const char* word;
        int32_t expected;
    };
    const Case cases[] = {
        {"cat", 1}, {"cattle", 2}, {"dog", 3},
        {"ca", -1},      // strict prefix of stored words, no value of its own
        {"catt", -1},
        {"cats", -1},    // runs off the trie
        {"Cat", -1},     // case-sensitive
        {"", -1},        // empty word not stored
        {"x", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trieLookup(root, c.word), c.expected) << c.word;

    trieInsert(root, "ca", 4);
    EXPECT_EQ(trieLookup(root, "ca"), 4);
}

TEST_F(TrieFixture, PrefixLookupReturnsTheDeepestNodeReached)
{
    trieInsert(root, "cat", 7);
    EXPECT_EQ(trieLookupPrefix(root, "cats"), 7);
    EXPECT_EQ(trieLookupPrefix(root, "cat"), 7);
    EXPECT_EQ(trieLookupPrefix(root, "ca"), -1);
    EXPECT_EQ(trieLookupPrefix(root, "dog"), -1); // stays at the root

    TrieNode* other = trieNewNode();
    trieInsert(other, "cart", 5);
    EXPECT_EQ(trieLookupPrefix(other, "cats"), -1); // stops after c, a: no word ends there
    EXPECT_EQ(trieLookupPrefix(other, "cartoon"), 5);
    trieFree(other);
}

TEST_F(TrieFixture, EmptyWordLivesAtTheRootAndSecondInsertWins)
{
    EXPECT_EQ(trieInsert(root, "", 9), root);
    EXPECT_EQ(trieLookup(root, ""), 9);
    EXPECT_EQ(trieLookupPrefix(root, "zzz"), 9);

    TrieNode* first = trieInsert(root, "key", 1);
    TrieNode* second = trieInsert(root, "key", 2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(trieLookup(root, "key"), 2);
}

TEST_F(TrieFixture, HighBytesAreIndexedUnsigned)
{
    const char word[] = {'\xE9', '\xFF', 'a', 0};
    trieInsert(root, word, 42);
    EXPECT_EQ(trieLookup(root, word), 42);
    EXPECT_NE(root->child[0xE9], nullptr);
}

TEST(Trie, NullRootsAndWords)
{
    EXPECT_EQ(trieInsert(nullptr, "a", 1), nullptr);
    EXPECT_EQ(trieLookup(nullptr, "a"), -1);
    EXPECT_EQ(trieLookupPrefix(nullptr, "a"), -1);
    trieFree(nullptr);
    TrieNode* root = trieNewNode();
    EXPECT_EQ(trieInsert(root, nullptr, 1), nullptr);
    EXPECT_EQ(trieLookup(root, nullptr), -1);
    trieFree(root);
}

TEST(Trie, FreesADeepTrieOnASmallStack)
{
    // A long word makes a chain as deep as the word. Script threads may have small stacks, so
    // freeing must not recurse once per level: run it on a thread with a 128 KiB stack.
    TrieNode* root = trieNewNode();
    const std::string word(8000, 'a');
    trieInsert(root, word.c_str(), 1);
    EXPECT_EQ(trieLookup(root, word.c_str()), 1);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    auto freeRoot = [](void* node) -> void* {
        trieFree(static_cast<TrieNode*>(node));
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, freeRoot, root), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

} // namespace
