/*
 * Chooses how render devices are created by swapping the global creator pointer, then builds the
 * two fixtures on that. Recorded10 makes a fresh device on the recording double for each test,
 * while Gl10 shares one real device across its suite.
 */
#include "d3d10_test_support.h"

#include <cstdlib>

// Mesa and LLVM keep a few process-wide allocations until exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libLLVM\nleak:libgallium\nleak:libglapi\nleak:libGLX_mesa\n";
}

namespace {

// The creator's signature has no room for the log, so it travels through this pointer, which must
// be set before a device is created.
D3D11CallLog* recordingLog = nullptr;

HRESULT recordingCreator(void*, uint32_t, void*, uint32_t, uint32_t, uint32_t, const DXGI_SWAP_CHAIN_DESC* desc,
                         D3D10SwapChain** swapChain, D3D10Device1** device) {
    return d3d10CreateRecordingDevice(desc, recordingLog, swapChain, device);
}

HRESULT refusingCreator(void*, uint32_t, void*, uint32_t, uint32_t, uint32_t, const DXGI_SWAP_CHAIN_DESC*,
                        D3D10SwapChain**, D3D10Device1**) {
    return DXGI_ERROR_UNSUPPORTED;
}

}  // namespace

void useRecordingCreator10(D3D11CallLog* log) {
    recordingLog = log;
    devCreateDevice10Fn = recordingCreator;
}

void useRefusingCreator10() { devCreateDevice10Fn = refusingCreator; }
void useRealCreator10() { devCreateDevice10Fn = D3D10CreateDeviceAndSwapChain1; }

void Recorded10::SetUp() {
    useRecordingCreator10(&log);
    dev = std::make_unique<RenderDevice>();
    dev->stencilEnabled = 1;
    ASSERT_EQ(devCreateOrResize(*dev, 640, 480), 1);
    // Drops the creation calls, so tests count only their own.
    log.clear();
}

void Recorded10::TearDown() {
    dev.reset();
    useRealCreator10();
}

int Recorded10::count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : log.lines()) n += line.rfind(prefix, 0) == 0;
    // rfind from position 0 matches only at the line's start.
    return n;
}

RenderDevice* Gl10::dev = nullptr;
int32_t Gl10::createResult = 0;

void Gl10::SetUpTestSuite() {
    // The final 0 keeps a value already set in the environment.
    setenv("LP_NUM_THREADS", "0", 0);
    useRealCreator10();
    dev = new RenderDevice();
    dev->stencilEnabled = 1;
    createResult = devCreateOrResize(*dev, 320, 240);
}

void Gl10::TearDownTestSuite() {
    delete dev;
    dev = nullptr;
}

void Gl10::SetUp() { ASSERT_EQ(createResult, 1) << d3d10LastCreateError(); }
