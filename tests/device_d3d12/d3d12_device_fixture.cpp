#include "d3d12_device_fixture.h"

#include <cstdlib>

#include "device/device_backend.h"
#include "platform/d3d12/d3d12_stand_in.h"

namespace {

// The creator hook's signature has no room for a log, so SetUp passes it through this pointer,
// which must be set before devCreateOrResize runs.
D3D12CallLog* recordingLog = nullptr;

HRESULT recordingCreator(IUnknown*, D3D_FEATURE_LEVEL, REFIID riid, void** device) {
    return d3d12CreateRecordingDevice(recordingLog, riid, device);
}

}  // namespace

void StandInMessages::collect(void* user, const char* message) {
    auto* self = static_cast<StandInMessages*>(user);
    std::lock_guard<std::mutex> hold(self->lock_);
    self->messages_.emplace_back(message);
}

void StandInMessages::start() { d3d12SetMessageSink(collect, this); }

void StandInMessages::stop() {
    d3d12SetMessageSink(nullptr, nullptr);
    std::lock_guard<std::mutex> hold(lock_);
    for (const std::string& message : messages_) ADD_FAILURE() << "unexpected message: " << message;
    messages_.clear();
}

bool StandInMessages::take(const std::string& part) {
    std::lock_guard<std::mutex> hold(lock_);
    // Only the first match is removed, so two equal messages need two calls.
    for (auto it = messages_.begin(); it != messages_.end(); ++it)
        if (it->find(part) != std::string::npos) {
            messages_.erase(it);
            return true;
        }
    return false;
}

void RecordedD3D12::SetUp() {
    messages.start();
    recordingLog = &log;
    devD3D12CreateFn = recordingCreator;
    dev = std::make_unique<RenderDevice>();
    dev->stencilEnabled = 1;
    ASSERT_EQ(devCreateOrResize(*dev, 640, 480), 1) << devCreateErrorText();
    // Creation calls move aside so that count and find see only the test's own, while heapId can
    // still search them.
    creation = log.lines();
    log.clear();
}

void RecordedD3D12::TearDown() {
    // The device goes first, while log and message sink are still connected, so a message sent
    // during its destruction also fails the test.
    dev.reset();
    devD3D12CreateFn = D3D12CreateDevice;
    recordingLog = nullptr;
    messages.stop();
}

int RecordedD3D12::count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : log.lines()) n += line.rfind(prefix, 0) == 0;
    return n;
}

int RecordedD3D12::find(const std::string& prefix, int from) const {
    const std::vector<std::string> lines = log.lines();
    for (int i = from; i < int(lines.size()); ++i)
        if (lines[size_t(i)].rfind(prefix, 0) == 0) return i;
    return -1;
}

void RecordedD3D12::frame() {
    ASSERT_TRUE(devFrameBegin(*dev));
    devFrameEndFlush(*dev);
    devPresent(*dev);
}

int RecordedD3D12::heapId(const std::string& type) const {
    const std::string call = "CreateDescriptorHeap(" + type + ",";
    for (const std::string& line : creation) {
        if (line.rfind(call, 0) != 0) continue;
        const size_t at = line.rfind("-> heap ");
        // The 8 skips "-> heap " itself: a line ending in "-> heap 3" gives 3.
        if (at != std::string::npos) return std::atoi(line.c_str() + at + 8);
    }
    return -1;
}

unsigned RecordedD3D12::references(IUnknown* object) {
    // Release returns the count that remains, which includes the caller's own reference. With one
    // other holder the count goes 2, 3, 2 and the answer is 1.
    object->AddRef();
    return object->Release() - 1;
}

RenderDevice* LavapipeD3D12::dev = nullptr;
int32_t LavapipeD3D12::createResult = 0;

void LavapipeD3D12::SetUpTestSuite() {
    devD3D12CreateFn = D3D12CreateDevice;
    dev = new RenderDevice();
    dev->stencilEnabled = 1;
    createResult = devCreateOrResize(*dev, 320, 240);
}

void LavapipeD3D12::TearDownTestSuite() {
    delete dev;
    dev = nullptr;
}

void LavapipeD3D12::SetUp() {
    // The suite's creation result is checked here, so a failed creation fails each test with its
    // reason before the body runs.
    ASSERT_EQ(createResult, 1) << "no Direct3D 12 device on lavapipe: " << devCreateErrorText();
    messages.start();
}

void LavapipeD3D12::TearDown() { messages.stop(); }
