// TOGGLE and SETSEL: the commands that switch what the following lines address.

#include "reduvizuz/families.h"
#include "reduvizuz/reduvizuz_state.h"

#include <cstring>

namespace {

void clearMarks()
{
    // sizeof covers the whole table only as long as selectionMarks is declared as an array; for a
    // pointer it would clear just a few bytes.
    std::memset(selectionMarks, 0, sizeof(selectionMarks));
}

bool is(const char* word, const char* keyword) { return std::strcmp(word, keyword) == 0; }

} // namespace

bool rzToggle(RzLine& line)
{
    const char* w = line.word(1);
    if (is(w, "ADDED")) {
        // Swaps 0 and 1, which relies on the mode never holding another value.
        addedSelectionMode = 1 - addedSelectionMode;
    } else if (is(w, "SELECTION")) {
        clearMarks();
        selectionMode = 1 - selectionMode;
    }
    return true;
}

bool rzSetSel(RzLine& line)
{
    SceneContext* s = line.scene;
    // These resets come before the word is read, so they also happen for a word that matches no
    // branch.
    s->genFacesMarked = 0;
    s->genVertexSelectMode = 0;
    clearMarks();
    s->selectedObject = 0;
    s->selectedObject2 = 0;
    const char* w = line.word(1);
    if (is(w, "ADDED")) {
        addedSelectionMode = 1;
        selectionMode = 0;
    } else if (is(w, "WORLD")) {
        addedSelectionMode = 0;
        selectionMode = 0;
    } else if (is(w, "SELECTION")) {
        // The selection words leave addedSelectionMode as it was, while ADDED and WORLD set both
        // modes.
        selectionMode = 1;
    } else if (is(w, "NOSELECTION")) {
        selectionMode = 0;
    }
    return true;
}
