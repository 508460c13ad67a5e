#include "platform/files/open_with_default.h"

#include <spawn.h>
#include <sys/types.h>

extern char** environ;

bool fileOpenWithDefaultApplication(const char* path) {
    if (!path || !*path) return false;
    char opener[] = "xdg-open";
    char* argv[] = {opener, const_cast<char*>(path), nullptr};
    pid_t pid = 0;
    // The opener hands the file on and ends; it is not waited for (a SIGCHLD left at its default
    // is reaped by the process end).
    return posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0;
}
