#include "device/device_log.h"

#include <cstdio>
#include <mutex>
#include <string>

std::atomic<bool> deviceLogEnabled{true};

namespace {

// Script threads log too: one line at a time, the first-write flag with it.
std::mutex logMutex;
bool firstWrite = true;
std::string logPath = DEVICE_LOG_PATH;
DeviceLogEcho logEcho = nullptr;

}  // namespace

void devLog(const char* text) {
    if (!deviceLogEnabled) return;
    std::lock_guard<std::mutex> lock(logMutex);
    std::FILE* file = std::fopen(logPath.c_str(), firstWrite ? "w" : "a");
    firstWrite = false;
    if (file) {
        std::fprintf(file, "%s\n", text ? text : "");
        std::fclose(file);
    }
    if (logEcho) logEcho(text ? text : "");
}

void devLogSetPath(const char* path) {
    std::lock_guard<std::mutex> lock(logMutex);
    logPath = path && *path ? path : DEVICE_LOG_PATH;
    firstWrite = true;
}

void devLogSetEcho(DeviceLogEcho echo) {
    std::lock_guard<std::mutex> lock(logMutex);
    logEcho = echo;
}

void devLogRestart() {
    std::lock_guard<std::mutex> lock(logMutex);
    firstWrite = true;
}
