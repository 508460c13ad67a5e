#pragma once

// The page start-up writes when the graphics device cannot be created: what went wrong, in English
// and French, the name of the display adapter and five links to driver help.

#include <string>

// The five addresses of the page's links (settings; the defaults point at this platform's help).
struct TroubleshootingLinks {
    std::string nvidia = "https://wiki.debian.org/NvidiaGraphicsDrivers";
    std::string ati = "https://wiki.debian.org/AtiHowTo";
    std::string intel = "https://wiki.debian.org/GraphicsCard#Intel";
    std::string search = "https://www.google.com/search?q=linux+graphics+card+driver";
    std::string runtime = "https://docs.mesa3d.org/download.html";
};
extern TroubleshootingLinks troubleshootingLinks;

inline constexpr int DISPLAY_ADAPTER_TEXT_SIZE = 128;
// The description of the first display adapter, filled when the page is written.
extern char displayAdapterText[DISPLAY_ADAPTER_TEXT_SIZE];

// The page's bytes (Windows-1252, line feeds) with `adapter` in its two places.
std::string troubleshootingPageText(const std::string& adapter, const TroubleshootingLinks& links);

// Takes display 0's name into displayAdapterText and writes the page to path; false, with nothing
// written, when the file cannot be created.
bool troubleshootingPageWrite(const char* path);
