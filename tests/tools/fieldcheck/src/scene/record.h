#pragma once

// The record of the field checker's fixture: each field's comment says how its uses count.
#include <cstdint>
#include <mutex>

struct Vec {
    float x, y;
};

// An aggregate initialiser writes the fields it gives; the others keep their zero.
struct Pair {
    int32_t first;   // given: written and read
    int32_t second;  // left out: read, never written
};

struct Record {
    int32_t writtenOnly;    // assigned: written, never read
    int32_t readOnly;       // read, never written
    Vec vectorAssigned;     // a class-type assignment (operator=) writes: written, never read
    Vec vectorCopied;       // a member store writes it, a copy reads it
    int32_t compound;       // += reads and writes
    int32_t constRefArg;    // given to a const reference only: read, never written
    int32_t mutableRefArg;  // given to a non-const reference: written and read
    uint8_t switchByPointer;  // stored through a member pointer template: written, never read
    int32_t readByPointer;  // read through a member pointer template: read, never written
    int32_t defaulted = 3;  // a default member initialiser writes
    int32_t array[4];       // an element store writes the array
    int32_t* pointee;       // a store through the pointer only reads the field: read, never written
    std::mutex lock;        // a lock guard writes and reads
    int32_t sizeOnly;       // only in sizeof: neither
};

Record* recordAt(int32_t n);
