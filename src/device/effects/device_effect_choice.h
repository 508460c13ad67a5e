#pragma once

// The device effect the object draw uses for geometry without an effect of its own: chosen from the
// buffer's vertex format, its flags and the device's option cells, with its constants filled from the
// device state (bump-mapped, environment-mapped, stencil-volume, plain, vertex-lit and multi-texture
// geometry).

#include <cstdint>

struct RenderDevice;
struct EffectBuffer;

struct DeviceEffectChoice {
    EffectBuffer* effect = nullptr;  // the chosen row, null when none applies
    bool refuse = false;             // vertex-lit geometry while lighting is off: nothing is drawn
    bool lit = false;                // the vertex-lit rows were chosen
};

// A stencil-volume choice also sets the device's stencil, blend and cull states for the volume.
DeviceEffectChoice devChooseDeviceEffect(RenderDevice& device, EffectBuffer& buffer);
