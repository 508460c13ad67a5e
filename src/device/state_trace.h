#pragma once

// An observer of every devSetState call, in call order (null: none). The render-pass tests read the
// state sequence of a pass through it.

#include <cstdint>

using DeviceStateObserver = void (*)(void* data, int32_t kind, int32_t value);

struct DeviceStateTrace {
    DeviceStateObserver observer = nullptr;
    void* data = nullptr;
};

extern DeviceStateTrace devStateTrace;
