// devSetState: the decisions of every kind (the option cells it records, the batches and lines it
// flushes), carried to the device by the back end's operations for the kinds that change it.

#include "device/state_switcher.h"

#include <initializer_list>
#include <utility>

#include "device/device_matrices.h"
#include "device/render_device.h"
#include "device/state_trace.h"

namespace {

// Every option cell written in this file goes through here, so optionWrite sees each change.
void setOption(RenderDevice& device, int32_t cell, int32_t value) { optionWrite(device.options, cell, value); }

// Values that match no branch change nothing. Turning the feature off leaves secondaryCount as it
// was, while turning it on with 1 resets the count to a single surface.
void secondaryState(RenderDevice& device, int32_t value) {
    if (value == 0) {
        device.secondaryEnabled = 0;
    } else if (value == 1) {
        device.secondaryEnabled = 1;
        device.secondaryCount = 1;
    } else if (value == 36 || value == 37) {
        // 36 and 37 only record the aspect option; the enabled flag and the count stay untouched.
        setOption(device, OPTION_SECONDARY_ASPECT, value == 36 ? 1 : 0);
    } else if (value >= TARGET_SECONDARY_FIRST && value <= TARGET_SECONDARY_LAST) {
        // The code names the last surface in use, so the count is one more than its index: 50040
        // is surface 2 and gives a count of 3.
        device.secondaryCount = value - TARGET_SECONDARY_FIRST + 1;
        device.secondaryEnabled = 1;
    }
}

// The value is read in two parts. The low ten bits are tried first, and the bits above them matter
// only when the low part is none of the five known codes. So 0xC00 + 72 switches bump animation on
// and never reaches the 0xC00 branch.
void kind23(RenderDevice& device, int32_t value) {
    int32_t low = value & 1023;
    if (low == 72 || low == 75) {
        setOption(device, OPTION_BUMP_ANIMATION, low == 72 ? 1 : 0);
    } else if (low == 73 || low == 85 || low == 74) {
        setOption(device, OPTION_KIND23_A, low == 73 ? 1 : low == 85 ? 2 : 0);
    } else {
        int32_t high = value & ~1023;
        if (high == 0x3C00 || high == 0x1C00) {
            setOption(device, OPTION_KIND23_C, 0);
            setOption(device, OPTION_KIND23_A, 0);
        } else if (high == 0xC00) {
            setOption(device, OPTION_KIND23_C, 2);
            setOption(device, OPTION_KIND23_A, 0);
        } else if (high == 0x400 || (value & 0x4000)) {
            // Unlike the two branches above, this one leaves OPTION_KIND23_A at its earlier value.
            // Bit 0x4000 is enough on its own, whatever other high bits are set.
            setOption(device, OPTION_KIND23_C, 3);
        }
    }
}

// Sets cell to the value paired with v in pairs {v, cellValue}; nothing for other values.
void pairedOption(RenderDevice& device, int32_t cell, int32_t v, std::initializer_list<std::pair<int32_t, int32_t>> pairs) {
    for (const auto& p : pairs)
        if (p.first == v) {
            setOption(device, cell, p.second);
            return;
        }
}

}  // namespace

DeviceStateTrace devStateTrace;

void devSetState(RenderDevice& device, int32_t kind, int32_t value) {
    // The observer runs before any flush or change, so it also sees repeated values and kinds that
    // the switch ignores.
    if (devStateTrace.observer != nullptr) devStateTrace.observer(devStateTrace.data, kind, value);
    // A non-zero lineFlushGuard suppresses this flush for every kind; devViewportDecide flushes
    // lines regardless of it.
    if (!device.lineFlushGuard) devFlushLines(device);
    switch (kind) {
    case 1:
        // The flush comes before the new value is recorded, so batches already queued are not
        // drawn under the new depth setting.
        devFlushBatches(device);
        setOption(device, OPTION_DEPTH, value);
        devStateDepth(device, value);
        break;
    case 4: devStateCull(device, value); break;
    case 5:
        if (value == 6 || value == 96) {
            devFlushBatches(device);
            device.modeWordA = value == 96;
        }
        break;
    case 6: devStateBlend(device, value); break;
    case 7:
        // The two lists share no values, so one call changes at most one of the two options.
        pairedOption(device, OPTION_STORE_TEXTURES, value, {{8, 1}, {9, 0}});
        pairedOption(device, OPTION_MIP_CHAIN, value, {{15, 1}, {16, 0}});
        break;
    case 8: secondaryState(device, value); break;
    case 9:
        devFlushBatches(device);
        devStateTarget(device, value);
        break;
    case 10:
        devFlushBatches(device);
        // Values other than 0 and 1 keep the current lighting flag, though the batches have been
        // flushed by then.
        if (value == 1 || value == 0) device.lightingEnabled = uint8_t(value);
        break;
    case 11:
        // A repeated bias never reaches the back end, so depthBiasCache has to match what was last
        // applied.
        if (value == device.depthBiasCache) break;
        device.depthBiasCache = value;
        devStateDepthBias(device, value);
        break;
    case 12: devStateStencil(device, value); break;
    case 14:
        if (value == 6 || value == 96) device.modeWordB = value == 96;
        break;
    // Any value other than 1 switches specular off, where most kinds ignore values they don't
    // know.
    case 15: device.specularEnabled = value == 1; break;
    case 16: pairedOption(device, OPTION_ENVIRONMENT, value, {{64, 1}, {63, 0}}); break;
    case 17: pairedOption(device, OPTION_KIND17_FLAG, value, {{65, 1}, {66, 0}}); break;
    case 18: pairedOption(device, OPTION_LAYER_RANGE, value, {{66, 0}, {65, 1}, {67, 2}}); break;
    case 19: setOption(device, OPTION_KIND19_FLAG, value == 68); break;
    case 20: device.bumpTextureBase = value; break;
    case 21:
        // Set for every value of this kind, even one that changes nothing below.
        device.pipelineStale = 1;
        if (value == 264) {
            device.alphaTestEnabled = 1;
        } else if (value == 265) {
            device.alphaTestEnabled = 0;
            // The reference is cleared along with the test, so a later 264 enables the test with
            // reference 0 until a new one is sent.
            device.alphaReference = 0.0f;
        } else if (value <= 255) {
            // Maps a byte reference to the 0 to 1 range, so 51 becomes 0.2. It does not enable the
            // test; that takes 264.
            device.alphaReference = float(value) * (1.0f / 255.0f);
        }
        break;
    case 22: pairedOption(device, OPTION_KIND22_FLAG, value, {{1, 1}, {0, 0}}); break;
    case 23: kind23(device, value); break;
    case 24:
        pairedOption(device, OPTION_STENCIL_METHOD, value, {{76, 1}, {77, 2}, {88, 0}});
        pairedOption(device, OPTION_KIND24_FLAG, value, {{94, 1}, {95, 0}});
        break;
    case 25: device.displaceTextureBase = value; break;
    case 26: device.horizonTextureBase = value; break;
    case 27:
        // 103 records no state here; it only forces the queued batches out. Kind 29 accepts it
        // too.
        if (value == 103) devFlushBatches(device);
        break;
    case 28: pairedOption(device, OPTION_VSYNC, value, {{81, 1}, {82, 0}, {83, 2}, {84, 3}}); break;
    case 29:
        pairedOption(device, OPTION_KEEP_ATLAS_PIXELS, value, {{86, 1}, {87, 0}});
        if (value == 103) devFlushBatches(device);
        break;
    case 30: pairedOption(device, OPTION_KIND30_FLAG, value, {{1, 1}, {0, 0}}); break;
    case 33: pairedOption(device, OPTION_KIND33_FLAG, value, {{92, 1}, {93, 0}}); break;
    // A lane count outside 1 to 15 is stored as 1 and does not keep the old setting, so both 0 and
    // 16 give 1.
    case 35: setOption(device, OPTION_ATLAS_LANES, value >= 1 && value <= 15 ? value : 1); break;
    case 36: pairedOption(device, OPTION_KIND36_FLAG, value, {{264, 1}, {265, 0}}); break;
    case 37:
        if (value == 333 || value == 334) devStateFill(device, value == 333);
        break;
    default: break;  // 2, 3, 13, 31, 32, 34 and unknown kinds change nothing
    }
}

// Takes edges, not a size, and refreshes everything derived from them together: clip rectangle,
// viewport, screen map and 2D projection. Lines are flushed first, while the old values are still
// in place.
void devViewportDecide(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    devFlushLines(device);
    device.clipRect[0] = left;
    device.clipRect[1] = top;
    device.clipRect[2] = right;
    device.clipRect[3] = bottom;
    // The right and bottom edges are exclusive: left 100 and right 740 give a width of 640.
    const float w = float(right - left), h = float(bottom - top);
    device.viewport = {float(left), float(top), w, h, 0.0f, 1.0f};
    devScreenMap(device.screenMap, float(left), float(top), w, h, 0.0f, 1.0f);
    // The 2D projection depends on the size alone; the left and top offset is carried by the
    // viewport and the screen map.
    devProjection2d(device.projection2d, w, h);
}
