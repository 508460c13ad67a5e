/*
 * Stores words as paths of single bytes from a root node, with each word's value kept on the node
 * where its path ends. Insertion creates the nodes that the look-ups later follow without changing
 * them, and freeing consumes the whole tree.
 */
#include "foundation/lists/trie.h"

#include <vector>

TrieNode* trieNewNode()
{
    // The empty braces null all 256 child slots, which each walk relies on to detect a missing
    // branch.
    TrieNode* node = new TrieNode{};
    node->value = -1;
    return node;
}

TrieNode* trieInsert(TrieNode* root, const char* word, int32_t value)
{
    if (root == nullptr || word == nullptr)
        return nullptr;
    TrieNode* node = root;
    // Through plain char, bytes from 128 up could become negative indices.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(word); *p != 0; ++p) {
        // A reference to the parent's slot, so assigning the new node also links it.
        TrieNode*& next = node->child[*p];
        if (next == nullptr)
            next = trieNewNode();
        node = next;
    }
    // Inserting a word again replaces its value.
    node->value = value;
    return node;
}

int32_t trieLookup(const TrieNode* root, const char* word)
{
    if (root == nullptr || word == nullptr)
        return -1;
    const TrieNode* node = root;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(word); *p != 0; ++p) {
        node = node->child[*p];
        if (node == nullptr)
            return -1;
    }
    return node->value;
}

int32_t trieLookupPrefix(const TrieNode* root, const char* word)
{
    if (root == nullptr)
        return -1;
    const TrieNode* node = root;
    if (word != nullptr) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(word); *p != 0; ++p) {
            const TrieNode* next = node->child[*p];
            if (next == nullptr)
                break;
            // With only "ab" stored, "abc" yields its value, while "ax" stops at "a" and yields
            // -1.
            node = next;
        }
    }
    return node->value;
}

void trieFree(TrieNode* node)
{
    // An explicit stack: a word as long as a script text may make the trie that deep, more than a
    // worker thread's stack would take in recursion.
    std::vector<TrieNode*> pending;
    if (node != nullptr)
        pending.push_back(node);
    while (!pending.empty()) {
        TrieNode* top = pending.back();
        pending.pop_back();
        for (TrieNode* child : top->child) {
            if (child != nullptr)
                pending.push_back(child);
        }
        delete top;
    }
}
