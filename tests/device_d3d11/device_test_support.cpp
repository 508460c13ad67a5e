/*
 * Provides the fixtures and helpers that the device tests share. Device creation goes through the
 * pointer devCreateDeviceFn, which the use... functions aim at a recording, a refusing or the real
 * creator. RecordedDevice swaps the recording one in before it creates its device and restores the
 * real one afterwards, while GlDevice reads textures back from a real device.
 */
#include "device_test_support.h"

#include <cstdlib>
#include <cstring>

#include "device/d3d11/device_d3d11.h"

// Mesa and LLVM keep a few process-wide allocations until exit.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its exact name, hence the C linkage. Each line silences
    // leaks whose stack contains that module.
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libLLVM\nleak:libgallium\nleak:libglapi\nleak:libGLX_mesa\n";
}

namespace {

// The creator's signature is fixed by Direct3D and has no place for a log, so the log is handed
// over here before creation.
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
    // Leaves the output pointers untouched, so the caller gets no objects to release.
    return DXGI_ERROR_UNSUPPORTED;
}

}  // namespace

uint32_t wordAt(const uint8_t* bytes, size_t at) {
    uint32_t w;
    // A copy works at any byte offset, where a cast pointer would need an aligned one.
    std::memcpy(&w, bytes + at, 4);
    return w;
}

float floatAt(const uint8_t* bytes, size_t at) {
    float f;
    std::memcpy(&f, bytes + at, 4);
    return f;
}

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
    // Drops the calls made by creation, so that a test sees only its own.
    log.clear();
}

void RecordedDevice::TearDown() {
    // The device goes first, while the log it writes to still exists.
    dev.reset();
    useRealCreator();
}

int RecordedDevice::count(const std::string& prefix) const {
    int n = 0;
    // A search from the end that is limited to position 0 can match only at the start of the line;
    // the comparison adds 0 or 1.
    for (const std::string& line : log.lines()) n += line.rfind(prefix, 0) == 0;
    return n;
}

void pixel_backend::useRealDevice() { useRealCreator(); }
void pixel_backend::testBegins(RenderDevice&) {}
void pixel_backend::testEnds(RenderDevice&) {}

std::vector<uint8_t> GlDevice::readLevel(D3D11Texture2D* texture, uint32_t level) {
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    D3D11Ref<D3D11Texture2D> source;
    source.share(texture);
    if (desc.Usage == D3D11_USAGE_DYNAMIC) {
        D3D11_TEXTURE2D_DESC onGpu = desc;
        onGpu.Usage = D3D11_USAGE_DEFAULT;
        // A default texture may not have CPU access flags, so usage and flags change together.
        onGpu.CPUAccessFlags = 0;
        D3D11Ref<D3D11Texture2D> copy;
        if (FAILED(dev->backend->device->CreateTexture2D(&onGpu, nullptr, copy.put()))) return {};
        dev->backend->context->CopyResource(copy.get(), texture);
        source = copy;
    }
    desc.Usage = D3D11_USAGE_STAGING;
    // Staging textures can't be bound to the pipeline, and creation fails if bind flags remain.
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    D3D11Ref<D3D11Texture2D> staging;
    if (FAILED(dev->backend->device->CreateTexture2D(&desc, nullptr, staging.put()))) return {};
    dev->backend->context->CopyResource(staging.get(), source.get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // The staging copy keeps the mip count of the source, so the level number is also its
    // subresource index.
    if (FAILED(dev->backend->context->Map(staging.get(), level, D3D11_MAP_READ, 0, &mapped))) return {};
    uint32_t w = staging->levelWidth(level), h = staging->levelHeight(level);
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    // Mapped rows may be padded to RowPitch, so they are copied singly into a packed result: a
    // level 3 pixels wide takes 12 bytes a row here, whatever the pitch.
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(&pixels[size_t(y) * w * 4], static_cast<const uint8_t*>(mapped.pData) + size_t(y) * mapped.RowPitch,
                    size_t(w) * 4);
    dev->backend->context->Unmap(staging.get(), level);
    return pixels;
}
