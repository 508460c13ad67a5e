#pragma once

#include "platform/d3d11/d3d11_device.h"

// The device creator of tests that draw: a recording device that logs its calls into recordingLog.
inline D3D11CallLog recordingLog;

inline HRESULT recordingCreator(void*, uint32_t, void*, uint32_t, const D3D_FEATURE_LEVEL*, uint32_t, uint32_t,
                                const DXGI_SWAP_CHAIN_DESC* desc, D3D11SwapChain** swapChain, D3D11Device** device,
                                D3D_FEATURE_LEVEL* level, D3D11DeviceContext** context) {
    if (level) *level = D3D_FEATURE_LEVEL_11_0;
    return d3d11CreateRecordingDevice(desc, &recordingLog, swapChain, device, context);
}
