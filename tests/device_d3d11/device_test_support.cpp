#include "device_test_support.h"

// Mesa and LLVM keep a few process-wide allocations until exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libLLVM\nleak:libgallium\nleak:libglapi\nleak:libGLX_mesa\n";
}

namespace {

D3D11CallLog* recordingLog = nullptr;

HRESULT recordingCreator(void*, uint32_t, void*, uint32_t, const D3D_FEATURE_LEVEL*, uint32_t, uint32_t,
                         const DXGI_SWAP_CHAIN_DESC* desc, D3D11SwapChain** swapChain, D3D11Device** device,
                         D3D_FEATURE_LEVEL* level, D3D11DeviceContext** context) {
    if (level) *level = D3D_FEATURE_LEVEL_11_0;
    return d3d11CreateRecordingDevice(desc, recordingLog, swapChain, device, context);
}

HRESULT refusingCreator(void*, uint32_t, void*, uint32_t, const D3D_FEATURE_LEVEL*, uint32_t, uint32_t,
                        const DXGI_SWAP_CHAIN_DESC*, D3D11SwapChain**, D3D11Device**, D3D_FEATURE_LEVEL*,
                        D3D11DeviceContext**) {
    return DXGI_ERROR_UNSUPPORTED;
}

}  // namespace

void useRecordingCreator(D3D11CallLog* log) {
    recordingLog = log;
    devCreateDeviceFn = recordingCreator;
}

void useRefusingCreator() { devCreateDeviceFn = refusingCreator; }
void useRealCreator() { devCreateDeviceFn = D3D11CreateDeviceAndSwapChain; }

void RecordedDevice::SetUp() {
    useRecordingCreator(&log);
    dev = std::make_unique<RenderDevice>();
    dev->stencilEnabled = 1;
    ASSERT_EQ(devCreateOrResize(*dev, 640, 480), 1);
    log.clear();
}

void RecordedDevice::TearDown() {
    dev.reset();
    useRealCreator();
}

int RecordedDevice::count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : log.lines()) n += line.rfind(prefix, 0) == 0;
    return n;
}
