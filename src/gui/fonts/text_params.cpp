/*
 * Collects loosely typed values in a fixed list and expands them into a printf-like text. The add
 * calls fill the slot at the count and raise it; formatTextParams walks the format once and spends
 * one slot on each placeholder it knows. A placeholder reads the field of its own kind, so values
 * must be added in the order and kind of the placeholders. Formatting leaves the list as it was,
 * so textParamReset has to come before the next set of values.
 */
#include "gui/fonts/text_params.h"

#include <cstdio>
#include <cstring>

TextParamList textParams;

namespace {

constexpr int32_t SCRATCH = 128;

TextParam* nextSlot(TextParamList& list) {
    if (list.count < 0 || list.count >= TEXT_PARAM_SLOTS) return nullptr;
    return &list.slots[list.count];
}

}  // namespace

int32_t textParamAddInt(TextParamList& list, int32_t value) {
    if (TextParam* slot = nextSlot(list)) {
        // Only this field is written; the slot's other two keep what an earlier set left in them.
        slot->intValue = value;
        ++list.count;
    }
    return list.count;
}

int32_t textParamAddFloat(TextParamList& list, float value) {
    if (TextParam* slot = nextSlot(list)) {
        slot->floatValue = value;
        ++list.count;
    }
    return list.count;
}

int32_t textParamAddText(TextParamList& list, const char* text) {
    if (TextParam* slot = nextSlot(list)) {
        slot->text = text;
        ++list.count;
    }
    return list.count;
}

void textParamReset(TextParamList& list) { list.count = 0; }

void formatTextParams(const TextParamList& list, const char* format, char* out) {
    int32_t length = 0;
    auto put = [&](const char* text) {
        for (; *text && length < TEXT_PARAM_OUTPUT - 1; ++text) out[length++] = *text;
    };
    int32_t slot = 0;
    for (const char* p = format; p && *p && length < TEXT_PARAM_OUTPUT - 1; ++p) {
        const char kind = p[0] == '%' ? p[1] : '\0';
        // Anything else is copied as it stands, a percent sign included: "5%" and "%x" come out
        // unchanged and use no slot.
        if (kind != 's' && kind != 'c' && kind != 'd' && kind != 'f') {
            out[length++] = *p;
            continue;
        }
        const bool held = slot < list.count;
        const TextParam value = held ? list.slots[slot] : TextParam{0, 0.0f, nullptr};
        char scratch[SCRATCH];
        switch (kind) {
        case 's': std::snprintf(scratch, sizeof scratch, "%s", value.text ? value.text : ""); break;
        case 'c': scratch[0] = char(value.intValue & 0xFF), scratch[1] = '\0'; break;
        case 'd': std::snprintf(scratch, sizeof scratch, "%d", value.intValue); break;
        default: std::snprintf(scratch, sizeof scratch, "%f", double(value.floatValue)); break;
        }
        put(scratch);
        ++slot;
        ++p;
    }
    out[length] = '\0';
}
