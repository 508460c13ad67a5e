#include "platform/timer/startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

int traceState = -1;  // -1: not yet read from the environment
StartupTraceSink traceSink = nullptr;
double previousMs = -1.0;

double boottimeMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

// The process's start on the boot-time clock, from /proc (clock ticks since boot); the first
// step's own time when /proc cannot tell.
double processStartMs() {
    static double start = [] {
        std::FILE* f = std::fopen("/proc/self/stat", "r");
        if (!f) return boottimeMs();
        char text[1024] = {};
        const size_t n = std::fread(text, 1, sizeof(text) - 1, f);
        std::fclose(f);
        text[n] = '\0';
        // Field 22 (starttime) counts from the ")" that ends the command name, which may hold spaces.
        const char* p = std::strrchr(text, ')');
        if (!p) return boottimeMs();
        int field = 2;
        for (; *p && field < 22; ++p)
            if (*p == ' ') ++field;
        const long ticks = sysconf(_SC_CLK_TCK);
        if (field != 22 || ticks <= 0) return boottimeMs();
        return double(std::strtoull(p, nullptr, 10)) * 1000.0 / double(ticks);
    }();
    return start;
}

}  // namespace

bool startupTraceEnabled() {
    if (traceState < 0) {
        const char* value = std::getenv("YUB_STARTUP_TRACE");
        traceState = value && value[0] != '\0' && std::strcmp(value, "0") != 0 ? 1 : 0;
    }
    return traceState == 1;
}

void startupTraceForce(bool on) { traceState = on ? 1 : 0; }

std::string startupTraceLine(const char* step, double totalMs, double deltaMs) {
    char text[256];
    std::snprintf(text, sizeof(text), "startup: %s %.1f ms (+%.1f ms)", step, totalMs, deltaMs);
    return text;
}

void startupTraceSetSink(StartupTraceSink sink) { traceSink = sink; }

void startupTraceStep(const char* step) {
    if (!startupTraceEnabled()) return;
    const double total = boottimeMs() - processStartMs();
    const double delta = previousMs < 0.0 ? total : total - previousMs;
    previousMs = total;
    const std::string line = startupTraceLine(step, total, delta);
    if (traceSink)
        traceSink(line.c_str());
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}
