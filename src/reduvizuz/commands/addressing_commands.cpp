// TOGGLE and SETSEL: the commands that switch what the following lines address.

#include "reduvizuz/families.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/words.h"

#include <cstring>

namespace {

void clearMarks()
{
    std::memset(selectionMarks, 0, sizeof(selectionMarks));
}

} // namespace

bool rzToggle(RzLine& line)
{
    const char* w = line.word(1);
    if (rzIs(w, "ADDED")) {
        addedSelectionMode = 1 - addedSelectionMode;
    } else if (rzIs(w, "SELECTION")) {
        // Cleared on entering and on leaving selection mode, so no marks carry over.
        clearMarks();
        selectionMode = 1 - selectionMode;
    }
    return true;
}

bool rzSetSel(RzLine& line)
{
    SceneContext* s = line.scene;
    // These resets run before the word is looked at, so even an unknown word clears the marks and
    // puts both focus indices at 0, while the two modes stay as they were.
    s->genFacesMarked = 0;
    s->genVertexSelectMode = 0;
    clearMarks();
    s->selectedObject = 0;
    s->selectedObject2 = 0;
    const char* w = line.word(1);
    if (rzIs(w, "ADDED")) {
        addedSelectionMode = 1;
        selectionMode = 0;
    } else if (rzIs(w, "WORLD")) {
        addedSelectionMode = 0;
        selectionMode = 0;
    } else if (rzIs(w, "SELECTION")) {
        // The added mode is left as it is, here and for NOSELECTION.
        selectionMode = 1;
    } else if (rzIs(w, "NOSELECTION")) {
        selectionMode = 0;
    }
    return true;
}
