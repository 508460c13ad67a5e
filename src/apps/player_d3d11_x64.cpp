// The native 64-bit player.

#include "platform/window/window_system.h"
#include "player/program_entry.h"

int main() {
    const int status = WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
    // Shuts the platform down after the run, keeping WinMain's status.
    winPlatformShutdown();
    return status;
}
