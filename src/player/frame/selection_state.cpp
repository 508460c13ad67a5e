#include "player/frame/selection_state.h"

PreviousCurrentObject previousCurrentObject = {-1, -1, 0};
int32_t currentObjectKind = 0;
int32_t selectionHighlight = 0;
int32_t plantSelection = 0;
int32_t selectionMarks[8192] = {};
int32_t objectBufferReadMode = 0;
