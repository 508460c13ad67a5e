#include "device/device_log.h"

#include <cstdio>
#include <mutex>

std::atomic<bool> deviceLogEnabled{true};

namespace {

// Script threads log too: one line at a time, the first-write flag with it.
std::mutex logMutex;
bool firstWrite = true;

}  // namespace

void devLog(const char* text) {
    if (!deviceLogEnabled) return;
    std::lock_guard<std::mutex> lock(logMutex);
    std::FILE* file = std::fopen(DEVICE_LOG_PATH, firstWrite ? "w" : "a");
    firstWrite = false;
    if (!file) return;
    std::fprintf(file, "%s\n", text ? text : "");
    std::fclose(file);
}

void devLogRestart() {
    std::lock_guard<std::mutex> lock(logMutex);
    firstWrite = true;
}
