#pragma once

// Puts the modelling library into the player: the random rewind into the frame hooks and the run
// start, the refresh of changed added objects into the frame, and the replicate box into its bank.

#include "reduvizuz/interpreter.h"

// The generators the modelling tools build (plants, grass, scattered copies, fur), called by the
// commands that make them; each answers "nothing" (false, no object) until the tools fill it.
struct ModellingToolHooks {
    bool (*plants)(RzLine& line);
    bool (*grass)(RzLine& line);
    bool (*scatter)(RzLine& line);
    bool (*fur)(RzLine& line);
};
extern ModellingToolHooks modellingToolHooks;

void reduvizuzInstall();
