#pragma once

// The start configuration "data/player.conf": the program file, a second line nothing reads, and
// the display mode ("fullscreen", "fullscreenlowres", anything else a window).

#include <cstdio>
#include <string>

constexpr const char* PLAYER_CONF_PATH = "data/player.conf";
constexpr int PLAYER_CONF_LINE_SIZE = 1024;  // at most 1023 characters and the terminator

struct PlayerConfig {
    char programPath[PLAYER_CONF_LINE_SIZE];  // line 1: the project's program file
    char secondLine[PLAYER_CONF_LINE_SIZE];   // line 2: kept, read by nothing
};

extern PlayerConfig playerConfig;

// Ends the text at its first CR or LF.
void lineTrimEnd(char* text);

// Reads the first three lines of the file into programPath, secondLine and displayMode, each cut
// by lineTrimEnd; a line the file lacks reads as empty. False, with a message in *error, when the
// file cannot be opened or read or one of the three lines is longer than 1023 characters (a CR
// before the line feed is part of the line end); the outputs are then unspecified.
bool playerConfigRead(const char* path, PlayerConfig* config, char (&displayMode)[PLAYER_CONF_LINE_SIZE],
                      std::string* error);

// The same from an open file; name is what the messages call it.
bool playerConfigReadStream(std::FILE* file, const char* name, PlayerConfig* config,
                            char (&displayMode)[PLAYER_CONF_LINE_SIZE], std::string* error);
