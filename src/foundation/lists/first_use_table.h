#pragma once

// A fixed-capacity table whose storage is made on first use. Several subsystems keep tables of
// thousands of records for the whole process (panels, banks, slots); as plain arrays their set-up
// and release wrote every page at each start and exit, although most programs use none of them.
// Here the records are made when an element or the range is first asked for, by whichever thread
// asks first, as a static table is: zero-filled storage (fresh pages of the system's, which cost
// nothing until written), then each record's default constructor; `made()` tells whether that has happened
// without making it, for code (a draw of all panels, a reset) that has nothing to do before.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// A record that its constructor alone sets up.
template <typename T>
inline void firstUseTableNoInit(T*) {}

// `Init`, when given, then brings each record to the state the table's owner sets up at start.
template <typename T, int32_t N, void (*Init)(T*) = firstUseTableNoInit<T>>
class FirstUseTable {
    static_assert(alignof(T) <= alignof(std::max_align_t), "calloc's storage must suit the records");

public:
    FirstUseTable() = default;
    FirstUseTable(const FirstUseTable&) = delete;
    FirstUseTable& operator=(const FirstUseTable&) = delete;
    ~FirstUseTable() { release(records_.load(std::memory_order_acquire)); }

    T& operator[](int32_t i) { return table()[i]; }
    const T& operator[](int32_t i) const { return table()[i]; }
    T* begin() { return table(); }
    T* end() { return table() + N; }
    const T* begin() const { return table(); }
    const T* end() const { return table() + N; }
    T* data() { return table(); }
    static constexpr int32_t size() { return N; }
    bool made() const { return records_.load(std::memory_order_acquire) != nullptr; }

private:
    T* table() const
    {
        T* records = records_.load(std::memory_order_acquire);
        return records != nullptr ? records : make();
    }
    // Two threads that ask at once both build; one table wins and the other is dropped unused.
    T* make() const
    {
        void* storage = std::calloc(static_cast<size_t>(N), sizeof(T));
        if (storage == nullptr) {
            throw std::bad_alloc();
        }
        T* fresh = static_cast<T*>(storage);
        for (int32_t i = 0; i < N; ++i) {
            new (fresh + i) T;
            Init(fresh + i);
        }
        T* expected = nullptr;
        if (records_.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) {
            return fresh;
        }
        release(fresh);
        return expected;
    }
    static void release(T* records)
    {
        if (records == nullptr) {
            return;
        }
        for (int32_t i = 0; i < N; ++i) {
            records[i].~T();
        }
        std::free(records);
    }

    mutable std::atomic<T*> records_{nullptr};
};
