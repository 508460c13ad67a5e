// Declarations and a formula from the input (split at the first zero byte), composed and compiled
// into a formula surface builder; a formula that compiles is evaluated at 8 points and polygonised
// on a coarse grid. A watchdog sets the stop request after 50 ms, so declarations that loop end.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "modelling/metaball_field.h"
#include "modelling/surface_builder.h"
#include "script/run/run_stop.h"

namespace {

// Sets the stop request unless finished within the time.
class Watchdog {
public:
    explicit Watchdog(std::chrono::milliseconds limit)
        : thread_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) scriptRequestStop(STOP_FOR_WAIT);
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
        scriptClearStop(STOP_FOR_WAIT);
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string declarations = input.substr(0, split);
    const std::string formula = split == std::string::npos ? std::string() : std::string(input.c_str() + split + 1);

    modellingGridCap = 1 << 12; // keeps a polygonisation short
    static SurfaceBuilder* builder = surfaceCreate();
    std::vector<std::string> errors;
    const Watchdog watchdog(std::chrono::milliseconds(50));
    if (surfaceCompileFormula(builder, formula.c_str(), declarations.c_str(), &errors)) {
        for (int c = 0; c < 8; ++c)
            surfaceEvaluate(builder, {c & 4 ? 1.5f : -0.5f, c & 2 ? 2.0f : -3.0f, c & 1 ? 0.25f : 16.0f});
        surfaceSetLevel(builder, 0.5f, 1e-4f);
        builder->cellSize = 8.0f;
        surfacePolygonize(builder);
        for (int32_t f = 0; f < builder->mesh.faceCount; ++f) {
            const MeshFace& face = builder->mesh.faces[f];
            if (face.v0 < 0 || face.v1 < 0 || face.v2 < 0 || face.v0 >= builder->mesh.vertexCount ||
                face.v1 >= builder->mesh.vertexCount || face.v2 >= builder->mesh.vertexCount)
                __builtin_trap();
        }
        surfaceRelease(builder);
    } else if (errors.empty()) {
        __builtin_trap(); // a refused compile always says why
    }
    return 0;
}
