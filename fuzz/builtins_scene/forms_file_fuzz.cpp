// The forms file reader with arbitrary bytes: a file it refuses must leave the sets as they were;
// one it accepts, written again and read back, must give the same bytes.
#include "builtins/modelling/forms_state.h"
#include "modelling/forms/form_records.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    formsResetEditor();
    const std::vector<uint8_t> before = formsFileBytes();
    if (!formsFileRead(data, size)) {
        if (formsFileBytes() != before) std::abort();
        return 0;
    }
    const std::vector<uint8_t> written = formsFileBytes();
    formsResetEditor();
    if (!formsFileRead(written.data(), written.size()) || formsFileBytes() != written) std::abort();
    formsResetEditor();
    return 0;
}
