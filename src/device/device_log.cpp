/*
 * Appends text lines to a log file, opening and closing it for every line. One mutex guards the
 * path, the first-write flag, the said-once flag and the echo, which the setters change and devLog
 * reads.
 */
#include "device/device_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

std::atomic<bool> deviceLogEnabled{true};

namespace {

// Script threads log too: one line at a time, the first-write flag with it.
std::mutex logMutex;
bool firstWrite = true;
bool unwritableSaid = false;
std::string logPath = DEVICE_LOG_PATH;
DeviceLogEcho logEcho = nullptr;

}  // namespace

void devLog(const char* text) {
    if (!deviceLogEnabled) return;
    std::lock_guard<std::mutex> lock(logMutex);
    // Mode "w" empties the file for the first line after a start, a restart or a new path; later
    // lines append.
    std::FILE* file = std::fopen(logPath.c_str(), firstWrite ? "w" : "a");
    firstWrite = false;
    if (file) {
        std::fprintf(file, "%s\n", text ? text : "");
        std::fclose(file);
    } else if (!unwritableSaid) {
        // Once per file: the run goes on, its lines only lost.
        unwritableSaid = true;
        // Read before the path is resolved, since later library calls may change errno.
        const char* why = std::strerror(errno);
        std::error_code error;
        const std::filesystem::path where = std::filesystem::absolute(logPath, error);
        std::fprintf(stderr, "The log \"%s\" cannot be written: %s; the run goes on without it.\n",
                     error ? logPath.c_str() : where.c_str(), why);
    }
    // Runs even when the file did not open, and still under the lock, so an echo must not call any
    // function here that takes it.
    if (logEcho) logEcho(text ? text : "");
}

void devLogSetPath(const char* path) {
    std::lock_guard<std::mutex> lock(logMutex);
    logPath = path && *path ? path : DEVICE_LOG_PATH;
    firstWrite = true;
    unwritableSaid = false;
}

void devLogSetEcho(DeviceLogEcho echo) {
    std::lock_guard<std::mutex> lock(logMutex);
    logEcho = echo;
}

void devLogRestart() {
    std::lock_guard<std::mutex> lock(logMutex);
    firstWrite = true;
}
