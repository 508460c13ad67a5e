#pragma once

// Pieces shared by the render-pass tests on the recording double: a private scene on the test's
// device, probe effects that declare every constant the passes send, and read-back of a constant by
// name.

#include <memory>
#include <string>
#include <vector>

#include "device/buffers/effect_buffer.h"
#include "device/render_device.h"
#include "scene/scene_context.h"

// An effect record declaring the passes' constants (value_coef in place of Range with valueCoef),
// without shaders: its constants land in its CPU images and a draw with it draws nothing.
class ProbeEffects {
public:
    explicit ProbeEffects(RenderDevice& device) : device_(device) {}
    ~ProbeEffects();
    EffectBuffer* make(bool valueCoef = false);

private:
    RenderDevice& device_;
    std::vector<EffectBuffer*> made_;
};

// The floats of a constant as the effect holds them; empty when the effect does not declare it.
std::vector<float> constantOf(const EffectBuffer& effect, const char* name);
// Whether any float of the constant is non-zero (the probes start with every constant zero).
bool wasSent(const EffectBuffer& effect, const char* name);

struct SceneRecordDeleter {
    void operator()(SceneContext* scene) const;
};
using SceneRecord = std::unique_ptr<SceneContext, SceneRecordDeleter>;
// A zero-filled scene drawing with the device.
SceneRecord makeSceneRecord(RenderDevice& device);

// The clone built-ins a pre-shader calls, setTemporaryCloneWO (the object drawn) and
// actualCloneDoNotDraw, as their rows say, while their rows are still pending: they write the
// current scene's drawObject and draw (the clone walks make the clone's scene current).
void registerCloneBuiltinStandIns();
