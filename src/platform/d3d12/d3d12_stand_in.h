#pragma once

// The stand-in's own calls beside Direct3D 12's. D3D12CreateDevice (declared by d3d12.h) makes a
// device on the Vulkan loader's first device; d3d12CreateRecordingDevice makes the test double. The
// stand-in reports what it refuses (a call Direct3D 12 refuses, a method it does not implement) once
// per device and kind, through the message sink.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/d3d12/d3d12_headers.h"

// Lines describing calls, e.g. "ClearRenderTargetView(rtv 1:0, 0.2 0.4 0.6 1)"; filled by recording
// devices. Objects are named by the number the device gave them when it made them.
class D3D12CallLog {
public:
    void add(std::string line);
    std::vector<std::string> lines() const;
    void clear();

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};

// The recording double: the same interfaces, descriptions, resource states, descriptors, mapped
// memory and refusals as the Vulkan device, every call written to `log` (which may be null), nothing
// executed. A queue signal completes at once.
HRESULT d3d12CreateRecordingDevice(D3D12CallLog* log, REFIID riid, void** device);

// The Vulkan device's name ("llvmpipe (...)"); "recording" for the double; "" for anything else.
std::string d3d12AdapterName(ID3D12Device* device);

// Loads the Vulkan drivers and layers on a thread of its own, beside the rest of a program's start-up:
// loading them (a CPU driver's code generator among them) is most of the cost of the first device.
// The first D3D12CreateDevice waits for it; calling it more than once, or never, is harmless.
void d3d12LoadDriversEarly();

// Why the last D3D12CreateDevice on this thread failed ("" after a success).
std::string d3d12LastCreateError();

// Where the stand-in's messages go: standard error until a sink is set (null restores it). Called
// from any thread that uses a device.
using D3D12MessageSink = void (*)(void* user, const char* message);
void d3d12SetMessageSink(D3D12MessageSink sink, void* user);

// Devices created after this call run under the Vulkan validation layer, each warning or error going
// to the message sink as "vulkan validation: ...". For the stand-in's own tests.
void d3d12SetValidation(bool on);

// A blob of `size` bytes, uninitialised.
HRESULT D3DCreateBlob(SIZE_T size, ID3DBlob** blob);
