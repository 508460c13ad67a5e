/*
 * Creates a device, its immediate context and, if asked, a swap chain, either over a GL surface
 * (for a window or headless) or with a call log in place of the surface. Both paths check the
 * arguments first, then build device, context and swap chain in that order, because each later
 * object takes the earlier ones. Local references own the objects until the end, so a failed call
 * leaves the caller's object pointers unwritten. The GL path also keeps the text of its last
 * result in one string shared by all threads behind a mutex.
 */
#include <SDL.h>

#include <mutex>

#include "platform/d3d11/d3d11_device.h"
#include "platform/d3d11/gl_context.h"
#include "platform/d3d11/recording_context.h"

namespace {

std::mutex errorLock;
std::string lastError;

// Stores the text and passes hr through, so a failing check can record its reason and return in
// one statement.
HRESULT fail(HRESULT hr, const std::string& why) {
    std::lock_guard<std::mutex> hold(errorLock);
    lastError = why;
    return hr;
}

bool swapDescOk(const DXGI_SWAP_CHAIN_DESC* desc) {
    return desc && desc->BufferDesc.Width > 0 && desc->BufferDesc.Height > 0 &&
           desc->BufferDesc.Width <= D3D11_REQ_TEXTURE2D_DIMENSION && desc->BufferDesc.Height <= D3D11_REQ_TEXTURE2D_DIMENSION &&
           (desc->BufferDesc.Format == DXGI_FORMAT_R8G8B8A8_UNORM || desc->BufferDesc.Format == DXGI_FORMAT_B8G8R8A8_UNORM);
}

}  // namespace

// Returns a copy taken under the lock, so another thread's failure can't change the string while
// the caller reads it.
std::string d3d11LastCreateError() {
    std::lock_guard<std::mutex> hold(errorLock);
    return lastError;
}

HRESULT D3D11CreateDeviceAndSwapChain(void* adapter, uint32_t driverType, void*, uint32_t,
                                      const D3D_FEATURE_LEVEL* featureLevels, uint32_t featureLevelCount, uint32_t,
                                      const DXGI_SWAP_CHAIN_DESC* desc, D3D11SwapChain** swapChain,
                                      D3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                                      D3D11DeviceContext** context) {
    if (adapter || driverType != D3D_DRIVER_TYPE_HARDWARE) return fail(DXGI_ERROR_UNSUPPORTED, "only the hardware driver");
    // A count of 0 accepts the default level. A null list with a count above 0 leaves this false
    // and is refused; otherwise 11_0 may stand anywhere in the list.
    bool offered = featureLevelCount == 0;
    for (uint32_t i = 0; featureLevels && i < featureLevelCount; ++i)
        offered |= featureLevels[i] == D3D_FEATURE_LEVEL_11_0;
    if (!offered) return fail(DXGI_ERROR_UNSUPPORTED, "only feature level 11_0");
    // Checked before the surface is made, so bad arguments cost no GL set-up.
    if (!swapDescOk(desc)) return fail(E_INVALIDARG, "bad swap-chain description");
    if (!device || !context) return fail(E_INVALIDARG, "no device or context out-parameter");

    std::string error;
    std::unique_ptr<GlSurface> surface =
        desc->OutputWindow ? GlSurface::createForWindow(static_cast<SDL_Window*>(desc->OutputWindow), &error)
                           : GlSurface::createHeadless(&error);
    if (!surface) return fail(DXGI_ERROR_UNSUPPORTED, error);

    // One graveyard is shared by the context and the device, which passes it on to the buffers,
    // textures, views, shaders, layouts and samplers it creates.
    auto graveyard = std::make_shared<GpuGraveyard>();
    D3D11Ref<D3D11Device> made(new D3D11Device(graveyard, nullptr));
    D3D11Ref<GlDeviceContext> immediate(new GlDeviceContext(made.get(), std::move(surface), graveyard));
    if (swapChain) {
        D3D11Ref<GlSwapChain> chain(new GlSwapChain(made.get(), *desc, immediate.get()));
        HRESULT hr = chain->init();
        if (FAILED(hr)) return fail(hr, "no back buffer");
        *swapChain = chain.get();
        // The local reference ends with this block, so the caller's pointer needs a count of its
        // own.
        chain->AddRef();
    }
    if (featureLevel) *featureLevel = D3D_FEATURE_LEVEL_11_0;
    *device = made.get();
    made->AddRef();
    *context = immediate.get();
    immediate->AddRef();
    // Success goes through the same helper to wipe the text of an earlier failure.
    fail(S_OK, "");
    return S_OK;
}

HRESULT d3d11CreateRecordingDevice(const DXGI_SWAP_CHAIN_DESC* desc, D3D11CallLog* log, D3D11SwapChain** swapChain,
                                   D3D11Device** device, D3D11DeviceContext** context) {
    if (!swapDescOk(desc) || !device || !context) return E_INVALIDARG;
    // Without a graveyard the device keeps zeroed CPU bytes even for resources created without
    // initial data.
    D3D11Ref<D3D11Device> made(new D3D11Device(nullptr, log));
    D3D11Ref<RecordingDeviceContext> immediate(new RecordingDeviceContext(made.get(), log));
    if (swapChain) {
        D3D11Ref<RecordingSwapChain> chain(new RecordingSwapChain(made.get(), *desc, immediate.get()));
        HRESULT hr = chain->init();
        if (FAILED(hr)) return hr;
        *swapChain = chain.get();
        chain->AddRef();
    }
    *device = made.get();
    made->AddRef();
    *context = immediate.get();
    immediate->AddRef();
    return S_OK;
}

HRESULT d3d11CreateRecordingDeviceAndSwapChain(void*, uint32_t, void*, uint32_t, const D3D_FEATURE_LEVEL*, uint32_t,
                                               uint32_t, const DXGI_SWAP_CHAIN_DESC* desc, D3D11SwapChain** swapChain,
                                               D3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                                               D3D11DeviceContext** context) {
    // The level is reported even when the creation below then fails; the unnamed arguments are
    // ignored.
    if (featureLevel) *featureLevel = D3D_FEATURE_LEVEL_11_0;
    return d3d11CreateRecordingDevice(desc, nullptr, swapChain, device, context);
}
