// The 32-bit player on Direct3D 10.1.

#include "apps/player_entry.h"

int main(int argc, char** argv) { return playerMain(argc, argv, PlayerProgramHooks{}); }
