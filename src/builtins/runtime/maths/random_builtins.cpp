// Random draws: the reproducible ones from the shared table (one process-wide position, so a
// script that resets it replays the same values), the real one from the C runtime generator.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "foundation/maths/crt_random.h"
#include "foundation/maths/table_random.h"
#include "player/startup/builtin_textures.h"
#include "script/script_records.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

namespace {

using Args = ScriptVariable*;

constexpr float TABLE_SCALE = 3.0518509e-05f;  // 1 / 32767

// A range above 32767 takes a second draw for the higher bits: draws 5 and 2 with range 100000
// give 5 + 2 * 32768 = 65541. Such a call moves the shared position twice, which shifts every
// later draw in a replay. Range 0 returns before drawing, so it moves nothing and avoids a modulo
// by zero.
int32_t YUB_MSABI randBuiltin(Args a, int32_t*, const char*) {
    const int32_t range = a[0].intValue;
    if (range == 0) return 0;
    uint32_t v = uint32_t(tableRandom());
    if (range > 32767) v += uint32_t(tableRandom()) * 32768u;
    // Unsigned: a negative range is a huge divisor and gives the raw draw.
    return int32_t(v % uint32_t(range));
}

// Draws from a span of twice the range, then shifts it down, so a small positive range gives
// -range to range - 1. With range 10, a draw of 37 gives 37 % 20 - 10 = 7, and a draw of 20 gives
// -10. The second draw already starts at range 16384, where the doubled span passes 32767.
int32_t YUB_MSABI randsignBuiltin(Args a, int32_t*, const char*) {
    const uint32_t range = uint32_t(a[0].intValue);
    const uint32_t r = range * 2u;  // wraps as 32-bit ints do
    if (r == 0) return 0;
    uint32_t v = uint32_t(tableRandom());
    if (int32_t(r) > 32767) v += uint32_t(tableRandom()) * 32768u;
    return int32_t(v % r - range);
}

float YUB_MSABI floatrand(Args, int32_t*, const char*) { return float(tableRandom()) * TABLE_SCALE; }

float YUB_MSABI floatrandvalue(Args a, int32_t*, const char*) {
    return float(tableRandom()) * TABLE_SCALE * a[0].floatValue;
}

// Stretches the draw over -sc to about sc: a draw of 0 gives -sc, and one of 32767 gives about sc.
float YUB_MSABI floatrandvaluesign(Args a, int32_t*, const char*) {
    const float sc = a[0].floatValue;
    return (float(tableRandom()) * TABLE_SCALE * sc) * 2.0f - sc;
}

// Rewinds only the table position; getRealRandom uses another generator and is unaffected.
int32_t YUB_MSABI randomRaz(Args, int32_t*, const char*) {
    tableRandomSetPosition(0);
    return 0;
}

int32_t YUB_MSABI randomOffset(Args, int32_t*, const char*) { return tableRandomPosition(); }

std::atomic<bool> realRandomSeeded{false};

int32_t YUB_MSABI getRealRandom(Args a, int32_t*, const char*) {
    // exchange returns the old flag, so only the first call in the process seeds. Seeding on each
    // call would restart the same sequence for all calls within one second.
    if (!realRandomSeeded.exchange(true)) crtSrand(uint32_t(uint64_t(std::time(nullptr))));
    const int32_t range = a[0].intValue;
    if (range == 0) return 0;
    return crtRand() % range;  // the draw is never negative, so no quotient overflows
}

// Swaps element i with element j for every pair whose draw exceeds pc; nb x nb draws in all.
void shake(uint8_t* data, int64_t size, int32_t nb, int32_t pc) {
    std::vector<uint8_t> temporary(size_t(size > 0 ? size : 1));
    for (int32_t i = 0; i < nb; ++i) {
        for (int32_t j = 0; j < nb; ++j) {
            // The draw comes before the i == j test, so the table position advances by nb * nb
            // whatever pc is. The residue runs from 0 to 99: pc 50 swaps on 51 to 99, and pc 99
            // swaps nothing.
            const int32_t r = tableRandom() % 100;
            if (r <= pc || i == j) continue;
            uint8_t* p = data + size * i;
            uint8_t* q = data + size * j;
            std::memcpy(temporary.data(), p, size_t(size));
            std::memcpy(p, q, size_t(size));
            std::memcpy(q, temporary.data(), size_t(size));
        }
    }
}

int32_t YUB_MSABI arrayShake(Args a, int32_t*, const char*) {
    ScriptVariable* v = runtimeNamedVariable(a[0]);
    if (!v) return -1;
    const int32_t nb = a[1].intValue, pc = a[2].intValue;
    if (v->kind == VAR_INT_ARRAY || v->kind == VAR_FLOAT_ARRAY) {
        const int64_t elements = int64_t(v->count) * (v->count2 > 0 ? v->count2 : 1);
        void* data = v->kind == VAR_INT_ARRAY ? static_cast<void*>(v->intData) : static_cast<void*>(v->floatData);
        if (!data || !runtimeRangeInside(0, nb, 1, elements)) return -1;
        shake(static_cast<uint8_t*>(data), 4, nb, pc);
    } else if (v->kind == VAR_STRUCT) {
        if (!v->intData || v->elements <= 0 || v->count <= 0) return -1;
        // For a struct variable, count is in bytes and elements is the number of structs: 48 bytes
        // in 4 elements makes blocks of 12, which are swapped whole.
        const int64_t size = v->count / v->elements;
        if (size <= 0 || !runtimeRangeInside(0, nb, size, v->count)) return -1;
        shake(reinterpret_cast<uint8_t*>(v->intData), size, nb, pc);
    }
    // A variable of any other kind also ends here, unchanged and reported as 0.
    return 0;
}

// Restores the noise pixels from their pristine copy; the random table's position stays where it
// is, unlike with randomRaz.
int32_t YUB_MSABI randomReset(Args, int32_t*, const char*) {
    std::memcpy(noisePixels, noisePixelsPristine, sizeof(noisePixels));
    return 0;
}

const RuntimeIntRow randomIntRows[] = {
    {"int rand(int range)", randBuiltin},
    {"int randsign(int range)", randsignBuiltin},
    {"int randomRAZ()", randomRaz},
    {"int randomOffset()", randomOffset},
    {"int getRealRandom(int range)", getRealRandom},
    {"int arrayShake(char * _svar,int nb,int pc)", arrayShake},
    {"int randomReset()", randomReset},
};

const RuntimeFloatRow randomFloatRows[] = {
    {"float floatrand()", floatrand},
    {"float floatrandvalue(float sc)", floatrandvalue},
    {"float floatrandvaluesign(float sc)", floatrandvaluesign},
};

}  // namespace

RuntimeRowList randomBuiltinRows() {
    return {randomIntRows, int32_t(std::size(randomIntRows)), randomFloatRows, int32_t(std::size(randomFloatRows))};
}
