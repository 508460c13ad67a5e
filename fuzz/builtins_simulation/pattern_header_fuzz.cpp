// The key-file reader of the recognition-pattern headers over arbitrary bytes: it never reads past
// them, and a text it accepts holds 1..256 finite rows.

#include "builtins/simulation/pattern/pattern_headers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PatternHeaderShape shape;
    if (patternReadKeyFile(reinterpret_cast<const char*>(data), size, shape)) {
        if (shape.count < 1 || shape.count > PATTERN_SEGMENTS) std::abort();
        for (int32_t i = 0; i < shape.count; ++i)
            for (float v : shape.rows[i])
                if (!std::isfinite(v)) std::abort();
    }
    return 0;
}
