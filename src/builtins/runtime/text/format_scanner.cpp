/*
 * Walks a format and a source text side by side and writes converted values into a list of
 * destinations in order. Blanks, literals and `%%` only move the source position; a conversion
 * first settles its kind and claims a destination, then reads. Numbers go through a bounded local
 * copy, so that the C number readers cannot run past the field width. Texts are measured in place,
 * then copied cut to their capacity. The first mismatch ends the scan with the count so far, and
 * values already stored stay.
 */
#include "builtins/runtime/text/format_scanner.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Longest number field read; C reads unbounded ones, but no int or float needs more.
constexpr int32_t NUMBER_FIELD_MAX = 511;

// A fixed list, so neither the locale nor a negative char matters; the closing zero is no blank,
// which stops skipSpace at the end.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void skipSpace(const char*& in) {
    while (isSpace(*in)) ++in;
}

// The bytes a [set] accepts: `^` negates, a leading `]` is a member, `a-z` a range.
struct ByteSet {
    bool member[256] = {};
};

// Parses the set after "[" and returns the position after its "]"; null when it does not close.
const char* parseSet(const char* f, ByteSet& set) {
    bool negate = false;
    if (*f == '^') {
        negate = true;
        ++f;
    }
    // Lets `[]a]` accept `]` and `a`: a `]` closes the set only once a member has been taken, also
    // after `^`.
    bool first = true;
    while (*f && (first || *f != ']')) {
        const auto lo = static_cast<unsigned char>(*f);
        // A `-` just before the closing `]` is a plain member, and a reversed range such as `z-a`
        // adds nothing.
        if (f[1] == '-' && f[2] && f[2] != ']') {
            const auto hi = static_cast<unsigned char>(f[2]);
            for (unsigned c = lo; c <= hi; ++c) set.member[c] = true;
            f += 3;
        } else {
            set.member[lo] = true;
            ++f;
        }
        first = false;
    }
    if (*f != ']') return nullptr;
    if (negate) {
        for (bool& m : set.member) m = !m;
    }
    // Negation has just turned the zero byte on; the end of a text must never count as a member.
    set.member[0] = false;
    return f + 1;
}

// Copies up to width (0: no width) bytes of a number field into buffer.
int32_t numberField(const char* in, int32_t width, char* buffer) {
    // The cap leaves one byte of the caller's buffer for the closing zero.
    const int32_t limit = width > 0 ? std::min(width, NUMBER_FIELD_MAX) : NUMBER_FIELD_MAX;
    int32_t n = 0;
    while (n < limit && in[n]) {
        buffer[n] = in[n];
        ++n;
    }
    buffer[n] = '\0';
    return n;
}

}  // namespace

int32_t scanFormatted(const char* source, const char* format, const ScanDestination* destinations, int32_t count) {
    if (!source || !format) return 0;
    const char* in = source;
    const char* f = format;
    int32_t next = 0;
    int32_t stored = 0;
    char field[NUMBER_FIELD_MAX + 1];
    while (*f) {
        if (isSpace(*f)) {
            skipSpace(in);
            ++f;
            continue;
        }
        if (*f != '%') {
            if (*in != *f) return stored;
            ++in;
            ++f;
            continue;
        }
        ++f;
        if (*f == '%') {
            skipSpace(in);
            if (*in != '%') return stored;
            ++in;
            ++f;
            continue;
        }
        bool suppress = false;
        if (*f == '*') {
            suppress = true;
            ++f;
        }
        int32_t width = 0;
        while (*f >= '0' && *f <= '9') {
            // The cap keeps the next multiplication by ten inside an int however many digits
            // follow.
            width = std::min(width * 10 + (*f - '0'), 1 << 20);
            ++f;
        }
        while (*f && std::strchr("hlLjztq", *f)) ++f;
        const char conversion = *f;
        if (!conversion) return stored;
        ++f;
        ScanKind kind;
        int base = 10;
        bool isUnsigned = false;
        switch (conversion) {
        case 'd': kind = ScanKind::Int; break;
        case 'i': kind = ScanKind::Int; base = 0; break;
        case 'u': kind = ScanKind::Int; isUnsigned = true; break;
        case 'x': kind = ScanKind::Int; base = 16; isUnsigned = true; break;
        case 'o': kind = ScanKind::Int; base = 8; isUnsigned = true; break;
        case 'f':
        case 'e':
        case 'g': kind = ScanKind::Float; break;
        case 's':
        case 'c':
        case '[': kind = ScanKind::Text; break;
        default: return stored;  // %n and everything else
        }
        const ScanDestination* d = nullptr;
        if (!suppress) {
            // Checked before the source is read, so a wrong kind consumes nothing.
            if (next >= count || destinations[next].kind != kind) return stored;
            d = &destinations[next++];
        }
        if (kind == ScanKind::Int || kind == ScanKind::Float) {
            skipSpace(in);
            // The field may hold bytes past the number; only what the conversion read is consumed.
            // With width 2, "1234" gives 12 and leaves "34".
            const int32_t n = numberField(in, width, field);
            if (n == 0) return stored;
            char* end = field;
            errno = 0;
            if (kind == ScanKind::Int) {
                const long long value = isUnsigned ? static_cast<long long>(std::strtoull(field, &end, base))
                                                   : std::strtoll(field, &end, base);
                if (end == field) return stored;
                // Keeps the low 32 bits: 4294967295 under `%u` is stored as -1.
                if (d && d->intCell) *d->intCell = static_cast<int32_t>(static_cast<uint32_t>(value));
            } else {
                const float value = std::strtof(field, &end);
                if (end == field) return stored;
                if (d && d->floatCell) *d->floatCell = value;
            }
            in += end - field;
            if (d) ++stored;
            continue;
        }
        // Texts: s skips blanks and stops at one; c takes exactly width bytes; [set] its members.
        ByteSet set;
        if (conversion == '[') {
            f = parseSet(f, set);
            if (!f) return stored;
        }
        if (conversion == 's') skipSpace(in);
        const int32_t limit = width > 0 ? width : (conversion == 'c' ? 1 : INT32_MAX);
        int32_t n = 0;
        while (n < limit && in[n]) {
            const auto c = static_cast<unsigned char>(in[n]);
            if (conversion == 's' && isSpace(char(c))) break;
            if (conversion == '[' && !set.member[c]) break;
            ++n;
        }
        // A `%3c` against "ab" stores nothing, for c needs its full width.
        if (n == 0 || (conversion == 'c' && n < limit)) return stored;
        if (d && d->text && d->capacity > 0) {
            // Only the copy is cut: with capacity 4, "abcdef" stores "abc", yet the source moves
            // on by 6.
            const int32_t kept = std::min(n, d->capacity - 1);
            std::memmove(d->text, in, size_t(kept));
            d->text[kept] = '\0';
        }
        in += n;
        if (d) ++stored;
    }
    return stored;
}
