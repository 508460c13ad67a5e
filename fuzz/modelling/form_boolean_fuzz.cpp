// Bytes as two forms of up to 300 points each (a count byte pair, a tag, an offset and the points as
// raw float bits, so NaN, infinities, repeats and collinear runs all occur); both run through union,
// subtraction, thirds, clean-up and concatenation. Every result must stay within a form's capacity.
#include "modelling/forms/form_boolean.h"
#include "modelling/forms/form_records.h"
#include "modelling/forms/form_shapes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
    float number() {
        const uint8_t raw[4] = {next(), next(), next(), next()};
        float f;
        std::memcpy(&f, raw, 4);
        return f;
    }
};

void readForm(Bytes& in, Form& form) {
    const int32_t n = int32_t((in.next() | (in.next() << 8)) % 301);
    form.formTag = in.next() & 1;
    form.offset = {in.number(), in.number()};
    form.offsetExtra = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        form.points[i] = {in.number(), in.number()};
        form.pointLens[i] = 1.0f;
    }
    form.pointCount = n;
}

void check(const Form& form) {
    if (form.pointCount < 0 || form.pointCount > FORM_MAX_POINTS) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Form a, b, out;
    Bytes in{data, size};
    readForm(in, a);
    readForm(in, b);
    for (int32_t mode : {1, 0}) {
        formBooleanMode = mode;
        formsBoolean(a, b);
        check(formScratch);
    }
    formSubdivideThirds(out, a);
    check(out);
    formSubdivideThirds(out, out);
    check(out);
    formsConcatenate(a, b);
    check(formScratch);
    formCleanUp(b);
    check(b);
    return 0;
}
