#pragma once

// The kernel's event calls for fence waits, our own: an event is set by a fence reaching the value
// given to ID3D12Fence::SetEventOnCompletion, and a wait returns when it is set or its time is up.

#include "platform/d3d12/d3d12_headers.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// An auto-reset event unless manualReset; never null. The attributes and name are not used.
HANDLE CreateEventA(const SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState, const char* name);
// WAIT_OBJECT_0 when the event is or becomes set within `milliseconds` (an auto-reset event is then
// clear again), WAIT_TIMEOUT otherwise, WAIT_FAILED for a handle that is not an open event.
DWORD WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL alertable);
BOOL CloseHandle(HANDLE handle);
