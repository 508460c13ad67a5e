/*
 * Prints a message to stderr the first time its name is seen, and again only after the names are
 * cleared.
 */
#include "foundation/note_once.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {

std::mutex notedMutex;
// Callers hold notedMutex while they use the returned set.
std::set<std::string>& notedNames() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

bool noteOnce(const std::string& name, const std::string& message) {
    {
        std::lock_guard<std::mutex> lock(notedMutex);
        if (!notedNames().insert(name).second) return false;
    }
    // Printed after the lock is released, so slow output does not block other callers.
    std::fprintf(stderr, "%s\n", message.c_str());
    return true;
}

void noteOnceForget() {
    std::lock_guard<std::mutex> lock(notedMutex);
    notedNames().clear();
}
