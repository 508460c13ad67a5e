#pragma once

#include <cstdint>

// The byte-indexed dictionary trie behind the script's dictionaries. Every node has a full table
// of 256 children, so a look-up costs one step per byte with no comparison and no allocation. A
// dictionary is a root node; the empty word lives at the root. Words end at their first zero byte
// and compare byte for byte.
struct TrieNode {
    TrieNode* child[256]; // indexed by the unsigned value of the next byte; null when absent
    int32_t value;        // -1 when no word ends here
};

// A node with no children and value -1.
TrieNode* trieNewNode();
// Walks the word from root, creating missing nodes, sets the last node's value and returns that
// node. Null (and nothing stored) for a null root or word.
TrieNode* trieInsert(TrieNode* root, const char* word, int32_t value);
// The value stored for exactly this word; -1 when absent.
int32_t trieLookup(const TrieNode* root, const char* word);
// Walks the word while children exist and returns the value of the deepest node reached; -1 when
// no word ends there.
int32_t trieLookupPrefix(const TrieNode* root, const char* word);
// Frees node and everything below it; nothing for null.
void trieFree(TrieNode* node);
