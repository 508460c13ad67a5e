/*
 * Keeps the form sets in one global list, each set owning a list of its forms, and covers their
 * creation, lookup, copying and clearing. Appends turn exhausted memory into a null result, and
 * the functions that take a set accept null, so a failed result can be passed straight on to them.
 */
#include "modelling/forms/form_records.h"

#include <new>

LinkedList<FormSet> formSets;
Form formScratch;

namespace {

// Zero-initialised: the template of a new empty form, copied rather than built on the stack.
const Form emptyForm{};

}  // namespace

FormSet* formsAddSet() {
    try {
        return &listAppend(formSets, FormSet{})->value;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

FormSet* formsGetSet(int32_t index) {
    FormSetNode* node = listNodeAt(formSets, index);
    return node != nullptr ? &node->value : nullptr;
}

Form* formSetGetForm(FormSet* set, int32_t index) {
    if (set == nullptr) return nullptr;
    FormNode* node = listNodeAt(set->forms, index);
    return node != nullptr ? &node->value : nullptr;
}

Form* formSetAppendCopy(FormSet* set, Form& source) {
    Form* copy = nullptr;
    if (set != nullptr) {
        try {
            copy = &listAppend(set->forms, source)->value;
        } catch (const std::bad_alloc&) {
            copy = nullptr;
        }
    }
    // Reached for a null set too, so the source is emptied whether or not a copy was made. Only
    // the count changes; the old points stay in the array.
    source.pointCount = 0;
    return copy;
}

Form* formSetAddEmpty(FormSet* set) {
    if (set == nullptr) return nullptr;
    try {
        return &listAppend(set->forms, emptyForm)->value;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void formSetClear(FormSet* set) {
    if (set == nullptr) return;
    set->forms.cursorIndex = -1;
    for (FormNode* node = set->forms.first; node != nullptr; node = node->next) node->value.pointCount = 0;
    listFreeAllNodes(set->forms);
}

void formResetPoints(Form& form) { form.pointCount = 0; }

int32_t formPointCount(const Form& form) { return form.pointCount; }

float* formPointLens(Form& form) { return form.pointLens; }
