#pragma once

// Device records of the Direct3D 12 back end for the tests: one on the stand-in's recording double
// (every call logged, nothing executed) made afresh for each test, and one on lavapipe for the whole
// program, whose work is read back. Every message the stand-in sends (a call Direct3D 12 refuses)
// fails the test unless the test takes it.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/d3d12/device_d3d12.h"
#include "device/render_device.h"

// Messages of the stand-in, collected from the moment a fixture starts.
class StandInMessages {
public:
    void start();
    // Fails the running test for every message not taken.
    void stop();
    // A message containing part arrived; it is taken.
    bool take(const std::string& part);

private:
    static void collect(void* user, const char* message);
    std::mutex lock_;
    std::vector<std::string> messages_;
};

class RecordedD3D12 : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    RenderDeviceBackend& d3d() const { return *dev->backend; }
    std::vector<std::string> calls() const { return log.lines(); }
    // Logged calls since the last clear starting with prefix.
    int count(const std::string& prefix) const;
    // The index of the first logged call starting with prefix at or after `from`; -1 when none.
    int find(const std::string& prefix, int from = 0) const;
    // Frame begin, the frame-end flush and the present.
    void frame();
    // The number the double gave the heap of this type ("rtv", "dsv", "cbv_srv_uav") at creation.
    int heapId(const std::string& type) const;
    // References held on an object besides the caller's own.
    static unsigned references(IUnknown* object);

    D3D12CallLog log;
    std::vector<std::string> creation;  // the calls of device creation
    std::unique_ptr<RenderDevice> dev;
    StandInMessages messages;
};

// The device on lavapipe, off screen, made once for the program on a 320 x 240 back buffer.
class LavapipeD3D12 : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static RenderDevice* dev;
    static int32_t createResult;
    StandInMessages messages;
};
