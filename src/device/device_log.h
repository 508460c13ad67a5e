#pragma once

// The engine log file "red3a_log.txt" in the working folder: the log built-ins and the player write
// lines to it. The first line of a run replaces the previous run's file. A file that cannot be
// written is said once on standard error, with its path; the lines are then lost.

#include <atomic>

inline constexpr const char* DEVICE_LOG_PATH = "red3a_log.txt";

// Lines are written only while the switch is on; it starts on.
extern std::atomic<bool> deviceLogEnabled;

// Appends the text and a line end (nothing while the switch is off).
void devLog(const char* text);

// The next line starts the file afresh, as at program start.
void devLogRestart();

// The file the lines go to: DEVICE_LOG_PATH in the working folder unless a program names another
// (the demo tools keep theirs out of the folder they are started from). Set before the first line.
void devLogSetPath(const char* path);
// Every line written is also handed to `echo`, after it is in the file (null: none).
using DeviceLogEcho = void (*)(const char* line);
void devLogSetEcho(DeviceLogEcho echo);
