#pragma once

// The program's global records put into their start state, row by row in a fixed order, by main
// before anything else runs: nothing here waits on the order in which C++ initialises statics.

// Rows of libraries above the player, run at their place in the order.
struct StaticSetupRows {
    void (*mainScene)() = nullptr;  // constructs the main scene (and fills the scene's hooks first)
    void (*modelling)() = nullptr;  // constructs the two metaball fields and the voxel volume
    void (*netDiscovery)() = nullptr;  // resets the two LAN discovery records
    void (*gui)() = nullptr;  // constructs the toolbar and the GUI's window manager
};

void staticSetup(const StaticSetupRows& above);

// Releases what the rows allocated (the program does this as it exits).
void staticRelease();
