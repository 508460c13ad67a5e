#pragma once

// strscan's scanner: reads a source text under a script's format into typed destinations, with the
// C scanning rules for d, i, u, x, o (ints), f, e, g (floats), s, c and [set] (texts), field widths,
// `*`, `%%` and literal matching. Length modifiers are read and ignored: a store is never wider
// than its destination. %n and every other conversion end the scan. The format never reaches the
// C library.

#include <cstdint>

enum class ScanKind : int32_t { Int, Float, Text };

struct ScanDestination {
    ScanKind kind = ScanKind::Int;
    int32_t* intCell = nullptr;    // Int: 4 bytes
    float* floatCell = nullptr;    // Float: 4 bytes
    char* text = nullptr;          // Text: capacity bytes, the zero included
    int32_t capacity = 0;
};

// Scans with the destinations in order (a suppressed conversion takes none). A conversion whose
// destination is of another kind, or that has none left, ends the scan. The number of values
// stored.
int32_t scanFormatted(const char* source, const char* format, const ScanDestination* destinations, int32_t count);
