#pragma once

// Turning a program file into a ready project: the previous run stopped and its program dropped,
// the pack's project blocks read, the script host reset and the main program compiled.

#include <cstdint>

struct MainSceneTexts;

// 1 while a project load runs (the editor grid then lies at height 0).
extern int32_t projectLoading;

// mode 0: first load, 1: reload. False, with the reason on standard error and in the log, when the
// file cannot be read as a pack or its program does not compile; the run must then not start.
bool projectLoad(const char* path, int32_t mode);
// The same with the program file already read and checked into *texts (taken by the load).
bool projectLoadTexts(const char* path, int32_t mode, MainSceneTexts* texts);

// Points the script host's reset (resetScriptHost, between the drop and the compile) at the
// player: the pack's program text as the main program text, the base placement taken from the
// scene as it stands, a fresh frame timer. Project load installs them before every reset.
void projectLoadInstallHostHooks();
