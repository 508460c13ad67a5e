#pragma once

// The DXGI calls of the Direct3D 12 program, our own shapes (DirectX-Headers has no dxgi.h): a factory
// that makes a swap chain for a window, and a swap chain of two or more back buffers that alternate.
// The window is the one the window layer made for Vulkan (winVulkanWindow); with none the swap chain
// is off screen and a present shows nothing. With a window each present copies the back buffer into
// an image of the window's Vulkan surface (FIFO).

#include "platform/d3d12/d3d12_headers.h"

typedef UINT DXGI_USAGE;
inline constexpr DXGI_USAGE DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;
inline constexpr UINT DXGI_MWA_NO_ALT_ENTER = 2;

enum DXGI_SCALING { DXGI_SCALING_STRETCH = 0, DXGI_SCALING_NONE = 1, DXGI_SCALING_ASPECT_RATIO_STRETCH = 2 };

enum DXGI_SWAP_EFFECT {
    DXGI_SWAP_EFFECT_DISCARD = 0,
    DXGI_SWAP_EFFECT_SEQUENTIAL = 1,
    DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL = 3,
    DXGI_SWAP_EFFECT_FLIP_DISCARD = 4,
};

enum DXGI_ALPHA_MODE {
    DXGI_ALPHA_MODE_UNSPECIFIED = 0,
    DXGI_ALPHA_MODE_PREMULTIPLIED = 1,
    DXGI_ALPHA_MODE_STRAIGHT = 2,
    DXGI_ALPHA_MODE_IGNORE = 3,
};

struct DXGI_SWAP_CHAIN_DESC1 {
    UINT Width;
    UINT Height;
    DXGI_FORMAT Format;
    BOOL Stereo;
    DXGI_SAMPLE_DESC SampleDesc;
    DXGI_USAGE BufferUsage;
    UINT BufferCount;
    DXGI_SCALING Scaling;
    DXGI_SWAP_EFFECT SwapEffect;
    DXGI_ALPHA_MODE AlphaMode;
    UINT Flags;
};

class IDXGISwapChain1 : public IUnknown {
public:
    // Buffer `index` as an ID3D12Resource, in the PRESENT state between presents.
    virtual HRESULT GetBuffer(UINT index, REFIID riid, void** surface) = 0;
    virtual HRESULT Present(UINT syncInterval, UINT flags) = 0;
    // Fails with DXGI_ERROR_INVALID_CALL while a back buffer is referenced outside the swap chain.
    // A count, size or format of 0 keeps the current one; the next buffer is then buffer 0.
    virtual HRESULT ResizeBuffers(UINT bufferCount, UINT width, UINT height, DXGI_FORMAT format, UINT flags) = 0;
    virtual HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) = 0;
};

class IDXGISwapChain3 : public IDXGISwapChain1 {
public:
    virtual UINT GetCurrentBackBufferIndex() = 0;
};

class IDXGIFactory4 : public IUnknown {
public:
    // `device` is the command queue the presents go through; `window` null makes an off-screen swap
    // chain. Only FLIP_SEQUENTIAL and FLIP_DISCARD, format 28, one sample, two buffers or more.
    virtual HRESULT CreateSwapChainForHwnd(IUnknown* device, void* window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                           const void* fullscreenDesc, IUnknown* restrictToOutput,
                                           IDXGISwapChain1** swapChain) = 0;
    // Nothing to do: the window layer owns the window's keys.
    virtual HRESULT MakeWindowAssociation(void* window, UINT flags) = 0;
};

__CRT_UUID_DECL(IDXGISwapChain1, 0x790a45f7, 0x0d42, 0x4876, 0x98, 0x3a, 0x0a, 0x55, 0xcf, 0xe6, 0xf4, 0xaa)
__CRT_UUID_DECL(IDXGISwapChain3, 0x94d99bdb, 0xf1f8, 0x4ab0, 0xb2, 0x36, 0x7d, 0xa0, 0x17, 0x0e, 0xda, 0xb1)
__CRT_UUID_DECL(IDXGIFactory4, 0x1bc6ea02, 0xef36, 0x464f, 0xbf, 0x0c, 0x21, 0xca, 0x39, 0xe5, 0x16, 0x8a)

inline const IID IID_IDXGISwapChain1 = __uuidof(IDXGISwapChain1);
inline const IID IID_IDXGISwapChain3 = __uuidof(IDXGISwapChain3);
inline const IID IID_IDXGIFactory4 = __uuidof(IDXGIFactory4);

// Flags 0 or DXGI_CREATE_FACTORY_DEBUG (1); riid IDXGIFactory4.
HRESULT CreateDXGIFactory2(UINT flags, REFIID riid, void** factory);
