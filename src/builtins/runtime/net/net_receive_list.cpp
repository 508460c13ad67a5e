/*
 * Keeps received records in one arrival-ordered list and threads a chain through it for each kind
 * and label, so a read goes straight to the oldest match. A push appends to both, then drops from
 * the front while a bound is exceeded; a take hands out a chain's first record and removes it.
 * Both removals share one helper, which keeps list, chains and byte total in step.
 */
#include "builtins/runtime/net/net_receive_list.h"

#include <algorithm>

namespace {

// What one record holds beyond its body: the list node, its index entry and their links.
constexpr size_t RECORD_OVERHEAD = 160;

}  // namespace

// Hashes the label only up to its first NUL, while equality compares all 16 bytes. The two agree
// because keyOf leaves zeros after the text.
size_t NetReceiveList::KeyHash::operator()(const Key& key) const {
    return std::hash<std::string_view>()(std::string_view(key.label, strnlen(key.label, sizeof key.label))) ^
           (size_t(uint32_t(key.kind)) * 0x9E3779B97F4A7C15ull);
}

// A label longer than 15 characters is cut to 15, so the last byte stays NUL. A null label gives
// the same key as an empty one.
NetReceiveList::Key NetReceiveList::keyOf(int32_t kind, const char* label) {
    Key key;
    key.kind = kind;
    if (label) std::memcpy(key.label, label, std::min(std::strlen(label), sizeof key.label - 1));
    return key;
}

// Counts capacity, not length. The body must not be resized once stored, or removal would subtract
// a different amount than push added.
size_t NetReceiveList::costOf(const Entry& entry) { return entry.record.body.capacity() + RECORD_OVERHEAD; }

// The chain must not be empty. `key` must not refer into the record being removed, since it is
// still read after the erase.
void NetReceiveList::removeFirstOf(Chain& chain, const Key& key) {
    Entry* first = chain.first;
    chain.first = first->nextSame;
    if (!chain.first) chain.last = nullptr;
    bytes_ -= costOf(*first);
    order_.erase(first->self);
    if (!chain.first) byKey_.erase(key);
}

bool NetReceiveList::push(int32_t kind, const char* label, const uint8_t* body, int32_t length) {
    const Key key = keyOf(kind, label);
    order_.emplace_back();
    Entry& entry = order_.back();
    entry.key = key;
    entry.self = std::prev(order_.end());
    entry.record.body.assign(body, body + std::max(length, 0));
    entry.record.length = std::max(length, 0);
    bytes_ += costOf(entry);
    // Pointers to entries stay valid because list nodes never move.
    Chain& chain = byKey_[key];
    if (chain.last) {
        chain.last->nextSame = &entry;
    } else {
        chain.first = &entry;
    }
    chain.last = &entry;
    bool dropped = false;
    // The oldest record is always the first of its own key's chain.
    while (order_.size() > NET_RECEIVE_RECORD_LIMIT || (bytes_ > NET_RECEIVE_BYTE_LIMIT && order_.size() > 1)) {
        // Copied, because the entry that holds it is erased during the call.
        const Key oldest = order_.front().key;
        removeFirstOf(byKey_.find(oldest)->second, oldest);
        ++dropped_;
        dropped = true;
    }
    return dropped;
}

bool NetReceiveList::take(int32_t kind, const char* label,
                          const std::function<void(const NetReceivedRecord&)>& use) {
    // Refused rather than cut: a 20-character label would otherwise match records stored under its
    // first 15.
    if (!label || std::strlen(label) >= sizeof(Key::label)) return false;
    const Key key = keyOf(kind, label);
    const auto found = byKey_.find(key);
    if (found == byKey_.end()) return false;
    // The record is still in the list here, so the reference is valid only during the call.
    use(found->second.first->record);
    removeFirstOf(found->second, key);
    return true;
}

void NetReceiveList::clear() {
    byKey_.clear();
    order_.clear();
    bytes_ = 0;
    dropped_ = 0;
}

void NetReceiveList::forEach(const std::function<void(const NetReceivedRecord&)>& use) const {
    for (const Entry& entry : order_) use(entry.record);
}
