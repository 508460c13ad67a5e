#pragma once

// Effect scripts for the back end's tests, compiled into buffers of a device.

#include <cstdlib>
#include <memory>
#include <string>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"

// A buffer attached to the device with the script's effect; its error text (empty when it compiled).
struct KitEffect {
    std::unique_ptr<EffectBuffer> buffer;
    std::string error;

    KitEffect(RenderDevice& device, const std::string& script, int32_t formatFlags = 0x87) : buffer(new EffectBuffer()) {
        constructEffectBuffer(buffer.get());
        devBufferAttach(*buffer, device);
        buffer->formatFlags = formatFlags;
        if (char* text = devBufferSetEffect(*buffer, script.c_str())) {
            error = text;
            std::free(text);
        }
    }
    ~KitEffect() {
        if (buffer) devBufferFree(*buffer);
    }
    KitEffect(KitEffect&&) = default;
    EffectBuffer& operator*() const { return *buffer; }
    EffectBuffer* operator->() const { return buffer.get(); }
};

// One pass drawing the vertex colour through PROJ; `defines`, `shader` and `states` go into their
// sections, and `passes` repeats the pass (each pass's shader gets "Out = Out * PASS.p;" with a vector
// PASS.p declared, so the passes' programs differ).
std::string kitScript(const std::string& defines = "", const std::string& shader = "Out = Diffuse;",
                      const std::string& states = "", int passes = 1);
