/*
 * Holds the two mode switches that editing commands and renders share.
 */
#include "render/editing_state.h"

int32_t selectionMode = 0;
int32_t addedSelectionMode = 0;
