#include "shader/shader_literals.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A literal is held as one word: its state in the high half and the value's bits in the low half, so
// a reader sees either the old or the new setting whole, and formats the text itself.
enum : uint32_t { LITERAL_EMPTY = 0, LITERAL_DEFAULT = 1, LITERAL_VALUE = 2 };

constexpr float DEFAULT_THRESHOLD = 555.0f;
constexpr size_t LITERAL_SIZE = sizeof(ShaderLiterals::sharpness);

struct LiteralForm {
    const char* format;
    const char* defaultText;
};
constexpr LiteralForm SHARPNESS = {"%3.8ff", "0.0025f"};
constexpr LiteralForm BUMPY = {"%3.8f", "0.2"};

std::atomic<uint64_t> sharpnessWord{0};
std::atomic<uint64_t> bumpyWord{0};

// The text of value in form; false when it would not fit.
bool formatValue(const LiteralForm& form, float value, char (&out)[LITERAL_SIZE]) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, form.format, double(value));
    if (length < 0 || size_t(length) >= LITERAL_SIZE)
        return false;
    std::memcpy(out, text, size_t(length) + 1);
    return true;
}

void store(std::atomic<uint64_t>& word, const LiteralForm& form, float value) {
    char unused[LITERAL_SIZE];
    const bool useValue = std::isfinite(value) && value <= DEFAULT_THRESHOLD && formatValue(form, value, unused);
    uint32_t bits = 0;
    if (useValue)
        std::memcpy(&bits, &value, sizeof bits);
    word.store(uint64_t(useValue ? LITERAL_VALUE : LITERAL_DEFAULT) << 32 | bits, std::memory_order_release);
}

void read(const std::atomic<uint64_t>& word, const LiteralForm& form, bool defaultWhenEmpty,
          char (&out)[LITERAL_SIZE]) {
    const uint64_t current = word.load(std::memory_order_acquire);
    const uint32_t state = uint32_t(current >> 32);
    out[0] = '\0';
    if (state == LITERAL_VALUE) {
        const uint32_t bits = uint32_t(current);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        formatValue(form, value, out);
    } else if (state == LITERAL_DEFAULT || defaultWhenEmpty) {
        std::snprintf(out, LITERAL_SIZE, "%s", form.defaultText);
    }
}

} // namespace

void shtFormatSharpnessLiteral(float value) { store(sharpnessWord, SHARPNESS, value); }

void shtFormatBumpyLiteral(float value) { store(bumpyWord, BUMPY, value); }

void shtReadSharpnessLiteral(char (&out)[32]) { read(sharpnessWord, SHARPNESS, false, out); }

void shtReadBumpyLiteral(char (&out)[32]) { read(bumpyWord, BUMPY, false, out); }

void shtTakeLiterals(ShaderLiterals& out) {
    read(sharpnessWord, SHARPNESS, true, out.sharpness);
    read(bumpyWord, BUMPY, true, out.bumpy);
}

void shtResetLiterals() {
    shtFormatSharpnessLiteral(666.0f);
    shtFormatBumpyLiteral(666.0f);
}

void shtInstallRunStartReset(void (*&runStartHook)()) { runStartHook = shtResetLiterals; }
