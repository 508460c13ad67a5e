/*
 * In a non-zero run mode, passes pending changes to the hook; without a hook they are dropped.
 */
#include "player/frame/added_refresh.h"

int32_t playerRunMode = 0;
uint8_t addedChangesPending = 0;
void (*addedRefreshHook)() = nullptr;

void frameRefreshPendingAdded()
{
    if (playerRunMode == 0 || addedChangesPending == 0)
        return;
    if (addedRefreshHook != nullptr)
        addedRefreshHook();
    addedChangesPending = 0;
}
