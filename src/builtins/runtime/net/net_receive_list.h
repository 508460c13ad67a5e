#pragma once

// A program's received values: records in arrival order, found by their kind and label without a
// scan, and bounded so that values no script reads cannot exhaust the player. Past the bound the
// oldest record goes (and is counted). The caller holds the program's receive lock.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

inline constexpr size_t NET_RECEIVE_RECORD_LIMIT = 4096;
inline constexpr size_t NET_RECEIVE_BYTE_LIMIT = size_t(16) << 20;

struct NetReceivedRecord {
    std::vector<uint8_t> body;  // the body's first bytes (at most the record size the built-ins keep)
    int32_t length = 0;         // bytes kept
};

class NetReceiveList {
public:
    // Appends the record of a body with a readable kind and label (the caller checked both);
    // answers whether the bound made it drop the oldest record.
    bool push(int32_t kind, const char* label, const uint8_t* body, int32_t length);
    // Hands the oldest record of `kind` under `label` to `use`, then removes it; false when none.
    bool take(int32_t kind, const char* label, const std::function<void(const NetReceivedRecord&)>& use);
    size_t size() const { return order_.size(); }
    size_t bytes() const { return bytes_; }
    // Records the bound has dropped since the list was last emptied.
    uint64_t dropped() const { return dropped_; }
    void clear();
    // Every record, oldest first.
    void forEach(const std::function<void(const NetReceivedRecord&)>& use) const;

private:
    struct Key {
        int32_t kind = 0;
        char label[16] = {};
        bool operator==(const Key& other) const
        {
            return kind == other.kind && std::memcmp(label, other.label, sizeof label) == 0;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry;
    using Order = std::list<Entry>;
    struct Entry {
        Key key;
        NetReceivedRecord record;
        Order::iterator self;
        Entry* nextSame = nullptr;  // the next record of the same key, in arrival order
    };
    struct Chain {
        Entry* first = nullptr;
        Entry* last = nullptr;
    };
    static Key keyOf(int32_t kind, const char* label);
    static size_t costOf(const Entry& entry);
    void removeFirstOf(Chain& chain, const Key& key);

    Order order_;
    std::unordered_map<Key, Chain, KeyHash> byKey_;
    size_t bytes_ = 0;
    uint64_t dropped_ = 0;
};
